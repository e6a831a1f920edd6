/*
 * Carries presses in the skill window through to their effect. onAbilityRow checks a row and hands
 * it to useAbility, which by category opens the recipe list, a production or gathering window,
 * asks for targets or sends the ride; onRecipeRow starts a craft from the recipe list. The starts
 * of production meet in openProduction, which raises the counters in skillUse that tell how many
 * sessions and works run. toggleRebirth refuses while work is counted, and rebirth is switched off
 * when the last session ends, so begin and end calls must stay paired.
 */
#include "windows/character/skilluse.h"

#include <array>
#include <cstddef>
#include <initializer_list>

#include "core/chardata.h"
#include "core/gamedata.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/status.h"
#include "field/chara.h"
#include "field/player.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/chatlog.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/gather.h"
#include "windows/character/petlist.h"
#include "windows/character/skills.h"

SKILL_USE skillUse;

namespace {

constexpr int REBIRTH_SLOT = 7;
constexpr int REBIRTH_OFFSET = 100;
constexpr int AC_REBIRTH_OFF = '>';
constexpr int AC_REBIRTH_ON = '=';
constexpr int KIND_GEM_INSERTION = 255;
constexpr int CHAT_COLOR = 4, CHAT_SIZE = 3;
constexpr int REBIRTH_GRAPHIC = 243066, REBIRTH_OVER = 243068, REBIRTH_HELD = 243067;
constexpr int KIND_CRAFT_215 = 215;
constexpr int KIND_REPAIR_A = 217;
constexpr int KIND_REPAIR_B = 218;
constexpr int KIND_APPRAISE = 219;

constexpr std::array<int8_t, 7> kRebirthTimePercent{100, 95, 90, 85, 80, 75, 70};
constexpr int FULL_TIME_PERCENT = 100;

const char kHintUnusable[] = "\xC0\xCC \xB4\xC9\xB7\xC2\xC0\xBB \xBB\xE7\xBF\xEB\xC7\xD2 \xBC\xF6 "
                             "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";   // 이 능력을 사용할 수 없습니다.
const char kFpShort[] = "FP\xB0\xA1 \xBA\xCE\xC1\xB7\xC7\xD5\xB4\xCF\xB4\xD9. ";   // FP가 부족합니다.
const char kBagFull[] = "\xBE\xC6\xC0\xCC\xC5\xDB\xB6\xF5\xBF\xA1 \xBA\xF3 \xB0\xF7\xC0\xCC "
                        "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 아이템란에 빈 곳이 없습니다.
const char kHintRecipe[] = "\xC0\xCC \xB7\xB9\xBD\xC3\xC7\xC7\xC0\xC7 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB "
                           "\xC0\xDB\xBC\xBA\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 레시피의 아이템을 작성합니다.
const char kHintRebirthOff[] = "\xB8\xAE\xB9\xF6\xBD\xBA\xB8\xA6 \xC7\xD8\xC1\xA6\xC7\xD5\xB4\xCF"
                               "\xB4\xD9. ";                                           // 리버스를 해제합니다.
const char kHintRebirthOn[] = "\xB8\xAE\xB9\xF6\xBD\xBA \xC7\xD5\xB4\xCF\xB4\xD9. ";   // 리버스 합니다.

void playMove() { playSe(WSND_MOVE, WSND_X); }
void playRefuse() { playSe(WSND_REFUSE, WSND_X); }
// A refused start, as the ability rows play it.
void refuseStart()
{
    playRefuse();
    playMove();
}

bool leftPress(int flags) { return (flags & MF_OVER) && (flags & MF_LEFT_DOWN); }

bool isSkillIndex(int skill) { return skill >= 0 && skill < SKILL_COUNT; }

void lowerRebirthLock()
{
    if (itemSlotLock[REBIRTH_SLOT] > 0)
        itemSlotLock[REBIRTH_SLOT]--;
}

bool playerMounted()
{
    const CHARA_WORK* w = charaWork(static_cast<const ACTION*>(pPlayerChara));
    return w && w->mount;
}

bool windowOpen(int id) { return windowSaveTbl[id].window != nullptr; }

// The stored recipes carry the rebirth state they belong to; when it differs from the present one
// they are out of date and onRecipeRow draws none of them.
bool recipesAwaited(int skill) { return skillTable[skill].recipeRebirth != (int)rebirthOn; }

void addChatNotice(const char* text) { addChatLine(text, CHAT_COLOR, CHAT_SIZE); }

// Window 11 for an item skill or the gem insertion, unless it shows that
// already or is opening.
void startProduction(int skill, int row, uint8_t mode)
{
    SKILL_USE& u = skillUse;
    // An open window is compared with what is asked: showing row 2, it is replaced for row 3 and
    // left alone for row 2. With the window closed, a start still pending blocks any other.
    bool shown = u.produceSkill == skill && u.produceValue == row && u.produceMode == mode;
    if (windowOpen(WINDOW_PRODUCTION) ? shown : u.produceOpening != nullptr)
        return;
    u.produceOpening = mode == PRODUCE_DECORATE ? startDecorate(skill, row) : startItemSkill(skill, row);
}

// The ability row used, by the skill's category; the press's sounds.
void useAbility(int skill, int row, bool fpOk)
{
    SKILL_USE& u = skillUse;
    const SKILL_DATA& s = skillTable[skill];
    bool blocked = isPlayerCarriedOrWarping() != 0;
    switch (s.category) {
    case SKILL_CAT_PRODUCTION:
        if (skillKindCode(s) == KIND_GEM_INSERTION) {
            if (blocked) {
                refuseStart();
                return;
            }
            startProduction(skill, row, PRODUCE_DECORATE);
            break;
        }
        // Being carried or warping does not stop the recipe list from showing; onRecipeRow refuses
        // the craft itself then. The work count raised here also keeps toggleRebirth from changing
        // the state under the list.
        beginSkillWork();
        raiseSkillRowLock();
        if (recipesAwaited(skill))
            askRecipeList(skill);
        setupRecipeList(pCurWindow, row);
        break;
    case SKILL_CAT_ITEM_SKILL:
        if (blocked) {
            refuseStart();
            return;
        }
        startProduction(skill, row, PRODUCE_ITEM_SKILL);
        break;
    case SKILL_CAT_TARGET:
        if (blocked) {
            refuseStart();
            return;
        }
        if (fpOk) {
            // Kept before the request because the answer is matched to them: the target popups
            // read the skill for its kind and both for TU. Without enough FP nothing is asked.
            u.targetSkill = skill;
            u.workAbilityRow = row;
            sendGFL(netSocket, skill);
        }
        break;
    case SKILL_CAT_GATHER:
        if (blocked || !fpOk || countFreeItemSlots() <= 0) {
            // FP is named first when both it and bag space are lacking; a carried or warping
            // player hears the refusal without a chat line.
            if (!blocked)
                addChatNotice(fpOk ? kBagFull : kFpShort);
            refuseStart();
            return;
        }
        if (windowOpen(WINDOW_GATHERING) ? gatherWindow.gatherSkill != skill || gatherWindow.gatherAbility != row
                                         : !u.gatherOpening)
            u.gatherOpening = startGather(skill, row);
        break;
    case SKILL_CAT_RIDING:
        if (blocked) {
            refuseStart();
            return;
        }
        // Mounted, the ride needs no FP.
        if (!playerMounted() && !fpOk) {
            addChatNotice(kFpShort);
            refuseStart();
            return;
        }
        sendTU(netSocket, rebirthSkillIndex(skill), row, -1, "");
        break;
    default: break;
    }
    playMove();
}

int poseForKind(int kind)
{
    switch (kind) {
    case KIND_CRAFT_215: return POSE_CRAFT_215;
    case KIND_REPAIR_A:
    case KIND_REPAIR_B: return POSE_REPAIR;
    case KIND_APPRAISE: return POSE_APPRAISE;
    default: return POSE_CRAFT;
    }
}

ACTION* openProduction(int skill, int row, uint8_t mode)
{
    SKILL_USE& u = skillUse;
    u.produceSkill = skill;
    u.produceValue = row;
    u.produceMode = mode;
    if (uiHooks.markWalkOriginAt)
        uiHooks.markWalkOriginAt(playerGridX, playerGridY);
    // The new counts are taken before the old windows are told to close. A session count of 1 goes
    // to 2, so an endSkillSession for the old one leaves 1 and rebirth stays on; in the reverse
    // order it would reach 0 and be switched off.
    beginSkillSession();
    beginSkillWork();
    raiseSkillRowLock();
    if (u.workPoseCount < UINT8_MAX)
        u.workPoseCount++;
    int pose = skill >= 0 && skill < SKILL_COUNT ? poseForKind(skillKindCode(skillTable[skill])) : POSE_CRAFT;
    if (getPlayerState() != pose)
        sendPlayerState(pose);
    // A production window already up is closed as well, so one start replaces another, and the
    // loop comes before the opening so that it flags just the windows that stood before.
    for (int id :
         {WINDOW_PRODUCTION, WINDOW_GATHERING, WINDOW_TARGET_SKILLS, WINDOW_LIST_SELECT_2, WINDOW_CHAR_SELECT_LIST})
        if (WINDOW* w = windowSaveTbl[id].window)
            w->flags |= WF_CLOSE;
    return openWindowAnim(WINDOW_PRODUCTION, 1, 0, nullptr);
}

}   // namespace

