// The server messages the battle handles: the turn text and the results.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// Registers the handlers below with the dispatcher (called at start-up).
void registerBattleHandlers();

// "RS": battle result: experience list
void recvRS(int socket, const char* a1);
// "RD": battle result: DP gained and DP total
void recvRD(int socket, const char* a1);
// "B": battle turn text for the battle playback
void recvB(int socket, const char* a1);
