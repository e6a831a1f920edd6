// The connection to the game server and the network pump.
#pragma once

#include <cstdint>

constexpr int SERVER_MAX = 12;
constexpr int RECV_BUF_SIZE = 16384;
constexpr int SEND_BUF_SIZE = 16384;
constexpr int LINE_BUF_SIZE = 32768;
constexpr uint32_t CONNECT_TIMEOUT_MS = 600000;
constexpr uint32_t ECHO_IDLE_MS = 30000;

struct SERVER_ENTRY {
    char host[128];
    char port[64];
    uint8_t used;
};
static_assert(sizeof(SERVER_ENTRY) == 193);

// Settings from the command line (keys "rpckey:", "loginkey:",
// "updatehost:", "updateport:"): the scramble constant lives in the runtime.
#define LOGIN_KEY_DEFAULT "2718281"

// The server list of the command line, the connect machine, the pump and the
// settings above.
struct NET_STATE {
    SERVER_ENTRY serverList[SERVER_MAX]{};
    int serverListMax = -1;
    int connectState = 0;
    uint32_t lastSendTick = 0;
    int pumpCount = 0;
    // The first pump stamps lastSendTick once.
    bool pumpStarted = false;
    char lineBuf[LINE_BUF_SIZE]{};
    // The seven-digit text of "ClientLogin"; the server's value decides it.
    char loginKeyText[16] = LOGIN_KEY_DEFAULT;
    char updateHost[128] = "127.0.0.1";
    int updatePort = 80;
};
extern NET_STATE netState;

// The link and its buffers, which the floors above read.
extern int16_t selectedServer;
extern int netSocket;
extern uint8_t netReady;
extern uint8_t netConnected;
extern uint8_t netBroken;
// 0 when the command line said "nodelay": TCP_NODELAY is left at the default.
extern int tcpNoDelay;
extern char recvBuf[RECV_BUF_SIZE];
extern int recvLen;
extern char sendBuf[SEND_BUF_SIZE];
extern int sendLen;

void parseServerList(const char* commandLine);
void readNetSettings(const char* commandLine);
int getServerAddress(int n, char* host, uint16_t* port);
int initNetwork();
void closeNetwork();
void resetConnect();
int connectServer();
void pumpNetwork();
// Splits the received bytes into lines and dispatches them (the pump's step).
void dispatchRecvLines();
// Closes the socket and marks the link broken (logged); the next pump turn
// switches to the connection-lost process.
void breakConnection(const char* why);

int appendSendBuffer(int socket, const char* bytes, int n);
int appendRecvBuffer(const char* bytes, int n);
int consumeRecvBuffer(int n);
int consumeSendBuffer(int n);
int getRecvLine(char* destination, int size);
int logRecvError();
int logSendError();