// Drops pointers and counts without sending anything or ending sessions one by one, so rebirthOn
// and the slot lock keep their values.
void resetSkillSessions()
{
    SKILL_USE& u = skillUse;
    u.produceOpening = nullptr;
    u.gatherOpening = nullptr;
    u.targetSkillOpening = nullptr;
    // The task list dropped every opening effect before the HUD is built.
    skillWindow.opening = nullptr;
    u.skillSessionCount = 0;
    u.skillWorkCount = 0;
    u.skillRowLock = 0;
    u.workPoseCount = 0;
}

void beginSkillSession() { skillUse.skillSessionCount++; }

void endSkillSession()
{
    if (skillUse.skillSessionCount > 0)
        skillUse.skillSessionCount--;
    // Also taken when the count was 0 already. rebirthOn has to be cleared before the refresh,
    // which compares it with the recipes' state and adds 100 to the skill number while it is set.
    if (skillUse.skillSessionCount == 0 && rebirthOn) {
        sendAC(netSocket, playerGridX, playerGridY, AC_REBIRTH_OFF);
        lowerRebirthLock();
        rebirthOn = 0;
        requestRecipeRefresh();
    }
}

// Stops at 255; wrapping to 0 would make toggleRebirth see no work.
void beginSkillWork()
{
    if (skillUse.skillWorkCount < UINT8_MAX)
        skillUse.skillWorkCount++;
}

