#include "net/net.h"

// The connection comes with the network module; until then the network is
// never ready and the pump has nothing to do.

int netSocket = -1;
uint8_t netReady = 0;
uint8_t netConnected = 0;
uint8_t netBroken = 0;
int netNoDelay = 0;
int loggingOut = 0;

void parseServerList(const char*) {}
void pumpNetwork() {}

void closeNetwork()
{
    if (!netReady)
        return;
    netReady = netConnected = netBroken = 0;
}
