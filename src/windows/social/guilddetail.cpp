/*
 * Shows the guild's names, texts, titles and rights, and lets the guild master edit the names and
 * rights. Opening copies the guild's data into edit copies; typing and box clicks change only
 * those copies, and the change buttons send what differs from the guild's current data. All edit
 * lines share one edit field, so guildDetailEditing records which name or title it holds. Each
 * draw reads the thumb and lays out the window anew, which is also when typed text moves from the
 * field into its copy. Scrolling gives the keyboard back, because the field belongs to a screen
 * row and not to a title.
 */
#include "windows/social/guilddetail.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "core/tokens.h"
#include "net/hooks.h"
#include "net/loginwidgets.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "windows/character/status.h"
#include "windows/social/chat.h"

GUILD_DETAIL_WINDOW guildDetailWindow;

namespace {

constexpr uint8_t TEXT_FONT = 12;
constexpr int EDIT_LAYER = 3, EDIT_COLOR = 6;
constexpr int TEXT_SAME = 0, TEXT_CHANGED = 6;
constexpr int NAME_LINE_BYTES = 24, TITLE_LINE_BYTES = 16;
constexpr int ROW_STEP = 19;
constexpr int MARK_X = 23, MARK_Y = 164, MARK_STEP = 20;
constexpr int BOX_SIZE = 15;
constexpr int ESCAPED_SIZE = 256;
constexpr int SND_SENT = 79;
constexpr int GUILD_TEXT_X = 116;

constexpr int GFX_BIT_SET = 244214, GFX_BIT_CLEAR = 244221;
constexpr int GFX_MASTER_MARK = 244213, GFX_ROW_FRAME = 244212;
constexpr int GFX_BACKDROP = 244210, GFX_PANEL = 244211;
constexpr BUTTON_LOOK kChange{243054, 243056, 243055};
constexpr BUTTON_LOOK kClose{243000, 243002, 243001};

// The order of the box columns. kHintBits is indexed by the same column, so the two must change
// together.
constexpr std::array<int, GUILD_BIT_COLUMNS> kColumnBits{GUILD_RIGHT_ADMIT, GUILD_RIGHT_EXPEL, GUILD_RIGHT_FEED,
                                                         GUILD_RIGHT_ITEM_BOX, GUILD_RIGHT_BOARD};

// 이 타이틀의, ... 권한을 변경합니다.
const std::array<const char*, GUILD_BIT_COLUMNS> kHintBits{
    "\xC0\xCC \xC5\xB8\xC0\xCC\xC6\xB2\xC0\xC7, \xB0\xA1\xC0\xD4 \xB1\xC7\xC7\xD1\xC0\xBB "
    "\xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 가입
    "\xC0\xCC \xC5\xB8\xC0\xCC\xC6\xB2\xC0\xC7, \xC1\xA6\xB8\xED \xB1\xC7\xC7\xD1\xC0\xBB "
    "\xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 제명
    "\xC0\xCC \xC5\xB8\xC0\xCC\xC6\xB2\xC0\xC7, \xB1\xE6\xB5\xE5 monster\xBF\xA1\xB0\xD4 \xB8\xD4\xC0\xCC\xB8\xA6 "
    "\xC1\xD6\xB4\xC2 \xB1\xC7\xC7\xD1\xC0\xBB \xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 길드 monster에게 먹이를 주는
    "\xC0\xCC \xC5\xB8\xC0\xCC\xC6\xB2\xC0\xC7, \xB0\xF8\xBF\xEB \xBE\xC6\xC0\xCC\xC5\xDB \xB9\xDA\xBD\xBA\xB8\xA6 "
    "\xBB\xE7\xBF\xEB\xC7\xCF\xB4\xC2 \xB1\xC7\xC7\xD1\xC0\xBB \xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 공용 아이템 박스를 사용하는
    "\xC0\xCC \xC5\xB8\xC0\xCC\xC6\xB2\xC0\xC7, \xB0\xD4\xBD\xC3\xC6\xC7\xC0\xC7 \xBB\xE8\xC1\xA6 "
    "\xB1\xC7\xC7\xD1\xC0\xBB \xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ",   // 게시판의 삭제
};
const char kHintChangeName[] =
    "\xB1\xE6\xB5\xE5\xB8\xED\xC0\xBB \xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 길드명을 변경합니다.
const char kHintChangeHouse[] = "\xB1\xE6\xB5\xE5 \xC7\xCF\xBF\xEC\xBD\xBA\xB8\xED\xC0\xBB "
                                "\xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 길드 하우스명을 변경합니다.
const char kHintChangeTitles[] = "\xBC\xB3\xC1\xA4\xC7\xD1 \xC5\xB8\xC0\xCC\xC6\xB2\xB8\xED\xC0\xBB "
                                 "\xBA\xAF\xB0\xE6\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 설정한 타이틀명을 변경합니다.
// Unlike the other hints this one is in GBK, so it has to go through showCurButtonGbk.
const char kHintClose[] = "\xB9\xD8\xB1\xD5\xD5\xE2\xB8\xF6\xB4\xB0\xBF\xDA\xA1\xA3";   // 关闭这个窗口。 (GBK)

int handleGuildEditLines(int index, int flags);
int togglePermissionBit(int index, int flags);
int handleGuildChangeButtons(int index, int flags);
int handleGuildDetailArrows(int index, int flags);
int trackGuildDetailThumb(int index, int flags);
int scrollGuildDetailByWheel(int index, int flags);
int handleGuildDetailClose(int index, int flags);

const std::array<CTL_IMAGE_DATA, GDW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, GDW_COUNT> t{};
    // The boxes take every control number from GDW_BIT up to the master mark. setBoxAreas walks
    // the same range, so no other control may stand inside it.
    for (int i = GDW_BIT; i < GDW_MASTER_MARK; i++)
        t[(size_t)i] = charImage(GFX_BIT_CLEAR);
    t[GDW_MASTER_MARK] = charImage(GFX_MASTER_MARK);
    for (int r = 0; r < GUILD_DETAIL_ROWS; r++)
        t[(size_t)(GDW_ROW_FRAME + r)] = charImage(GFX_ROW_FRAME);
    t[GDW_CHANGE_NAME] = charImage(kChange.normal);
    t[GDW_CHANGE_HOUSE] = charImage(kChange.normal);
    t[GDW_CHANGE_TITLES] = charImage(kChange.normal);
    t[GDW_UP] = charImage(kScrollUpLook.normal);
    t[GDW_DOWN] = charImage(kScrollDownLook.normal);
    t[GDW_THUMB] = charImage(SCROLL_THUMB_GRAPHIC);
    t[GDW_CLOSE] = charImage(kClose.normal);
    t[GDW_BACKDROP] = charImage(GFX_BACKDROP);
    t[GDW_PANEL] = charImage(GFX_PANEL, (int)0x80FFFFFF);
    return t;
}();

