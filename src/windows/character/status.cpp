/*
 * Builds the fixed control tables of two character windows, fills their controls from the shared
 * player record and turns presses into server requests. installCharStatusWindows hands over each
 * table with its update function, which then replaces the placeholder texts and graphics in the
 * current window. The button handlers never write playerStatus: they send a request, and the
 * windows show a change only once the record itself has changed. Tab presses swap one window for
 * another at the same place. The remaining functions are building blocks that work on control
 * indexes passed in by the caller.
 */
#include "windows/character/status.h"

#include <cstdint>
#include <cstdio>

#include "core/gamedata.h"
#include "core/log.h"
#include "core/records.h"
#include "core/socialdata.h"
#include "core/status.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "core/tokens.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/editline.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winmgr.h"

// A name's position is the value of playerStatus.statusTextIndex that selects it, so reordering
// the list changes what showFamily prints.
const std::array<const char*, FAMILY_COUNT> familyNames{
    "\xC8\xCB\xD0\xCD\xCF\xB5",   // 人型系
    "\xC1\xFA\xCF\xB5",           // 龙系
    "\xB2\xBB\xCB\xC0\xCF\xB5",   // 不死系
    "Fly",
    "\xC0\xA5\xB3\xE6\xCF\xB5",   // 昆虫系
    "\xD6\xB2\xCE\xEF\xCF\xB5",   // 植物系
    "\xD2\xB0\xCA\xDE\xCF\xB5",   // 野兽系
    "\xCC\xD8\xCA\xE2\xCF\xB5",   // 特殊系
    "\xBD\xF0\xCA\xF4\xCF\xB5",   // 金属系
    "\xD0\xB0\xC4\xA7\xCF\xB5",   // 邪魔系
};

