/*
 * Fits the windows to the game's flow and keeps the registry of side windows. resetWindowsForProc
 * opens, closes or saves by procNo and procSubNo, and runWindowSystem drives the frame. Side
 * windows share two slots: left and exclusive ones use wndSlot[0], right ones wndSlot[1], and an
 * exclusive one empties slot 1. mapWndHidden remembers that the map window was pushed out, so that
 * closeWnd can bring it back. initWndTbl must run before the other registry calls, which look ids
 * up in wndTbl.
 */
#include "ui/winsys.h"

#include "core/album.h"
#include "core/chardata.h"
#include "core/keystate.h"
#include "core/mail.h"
#include "core/proc.h"
#include "core/socialdata.h"
#include "core/status.h"
#include "platform/keys.h"
#include "sound/sound.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/hud.h"
#include "ui/layout.h"
#include "ui/window.h"
#include "ui/winmgr.h"

namespace {

constexpr int SE_LEVEL_UP = 64;
constexpr int BATTLE_SUB_HUD = 1;

void call(void (*hook)())
{
    if (hook)
        hook();
}

void closeAllForReopen()
{
    // The marks are set while the windows are still open.
    markWindowsForReopen();
    closeAllWindows();
}

void resetFieldWindows()
{
    switch (procSubNo) {
    case FIELD_BACK_FROM_BATTLE:
        closeAllWindows();
        rebuildFieldHud();
        break;
    case FIELD_BATTLE_CAPTURE:
    // Only closes; the HUD is rebuilt in the later FIELD_MAP_ARRIVE step.
    case FIELD_MAP_CHANGE: closeAllForReopen(); break;
    case FIELD_MAP_ARRIVE: rebuildFieldHud(); break;
    case FIELD_FLIGHT_START:
    case FIELD_LANDING:
        closeAllForReopen();
        rebuildFieldHud();
        break;
    default: break;
    }
}

constexpr uint8_t wndGroupOf(int id)
{
    switch (id) {
    case 1:
    case 14:
    case 15:
    case 16:
    case 17:
    case 27:
    case 30:
    case 31:
    case 32:
    case 50:
    case 79:
    case 80:
    case 86: return WND_RIGHT;
    case 0:
    case 34:
    case 35:
    case 36:
    case 40:
    case 41:
    case 98: return WND_EXCLUSIVE;
    default: return (id >= 51 && id <= 78) || (id >= 81 && id <= 85) ? WND_EXCLUSIVE : WND_LEFT;
    }
}

// Side windows refused while the battle runs.
constexpr bool isBattleRefusedWnd(int id) { return id == 1 || id == 2 || id == 14 || id == 17 || id == 18 || id == 20; }

void emptyWndSlots()
{
    wndSlot[0] = 0;
    wndSlot[1] = 0;
}

// Slot 0 serves both left and exclusive windows, so the group of its id decides. The test against
// 0 is needed because id 0 has an exclusive entry of its own, and an empty slot would otherwise
// count as exclusive.
bool holdsExclusive()
{
    int e = findWndEntry(wndSlot[0]);
    return wndSlot[0] != 0 && e >= 0 && wndTbl[e].group == WND_EXCLUSIVE;
}

}   // namespace

void initWindowSystem()
{
    initChatState();
    loadWindowLayout();
    clearReopenMarks();
    call(uiHooks.readCategoryFile);
}

void prepareFieldWindows()
{
    loadWindowLayout();
    call(uiHooks.resetWindowOwnedStates);
}

void saveLocalFiles()
{
    saveWindowLayout();
    saveAlbum();
    saveMailData();
    saveGuildMailData();
    call(uiHooks.writeSocialFiles);
}

void saveLayoutAndAlbum()
{
    saveWindowLayout();
    saveAlbum();
}

void resetWindowsForProc()
{
    switch (procNo) {
    case PROC_ENTRY_RESET:
        prepareFieldWindows();
        buildFieldHud();
        break;
    case PROC_LOGOUT:
    case PROC_CONNECTION_LOST:
        closeAllForReopen();
        saveLocalFiles();
        break;
    case PROC_FIELD: resetFieldWindows(); break;
    case PROC_BATTLE:
        if (procSubNo == BATTLE_SUB_HUD)
            buildBattleHud();
        break;
    default: break;
    }
}

int runWindowSystem()
{
    if (rebirthOn && playerStatus.rebirthTimeLeft <= 0) {
        if (uiHooks.sendRebirthEnd)
            uiHooks.sendRebirthEnd();
        setRebirthOff();
        call(uiHooks.requestRecipeRefresh);
    }
    runWindows();
    return 1;
}

void clearPendingNotices()
{
    unspentBonusPoints = 0;
    pendingResultKind = RESULT_NONE;
    // Drops the memory of a pushed-out map window, so a later reopenMapWnd does nothing.
    mapWndHidden = 0;
}

void initPendingNotices()
{
    loadInputHistory();
    unspentBonusPoints = 0;
    pendingResultKind = RESULT_NONE;
}

