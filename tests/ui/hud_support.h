// Shared set-up of the HUD tests: the requests the HUD sends are recorded,
// a small object table stands in for the field's, and the clock is set.
#pragma once

#include <cstring>
#include <vector>

#include "core/action.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/status.h"
#include "dialog_support.h"
#include "graphics/displist.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/winhooks.h"

struct SentRequest {
    int request, a, b, c;
    bool operator==(const SentRequest&) const = default;
};

struct FakeObject {
    int x, y, kind, flags;
};

class HudTest : public DialogTest {
protected:
    static inline std::vector<SentRequest> sent;
    static inline std::vector<FakeObject> objects;
    static inline std::vector<int> motions;
    static inline int riding = 0;
    static inline int focusCalls = 0;
    static inline int resetCalls = 0, lastResetBattle = -1;
    static inline ACTION ownChara{};

    void SetUp() override
    {
        DialogTest::SetUp();
        sent.clear();
        objects.clear();
        motions.clear();
        riding = 0;
        focusCalls = 0;
        resetCalls = 0;
        lastResetBattle = -1;
        ownChara = ACTION{};
        host->setTime(100000);
        procNo = PROC_FIELD;
        uiHooks.sendHudRequest = [](int r, int a, int b, int c) {
            sent.push_back({r, a, b, c});
            return 1;
        };
        uiHooks.fieldObjectAt = [](int x, int y, int mask) { return find(x, y, mask, 0, false); };
        uiHooks.fieldObjectAtWith = [](int x, int y, int mask, int a, int) { return find(x, y, mask, a, true); };
        uiHooks.fieldObjectAtWithout = [](int x, int y, int mask, int a, int) { return find(x, y, mask, a, false); };
        uiHooks.playerRidesMount = [] { return riding; };
        uiHooks.showPlayerMotion = [](int m) { motions.push_back(m); };
        uiHooks.getPlayerChara = [] { return &ownChara; };
        uiHooks.setChatInputFocus = [] { focusCalls++; };
        uiHooks.resetHudWindowStates = [](int battle) {
            resetCalls++;
            lastResetBattle = battle;
        };
    }

    // With: the object has a bit of flags; without (bits 0 = untested): none.
    static int find(int x, int y, int mask, int bits, bool with)
    {
        for (const FakeObject& o : objects) {
            if (o.x != x || o.y != y || !(o.kind & mask))
                continue;
            if (with ? (bits == 0 || (o.flags & bits)) : !(o.flags & bits))
                return 1;
        }
        return 0;
    }

    void later(int ms) { host->advance((uint64_t)ms); }

    // The player on (10, 10) facing up (the cell in front is (10, 9)).
    static void placePlayer(int dir = 0)
    {
        playerGridX = 10;
        playerGridY = 10;
        playerStatus.direction = dir;
    }

    // The display entries of a graphic (no graphics are loaded, so the
    // entry keeps the graphic number).
    static std::vector<DISP_ENTRY> queued(int graphic)
    {
        std::vector<DISP_ENTRY> out;
        for (int i = 0; i < dispCount; i++)
            if (dispList[i].bmpNo == graphic && dispList[i].kind == DISP_SPRITE)
                out.push_back(dispList[i]);
        return out;
    }

    static bool isOpen(int id) { return findOpenWindow(id) != nullptr; }

    static WINDOW* openAt(int id, int x, int y)
    {
        windowSaveTbl[id].x = x;
        windowSaveTbl[id].y = y;
        return openWindow(id);
    }

    static int update(WINDOW* w, int input = 1)
    {
        WINDOW* prev = pCurWindow;
        pCurWindow = w;
        int r = w->update(input);
        pCurWindow = prev;
        return r;
    }
};