namespace {

constexpr int SE_SWITCH = 56;
constexpr uint8_t TEXT_FONT = 12;
constexpr uint8_t NAME_COLOR = 127;
constexpr int FRONT_ROW = 1;
constexpr int NO_SPECIAL_TITLE = -1;
constexpr int HEALTH_ICON = 243220;
// The graphics of the grades are consecutive: grade 0 is 243220 and grade 4 is 243224.
constexpr int HEALTH_GRADES = 5;
// The mark sits 10 to the right of its button's left edge and 3 below its top: the front button is
// at 217, 200 and its mark at 227, 203.
constexpr int ROW_MARK_FRONT_X = 227, ROW_MARK_BACK_X = 263, ROW_MARK_Y = 203;
constexpr int POINT_BUTTON = 243003, POINT_BUTTON_OVER = 243005;
// Both colour words are above the largest int, so they are cast to fit the signed attribute word
// of an image.
constexpr int PANEL_DIM = (int)0x80808080;
constexpr int PANEL_HALF = (int)0x80FFFFFF;
constexpr int TAB_W = 38, TAB_H = 25;
constexpr int SIDE_X = 315, SIDE_W = 20, SIDE_H = 130;

const char kName[] = "\xC0\xCC\xB8\xA7";    // 이름
const char kLevel[] = "\xB7\xB9\xBA\xA7";   // 레벨
const char kNextNone[] = "        -";
// This hint is in the Korean code page and goes through setHintText, while the tab and row hints
// below are GBK and go through setHintTextGbk. The two kinds must not be mixed.
const char kHintPoint[] = "\xC0\xCC \xBD\xBA\xC5\xD7\xC0\xCC\xC5\xCD\xBD\xBA\xBF\xA1 \xC6\xF7\xC0\xCE\xC6\xAE\xB8\xA6 "
                          "\xC7\xD2\xB4\xE7\xC7\xD5\xB4\xCF\xB4\xD9.";   // 이 스테이터스에 포인트를 할당합니다.

// The tab row: place, graphics and hint (GBK) of each tab.
struct TAB_LOOK {
    int x, y;
    int normal, over, selected;
    const char* hint;
};
// The rows follow CharTab, the same order as charTabWindows, kTabHandlers and both image tables,
// because one tab number indexes them all.
constexpr std::array<TAB_LOOK, CTAB_COUNT> kTabs{{
    {94, 230, 246033, 246034, 246032,
     "\xB4\xF2\xBF\xAA\xC8\xCB\xCE\xEF\xBC\xF2\xBD\xE9\xB4\xB0\xBF\xDA\xA1\xA3"},   // 打开人物简介窗口。
    {151, 230, 244405, 244407, 244406,
     "\xB4\xF2\xBF\xAA\xC8\xCB\xCE\xEF\xD7\xB4\xCC\xAC\xB4\xB0\xBF\xDA\xA1\xA3"},   // 打开人物状态窗口。
    {204, 231, 243075, 243077, 243076,
     "\xB4\xF2\xBF\xAA\xC8\xCB\xCE\xEF\xC3\xF7\xCF\xB8\xB4\xB0\xBF\xDA\xA1\xA3"},   // 打开人物明细窗口。
    {258, 230, 244408, 244410, 244409,
     "\xB4\xF2\xBF\xAA\xC8\xCB\xCE\xEF\xB3\xC6\xBA\xC5\xB4\xB0\xBF\xDA\xA1\xA3"},   // 打开人物称号窗口。
}};

constexpr CTL_IMAGE_DATA image(int graphicNo, int attrWord = -1) { return charImage(graphicNo, attrWord); }

// A tab button starts in its normal look, the profile tab in its selected
// one (its handler sets the look from the first frame on).
constexpr std::array<CTL_IMAGE_DATA, CTAB_COUNT> kTabButtonImages{image(246032), image(244405), image(243075),
                                                                  image(244408)};
// These are the selected graphics of kTabs, used for the tab of the window that is already
// showing. That tab gets no handler, so its look stays as set here.
constexpr std::array<CTL_IMAGE_DATA, CTAB_COUNT> kOwnTabImages{image(246032), image(244406), image(243076),
                                                               image(244409)};
constexpr std::array<ControlHandler, CTAB_COUNT> kTabHandlers{onProfileTab, onStatusTab, onDetailsTab, onTitlesTab};

// The attribute bars: the graphics of a bar's segments and its label.
struct BAR_LOOK {
    int left, middle, right, single, label;
};
// One row per bar, in the order of playerStatus.attributes. A bar one segment long has a graphic
// of its own because that piece must show both ends.
constexpr std::array<BAR_LOOK, ATTRIBUTE_BARS> kBars{{
    {244426, 244423, 244424, 244425, 244422},
    {244431, 244428, 244429, 244430, 244427},
    {244436, 244433, 244434, 244435, 244432},
    {244441, 244438, 244439, 244440, 244437},
}};
constexpr std::array<int, ATTRIBUTE_BARS> kBarY{130, 147, 163, 179};

// The battle-row buttons: front, then back.
struct ROW_BUTTON {
    int x, normal, over;
    const char* hint;
};
constexpr std::array<ROW_BUTTON, 2> kRowButtons{{
    {217, 244416, 244417,
     "\xC9\xE8\xD6\xC3\xC8\xCB\xCE\xEF\xD4\xDA\xD5\xBD\xB6\xB7\xCA\xB1\xCE\xBB\xD6\xC3\xD4\xDA\xC7\xB0\xC5\xC5"
     "\xA1\xA3"},   // 设置人物在战斗时位置在前排。
    {253, 244413, 244414,
     "\xC9\xE8\xD6\xC3\xC8\xCB\xCE\xEF\xD4\xDA\xD5\xBD\xB6\xB7\xCA\xB1\xCE\xBB\xD6\xC3\xD4\xDA\xBA\xF3\xC5\xC5"
     "\xA1\xA3"},   // 设置人物在战斗时位置在后排。
}};

constexpr CTL_IMAGE_DATA kCloseImage = image(CLOSE_BUTTON_GRAPHIC + 1);
constexpr CTL_IMAGE_DATA kFrameImage = image(246030);
constexpr CTL_IMAGE_DATA kPanelDim = image(244401, PANEL_DIM);
constexpr CTL_IMAGE_DATA kPanelHalf = image(244401, PANEL_HALF);
constexpr CTL_TEXT_DESC kNameText{NAME_COLOR, TEXT_FONT, kName};
constexpr CTL_TEXT_DESC kLevelText{NAME_COLOR, TEXT_FONT, kLevel};

struct TEXT_AT {
    int x, y;
    uint8_t color;
    const char* text;
};

// Row i becomes control i, so the rows must keep the order of CharStatusControl from CSW_NAME to
// CSW_DP. The strings are placeholders: updateCharStatus sets each of these texts again.
constexpr std::array<TEXT_AT, CSW_FACE> kStatusTexts{{
    {70, 10, NAME_COLOR, kName},
    {272, 11, NAME_COLOR, kLevel},
    {70, 101, 0, "x5"},
    {165, 31, 0, "\xC1\xF7\xBE\xF7"},                                    // 직업
    {165, 49, 0, "\xB1\xE6\xB5\xE5"},                                    // 길드
    {165, 68, 0, "\xB1\xE6\xB5\xE5 \xC5\xB8\xC0\xCC\xC6\xB2"},           // 길드 타이틀
    {165, 86, 0, "\xBD\xBA\xC6\xE4\xBC\xC8 \xC5\xB8\xC0\xCC\xC6\xB2"},   // 스페셜 타이틀
    {165, 104, 0, "\xC0\xAF\xC0\xFA \xC5\xB8\xC0\xCC\xC6\xB2"},          // 유저 타이틀
    {89, 124, 0, "\xC1\xBE\xC1\xB7"},                                    // 종족
    {89, 141, 0, "\xB0\xE6\xC7\xE8\xC4\xA1"},                            // 경험치
    {89, 158, 0, "NEXT"},
    {89, 176, 0, "LP"},
    {89, 194, 0, "FP"},
    {89, 211, 0, "DP"},
}};

// The 27 rows fill controls 0 to 26 in the order of CharDetailsControl. Each short label only
// marks the place where updateCharDetails writes the number, so moving a row moves the number with
// it.
constexpr std::array<TEXT_AT, CDW_POINT_BUTTON> kDetailTexts{{
    {70, 10, NAME_COLOR, kName}, {272, 11, NAME_COLOR, kLevel}, {130, 31, 0, "BONUS"}, {124, 48, 0, "VIT"},
    {124, 64, 0, "STR"},         {124, 80, 0, "TGH"},           {124, 96, 0, "QUI"},   {124, 112, 0, "MGC"},
    {46, 159, 0, "ATK"},         {46, 175, 0, "DEF"},           {46, 191, 0, "AGL"},   {124, 159, 0, "MND"},
    {124, 175, 0, "RCV"},        {124, 191, 0, "CHM"},          {197, 48, 0, "POI"},   {197, 64, 0, "SLP"},
    {197, 80, 0, "STN"},         {269, 48, 0, "ITX"},           {269, 64, 0, "CNF"},   {269, 80, 0, "AMN"},
    {197, 137, 0, "CRI"},        {197, 153, 0, "CTR"},          {269, 137, 0, "HIT"},  {269, 153, 0, "AVD"},
    {197, 191, 0, "STM"},        {269, 191, 0, "DEX"},          {269, 207, 0, "INT"},
}};

// N is the size of the whole control table and M the number of text rows, so N must be at least M.
// The entries from M on stay empty, which lets a control and its text data share one index.
template <size_t N, size_t M> constexpr std::array<CTL_TEXT_DESC, N> textData(const std::array<TEXT_AT, M>& rows)
{
    std::array<CTL_TEXT_DESC, N> t{};
    for (size_t i = 0; i < M; i++)
        t[i] = CTL_TEXT_DESC{rows[i].color, TEXT_FONT, rows[i].text};
    return t;
}

// Each control keeps a pointer into data rather than a copy, so data must live as long as the
// table. The arrays passed here are at namespace level and last for the whole run.
template <size_t N, size_t M>
void putTexts(std::array<CONTROL_DESC, N>& t, const std::array<TEXT_AT, M>& rows,
              const std::array<CTL_TEXT_DESC, N>& data)
{
    for (size_t i = 0; i < M; i++)
        t[i] = {CTL_TEXT, rows[i].x, rows[i].y, 0, 0, CTL_ACTIVE, &data[i], nullptr};
}

const std::array<CTL_TEXT_DESC, CSW_COUNT> kStatusTextData = textData<CSW_COUNT>(kStatusTexts);
const std::array<CTL_TEXT_DESC, CDW_COUNT> kDetailTextData = textData<CDW_COUNT>(kDetailTexts);

// Image data by control index, so that a control and its picture are found with the same number.
// Entries for texts, tabs and the shared frame parts stay empty, as those controls point to data
// elsewhere.
const std::array<CTL_IMAGE_DATA, CSW_COUNT> kStatusImages = [] {
    std::array<CTL_IMAGE_DATA, CSW_COUNT> t{};
    t[CSW_FACE] = image(0);
    t[CSW_HEALTH] = image(HEALTH_ICON);
    t[CSW_COUNT_ICON] = image(244421);
    t[CSW_ROW_MARK] = image(244411);
    t[CSW_FRONT_ROW] = image(kRowButtons[0].normal);
    t[CSW_BACK_ROW] = image(kRowButtons[1].normal);
    for (int b = 0; b < ATTRIBUTE_BARS; b++) {
        // The segments of all bars lie in one run: segment 3 of bar 2 is control 25 + 10 * 2 + 3 =
        // 48.
        for (int k = 0; k < BAR_SEGMENTS; k++)
            t[(size_t)(CSW_BAR + BAR_SEGMENTS * b + k)] = image(kBars[(size_t)b].middle);
        t[(size_t)(CSW_BAR_LABEL + b)] = image(kBars[(size_t)b].label);
    }
    t[CSW_FACE_FRAME] = image(244402);
    return t;
}();

const std::array<CONTROL_DESC, CSW_COUNT> kStatusControls = [] {
    std::array<CONTROL_DESC, CSW_COUNT> t{};
    putTexts(t, kStatusTexts, kStatusTextData);
    // Takes the picture from the same index of kStatusImages, so an image control added here also
    // needs an entry there.
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kStatusImages[(size_t)i], handler};
    };
    img(CSW_FACE, 15, 29, 0, 0, nullptr);
    img(CSW_HEALTH, 48, 103, 0, 0, nullptr);
    img(CSW_COUNT_ICON, 60, 104, 0, 0, nullptr);
    t[CSW_OWN_TAB] = charOwnTab(CTAB_STATUS);
    t[CSW_DETAILS_TAB] = charTabButton(CTAB_DETAILS);
    t[CSW_TITLES_TAB] = charTabButton(CTAB_TITLES);
    t[CSW_PROFILE_TAB] = charTabButton(CTAB_PROFILE);
    // The place 0, 0 is temporary: showBattleRow moves the mark next to the front or back button
    // on each update.
    img(CSW_ROW_MARK, 0, 0, 0, 0, nullptr);
    img(CSW_FRONT_ROW, kRowButtons[0].x, 200, 36, 25, onFrontRow);
    img(CSW_BACK_ROW, kRowButtons[1].x, 200, 36, 25, onBackRow);
    for (int b = 0; b < ATTRIBUTE_BARS; b++) {
        // Segments are 8 apart, so a full bar runs from x 229 to the left edge of its last segment
        // at 301.
        for (int k = 0; k < BAR_SEGMENTS; k++)
            img(CSW_BAR + BAR_SEGMENTS * b + k, 229 + 8 * k, kBarY[(size_t)b], 0, 0, nullptr);
        img(CSW_BAR_LABEL + b, 195, kBarY[(size_t)b], 0, 0, nullptr);
    }
    img(CSW_FACE_FRAME, 16, 29, 0, 0, nullptr);
    // This writes the name and level controls again, after putTexts has already filled them, with
    // the shared texts at the same places. The last value selects the dimmed panel here; the
    // details window passes true for the half-alpha one.
    putCharFrame(t.data(), {CSW_NAME, CSW_LEVEL, CSW_CLOSE, CSW_FRAME, CSW_PANEL, CSW_SIDE, false});
    return t;
}();

