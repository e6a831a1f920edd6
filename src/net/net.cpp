/*
 * Keeps the link to the server: connects in steps, buffers bytes both ways and cuts received bytes
 * into lines for dispatchServerLine. connectServer is called repeatedly while it returns 0, and
 * pumpNetwork must run alongside it, since that is what moves the log-in out and the answer in.
 * Outgoing lines collect in appendSendBuffer, which initNetwork hands to the RPC layer, until a
 * flush. Three flags steer this: netReady between initNetwork and closeNetwork, netConnected once
 * the socket has connected, and netBroken, 1 after a failure and 2 once pumpNetwork has reported
 * it.
 */
#include "net/net.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/proc.h"
#include "net/dispatcher.h"
#include "net/loginreq.h"
#include "net/logproc.h"
#include "net/rpc.h"
#include "net/senders.h"
#include "net/state.h"
#include "platform/net_socket.h"
#include "platform/platform.h"
#include "core/log.h"

namespace {

void closeSocket()
{
    if (netSocket >= 0)
        plat::tcpClose(netSocket);
    netSocket = -1;
}

void onRpcFailure(const char* what) { breakConnection(what); }

// Sends what the socket takes now; false when the link broke.
bool flushSendBuffer()
{
    if (sendLen <= 0 || netBroken || netSocket < 0)
        return netBroken == 0;
    // The socket may take only part: with 600 of 1000 bytes taken, 400 move to the front for the
    // next flush. A would-block error keeps them all and still returns true.
    int n = plat::tcpSend(netSocket, sendBuf, sendLen);
    if (n > 0)
        netState.lastSendTick = plat::getTickCount();
    if (n >= 0) {
        consumeSendBuffer(n);
        return true;
    }
    if (logSendError() != 0) {
        closeSocket();
        netBroken = 1;
        return false;
    }
    return true;
}

// Text after key up to a blank (at most size - 1 bytes); false when absent.
bool readKeyWord(const char* cmd, const char* key, char* out, int size)
{
    // Takes the first match of key anywhere in the command line; a missing key leaves out
    // untouched.
    const char* p = cmd ? std::strstr(cmd, key) : nullptr;
    if (!p)
        return false;
    p += std::strlen(key);
    int n = 0;
    while (p[n] && p[n] != ' ' && p[n] != '\t' && n < size - 1)
        n++;
    std::memcpy(out, p, (size_t)n);
    out[n] = 0;
    return true;
}

}   // namespace

void readNetSettings(const char* commandLine)
{
    // A word that is missing or out of range leaves its setting as it was; loginkey must be
    // exactly seven digits.
    char word[128];
    if (readKeyWord(commandLine, "rpckey:", word, sizeof word)) {
        long v = std::strtol(word, nullptr, 10);
        if (v > 0 && v <= 0x7fffffffL)
            rpcScrambleKey = (int)v;
    }
    if (readKeyWord(commandLine, "loginkey:", word, sizeof word) && std::strlen(word) == 7 &&
        std::strspn(word, "0123456789") == 7)
        copyBounded(netState.loginKeyText, word, sizeof netState.loginKeyText);
    if (readKeyWord(commandLine, "updatehost:", word, sizeof word) && word[0])
        copyBounded(netState.updateHost, word, sizeof netState.updateHost);
    if (readKeyWord(commandLine, "updateport:", word, sizeof word)) {
        int v = std::atoi(word);
        if (v > 0 && v < 65536)
            netState.updatePort = v;
    }
}

void parseServerList(const char* commandLine)
{
    // Old entries are wiped, so an index the command line leaves out has an empty host, and
    // serverListMax -1 means no entry at all.
    std::memset(netState.serverList, 0, sizeof netState.serverList);
    netState.serverListMax = -1;
    readNetSettings(commandLine);
    const char* p = commandLine;
    // "IP:3:alpha:9000" fills entry 3 with host "alpha" and port "9000". Indexes 0 to 11 are
    // accepted; a malformed one ends the parse, keeping the entries read so far.
    while (p && (p = std::strstr(p, "IP:")) != nullptr) {
        const char* q = p + 3;
        if (*q < '0' || *q > '9')
            return;
        int n = 0, digits = 0;
        while (*q >= '0' && *q <= '9' && digits < 3) {
            n = n * 10 + (*q - '0');
            q++;
            digits++;
        }
        if (*q != ':' || n > 11)
            return;
        if (n > netState.serverListMax)
            netState.serverListMax = n;
        SERVER_ENTRY& e = netState.serverList[n];
        // Skips the index and its colon: 2 characters for 0 to 9, 3 for 10 and 11.
        q = p + 3 + (n < 10 ? 2 : 3);
        int h = 0;
        while (*q && *q != ':' && h < 127)
            e.host[h++] = *q++;
        e.host[h] = 0;
        int o = 0;
        if (*q) {
            q++;
            while (*q && *q != ' ' && *q != '\t' && o < 63)
                e.port[o++] = *q++;
        }
        e.port[o] = 0;
        e.used = 1;
        p = q;
    }
}

