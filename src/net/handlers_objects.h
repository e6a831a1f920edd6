// Server message handlers: field objects, actions and effects.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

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