const std::array<CTL_IMAGE_DATA, CDW_COUNT> kDetailImages = [] {
    std::array<CTL_IMAGE_DATA, CDW_COUNT> t{};
    for (int k = 0; k < POINT_STATS; k++)
        t[(size_t)(CDW_POINT_BUTTON + k)] = image(POINT_BUTTON);
    t[CDW_VALUE_PANEL] = image(244404);
    return t;
}();

const std::array<CONTROL_DESC, CDW_COUNT> kDetailControls = [] {
    std::array<CONTROL_DESC, CDW_COUNT> t{};
    putTexts(t, kDetailTexts, kDetailTextData);
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kDetailImages[(size_t)i], handler};
    };
    // The buttons start at y 48 and step by 16, the same as the five values beside them, so button
    // k stays level with value k.
    for (int k = 0; k < POINT_STATS; k++)
        img(CDW_POINT_BUTTON + k, 94, 48 + 16 * k, 11, 11, onPointButton);
    t[CDW_STATUS_TAB] = charTabButton(CTAB_STATUS);
    t[CDW_OWN_TAB] = charOwnTab(CTAB_DETAILS);
    t[CDW_TITLES_TAB] = charTabButton(CTAB_TITLES);
    t[CDW_PROFILE_TAB] = charTabButton(CTAB_PROFILE);
    img(CDW_VALUE_PANEL, 15, 28, 0, 0, nullptr);
    putCharFrame(t.data(), {CDW_NAME, CDW_LEVEL, CDW_CLOSE, CDW_FRAME, CDW_PANEL, CDW_SIDE, true});
    return t;
}();

