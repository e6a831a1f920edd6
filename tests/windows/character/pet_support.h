// Shared set-up of the pet and album window tests: the game's own windows
// and hooks (resetAllState), the effects they play, the lines they send,
// and clicks through the window manager.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/gamedata.h"
#include "core/proc.h"
#include "core/records.h"
#include "net/net.h"
#include "net/rpc.h"
#include "ui/dialog_support.h"

class PetWindowTest : public DialogTest {
protected:
    static constexpr int kHeard[] = {51, 55, 56, 57, 78, 79};

    void SetUp() override
    {
        DialogTest::SetUp();
        // The dialogs' effects and the pet windows' own, loaded afresh.
        writeEffects({56, 79});
        releaseDSound();
        ASSERT_EQ(t_music_init(), 1);
        ASSERT_EQ(initNetwork(), 1);
        netConnected = 1;   // the buffer takes the lines; nothing is flushed here
        sendLen = 0;
        procNo = PROC_FIELD;
    }

    // The effects played since last asked.
    static std::vector<int> heard()
    {
        std::vector<int> out;
        for (int n : kHeard) {
            if (tone_tbl[n].guard > 0)
                out.push_back(n);
            tone_tbl[n].guard = 0;
        }
        return out;
    }

    // The lines sent since last asked, decoded.
    static std::vector<std::string> sent()
    {
        std::vector<std::string> out;
        std::string raw(sendBuf, (size_t)sendLen);
        sendLen = 0;
        size_t at = 0;
        while (at < raw.size()) {
            size_t end = raw.find('\n', at);
            if (end == std::string::npos)
                break;
            std::string line = raw.substr(at, end - at);
            std::vector<char> buf(3 * RPC_WORK_SIZE);
            int n = decodeLine(line.c_str(), buf.data());
            out.push_back(n > 0 ? std::string(buf.data(), strnlen(buf.data(), (size_t)n)) : "?");
            at = end + 1;
        }
        return out;
    }

    // A decoded line as a sender writes it: the command, then each argument.
    static std::string line(const char* command, std::initializer_list<int> args)
    {
        std::string s = std::string(command) + " ";
        for (int a : args)
            s += encodeIntArg(a);
        return s;
    }

    static std::string ks(int a, int b, int c, int d, int e) { return line("KS", {a, b, c, d, e}); }

    // A pet in slot s; petOrder is rebuilt as the pet messages do.
    static PET_DATA& addPet(int s, int state, const char* name = "pet")
    {
        PET_DATA& p = petTable[s];
        p = PET_DATA{};
        p.used = 1;
        p.state = (int16_t)state;
        std::strcpy(p.name, name);
        p.level = 10 + s;
        p.lp = p.maxLp = 100;
        p.fp = p.maxFp = 50;
        p.orderKey = s;
        makePetOrder(petTable, petOrder, 5);
        return p;
    }

    static void removePet(int s)
    {
        petTable[s] = PET_DATA{};
        makePetOrder(petTable, petOrder, 5);
    }

    static void giveWalking(int s)
    {
        petTable[s].techs[0].used = 1;
        petTable[s].techs[0].valueT2 = 25600;
    }

    // A left press on control i of w through the window manager, then a
    // frame with the button up.
    static void click(WINDOW* w, int i, int buttons = MOUSE_LEFT_DOWN)
    {
        const CONTROL& c = w->controls[i];
        mouse.x = w->x + c.x + c.w / 2;
        mouse.y = w->y + c.y + c.h / 2;
        mouse.events |= buttons;
        mouse.held |=
            (buttons & MOUSE_LEFT_DOWN ? MOUSE_HELD_LEFT : 0) | (buttons & MOUSE_RIGHT_DOWN ? MOUSE_HELD_RIGHT : 0);
        frame();
        mouse.held = 0;
        frame();
    }

    // The mouse over control i of w for one frame.
    static void hover(WINDOW* w, int i)
    {
        const CONTROL& c = w->controls[i];
        mouse.x = w->x + c.x + c.w / 2;
        mouse.y = w->y + c.y + c.h / 2;
        frame();
    }

    // Opens id at (x, y) at once.
    static WINDOW* openAt(int id, int x, int y)
    {
        windowSaveTbl[id].x = x;
        windowSaveTbl[id].y = y;
        return openWindow(id);
    }

    // One frame of the windows with the mouse away.
    static void idle()
    {
        mouse.x = mouse.y = -100;
        frame();
    }
};
