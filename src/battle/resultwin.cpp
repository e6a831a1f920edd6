/*
 * Fills, draws and closes the two result windows from the shared battleResult.
 * installBattleResultWindows hands the control tables and callbacks to the window system. A fill
 * callback called with input -1 copies the record into the controls and sets a closing time; with
 * any other input it only checks that time. A click or the OK button closes the window earlier,
 * through the same WF_CLOSE flag and sound.
 */
#include "battle/resultwin.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "battle/results.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/records.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/dialogs.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

constexpr int SE_CLOSE = 57;
constexpr int SE_X = 320;
constexpr int PET_ROWS = 5;
constexpr int LEVEL_UP_MARK = 244352;
constexpr int HEALTH_ICON = 243220;
// Health grades 0-4 select the icons 243220-243224.
constexpr int HEALTH_GRADES = 5;
constexpr int ITEM_PRIO = 223;
constexpr int OK_GRAPHIC = 243048, OK_GRAPHIC_HELD = 243049, OK_GRAPHIC_OVER = 243050;

// The work slot is a signed int, but tick counts are unsigned, so the slot is viewed as uint32_t
// and the sum can wrap without signed overflow.
uint32_t& closeTime(int id) { return reinterpret_cast<uint32_t&>(windowSaveTbl[id].work[RESULT_WORK_CLOSE_TIME]); }

void closeWhenDue(int id)
{
    if (!pCurWindow)
        return;
    // The signed difference keeps working when the tick count wraps. Opened at 0xFFFFFF00, the
    // window is due at 4744; at tick 0xFFFFFF10 the difference is -4984, so it stays open, while a
    // plain comparison would close it at once.
    if ((int32_t)(plat::getTickCount() - closeTime(id)) > 0) {
        pCurWindow->flags |= WF_CLOSE;
        playSe(SE_CLOSE, SE_X);
    }
}

// Takes the player or a pet row 0-4 only, as any other value would index outside the pets;
// fillMember sorts those out before it calls.
bool memberHasNoNextLevel(int who)
{
    if (who == MEMBER_PLAYER)
        return playerStatus.valueC14 == -1;
    return petTable[who].valueK8 == -1;
}

void fillMember(int r, const RESULT_MEMBER& e)
{
    // All four controls of the row go off first, so the early returns below leave an empty row
    // instead of the one from the last battle.
    for (int base : {RC_MEMBER_MARK, RC_MEMBER_ICON, RC_MEMBER_NAME, RC_MEMBER_GAIN})
        setCurActive(base + r, false);
    if (e.who == MEMBER_NONE)
        return;
    if (e.who != MEMBER_PLAYER && (e.who < 0 || e.who >= PET_ROWS)) {
        logOnce("battle result window: member %d is no pet row; row left empty", e.who);
        return;
    }
    setCurActive(RC_MEMBER_ICON + r, true);
    setCurActive(RC_MEMBER_NAME + r, true);
    setCurActive(RC_MEMBER_GAIN + r, true);
    int health;
    const char* name;
    if (e.who == MEMBER_PLAYER) {
        health = playerStatus.injuryLevel;
        name = playerStatus.name;
    } else {
        const PET_DATA& p = petTable[e.who];
        health = p.health;
        // A pet without a nickname is shown under its own name.
        name = p.nickname[0] ? p.nickname : p.name;
    }
    int grade = getHealthGrade(health);
    // An unknown grade falls back to the first icon, so the sum below cannot reach a graphic
    // outside the five.
    if (grade < 0 || grade >= HEALTH_GRADES)
        grade = 0;
    setCurGraphic(RC_MEMBER_ICON + r, HEALTH_ICON + grade);
    setCurText(RC_MEMBER_NAME + r, name);
    setCurActive(RC_MEMBER_MARK + r, e.levelUp != 0);
    char gain[32];
    // Both forms are seven characters wide to keep the column even: a gain of 1200 gives two
    // spaces and +1200.
    if (memberHasNoNextLevel(e.who))
        std::snprintf(gain, sizeof gain, "  ---  ");
    else
        std::snprintf(gain, sizeof gain, "%+7d", e.gain);
    setCurText(RC_MEMBER_GAIN + r, gain);
}

// A skill shows its gain while its level is below its maximum.
bool skillBelowMax(const SKILL_DATA& s) { return s.valueS4 < s.valueS5; }

