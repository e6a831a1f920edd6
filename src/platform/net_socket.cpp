/*
 * Wraps the BSD socket calls so that a failed one gives -1 and leaves its errno in lastError. A
 * client resolves a host, makes a socket, sets it non-blocking, starts the connect and polls until
 * the socket is writable or broken; the server side listens on loopback and accepts. Success does
 * not clear lastError, so netLastError has a meaning only right after a failure.
 */
#include "platform/net_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

const int NET_WOULD_BLOCK = EWOULDBLOCK;

namespace {
int lastError = 0;

int fail()
{
    lastError = errno;
    return -1;
}
}   // namespace

int netLastError() { return lastError; }

int tcpSocket()
{
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return s < 0 ? fail() : s;
}

int tcpSetNonBlocking(int sock)
{
    int flags = ::fcntl(sock, F_GETFL, 0);
    if (flags < 0 || ::fcntl(sock, F_SETFL, flags | O_NONBLOCK) < 0)
        return fail();
    return 0;
}

int tcpSetNoDelay(int sock)
{
    int one = 1;
    return ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) < 0 ? fail() : 0;
}

int resolveIPv4(const char* host, uint32_t* addr)
{
    if (!host || !*host)
        return -1;
    in_addr a{};
    // A dotted address is parsed here without the name lookup below, which can block.
    if (::inet_pton(AF_INET, host, &a) == 1) {
        *addr = a.s_addr;
        return 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &res) != 0 || !res)
        return -1;
    *addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(res);
    return 0;
}

int tcpConnect(int sock, uint32_t addr, uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = addr;
    if (::connect(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0)
        return 0;
    // A connect under way is reported under one number, so callers need not know EINPROGRESS.
    if (errno == EINPROGRESS || errno == EWOULDBLOCK) {
        lastError = NET_WOULD_BLOCK;
        return 1;
    }
    return fail();
}

int tcpPoll(int sock, PollResult& out, int timeoutMs)
{
    out = PollResult{};
    pollfd p{sock, POLLIN | POLLOUT, 0};
    int r = ::poll(&p, 1, timeoutMs);
    if (r < 0)
        return fail();
    if (r == 0)
        return 0;
    // A hang-up counts as readable, so the caller goes on to tcpRecv and meets the end of the
    // stream there.
    out.readable = (p.revents & (POLLIN | POLLHUP)) != 0;
    out.writable = (p.revents & POLLOUT) != 0;
    if (p.revents & (POLLERR | POLLNVAL)) {
        out.broken = true;
    }
    // A connect attempt that has ended can show as writable even when it failed; SO_ERROR tells
    // the two apart. Reading it also clears it, so the value is kept in out.error and lastError.
    if (out.writable || out.broken) {
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err != 0) {
            out.broken = true;
            out.writable = false;
            out.error = err;
            lastError = err;
        }
    }
    return 0;
}

int tcpRecv(int sock, void* buf, int len)
{
    ssize_t n = ::recv(sock, buf, (size_t)len, 0);
    return n < 0 ? fail() : (int)n;
}

int tcpSend(int sock, const void* buf, int len)
{
    // With MSG_NOSIGNAL a closed peer gives EPIPE instead of a SIGPIPE that would end the process.
    ssize_t n = ::send(sock, buf, (size_t)len, MSG_NOSIGNAL);
    return n < 0 ? fail() : (int)n;
}

void tcpClose(int sock)
{
    if (sock >= 0)
        ::close(sock);
}

int tcpListenLoopback(uint16_t port, uint16_t* boundPort, int backlog)
{
    int s = tcpSocket();
    if (s < 0)
        return -1;
    int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) < 0 || ::listen(s, backlog) < 0) {
        // errno is saved before close, which may overwrite it.
        fail();
        ::close(s);
        return -1;
    }
    // Reads the address back, so that port 0 turns into the port the system picked.
    socklen_t len = sizeof sa;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
    if (boundPort)
        *boundPort = ntohs(sa.sin_port);
    tcpSetNonBlocking(s);
    return s;
}

int tcpAccept(int listener)
{
    // The new socket does not take over the listener's non-blocking mode; a caller that needs it
    // calls tcpSetNonBlocking.
    int s = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    return s < 0 ? fail() : s;
}

}   // namespace plat