constexpr CTL_TEXT_DESC kText{TEXT_SAME, TEXT_FONT, ""};

const std::array<CONTROL_DESC, GDW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, GDW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) { t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kText, nullptr}; };
    auto edit = [&](int i, int x, int y) {
        t[(size_t)i] = {CTL_EDIT, x, y, 144, 14, CTL_ACTIVE, nullptr, handleGuildEditLines};
    };
    edit(GDW_EDIT_NAME, GUILD_TEXT_X, 31);
    edit(GDW_EDIT_HOUSE, GUILD_TEXT_X, 49);
    text(GDW_NAME, GUILD_TEXT_X, 31);
    text(GDW_HOUSE, GUILD_TEXT_X, 49);
    for (int r = 0; r < GUILD_DETAIL_ROWS; r++) {
        edit(GDW_EDIT_TITLE + r, 38, 163 + ROW_STEP * r);
        text(GDW_TITLE + r, 38, 165 + ROW_STEP * r);
        for (int c = 0; c < GUILD_BIT_COLUMNS; c++)
            img(guildBitControl(r, c), 201 + ROW_STEP * c, 163 + ROW_STEP * r, 0, 0, nullptr);
        img(GDW_ROW_FRAME + r, 16, 161 + ROW_STEP * r, 0, 0, nullptr);
    }
    img(GDW_MASTER_MARK, MARK_X, MARK_Y, 0, 0, nullptr);
    for (int k = 0; k < GUILD_TEXT_COUNT; k++)
        text(GDW_TEXT + k, GUILD_TEXT_X, 70 + 20 * k);
    img(GDW_CHANGE_NAME, 273, 28, 32, 17, handleGuildChangeButtons);
    img(GDW_CHANGE_HOUSE, 273, 46, 32, 17, handleGuildChangeButtons);
    img(GDW_UP, 299, 163, 11, 11, handleGuildDetailArrows);
    img(GDW_DOWN, 299, 280, 11, 11, handleGuildDetailArrows);
    img(GDW_THUMB, 299, 173, 0, 14, nullptr);
    t[GDW_TRACK] = {CTL_TRACKER, 298, 173, 10, 94, CTL_ACTIVE, nullptr, trackGuildDetailThumb};
    t[GDW_WHEEL] = {CTL_AREA, 0, 0, 317, 325, CTL_ACTIVE, nullptr, scrollGuildDetailByWheel};
    img(GDW_CLOSE, 299, 9, 11, 11, handleGuildDetailClose);
    img(GDW_CHANGE_TITLES, 265, 296, 57, 17, handleGuildChangeButtons);
    img(GDW_BACKDROP, 0, 0, 0, 0, nullptr);
    img(GDW_PANEL, 12, 27, 0, 0, nullptr);
    t[GDW_SIDE] = {CTL_AREA, 317, 0, 20, 130, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();

GUILD_DETAIL_WINDOW& st() { return guildDetailWindow; }

bool validTitle(int t) { return t >= 0 && t < GUILD_TITLE_COUNT; }

void setTextColor(int index, int color)
{
    if (CTL_TEXT_DATA* d = curTextData(index))
        d->color = (uint8_t)color;
}

// A text of a field of the records, cut inside it.
template <size_t N> void showField(int index, const char (&field)[N])
{
    // N comes from the array itself, so the limit cannot disagree with the field, and a plain
    // pointer does not compile.
    char text[N];
    copyTextCut(text, field, (int)N);
    setCurText(index, text);
}

CTL_EDIT_DATA* editData(int index)
{
    CONTROL* c = curControlAt(index);
    return c && c->type == CTL_EDIT ? static_cast<CTL_EDIT_DATA*>(c->data) : nullptr;
}

// The edit line (0-8) that holds the keyboard, -1 none.
int focusedEditLine()
{
    // The keyboard may belong to another window's field. A null pFocusEditCtl has to be ruled out
    // here too, since editData gives null for an absent control and the two would match below.
    if (!pFocusEditCtl || pFocusEdit != &st().guildEditField)
        return -1;
    for (int i = 0; i < GUILD_EDIT_LINES; i++)
        if (editData(GDW_EDIT_NAME + i) == pFocusEditCtl)
            return i;
    return -1;
}

bool isGuildEditFocused() { return focusedEditLine() >= 0; }

// Reads at most size bytes, so a name that fills its field without a terminator is not read past
// its end.
bool sameName(const char* a, const char* b, size_t size) { return std::strncmp(a, b, size) == 0; }

// The edited name or, unless the title is the master's, the edited bits
// differ from the guild's.
bool isTitleChanged(int t)
{
    if (!validTitle(t))
        return false;
    const GUILD_TITLE& e = st().editGuildTitles[t];
    const GUILD_TITLE& g = guildTitles[t];
    if (!sameName(e.name, g.name, sizeof g.name))
        return true;
    // The master right is looked up in the guild's record, not in the copy, so no edit can change
    // which title is exempt.
    return !(g.permissionBits & GUILD_RIGHT_MASTER) && e.permissionBits != g.permissionBits;
}

bool isAnyTitleChanged()
{
    for (int t = 0; t < GUILD_TITLE_COUNT; t++)
        if (isTitleChanged(t))
            return true;
    return false;
}

bool isSendableName(const char* name) { return isValidNameText(name) && !checkReservedChar(name); }

void giveKeyboardBack() { setChatInputFocus(); }

// Every edited copy from the guild's current data.
void copyGuildDataForEdit()
{
    // Called only when the window opens. Later changes in the guild's data do not reach the
    // copies, but each comparison sees them: once the guild's name equals a name that was sent,
    // the two agree and its change button goes.
    GUILD_DETAIL_WINDOW& s = st();
    copyTextCut(s.editGuildName, guildInfo.guildName, sizeof guildInfo.guildName);
    copyTextCut(s.editGuildHouseName, guildInfo.guildHouseName, sizeof guildInfo.guildHouseName);
    for (int t = 0; t < GUILD_TITLE_COUNT; t++) {
        s.editGuildTitles[t].permissionBits = guildTitles[t].permissionBits;
        copyTextCut(s.editGuildTitles[t].name, guildTitles[t].name, sizeof guildTitles[t].name);
    }
}

// Names, texts, title rows and boxes from the edited copies or the guild's
// data; the master mark beside the row whose title holds the master bit.
void fillGuildDetailWindow(bool edited)
{
    const GUILD_DETAIL_WINDOW& s = st();
    const GUILD_TITLE* titles = edited ? s.editGuildTitles : guildTitles;
    // Off first, then on again only if a visible row has the master right, so the mark vanishes
    // when that title is scrolled away.
    setCurActive(GDW_MASTER_MARK, false);
    if (edited) {
        showField(GDW_NAME, s.editGuildName);
        showField(GDW_HOUSE, s.editGuildHouseName);
    } else {
        showField(GDW_NAME, guildInfo.guildName);
        showField(GDW_HOUSE, guildInfo.guildHouseName);
    }
    for (int k = 0; k < GUILD_TEXT_COUNT; k++)
        showField(GDW_TEXT + k, guildInfo.guildTexts[k]);
    for (int r = 0; r < GUILD_DETAIL_ROWS; r++) {
        int t = s.guildDetailTop + r;
        // A row number outside the titles shows title 0, which keeps the index in range.
        const GUILD_TITLE& title = titles[validTitle(t) ? t : 0];
        showField(GDW_TITLE + r, title.name);
        // Every colour goes back to unchanged here, so a caller that marks changed names must do
        // it after this function.
        setTextColor(GDW_TITLE + r, TEXT_SAME);
        for (int c = 0; c < GUILD_BIT_COLUMNS; c++)
            setCurGraphic(guildBitControl(r, c),
                          (title.permissionBits & kColumnBits[(size_t)c]) ? GFX_BIT_SET : GFX_BIT_CLEAR);
        if (title.permissionBits & GUILD_RIGHT_MASTER) {
            setCurActive(GDW_MASTER_MARK, true);
            if (CONTROL* m = curControlAt(GDW_MASTER_MARK))
                m->y = MARK_Y + MARK_STEP * r;
        }
    }
    setTextColor(GDW_NAME, TEXT_SAME);
    setTextColor(GDW_HOUSE, TEXT_SAME);
}

// Runs on every layout, so gaining or losing the master's place takes effect at the next draw.
// Everyone else's boxes have no area and the default handler.
void setBoxAreas(bool master)
{
    for (int i = GDW_BIT; i < GDW_MASTER_MARK; i++) {
        if (CONTROL* c = curControlAt(i)) {
            c->w = c->h = master ? BOX_SIZE : 0;
            c->handler = master ? togglePermissionBit : handleControlDefault;
        }
    }
}

// A name line while the master edits it: the edited name follows the field
// and the field the window; otherwise the name shows, coloured when it
// differs from the guild's, with its change button.
void layoutNameLine(int line, char (&edited)[GUILD_EDIT_NAME_SIZE], const char (&current)[GUILD_NAME_SIZE], int button)
{
    GUILD_DETAIL_WINDOW& s = st();
    int textIndex = GDW_NAME + line;
    // The typed text goes into the copy before the comparison at the end, so the change button
    // appears as soon as the name differs and goes when the old name is typed back. The text
    // control is off meanwhile, or the name would be drawn along with the field.
    if (focusedEditLine() == line) {
        copyTextCut(edited, s.guildEditField.text, sizeof edited);
        setCurActive(textIndex, false);
        if (pCurWindow)
            placeEditField(&s.guildEditDescs[line], pCurWindow->x, pCurWindow->y, EDIT_LINE_REPLACE);
        s.guildEditField.scroll = 0;
    } else {
        setTextColor(textIndex, sameName(edited, current, sizeof current) ? TEXT_SAME : TEXT_CHANGED);
    }
    setCurActive(button, !sameName(edited, current, sizeof current));
}

void storeEditedTitleName()
{
    GUILD_DETAIL_WINDOW& s = st();
    // guildDetailEditing counts titles and not rows; a value outside the titles stores nothing.
    if (validTitle(s.guildDetailEditing))
        copyTextCut(s.editGuildTitles[s.guildDetailEditing].name, s.guildEditField.text,
                    sizeof s.editGuildTitles[0].name);
}

// The order matters. Texts and buttons are first switched on and the texts filled in the unchanged
// colour; then the focused line is hidden, changed names are coloured and the change buttons are
// switched off where nothing differs. Filling the window last would wipe the colours.
void layoutGuildDetailEditable()
{
    GUILD_DETAIL_WINDOW& s = st();
    setCurActive(GDW_CHANGE_NAME, true);
    setCurActive(GDW_CHANGE_HOUSE, true);
    setCurActive(GDW_CHANGE_TITLES, true);
    for (int i = GDW_NAME; i < GDW_BIT; i++)
        setCurActive(i, true);
    setBoxAreas(true);
    fillGuildDetailWindow(true);
    layoutNameLine(0, s.editGuildName, guildInfo.guildName, GDW_CHANGE_NAME);
    layoutNameLine(1, s.editGuildHouseName, guildInfo.guildHouseName, GDW_CHANGE_HOUSE);
    int focused = focusedEditLine();
    for (int r = 0; r < GUILD_DETAIL_ROWS; r++) {
        int textIndex = GDW_TITLE + r;
        if (focused == 2 + r) {
            setCurActive(textIndex, false);
            storeEditedTitleName();
            setCurText(textIndex, s.guildEditField.text);
        }
        setTextColor(textIndex, isTitleChanged(s.guildDetailTop + r) ? TEXT_CHANGED : TEXT_SAME);
    }
    setCurActive(GDW_CHANGE_TITLES, isAnyTitleChanged());
}

void layoutGuildDetailWindow()
{
    if (isGuildMaster()) {
        layoutGuildDetailEditable();
        return;
    }
    setCurActive(GDW_CHANGE_NAME, false);
    setCurActive(GDW_CHANGE_HOUSE, false);
    setCurActive(GDW_CHANGE_TITLES, false);
    for (int i = GDW_NAME; i < GDW_BIT; i++)
        setCurActive(i, true);
    setBoxAreas(false);
    fillGuildDetailWindow(false);
}

// Expects a top row that has already been stepped: -1 becomes 0 with the refusing sound, a value
// in range stays and gets the move sound. It plays a sound on every call, so it suits user steps
// and not a silent refresh.
void clampGuildDetailTop()
{
    int& top = st().guildDetailTop;
    int snd = WSND_MOVE;
    if (top < 0 || top > GUILD_DETAIL_LAST_TOP) {
        top = top < 0 ? 0 : GUILD_DETAIL_LAST_TOP;
        snd = WSND_REFUSE;
    }
    playSe(snd, WSND_X);
    if (CONTROL* t = curControlAt(GDW_TRACK))
        setScrollPos(t, GUILD_DETAIL_LAST_TOP, top);
}

void readGuildDetailThumb()
{
    CONTROL* t = curControlAt(GDW_TRACK);
    if (t && t->type == CTL_TRACKER && t->data && (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_DRAGGING))
        st().guildDetailTop = getScrollPos(t, GUILD_DETAIL_LAST_TOP);
}

// "GI" with a name that changed and may be sent.
void sendNameChange(int kind, const char* edited, const char* current, size_t size)
{
    // When nothing changed or the name is not allowed, the keyboard stays with the edit line and
    // typing can go on.
    if (sameName(edited, current, size) || !isSendableName(edited))
        return;
    char escaped[ESCAPED_SIZE];
    makeEscapeString(edited, escaped, sizeof escaped);
    sendGI(netSocket, kind, escaped);
    playSe(SND_SENT, WSND_X);
    giveKeyboardBack();
}

constexpr int GI_GUILD_NAME = 2, GI_HOUSE_NAME = 3;

void sendGuildNameChange()
{
    sendNameChange(GI_GUILD_NAME, st().editGuildName, guildInfo.guildName, sizeof guildInfo.guildName);
}

void sendGuildHouseNameChange()
{
    sendNameChange(GI_HOUSE_NAME, st().editGuildHouseName, guildInfo.guildHouseName, sizeof guildInfo.guildHouseName);
}

// One "GT" per changed title; none at all while a changed title's name
// may not be sent.
void sendGuildTitleChanges()
{
    const GUILD_DETAIL_WINDOW& s = st();
    // A separate pass comes first because one loop would already have sent titles 0 and 1 before
    // finding that the name of title 2 is refused.
    for (int t = 0; t < GUILD_TITLE_COUNT; t++)
        if (isTitleChanged(t) && !isSendableName(s.editGuildTitles[t].name))
            return;
    for (int t = 0; t < GUILD_TITLE_COUNT; t++) {
        const GUILD_TITLE& e = s.editGuildTitles[t];
        const GUILD_TITLE& g = guildTitles[t];
        if (sameName(e.name, g.name, sizeof g.name) && e.permissionBits == g.permissionBits)
            continue;
        char escaped[ESCAPED_SIZE];
        makeEscapeString(e.name, escaped, sizeof escaped);
        sendGT(netSocket, t, e.permissionBits, escaped);
        playSe(SND_SENT, WSND_X);
    }
    giveKeyboardBack();
}

int handleGuildEditLines(int index, int flags)
{
    if (!isGuildMaster())
        return 0;
    int line = index - GDW_EDIT_NAME;
    if (line < 0 || line >= GUILD_EDIT_LINES)
        return 0;
    GUILD_DETAIL_WINDOW& s = st();
    // A line that already has the keyboard only moves its field along with the window. Loading the
    // text again would throw away what was typed since the last layout.
    if (focusedEditLine() == line) {
        if (pCurWindow)
            placeEditField(&s.guildEditDescs[line], pCurWindow->x, pCurWindow->y, EDIT_LINE_MOVE);
        return 0;
    }
    setCurActive(index + GDW_NAME, true);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        const char* text = s.editGuildName;
        int editing = GUILD_EDITING_NAME;
        if (line == 1) {
            text = s.editGuildHouseName;
            editing = GUILD_EDITING_HOUSE;
        } else if (line >= 2) {
            int t = s.guildDetailTop + line - 2;
            if (!validTitle(t))
                return 1;
            text = s.editGuildTitles[t].name;
            editing = t;
        }
        // The field gets the unsent copy, so earlier edits are kept. guildDetailEditing must name
        // the same title, because the next layouts store the field's text there.
        takeEditFocus(index, &s.guildEditDescs[line], text);
        s.guildDetailEditing = editing;
    }
    return 1;
}

