/*
 * Runs one blocking GET through libcurl and leaves the body as a C string in the caller's buffer.
 * libcurl delivers the body in pieces, and writeBody appends each to a Sink that lives on
 * httpGet's stack for the length of the transfer. The Sink's overflow flag, not the curl result,
 * tells a body that is too long from a failed transfer.
 */
#include "platform/net_http.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace plat {

namespace {

struct Sink {
    char* out;
    int capacity;
    int length;
    bool overflow;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // One byte stays free for the terminator: capacity 8 with 5 bytes stored leaves room for 2.
    size_t room = (size_t)(sink->capacity - 1 - sink->length);
    if (n > room) {
        sink->overflow = true;
        std::memcpy(sink->out + sink->length, data, room);
        sink->length += (int)room;
        return 0;   // ends the transfer
    }
    std::memcpy(sink->out + sink->length, data, n);
    sink->length += (int)n;
    return n;
}

std::once_flag curlInit;

}   // namespace

int httpGet(const char* url, const char* agent, int timeoutMs, char* out, int capacity, int* length)
{
    if (length)
        *length = 0;
    if (!url || !out || capacity < 2)
        return HTTP_FAILED;
    out[0] = 0;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl)
        return HTTP_FAILED;
    Sink sink{out, capacity, 0, false};
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent ? agent : "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, (long)timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, (long)timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    CURLcode rc = curl_easy_perform(curl);
    // Freed only after the transfer, since libcurl keeps the pointer and does not copy the list.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    out[sink.length] = 0;
    if (length)
        *length = sink.overflow ? capacity : sink.length;
    // Tested before rc, because the 0 returned by writeBody also makes curl_easy_perform report an
    // error.
    if (sink.overflow)
        return HTTP_TOO_LONG;
    return rc == CURLE_OK ? HTTP_OK : HTTP_FAILED;
}

}   // namespace plat
