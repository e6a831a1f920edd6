// The server messages the field handles: map, position and time, field
// objects and effects, events and encounters, the chat balloon and the
// party marks. Called by the dispatcher with the socket first (not used)
// and the decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// Registers the handlers below with the dispatcher (called at start-up).
void registerFieldHandlers();

// "XYD": own grid position x, y and direction
void recvXYD(int socket, int a1, int a2, int a3);
// "MC": map check: map, floor, area and three area checksums; requests stale areas
void recvMC(int socket, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9);
// "M": one map area: map, floor, rectangle and the three layers
void recvM(int socket, int a1, int a2, int a3, int a4, int a5, int a6, const char* a7);
// "LI": log-in info: own object id, server time, map sub number, time offset
void recvLI(int socket, int a1, int a2, int a3, int a4);
// "MN": map name and palette
void recvMN(int socket, const char* a1);
// "CC": change of map (warp)
void recvCC(int socket, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11);

// "PME": a client-moved character enters the map
void recvPME(int socket, int a1, int a2, int a3, int a4, int a5, int a6, int a7, const char* a8);
// "PP": four values for up to 5 field characters
void recvPP(int socket, const char* a1);
// "C": characters, items and gold on the map
void recvC(int socket, const char* a1);
// "CA": character actions
void recvCA(int socket, const char* a1);
// "CD": objects removed
void recvCD(int socket, const char* a1);
// "EF": weather and screen particles
void recvEF(int socket, int a1, int a2, const char* a3);
// "SE": system sound by type
void recvSE(int socket, int a1);
// "BGMW": background music change
void recvBGMW(int socket, int a1);
// "PC": palette change
void recvPC(int socket, int a1, int a2);
// "SH": map effect
void recvSH(int socket, int a1, int a2, int a3, int a4, int a5);
// "PLAYSE": play a sound effect
void recvPLAYSE(int socket, int a1, int a2, int a3);
// "ES": positional sound source
void recvES(int socket, int a1, int a2, int a3);

// "EV": answer to an event request (sequence number, flag)
void recvEV(int socket, int a1, int a2);
// "EP": encounter chance: start value and maximum
void recvEP(int socket, int a1, int a2);
// "EN": answer to an encounter request: battle kind or none
void recvEN(int socket, int a1, int a2);

// "TK": chat line into the chat log and a balloon over its speaker
void recvTK(int socket, int a1, const char* a2, int a3, int a4);

// "CP2": own status, second set, masked (it also sets the own task's speed)
void recvCP2(int socket, const char* a1);
// "CN": party member n, masked
void recvCN(int socket, int a1, const char* a2);
// "PR": answer to a party request
void recvPR(int socket, int a1, int a2);
