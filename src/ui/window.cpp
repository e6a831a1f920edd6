/*
 * Builds windows from descriptors and tears them down again. setDefaultWindowDescs lays down the
 * built-in rows, owners then add controls and hooks, and openWindow copies the lot into a heap
 * WINDOW that sits in openWindowTbl until it is closed. windowSaveTbl outlives the instance: it
 * carries the position from one opening to the next, the pointer to the open instance and the
 * reopen mark. A window can also arrive through an opening effect, a task that calls openWindow
 * when it ends, so closeAllWindows and markWindowsForReopen search the task list too.
 */
#include "ui/window.h"

#include <cstdlib>
#include <cstring>

#include "core/action.h"
#include "core/chardata.h"
#include "core/log.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"

namespace {

constexpr WINDOW_HIT_LIST kNoHit{0, {}};
// Each rectangle is x, y, w, h from the window's top-left corner. For window 10 at its built-in
// place (25, 122), the first area of kHitSkills starts at (35, 122) and is 230 wide and 33 high.
// Where the count is 1, the second rectangle stays zero and is not copied into the open window.
constexpr WINDOW_HIT_LIST kHitChar{2, {{0, 0, 330, 25}, {315, 0, 20, 92}}};
constexpr WINDOW_HIT_LIST kHitSkills{2, {{10, 0, 230, 33}, {243, 5, 18, 79}}};
constexpr WINDOW_HIT_LIST kHitProduction{2, {{10, 0, 553, 27}, {566, 5, 18, 79}}};
constexpr WINDOW_HIT_LIST kHitGathering{2, {{10, 0, 288, 27}, {201, 5, 18, 79}}};
constexpr WINDOW_HIT_LIST kHitItems{2, {{22, 0, 256, 33}, {282, 7, 18, 78}}};
constexpr WINDOW_HIT_LIST kHitPetList{2, {{0, 0, 343, 30}, {323, 0, 20, 122}}};
constexpr WINDOW_HIT_LIST kHitPet{2, {{0, 0, 272, 30}, {252, 0, 20, 100}}};
constexpr WINDOW_HIT_LIST kHitAlbumList{2, {{0, 0, 231, 25}, {221, 0, 30, 100}}};
constexpr WINDOW_HIT_LIST kHitAlbumEntry{2, {{0, 0, 279, 25}, {249, 0, 25, 120}}};
constexpr WINDOW_HIT_LIST kHitAddress{2, {{0, 0, 342, 30}, {331, 0, 20, 120}}};
constexpr WINDOW_HIT_LIST kHitMailWrite{2, {{0, 0, 232, 30}, {207, 0, 25, 100}}};
constexpr WINDOW_HIT_LIST kHitSystemMenu{2, {{16, 0, 184, 30}, {209, 7, 18, 78}}};
constexpr WINDOW_HIT_LIST kHitHotkeys{2, {{10, 0, 275, 33}, {288, 5, 18, 79}}};
constexpr WINDOW_HIT_LIST kHitBattleItems{2, {{17, 0, 300, 33}, {320, 7, 18, 78}}};
constexpr WINDOW_HIT_LIST kHitBattlePets{2, {{17, 0, 339, 33}, {359, 7, 18, 78}}};
constexpr WINDOW_HIT_LIST kHitBattleResult{2, {{9, 0, 481, 27}, {493, 7, 18, 78}}};
constexpr WINDOW_HIT_LIST kHitLocation{1, {{0, 0, 184, 21}}};
constexpr WINDOW_HIT_LIST kHitGesture{1, {{0, 0, 61, 25}}};
constexpr WINDOW_HIT_LIST kHitChatBar{1, {{0, 0, 100, 25}}};
constexpr WINDOW_HIT_LIST kHitBank{2, {{9, 0, 558, 27}, {571, 7, 18, 78}}};
constexpr WINDOW_HIT_LIST kHitMailRead{2, {{0, 0, 267, 25}, {247, 0, 20, 100}}};
constexpr WINDOW_HIT_LIST kHitAmount{2, {{12, 0, 113, 26}, {128, 7, 18, 78}}};
constexpr WINDOW_HIT_LIST kHitGuild{2, {{0, 0, 320, 25}, {317, 0, 20, 100}}};
constexpr WINDOW_HIT_LIST kHitGroupMail{2, {{0, 0, 280, 20}, {260, 0, 20, 120}}};
constexpr WINDOW_HIT_LIST kHitBoard{2, {{0, 0, 634, 30}, {604, 0, 30, 130}}};
constexpr WINDOW_HIT_LIST kHitGuildMonster{2, {{10, 0, 231, 27}, {234, 5, 18, 79}}};
constexpr WINDOW_HIT_LIST kHitShop{2, {{16, 0, 533, 27}, {552, 5, 18, 80}}};
constexpr WINDOW_HIT_LIST kHitGuildTitle{1, {{0, 0, 243, 10}}};
constexpr WINDOW_HIT_LIST kHitProfileSearch{2, {{0, 0, 634, 35}, {600, 0, 34, 130}}};
constexpr WINDOW_HIT_LIST kHitProfileResults{2, {{0, 0, 305, 25}, {300, 0, 30, 130}}};
constexpr WINDOW_HIT_LIST kHitProfileView{2, {{0, 0, 317, 25}, {307, 0, 30, 130}}};

constexpr int PLAIN = WINDOW_STYLE_PLAIN;
constexpr int FRAMED = WINDOW_STYLE_FRAMED;

// The built-in part of a descriptor; the controls and hooks come from the
// window's owner (installWindowDesc).
struct DESC_ROW {
    int flags, layer, x, y, w, h, style;
    uint8_t group;
    WINDOW_HIT_LIST hit;
};

// The row number is the window id, since setDefaultWindowDescs indexes by it; a row put in the
// middle would shift the ids after it. A row left out would not stop the build: the end of the
// table would read as zeros.
constexpr std::array<DESC_ROW, WINDOW_ID_COUNT> kDescRows{{
    // flags, layer, x, y, w, h, style, group, title-bar areas
    {0, 0, 0, 0, 0, 0, 0, WG_NONE, kNoHit},                         // 0 none
    {0, 5, 0, 0, 197, 40, PLAIN, WG_NONE, kNoHit},                  // 1 status panel, large
    {0, 5, 0, 0, 197, 32, PLAIN, WG_NONE, kNoHit},                  // 2 status panel, compact
    {0, 5, 0, 0, 19, 34, PLAIN, WG_NONE, kNoHit},                   // 3 status panel, minimal
    {0, 5, 456, 0, 191, 28, PLAIN, WG_NONE, kNoHit},                // 4 action menu, expanded
    {0, 5, 626, 0, 14, 33, PLAIN, WG_NONE, kNoHit},                 // 5 action menu, collapsed
    {2, 5, 0, 452, 640, 30, FRAMED, WG_NONE, kNoHit},               // 6 bottom bar
    {0, 4, 15, 97, 315, 261, PLAIN, WG_OWN, kHitChar},              // 7 character status
    {0, 4, 15, 97, 315, 261, PLAIN, WG_OWN, kHitChar},              // 8 character details
    {0, 4, 15, 97, 315, 261, PLAIN, WG_OWN, kHitChar},              // 9 titles
    {0, 4, 25, 122, 241, 258, FRAMED, WG_BAR, kHitSkills},          // 10 skills
    {0, 4, 37, 102, 563, 239, FRAMED, WG_OWN, kHitProduction},      // 11 production
    {0, 4, 383, 118, 198, 232, FRAMED, WG_OWN, kHitGathering},      // 12 gathering
    {0, 4, 383, 118, 198, 232, FRAMED, WG_OWN, kHitGathering},      // 13 skills aimed at a target
    {0, 4, 340, 120, 278, 259, FRAMED, WG_OWN, kHitItems},          // 14 items
    {0, 4, 3, 85, 323, 281, FRAMED, WG_OWN, kHitPetList},           // 15 pet list
    {0, 4, 365, 83, 250, 306, FRAMED, WG_OWN, kHitPet},             // 16 pet status
    {0, 4, 365, 83, 250, 306, FRAMED, WG_OWN, kHitPet},             // 17 pet detail
    {0, 4, 365, 83, 250, 306, FRAMED, WG_OWN, kHitPet},             // 18 pet skills
    {0, 4, 38, 95, 225, 220, FRAMED, WG_OWN, kHitAlbumList},        // 19 monster album list
    {0, 4, 357, 90, 256, 289, FRAMED, WG_OWN, kHitAlbumEntry},      // 20 monster album entry
    {0, 4, 2, 64, 331, 381, FRAMED, WG_OWN, kHitAddress},           // 21 address book, guild roster, mini-mail book
    {0, 4, 383, 81, 232, 210, FRAMED, WG_OWN, kHitMailWrite},       // 22 mail writing
    {0, 4, 383, 81, 232, 259, FRAMED, WG_OWN, kHitMailWrite},       // 23 pet mail
    {0, 4, 409, 100, 207, 222, FRAMED, WG_OWN, kHitSystemMenu},     // 24 system menu
    {0, 4, 15, 117, 286, 233, FRAMED, WG_OWN, kHitHotkeys},         // 25 hotkey window
    {2, 5, 100, 100, 299, 69, FRAMED, WG_NONE, kNoHit},             // 26 battle command menu
    {0, 4, 100, 100, 276, 253, FRAMED, WG_NONE, kHitBattleItems},   // 27 battle item window
    {0, 4, 100, 100, 356, 223, FRAMED, WG_NONE, kHitBattlePets},    // 28 battle pet window
    {2, 3, 492, 0, 148, 108, FRAMED, WG_NONE, kNoHit},              // 29 spectate box
    {1, 3, 40, 40, 490, 301, FRAMED, WG_NONE, kHitBattleResult},    // 30 battle result
    {3, 3, 245, 170, 150, 140, FRAMED, WG_NONE, kNoHit},            // 31 DP result
    {2, 3, 224, 162, 192, 96, FRAMED, WG_NONE, kNoHit},             // 32 battle waiting box
    {0, 4, 353, 55, 184, 21, FRAMED, WG_BAR, kHitLocation},         // 33 location bar
    {0, 4, 575, 97, 61, 260, FRAMED, WG_BAR, kHitGesture},          // 34 gesture bar
    {0, 4, 364, 428, 640, 25, FRAMED, WG_NONE, kHitChatBar},        // 35 chat bar, full
    {2, 3, 0, 0, 0, 30, FRAMED, WG_OWN, kNoHit},                    // 36 server dialog box
    {2, 3, 0, 0, 0, 30, FRAMED, WG_DIALOG, kNoHit},                 // 37 server dialog box
    {0, 4, 300, 82, 567, 339, FRAMED, WG_DIALOG, kHitBank},         // 38 feed box
    {3, 3, 196, 180, 256, 96, FRAMED, WG_NONE, kNoHit},             // 39 place-name notice
    {0, 4, 383, 71, 267, 223, FRAMED, WG_OWN, kHitMailRead},        // 40 mail reading
    {0, 4, 20, 25, 567, 339, FRAMED, WG_DIALOG, kHitBank},          // 41 bank
    {0, 4, 100, 100, 126, 136, FRAMED, WG_BAR, kHitAmount},         // 42 amount popup
    {0, 4, 20, 25, 567, 339, FRAMED, WG_DIALOG, kHitBank},          // 43 trade
    {0, 4, 160, 125, 320, 192, FRAMED, WG_DIALOG, kNoHit},          // 44 list selection
    {0, 4, 160, 125, 320, 192, FRAMED, WG_DIALOG, kNoHit},          // 45 second list selection
    {0, 4, 60, 105, 520, 243, FRAMED, WG_DIALOG, kNoHit},           // 46 character selection list
    {0, 4, 209, 159, 222, 162, FRAMED, WG_DIALOG, kNoHit},          // 47 confirmation box
    {0, 4, 100, 60, 317, 325, FRAMED, WG_OWN, kHitGuild},           // 48 guild detail
    {0, 4, 68, 84, 280, 317, FRAMED, WG_OWN, kHitGroupMail},        // 49 group-mail addressees
    {0, 4, 5, 20, 634, 424, FRAMED, WG_DIALOG, kHitBoard},          // 50 message board
    {0, 4, 100, 100, 231, 305, FRAMED, WG_BAR, kHitGuildMonster},   // 51 guild monster
    {2, 4, 209, 117, 222, 216, FRAMED, WG_DIALOG, kNoHit},          // 52 NPC menu
    {0, 4, 10, 30, 549, 366, FRAMED, WG_DIALOG, kHitShop},          // 53 shop
    {0, 4, 10, 30, 549, 366, FRAMED, WG_DIALOG, kHitShop},          // 54 skill shop
    {0, 4, 100, 100, 243, 206, PLAIN, WG_OWN, kHitGuildTitle},      // 55 guild title choice
    {0, 4, 96, 108, 448, 240, FRAMED, WG_DIALOG, kNoHit},           // 56 NPC talk
    {0, 4, 0, 428, 0, 0, FRAMED, WG_NONE, kNoHit},                  // 57 chat bar, collapsed
    {0, 4, 15, 97, 315, 261, PLAIN, WG_OWN, kHitChar},              // 58 own profile
    {0, 4, 38, 95, 225, 220, FRAMED, WG_OWN, kHitAlbumList},        // 59 profile category setting
    {0, 4, 5, 20, 634, 424, PLAIN, WG_OWN, kHitProfileSearch},      // 60 profile category search
    {0, 4, 5, 20, 305, 398, PLAIN, WG_OWN, kHitProfileResults},     // 61 profile search results
    {0, 4, 5, 20, 317, 250, PLAIN, WG_OWN, kHitProfileView},        // 62 profile view
    {0, 4, 383, 81, 232, 210, PLAIN, WG_OWN, kHitMailWrite},        // 63 mini-mail writing
    {0, 4, 15, 97, 317, 250, PLAIN, WG_OWN, kHitChar},              // 64 profile display
}};

// Runs at compile time over the whole table. openWindow copies hit.count rectangles without a
// check of its own, so a count of 3 would read past the two that a row holds.
constexpr bool rowsFit()
{
    for (const DESC_ROW& r : kDescRows)
        if (r.hit.count < 0 || r.hit.count > (int)std::size(r.hit.rect))
            return false;
    return true;
}
static_assert(rowsFit(), "a row names more title-bar areas than it holds");
// The other end of that copy: a row's list must also fit into WINDOW::hit.
static_assert(std::size(WINDOW_HIT_LIST{}.rect) <= MAX_HIT_AREAS);

}   // namespace

