// The profile search and view windows as the game installs them: the
// server's "PRW" and "PRD" lines through the dispatcher, the player on a
// cell, the "WN" answers read back and the window effects heard.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/socialdata.h"
#include "net/dispatcher.h"
#include "ui/hooks.h"
#include "windows/service/service_fixture.h"

class ProfileWindowTest : public ServiceTest {
protected:
    static constexpr int NO = 612, OBJ = 70001;

    void SetUp() override
    {
        ServiceTest::SetUp();
        played();
    }

    // "PRW" of a type with the server's text.
    static void prw(int type, const std::string& text, int no = NO)
    {
        serverLine("PRW", {type, 0, no, OBJ}, text.c_str());
    }

    // The list's records 0 to count - 1 in use: ids from firstId, names
    // prefix and the record number.
    static void fillList(CATEGORY* list, int count, int firstId, const char* prefix)
    {
        for (int i = 0; i < count; i++) {
            CATEGORY& c = list[i];
            c = CATEGORY{};
            c.used = 1;
            c.id = firstId + i;
            c.picture = 246100 + i;
            std::snprintf(c.name, sizeof c.name, "%s%d", prefix, i);
        }
    }

    // Control i of the open window id for one frame with the mouse on it.
    static void on(int id, int i, int events = MOUSE_LEFT_DOWN)
    {
        WINDOW* w = findOpenWindow(id);
        ASSERT_NE(w, nullptr) << id;
        const CONTROL& c = w->controls[i];
        newFrame();
        mouse.x = w->x + c.x + 2;
        mouse.y = w->y + c.y + 2;
        mouse.events = events;
        mouse.held = (events & MOUSE_LEFT_DOWN) ? MOUSE_HELD_LEFT : 0;
        runWindows();
        mouse.events = mouse.held = mouse.pulses = 0;
        mouse.x = mouse.y = -100;
    }

    static const CONTROL& control(int id, int i) { return findOpenWindow(id)->controls[i]; }
    static std::string textOf(int id, int i) { return static_cast<CTL_TEXT_DATA*>(control(id, i).data)->text; }
    static int colorOf(int id, int i) { return static_cast<CTL_TEXT_DATA*>(control(id, i).data)->color; }
    static int graphicOf(int id, int i) { return static_cast<CTL_IMAGE_DATA*>(control(id, i).data)->graphicNo; }
    static bool activeOf(int id, int i) { return control(id, i).active == CTL_ACTIVE; }
    static bool isOpen(int id) { return findOpenWindow(id) != nullptr; }
};