int getServerAddress(int n, char* host, uint16_t* port)
{
    if (n < 0 || n >= SERVER_MAX)
        return -1;
    copyBounded(host, netState.serverList[n].host, sizeof netState.serverList[n].host);
    *port = (uint16_t)std::atoi(netState.serverList[n].port);
    return 0;
}

int initNetwork()
{
    if (initRpc(appendSendBuffer, RPC_WORK_SIZE, netSocket) != 0)
        return 0;
    pRpcFailFunc = onRpcFailure;
    recvLen = sendLen = 0;
    netReady = 1;
    netBroken = 0;
    return 1;
}

void closeNetwork()
{
    if (!netReady)
        return;
    // netBroken is cleared too, so a link closed on purpose is not reported as lost.
    netReady = netConnected = netBroken = 0;
    // A log-out answer belongs to the link that carried it.
    loginState.charLogoutResult = 0;
    closeSocket();
    recvLen = sendLen = 0;
    pRpcFailFunc = nullptr;
    freeRpcBuffers();
}

void resetConnect() { netState.connectState = 0; }

void breakConnection(const char* why)
{
    // Only the first failure is logged. The process change is left to pumpNetwork, which finds
    // netBroken at 1, so the caller can finish its own work first.
    if (!netReady || netBroken)
        return;
    char text[160];
    std::snprintf(text, sizeof text, "NET ERROR: %s", why);
    writeSystemLog(text);
    closeSocket();
    netBroken = 1;
}

int connectServer()
{
    // connectState is the step: 0 opens the socket, 1 to 69 poll it, 71 sends the log-in, 72 to 80
    // wait for the answer, 82 to 98 pass the time, and 99 returns 1. A negative result tells which
    // step failed. resetConnect must come before a new attempt, because a finished or failed one
    // can leave the step above 0.
    if (!netReady)
        return 0;
    if (netState.connectState == 0) {
        loginState.reqStartTick = plat::getTickCount();
        // An older answer must not judge this attempt.
        loginState.loginCode = 0;
        char host[128];
        uint16_t port = 0;
        if (getServerAddress(selectedServer, host, &port) != 0)
            return -2;
        closeSocket();
        netSocket = plat::tcpSocket();
        if (netSocket < 0)
            return -3;
        // tcpConnect then need not wait for the server; tcpPoll reports the outcome in later
        // calls.
        plat::tcpSetNonBlocking(netSocket);
        if (tcpNoDelay && plat::tcpSetNoDelay(netSocket) != 0)
            return -100;
        uint32_t addr = 0;
        if (plat::resolveIPv4(host, &addr) != 0) {
            closeSocket();
            return -4;
        }
        if (plat::tcpConnect(netSocket, addr, port) < 0) {
            char text[64];
            std::snprintf(text, sizeof text, "CONNECT ERROR=%d", plat::netLastError());
            writeSystemLog(text);
            closeSocket();
            return -5;
        }
        netState.connectState = 1;
    } else if (netState.connectState <= 69) {
        // The count stops at 69, so a slow connection stays here until the poll decides or
        // CONNECT_TIMEOUT_MS runs out. The wait for the answer holds at 80 in the same way.
        if (netState.connectState < 69)
            netState.connectState++;
        plat::PollResult pr;
        plat::tcpPoll(netSocket, pr);
        if (pr.writable) {
            netState.connectState = 71;
            netConnected = 1;
            writeSystemLog("CONNECT OK");
        } else if (pr.broken) {
            closeSocket();
            return -6;
        }
    } else if (netState.connectState == 71) {
        loginState.loginOk = 0;
        sendClientLogin(netSocket, loginTexts.loginAccount, loginTexts.loginPassword, loginTexts.loginAccountCopy,
                        netState.loginKeyText);
        loginState.reqState = 1;
        netState.connectState = 72;
    } else if (netState.connectState <= 80) {
        if (loginState.reqState == 2) {
            if (loginState.loginOk == 0) {
                loginState.reqState = 0;
                closeSocket();
                return -7;
            }
            // From 82 the step rises by one a call: 17 calls reach 99 and the next returns 1.
            netState.connectState = 82;
        } else if (netState.connectState < 80) {
            netState.connectState++;
        }
    } else if (netState.connectState <= 98) {
        netState.connectState++;
    } else {
        loginState.reqState = 0;
        return 1;
    }
    if (plat::getTickCount() - loginState.reqStartTick > CONNECT_TIMEOUT_MS)
        return -1;
    return 0;
}

