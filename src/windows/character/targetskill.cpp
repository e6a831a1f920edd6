/*
 * Shows the result of a skill used on a target, with four lines of text, a sound and an animated
 * figure of the player. openTargetSkillWindow takes a work hold and starts the opening, the update
 * with input -1 writes the result from targetSkillResult and skillTargets, and each draw picks the
 * animation before the controls are drawn. Closing gives the hold back, so the two must stay
 * paired. The figure functions take a control index or graphic number and are not tied to this
 * window.
 */
#include "windows/character/targetskill.h"

#include <array>
#include <cstdio>

#include "core/action.h"
#include "core/chardata.h"
#include "core/draw_attr.h"
#include "core/records.h"
#include "core/status.h"
#include "graphics/graphicnumber.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/skilltargets.h"
#include "windows/character/skilluse.h"
#include "windows/character/workresult.h"

namespace {

constexpr int TEXT_COLOR = 127, TEXT_FONT = 12;
constexpr int SE_SUCCESS = 57, SE_FAILURE = 58;
constexpr int FIGURE_DIR = 5;
constexpr int AGAIN = 244273, AGAIN_OVER = 244275, AGAIN_HELD = 244274;
constexpr int CLOSE = 243045, CLOSE_OVER = 243047, CLOSE_HELD = 243046;
// Treatment outcomes.
constexpr int HEALED = 4, SOUL_LOST = 3, WORSE = 2;
constexpr int NOT_POSSIBLE = 0;

// Character graphics with work sprites: 25 graphics a character, each
// group of six a colour, its working sprite the third of them.
struct SPRITE_RANGE {
    int first, last;
    int perCharacter;
};
// In the last range a character has six graphics, so the character step alone finds the group and
// the colour part is always 0.
constexpr std::array<SPRITE_RANGE, 3> kSpriteRanges{{{100000, 100999, 25}, {105000, 106800, 25}, {110350, 110373, 6}}};
constexpr int SPRITE_COLOURS = 6;
constexpr int WORK_SPRITE = 2;
// Graphics that are their own working sprite, and the one of them that
// keeps the first animation set.
constexpr int OWN_SPRITE_FIRST = 100900, OWN_SPRITE_LAST = 100902;
constexpr int FIRST_SET_GRAPHIC = 100902;
constexpr int BASE_PALETTE_FIRST = 110350, BASE_PALETTE_LAST = 110373;

// %-22s에의
constexpr char kToName[] = "%-22s\xbf\xa1\xc0\xc7";
// %-16s의 수당에 성공
constexpr char kAidDone[] = "%-16s\xc0\xc7 \xbc\xf6\xb4\xe7\xbf\xa1 \xbc\xba\xb0\xf8";
// %-16s의 치료에 성공, %-16s의 치료에 실패
constexpr char kTreatDone[] = "%-16s\xc0\xc7 \xc4\xa1\xb7\xe1\xbf\xa1 \xbc\xba\xb0\xf8";
constexpr char kTreatFailed[] = "%-16s\xc0\xc7 \xc4\xa1\xb7\xe1\xbf\xa1 \xbd\xc7\xc6\xd0";
// 　변장에 성공했습니다! / 　변장에 실패했습니다!
constexpr char kDisguiseDone[] = "\xa1\xa1\xba\xaf\xc0\xe5\xbf\xa1 \xbc\xba\xb0\xf8\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! ";
constexpr char kDisguiseFailed[] =
    "\xa1\xa1\xba\xaf\xc0\xe5\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! ";
// 　변신에 성공했습니다! / 　변신에 실패했습니다!
constexpr char kTransformDone[] = "\xa1\xa1\xba\xaf\xbd\xc5\xbf\xa1 \xbc\xba\xb0\xf8\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! ";
constexpr char kTransformFailed[] =
    "\xa1\xa1\xba\xaf\xbd\xc5\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! ";
// 　LP를 %d 회복했습니다.
constexpr char kLpRestored[] = "\xa1\xa1LP\xb8\xa6 %d \xc8\xb8\xba\xb9\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";
// 　수당에 실패했습니다! / 　수당은 할 수 없었습니다!
constexpr char kAidFailed[] = "\xa1\xa1\xbc\xf6\xb4\xe7\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! ";
constexpr char kAidImpossible[] =
    "\xa1\xa1\xbc\xf6\xb4\xe7\xc0\xba \xc7\xd2 \xbc\xf6 \xbe\xf8\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9! ";
// 상처가 완쾌 했습니다. / 상처가 조금 회복했습니다.
constexpr char kHealed[] = "\xbb\xf3\xc3\xb3\xb0\xa1 \xbf\xcf\xc4\xe8 \xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";
constexpr char kHealedLittle[] =
    "\xbb\xf3\xc3\xb3\xb0\xa1 \xc1\xb6\xb1\xdd \xc8\xb8\xba\xb9\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";
// 　상처가 악화되어 영혼이 빠졌습니다. / 　상처가 악화되었습니다.
constexpr char kSoulLost[] =
    "\xa1\xa1\xbb\xf3\xc3\xb3\xb0\xa1 \xbe\xc7\xc8\xad\xb5\xc7\xbe\xee \xbf\xb5\xc8\xa5\xc0\xcc "
    "\xba\xfc\xc1\xb3\xbd\xc0\xb4\xcf\xb4\xd9. ";
constexpr char kWorse[] = "\xa1\xa1\xbb\xf3\xc3\xb3\xb0\xa1 \xbe\xc7\xc8\xad\xb5\xc7\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9. ";
// 　치료는 할 수 없었습니다!
constexpr char kTreatImpossible[] =
    "\xa1\xa1\xc4\xa1\xb7\xe1\xb4\xc2 \xc7\xd2 \xbc\xf6 \xbe\xf8\xbe\xfa\xbd\xc0\xb4\xcf\xb4\xd9! ";
// 다시 실행합니다.
constexpr char kHintAgain[] = "\xb4\xd9\xbd\xc3 \xbd\xc7\xc7\xe0\xc7\xd5\xb4\xcf\xb4\xd9. ";
// 关闭这个窗口。 (GBK)
constexpr char kHintClose[] = "\xb9\xd8\xb1\xd5\xd5\xe2\xb8\xf6\xb4\xb0\xbf\xda\xa1\xa3";

// The first result line's format (with the target's name) and the second line.
struct RESULT_TEXT {
    const char* first;
    const char* second;
    bool withOutcome;   // the second line shows the outcome value
};

// The meaning of outcome depends on the skill. For successful first aid it is the number of LP
// restored, for treatment it is one of the outcome codes, and for a failure of either 0 means that
// it could not be done. An unknown kind still shows the target's name.
RESULT_TEXT resultText(int kind, const WORK_RESULT& r)
{
    bool ok = r.success != 0;
    switch (kind) {
    case TSK_DISGUISE: return {kToName, ok ? kDisguiseDone : kDisguiseFailed, false};
    case TSK_TRANSFORM: return {kToName, ok ? kTransformDone : kTransformFailed, false};
    case TSK_FIRST_AID:
        if (ok)
            return {kAidDone, kLpRestored, true};
        return {kToName, r.outcome != NOT_POSSIBLE ? kAidFailed : kAidImpossible, false};
    case TSK_TREATMENT:
        if (ok)
            return {kTreatDone, r.outcome == HEALED ? kHealed : kHealedLittle, false};
        if (r.outcome == NOT_POSSIBLE)
            return {kToName, kTreatImpossible, false};
        // A failed treatment with an outcome outside the known codes leaves the second line empty.
        return {kTreatFailed, r.outcome == SOUL_LOST ? kSoulLost : r.outcome == WORSE ? kWorse : "", false};
    default: return {kToName, "", false};
    }
}

void writeResult()
{
    const WORK_RESULT& r = targetSkillResult;
    RESULT_TEXT t = resultText(skillTargets.targetSkillKind, r);
    char line[CTL_TEXT_SIZE];
    std::snprintf(line, sizeof line, t.first, skillTargets.skillTargetName.data());
    setCurText(TS_LINE, line);
    // Only a text with withOutcome set is used as a format. The others are printed through %s,
    // since no value is passed for them.
    if (t.withOutcome)
        std::snprintf(line, sizeof line, t.second, r.outcome);
    else
        std::snprintf(line, sizeof line, "%s", t.second);
    setCurText(TS_LINE + 1, line);
    playSe(r.success != 0 ? SE_SUCCESS : SE_FAILURE, WSND_X);
    writeResultExpLine(r, line, sizeof line);
    setCurText(TS_LINE + 2, line);
    writeResultGainLine(r, line, sizeof line);
    setCurText(TS_LINE + 3, line);
    setWorkAnimation(TS_FIGURE, r.success != 0 ? WA_ACT : WA_FAIL, true);
}

// Tells whether the player lacks the FP to use the skill again. A skill or row outside the tables
// gives false, so the button is not blocked for it. Having exactly the cost is enough: with a cost
// of 20, 20 FP passes and 19 is short.
bool fpShort()
{
    const SKILL_USE& u = skillUse;
    if (u.targetSkill < 0 || u.targetSkill >= SKILL_COUNT || u.workAbilityRow < 0 ||
        u.workAbilityRow >= SKILL_TECH_COUNT)
        return false;
    const SKILL_DATA& s = skillTable[u.targetSkill];
    return skillFpCost(s, techFpCost(s.techs[u.workAbilityRow])) > playerStatus.fp;
}

CTL_ANIM_DATA* figureData(int index)
{
    // The type is checked before the cast, because the data pointer of another kind of control
    // would be read as animation data.
    CONTROL* c = curControlAt(index);
    return c && c->type == CTL_ANIM ? static_cast<CTL_ANIM_DATA*>(c->data) : nullptr;
}

constexpr CTL_IMAGE_DATA image(int g) { return CTL_IMAGE_DATA{g, 0, 0, 0, 0, -1}; }

constexpr CTL_IMAGE_DATA kCloseBox = image(243001);
constexpr CTL_ANIM_DESC kFigure{110358, 1};
constexpr CTL_TEXT_DESC kLine{TEXT_COLOR, TEXT_FONT, ""};
constexpr CTL_IMAGE_DATA kFrame = image(244286);
constexpr CTL_IMAGE_DATA kAgain = image(AGAIN);
constexpr CTL_IMAGE_DATA kClose = image(CLOSE);
constexpr CTL_IMAGE_DATA kBack = image(244287);

const std::array<CONTROL_DESC, TS_COUNT> kControls = [] {
    std::array<CONTROL_DESC, TS_COUNT> t{};
    t[TS_CLOSE_BOX] = {CTL_IMAGE, 178, 9, 11, 11, CTL_ACTIVE, &kCloseBox, handleCloseButton};
    t[TS_FIGURE] = {CTL_ANIM, 107, 224, 0, 0, CTL_ACTIVE, &kFigure, nullptr};
    // The lines are 14 apart from y 28, so the four that writeResult fills stand at 28, 42, 56 and
    // 70.
    for (int k = 0; k < TS_LINES; k++)
        t[(size_t)(TS_LINE + k)] = {CTL_TEXT, 25, 28 + 14 * k, 0, 0, CTL_ACTIVE, &kLine, nullptr};
    t[TS_FRAME] = {CTL_IMAGE, 24, 28, 0, 0, CTL_ACTIVE, &kFrame, nullptr};
    t[TS_FRAME + 1] = {CTL_IMAGE, 24, 55, 0, 0, CTL_ACTIVE, &kFrame, nullptr};
    t[TS_AGAIN] = {CTL_IMAGE, 29, 203, 49, 17, CTL_ACTIVE, &kAgain, onTargetSkillAgain};
    t[TS_CLOSE] = {CTL_IMAGE, 129, 203, 49, 17, CTL_ACTIVE, &kClose, onTargetSkillClose};
    t[TS_BACK] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kBack, nullptr};
    t[TS_SIDE] = {CTL_AREA, 201, 5, 18, 79, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();

}   // namespace

void openTargetSkillWindow()
{
    // A further result while the window opens is shown by that opening.
    if (skillUse.targetSkillOpening)
        return;
    // The hold is taken after the check above, so a further result during the opening does not
    // take a second one. closeTargetSkillWindow releases it.
    beginWorkHold();
    skillUse.targetSkillOpening = openWindowAnim(WINDOW_TARGET_SKILLS, 1, 0, &skillUse.targetSkillOpening);
}

// Maps a character graphic to the working sprite of the same character and colour. With 100031 and
// k 0, n is 31, the character starts at 25 and the colour at 6, which gives 100000 + 2 + 25 + 6 =
// 100033. Graphics outside the ranges come back unchanged, without k.
int workSprite(int g, int k)
{
    if (g >= OWN_SPRITE_FIRST && g <= OWN_SPRITE_LAST)
        return g;
    for (const SPRITE_RANGE& r : kSpriteRanges) {
        if (g < r.first || g > r.last)
            continue;
        int n = g - r.first;
        int character = n / r.perCharacter * r.perCharacter;
        int colour = n % r.perCharacter / SPRITE_COLOURS * SPRITE_COLOURS;
        return r.first + WORK_SPRITE + character + colour + k;
    }
    return g;
}

bool usesSecondWorkSet(int g)
{
    // This graphic is inside the first range, so the loop would return true for it if the test
    // came later.
    if (g == FIRST_SET_GRAPHIC)
        return false;
    for (const SPRITE_RANGE& r : kSpriteRanges)
        if (g >= r.first && g <= r.last)
            return true;
    return false;
}

// The set is chosen by the player's own graphic number, before any replacement by replaceSpriteNo.
int workResultAnimation(bool success)
{
    bool second = usesSecondWorkSet(playerStatus.graphicNo);
    if (success)
        return second ? WA_ACT_2 : WA_ACT;
    return second ? WA_FAIL_2 : WA_FAIL;
}

ACTION* workFigureTask(int index)
{
    CTL_ANIM_DATA* d = figureData(index);
    return d ? d->task : nullptr;
}

void setWorkAnimation(int index, int animation, bool once)
{
    CTL_ANIM_DATA* d = figureData(index);
    if (!d)
        return;
    d->playOnce = once ? 1 : 0;
    // The animation is restarted only when it really changes. The draw function calls this each
    // time, and without the test the figure would be held at its first frame.
    if (d->task && d->task->action != animation) {
        d->task->action = animation;
        d->task->animLoop = 0;
    }
}

void showWorkFigure(int index, int kindOffset)
{
    ACTION* t = workFigureTask(index);
    if (!t)
        return;
    int g = playerStatus.graphicNo;
    // The sprite follows the replaced graphic number, while the palette test below uses the
    // player's original one.
    t->animNo = workSprite(replaceSpriteNo(g), kindOffset);
    t->dir = FIGURE_DIR;
    // The mask bit is set in both cases and the value bit only for the base palette range, so a
    // flag left from an earlier graphic is cleared.
    t->attrFlagMask |= DRAW_BASE_PALETTE;
    if (g >= BASE_PALETTE_FIRST && g <= BASE_PALETTE_LAST)
        t->attrFlagBits |= DRAW_BASE_PALETTE;
    else
        t->attrFlagBits &= (uint8_t)~DRAW_BASE_PALETTE;
}

int updateTargetSkillWindow(int input)
{
    // Only input -1 writes the texts and plays the sound. Other updates just refresh the figure,
    // so the sound is not repeated while the window stays open.
    if (input == -1)
        writeResult();
    showWorkFigure(TS_FIGURE, 0);
    return 1;
}

int drawTargetSkillWindow(int)
{
    // This replaces the animation set by writeResult, which knows only the first set, with the one
    // that fits the player's graphic. It comes before the drawing so that the controls are drawn
    // with it.
    setWorkAnimation(TS_FIGURE, workResultAnimation(targetSkillResult.success != 0), true);
    drawWindowControls();
    return 1;
}

int closeTargetSkillWindow()
{
    endWorkHold(POSE_TARGET_SKILL, POSE_TARGET_SKILL);
    return 1;
}

int onTargetSkillAgain(int index, int flags)
{
    // The FP are checked on each call, so the button returns to normal as soon as they suffice.
    // While they are short it keeps the held look and a press gives only the refusal sound.
    if (fpShort()) {
        setCurGraphic(index, AGAIN_HELD);
        if (!(flags & MF_LEFT_DOWN))
            return 0;
        playSe(WSND_REFUSE, WSND_X);
        return 1;
    }
    showCurButton(index, flags, AGAIN, AGAIN_OVER, AGAIN_HELD, kHintAgain);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    // The skill is the one kept in skillUse. The window stays open after the request.
    sendGFL(netSocket, skillUse.targetSkill);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int onTargetSkillClose(int index, int flags)
{
    showCurButtonGbk(index, flags, CLOSE, CLOSE_OVER, CLOSE_HELD, kHintClose);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    if (pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
    playSe(WSND_CLOSE, WSND_X);
    return 1;
}

void installTargetSkillWindow()
{
    // The order is update, draw, close. The close function must stay installed, because it is what
    // ends the work hold.
    installWindowDesc(WINDOW_TARGET_SKILLS, kControls.data(), TS_COUNT, updateTargetSkillWindow, drawTargetSkillWindow,
                      closeTargetSkillWindow);
}