int togglePermissionBit(int index, int flags)
{
    // Turns the control number back into row and column: with five columns, offset 13 is row 2 and
    // column 3.
    int r = (index - GDW_BIT) / GUILD_BIT_COLUMNS, c = (index - GDW_BIT) % GUILD_BIT_COLUMNS;
    GUILD_DETAIL_WINDOW& s = st();
    int t = s.guildDetailTop + r;
    if (!isGuildMaster() || t == 0 || !validTitle(t) || r < 0 || r >= GUILD_DETAIL_ROWS)
        return 0;
    if (flags & MF_OVER)
        setHintText(kHintBits[(size_t)c]);
    if (!(flags & MF_OVER) || !(flags & MF_LEFT_DOWN) || s.editGuildTitles[t].name[0] == 0)
        return 0;
    // Flips this one bit and leaves the others: 5 with bit 4 becomes 1, and 5 again on the next
    // click. The layout runs at once so that the box, the colour and the change button agree with
    // it.
    s.editGuildTitles[t].permissionBits ^= kColumnBits[(size_t)c];
    layoutGuildDetailEditable();
    return 1;
}

int handleGuildChangeButtons(int index, int flags)
{
    const char* hint = index == GDW_CHANGE_NAME    ? kHintChangeName
                       : index == GDW_CHANGE_HOUSE ? kHintChangeHouse
                                                   : kHintChangeTitles;
    showCurButton(index, flags, kChange.normal, kChange.over, kChange.over, hint);
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        setCurGraphic(index, kChange.held);
        if (index == GDW_CHANGE_NAME)
            sendGuildNameChange();
        else if (index == GDW_CHANGE_HOUSE)
            sendGuildHouseNameChange();
        else
            sendGuildTitleChanges();
    }
    return 1;
}

