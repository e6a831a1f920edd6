// The steps of the message targets: a message coded as the server sends
// it and dispatched as the game registered it, the mouse, and the window
// frames that follow each step.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/proc.h"
#include "game/game.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/dispatcher.h"
#include "net/rpc.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winsys.h"

namespace fz {

constexpr int FRAMES_PER_STEP = 3;

inline int discardSend(int, const char*, int) { return 0; }

// The message's name among the family, or one picked by the name's first
// byte.
template <size_t N> const char* familyName(const char* const (&family)[N], const std::string& name)
{
    for (const char* n : family)
        if (name == n)
            return n;
    return family[name.empty() ? 0 : static_cast<uint8_t>(name[0]) % N];
}

inline void dispatchMessage(const std::string& message)
{
    static std::vector<char> coded(3 * RPC_WORK_SIZE);
    int n = encodeLine(message.c_str(), coded.data(), static_cast<int>(coded.size()));
    if (n <= 0)
        return;
    coded[static_cast<size_t>(n)] = '\0';
    dispatchServerLine(0, coded.data());
}

// NAME<TAB>args: each argument coded by the kind the command table gives it.
inline std::string structuredMessage(const char* name, const std::string& rest)
{
    const char* kinds = serverCommandKinds(findServerCommand(name));
    std::string m = std::string(name) + " ";
    size_t at = 0;
    for (int k = 0; kinds && kinds[k] && at <= rest.size(); k++) {
        size_t end = rest.find('\t', at);
        if (end == std::string::npos)
            end = rest.size();
        std::string arg = rest.substr(at, end - at);
        if (kinds[k] == 'i') {
            long long v = std::strtoll(arg.c_str(), nullptr, 10);
            v = v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v;
            m += encodeIntArg(static_cast<int>(v));
        } else {
            m += encodeStrArg(arg.c_str());
        }
        at = end + 1;
    }
    return m;
}

// A message step of the family: "NAME<TAB>args" or a whole line "NAME args".
template <size_t N> void messageStep(const char* const (&family)[N], const std::string& text)
{
    size_t tab = text.find('\t'), blank = text.find(' ');
    if (tab != std::string::npos && (blank == std::string::npos || tab < blank)) {
        dispatchMessage(structuredMessage(familyName(family, text.substr(0, tab)), text.substr(tab + 1)));
    } else {
        size_t end = blank == std::string::npos ? text.size() : blank;
        dispatchMessage(familyName(family, text.substr(0, end)) + text.substr(end));
    }
}

// "@x y events held": the mouse for the frames that follow.
inline void setMouse(const std::string& step)
{
    int x = 0, y = 0, events = 0, held = 0;
    std::sscanf(step.c_str() + 1, "%d %d %d %d", &x, &y, &events, &held);
    mouse.x = x;
    mouse.y = y;
    mouse.events = events & MOUSE_BUTTON_EVENTS;
    mouse.held = held & (MOUSE_HELD_LEFT | MOUSE_HELD_RIGHT);
    if (mouse.events & (MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE)) {
        mouse.leftPressX = x;
        mouse.leftPressY = y;
    }
    if (mouse.events & (MOUSE_RIGHT_DOWN | MOUSE_RIGHT_DOUBLE)) {
        mouse.rightPressX = x;
        mouse.rightPressY = y;
    }
}

inline void runFrames()
{
    for (int f = 0; f < FRAMES_PER_STEP; f++) {
        dispCount = 0;
        textItemCount = 0;
        clearTextQueue();
        runAction();
        runWindowSystem();
        mouse.events = 0;
    }
}

// An input's start: a fresh game state on the field, the coder sending
// nowhere, the windows open.
template <size_t N> void startInput(const int (&windows)[N])
{
    resetAllState();
    initAction();
    if (initRpc(discardSend, RPC_WORK_SIZE, 0) != 0)
        std::abort();
    procNo = PROC_FIELD;
    for (int id : windows)
        openWindow(id);
}

// Each '\n'-separated line of the input as a step, at most maxSteps.
template <class F> void eachStep(const uint8_t* data, size_t size, int maxSteps, F step)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (int n = 0; n < maxSteps && at <= input.size(); n++) {
        size_t end = input.find('\n', at);
        if (end == std::string::npos)
            end = input.size();
        step(input.substr(at, end - at));
        at = end + 1;
    }
}

}   // namespace fz
