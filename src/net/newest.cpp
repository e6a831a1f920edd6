#include "net/newest.h"

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "net/net.h"
#include "net/rpc.h"
#include "net/state.h"
#include "platform/net_http.h"
#include "platform/net_socket.h"
#include "platform/platform.h"

namespace {

// Over HTTP a note is read in pieces of 2048 while the buffer has room for
// one more: what exceeds 14336 bytes overflows.
constexpr int NEWEST_HTTP_MAX = NEWEST_BUF_SIZE - 2048;

bool pastDeadline() { return plat::getTickCount() - newestStart > NEWEST_DEADLINE_MS; }

int remainingMs()
{
    uint32_t used = plat::getTickCount() - newestStart;
    return used >= NEWEST_DEADLINE_MS ? 0 : (int)(NEWEST_DEADLINE_MS - used);
}

bool noteNamesServer()
{
    char search[200];
    if (selectedServer < 0 || selectedServer >= SERVER_MAX)
        return false;
    std::snprintf(search, sizeof search, "%s:%s", serverList[selectedServer].host, serverList[selectedServer].port);
    return std::strstr(newestBuf, search) != nullptr;
}

}   // namespace

int isSafeNewestPath(const char* path)
{
    if (!path || path[0] != '/')
        return 0;
    for (const uint8_t* p = (const uint8_t*)path; *p; p++)
        if (*p <= 0x20 || *p == 0x7f)
            return 0;
    return 1;
}

int NewestInitNetWork()
{
    closeNewestSocket();
    newestStart = plat::getTickCount();
    newestOk = 0;
    newestLen = 0;
    newestBuf[0] = 0;
    if (!isSafeNewestPath(newestPath))
        return 0;
    char url[512];
    if (updatePort == 80)
        std::snprintf(url, sizeof url, "http://%s%s", updateHost, newestPath);
    else
        std::snprintf(url, sizeof url, "http://%s:%d%s", updateHost, updatePort, newestPath);
    int len = 0;
    int r = plat::httpGet(url, "VELMARITH", remainingMs(), newestBuf, NEWEST_HTTP_MAX + 2, &len);
    if (r == plat::HTTP_TOO_LONG || (r == plat::HTTP_OK && len > NEWEST_HTTP_MAX)) {
        newestBuf[0] = 0;
        // newest.txt read 버퍼 오버입니다.
        plat::messageBox("newest.txt read \xb9\xf6\xc6\xdb \xbf\xc0\xb9\xf6\xc0\xd4\xb4\xcf\xb4\xd9. ",
                         "NewestInitNetWork", plat::MB_ICON_STOP);
        return 0;
    }
    if (r == plat::HTTP_OK) {
        newestLen = len;
        if (noteNamesServer()) {
            newestOk = 1;
            return 1;
        }
    }
    // Fallback: a plain request over a socket.
    newestOk = 0;
    newestLen = 0;
    newestBuf[0] = 0;
    return pastDeadline() ? 0 : 1;
}

int connectNewestHost()
{
    if (newestOk)
        return 1;
    closeNewestSocket();
    newestSocket = plat::tcpSocket();
    if (newestSocket < 0)
        return -3;
    uint32_t addr = 0;
    if (plat::resolveIPv4(updateHost, &addr) != 0) {
        closeNewestSocket();
        return -4;
    }
    plat::tcpSetNonBlocking(newestSocket);
    int r = plat::tcpConnect(newestSocket, addr, (uint16_t)updatePort);
    if (r == 1) {
        // Wait for the connect, but never past the check's deadline.
        plat::PollResult pr;
        plat::tcpPoll(newestSocket, pr, remainingMs());
        r = pr.writable ? 0 : -1;
    }
    if (r != 0) {
        closeNewestSocket();
        return -5;
    }
    return 1;
}

void sendNewestRequest()
{
    if (newestOk || newestSocket < 0)
        return;
    char request[256];
    int n = std::snprintf(request, sizeof request, "GET %s HTTP/1.0\n\n", newestPath);
    if (n > 0 && n < (int)sizeof request)
        plat::tcpSend(newestSocket, request, n);
}

int readNewestReply()
{
    if (newestOk)
        return 1;
    if (newestSocket < 0)
        return -1;
    if (pastDeadline()) {
        closeNewestSocket();
        return -1;
    }
    plat::PollResult pr;
    plat::tcpPoll(newestSocket, pr);
    if (!pr.readable)
        return 0;
    char block[NEWEST_BUF_SIZE];
    int n = plat::tcpRecv(newestSocket, block, NEWEST_BUF_SIZE - 1);
    if (n < 0)
        return 0;
    if (n > 0) {
        int room = NEWEST_BUF_SIZE - 1 - newestLen;
        int take = n < room ? n : room;
        std::memcpy(newestBuf + newestLen, block, (size_t)take);
        newestLen += take;
        newestBuf[newestLen] = 0;
        if (n > room) {
            closeNewestSocket();
            return -1;
        }
        return 0;
    }
    // The host closed the connection: the note is complete.
    newestBuf[newestLen] = 0;
    if (noteNamesServer())
        return 1;
    closeNewestSocket();
    return -1;
}

void closeNewestSocket()
{
    if (newestSocket >= 0)
        plat::tcpClose(newestSocket);
    newestSocket = -1;
}