int appendSendBuffer(int, const char* bytes, int n)
{
    if (!netConnected)
        return -100;
    if (n < 0 || !bytes)
        return -1;
    // With 16000 of 16384 bytes waiting, 500 more would make 16500, so a flush is tried first.
    // Bytes go in whole or not at all, so the server never gets part of a line followed by
    // another.
    if (sendLen + n > SEND_BUF_SIZE) {
        // Make room with what the socket takes now; a line that still does
        // not fit breaks the link instead of being lost.
        flushSendBuffer();
        if (netBroken)
            return -1;
        if (sendLen + n > SEND_BUF_SIZE) {
            breakConnection("send buffer full");
            return -1;
        }
    }
    std::memcpy(sendBuf + sendLen, bytes, (size_t)n);
    sendLen += n;
    return 0;
}

int appendRecvBuffer(const char* bytes, int n)
{
    if (!netConnected)
        return -100;
    if (n < 0 || recvLen + n > RECV_BUF_SIZE)
        return -1;
    std::memcpy(recvBuf + recvLen, bytes, (size_t)n);
    recvLen += n;
    return 0;
}

int consumeRecvBuffer(int n)
{
    if (!netConnected)
        return -100;
    if (n < 0 || n >= RECV_BUF_SIZE)
        return -1;
    if (n > recvLen)
        n = recvLen;
    std::memmove(recvBuf, recvBuf + n, (size_t)(recvLen - n));
    recvLen -= n;
    return 0;
}

int consumeSendBuffer(int n)
{
    if (!netConnected)
        return -100;
    // A write of the whole full buffer (16384 bytes) is dropped too; refusing
    // it would send the same bytes again.
    if (n < 0 || n > SEND_BUF_SIZE)
        return -1;
    if (n > sendLen)
        n = sendLen;
    std::memmove(sendBuf, sendBuf + n, (size_t)(sendLen - n));
    sendLen -= n;
    return 0;
}

int getRecvLine(char* destination, int size)
{
    if (!netConnected)
        return -100;
    int lf = -1;
    for (int i = 0; i < recvLen; i++) {
        // Tested before the byte itself, so a line is taken only if it fits with its NUL. A longer
        // one stays in the buffer and gives -1, the same as a line not yet complete.
        if (i >= size - 1)
            return -1;
        if (recvBuf[i] == '\n') {
            lf = i;
            break;
        }
    }
    if (lf < 0)
        return -1;
    std::memcpy(destination, recvBuf, (size_t)lf);
    destination[lf] = 0;
    // Cuts at the last '\r' wherever it stands, so anything between it and the line feed is
    // dropped too.
    for (int i = lf - 1; i >= 0; i--)
        if (destination[i] == '\r') {
            destination[i] = 0;
            break;
        }
    std::memmove(recvBuf, recvBuf + lf + 1, (size_t)(recvLen - lf - 1));
    recvLen -= lf + 1;
    if (recvLen < RECV_BUF_SIZE)
        recvBuf[recvLen] = 0;
    return 0;
}

int logRecvError()
{
    int e = plat::netLastError();
    char text[64];
    std::snprintf(text, sizeof text, "RECV ERROR=%d", e);
    writeSystemLog(text);
    // Would-block only means that nothing has arrived yet, so it is logged but returned as 0, no
    // error.
    return e == plat::NET_WOULD_BLOCK ? 0 : e;
}

int logSendError()
{
    int e = plat::netLastError();
    char text[64];
    std::snprintf(text, sizeof text, "SNED ERROR=%d", e);
    writeSystemLog(text);
    return e == plat::NET_WOULD_BLOCK ? 0 : e;
}

