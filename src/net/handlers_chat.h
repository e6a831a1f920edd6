// Server message handlers: chat and system texts.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// The longest chat or system text taken from a server line, in bytes.
constexpr int CHAT_RECV_TEXT_MAX = 2023;
// The kept server address text, with its terminator.
constexpr int SERVER_IP_TEXT_SIZE = 256;

// The first address text of "IP" and whether one came yet.
struct SERVER_IP_STATE {
    char keptServerIp[SERVER_IP_TEXT_SIZE]{};
    int serverIpKept = 0;
};
extern SERVER_IP_STATE serverIpState;

// Sends one line typed into the chat input ("TK" at the player's cell, with
// the chat range and text size).
void sendChatLine(const char* text, int color);
// A received text into the chat log, with the chat sound when it is on.
void showChatText(const char* text, int color, int size);

// "STK": system text to the chat log
void recvSTK(int socket, const char* a1);
// "IP": server address text
void recvIP(int socket, const char* a1);