void fillSkills()
{
    // row advances only when a skill is shown, so skipped skills leave no gaps. The order comes
    // from skillOrder, while gains are looked up by the skill's own index.
    int row = 0;
    for (int k = 0; k < SKILL_COUNT && row < RESULT_SKILL_ROWS_FILLED; k++) {
        const ORDER_ENTRY& o = skillOrder[k];
        if (!o.used || o.index < 0 || o.index >= SKILL_COUNT)
            continue;
        const SKILL_DATA& s = skillTable[o.index];
        const RESULT_SKILL& e = battleResult.skills[o.index];
        // Only skills of category 0 or 5 that gained something or levelled up take a row.
        if ((s.category != 0 && s.category != 5) || (e.levelUp == 0 && e.gain == 0))
            continue;
        char gain[32];
        if (skillBelowMax(s))
            std::snprintf(gain, sizeof gain, "%+5d", e.gain);
        else
            std::snprintf(gain, sizeof gain, " --- ");
        setCurText(RC_SKILL_GAIN + row, gain);
        setCurText(RC_SKILL_NAME + row, s.name);
        setCurActive(RC_SKILL_MARK + row, e.levelUp != 0);
        row++;
    }
    // At most 10 rows are filled, but all 14 exist; the rest are blanked so that no text or mark
    // of an earlier result stays.
    for (; row < RESULT_SKILL_ROWS; row++) {
        setCurText(RC_SKILL_GAIN + row, "");
        setCurText(RC_SKILL_NAME + row, "");
        setCurActive(RC_SKILL_MARK + row, false);
    }
}

constexpr CTL_IMAGE_DATA kOkImage{OK_GRAPHIC, 0, 0, 0, 0, -1};
constexpr CTL_TEXT_DESC kDpTitle{0, 1, "RESULT"};
constexpr CTL_TEXT_DESC kDpText{0, 1, ""};
// The entries stand in the order of DpResultControl, since openDpResult addresses them by those
// numbers.
constexpr std::array<CONTROL_DESC, DC_COUNT> kDpControls{{
    {CTL_IMAGE, 42, 106, 66, 17, CTL_ACTIVE, &kOkImage, onDpResultOk},
    {CTL_TEXT, 20, 10, 0, 0, CTL_ACTIVE, &kDpTitle, nullptr},
    {CTL_TEXT, 20, 40, 0, 0, CTL_ACTIVE, &kDpText, nullptr},
    {CTL_TEXT, 20, 65, 0, 0, CTL_ACTIVE, &kDpText, nullptr},
}};