void dispatchRecvLines()
{
    // Lines are taken as getRecvLine takes them, but the rest of the buffer
    // is moved down once at the end rather than after every line.
    int off = 0;
    // netConnected is tested again for each line because a handler may call closeNetwork, which
    // also sets recvLen to 0.
    while (netConnected && off < recvLen) {
        const char* start = recvBuf + off;
        const char* lf = (const char*)std::memchr(start, '\n', (size_t)(recvLen - off));
        if (!lf || lf - start >= LINE_BUF_SIZE - 1)
            break;
        int len = (int)(lf - start);
        std::memcpy(netState.lineBuf, start, (size_t)len);
        netState.lineBuf[len] = 0;
        for (int i = len - 1; i >= 0; i--)
            if (netState.lineBuf[i] == '\r') {
                netState.lineBuf[i] = 0;
                break;
            }
        off += len + 1;
        dispatchServerLine(netSocket, netState.lineBuf);
    }
    // A handler may have closed the connection, which empties the buffer.
    if (netConnected && off > 0) {
        std::memmove(recvBuf, recvBuf + off, (size_t)(recvLen - off));
        recvLen -= off;
        recvBuf[recvLen] = 0;
    }
    // A full buffer without a line end can never become a line.
    if (recvLen >= RECV_BUF_SIZE - 1)
        breakConnection("received line too long");
}

void pumpNetwork()
{
    if (!netState.pumpStarted) {
        netState.pumpStarted = true;
        netState.lastSendTick = plat::getTickCount();
    }
    if (!netReady)
        return;
    if (netBroken == 1) {
        setProc(PROC_CONNECTION_LOST);
        // 2 marks the loss as reported, so setProc runs once; later calls return early until the
        // flag is cleared.
        netBroken = 2;
        return;
    }
    if (netBroken == 2 || !netConnected)
        return;
    // One call in eight goes on to the socket, so queued bytes may wait several calls.
    netState.pumpCount = (netState.pumpCount + 1) % 8;
    if (netState.pumpCount != 0)
        return;

    plat::PollResult pr;
    if (netSocket >= 0)
        plat::tcpPoll(netSocket, pr);
    // A broken link that still has bytes is read first, so its last lines are not lost.
    if (pr.broken && !pr.readable) {
        // The poll took the socket's pending error: recv would not see it.
        char text[64];
        std::snprintf(text, sizeof text, "RECV ERROR=%d", pr.error);
        writeSystemLog(text);
        closeSocket();
        netBroken = 1;
    }
    if (pr.readable) {
        // Only into the free space, one byte kept for the terminating NUL.
        int room = RECV_BUF_SIZE - 1 - recvLen;
        if (room > 4095)
            room = 4095;
        // Without free space a read of 0 bytes could return 0 and pass for a closed link.
        if (room > 0) {
            char block[4096];
            int n = plat::tcpRecv(netSocket, block, room);
            if (n > 0) {
                appendRecvBuffer(block, n);
                recvBuf[recvLen] = 0;
            } else if (n == 0 && (loginState.charLogoutResult != 0 ||
                                  (procNo == PROC_LOGOUT && procSubNo >= LOGOUT_NOTICE_RESET))) {
                // A server that closes after its "CharLogout" answer (asked
                // for or its own, whose notice may be up) ends the character's
                // stay, not the link: the log-out road closes it.
                writeSystemLog("CLOSED AFTER LOGOUT");
                // netBroken stays 0, so the log-out process keeps the screen; with netSocket at -1
                // later calls skip the poll.
                closeSocket();
            } else if (n == 0) {
                writeSystemLog("RECV ERROR=0");
                closeSocket();
                netBroken = 1;
            } else if (logRecvError() != 0) {
                closeSocket();
                netBroken = 1;
            }
        }
    }
    // Runs even if the link broke just above: netConnected is still set, so lines already received
    // are handled. What the handlers queue goes out in the flush below, in the same pass.
    dispatchRecvLines();
    if (sendLen > 0 && netBroken == 0)
        flushSendBuffer();
    // An echo is sent only when nothing is waiting and nothing has gone out for longer than
    // ECHO_IDLE_MS.
    if (netReady && netBroken == 0 && sendLen == 0 && plat::getTickCount() - netState.lastSendTick > ECHO_IDLE_MS)
        sendEcho(netSocket, "nr");
}