// fmt must take exactly one int. Output longer than 31 characters is cut, not written past the
// buffer.
void showNumber(int index, const char* fmt, int value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    setCurText(index, buf);
}

void showPair(int index, int a, int b)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%4d/%4d", a, b);
    setCurText(index, buf);
}

// Segments shown of a bar: one per ten points, never more than the bar has.
int barSegments(int value)
{
    // The division drops the rest: 9 gives no segment, 37 gives 3 and 109 gives 10. From 110 on
    // the count passes the bar's length, so it is logged and held at 10. Negative values count as
    // 0.
    int n = value < 0 ? 0 : value / 10;
    if (n > BAR_SEGMENTS) {
        logOnce("character status: attribute %d over the bar", value);
        n = BAR_SEGMENTS;
    }
    return n;
}

void showBar(int bar, int value)
{
    const BAR_LOOK& look = kBars[(size_t)bar];
    int first = CSW_BAR + BAR_SEGMENTS * bar;
    // All segments are hidden first, because a value that has fallen since the last update would
    // otherwise leave its old segments showing.
    for (int k = 0; k < BAR_SEGMENTS; k++)
        setCurActive(first + k, false);
    int n = barSegments(value);
    if (n == 1) {
        setCurActive(first, true);
        setCurGraphic(first, look.single);
        return;
    }
    // Every shown segment gets the middle graphic, then the two ends are replaced. A value of 30
    // ends as left, middle, right; a value of 20 ends as left, right.
    for (int k = 0; k < n; k++) {
        setCurActive(first + k, true);
        setCurGraphic(first + k, look.middle);
    }
    if (n > 1) {
        setCurGraphic(first, look.left);
        setCurGraphic(first + n - 1, look.right);
    }
}