int handleGuildDetailArrows(int index, int flags)
{
    bool up = index == GDW_UP;
    const BUTTON_LOOK& look = up ? kScrollUpLook : kScrollDownLook;
    showCurButton(index, flags, look.normal, look.over, look.held, nullptr);
    if (!(flags & MF_LEFT_PULSE))
        return (flags & MF_OVER) ? 1 : 0;
    st().guildDetailTop += up ? -1 : 1;
    clampGuildDetailTop();
    giveKeyboardBack();
    return 1;
}

int trackGuildDetailThumb(int index, int flags)
{
    int r = trackScrollThumb(index, flags);
    CONTROL* t = curControlAt(index);
    // Only a drag takes the keyboard from the edit line; passing over the bar does not.
    if (t && t->data && (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_DRAGGING))
        giveKeyboardBack();
    return r;
}

int scrollGuildDetailByWheel(int, int flags)
{
    // Without the wheel test, merely having the pointer over the window would take the keyboard
    // from the edit line.
    if (mouse.wheel != 0 && (flags & (MF_OVER | MF_DRAG_OVER))) {
        wheelScroll(GDW_TRACK, flags, GUILD_DETAIL_LAST_TOP, &st().guildDetailTop);
        giveKeyboardBack();
    }
    return 0;
}