// Overwrites whole descriptors, so it has to run before installWindowDesc and setWindowDrawHook;
// run later, it would leave the windows empty and on their default hooks.
void setDefaultWindowDescs()
{
    for (int id = 0; id < WINDOW_ID_COUNT; id++) {
        const DESC_ROW& r = kDescRows[(size_t)id];
        WINDOW_DESC& d = windowDescs[id];
        d = WINDOW_DESC{};   // no controls and no hooks until the owner installs them
        d.flags = r.flags;
        d.layer = r.layer;
        d.x = r.x;
        d.y = r.y;
        d.w = r.w;
        d.h = r.h;
        d.style = r.style;
        d.group = r.group;
        d.hit = r.hit;
    }
}

// WINDOW_NONE itself is refused, which leaves it free to mean "every window" in endOpenings.
bool isWindowId(int id) { return id > WINDOW_NONE && id < WINDOW_ID_COUNT; }

// The three defaults stand in for null hooks when a window is opened, so its hook pointers can be
// called without a test.
int defaultWindowUpdate(int) { return 1; }

int defaultWindowDraw(int)
{
    drawWindowControls();
    return 1;
}

int defaultWindowClose() { return 1; }

namespace {

// Makes the open window's own copy of a control's template, so that what setCurText or
// setCurGraphic change is gone at the next opening. The result is null for a type without data and
// when memory runs out; openWindow stores it either way, so code that uses c.data must test it. An
// owned pointer added here needs its release in freeControlData and in releaseOpenWindows.
void* copyControlData(const CONTROL_DESC& cd)
{
    switch (cd.type) {
    case CTL_IMAGE: {
        auto* d = static_cast<CTL_IMAGE_DATA*>(std::calloc(1, sizeof(CTL_IMAGE_DATA)));
        if (d && cd.data)
            *d = *static_cast<const CTL_IMAGE_DATA*>(cd.data);
        return d;
    }
    case CTL_ANIM: {
        auto* d = static_cast<CTL_ANIM_DATA*>(std::calloc(1, sizeof(CTL_ANIM_DATA)));
        if (!d)
            return nullptr;
        const auto* t = static_cast<const CTL_ANIM_DESC*>(cd.data);
        d->playOnce = t ? t->playOnce : 0;
        // The record is kept even when no task can be had, so task may be null.
        d->task = GetAction(2, 0);
        if (d->task) {
            d->task->flags |= ACT_NO_SPRITE;
            d->task->dispPrio = 223;
            d->task->animNo = t ? t->animNo : 0;
        }
        return d;
    }
    case CTL_TEXT: {
        auto* d = static_cast<CTL_TEXT_DATA*>(std::calloc(1, sizeof(CTL_TEXT_DATA)));
        if (!d)
            return nullptr;
        const auto* t = static_cast<const CTL_TEXT_DESC*>(cd.data);
        // If this buffer cannot be had, the record is still returned, with text null.
        d->text = static_cast<char*>(std::calloc(1, CTL_TEXT_SIZE));
        if (t) {
            d->color = t->color;
            d->font = t->font;
            // At most 255 bytes go into a zeroed buffer of 256, so the last byte stays zero and
            // ends even a longer text.
            if (d->text && t->text)
                std::strncpy(d->text, t->text, CTL_TEXT_SIZE - 1);
        }
        return d;
    }
    case CTL_TRACKER: {
        auto* d = static_cast<CTL_TRACK_DATA*>(std::calloc(1, sizeof(CTL_TRACK_DATA)));
        // The template of a tracker is a bare int, not a CTL_TRACK_DATA; x and y start at 0.
        if (d && cd.data)
            d->value = *static_cast<const int*>(cd.data);
        return d;
    }
    // The template is not read for these two types; an edit control starts with a null field.
    case CTL_EDIT: return std::calloc(1, sizeof(CTL_EDIT_DATA));
    case CTL_CHATLOG: return std::calloc(1, sizeof(CTL_CHATLOG_DATA));
    // The copy is shallow: text goes on pointing at the template's string, which must outlive the
    // window and is not freed with it.
    case CTL_DIGITS: {
        auto* d = static_cast<CTL_DIGITS_DATA*>(std::calloc(1, sizeof(CTL_DIGITS_DATA)));
        if (d && cd.data)
            *d = *static_cast<const CTL_DIGITS_DATA*>(cd.data);
        return d;
    }
    default: return nullptr;
    }
}

// Releases what the record owns, then the record, and clears c.data so that a second call does
// nothing.
void freeControlData(CONTROL& c)
{
    if (!c.data)
        return;
    switch (c.type) {
    case CTL_ANIM:
        // The task lives in the action list, so freeing the record alone would leave it there with
        // no owner.
        if (ACTION* t = static_cast<CTL_ANIM_DATA*>(c.data)->task)
            deleteAction(t);
        break;
    case CTL_TEXT: std::free(static_cast<CTL_TEXT_DATA*>(c.data)->text); break;
    case CTL_EDIT:
        // The focus pointer aims at this very record, so it must be dropped before the free. It is
        // cleared ahead of the hook, which therefore no longer sees the dying control as focused.
        if (c.data == pFocusEditCtl) {
            pFocusEditCtl = nullptr;
            if (uiHooks.setChatInputFocus)
                uiHooks.setChatInputFocus();
        }
        break;
    default: break;
    }
    std::free(c.data);
    c.data = nullptr;
}

// Closing empties slots in place, so gaps can lie anywhere and the scan does not stop at the first
// one.
int findWindowSlot(int id)
{
    for (int i = 0; i < MAX_OPEN_WINDOWS; i++)
        if (openWindowTbl[i] && openWindowTbl[i]->id == id)
            return i;
    return -1;
}

// The window an opening effect still running will open; null for any other task.
const OPEN_FX_WORK* pendingOpening(const ACTION* a)
{
    // An opening effect is known by its run function. A task marked deleted can still be on the
    // list, and must not count as pending.
    if (a->deleted || a->func != runWindowOpenEffect || !a->yobi)
        return nullptr;
    return static_cast<const OPEN_FX_WORK*>(a->yobi);
}

// Ends the opening effects of window id (of every window for WINDOW_NONE);
// with open set each opens its window now, as its last step would.
void endOpenings(int id, bool open)
{
    if (!pActTop)
        return;
    for (ACTION* a = pActTop->next; a && a != pActBtm; a = a->next) {
        const OPEN_FX_WORK* fx = pendingOpening(a);
        if (!fx || (id != WINDOW_NONE && fx->id != id))
            continue;
        if (open)
            openWindow(fx->id);
        deleteAction(a);
        if (fx->handle)
            *fx->handle = nullptr;
    }
}

}   // namespace

