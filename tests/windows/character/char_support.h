// The character windows as the game installs them, run by the window
// manager on the headless backend: the lines the client sends are kept
// decoded ("LVUP 0", "FT a\zb"), and the effects played are heard.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/proc.h"
#include "core/state.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "net/rpc.h"
#include "sound/sound_fixture.h"
#include "ui/edit.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

class CharWindowTest : public SoundTest {
protected:
    static constexpr int kSounds[] = {51, 55, 56, 57, 78};
    static constexpr int PRESS = MF_OVER | MF_LEFT_DOWN | MF_LEFT_HELD;

    void SetUp() override
    {
        SoundTest::SetUp();
        writeEffects({51, 55, 56, 57, 78});
        ASSERT_EQ(t_music_init(), 1);
        initAction();
        ASSERT_EQ(initRpc(keepLine, RPC_WORK_SIZE, 0), 0);
        sentLines().clear();
        dispCount = 0;
        mouse.x = mouse.y = -100;
        procNo = PROC_FIELD;
    }

    void TearDown() override
    {
        releaseOpenWindows();
        freeRpcBuffers();
        endAction();
        SoundTest::TearDown();
    }

    static std::vector<std::string>& sentLines()
    {
        static std::vector<std::string> lines;
        return lines;
    }

    // The lines sent since last asked.
    static std::vector<std::string> sent()
    {
        std::vector<std::string> out;
        out.swap(sentLines());
        return out;
    }

    static std::vector<int> played()
    {
        std::vector<int> out;
        for (int n : kSounds) {
            if (tone_tbl[n].guard > 0)
                out.push_back(n);
            tone_tbl[n].guard = 0;
        }
        return out;
    }

    // One run of the window manager; the one-frame mouse bits end with it.
    static void frame()
    {
        runWindows();
        mouse.events = 0;
        mouse.pulses = 0;
        mouse.wheel = 0;
    }

    static WINDOW* openAt(int id, int x, int y)
    {
        windowSaveTbl[id].x = x;
        windowSaveTbl[id].y = y;
        return openWindow(id);
    }

    static bool isOpen(int id) { return windowSaveTbl[id].window != nullptr; }

    // Runs the opening effects until the window is there (bounded).
    static WINDOW* waitOpen(int id)
    {
        for (int f = 0; f < 30 && !findOpenWindow(id); f++)
            runAction();
        return findOpenWindow(id);
    }

    // The mouse over control i of w (one pixel inside it) for one frame,
    // with the given mouse events.
    static void hover(WINDOW* w, int i, int events = 0, int pulses = 0)
    {
        const CONTROL& c = w->controls[i];
        mouse.x = w->x + c.x + 1;
        mouse.y = w->y + c.y + 1;
        mouse.events = events;
        mouse.held = (events & MOUSE_LEFT_DOWN) ? MOUSE_HELD_LEFT : 0;
        mouse.pulses = pulses;
        frame();
        mouse.held = 0;
    }

    static void click(WINDOW* w, int i) { hover(w, i, MOUSE_LEFT_DOWN, MOUSE_HELD_LEFT); }

    // One auto-repeat pulse of the held button over control i.
    static void pulse(WINDOW* w, int i)
    {
        const CONTROL& c = w->controls[i];
        mouse.x = w->x + c.x + 1;
        mouse.y = w->y + c.y + 1;
        mouse.held = MOUSE_HELD_LEFT;
        mouse.pulses = MOUSE_HELD_LEFT;
        frame();
        mouse.held = 0;
    }

    // Runs the update hook of w once, as the window manager does.
    static void update(WINDOW* w, int input = 1)
    {
        WINDOW* prev = pCurWindow;
        pCurWindow = w;
        w->update(input);
        pCurWindow = prev;
    }

    // Calls control i's handler as the window manager would.
    static int handle(WINDOW* w, int i, int flags)
    {
        WINDOW* prev = pCurWindow;
        pCurWindow = w;
        int r = w->controls[i].handler(i, flags);
        pCurWindow = prev;
        return r;
    }

    static const char* text(WINDOW* w, int i) { return static_cast<CTL_TEXT_DATA*>(w->controls[i].data)->text; }
    static int textColor(WINDOW* w, int i) { return static_cast<CTL_TEXT_DATA*>(w->controls[i].data)->color; }
    static int graphic(WINDOW* w, int i) { return static_cast<CTL_IMAGE_DATA*>(w->controls[i].data)->graphicNo; }
    static bool active(WINDOW* w, int i) { return w->controls[i].active == CTL_ACTIVE; }

    // The number of formats logged once that contain a word.
    static int loggedAbout(const char* word)
    {
        int n = 0;
        for (const char* f : reported)
            n += f && std::strstr(f, word) ? 1 : 0;
        return n;
    }

private:
    // The argument kinds of the requests these windows send: i number, s text.
    static const char* signature(const std::string& command)
    {
        if (command == "FT")
            return "s";
        if (command == "PRS")
            return "isisiss";
        return "iiiiiiii";
    }

    static int keepLine(int, const char* bytes, int length)
    {
        std::string line(bytes, (size_t)length);
        char** argv = decodeRecvLine(line.c_str());
        if (!argv || !argv[0]) {
            sentLines().push_back("?");
            return 0;
        }
        std::string out = argv[0];
        const char* kinds = signature(out);
        for (int i = 1; argv[i]; i++) {
            if (!argv[i + 1] && !argv[i][0])
                break;   // the blank after the last argument
            bool textArg = (size_t)(i - 1) < std::strlen(kinds) && kinds[i - 1] == 's';
            out += " ";
            out += textArg ? std::string(decodeStrArg(argv[i])) : std::to_string(decodeIntArg(argv[i]));
        }
        sentLines().push_back(out);
        return 0;
    }
};
