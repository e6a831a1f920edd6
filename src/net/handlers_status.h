// Server message handlers: own status, party and permissions.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// "BT": rebirth time in seconds and whether it runs
void recvBT(int socket, int a1, int a2);
// "CP": own status, first set, masked
void recvCP(int socket, const char* a1);
// "CJ": caption text of the own character for the status windows
void recvCJ(int socket, int a1, const char* a2);
// "FS": permission flags of the own character
void recvFS(int socket, int a1);
// "HL": one party value
void recvHL(int socket, int a1);
// "LVUP": bonus points to allocate
void recvLVUP(int socket, int a1);
// "PLVUP": points of pet n to allocate
void recvPLVUP(int socket, int a1, int a2);
// "POS": battle row
void recvPOS(int socket, int a1);