// Returns the new window or the one already open under this id, or null for a bad id, a full table
// or lack of memory. The group rules run before the last two can show, so a call that fails may
// still have closed other windows.
WINDOW* openWindow(int id)
{
    if (!isWindowId(id)) {
        logOnce("openWindow: no window %d", id);
        return nullptr;
    }
    const WINDOW_DESC& d = windowDescs[id];
    // This comes before the slot search because it can close this very id: a WG_DIALOG window that
    // is already open is torn down here and built anew, while an open WG_OWN window survives and
    // is only raised. A slot found earlier could be empty by now.
    if (d.group == WG_OWN)
        closeWindowGroup(WG_DIALOG);
    else if (d.group == WG_DIALOG)
        closeWindowGroup(WG_OWN | WG_DIALOG);

    int slot = findWindowSlot(id);
    if (slot >= 0) {
        openWindowTbl[slot]->flags |= WF_RAISE;
        return openWindowTbl[slot];
    }
    for (slot = 0; slot < MAX_OPEN_WINDOWS && openWindowTbl[slot]; slot++) { }
    if (slot == MAX_OPEN_WINDOWS)
        return nullptr;

    auto* w = static_cast<WINDOW*>(std::calloc(1, sizeof(WINDOW)));
    if (!w)
        return nullptr;
    // Only the low byte is taken, which keeps the WF_ bits, from 0x0800 up, out of a new window's
    // flags.
    w->flags = (uint32_t)(d.flags & 0xFF);
    w->id = id;
    w->layer = d.layer;
    // The place comes from the save record, where closeWindow leaves it, and not from the
    // descriptor's x and y.
    w->x = windowSaveTbl[id].x;
    w->y = windowSaveTbl[id].y;
    w->w = d.w;
    w->h = d.h;
    w->style = d.style;
    w->update = d.update ? d.update : defaultWindowUpdate;
    w->draw = d.draw ? d.draw : defaultWindowDraw;
    w->close = d.close ? d.close : defaultWindowClose;

    // Without a control array the count is 0, whatever controlCount says; a negative count ends up
    // the same.
    int count = d.controls ? d.controlCount : 0;
    if (count < 0)
        count = 0;
    if (count > 0) {
        w->controls = static_cast<CONTROL*>(std::calloc((size_t)count, sizeof(CONTROL)));
        if (!w->controls) {
            // The window is not in the table yet and controlCount is still 0, so closeWindow can
            // free it without touching a control. The close hook does run here, although the
            // update hook has not.
            closeWindow(w);
            return nullptr;
        }
        w->controlCount = count;
        for (int j = 0; j < count; j++) {
            const CONTROL_DESC& cd = d.controls[j];
            CONTROL& c = w->controls[j];
            c.type = cd.type;
            c.x = cd.x;
            c.y = cd.y;
            c.w = cd.w;
            c.h = cd.h;
            c.active = cd.active;
            c.data = copyControlData(cd);
            c.handler = cd.handler ? cd.handler : handleControlDefault;
        }
    }

    w->hitCount = d.hit.count;
    for (int k = 0; k < d.hit.count; k++)
        w->hit[k] = d.hit.rect[k];

    // The slot is filled before the update hook runs, so the hook can already find the window by
    // id; the pointer in windowSaveTbl is set only after it returns.
    openWindowTbl[slot] = w;
    w->flags |= WF_RAISE;

    // The hook reaches its controls through pCurWindow, so that is switched for this set-up call,
    // whose input is -1. It is put back afterwards because openWindow may itself be called from
    // another window's hook.
    WINDOW* prev = pCurWindow;
    pCurWindow = w;
    w->update(-1);
    pCurWindow = prev;
    windowSaveTbl[id].window = w;
    return w;
}

