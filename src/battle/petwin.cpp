/*
 * Shows up to three pets with their gauges and turns a click into a battle command. The row
 * handler draws its row as well as answering the mouse, and it looks the pet up again on each
 * call, so a change in the pet list shows without reopening the window. Summoning and recalling
 * both end in sendPetCommand, which sends the text, asks the window to close and marks the command
 * as given. The control table ties the handlers to their places and is registered by
 * installBattlePetWindow.
 */
#include "battle/petwin.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "battle/command.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "core/log.h"
#include "core/records.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

constexpr int SE_REFUSE = 55;
constexpr int SE_DONE = 57;
// The x handed to playSe; the window's sounds belong to no figure, so they share one fixed value.
constexpr int SE_X = 320;

// The petTable rows that a list entry may name, not the number of rows on show, which is
// BATTLE_PET_ROWS.
constexpr int PET_ROWS = 5;
constexpr int STATE_WAITING = 1;
constexpr int STATE_IN_BATTLE = 2;

constexpr int ROW_PRIO = 223;
constexpr int TEXT_LAYER = 3;
constexpr int TEXT_FONT = 0;
constexpr int GAUGE_FONT = 8;
constexpr int ROW_FRAME = 243140;
constexpr int ICON_FIGHTING = 243084, ICON_NOT_FIGHTING = 243085;
constexpr int ICON_WAITING = 243081, ICON_NOT_WAITING = 243082;
constexpr int RECALL_GRAPHIC = 244342, RECALL_OVER = 244344, RECALL_HELD = 244343;

constexpr int BAR_X = 175, BAR_Y = 6, BAR_STEP_Y = 10;
constexpr int SEGMENT_WIDTH = 6;
constexpr int POINTS_PER_SEGMENT = 10;
constexpr int ATTRIBUTE_MAX = 100;

// Each attribute bar's left end, middle, right end and single segment.
struct BAR_PIECES {
    // The single piece is needed because a bar of one segment has no separate left and right end.
    int left, middle, right, single;
};
constexpr std::array<BAR_PIECES, 4> kBars{{
    {243151, 243152, 243153, 243154},
    {243156, 243157, 243158, 243159},
    {243161, 243162, 243163, 243164},
    {243166, 243167, 243168, 243169},
}};

// Race texts by family number, in the GBK code page but "Fly".
struct RACE_TEXT {
    const char* text;
    bool gbk;
};
constexpr std::array<RACE_TEXT, BATTLE_PET_RACES> kRaces{{
    {"\xC8\xCB\xD0\xCD\xCF\xB5", true},   // 人型系
    {"\xC1\xFA\xCF\xB5", true},           // 龙系
    {"\xB2\xBB\xCB\xC0\xCF\xB5", true},   // 不死系
    {"Fly", false},
    {"\xC0\xA5\xB3\xE6\xCF\xB5", true},   // 昆虫系
    {"\xD6\xB2\xCE\xEF\xCF\xB5", true},   // 植物系
    {"\xD2\xB0\xCA\xDE\xCF\xB5", true},   // 野兽系
    {"\xCC\xD8\xCA\xE2\xCF\xB5", true},   // 特殊系
    {"\xBD\xF0\xCA\xF4\xCF\xB5", true},   // 金属系
    {"\xD0\xB0\xC4\xA7\xCF\xB5", true},   // 邪魔系
}};

constexpr char kHintSummon[] = "\xC6\xEA\xC0\xBB \xBC\xD2\xC8\xAF\xC7\xD5\xB4\xCF\xB4\xD9.";   // 펫을 소환합니다.
constexpr char kHintCannotSummon[] =
    "\xC6\xEA\xC0\xBB \xBC\xD2\xC8\xAF\xC7\xD2 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";   // 펫을 소환할 수 없습니다.
constexpr char kHintRecall[] =
    "\xC6\xEA\xC0\xBB \xB1\xCD\xC8\xAF\xBD\xC3\xC5\xB5\xB4\xCF\xB4\xD9.";   // 펫을 귀환시킵니다.

void sound(int n) { playSe(n, SE_X); }

