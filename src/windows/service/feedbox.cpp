/*
 * Shows the bag beside the feed box's slots and leaves the item handling to runStorageGrid, which
 * the bank shares. A request enters through openByType, which reads the slots into the storage
 * data before the window opens; later texts for the open window go through refreshFeedBox. Each
 * update clears the tip key, the two grids hold pointers to it, and drawFeedBox chooses the
 * tooltip from it. The window closes itself when the player walks away or another request takes
 * over.
 */
#include "windows/service/feedbox.h"

#include <array>

#include "core/serverwin.h"
#include "core/storage.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "windows/character/amount.h"
#include "windows/character/itemslots.h"
#include "windows/service/bank.h"
#include "windows/service/servicewin.h"

FEED_BOX_STATE feedBoxState;

namespace {

const char kHintCloseBox[] = "\xB9\xD8\xB1\xD5\xD5\xE2\xB8\xF6\xB4\xB0\xBF\xDA\xA1\xA3";   // 关闭这个窗口。 (GBK)

constexpr int WALK_DISTANCE = 1;
constexpr int OPEN_FLAGS = 1;
constexpr int CLOSE_NORMAL = 243048, CLOSE_OVER = 243050, CLOSE_HELD = 243049;

WINDOW_SAVE& save() { return windowSaveTbl[WINDOW_FEED_BOX]; }

// Both panels have their first cell at 12, 39; the second field tells bag from box, and the third
// selects the feed box's rules.
const STORAGE_GRID kBag{WINDOW_FEED_BOX, true, true, 12, 39};
const STORAGE_GRID kBox{WINDOW_FEED_BOX, false, true, 12, 39};

int runFeedBoxBagItems(int index, int flags)
{
    // The grids share one tip key and page, as one tooltip shows at a time, but each remembers its
    // own hovered cell.
    return runStorageGrid(kBag, {&feedBoxState.feedBoxTipKey, &feedBoxState.feedBoxTipPage, &feedBoxState.bagHover},
                          index, flags);
}

int runFeedBoxItems(int index, int flags)
{
    return runStorageGrid(kBox, {&feedBoxState.feedBoxTipKey, &feedBoxState.feedBoxTipPage, &feedBoxState.boxHover},
                          index, flags);
}

int pressFeedBoxCloseButton(int index, int flags)
{
    showCurButtonGbk(index, flags, CLOSE_NORMAL, CLOSE_OVER, CLOSE_HELD, kHintCloseBox);
    if (!(flags & MF_OVER) || !(flags & MF_LEFT_DOWN))
        return 0;
    pCurWindow->flags |= WF_CLOSE;
    playSe(WSND_CLOSE, WSND_X);
    return 1;
}

constexpr CTL_IMAGE_DATA image(int graphicNo) { return {graphicNo, 0, 0, 0, 0, -1}; }

const std::array<CTL_IMAGE_DATA, FBW_COUNT> kImages{
    image(CLOSE_BUTTON_GRAPHIC), image(CLOSE_NORMAL), image(245222), image(245220), image(245221), image(0),
};

const std::array<CONTROL_DESC, FBW_COUNT> kControls{{
    {CTL_IMAGE, 547, 9, 11, 11, CTL_ACTIVE, &kImages[FBW_CLOSE_BOX], pressStorageCloseBox},
    {CTL_IMAGE, 476, 308, 66, 17, CTL_ACTIVE, &kImages[FBW_CLOSE], pressFeedBoxCloseButton},
    {CTL_IMAGE, 286, 27, 273, 280, CTL_ACTIVE, &kImages[FBW_BAG], runFeedBoxBagItems},
    {CTL_IMAGE, 14, 27, 273, 280, CTL_ACTIVE, &kImages[FBW_BOX], runFeedBoxItems},
    {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kImages[FBW_PICTURE], nullptr},
    {CTL_AREA, 571, 7, 18, 78, CTL_ACTIVE, nullptr, handleTitleBar},
}};

int refreshFeedBox(int, int, int, const char* text)
{
    // Without an open window the text is not parsed, and 0 reports it as not taken.
    if (!save().window)
        return 0;
    parseStorageData(text);
    return 1;
}

void openByType(int, int windowNo, int objectId, const char* text)
{
    // Text that does not parse opens nothing, so the type is released here; no window would close
    // later to do it.
    if (parseStorageData(text) != 1) {
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
        return;
    }
    openFeedBoxAnimated(0, windowNo, objectId);
}

void keepRequest(int windowNo, int objectId)
{
    // Kept twice: in the feed box's own state and in the window's work ints, where the item moves
    // look. Both ways of opening store them before the window starts.
    feedBoxState.feedBoxWindowNo = windowNo;
    feedBoxState.feedBoxWindowObj = objectId;
    save().work[SERVER_WORK_WINDOW_NO] = windowNo;
    save().work[SERVER_WORK_OBJECT] = objectId;
}

}   // namespace

ACTION* openFeedBoxAnimated(int, int windowNo, int objectId)
{
    keepRequest(windowNo, objectId);
    return openWindowAnim(WINDOW_FEED_BOX, OPEN_FLAGS, OPEN_FX_BAR, nullptr);
}

void openFeedBox(int, int windowNo, int objectId)
{
    keepRequest(windowNo, objectId);
    openWindow(WINDOW_FEED_BOX);
}

int updateFeedBox(int)
{
    if (isWalkedAway(WALK_DISTANCE, WALK_DISTANCE) || serverWindowState.serverWindowType != FEED_BOX_TYPE) {
        pCurWindow->flags |= WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    }
    // Cleared on each update, so the tooltip goes once no slot is hovered.
    feedBoxState.feedBoxTipKey = -1;
    return 1;
}

int drawFeedBox(int)
{
    int key = feedBoxState.feedBoxTipKey;
    // One number covers both grids: 12 is own slot 12, while 103 is box slot 3.
    if (key >= 0 && key < STORAGE_SLOT_BASE)
        showItemTip(key, feedBoxState.feedBoxTipPage);
    else if (key >= STORAGE_SLOT_BASE)
        showBankItemTip(key - STORAGE_SLOT_BASE, feedBoxState.feedBoxTipPage);
    drawWindowControls();
    return 1;
}

int closeFeedBox()
{
    // If another request has replaced this one, its type must stay.
    if (serverWindowState.serverWindowType == FEED_BOX_TYPE)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    // An amount popup opened from this window must not outlive it.
    closeAmountPopupOf(WINDOW_FEED_BOX);
    // The keyboard goes back to the chat line only when no other edit field has it.
    if (!pFocusEdit && uiHooks.setChatInputFocus)
        uiHooks.setChatInputFocus();
    return 1;
}

void installFeedBoxWindow()
{
    feedBoxState = {};
    installWindowDesc(WINDOW_FEED_BOX, kControls.data(), FBW_COUNT, updateFeedBox, drawFeedBox, closeFeedBox);
    setServerWindowOpener(FEED_BOX_TYPE, openByType);
    setServerWindowRefresher(FEED_BOX_TYPE, refreshFeedBox);
}
