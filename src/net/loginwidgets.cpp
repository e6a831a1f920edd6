/*
 * Draws the log-in screens' boxes and buttons and reads the mouse on them in the same call, so a
 * screen calls a run function every frame until it returns something other than 0. What must
 * outlast a frame (frame tasks, box positions, progress steps, the creation form) sits in the
 * shared loginWidgets. The frame behind a box is a task that other code may delete, so each box
 * first drops a dead pointer through forgetDeadFrame. Message and progress boxes also keep a flag
 * or step that must be reset before a new use.
 */
#include "net/loginwidgets.h"

#include <cstring>

#include "core/action.h"
#include "core/draw_attr.h"
#include "core/log.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/login.h"
#include "net/loginreq.h"
#include "net/state.h"
#include "sound/sound.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/mouse.h"
#include "ui/winfx.h"
#include "net/hooks.h"

namespace {

constexpr int BOX_FRAME_STYLE = 4;
constexpr int BOX_TEXT_LAYER = 2;
constexpr int BOX_BUTTON_PRIO = 223;
constexpr int SE_CLICK = 79;
constexpr int OK_GRAPHIC = 243048;
constexpr int OK_HOVER_GRAPHIC = 243050;
constexpr int YES_GRAPHIC = 245323;
constexpr int YES_HOVER_GRAPHIC = 245325;
constexpr int NO_GRAPHIC = 245326;
constexpr int NO_HOVER_GRAPHIC = 245328;
constexpr int NOTICE_W = 384;
constexpr int NOTICE_H = 192;
constexpr int NOTICE_BUTTON_PRIO = 214;

bool mouseIn(int x, int y, int w, int h) { return mouse.x >= x && mouse.x < x + w && mouse.y >= y && mouse.y < y + h; }

bool leftPressed() { return (mouse.events & MOUSE_LEFT_DOWN) != 0; }

bool frameReady(ACTION* frame)
{
    // The live check comes first because yobi may be read as FRAME_TASK_WORK only for a task that
    // runs runFrameTask; it also turns a null frame into false.
    if (!isFrameAlive(frame))
        return false;
    return static_cast<const FRAME_TASK_WORK*>(frame->yobi)->ready != 0;
}

// Forgets a frame that a screen change removed.
void forgetDeadFrame(ACTION*& frame)
{
    // isFrameAlive only compares addresses, so a pointer left over from deleteAllAction is dropped
    // without being read. Null then tells the notices and the yes/no box to open a new frame.
    if (frame && !isFrameAlive(frame))
        frame = nullptr;
}

void closeFrame(ACTION*& frame)
{
    if (isFrameAlive(frame))
        deleteAction(frame);
    frame = nullptr;
}

void addBoxText(int x, int y, int color, const char* text, bool gbk)
{
    if (gbk)
        addTextGbk(x, y, BOX_TEXT_LAYER, 0, color, text, 0);
    else
        addText(x, y, BOX_TEXT_LAYER, 0, color, text, 0, 0);
}

void addCentredText(int cx, int y, int color, const char* text, bool gbk)
{
    addBoxText(cx - getTextWidth(text, 0) / 2, y, color, text, gbk);
}

void addCentredSprite(int cx, int cy, int prio, int graphic)
{
    DRAW_ATTR attr = defaultDrawAttr();
    addDispSprite(cx, cy, prio, graphic, 1, &attr);
}

// A text button of the notices: a box under the mouse, the text on top.
struct NOTICE_BUTTON {
    int dx, dy, w, h;
    const char* text;
};

bool runNoticeButton(const NOTICE_BUTTON& b, int cx, int cy, bool gbk)
{
    int x = cx + b.dx, y = cy + b.dy;
    bool over = mouseIn(x, y, b.w, b.h);
    if (over)
        addDispBox(x - 2, y - 3, x + b.w + 2, y + b.h + 1, NOTICE_BUTTON_PRIO, 0, 0);
    addBoxText(x, y, 4, b.text, gbk);
    return over && leftPressed();
}

struct NOTICE_LINE {
    int dy;
    const char* text;
};

// One frame of a notice: 0, or the 1-based number of the button pressed.
int runNotice(ACTION*& frame, int cx, int cy, const NOTICE_BUTTON* buttons, int buttonCount, const NOTICE_LINE* lines,
              int lineCount, bool gbk)
{
    forgetDeadFrame(frame);
    if (!frame)
        frame = createFrameTask(cx - NOTICE_W / 2, cy - NOTICE_H / 2, NOTICE_W, NOTICE_H, BOX_FRAME_STYLE, 1);
    if (!frameReady(frame))
        return 0;
    // Buttons run before the text so that a press can close the frame and return with no lines
    // drawn over a closed box. The result is the array index plus one, so reordering a button
    // table changes what callers receive.
    for (int i = 0; i < buttonCount; i++)
        if (runNoticeButton(buttons[i], cx, cy, gbk)) {
            playSe(SE_CLICK, 320);
            closeFrame(frame);
            return i + 1;
        }
    for (int i = 0; i < lineCount; i++)
        addCentredText(cx, cy + lines[i].dy, 0, lines[i].text, gbk);
    return 0;
}

int runMessageBoxText(const char* text, bool gbk)
{
    // The split below writes NULs, so it works on a copy. Null counts as an empty text and bytes
    // past MESSAGE_TEXT_MAX are cut; strncpy adds no NUL when it fills the whole length, hence the
    // explicit one.
    char copy[MESSAGE_TEXT_MAX + 1];
    std::strncpy(copy, text ? text : "", MESSAGE_TEXT_MAX);
    copy[MESSAGE_TEXT_MAX] = '\0';
    const char* lines[MESSAGE_LINE_MAX];
    int n = 0;
    char* p = copy;
    // "A", a line feed and "B" give n = 2; a text that ends in a line feed gets an empty last
    // line. n is at least 1, so n - 1 below is never negative, and lines past MESSAGE_LINE_MAX are
    // dropped.
    while (n < MESSAGE_LINE_MAX) {
        lines[n++] = p;
        char* lf = std::strchr(p, '\n');
        if (!lf)
            break;
        *lf = '\0';
        p = lf + 1;
    }
    int w = 0;
    for (int i = 0; i < n; i++) {
        int lw = getTextWidth(lines[i], 0);
        if (lw > w)
            w = lw;
    }
    int h = fontTbl[0].textHeight + 2;
    MESSAGE_BOX_STATE& m = loginWidgets.messageBox;
    forgetDeadFrame(m.frame);
    // Size and position are fixed on the first call after resetMessageBox. created stays 1 when
    // the box closes, so without a reset a later message would get no frame.
    if (!m.created) {
        // Rounds the widest line plus 32 up to a multiple of 64: w 200 gives 295 / 64 = 4, so 256;
        // w 225 gives 320 / 64 = 5, so 320.
        m.w = (w + 95) / 64 * 64;
        m.h = h * (n - 1) + 96;
        m.x = (640 - m.w) / 2;
        m.y = (480 - m.h) / 2;
        m.frame = createFrameTask(m.x, m.y, m.w, m.h, BOX_FRAME_STYLE, 1);
        m.created = 1;
    }
    // The hit area is 66 x 17 and moves down by h for each extra line. The sprite below is given
    // the middle of this area, hence 69 there and 61 here.
    int okX = m.x + (m.w - 66) / 2, okY = m.y + h * (n - 1) + 61;
    bool overOk = mouseIn(okX, okY, 66, 17);
    if (overOk && leftPressed()) {
        playSe(SE_CLICK, 320);
        closeFrame(m.frame);
        return 1;
    }
    if (frameReady(m.frame)) {
        for (int i = 0; i < n; i++)
            addBoxText(m.x + (m.w - w) / 2, m.y + 30 + h * i, 0, lines[i], gbk);
        addCentredSprite(m.x + m.w / 2, m.y + h * (n - 1) + 69, BOX_BUTTON_PRIO,
                         overOk ? OK_HOVER_GRAPHIC : OK_GRAPHIC);
    }
    return 0;
}

// The progress boxes: text, code page, request, waiter.
struct PROGRESS_ROW {
    const char* text;
    bool gbk;
    void (*request)();
    int (*wait)();
};

void requestCreateFromForm()
{
    const CREATE_CHAR_REQUEST& r = loginWidgets.createCharRequest;
    requestCreateNewChar(r.slot, r.name, r.values);
}

void requestLogoutUnlessDone()
{
    // With a result of 2 the character is already logged out, so nothing is sent, but the box
    // still moves on to waitCharLogout.
    if (loginState.charLogoutResult != 2)
        requestCharLogout();
}

// Indexed by the PROGRESS_ ids, so the rows must keep the order of those constants.
const PROGRESS_ROW progressRows[PROGRESS_BOX_COUNT] = {
    {"\xc8\xcb\xce\xef\xbd\xc7\xc9\xab\xb6\xc1\xc8\xa1\xd6\xd0...", true, requestCharList,
     waitCharList},   // 人物角色读取中...
    {"\xc4\xb3\xb8\xaf\xc5\xcd \xbb\xe8\xc1\xa6\xc1\xdf", false, requestCharDelete, waitCharDelete},   // 캐릭터 삭제중
    {"\xc8\xcb\xce\xef\xb4\xb4\xbd\xa8\xd6\xd0...", true, requestCreateFromForm, waitCreateNewChar},   // 人物创建中...
    {"\xb5\xc7\xc8\xeb\xd6\xd0", true, requestCharLogin, waitCharLogin},                               // 登入中
    {"\xd7\xa2\xcf\xfa\xd6\xd0", true, requestLogoutUnlessDone, waitCharLogout},                       // 注销中
};

int progressUnits(int id, int len)
{
    // Units are 64 pixels and len is in bytes. The 17-byte list text gives 17 * 8 / 64 + 2 = 4
    // units; the 13-byte creation text gives (117 + 63) / 64 = 2, the least allowed there.
    if (id == PROGRESS_CHAR_LIST)
        return len * 8 / 64 + 2;
    if (id == PROGRESS_CREATE_CHAR) {
        int u = (len * 9 + 63) / 64;
        return u < 2 ? 2 : u;
    }
    return len * 9 / 64 + 2;
}

int runProgressBox(int id)
{
    PROGRESS_BOX_STATE& b = loginWidgets.progressBoxes[id];
    const PROGRESS_ROW& row = progressRows[id];
    int len = static_cast<int>(std::strlen(row.text));
    forgetDeadFrame(b.frame);
    int result = 0;
    // Each call does one step: open the frame, send the request on the next call, then poll. The
    // step moves on right after sending, so one use sends once.
    if (b.step == PROGRESS_CREATE) {
        b.units = progressUnits(id, len);
        b.x = (10 - b.units) * 64 / 2;
        // Most rows count 8 pixels a byte: the list text starts at 192 + (256 - 136) / 2 = 252.
        // The creation text counts 17 a byte pair: 256 + (128 - 6 * 17) / 2 = 269.
        b.textX =
            id == PROGRESS_CREATE_CHAR ? b.x + (b.units * 64 - (len / 2) * 17) / 2 : b.x + (b.units * 64 - len * 8) / 2;
        b.frame = createFrameTask(b.x, 192, b.units * 64, 96, BOX_FRAME_STYLE, 1);
        b.step = PROGRESS_SEND;
    } else if (b.step == PROGRESS_SEND) {
        row.request();
        b.step = PROGRESS_WAIT;
    } else {
        result = row.wait();
        if (result != 0) {
            // Done: the next use opens and sends again.
            closeFrame(b.frame);
            b.step = PROGRESS_CREATE;
            // Callers of the creation box see only 1 or 2; negative answers become 2 as well.
            if (id == PROGRESS_CREATE_CHAR)
                result = result == 1 ? 1 : 2;
            return result;
        }
    }
    if (frameReady(b.frame))
        addBoxText(b.textX, 232, 0, row.text, row.gbk);
    return 0;
}

int runYesNoBoxText(int cx, int cy, const char* text, int color, int width, int height, bool gbk)
{
    int w = width > 0 ? width : 192;
    int h = height > 0 ? height : 96;
    int x0 = cx - w / 2, y0 = cy - h / 2;
    // runDeleteWarning uses this same pointer, so only one of the two may be open at a time, or
    // the second would take over the first one's frame.
    forgetDeadFrame(loginWidgets.yesNoFrame);
    if (!loginWidgets.yesNoFrame)
        loginWidgets.yesNoFrame = createFrameTask(x0, y0, w, h, BOX_FRAME_STYLE, 1);
    if (!frameReady(loginWidgets.yesNoFrame))
        return 0;
    bool inRow = mouse.y >= y0 + 59 && mouse.y < y0 + 76;
    // The Yes range below also covers No, so No is tested first and shuts Yes out. At the default
    // width x0 is cx - 96: No takes cx + 7 to cx + 61, Yes cx - 73 to cx + 6.
    bool overNo = inRow && mouse.x >= cx + 7 && mouse.x < x0 + 158;
    bool overYes = !overNo && inRow && mouse.x >= cx - 73 && mouse.x < x0 + 158;
    if ((overYes || overNo) && leftPressed()) {
        playSe(SE_CLICK, 320);
        closeFrame(loginWidgets.yesNoFrame);
        return overYes ? 1 : 2;
    }
    addCentredSprite(cx - 40, y0 + 67, BOX_BUTTON_PRIO, overYes ? YES_HOVER_GRAPHIC : YES_GRAPHIC);
    addCentredSprite(cx + 40, y0 + 67, BOX_BUTTON_PRIO, overNo ? NO_HOVER_GRAPHIC : NO_GRAPHIC);
    addCentredText(cx, y0 + 24, color, text ? text : "", gbk);
    return 0;
}

}   // namespace

