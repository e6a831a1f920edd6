// The server windows' test world: the item windows' world (sounds, sent
// lines, graphics by number) with the server's "WN" lines put through the
// dispatcher, the player standing on a cell or between two, and the
// effects of the server windows heard.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/mapview.h"
#include "core/serverwin.h"
#include "core/tokens.h"
#include "field/map.h"
#include "net/dispatcher.h"
#include "net/rpc.h"
#include "windows/character/item_fixture.h"

class ServiceTest : public ItemTest {
protected:
    static constexpr int kServiceSounds[] = {51, 55, 56, 57, 79};

    void SetUp() override
    {
        ItemTest::SetUp();
        writeEffects({51, 55, 56, 57, 79});
        releaseDSound();
        ASSERT_EQ(t_music_init(), 1);
        standOn(40, 30);
        // The field's chat bar, which takes the keyboard back.
        ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
    }

    // The effects played since last asked, in number order.
    static std::vector<int> heardService()
    {
        std::vector<int> out;
        for (int n : kServiceSounds) {
            if (tone_tbl[n].guard > 0)
                out.push_back(n);
            tone_tbl[n].guard = 0;
        }
        return out;
    }

    // A server line through the dispatcher (integers, then texts).
    static void serverLine(const char* name, std::initializer_list<int> numbers, const char* text)
    {
        std::string m = std::string(name) + " ";
        for (int n : numbers)
            m += encodeIntArg(n);
        m += encodeStrArg(text);
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(m.c_str(), out.data(), (int)out.size());
        ASSERT_GT(n, 0);
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), (size_t)n).c_str()), 0) << name;
    }
    static void wn(int type, int mask, int no, int obj, const char* text = "")
    {
        serverLine("WN", {type, mask, no, obj}, text);
    }

    static void standOn(int x, int y)
    {
        playerGridX = x;
        playerGridY = y;
        playerMapX = (float)(x * 64);
        playerMapY = (float)(y * 64);
    }

    // The "WN" reply the client sends from the player's cell.
    static std::string reply(int no, int obj, int button, const char* text)
    {
        return clientLine("WN", {playerGridX, playerGridY, no, obj, button}, text);
    }

    // The reply text escaped, as the line carries it.
    static std::string onLine(const char* text)
    {
        char out[512];
        makeEscapeString(text, out, 255);
        std::string arg = encodeStrArg(out);
        return arg.substr(0, arg.size() - 1);
    }
    static int locksRaised()
    {
        int n = 0;
        for (int8_t l : itemSlotLock)
            n += l;
        return n;
    }

    // The shop's control pressed, or held with repeat pulses.
    static void press(int control, int events = MOUSE_LEFT_DOWN, int pulses = 0)
    {
        WINDOW* w = findOpenWindow(WINDOW_SHOP);
        ASSERT_NE(w, nullptr);
        const CONTROL& c = w->controls[control];
        newFrame();
        mouse.x = w->x + c.x + 2;
        mouse.y = w->y + c.y + 2;
        mouse.events = events;
        mouse.held = (events & MOUSE_LEFT_DOWN) || pulses ? MOUSE_HELD_LEFT : 0;
        mouse.pulses = pulses;
        runWindows();
        mouse.events = mouse.held = mouse.pulses = 0;
    }
    static void pulse(int control, int times = 1)
    {
        for (int i = 0; i < times; i++)
            press(control, 0, MOUSE_HELD_LEFT);
    }
    // Frames until the window is open and has run once (bounded).
    static WINDOW* openAndRun(int id)
    {
        WINDOW* w = waitOpen(id);
        if (w)
            tick();
        return findOpenWindow(id);
    }
};