// The "M" command: sent, the window closed, the command given.
void sendPetCommand(int row)
{
    char text[16];
    // The row is written in hexadecimal: pet row 3 gives "M|3" and BATTLE_RECALL gives "M|FF".
    std::snprintf(text, sizeof text, "M|%X", (unsigned)row);
    sendBattleCommand(text);
    // The window is only flagged for closing, so the handler that called this can go on using it
    // and draw its row.
    if (WINDOW* w = findOpenWindow(WINDOW_BATTLE_PETS))
        w->flags |= WF_CLOSE;
    commandState.commandSent = 1;
    sound(SE_DONE);
}

void queueText(int x, int y, int font, const char* text) { addTextFont(x, y, TEXT_LAYER, font, 0, text, 0); }

void drawRace(int x, int y, int race)
{
    // The number indexes kRaces directly, so one out of range must stop here.
    if (race < 0 || race >= BATTLE_PET_RACES) {
        logOnce("battle pet window: family %d outside 0-%d; no race shown", race, BATTLE_PET_RACES - 1);
        return;
    }
    // The two kinds of text need different draw calls, since the GBK bytes would not be read as
    // such by the other one.
    if (kRaces[race].gbk)
        addTextGbk(x, y, TEXT_LAYER, TEXT_FONT, 0, kRaces[race].text, 0);
    else
        queueText(x, y, TEXT_FONT, kRaces[race].text);
}

// One segment of 6 pixels per 10 points: the ends and middles, or the
// single piece for one segment.
void drawBar(int x, int y, const BAR_PIECES& g, int value)
{
    // Whole tens count: 57 gives 5 segments, a left end, three middles and a right end at x + 0,
    // 6, 12, 18 and 24. Values from 20 to 29 have two ends and no middle, and below 10 nothing is
    // drawn.
    int n = std::clamp(value, 0, ATTRIBUTE_MAX) / POINTS_PER_SEGMENT;
    if (n == 1) {
        addDispSprite(x, y, ROW_PRIO, g.single, 0, nullptr);
        return;
    }
    for (int i = 0; i < n; i++) {
        int piece = i == 0 ? g.left : i == n - 1 ? g.right : g.middle;
        addDispSprite(x + SEGMENT_WIDTH * i, y, ROW_PRIO, piece, 0, nullptr);
    }
}

void drawPetRow(int x, int y, int pet)
{
    addDispSprite(x, y, ROW_PRIO, ROW_FRAME, 0, nullptr);
    // An empty row has pet -1 and state -1, which matches neither state: the frame and both icons
    // in their off form are still drawn.
    int state = pet >= 0 ? petTable[pet].state : -1;
    if (pet >= 0) {
        const PET_DATA& p = petTable[pet];
        // Life and force points come from the gauge copy, while name, level and attributes come
        // from petTable.
        const PET_GAUGE& g = petGaugeCopy[(size_t)pet];
        queueText(x + 10, y + 5, TEXT_FONT, p.nickname[0] ? p.nickname : p.name);
        // Large enough for two full ints with their sign and the slash, 23 characters.
        char text[32];
        std::snprintf(text, sizeof text, "%3d", p.level);
        queueText(x + 140, y + 5, TEXT_FONT, text);
        drawRace(x + 130, y + 19, p.valueK21);
        std::snprintf(text, sizeof text, "%6d/%6d", g.lp, g.maxLp);
        queueText(x + 35, y + 19, GAUGE_FONT, text);
        std::snprintf(text, sizeof text, "%6d/%6d", g.fp, g.maxFp);
        queueText(x + 35, y + 32, GAUGE_FONT, text);
        for (size_t b = 0; b < kBars.size(); b++)
            drawBar(x + BAR_X, y + BAR_Y + BAR_STEP_Y * (int)b, kBars[b], p.valueK16[b]);
    }
    addDispSprite(x + 241, y + 6, ROW_PRIO, state == STATE_IN_BATTLE ? ICON_FIGHTING : ICON_NOT_FIGHTING, 0, nullptr);
    addDispSprite(x + 267, y + 25, ROW_PRIO, state == STATE_WAITING ? ICON_WAITING : ICON_NOT_WAITING, 0, nullptr);
}

}   // namespace

int battlePetOfRow(int k)
{
    int n = 0;
    for (const ORDER_ENTRY& o : petOrder) {
        // The index is checked before petTable is read with it.
        if (!o.used || o.index < 0 || o.index >= PET_ROWS)
            continue;
        const PET_DATA& p = petTable[o.index];
        if (!p.used || (p.state != STATE_WAITING && p.state != STATE_IN_BATTLE))
            continue;
        // Only pets that pass both tests are counted. If they are rows 4, 0 and 2 in list order, k
        // = 1 gives 0 and k = 3 gives -1.
        if (n++ == k)
            return o.index;
    }
    return -1;
}