int handleGuildDetailClose(int index, int flags)
{
    showCurButtonGbk(index, flags, kClose.normal, kClose.over, kClose.held, kHintClose);
    if (!(flags & MF_OVER))
        return 0;
    // Marks the window directly and not through closeGuildDetailWindow, so no closing sound is
    // played here.
    if ((flags & MF_LEFT_DOWN) && pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    return 1;
}

void setUpEditDescs()
{
    GUILD_DETAIL_WINDOW& s = st();
    for (int i = 0; i < GUILD_EDIT_LINES; i++) {
        EDIT_LINE_DESC& e = s.guildEditDescs[i];
        // Every line points at the one field inside guildDetailWindow, which must therefore stay
        // at its address.
        e.field = &s.guildEditField;
        e.layer = EDIT_LAYER;
        e.font = TEXT_FONT;
        e.color = EDIT_COLOR;
        e.lineCount = 1;
        if (i < 2) {
            e.x = GUILD_TEXT_X;
            e.y = i == 0 ? 31 : 49;
            e.bytesPerLine = NAME_LINE_BYTES;
        } else {
            e.x = 38;
            e.y = 165 + ROW_STEP * (i - 2);
            e.bytesPerLine = TITLE_LINE_BYTES;
        }
    }
}

}   // namespace

