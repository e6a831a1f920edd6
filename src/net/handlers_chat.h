// Server message handlers: chat and system texts.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// "TK": chat line
void recvTK(int socket, int a1, const char* a2, int a3, int a4);
// "STK": system text to the chat log
void recvSTK(int socket, const char* a1);
// "IP": server address text
void recvIP(int socket, const char* a1);