const char* ownGuildTitleName()
{
    int t = guildInfo.ownTitleIndex;
    // -1 is the normal state without a guild title and gives an empty text silently. Any other
    // index outside the table is logged before it gives the same empty text.
    if (t == -1)
        return "";
    if (t < 0 || t >= GUILD_TITLE_COUNT) {
        logOnce("character status: guild title %d", t);
        return "";
    }
    return guildTitles[t].name;
}

void showFamily()
{
    // The index is checked before the table is read; a bad one is logged and shows an empty name.
    int f = playerStatus.statusTextIndex;
    const char* name = "";
    if (f >= 0 && f < FAMILY_COUNT)
        name = familyNames[(size_t)f];
    else
        logOnce("character status: family %d", f);
    setCurText(CSW_FAMILY, name);
    // The family names are GBK, so this text is marked for that code page.
    if (CTL_TEXT_DATA* d = curTextData(CSW_FAMILY))
        d->gbk = 1;
}

void showBattleRow()
{
    if (CONTROL* c = curControlAt(CSW_ROW_MARK)) {
        // Any value other than FRONT_ROW puts the mark at the back row.
        c->x = playerStatus.battleRow == FRONT_ROW ? ROW_MARK_FRONT_X : ROW_MARK_BACK_X;
        c->y = ROW_MARK_Y;
    }
}

void showHealth()
{
    int grade = getHealthGrade(playerStatus.injuryLevel);
    // A grade outside 0 to 4 shows the icon of grade 0, so the graphic number cannot leave the run
    // of health icons.
    if (grade < 0 || grade >= HEALTH_GRADES)
        grade = 0;
    setCurGraphic(CSW_HEALTH, HEALTH_ICON + grade);
}

