// HTTP GET of a small text (the newest-version note).
#pragma once

namespace plat {

enum HttpResult : int {
    HTTP_OK = 0,
    HTTP_FAILED = -1,     // no answer, an error status or the time-out
    HTTP_TOO_LONG = -2,   // the body is longer than the buffer allows
};

// Fetches url without any cache, with the given agent text and a time-out
// for the whole transfer. At most capacity - 1 bytes are stored, NUL
// terminated; *length gets the body's size (up to capacity).
int httpGet(const char* url, const char* agent, int timeoutMs, char* out, int capacity, int* length);

}   // namespace plat
