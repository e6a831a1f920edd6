// The newest-version check: the chosen server must be named in the note
// "newest.txt" on the update host (HTTP, then a plain request as fallback).
#pragma once

#include <cstdint>

constexpr int NEWEST_BUF_SIZE = 16384;
constexpr uint32_t NEWEST_DEADLINE_MS = 15000;

struct NEWEST_STATE {
    char newestBuf[NEWEST_BUF_SIZE]{};
    int newestLen = 0;
    int newestOk = 0;
    int newestSocket = -1;
    // When the note request started (its deadline counts from there).
    uint32_t newestStart = 0;
};
extern NEWEST_STATE newestState;

// 1 found over HTTP or fallback ready, 0 the check failed.
int NewestInitNetWork();
// 1 ok, -3 no socket, -4 no address, -5 no connection.
int connectNewestHost();
void sendNewestRequest();
// 0 pending, 1 the server is named, -1 not named, too long or too late.
int readNewestReply();
void closeNewestSocket();
// 1 when the path may go into a request line (no blanks, CR, LF or
// control bytes).
int isSafeNewestPath(const char* path);
