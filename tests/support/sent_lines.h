// The lines the client queued for the server, read back as messages.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "net/net.h"
#include "net/rpc.h"

// The messages queued since the last call, decoded ("M 0 1 a b c d "); the
// send buffer is emptied.
inline std::vector<std::string> takeSentLines()
{
    std::vector<std::string> lines;
    std::string pending(sendBuf, (size_t)sendLen);
    sendLen = 0;
    size_t lf;
    while ((lf = pending.find('\n')) != std::string::npos) {
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = decodeLine(pending.substr(0, lf).c_str(), out.data());
        lines.emplace_back(out.data(), strnlen(out.data(), (size_t)(n > 0 ? n : 0)));
        pending.erase(0, lf + 1);
    }
    return lines;
}

// A message as the client sends it: numbers in base 62, then a text, each
// followed by a space.
inline std::string clientLine(const char* command, std::initializer_list<int> numbers, const char* text = nullptr)
{
    std::string s = std::string(command) + " ";
    for (int n : numbers) {
        char buf[16];
        s += encodeBase62(n, buf, sizeof buf);
        s += " ";
    }
    if (text)
        s += std::string(text) + " ";
    return s;
}
