/*
 * Gives a window's hooks checked access to the controls of the window in pCurWindow, and fills in
 * the descriptors that openWindow builds windows from. The control setters go through curControlAt
 * and test type and data before a cast, so with no current window they change nothing. Text is cut
 * by fitTextLength before copyTextFit ends it with a zero byte.
 */
#include "ui/winctl.h"

#include <cstdint>
#include <cstring>

#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"

CONTROL* curControlAt(int index)
{
    WINDOW* w = pCurWindow;
    if (!w || index < 0 || index >= w->controlCount)
        return nullptr;
    return &w->controls[index];
}

CTL_TEXT_DATA* curTextData(int index)
{
    CONTROL* c = curControlAt(index);
    if (!c || c->type != CTL_TEXT || !c->data)
        return nullptr;
    auto* d = static_cast<CTL_TEXT_DATA*>(c->data);
    // The text buffer is allocated apart from its record and can be null, so it is tested too.
    return d->text ? d : nullptr;
}

void setCurText(int index, const char* text)
{
    if (CTL_TEXT_DATA* d = curTextData(index))
        copyTextFit(d->text, CTL_TEXT_SIZE, text ? text : "");
}

void setCurGraphic(int index, int graphicNo)
{
    CONTROL* c = curControlAt(index);
    if (c && c->type == CTL_IMAGE && c->data)
        static_cast<CTL_IMAGE_DATA*>(c->data)->graphicNo = graphicNo;
}

void setCurActive(int index, bool on)
{
    if (CONTROL* c = curControlAt(index))
        c->active = on ? CTL_ACTIVE : 0;
}

bool isCurActive(int index)
{
    const CONTROL* c = curControlAt(index);
    return c && c->active == CTL_ACTIVE;
}

void showCurButton(int index, int flags, int normal, int over, int held, const char* help)
{
    int g = normal;
    if (flags & MF_OVER) {
        g = over;
        if (help)
            setHintText(help);
    }
    // Tested last, so held wins when both flags are set.
    if (flags & MF_LEFT_HELD)
        g = held;
    setCurGraphic(index, g);
}

void showCurButtonGbk(int index, int flags, int normal, int over, int held, const char* help)
{
    showCurButton(index, flags, normal, over, held, help);
    if ((flags & MF_OVER) && help)
        hintTextGbk = 1;
}

int fitTextLength(const char* text, int len, int max)
{
    int n = 0;
    while (n < len) {
        // A byte with the high bit takes the next one along, unless it is the last. With max 4,
        // one single and two double characters stop at 3, as the next step would reach 5.
        int step = (((uint8_t)text[n] & 0x80) && n + 1 < len) ? 2 : 1;
        if (n + step > max)
            break;
        n += step;
    }
    return n;
}

void copyTextFit(char* out, int size, const char* text)
{
    if (size <= 0)
        return;
    int n = text ? fitTextLength(text, (int)std::strlen(text), size - 1) : 0;
    if (n > 0)
        std::memcpy(out, text, (size_t)n);
    out[n] = 0;
}

void installWindowDesc(int id, const CONTROL_DESC* controls, int count, WindowHook update, WindowHook draw,
                       WindowCloseHook close)
{
    if (!isWindowId(id))
        return;
    WINDOW_DESC& d = windowDescs[id];
    d.controls = controls;
    d.controlCount = count;
    d.update = update;
    d.draw = draw;
    d.close = close;
    // Ends after one more call, as the second id fails this test.
    if (id == WINDOW_SERVER_DIALOG)
        installWindowDesc(WINDOW_SERVER_DIALOG_2, controls, count, update, draw, close);
}

void setWindowDrawHook(int id, WindowHook draw)
{
    if (isWindowId(id))
        windowDescs[id].draw = draw;
}