// Only marks the window for closing. Returns 0 without a sound when it is not open, otherwise what
// playSe returns.
int closeGuildDetailWindow()
{
    WINDOW* w = findOpenWindow(WINDOW_GUILD_DETAIL);
    if (!w)
        return 0;
    w->flags |= WF_CLOSE;
    return playSe(WSND_CLOSE, WSND_X);
}

int updateGuildDetailWindow(int input)
{
    GUILD_DETAIL_WINDOW& s = st();
    // Input -1 starts the window afresh. The copies are taken before the layout because a guild
    // master is shown the copies.
    if (input == -1) {
        s.guildDetailTop = 0;
        s.guildDetailEditing = GUILD_EDITING_NONE;
        copyGuildDataForEdit();
        if (CONTROL* t = curControlAt(GDW_TRACK))
            setScrollPos(t, GUILD_DETAIL_LAST_TOP, 0);
        layoutGuildDetailWindow();
        return 1;
    }
    // Drops the note of the edited title once the keyboard has gone elsewhere, so that later text
    // in the field has no title to go to.
    if (!isGuildEditFocused())
        s.guildDetailEditing = GUILD_EDITING_NONE;
    return 1;
}

int drawGuildDetailWindow(int)
{
    // The thumb comes first, so the rows are laid out for the dragged position in this same draw.
    readGuildDetailThumb();
    layoutGuildDetailWindow();
    drawWindowControls();
    return 1;
}

void installGuildDetailWindow()
{
    // The reset comes before setUpEditDescs, since a fresh state would wipe the descriptions it
    // fills in.
    guildDetailWindow = {};
    setUpEditDescs();
    installWindowDesc(WINDOW_GUILD_DETAIL, kControls.data(), GDW_COUNT, updateGuildDetailWindow, drawGuildDetailWindow,
                      nullptr);
    // Lets the network code close the window through a hook; the lambda drops the int result.
    netHooks.closeGuildDetailWindow = [] { closeGuildDetailWindow(); };
}
