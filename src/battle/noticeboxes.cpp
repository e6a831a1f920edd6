/*
 * Runs two small battle windows and supplies the frame drawing that the place-name notice also
 * uses. installBattleNoticeBoxes has to come first, as it binds the control tables to their
 * callbacks. openBattleWaitBox then opens the ambush box from turnFlags, and initBattleWaitBox
 * reads the same flags again to pick the text or close the box. The two share waitBoxOpening,
 * which is set on opening and cleared by the window's own update.
 */
#include "battle/noticeboxes.h"

#include <array>

#include "battle/command.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/proc.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "sound/sound.h"
#include "ui/dialogs.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

BATTLE_WAIT_BOX battleWaitBox;

namespace {

constexpr int SE_CHOOSE = 51;
constexpr int SE_WAIT_BOX = 56;
constexpr int SE_X = 320;
constexpr int OPEN_FX = 1;
constexpr int NOTICE_FRAME_GRAPHIC = 245310;
constexpr int FRAME_PRIO = 223;
constexpr int FRAME_TILE_W = 74, FRAME_TILE_H = 54;
constexpr int TEXT_LAYER = 3;

constexpr char kEndSpectate[] = "\xB0\xFC\xC0\xFC\xC0\xBB \xC1\xBE\xB7\xE1";   // 관전을 종료
constexpr char kHintEndSpectate[] = "\xB0\xFC\xC0\xFC\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9. ";
constexpr char kAmbushUpper[] = "     \xCD\xB5\xCF\xAE!     ";         // 偷袭! (GBK)
constexpr char kAmbushLower[] = "    \xB1\xBB\xCD\xB5\xCF\xAE!    ";   // 被偷袭! (GBK)

constexpr CTL_TEXT_DESC kSpectateText{0, 0, kEndSpectate};
// The text entry has no size, so the 83 by 16 area at the same spot takes the mouse for it.
constexpr std::array<CONTROL_DESC, SC_COUNT> kSpectateControls{{
    {CTL_TEXT, 32, 46, 0, 0, CTL_ACTIVE, &kSpectateText, nullptr},
    {CTL_AREA, 32, 46, 83, 16, CTL_ACTIVE, nullptr, onEndSpectate},
}};

constexpr CTL_TEXT_DESC kUpperText{0, 0, kAmbushUpper};
constexpr CTL_TEXT_DESC kLowerText{0, 0, kAmbushLower};
// Both texts share one spot and start inactive; initBattleWaitBox activates at most one.
constexpr std::array<CONTROL_DESC, WB_COUNT> kWaitBoxControls{{
    {CTL_TEXT, 38, 40, 0, 0, 0, &kUpperText, nullptr},
    {CTL_TEXT, 38, 40, 0, 0, 0, &kLowerText, nullptr},
}};

}   // namespace

void installBattleNoticeBoxes()
{
    battleWaitBox = {};
    installWindowDesc(WINDOW_SPECTATE, kSpectateControls.data(), SC_COUNT, nullptr, drawNoticeFrame, nullptr);
    installWindowDesc(WINDOW_BATTLE_WAITING, kWaitBoxControls.data(), WB_COUNT, initBattleWaitBox, drawNoticeFrame,
                      nullptr);
    setWindowDrawHook(WINDOW_PLACE_NOTICE, drawNoticeFrame);
    setWindowDrawHook(WINDOW_CHAR_SELECT_LIST, drawFramedWindow);
}

void openBattleWaitBox()
{
    if (!(turnFlags & (TURN_UPPER_AMBUSHED | TURN_LOWER_AMBUSHED)))
        return;
    // The pointer covers the opening effect, the window search the time after initBattleWaitBox
    // has cleared it. Without both, a repeated call would open the box and play its sound again.
    if (battleWaitBox.waitBoxOpening || findOpenWindow(WINDOW_BATTLE_WAITING))
        return;
    battleWaitBox.waitBoxOpening = openWindowAnim(WINDOW_BATTLE_WAITING, OPEN_FX, 0, nullptr);
    playSe(SE_WAIT_BOX, SE_X);
}

int drawNoticeFrame(int)
{
    drawWindowControls();
    if (WINDOW* w = pCurWindow)
        drawWindowFrame(NOTICE_FRAME_GRAPHIC, w->x, w->y, w->w, w->h, FRAME_PRIO, -1, (int)0x80FFFFFF, FRAME_TILE_W,
                        FRAME_TILE_H);
    clearTextLayer(TEXT_LAYER);
    return 1;
}

int onEndSpectate(int index, int flags)
{
    WINDOW* w = pCurWindow;
    CONTROL* c = curControlAt(index);
    if (!w || !c || !(flags & MF_OVER))
        return 0;
    int x = w->x + c->x, y = w->y + c->y;
    // The hover frame reaches 2 pixels past the area: from (30, 44) to (117, 64), counted from the
    // window's corner.
    addDispBox(x - 2, y - 2, x + c->w + 2, y + c->h + 2, FRAME_PRIO, hoverBlinkColor, 0);
    setHintText(kHintEndSpectate);
    if (flags & MF_LEFT_DOWN) {
        playSe(SE_CHOOSE, SE_X);
        sendBattleCommand("U");
        procSubNo = BATTLE_END;
    }
    return 1;
}

int initBattleWaitBox(int input)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    // The two ambush strings are GBK bytes, unlike the Korean spectate text, so their text data is
    // marked as such.
    if (input == -1)
        for (int i : {WB_UPPER, WB_LOWER})
            if (CTL_TEXT_DATA* d = curTextData(i))
                d->gbk = 1;
    battleWaitBox.waitBoxOpening = nullptr;
    setCurActive(WB_UPPER, false);
    setCurActive(WB_LOWER, false);
    if (procNo != PROC_BATTLE || procSubNo != BATTLE_WALK_IN)
        w->flags |= WF_CLOSE;
    // The upper text wins if both flags are set; with neither set the box closes.
    if (turnFlags & TURN_UPPER_AMBUSHED)
        setCurActive(WB_UPPER, true);
    else if (turnFlags & TURN_LOWER_AMBUSHED)
        setCurActive(WB_LOWER, true);
    else
        w->flags |= WF_CLOSE;
    return 1;
}