// Looks for the address in the task list and reads only nodes found there, so task itself may
// dangle.
int isFrameAlive(const ACTION* task)
{
    if (!task || !pActTop)
        return 0;
    int guard = 0;
    // The guard ends the walk if the list should loop. A match must also run runFrameTask, because
    // a freed address can be reused by another kind of task.
    for (const ACTION* a = pActTop->next; a && a != pActBtm && guard < 1000000; a = a->next, guard++)
        if (a == task)
            return a->deleted ? 0 : (a->func == runFrameTask ? 1 : 0);
    return 0;
}

// Makes the next run measure its text, place the box and open a frame again; it closes nothing
// itself.
void resetMessageBox() { loginWidgets.messageBox.created = 0; }

int runMessageBox(const char* text) { return runMessageBoxText(text, false); }

int runMessageBoxGbk(const char* text) { return runMessageBoxText(text, true); }

int runYesNoBox(int cx, int cy, const char* text, int color, int width, int height)
{
    return runYesNoBoxText(cx, cy, text, color, width, height, false);
}

int runYesNoBoxGbk(int cx, int cy, const char* text, int color, int width, int height)
{
    return runYesNoBoxText(cx, cy, text, color, width, height, true);
}

int runYesNoBoxDefault(int cx, int cy, const char* text, int color) { return runYesNoBox(cx, cy, text, color, 0, 0); }