// Starts the growing box, which opens the window when it is done; what comes back is the effect's
// task, not a window. The task keeps handle and sets the pointer there to null when the effect
// ends, so that variable must stay valid until then.
ACTION* openWindowAnim(int id, int flags, int mode, ACTION** handle)
{
    if (!isWindowId(id)) {
        logOnce("openWindowAnim: no window %d", id);
        if (handle)
            *handle = nullptr;
        return nullptr;
    }
    int x = windowSaveTbl[id].x;
    int y = windowSaveTbl[id].y;
    // An open instance is only flagged for closing here, not freed. Its live position is used
    // because the save record does not get it before closeWindow.
    if (WINDOW* w = windowSaveTbl[id].window) {
        w->flags |= WF_CLOSE;
        x = w->x;
        y = w->y;
    }
    const WINDOW_DESC& d = windowDescs[id];
    return startWindowOpenEffect(x, y, d.w, d.h, id, flags, mode, handle);
}

void dropWindowOpening(int id)
{
    // The test matters: with WINDOW_NONE, endOpenings would drop the effects of every window.
    if (isWindowId(id))
        endOpenings(id, false);
}

// Frees one instance, after which w is invalid. It leaves openWindowTbl alone, so the caller must
// empty the slot itself, as closeWindowGroup does.
void closeWindow(WINDOW* w)
{
    if (!w)
        return;
    // The hook comes first, while the controls and their data still exist.
    w->close();
    WINDOW_SAVE& s = windowSaveTbl[w->id];
    pCurWindowSave = &s;
    s.x = w->x;
    s.y = w->y;
    s.flags |= WSF_POS_SAVED;
    s.window = nullptr;
    // A drag aimed at this window must not outlive it.
    if (isDragOn() && dragState.targetWindow == w->id)
        dropDrag();
    for (int j = 0; j < w->controlCount; j++)
        freeControlData(w->controls[j]);
    std::free(w->controls);
    std::free(w);
}

