#include "ui/notices.h"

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
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

constexpr CTL_TEXT_DESC kPlaceNameText{0, 0, ""};
constexpr CONTROL_DESC kPlaceNoticeControls[] = {
    {CTL_TEXT, 0, 44, 0, 0, CTL_ACTIVE, &kPlaceNameText, nullptr},
};

constexpr int OK_GRAPHIC = 243048;
constexpr int OK_GRAPHIC_HOVER = 243050;
constexpr int NOTICE_PRIO = 223;

int drawPlaceNoticeFrame(int)
{
    drawWindowControls();
    if (pCurWindow)
        drawWindowFrame(245310, pCurWindow->x, pCurWindow->y, pCurWindow->w, pCurWindow->h, NOTICE_PRIO, -1,
                        (int)0x80ffffff, 74, 54);
    return 1;
}

void showPlaceNoticeWith(ACTION*& cell)
{
    if (placeNoticeTick == 0) {
        if (cell) {
            deleteAction(cell);
            cell = nullptr;
        }
        return;
    }
    if (mapWndHidden) {
        openWnd(1);
        mapWndHidden = 0;
        placeNoticeTick = 0;
        return;
    }
    if (!findOpenWindow(WINDOW_PLACE_NOTICE) && !cell) {
        cell = openWindowAnim(WINDOW_PLACE_NOTICE, 0, 0, &cell);
        playSe(56, 320);
    }
}

// Centred on the notice rectangle by the text's width.
void addCentredText(int y, int font, const char* text, bool gbk)
{
    int x = LOST_NOTICE_X + (LOST_NOTICE_W - getTextWidth(text, font)) / 2;
    if (gbk)
        addTextGbk(x, y, 2, font, 0, text, 0);
    else
        addTextFont(x, y, 2, font, 0, text, 0);
}

}   // namespace

void setPlaceNoticeDesc()
{
    WINDOW_DESC& d = windowDescs[WINDOW_PLACE_NOTICE];
    d.controlCount = 1;
    d.controls = kPlaceNoticeControls;
    d.update = drawPlaceNoticeBox;
    d.draw = drawPlaceNoticeFrame;
    d.close = nullptr;
}

int drawPlaceNoticeBox(int input)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    if (input == -1) {
        if (w->controlCount >= 1 && w->controls[0].type == CTL_TEXT && w->controls[0].data) {
            CTL_TEXT_DATA* t = (CTL_TEXT_DATA*)w->controls[0].data;
            int n = 0;
            for (; n < CTL_TEXT_SIZE - 1 && n < MAP_NAME_SIZE && mapName[n]; n++)
                t->text[n] = mapName[n];
            t->text[n] = 0;
            w->controls[0].x = (w->w - getTextWidth(t->text, 0)) / 2;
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

void showPlaceNotice() { showPlaceNoticeWith(placeNoticeTask); }

void showFieldPlaceNotice() { showPlaceNoticeWith(fieldPlaceNoticeTask); }

void clearPlaceNoticeRequest() { placeNoticeTick = 0; }

// At entry into the world: the tasks of an earlier stay went with the task
// list, so the cells are forgotten rather than deleted.
void resetFieldRequests()
{
    placeNoticeTick = 0;
    placeNoticeTask = nullptr;
    fieldPlaceNoticeTask = nullptr;
}

void clearPickRequests() { getRandomTableValue(); }

int drawDisconnectNotice()
{
    const int x = LOST_NOTICE_X, y = LOST_NOTICE_Y, w = LOST_NOTICE_W, h = LOST_NOTICE_H;
    if (!disconnectNoticeTask) {
        if (isWndSlotUsed(2))
            closeWnd(WND_ALL);
        disconnectNoticeTask = createFrameTask(x, y, w, h, 4, 1);
        if (!disconnectNoticeTask)
            return 0;
    }
    const FRAME_TASK_WORK* f = (const FRAME_TASK_WORK*)disconnectNoticeTask->yobi;
    if (!f || !f->ready)
        return 0;
    int okX = x + (w - LOST_OK_W) / 2;
    int okY = y + 4 * h / 5 + 1;
    int over = isMouseInRect(okX, okY, okX + LOST_OK_W, okY + LOST_OK_H, -1);
    int result = 0;
    if (over && (mouse.events & MOUSE_LEFT_DOWN)) {
        deleteAction(disconnectNoticeTask);
        disconnectNoticeTask = nullptr;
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