int runDeleteWarning(int cx, int cy)
{
    static const NOTICE_BUTTON buttons[] = {
        {-118, 48, 90, 18, "\xc8\xb7\xc8\xcf\xc9\xbe\xb3\xfd"},   // 确认删除
        {28, 48, 90, 18, "\xb7\xc5\xc6\xfa\xc9\xbe\xb3\xfd"},     // 放弃删除
    };
    static const NOTICE_LINE lines[] = {
        {-76, "*******\xa1\xbc \xd7\xa2\xd2\xe2 \xa1\xbd*******"},   // *******〖 注意 〗*******
        {-44, "\xc9\xbe\xb3\xfd\xc8\xcb\xce\xef\xb5\xc4\xb2\xd9\xd7\xf7\xca\xc7\xb2\xbb\xbf\xc9\xc4\xe6\xb5\xc4!!"},
        // 删除人物的操作是不可逆的!!
        {-20, "\xc7\xeb\xbf\xbc\xc2\xc7\xc7\xe5\xb3\xfe\xd4\xd9\xd1\xa1\xd4\xf1\xc5\xb6!!"},   // 请考虑清楚再选择哦!!
        {4, ""},
    };
    return runNotice(loginWidgets.yesNoFrame, cx, cy, buttons, 2, lines, 4, true);
}

