// Server message handlers: server windows and trade.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// "TRPL": trade: players who can be asked
void recvTRPL(int socket, const char* a1);
// "TRS": trade: start with a player
void recvTRS(int socket, const char* a1, int a2);
// "TROP": trade: opened
void recvTROP(int socket);
// "TRLI": trade: partner's items
void recvTRLI(int socket, const char* a1);
// "TRLG": trade: partner's gold
void recvTRLG(int socket, int a1);
// "TRLP": trade: partner's pet
void recvTRLP(int socket, int a1, const char* a2);
// "TRLPS": trade: partner's pet techniques
void recvTRLPS(int socket, int a1, const char* a2);
// "TRCL": trade: closed
void recvTRCL(int socket);
// "TROC": trade: partner confirmed
void recvTROC(int socket, int a1);
// "WN": window opened by the server: type, button mask (-1 closes), window
// number, object, text
void recvWN(int socket, int a1, int a2, int a3, int a4, const char* a5);
// 1 while the server's window requests are ignored: during a log-out, a
// return to town or a battle.
int serverWindowRequestsHeld();