int rowButton(int index, int flags, bool front)
{
    const ROW_BUTTON& b = kRowButtons[front ? 0 : 1];
    // The normal look is restored on each call without the mouse over the button, so no separate
    // leave event is needed.
    if (!(flags & MF_OVER)) {
        setCurGraphic(index, b.normal);
        return 0;
    }
    setCurGraphic(index, b.over);
    setHintTextGbk(b.hint);
    bool inFront = playerStatus.battleRow == FRONT_ROW;
    // The request carries no row, only the socket, so it goes out only when the pressed button
    // differs from the present row. Pressing the button of the row already in use sends nothing
    // and makes no sound.
    if ((flags & MF_LEFT_DOWN) && inFront != front) {
        sendPOS(netSocket);
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

// Half of all points, spent and unspent: a value below it may be raised.
int64_t pointHalf()
{
    // The sum is 64-bit because five int values and the unspent points could overflow an int. With
    // stats 10, 8, 5, 4, 3 and 2 unspent the total is 32 and the limit 16. Moving a point from
    // unspent to a stat leaves the total, and so the limit, unchanged.
    int64_t total = unspentBonusPoints;
    for (int v : playerStatus.pointStats)
        total += v;
    return total / 2;
}

// Another window of the row takes the place of the current one.
void switchCharWindow(int id)
{
    WINDOW* cur = pCurWindow;
    // A window that is already open is left alone, which also makes a press on the tab of an open
    // window do nothing.
    if (!cur || windowSaveTbl[id].window)
        return;
    cur->flags |= WF_CLOSE;
    if (WINDOW* w = openWindow(id)) {
        // The new window takes over the present position, so the row stays where the player has
        // dragged it.
        w->x = cur->x;
        w->y = cur->y;
    }
    playSe(SE_SWITCH, WSND_X);
}

int handleTab(int tab, int index, int flags)
{
    // One tab number picks the look here and the window to open below. The result is 1 while the
    // mouse is over the tab, pressed or not.
    const TAB_LOOK& t = kTabs[(size_t)tab];
    if (!(flags & MF_OVER)) {
        setCurGraphic(index, t.normal);
        return 0;
    }
    setCurGraphic(index, t.over);
    setHintTextGbk(t.hint);
    if (flags & MF_LEFT_DOWN)
        switchCharWindow(charTabWindows[(size_t)tab]);
    return 1;
}

}   // namespace

CONTROL_DESC charTabButton(int tab)
{
    // A bad tab number gives an area without size, flags or handler, so the caller's table still
    // holds a valid entry.
    if (tab < 0 || tab >= CTAB_COUNT)
        return {CTL_AREA, 0, 0, 0, 0, 0, nullptr, nullptr};
    const TAB_LOOK& t = kTabs[(size_t)tab];
    return {CTL_IMAGE, t.x, t.y, TAB_W, TAB_H, CTL_ACTIVE, &kTabButtonImages[(size_t)tab], kTabHandlers[(size_t)tab]};
}

CONTROL_DESC charOwnTab(int tab)
{
    if (tab < 0 || tab >= CTAB_COUNT)
        return {CTL_AREA, 0, 0, 0, 0, 0, nullptr, nullptr};
    const TAB_LOOK& t = kTabs[(size_t)tab];
    return {CTL_IMAGE, t.x, t.y, TAB_W, TAB_H, CTL_ACTIVE, &kOwnTabImages[(size_t)tab], nullptr};
}

// Writes six entries of the caller's table at the indexes given in p, so the table must be large
// enough for each of them. Whatever stood at those indexes is replaced.
void putCharFrame(CONTROL_DESC* t, const CHAR_FRAME& p)
{
    t[p.name] = {CTL_TEXT, 70, 10, 0, 0, CTL_ACTIVE, &kNameText, nullptr};
    t[p.level] = {CTL_TEXT, 272, 11, 0, 0, CTL_ACTIVE, &kLevelText, nullptr};
    t[p.close] = {CTL_IMAGE, 296, 8, 12, 12, CTL_ACTIVE, &kCloseImage, handleCloseButton};
    t[p.frame] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kFrameImage, nullptr};
    t[p.panel] = {CTL_IMAGE, 12, 27, 0, 0, CTL_ACTIVE, p.halfPanel ? &kPanelHalf : &kPanelDim, nullptr};
    t[p.side] = {CTL_AREA, SIDE_X, 0, SIDE_W, SIDE_H, CTL_ACTIVE, nullptr, handleTitleBar};
}