void closeWindowGroup(int mask)
{
    // mask is a set of WindowGroup bits: WG_OWN | WG_DIALOG is 3, which matches groups 1 and 2 but
    // not WG_BAR (4). WG_NONE is 0 and matches no mask.
    for (WINDOW*& w : openWindowTbl) {
        if (w && (windowDescs[w->id].group & mask)) {
            // The slot is emptied before the call, so a lookup made from the close hook does not
            // find the dying window.
            WINDOW* gone = w;
            w = nullptr;
            closeWindow(gone);
        }
    }
}

int closeAllWindows()
{
    // A window still opening opens now, so that it closes with the rest.
    endOpenings(WINDOW_NONE, true);
    for (WINDOW*& w : openWindowTbl) {
        if (w) {
            WINDOW* gone = w;
            w = nullptr;
            closeWindow(gone);
        }
    }
    clearItemSlotLocks();
    // The result is what sendRebirthEnd returns, or 0 when rebirthOn was not set or there is no
    // hook. The flag is cleared with or without the hook, so a second call sends nothing.
    int r = 0;
    if (rebirthOn) {
        if (uiHooks.sendRebirthEnd)
            r = uiHooks.sendRebirthEnd();
        rebirthOn = 0;
    }
    return r;
}

WINDOW* findOpenWindow(int id)
{
    int slot = findWindowSlot(id);
    return slot >= 0 ? openWindowTbl[slot] : nullptr;
}

