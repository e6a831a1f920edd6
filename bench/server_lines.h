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

// A line of the name and its arguments already coded, as in "TRS " +
// encodeStrArg(name) + encodeIntArg(n).
inline void dispatchCoded(const std::string& m)
{
    std::vector<char> coded(3 * RPC_WORK_SIZE);
    int n = encodeLine(m.c_str(), coded.data(), (int)coded.size());
    if (n <= 0)
        return;
    coded[(size_t)n] = '\0';
    dispatchServerLine(0, coded.data());
}

inline void dispatch(const ts::Line& l)
{
    std::string m = l.name + " ";
    for (int v : l.ints)
        m += encodeIntArg(v);
    if (l.hasText)
        m += encodeStrArg(l.text.c_str());
    dispatchCoded(m);
}

// The line coder started with nothing sent, the character of the given
// declarations made and its lines dispatched; false when one fails.
inline bool sendCharacter(const std::vector<std::string>& declarations)
{
    if (initRpc(discardSend, RPC_WORK_SIZE, 0) != 0)
        return false;
    std::string why;
    for (const std::string& line : declarations)
        if (!ts::declareCharacter(line, &why))
            return false;
    for (const ts::Line& l : ts::characterLines())
        dispatch(l);
    return true;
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
