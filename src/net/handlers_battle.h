// Server message handlers: events, encounters and battle.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// "EV": answer to an event request (sequence number, flag)
void recvEV(int socket, int a1, int a2);
// "EP": encounter chance: start value and maximum
void recvEP(int socket, int a1, int a2);
// "EN": answer to an encounter request: battle kind or none
void recvEN(int socket, int a1, int a2);
// "RS": battle result: experience list
void recvRS(int socket, const char* a1);
// "RD": battle result: DP gained and DP total
void recvRD(int socket, const char* a1);
// "B": battle turn text for the battle playback
void recvB(int socket, const char* a1);