constexpr CTL_IMAGE_DATA kLevelMark{LEVEL_UP_MARK, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kHealthIcon{HEALTH_ICON, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kResultBackground{244350, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kResultPanel{244351, 0, 0, 0, 0, (int)0x80FFFFFF};   // half alpha
constexpr CTL_TEXT_DESC kResultText{0, 8, ""};

// Built at compile time by control number, so the assignments may stand in any order. Row 2 of the
// member gains, for example, is control 13 + 2 = 15 at y 46 + 38 = 84. Member controls and skill
// marks start inactive and are switched on by the fill.
constexpr std::array<CONTROL_DESC, RC_COUNT> kResultControls = [] {
    std::array<CONTROL_DESC, RC_COUNT> t{};
    t[RC_CLICK] = {CTL_AREA, 0, 27, 490, 274, CTL_ACTIVE, nullptr, onBattleResultClick};
    for (int r = 0; r < RESULT_MEMBERS; r++) {
        t[RC_MEMBER_MARK + r] = {CTL_IMAGE, 268, 40 + 19 * r, 0, 0, 0, &kLevelMark, nullptr};
        t[RC_MEMBER_ICON + r] = {CTL_IMAGE, 72, 47 + 19 * r, 0, 0, 0, &kHealthIcon, nullptr};
        t[RC_MEMBER_NAME + r] = {CTL_TEXT, 86, 46 + 19 * r, 0, 0, 0, &kResultText, nullptr};
        t[RC_MEMBER_GAIN + r] = {CTL_TEXT, 226, 46 + 19 * r, 0, 0, 0, &kResultText, nullptr};
    }
    for (int k = 0; k < RESULT_SKILL_ROWS; k++) {
        t[RC_SKILL_MARK + k] = {CTL_IMAGE, 468, 44 + 16 * k, 0, 0, 0, &kLevelMark, nullptr};
        t[RC_SKILL_NAME + k] = {CTL_TEXT, 283, 51 + 16 * k, 0, 0, CTL_ACTIVE, &kResultText, nullptr};
        t[RC_SKILL_GAIN + k] = {CTL_TEXT, 448, 51 + 16 * k, 0, 0, CTL_ACTIVE, &kResultText, nullptr};
    }
    // The steps of 49 match those of the item graphics in drawBattleResult.
    const int itemY[RESULT_ITEMS] = {171, 220, 269};
    for (int i = 0; i < RESULT_ITEMS; i++)
        t[RC_ITEM + i] = {CTL_TEXT, 72, itemY[i], 0, 0, CTL_ACTIVE, &kResultText, nullptr};
    t[RC_BACKGROUND] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kResultBackground, nullptr};
    t[RC_PANEL] = {CTL_IMAGE, 15, 27, 0, 0, CTL_ACTIVE, &kResultPanel, nullptr};
    t[RC_TITLE] = {CTL_AREA, 9, 0, 481, 27, CTL_ACTIVE, nullptr, handleTitleBar};
    t[RC_SIDE] = {CTL_AREA, 493, 7, 18, 78, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();

}   // namespace

void installBattleResultWindows()
{
    installWindowDesc(WINDOW_BATTLE_RESULT, kResultControls.data(), RC_COUNT, fillBattleResult, drawBattleResult,
                      nullptr);
    installWindowDesc(WINDOW_DP_RESULT, kDpControls.data(), DC_COUNT, openDpResult, drawFramedWindow, nullptr);
}

int fillBattleResult(int input)
{
    // Everything below runs only for input -1; other calls just test the closing time, so later
    // changes to battleResult do not reach the texts.
    if (input != -1) {
        closeWhenDue(WINDOW_BATTLE_RESULT);
        return 1;
    }
    for (int r = 0; r < RESULT_MEMBERS; r++)
        fillMember(r, battleResult.members[r]);
    for (int i = 0; i < RESULT_ITEMS; i++)
        setCurText(RC_ITEM + i, battleResult.items[i].data());
    fillSkills();
    closeTime(WINDOW_BATTLE_RESULT) = plat::getTickCount() + RESULT_CLOSE_MS;
    return 1;
}

int drawBattleResult(int)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    // Item graphics are not controls, so they are queued here by hand at y 166, 215 and 264 from
    // the window's top; a negative number means no graphic.
    for (int k = 0; k < RESULT_ITEMS; k++)
        if (battleResult.itemGraphics[k] >= 0)
            addDispSprite(w->x + 39, w->y + 166 + 49 * k, ITEM_PRIO, battleResult.itemGraphics[k], 0, nullptr);
    drawWindowControls();
    return 1;
}

int onBattleResultClick(int, int flags)
{
    // Without a left press the result is 0 and nothing changes.
    if (!(flags & MF_LEFT_DOWN) || !pCurWindow)
        return 0;
    pCurWindow->flags |= WF_CLOSE;
    playSe(SE_CLOSE, SE_X);
    return 1;
}

int openDpResult(int input)
{
    if (input != -1) {
        closeWhenDue(WINDOW_DP_RESULT);
        return 1;
    }
    closeTime(WINDOW_DP_RESULT) = plat::getTickCount() + RESULT_CLOSE_MS;
    char text[64];
    // Label and number fill 14 characters in both lines, which lines up the last digits when
    // glyphs are equally wide.
    std::snprintf(text, sizeof text, "DP   %+9d", battleResult.dpGained);
    setCurText(DC_GAINED, text);
    std::snprintf(text, sizeof text, "Total%9d", battleResult.dpTotal);
    setCurText(DC_TOTAL, text);
    return 1;
}

int onDpResultOk(int index, int flags)
{
    // The picture is chosen on every call, before the press is tested; held wins over hovering.
    setCurGraphic(index, (flags & MF_LEFT_HELD) ? OK_GRAPHIC_HELD : (flags & MF_OVER) ? OK_GRAPHIC_OVER : OK_GRAPHIC);
    if (!(flags & MF_LEFT_DOWN) || !pCurWindow)
        return (flags & MF_OVER) != 0;
    pCurWindow->flags |= WF_CLOSE;
    playSe(SE_CLOSE, SE_X);
    return 1;
}