int runGuildLeaderNotice(int cx, int cy)
{
    static const NOTICE_BUTTON buttons[] = {
        {-27, 48, 54, 18, "\xb5\xb9\xbe\xc6\xbf\xc2\xb4\xd9"},   // 돌아온다
    };
    static const NOTICE_LINE lines[] = {
        {-76, "\xb1\xe6\xb5\xe5\xc0\xc7 \xc3\xa5\xc0\xd3\xc0\xda\xb4\xc2 \xbb\xe8\xc1\xa6\xc7\xd2 \xbc\xf6 "
              "\xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9. "},   // 길드의 책임자는 삭제할 수 없습니다.
        {-44, "\xb1\xe6\xb5\xe5\xb8\xa6 \xc7\xd8\xbb\xea\xc7\xcf\xb4\xc2\xc1\xf6,"},   // 길드를 해산하는지,
        {-20, "\xb1\xe6\xb5\xe5\xb8\xa6 \xc5\xbb\xc5\xf0\xc7\xcf\xb0\xed \xb3\xaa\xbc\xad,"},   // 길드를 탈퇴하고 나서,
        {4, "\xbb\xe8\xc1\xa6\xc7\xd8 \xc1\xd6\xbc\xbc\xbf\xe4. "},                             // 삭제해 주세요.
    };
    return runNotice(loginWidgets.guildNoticeFrame, cx, cy, buttons, 1, lines, 4, false);
}

int runCharListBox() { return runProgressBox(PROGRESS_CHAR_LIST); }
int runCharDeleteBox() { return runProgressBox(PROGRESS_CHAR_DELETE); }
int runCreateCharBox() { return runProgressBox(PROGRESS_CREATE_CHAR); }
int runCharLoginBox() { return runProgressBox(PROGRESS_CHAR_LOGIN); }
int runCharLogoutBox() { return runProgressBox(PROGRESS_CHAR_LOGOUT); }