void endSkillWork()
{
    if (skillUse.skillWorkCount > 0)
        skillUse.skillWorkCount--;
}

void raiseSkillRowLock()
{
    if (skillUse.skillRowLock < UINT8_MAX)
        skillUse.skillRowLock++;
}

void lowerSkillRowLock()
{
    if (skillUse.skillRowLock > 0)
        skillUse.skillRowLock--;
}

// With rebirth on, skill 12 is sent as 112.
int rebirthSkillIndex(int skill) { return rebirthOn ? skill + REBIRTH_OFFSET : skill; }

int rebirthTimePercent(int level)
{
    // Level 0 gives 100, level 3 gives 85 and level 6 gives 70; a level below 0 or from 7 up gives
    // the full 100.
    return level >= 0 && level < (int)kRebirthTimePercent.size() ? kRebirthTimePercent[static_cast<std::size_t>(level)]
                                                                 : FULL_TIME_PERCENT;
}

ACTION* startCraft(int skill, int recipe, int row)
{
    // Set by this start alone; item skills and gem insertion leave the old recipe behind, so
    // produceRecipe counts just together with PRODUCE_CRAFT. A skill or recipe out of range stores
    // -1 as the id.
    skillUse.produceRecipe = recipe;
    skillUse.produceRecipeId = skill >= 0 && skill < SKILL_COUNT && recipe >= 0 && recipe < RECIPE_COUNT
                                   ? recipeId(skillTable[skill].recipes[recipe])
                                   : -1;
    return openProduction(skill, row, PRODUCE_CRAFT);
}

ACTION* startItemSkill(int skill, int row) { return openProduction(skill, row, PRODUCE_ITEM_SKILL); }

ACTION* startDecorate(int skill, int row) { return openProduction(skill, row, PRODUCE_DECORATE); }

void askRecipeList(int skill)
{
    SKILL_WINDOW& s = skillWindow;
    sendIR(netSocket, rebirthSkillIndex(skill));
    s.recipeAskSkill = skill;
    s.recipeAskRebirth = rebirthOn;
    s.recipeAskTick = plat::getTickCount();
}

void requestRecipeRefresh()
{
    const SKILL_WINDOW& s = skillWindow;
    int skill = s.skillWindowSkill;
    if (!windowOpen(WINDOW_SKILLS) || s.skillWindowMode != SKM_RECIPES || !isSkillIndex(skill) ||
        !recipesAwaited(skill))
        return;
    // The same skill and rebirth state wait out RECIPE_ASK_RETRY_MS; a change of either is asked
    // at once.
    bool asked = s.recipeAskSkill == skill && s.recipeAskRebirth == (int)rebirthOn;
    if (asked && plat::getTickCount() - s.recipeAskTick < RECIPE_ASK_RETRY_MS)
        return;
    askRecipeList(skill);
}

void moveRebirthLock(int a, int b)
{
    if (!rebirthOn || a < 0 || a >= ITEM_SLOT_COUNT || b < 0 || b >= ITEM_SLOT_COUNT || a == b)
        return;
    // Slot 7 must keep the rebirth count when its item trades places. If an exchange with slot 3
    // carried the counts along, 1 and 0 have become 0 and 1, and this gives 1 and 0 again. Moves
    // not touching slot 7 change nothing.
    int other = a == REBIRTH_SLOT ? b : b == REBIRTH_SLOT ? a : -1;
    if (other < 0)
        return;
    itemSlotLock[REBIRTH_SLOT]++;
    if (itemSlotLock[other] > 0)
        itemSlotLock[other]--;
}