int initBattlePetWindow(int)
{
    // The control table starts the recall button without CTL_ACTIVE, so it is set here at each
    // opening.
    setCurActive(BP_RECALL, findBattlePet() >= 0);
    return 1;
}

int onSummonPet(int index, int flags)
{
    WINDOW* w = pCurWindow;
    const CONTROL* c = curControlAt(index);
    if (!w || !c)
        return 0;
    int x = w->x + c->x, y = w->y + c->y;
    // Controls 2 to 4 become rows 0 to 2.
    int pet = battlePetOfRow(index - BP_ROW);
    int taken = 0;
    if (pet >= 0) {
        bool fighting = petTable[pet].state == STATE_IN_BATTLE;
        // A pet without life points cannot be summoned; both the hint and the click below depend
        // on this.
        bool alive = petGaugeCopy[(size_t)pet].lp >= 1;
        if (flags & MF_OVER) {
            addDispBox(x, y, x + c->w, y + c->h, ROW_PRIO, hoverBlinkColor, 0);
            if (!fighting)
                setHintText(alive ? kHintSummon : kHintCannotSummon);
        }
        if (flags & MF_LEFT_DOWN) {
            if (alive && !fighting)
                sendPetCommand(pet);
            else
                sound(SE_REFUSE);
            // A refused click is used up too, whereas a click on an empty row returns 0.
            taken = 1;
        }
    }
    drawPetRow(x, y, pet);
    return taken;
}

int onRecallPet(int index, int flags)
{
    showCurButton(index, flags, RECALL_GRAPHIC, RECALL_OVER, RECALL_HELD, kHintRecall);
    // The button was enabled when the window opened, and the battle pet may have gone since, so it
    // is looked up again before the command is sent.
    if (!(flags & MF_LEFT_DOWN) || findBattlePet() < 0)
        return 0;
    sendPetCommand(BATTLE_RECALL);
    return 1;
}

namespace {

constexpr CTL_IMAGE_DATA image(int g, int attr = -1) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, attr}; }

constexpr CTL_IMAGE_DATA kCloseImage = image(CLOSE_BUTTON_GRAPHIC);
constexpr CTL_IMAGE_DATA kRecallImage = image(RECALL_GRAPHIC);
constexpr CTL_IMAGE_DATA kBackground = image(244340);
constexpr CTL_IMAGE_DATA kPanel = image(244341, (int)0x80FFFFFF);   // half alpha

// The entries must stand in the order of BattlePetControl, because handlers and setCurActive use
// those numbers. The rows are 48 high and adjoin: 28, 76, 124.
constexpr std::array<CONTROL_DESC, BP_COUNT> kControls{{
    {CTL_IMAGE, 302, 9, 11, 11, CTL_ACTIVE, &kCloseImage, handleCloseButton},
    {CTL_IMAGE, 258, 173, 57, 17, 0, &kRecallImage, onRecallPet},
    {CTL_AREA, 15, 28, 300, 48, CTL_ACTIVE, nullptr, onSummonPet},
    {CTL_AREA, 15, 76, 300, 48, CTL_ACTIVE, nullptr, onSummonPet},
    {CTL_AREA, 15, 124, 300, 48, CTL_ACTIVE, nullptr, onSummonPet},
    {CTL_IMAGE, 0, 0, 320, 353, CTL_ACTIVE, &kBackground, nullptr},
    {CTL_IMAGE, 12, 25, 320, 353, CTL_ACTIVE, &kPanel, nullptr},
    {CTL_AREA, 320, 7, 18, 78, CTL_ACTIVE, nullptr, handleTitleBar},
}};
// Ties the row count to the control numbers, 2 + 3 = 5; another row needs a new enum value and a
// new table entry as well.
static_assert(BP_ROW + BATTLE_PET_ROWS == BP_BACKGROUND);

}   // namespace

void installBattlePetWindow()
{
    installWindowDesc(WINDOW_BATTLE_PETS, kControls.data(), BP_COUNT, initBattlePetWindow, nullptr, nullptr);
}
