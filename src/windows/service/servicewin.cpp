#include "windows/service/servicewin.h"

int serverWindowType = -1;

void resetServerWindow()
{
    serverWindowType = -1;
}