// Only the step goes back, so the next run lays out, opens and sends again.
void resetCharListBox() { loginWidgets.progressBoxes[PROGRESS_CHAR_LIST].step = PROGRESS_CREATE; }
void resetCharDeleteBox() { loginWidgets.progressBoxes[PROGRESS_CHAR_DELETE].step = PROGRESS_CREATE; }
void resetCharLoginBox() { loginWidgets.progressBoxes[PROGRESS_CHAR_LOGIN].step = PROGRESS_CREATE; }
void resetCharLogoutBox() { loginWidgets.progressBoxes[PROGRESS_CHAR_LOGOUT].step = PROGRESS_CREATE; }

void resetCreateCharBox()
{
    loginWidgets.progressBoxes[PROGRESS_CREATE_CHAR].step = PROGRESS_CREATE;
    if (netHooks.resetCreateProfileHook)
        netHooks.resetCreateProfileHook();
}

// Keeps a copy because the box sends only on its second call, when the caller's buffers may be
// gone. A long name is cut to CREATE_NAME_SIZE - 1 bytes, a null name becomes empty and null
// values become zeros.
void setCreateCharRequest(int slot, const char* name, const int values[CREATE_VALUE_COUNT])
{
    CREATE_CHAR_REQUEST& r = loginWidgets.createCharRequest;
    r.slot = slot;
    std::strncpy(r.name, name ? name : "", CREATE_NAME_SIZE - 1);
    r.name[CREATE_NAME_SIZE - 1] = '\0';
    for (int i = 0; i < CREATE_VALUE_COUNT; i++)
        r.values[i] = values ? values[i] : 0;
}

int isMouseInButton(const LOGIN_BUTTON& b) { return mouseIn(b.x, b.y, b.w, b.h) ? 1 : 0; }

void addSpriteColored(int x, int y, int prio, int graphicNo, int param, int color)
{
    DRAW_ATTR attr = defaultDrawAttr();
    attr.drawFlags = DRAW_BASE_PALETTE;
    uint32_t c = static_cast<uint32_t>(color);
    // Lowest byte first: 0x11223344 gives 0x44, 0x33, 0x22, 0x11, and -1 gives 255 in all four.
    for (int i = 0; i < 4; i++)
        attr.color[i] = static_cast<uint8_t>(c >> (8 * i));
    addDispSpriteRec(x, y, prio, graphicNo, param, 1, &attr);
}

void drawLoginButton(const LOGIN_BUTTON& b, int prio, int boxMode, int boxColor, int drawMode)
{
    bool over = isMouseInButton(b) != 0;
    int graphic = drawMode == 2 || (drawMode == 0 && over) ? b.hoverGraphic : b.normalGraphic;
    addSpriteColored(b.x, b.y, prio, graphic, 1, -1);
    if (boxMode != 0 && drawMode == 0 && over)
        addDispBox(b.x - 2, b.y - 2, b.x + b.w + 2, b.y + b.h + 2, prio, boxColor, boxMode == 2 ? 1 : 0);
}

int getLoginButtonState(const LOGIN_BUTTON& b)
{
    // The toolkit buttons' bits, over the same rectangle.
    BUTTON probe{b.x, b.y, b.x, b.y, b.w, b.h, b.normalGraphic, b.hoverGraphic, nullptr};
    return getButtonState(&probe);
}

int checkReservedChar(const char* text)
{
    if (!text)
        return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        // A byte from 0x81 up starts a two-byte character whose second byte can equal '|' or '\'
        // in GBK, so the pair is stepped over: 0x81 0x5C returns 0, a plain 0x5C returns 1. A lead
        // byte at the very end stops the scan, or the loop would step past the NUL.
        if (*p >= 0x81) {
            if (!p[1])
                break;
            p++;
            continue;
        }
        if (*p == '|' || *p == '\\')
            return 1;
    }
    return 0;
}

EDIT_FIELD* setEditFieldPos(EDIT_FIELD* field, int x, int y, int color, int layer, int font)
{
    if (!field)
        return field;
    field->x = x;
    field->y = y;
    field->color = color;
    field->layer = layer;
    field->font = font;
    return field;
}

EDIT_FIELD* resetEditFieldPos(EDIT_FIELD* field, int x, int y, int, int color, int layer)
{
    if (!field)
        return field;
    // The field keeps its own font. length, cursor and scroll describe the text and must go to
    // zero with it.
    setEditFieldPos(field, x, y, color, layer, field->font);
    field->widthLimit = 0;
    field->text[0] = '\0';
    field->length = 0;
    field->cursor = 0;
    field->scroll = 0;
    return field;
}
