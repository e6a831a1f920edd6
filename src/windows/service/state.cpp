/*
 * Defines the trade window's state and resets it by assigning a fresh value.
 */
#include "windows/service/state.h"

#include "windows/service/servicewin.h"
#include "windows/service/trade.h"

TRADE_STATE tradeState;

void resetServiceWindowsState() { tradeState = {}; }
