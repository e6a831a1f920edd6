// Server message handlers: items, skills, titles and pets.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// "IA": all 28 item slots
void recvIA(int socket, const char* a1);
// "I": updates of listed item slots
void recvI(int socket, const char* a1);
// "SI": swap two item slots
void recvSI(int socket, int a1, int a2);
// "IR": recipe list of one skill
void recvIR(int socket, int a1, const char* a2);
// "KP": pet n, first set, masked
void recvKP(int socket, int a1, const char* a2);
// "KP2": pet n, second set, masked
void recvKP2(int socket, int a1, const char* a2);
// "TITLE": title list
void recvTITLE(int socket, const char* a1);
// "CS": skill list
void recvCS(int socket, const char* a1);
// "CT": techniques of skill n
void recvCT(int socket, int a1, const char* a2);
// "PT": techniques of pet n
void recvPT(int socket, int a1, const char* a2);
// "GFL": target player list for a skill
void recvGFL(int socket, const char* a1);
// "GPD": target pet list for a skill
void recvGPD(int socket, const char* a1);
// "GFLI": target player list for an item
void recvGFLI(int socket, const char* a1);
// "GPDI": target pet list for an item
void recvGPDI(int socket, const char* a1);
// "TU": result of a production, gathering or target skill
void recvTU(int socket, int a1, int a2, const char* a3);
// "PS": skill result (failure text)
void recvPS(int socket, int a1, int a2, int a3, int a4);
