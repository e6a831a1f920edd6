/*
 * Shows two kinds of message. A non-zero placeNoticeTick requests a place notice: the show
 * routines open its window once, its draw routine fills in the map name and closes it after
 * PLACE_NOTICE_MS, and setting the tick to 0 ends the request. The disconnection notice is drawn
 * by repeated calls to drawDisconnectNotice, which builds its frame first, waits until that is
 * ready and returns 1 on the click that takes it down.
 */
#include "ui/notices.h"

#include <array>

#include "core/action.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

NOTICE_TASKS noticeTasks;

namespace {

constexpr CTL_TEXT_DESC kPlaceNameText{0, 0, ""};
constexpr std::array<CONTROL_DESC, PN_COUNT> kPlaceNoticeControls{{
    {CTL_TEXT, 0, 44, 0, 0, CTL_ACTIVE, &kPlaceNameText, nullptr},
}};

constexpr int OK_GRAPHIC = 243048;
constexpr int OK_GRAPHIC_HOVER = 243050;
constexpr int NOTICE_PRIO = 223;

void showPlaceNoticeWith(ACTION*& cell)
{
    // With no request, an opening effect still held in the cell is removed and the cell cleared,
    // so that a later request can open the window again.
    if (placeNoticeTick == 0) {
        if (cell) {
            deleteAction(cell);
            cell = nullptr;
        }
        return;
    }
    // A hidden map window is brought back instead, and the request is spent on that.
    if (mapWndHidden) {
        openWnd(1);
        mapWndHidden = 0;
        placeNoticeTick = 0;
        return;
    }
    // Nothing is opened while the effect or the window exists, so calling this in every frame
    // opens and sounds the notice once.
    if (!findOpenWindow(WINDOW_PLACE_NOTICE) && !cell) {
        cell = openWindowAnim(WINDOW_PLACE_NOTICE, 0, 0, &cell);
        playSe(56, 320);
    }
}

// Centred on the notice rectangle by the text's width.
void addCentredText(int y, int font, const char* text, bool gbk)
{
    // A text 120 wide starts at 160 + (320 - 120) / 2 = 260.
    int x = LOST_NOTICE_X + (LOST_NOTICE_W - getTextWidth(text, font)) / 2;
    if (gbk)
        addTextGbk(x, y, 2, font, 0, text, 0);
    else
        addTextFont(x, y, 2, font, 0, text, 0);
}

}   // namespace

void installPlaceNoticeWindow()
{
    noticeTasks = {};
    installWindowDesc(WINDOW_PLACE_NOTICE, kPlaceNoticeControls.data(), PN_COUNT, drawPlaceNoticeBox, nullptr, nullptr);
}

int drawPlaceNoticeBox(int input)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    if (input == -1) {
        if (CTL_TEXT_DATA* t = curTextData(PN_NAME)) {
            int n = 0;
            // Stops at a zero, at the end of mapName or one short of the control's buffer, which
            // leaves room for the closing zero.
            for (; n < CTL_TEXT_SIZE - 1 && n < MAP_NAME_SIZE && mapName[n]; n++)
                t->text[n] = mapName[n];
            t->text[n] = 0;
            w->controls[PN_NAME].x = (w->w - getTextWidth(t->text, 0)) / 2;
        }
        return 1;
    }
    if (placeNoticeTick + PLACE_NOTICE_MS <= plat::getTickCount()) {
        w->flags |= WF_CLOSE;
        placeNoticeTick = 0;
        playSe(57, 320);
    }
    return 1;
}

void showPlaceNotice() { showPlaceNoticeWith(noticeTasks.placeNoticeTask); }

void showFieldPlaceNotice() { showPlaceNoticeWith(noticeTasks.fieldPlaceNoticeTask); }

void clearPlaceNoticeRequest() { placeNoticeTick = 0; }

// At entry into the world: the tasks of an earlier stay went with the task
// list, so the cells are forgotten rather than deleted.
void resetFieldRequests()
{
    placeNoticeTick = 0;
    noticeTasks.placeNoticeTask = nullptr;
    noticeTasks.fieldPlaceNoticeTask = nullptr;
}

void clearPickRequests() { getRandomTableValue(); }

int drawDisconnectNotice()
{
    const int x = LOST_NOTICE_X, y = LOST_NOTICE_Y, w = LOST_NOTICE_W, h = LOST_NOTICE_H;
    if (!noticeTasks.disconnectNoticeTask) {
        if (isWndSlotUsed(2))
            closeWnd(WND_ALL);
        noticeTasks.disconnectNoticeTask = createFrameTask(x, y, w, h, 4, 1);
        // The cell is still null, so the next call tries again.
        if (!noticeTasks.disconnectNoticeTask)
            return 0;
    }
    const FRAME_TASK_WORK* f = (const FRAME_TASK_WORK*)noticeTasks.disconnectNoticeTask->yobi;
    if (!f || !f->ready)
        return 0;
    int okX = x + (w - LOST_OK_W) / 2;
    // 4 * 144 / 5 is 115 in whole numbers, so the button covers x 287 to 353 and y 272 to 289.
    int okY = y + 4 * h / 5 + 1;
    int over = isMouseInRect(okX, okY, okX + LOST_OK_W, okY + LOST_OK_H, -1);
    int result = 0;
    if (over && (mouse.events & MOUSE_LEFT_DOWN)) {
        // With the cell null a further call would build a new frame, so the caller has to stop
        // after the 1.
        deleteAction(noticeTasks.disconnectNoticeTask);
        noticeTasks.disconnectNoticeTask = nullptr;
        result = 1;
    }
    const char* server = uiHooks.noticeServerName ? uiHooks.noticeServerName() : nullptr;
    if (server)
        addCentredText(y + h / 5 - 4, 2, server, false);
    // "与该服务器的连接被切断"
    addCentredText(y + 2 * h / 5 - 4, 0,
                   "\xd3\xeb\xb8\xc3\xb7\xfe\xce\xf1\xc6\xf7\xb5\xc4\xc1\xac\xbd\xd3\xb1\xbb"
                   "\xc7\xd0\xb6\xcf",
                   true);
    // "请重新登陆该服务器"
    addCentredText(y + 3 * h / 5 - 4, 0, "\xc7\xeb\xd6\xd8\xd0\xc2\xb5\xc7\xc2\xbd\xb8\xc3\xb7\xfe\xce\xf1\xc6\xf7",
                   true);
    addDispSprite(x + w / 2, y + 4 * h / 5 + 9, NOTICE_PRIO, over ? OK_GRAPHIC_HOVER : OK_GRAPHIC, 0, nullptr);
    return result;
}