// Both indexes refer to controls of the current window, so this must run while that window is the
// current one.
void showCharNameLevel(int nameText, int levelText)
{
    setCurText(nameText, playerStatus.name);
    showNumber(levelText, "%3d", playerStatus.level);
}

const char* specialTitleName()
{
    int t = playerStatus.titleInUse;
    if (t == NO_SPECIAL_TITLE)
        return "";
    if (t < 0 || t >= TITLE_COUNT) {
        logOnce("character windows: special title %d", t);
        return "";
    }
    return titleTable[t].name;
}

const char* ownGuildName() { return guildInfo.ownTitleIndex == -1 ? "" : guildInfo.guildName; }

int trackScrollTo(int index, int flags, int count, int* pos)
{
    // The thumb is handled first, because that step settles whether SCROLL_MOVED is set. The
    // position is taken over only when it is, so a position set by the wheel is not overwritten
    // while the thumb rests. A null pos still lets the thumb work.
    int r = trackScrollThumb(index, flags);
    CONTROL* c = curControlAt(index);
    if (pos && c && c->type == CTL_TRACKER && c->data && (static_cast<CTL_TRACK_DATA*>(c->data)->value & SCROLL_MOVED))
        *pos = getScrollPos(c, count);
    return r;
}

void wheelScroll(int trackIndex, int flags, int count, int* pos)
{
    CONTROL* t = curControlAt(trackIndex);
    // The flags are those of the area under the mouse, while trackIndex names the scroll bar that
    // follows. A drag passing over the area counts as well, so the list can be scrolled in the
    // middle of a drag.
    if (pos && t && t->type == CTL_TRACKER && (flags & (MF_OVER | MF_DRAG_OVER)))
        *pos = scrollByWheel(t, *pos, count, mouse.wheel);
}

void takeEditFocus(int index, EDIT_LINE_DESC* rec, const char* text)
{
    CONTROL* c = curControlAt(index);
    if (!rec || !c || c->type != CTL_EDIT || !c->data || !pCurWindow)
        return;
    auto* d = static_cast<CTL_EDIT_DATA*>(c->data);
    // Both the control and the field must match. Returning here keeps what the player has typed,
    // since the lines below would replace it with text.
    if (d == pFocusEditCtl && pFocusEdit == rec->field)
        return;
    // The record's text is filled, cut to its buffer, before the field is set up from the record.
    // Focus comes after that, so it goes to a field that is already in place.
    copyTextCut(rec->text, text, sizeof rec->text);
    placeEditField(rec, pCurWindow->x, pCurWindow->y, EDIT_LINE_SET_UP);
    setFocusEdit(rec->field);
    d->field = rec->field;
    pFocusEditCtl = d;
}

bool followEditField(const EDIT_LINE_DESC* rec)
{
    // A null field is refused explicitly; otherwise it would equal a null pFocusEdit and count as
    // having the focus.
    if (!rec || !rec->field || pFocusEdit != rec->field)
        return false;
    if (pCurWindow)
        placeEditField(rec, pCurWindow->x, pCurWindow->y, EDIT_LINE_REPLACE);
    return true;
}

int updateCharStatus(int)
{
    const PLAYER_STATUS& s = playerStatus;
    setCurGraphic(CSW_FACE, s.valueD16);
    for (int b = 0; b < ATTRIBUTE_BARS; b++)
        showBar(b, s.attributes[b]);
    showCharNameLevel(CSW_NAME, CSW_LEVEL);
    setCurText(CSW_JOB, ownCaption);
    setCurText(CSW_GUILD, ownGuildName());
    setCurText(CSW_GUILD_TITLE, ownGuildTitleName());
    setCurText(CSW_SPECIAL_TITLE, specialTitleName());
    setCurText(CSW_FREE_TITLE, s.nickname);
    showFamily();
    showNumber(CSW_EXPERIENCE, "%9d", s.valueC13);
    // -1 stands for no next value and shows a dash in place of a number.
    if (s.valueC14 == -1)
        setCurText(CSW_NEXT, kNextNone);
    else
        showNumber(CSW_NEXT, "%9d", s.valueC14);
    showPair(CSW_LP, s.lp, s.maxLp);
    showPair(CSW_FP, s.fp, s.maxFp);
    showNumber(CSW_DP, "%9d", s.valueD11);
    showBattleRow();
    showHealth();
    showNumber(CSW_COUNT_TEXT, "x%d", s.valueD14);
    // Text and icon are switched together, so a count of 0 or less leaves neither on screen.
    setCurActive(CSW_COUNT_TEXT, s.valueD14 > 0);
    setCurActive(CSW_COUNT_ICON, s.valueD14 > 0);
    return 1;
}

