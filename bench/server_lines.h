// Server lines as the test server codes them, dispatched as the game
// registered them; what the client would send is thrown away.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "character.h"
#include "net/dispatcher.h"
#include "net/rpc.h"

namespace lines {

// The line coder's send function: nothing is sent.
inline int discardSend(int, const char*, int) { return 0; }

inline void dispatch(const ts::Line& l)
{
    std::string m = l.name + " ";
    for (int v : l.ints)
        m += encodeIntArg(v);
    if (l.hasText)
        m += encodeStrArg(l.text.c_str());
    std::vector<char> coded(3 * RPC_WORK_SIZE);
    int n = encodeLine(m.c_str(), coded.data(), (int)coded.size());
    if (n <= 0)
        return;
    coded[(size_t)n] = '\0';
    dispatchServerLine(0, coded.data());
}

// The character's declarations of a test server script; false when the
// file is missing or a declaration is wrong.
inline bool declareFrom(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line, why;
    while (std::getline(in, line)) {
        std::string op = line.substr(0, line.find(' '));
        if (ts::isCharacterStep(op) && !ts::declareCharacter(line, &why))
            return false;
    }
    return true;
}

}   // namespace lines
