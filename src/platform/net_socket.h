// TCP sockets for the game connection, the newest-version fallback and the
// local test server: IPv4, non-blocking, polled with a zero time-out.
#pragma once

#include <cstdint>

namespace plat {

// The "would block" error number that netLastError reports.
extern const int NET_WOULD_BLOCK;

// The error number of the last failed call (errno).
int netLastError();

// A TCP stream socket, or -1.
int tcpSocket();
int tcpSetNonBlocking(int sock);
// 0 when the TCP_NODELAY option was set.
int tcpSetNoDelay(int sock);
// Dotted address or host name (first IPv4 address, network order). 0 ok, -1 none.
int resolveIPv4(const char* host, uint32_t* addr);
// 0 connected, 1 under way (would block), -1 failed (netLastError).
int tcpConnect(int sock, uint32_t addr, uint16_t port);
// Zero time-out poll. A socket whose connect failed shows as broken, never
// as writable. Returns -1 when the poll itself failed.
struct PollResult {
    bool readable = false;
    bool writable = false;
    bool broken = false;
    int error = 0;   // the socket's pending error when broken
};
int tcpPoll(int sock, PollResult& out, int timeoutMs = 0);
// recv and send: count, 0 (recv: peer closed), -1 error (netLastError).
int tcpRecv(int sock, void* buf, int len);
int tcpSend(int sock, const void* buf, int len);
void tcpClose(int sock);

// Listening socket on 127.0.0.1:port (0 picks a free port), or -1.
int tcpListenLoopback(uint16_t port, uint16_t* boundPort, int backlog = 8);
// Accepts one waiting connection (non-blocking listener): socket or -1.
int tcpAccept(int listener);

}   // namespace plat