// Moves open windows only. A closed one keeps the place in its save record and comes back there.
void resetWindowPositions()
{
    for (WINDOW* w : openWindowTbl) {
        if (w) {
            w->x = windowDescs[w->id].x;
            w->y = windowDescs[w->id].y;
        }
    }
}

void markWindowsForReopen()
{
    for (WINDOW_SAVE& s : windowSaveTbl)
        if (s.window)
            s.reopen = 1;
    if (!pActTop)
        return;
    // A window still opening has no instance in windowSaveTbl, so its id is read from the effect's
    // own record.
    for (const ACTION* a = pActTop->next; a && a != pActBtm; a = a->next)
        if (const OPEN_FX_WORK* fx = pendingOpening(a); fx && isWindowId(fx->id))
            windowSaveTbl[fx->id].reopen = 1;
}

void clearReopenMarks()
{
    for (WINDOW_SAVE& s : windowSaveTbl)
        s.reopen = 0;
}

// Uses up the mark of every id but opens only the location and gesture bars; other marked windows
// lose their mark and stay as they are.
void reopenMarkedBars()
{
    for (int id = 0; id < WINDOW_ID_COUNT; id++) {
        if (windowSaveTbl[id].reopen != 1)
            continue;
        windowSaveTbl[id].reopen = 0;
        if (id == WINDOW_LOCATION_BAR || id == WINDOW_GESTURE_BAR)
            openWindow(id);
    }
}

void clearFocusEditCtl() { pFocusEditCtl = nullptr; }

void releaseOpenWindows()
{
    for (WINDOW*& w : openWindowTbl) {
        if (!w)
            continue;
        for (int j = 0; j < w->controlCount; j++) {
            CONTROL& c = w->controls[j];
            // A text buffer is the only extra memory freed here. The task of an animation is left
            // alone, since its list is gone by now and the pointer may be stale.
            if (c.type == CTL_TEXT && c.data)
                std::free(static_cast<CTL_TEXT_DATA*>(c.data)->text);
            std::free(c.data);
        }
        std::free(w->controls);
        // The save record is cleared only if it still points at this instance. Unlike closeWindow,
        // this does not save the position.
        if (w->id >= 0 && w->id < WINDOW_ID_COUNT && windowSaveTbl[w->id].window == w)
            windowSaveTbl[w->id].window = nullptr;
        std::free(w);
        w = nullptr;
    }
}