// Opens the window for the pending result and resets the kind, so one result is shown once.
// Unlisted kinds return early and stay as they are.
void openPendingResultWindow()
{
    switch (pendingResultKind) {
    case RESULT_EXPERIENCE:
        openWindowAnim(WINDOW_BATTLE_RESULT, 1, OPEN_FX_BAR, nullptr);
        if (uiHooks.checkAnyLevelUp && uiHooks.checkAnyLevelUp())
            playSe(SE_LEVEL_UP, 320);
        call(uiHooks.resultWindowOpened);
        break;
    case RESULT_DP:
        openWindowAnim(WINDOW_DP_RESULT, 1, OPEN_FX_BAR, nullptr);
        call(uiHooks.resultWindowOpened);
        break;
    // Has no result window of its own; it just lets a hidden map window return.
    case RESULT_OTHER: reopenMapWnd(); break;
    default: return;
    }
    pendingResultKind = RESULT_NONE;
}

// A null field counts as not focused, even when nothing has the focus.
int isEditFocused(const EDIT_FIELD* field) { return field && pFocusEdit == field ? 1 : 0; }

void initWndTbl()
{
    int n = 0;
    // Ids 0 to 98 without 13 and 97 give exactly the 97 entries. From 14 on, index and id differ
    // (id 14 is at index 13), hence the search in findWndEntry.
    for (int id = 0; id <= WND_ALL && n < WND_ENTRY_COUNT; id++) {
        if (id == 13 || id == 97)
            continue;
        wndTbl[n++] = WND_ENTRY{(int16_t)id, wndGroupOf(id), 0};
    }
    emptyWndSlots();
}

int findWndEntry(int id)
{
    for (int i = 0; i < WND_ENTRY_COUNT; i++)
        if (wndTbl[i].id == id)
            return i;
    return -1;
}

int isWndOpen(int id)
{
    if (id <= 0 || id >= WND_ALL)
        return 0;
    int e = findWndEntry(id);
    if (e < 0)
        return 0;
    int slot = wndTbl[e].group == WND_EXCLUSIVE ? 0 : wndTbl[e].group;
    return wndSlot[slot] == id ? 1 : 0;
}

int isWndSlotUsed(int slot)
{
    if (slot == 0 || slot == 1)
        return wndSlot[slot] != 0 ? 1 : 0;
    // Slot 2 stands for the exclusive group and asks whether either slot is in use.
    if (slot == 2)
        return wndSlot[0] != 0 || wndSlot[1] != 0 ? 1 : 0;
    return 0;
}

// Puts a side window into its slot, replacing what was there. Returns 1 when the slots changed, 0
// when the id is refused, unknown or already open.
int openWnd(int id)
{
    if (procNo == PROC_BATTLE && isBattleRefusedWnd(id))
        return 0;
    int e = id <= 0 || id >= WND_ALL ? -1 : findWndEntry(id);
    if (e < 0)
        return 0;
    WND_ENTRY& w = wndTbl[e];
    // Must come before the slots are overwritten. A mark that is already set is kept, so a second
    // window opened over the first doesn't lose it.
    if (w.group != WND_LEFT && mapWndHidden == 0)
        mapWndHidden = isWndOpen(WND_MAP);
    if (w.group == WND_EXCLUSIVE) {
        if (wndSlot[0] == id)
            return 0;
        wndSlot[0] = id;
        wndSlot[1] = 0;
        w.open = 1;
        return 1;
    }
    // A left or right window ends an exclusive one: with 40 in slot 0, opening 14 empties both
    // slots and leaves 14 in slot 1.
    if (holdsExclusive()) {
        emptyWndSlots();
    } else if (wndSlot[w.group] == id) {
        return 0;
    }
    wndSlot[w.group] = id;
    w.open = 1;
    return 1;
}

int closeWnd(int id)
{
    // Read before the slots are emptied, as the map must not be reopened when it was itself among
    // the windows closed.
    bool mapWasRight = wndSlot[1] == WND_MAP;
    if (id == WND_ALL) {
        emptyWndSlots();
        // When everything is closed, the map returns only if Escape was pressed.
        if (!mapWasRight && (keyState[plat::VKEY_ESCAPE] & KEY_TRIGGER))
            reopenMapWnd();
        return 1;
    }
    int e = findWndEntry(id);
    if (id <= 0 || e < 0)
        return 0;
    if (wndTbl[e].group == WND_EXCLUSIVE) {
        if (wndSlot[0] != id)
            return 0;
        emptyWndSlots();
        if (!mapWasRight)
            reopenMapWnd();
        return 0;
    }
    int slot = wndTbl[e].group;
    if (wndSlot[slot] != id)
        return 0;
    wndSlot[slot] = 0;
    // Closing another right window gives the slot back to the map: if 14 had replaced it, slot 1
    // goes from 14 to 0 and then to 1.
    if (slot == WND_RIGHT && id != WND_MAP)
        reopenMapWnd();
    return 1;
}

void reopenMapWnd()
{
    if (!mapWndHidden)
        return;
    // The mark is cleared after the call; while it is set, openWnd doesn't work it out anew.
    openWnd(WND_MAP);
    mapWndHidden = 0;
}

bool isMapWindowOpen() { return isWndOpen(WND_MAP) == 1; }

void closeNewWindows() { closeWnd(WND_ALL); }
