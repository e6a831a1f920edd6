// The busy field with the test server's social world: the demo character,
// its friends, guild and mail sent as social.script sends them after the
// log-in; presses on a window's controls, and the texts a frame drew.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "field_scene.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/rpc.h"
#include "platform/headless.h"
#include "server_lines.h"
#include "social.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"

namespace social {

// A script's "send" step coded as the test server codes it: i:N an integer,
// s:TEXT a text, roster:N the guild's member text, "-" an empty argument,
// anything else as written (wire form).
inline void dispatchSendStep(const std::string& step)
{
    std::istringstream in(step);
    std::vector<std::string> w;
    for (std::string word; in >> word;)
        w.push_back(word);
    if (w.size() < 2)
        return;
    std::string m = w[1] + " ";
    for (size_t k = 2; k < w.size(); k++) {
        const std::string& a = w[k];
        if (a.rfind("i:", 0) == 0)
            m += encodeIntArg(std::atoi(a.c_str() + 2));
        else if (a.rfind("s:", 0) == 0)
            m += encodeStrArg(a.c_str() + 2);
        else if (a.rfind("roster:", 0) == 0)
            m += encodeStrArg(ts::guildRosterText(std::atoi(a.c_str() + 7)).c_str());
        else
            m += a == "-" ? std::string(" ") : a + " ";
    }
    lines::dispatchCoded(m);
}

// The lines a social.script sends after the log-in (its block "social");
// false when the file or the block is missing.
inline bool sendSocialLines(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    bool inBlock = false, found = false;
    while (std::getline(in, line)) {
        if (line == "define social") {
            inBlock = found = true;
        } else if (inBlock && line == "done") {
            inBlock = false;
        } else if (inBlock && line.rfind("send ", 0) == 0) {
            dispatchSendStep(line);
        }
    }
    return found;
}

// The busy field in that folder, the character of the scripts' folder and
// its social lines dispatched, the mouse off the screen; false when one
// fails.
inline bool prepareSocialField(plat::HeadlessBackend* host, const char* folder, int mapNo, const std::string& scripts)
{
    if (!scene::prepareField(host, folder, mapNo) || initRpc(lines::discardSend, RPC_WORK_SIZE, 0) != 0 ||
        !lines::declareFrom(scripts + "character.script"))
        return false;
    for (const ts::Line& l : ts::characterLines())
        lines::dispatch(l);
    if (!sendSocialLines(scripts + "social.script"))
        return false;
    mouse.x = mouse.y = -100;
    return true;
}

// One frame with the left button pressed on control i of the open window
// id, then one with the mouse off the screen.
inline void pressOn(int id, int i, void (*frame)())
{
    const WINDOW* w = findOpenWindow(id);
    if (!w || i < 0 || i >= w->controlCount)
        return;
    mouse.x = w->x + w->controls[i].x + 1;
    mouse.y = w->y + w->controls[i].y + 1;
    mouse.events = MOUSE_LEFT_DOWN;
    mouse.held = MOUSE_HELD_LEFT;
    frame();
    mouse.events = mouse.held = mouse.pulses = 0;
    mouse.x = mouse.y = -100;
    frame();
}

// The texts of the last frame's display list.
inline std::vector<std::string> textsDrawn()
{
    std::vector<std::string> out;
    for (int i = 0; i < dispCount; i++)
        if (dispList[i].kind == DISP_TEXT)
            for (const TEXT_ITEM* t = static_cast<const TEXT_ITEM*>(dispList[i].owner); t; t = t->next)
                out.emplace_back(t->text);
    return out;
}

}   // namespace social