int onAbilityRow(int index, int flags)
{
    int r = index - SKW_ROW;
    int skill = skillWindow.skillWindowSkill;
    if (!isSkillIndex(skill) || r < 0 || r >= SKILL_TECH_COUNT || !skillTable[skill].techs[r].name[0])
        return 0;
    const SKILL_DATA& s = skillTable[skill];
    const SKILL_TECH& t = s.techs[r];
    drawRowAtControl(index, skillRowState(flags), drawAbilityRow, r);
    if (!(flags & MF_OVER))
        return 0;
    bool fpOk = playerStatus.fp >= skillFpCost(s, techFpCost(t));
    // Short FP wins over an unusable row for these two categories; the other categories hint by
    // usability alone, even when FP is lacking.
    if ((s.category == SKILL_CAT_TARGET || s.category == SKILL_CAT_GATHER) && !fpOk)
        setHintText(kFpShort);
    else if (isTechUsable(t))
        setHintTextGbk(kSkillUseLevelHint);
    else
        setHintText(kHintUnusable);
    skillWindow.hoveredSkillRow = r;
    if (!(flags & MF_LEFT_DOWN))
        return 1;
    if (!isTechUsable(t))
        playRefuse();
    else
        useAbility(skill, r, fpOk);
    return 1;
}

int onRecipeRow(int index, int flags)
{
    const SKILL_WINDOW& w = skillWindow;
    SKILL_USE& u = skillUse;
    int skill = w.skillWindowSkill;
    // With the list scrolled to 5, control 19 is the third row and gives recipe 7.
    int p = w.skillListTop + index - SKW_ROW;
    if (!isSkillIndex(skill) || recipesAwaited(skill) || p < 0 || p >= RECIPE_COUNT)
        return 0;
    const RECIPE& r = skillTable[skill].recipes[p];
    // The list ends at the first negative id.
    for (int k = 0; k <= p; k++)
        if (recipeId(skillTable[skill].recipes[k]) < 0)
            return 0;
    bool open = windowOpen(WINDOW_PRODUCTION);
    // produceRecipe from an earlier craft could match by chance, so the mode, skill and ability
    // row are compared too.
    bool shown = open && u.produceMode == PRODUCE_CRAFT && u.produceSkill == skill &&
                 u.produceValue == w.recipeAbilityRow && u.produceRecipe == p;
    if (leftPress(flags)) {
        if (isPlayerCarriedOrWarping() || !isRecipeMakeable(r)) {
            playRefuse();
        } else {
            if (open ? !shown : !u.produceOpening)
                u.produceOpening = startCraft(skill, p, w.recipeAbilityRow);
            playMove();
        }
    }
    if (flags & MF_OVER) {
        setHintText(kHintRecipe);
        skillWindow.hoveredSkillRow = p;
    }
    int state = leftPress(flags) || shown ? SKR_PRESSED : (flags & MF_OVER) ? SKR_HOVERED : SKR_NORMAL;
    drawRowAtControl(index, state, drawRecipeRow, p);
    return 0;
}

int toggleRebirth(int index, int flags)
{
    int skill = skillWindow.skillWindowSkill;
    if (isPlayerCarriedOrWarping() || playerStatus.rebirthValue == 0 || playerStatus.rebirthTimeLeft <= 0 ||
        !isSkillIndex(skill) || skillTable[skill].category == SKILL_CAT_BATTLE) {
        // The conditions are tested at each run, so the button goes inactive once rebirth time
        // runs out or a battle skill is shown.
        setCurActive(index, false);
        return 0;
    }
    const char* hint = rebirthOn ? kHintRebirthOff : kHintRebirthOn;
    if (skillUse.skillWorkCount > 0) {
        // Not while work runs: the button stays down.
        if (flags & MF_OVER)
            setHintText(hint);
        setCurGraphic(index, REBIRTH_HELD);
        if (leftPress(flags)) {
            playRefuse();
            return 1;
        }
        return 0;
    }
    showCurButton(index, flags, REBIRTH_GRAPHIC, REBIRTH_OVER, REBIRTH_HELD, hint);
    if (!leftPress(flags))
        return 0;
    if (rebirthOn) {
        sendAC(netSocket, playerGridX, playerGridY, AC_REBIRTH_OFF);
        rebirthOn = 0;
        lowerRebirthLock();
    } else {
        // Switching on adds one count to slot 7 that switching off takes back, here or in
        // endSkillSession. No recipes are asked for: useAbility compares the states when a recipe
        // list is next opened.
        sendAC(netSocket, playerGridX, playerGridY, AC_REBIRTH_ON);
        rebirthOn = 1;
        itemSlotLock[REBIRTH_SLOT]++;
    }
    playMove();
    return 1;
}
