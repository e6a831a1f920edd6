// Shared set-up of the window-system tests: a task list, the mouse away
// from every window, and a frame that runs the windows.
#pragma once

#include "test_env.h"

#include "core/action.h"
#include "graphics/displist.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"

class WindowTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
        dispCount = 0;
        mouse.x = mouse.y = -100;
    }

    // One run of the window manager; the one-frame mouse bits end with it.
    static void frame()
    {
        runWindows();
        mouse.events = 0;
        mouse.pulses = 0;
    }

    static void press(int x, int y)
    {
        mouse.x = x;
        mouse.y = y;
        mouse.events |= MOUSE_LEFT_DOWN;
        mouse.held |= MOUSE_HELD_LEFT;
    }

    static bool isOpen(int id) { return findOpenWindow(id) != nullptr; }

    // Opens id at (x, y).
    static WINDOW* openAt(int id, int x, int y)
    {
        windowSaveTbl[id].x = x;
        windowSaveTbl[id].y = y;
        return openWindow(id);
    }
};
