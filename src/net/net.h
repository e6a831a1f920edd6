// The connection to the game server and the network pump.
#pragma once

#include <cstdint>

extern int netSocket;
extern uint8_t netReady;
extern uint8_t netConnected;
extern uint8_t netBroken;
extern int netNoDelay;
extern int loggingOut;

void parseServerList(const char* commandLine);
void pumpNetwork();
void closeNetwork();
