#include "windows/service/state.h"

#include "windows/service/servicewin.h"
#include "windows/service/trade.h"

SERVER_WINDOW_STATE serverWindowState;
TRADE_STATE tradeState;

void resetServiceWindowsState()
{
    serverWindowState = {};
    tradeState = {};
}
