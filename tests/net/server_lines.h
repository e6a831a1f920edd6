// The server's lines through the dispatcher as the game registers them, and
// the client's answers kept as decoded messages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/dispatcher.h"
#include "net/rpc.h"

// The messages sent since the last clear, decoded ("PRV 1 ").
inline std::vector<std::string>& keptSent()
{
    static std::vector<std::string> s;
    return s;
}

// A send hook for initRpc that keeps every message.
inline int keepSent(int, const char* bytes, int length)
{
    std::vector<char> text(3 * RPC_WORK_SIZE);
    int n = decodeLine(std::string(bytes, static_cast<size_t>(length)).c_str(), text.data());
    keptSent().emplace_back(text.data(), strnlen(text.data(), static_cast<size_t>(n > 0 ? n : 0)));
    return 0;
}

// One message coded as the server sends it and dispatched.
inline void serverLine(const std::string& message)
{
    std::vector<char> out(3 * RPC_WORK_SIZE);
    int n = encodeLine(message.c_str(), out.data(), static_cast<int>(out.size()));
    ASSERT_GT(n, 0);
    ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), static_cast<size_t>(n)).c_str()), 0) << message;
}

// A message of one text argument, or of a number and a text.
inline void serverText(const char* command, const std::string& record)
{
    serverLine(std::string(command) + " " + encodeStrArg(record.c_str()));
}
inline void serverNumberText(const char* command, int n, const std::string& record)
{
    std::string m = std::string(command) + " ";
    m += encodeIntArg(n);
    m += encodeStrArg(record.c_str());
    serverLine(m);
}
