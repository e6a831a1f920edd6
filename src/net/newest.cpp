/*
 * Checks whether a text note on the update host mentions the selected server as "host:port".
 * NewestInitNetWork clears the shared state, starts the deadline and tries HTTP; a hit sets
 * newestOk, which makes the later steps return at once. Otherwise its result 1 means the socket
 * route comes next: connectNewestHost, sendNewestRequest, then readNewestReply again and again
 * while it returns 0. The steps share newestState, so two checks cannot overlap.
 */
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

bool pastDeadline() { return plat::getTickCount() - newestState.newestStart > NEWEST_DEADLINE_MS; }

// Keeping the difference in a uint32_t makes it survive a wrap of the tick counter: a start of
// 0xFFFFFF00 and a tick of 0x100 give 512 ms used. Once the time is up the result is 0, not a
// negative wait.
int remainingMs()
{
    uint32_t used = plat::getTickCount() - newestState.newestStart;
    return used >= NEWEST_DEADLINE_MS ? 0 : (int)(NEWEST_DEADLINE_MS - used);
}

bool noteNamesServer()
{
    char search[200];
    if (selectedServer < 0 || selectedServer >= SERVER_MAX)
        return false;
    // The longest terminated host and port need 127 + 1 + 63 + 1 = 192 bytes, so the pair is not
    // cut.
    std::snprintf(search, sizeof search, "%s:%s", netState.serverList[selectedServer].host,
                  netState.serverList[selectedServer].port);
    return std::strstr(newestState.newestBuf, search) != nullptr;
}

}   // namespace

int isSafeNewestPath(const char* path)
{
    if (!path || path[0] != '/')
        return 0;
    // Read as unsigned, bytes from 0x80 up pass; as signed chars they would be negative and fail
    // the test against 0x20.
    for (const uint8_t* p = (const uint8_t*)path; *p; p++)
        if (*p <= 0x20 || *p == 0x7f)
            return 0;
    return 1;
}

int NewestInitNetWork()
{
    closeNewestSocket();
    // Stamped before the request, because remainingMs and pastDeadline in all later steps count
    // from here.
    newestState.newestStart = plat::getTickCount();
    newestState.newestOk = 0;
    newestState.newestLen = 0;
    newestState.newestBuf[0] = 0;
    if (!isSafeNewestPath(newestPath))
        return 0;
    char url[512];
    if (netState.updatePort == 80)
        std::snprintf(url, sizeof url, "http://%s%s", netState.updateHost, newestPath);
    else
        std::snprintf(url, sizeof url, "http://%s:%d%s", netState.updateHost, netState.updatePort, newestPath);
    int len = 0;
    // The capacity is two above the accepted 14336 bytes, so a note just over the limit can be
    // told from one that just fits.
    int r = plat::httpGet(url, "VELMARITH", remainingMs(), newestState.newestBuf, NEWEST_HTTP_MAX + 2, &len);
    if (r == plat::HTTP_TOO_LONG || (r == plat::HTTP_OK && len > NEWEST_HTTP_MAX)) {
        newestState.newestBuf[0] = 0;
        // newest.txt read 버퍼 오버입니다.
        plat::messageBox("newest.txt read \xb9\xf6\xc6\xdb \xbf\xc0\xb9\xf6\xc0\xd4\xb4\xcf\xb4\xd9. ",
                         "NewestInitNetWork", plat::MB_ICON_STOP);
        return 0;
    }
    if (r == plat::HTTP_OK) {
        newestState.newestLen = len;
        if (noteNamesServer()) {
            newestState.newestOk = 1;
            return 1;
        }
    }
    // Fallback: a plain request over a socket.
    newestState.newestOk = 0;
    // A note that arrived but did not name the server is dropped too, since readNewestReply
    // appends at newestLen.
    newestState.newestLen = 0;
    newestState.newestBuf[0] = 0;
    return pastDeadline() ? 0 : 1;
}

int connectNewestHost()
{
    if (newestState.newestOk)
        return 1;
    closeNewestSocket();
    newestState.newestSocket = plat::tcpSocket();
    if (newestState.newestSocket < 0)
        return -3;
    uint32_t addr = 0;
    if (plat::resolveIPv4(netState.updateHost, &addr) != 0) {
        closeNewestSocket();
        return -4;
    }
    // Set before the connect, so that a connect in progress comes back as 1 and the wait below is
    // bounded by the deadline.
    plat::tcpSetNonBlocking(newestState.newestSocket);
    int r = plat::tcpConnect(newestState.newestSocket, addr, (uint16_t)netState.updatePort);
    if (r == 1) {
        // Wait for the connect, but never past the check's deadline.
        plat::PollResult pr;
        plat::tcpPoll(newestState.newestSocket, pr, remainingMs());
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
    if (newestState.newestOk || newestState.newestSocket < 0)
        return;
    char request[256];
    int n = std::snprintf(request, sizeof request, "GET %s HTTP/1.0\n\n", newestPath);
    // snprintf returns the full length even when it cuts, so a request that does not fit is not
    // sent at all.
    if (n > 0 && n < (int)sizeof request)
        plat::tcpSend(newestState.newestSocket, request, n);
}

int readNewestReply()
{
    if (newestState.newestOk)
        return 1;
    if (newestState.newestSocket < 0)
        return -1;
    if (pastDeadline()) {
        closeNewestSocket();
        return -1;
    }
    plat::PollResult pr;
    plat::tcpPoll(newestState.newestSocket, pr);
    if (!pr.readable)
        return 0;
    char block[NEWEST_BUF_SIZE];
    int n = plat::tcpRecv(newestState.newestSocket, block, NEWEST_BUF_SIZE - 1);
    // An error result counts as pending: the caller polls again until data, a close or the
    // deadline ends it.
    if (n < 0)
        return 0;
    if (n > 0) {
        // One byte stays reserved for the NUL. With 16000 bytes stored and 500 received, room is
        // 383: those are kept and the check fails as too long.
        int room = NEWEST_BUF_SIZE - 1 - newestState.newestLen;
        int take = n < room ? n : room;
        std::memcpy(newestState.newestBuf + newestState.newestLen, block, (size_t)take);
        newestState.newestLen += take;
        newestState.newestBuf[newestState.newestLen] = 0;
        if (n > room) {
            closeNewestSocket();
            return -1;
        }
        return 0;
    }
    // The host closed the connection: the note is complete.
    newestState.newestBuf[newestState.newestLen] = 0;
    if (noteNamesServer())
        return 1;
    closeNewestSocket();
    return -1;
}

void closeNewestSocket()
{
    // The -1 written below makes repeated calls harmless, so each step may close before it starts
    // or fails.
    if (newestState.newestSocket >= 0)
        plat::tcpClose(newestState.newestSocket);
    newestState.newestSocket = -1;
}