int updateCharDetails(int)
{
    const PLAYER_STATUS& s = playerStatus;
    showCharNameLevel(CDW_NAME, CDW_LEVEL);
    showNumber(CDW_BONUS, "%5d", unspentBonusPoints);
    for (int k = 0; k < POINT_STATS; k++)
        showNumber(CDW_POINT_VALUE + k, "%5d", s.pointStats[k]);
    // Each six-value array fills two columns of three: valueC16[0] to [2] go to ATK, DEF, AGL and
    // [3] to [5] to MND, RCV, CHM. valueD5 is split the same way, with a plus sign.
    for (int k = 0; k < 3; k++) {
        showNumber(CDW_ATK + k, "%5d", s.valueC16[k]);
        showNumber(CDW_MND + k, "%5d", s.valueC16[3 + k]);
        showNumber(CDW_POI + k, "+%4d", s.valueD5[k]);
        showNumber(CDW_ITX + k, "+%4d", s.valueD5[3 + k]);
    }
    for (int k = 0; k < 2; k++) {
        showNumber(CDW_CRI + k, "+%4d", s.valueD1[k]);
        showNumber(CDW_HIT + k, "+%4d", s.valueD1[2 + k]);
        // Element 0 of valueC10 belongs to STM and is written after the loop, hence the offset of
        // 1 for DEX and INT.
        showNumber(CDW_DEX + k, "%5d", s.valueC10[1 + k]);
    }
    showNumber(CDW_STM, "%5d", s.valueC10[0]);
    int64_t half = pointHalf();
    // A button shows only while points are left and its stat is below half the total. With a limit
    // of 16, a stat at 15 can still be raised and one at 16 cannot.
    for (int k = 0; k < POINT_STATS; k++)
        setCurActive(CDW_POINT_BUTTON + k, unspentBonusPoints > 0 && s.pointStats[k] < half);
    return 1;
}

int onFrontRow(int index, int flags) { return rowButton(index, flags, true); }

int onBackRow(int index, int flags) { return rowButton(index, flags, false); }

int onPointButton(int index, int flags)
{
    // The offset from the first button is both the index into pointStats and the number sent with
    // the request, so the button order must stay that of the stats.
    int k = index - CDW_POINT_BUTTON;
    if (k < 0 || k >= POINT_STATS)
        return 0;
    if (!(flags & MF_OVER)) {
        setCurGraphic(index, POINT_BUTTON);
        return 0;
    }
    setCurGraphic(index, POINT_BUTTON_OVER);
    setHintText(kHintPoint);
    // The limit is worked out again at the press, so the request rests on the present values and
    // not on those of the last update.
    if ((flags & MF_LEFT_DOWN) && playerStatus.pointStats[k] < pointHalf()) {
        sendLVUP(netSocket, k);
        playSe(WSND_PICK, WSND_X);
    }
    return 1;
}

int onProfileTab(int index, int flags) { return handleTab(CTAB_PROFILE, index, flags); }

int onStatusTab(int index, int flags) { return handleTab(CTAB_STATUS, index, flags); }

int onDetailsTab(int index, int flags) { return handleTab(CTAB_DETAILS, index, flags); }

int onTitlesTab(int index, int flags) { return handleTab(CTAB_TITLES, index, flags); }

void installCharStatusWindows()
{
    // The tables are handed over by pointer and live for the whole run. Neither window has a draw
    // or close function of its own, hence the two nulls.
    installWindowDesc(WINDOW_CHAR_STATUS, kStatusControls.data(), CSW_COUNT, updateCharStatus, nullptr, nullptr);
    installWindowDesc(WINDOW_CHAR_DETAILS, kDetailControls.data(), CDW_COUNT, updateCharDetails, nullptr, nullptr);
}
