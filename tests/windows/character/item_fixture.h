// The item windows' test world: the game as installed, the window sounds
// heard, the lines the client sends read back, and a bag to fill.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/chardata.h"
#include "core/keystate.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/status.h"
#include "net/net.h"
#include "net/rpc.h"
#include "platform/keys.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/sprmgr.h"
#include "draw_order.h"
#include "sent_lines.h"
#include "ui/dialog_support.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/itemslots.h"

class ItemTest : public DialogTest {
protected:
    // One frame with the mouse on control i of window id: a press, or the
    // held button's pulse.
    static void onControl(int id, int i, int events = MOUSE_LEFT_DOWN, int pulses = 0)
    {
        WINDOW* w = findOpenWindow(id);
        ASSERT_NE(w, nullptr);
        const CONTROL& c = w->controls[i];
        newFrame();
        mouse.x = w->x + c.x + 1;
        mouse.y = w->y + c.y + 1;
        mouse.events = events;
        mouse.held = (events & MOUSE_LEFT_DOWN) || (pulses & MOUSE_HELD_LEFT) ? MOUSE_HELD_LEFT : 0;
        mouse.pulses = pulses;
        runWindows();
        mouse.events = mouse.held = mouse.pulses = 0;
        mouse.x = mouse.y = -100;
    }

    void SetUp() override
    {
        DialogTest::SetUp();
        // The effects of the item windows besides the dialogs' ones.
        releaseDSound();
        writeEffects({56, 77});
        ASSERT_EQ(t_music_init(), 1);
        // Every graphic number is its own bitmap, so that display entries name it.
        maxGraphics = MAX_GRAPHICS;
        graphicNoIndex = static_cast<int*>(std::calloc(MAX_GRAPHICS, sizeof(int)));
        ASSERT_NE(graphicNoIndex, nullptr);
        for (int i = 0; i < MAX_GRAPHICS; i++)
            graphicNoIndex[i] = i;
        ASSERT_EQ(initNetwork(), 1);
        netConnected = 1;
        sendLen = 0;
        procNo = PROC_FIELD;
        playerGridX = 40;
        playerGridY = 30;
    }

    void TearDown() override
    {
        closeNetwork();
        releaseSpriteTables();
        DialogTest::TearDown();
    }

    // The effects played since last asked, in number order.
    static std::vector<int> heard()
    {
        std::vector<int> out = played();
        for (int n : {56, 77}) {
            if (tone_tbl[n].guard > 0)
                out.push_back(n);
            tone_tbl[n].guard = 0;
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The sprites of a graphic queued this frame.
    static std::vector<DISP_ENTRY> queued(int graphic)
    {
        std::vector<DISP_ENTRY> out;
        for (int i = 0; i < dispCount; i++)
            if (dispList[i].bmpNo == graphic && dispList[i].kind == DISP_SPRITE)
                out.push_back(dispList[i]);
        return out;
    }

    // The boxes queued this frame (corners and colour).
    struct Box {
        int x1, y1, x2, y2, color;
        bool operator==(const Box&) const = default;
    };
    static std::vector<Box> boxes()
    {
        std::vector<Box> out;
        for (int i = 0; i < dispCount; i++) {
            const DISP_ENTRY& e = dispList[i];
            if (e.kind != DISP_BOX)
                continue;
            out.push_back({(int16_t)((uint32_t)e.x >> 16), (int16_t)((uint32_t)e.y >> 16), (int16_t)(e.x & 0xFFFF),
                           (int16_t)(e.y & 0xFFFF), (int)((uint32_t)e.bmpNo & 0xFFFFFF)});
        }
        return out;
    }
    static bool hasBox(const Box& b)
    {
        std::vector<Box> all = boxes();
        return std::find(all.begin(), all.end(), b) != all.end();
    }

    // Runs the task list until the window is open (bounded).
    static WINDOW* waitOpen(int id)
    {
        for (int f = 0; f < 30 && !findOpenWindow(id); f++)
            runAction();
        return findOpenWindow(id);
    }

    static std::vector<std::string> sent() { return takeSentLines(); }
    static std::string line(const char* command, std::initializer_list<int> numbers, const char* text = nullptr)
    {
        return clientLine(command, numbers, text);
    }

    // An item in an own slot.
    static void putItem(int slot, const char* name, int graphic, int count = 0, int flags = 0)
    {
        ITEM_DATA& it = itemTable[slot];
        it = ITEM_DATA{};
        it.used = 1;
        std::snprintf(it.name, sizeof it.name, "%s", name);
        it.graphicNo = graphic;
        it.count = count;
        it.flags = (int16_t)flags;
    }

    static void setKey(int key, bool held) { keyState[key] = held ? KEY_HOLD : 0; }

    // One frame of the windows with the mouse at (x, y) and the given
    // events; the held left button follows the press.
    static void at(int x, int y, int events = 0)
    {
        newFrame();
        mouse.x = x;
        mouse.y = y;
        mouse.events = events;
        if (events & MOUSE_LEFT_DOWN)
            mouse.held |= MOUSE_HELD_LEFT;
        runWindows();
        mouse.events = 0;
        mouse.held = 0;
        mouse.pulses = 0;
    }

    // The display list and the text queue start empty, as each frame's do.
    static void newFrame()
    {
        dispCount = 0;
        textItemCount = 0;
        clearTextQueue();
    }

    // Frames of the task list and the windows with the mouse resting.
    static void tick(int frames = 1)
    {
        for (int f = 0; f < frames; f++) {
            newFrame();
            runAction();
            runWindows();
            mouse.events = 0;
            mouse.pulses = 0;
        }
    }

    static WINDOW* openItems()
    {
        windowSaveTbl[WINDOW_ITEMS].x = 340;
        windowSaveTbl[WINDOW_ITEMS].y = 120;
        return openWindow(WINDOW_ITEMS);
    }

    struct Point {
        int x, y;
    };
    // The centre of bag cell i (slot 8 + i) and of equipment slot s.
    static Point bagPoint(const WINDOW* w, int i)
    {
        return {w->x + 8 + (i % 5) * 50 + 15 + 24, w->y + (i / 5) * 50 + 48 + 25};
    }
    static Point equipPoint(const WINDOW* w, int s)
    {
        static constexpr int cx[] = {115, 51, 51, 180, 180, 51, 180, 180};
        static constexpr int cy[] = {30, 130, 80, 80, 130, 30, 30, 180};
        const CONTROL& c = w->controls[9];
        return {w->x + c.x + cx[s], w->y + c.y + cy[s]};
    }
    static void at(Point p, int events = 0) { at(p.x, p.y, events); }

    static bool locksClear()
    {
        for (int8_t l : itemSlotLock)
            if (l != 0)
                return false;
        return true;
    }
};
