// Server message handlers: click detector, guild, guild mail, profile and mini mail.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// "GC": clear the guild mail boxes
void recvGC(int socket);
// "GI": guild information
void recvGI(int socket, const char* a1);
// "GT": guild titles
void recvGT(int socket, const char* a1);
// "GM": guild member list
void recvGM(int socket, const char* a1);
// "GMI": one guild member
void recvGMI(int socket, int a1, const char* a2);
// "RGM": guild member removed
void recvRGM(int socket, int a1);
// "GML": guild mail arrived
void recvGML(int socket, int a1, const char* a2, int a3);
// "GD": guild dissolved
void recvGD(int socket, int a1);
// "PRV": stamps of the profile lists
void recvPRV(int socket, const char* a1);
// "PRL": profile list
void recvPRL(int socket, const char* a1);
// "PRA": second profile list
void recvPRA(int socket, const char* a1);
// "PRD": profile data
void recvPRD(int socket, const char* a1, int a2, const char* a3, const char* a4, const char* a5, int a6, int a7,
             const char* a8, int a9, const char* a10, int a11, const char* a12, const char* a13);
// "PRE": remove a mini-mail-book card
void recvPRE(int socket, const char* a1);
// "PRM": mini mail arrived
void recvPRM(int socket, int a1, const char* a2, int a3);
// "PRW": profile window opened by the server
void recvPRW(int socket, int a1, int a2, int a3, int a4, const char* a5);
// "PRAD": mini mail from a new sender
void recvPRAD(int socket, const char* a1);
// "MAC": size and threshold of the repeated-click detector
void recvMAC(int socket, int a1, int a2);
