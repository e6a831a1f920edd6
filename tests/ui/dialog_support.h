// Window tests that also hear the effects played: the menu and dialog
// sounds are loaded, and played() reports which sounded since last asked.
#pragma once

#include <algorithm>
#include <vector>

#include "core/action.h"
#include "graphics/displist.h"
#include "sound/sound_fixture.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"

class DialogTest : public SoundTest {
protected:
    static constexpr int kSounds[] = {51, 55, 57, 60, 74, 78};

    void SetUp() override
    {
        SoundTest::SetUp();
        writeEffects({51, 55, 57, 60, 74, 78});
        ASSERT_EQ(t_music_init(), 1);
        initAction();
        dispCount = 0;
        mouse.x = mouse.y = -100;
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

    static void frame()
    {
        runWindows();
        mouse.events = 0;
        mouse.pulses = 0;
    }

    // Runs the opening effect of id until the window is there (bounded).
    static WINDOW* waitOpen(int id)
    {
        for (int f = 0; f < 30 && !findOpenWindow(id); f++)
            runAction();
        return findOpenWindow(id);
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

    static int draw(WINDOW* w)
    {
        WINDOW* prev = pCurWindow;
        pCurWindow = w;
        int r = w->draw(0);
        pCurWindow = prev;
        return r;
    }

    static const char* text(WINDOW* w, int i) { return static_cast<CTL_TEXT_DATA*>(w->controls[i].data)->text; }

    static int graphic(WINDOW* w, int i) { return static_cast<CTL_IMAGE_DATA*>(w->controls[i].data)->graphicNo; }

    static bool active(WINDOW* w, int i) { return w->controls[i].active == CTL_ACTIVE; }
};
