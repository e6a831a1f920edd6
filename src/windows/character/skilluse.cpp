#include "windows/character/skilluse.h"

#include <array>
#include <cstddef>
#include <initializer_list>

#include "core/chardata.h"
#include "core/mapview.h"
#include "core/records.h"
#include "field/player.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/hooks.h"
#include "ui/window.h"
#include "ui/winsys.h"

SKILL_USE skillUse;

namespace {

constexpr int REBIRTH_SLOT = 7;
constexpr int REBIRTH_OFFSET = 100;
constexpr int AC_REBIRTH_OFF = '>';
constexpr int KIND_CRAFT_215 = 215;
constexpr int KIND_REPAIR_A = 217;
constexpr int KIND_REPAIR_B = 218;
constexpr int KIND_APPRAISE = 219;

constexpr std::array<int8_t, 7> kRebirthTimePercent{100, 95, 90, 85, 80, 75, 70};
constexpr int FULL_TIME_PERCENT = 100;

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
    beginSkillSession();
    beginSkillWork();
    u.skillRowLock++;
    u.workPoseCount++;
    int pose = skill >= 0 && skill < SKILL_COUNT ? poseForKind(skillKindCode(skillTable[skill])) : POSE_CRAFT;
    if (getPlayerState() != pose)
        sendPlayerState(pose);
    for (int id :
         {WINDOW_PRODUCTION, WINDOW_GATHERING, WINDOW_TARGET_SKILLS, WINDOW_LIST_SELECT_2, WINDOW_CHAR_SELECT_LIST})
        if (WINDOW* w = windowSaveTbl[id].window)
            w->flags |= WF_CLOSE;
    return openWindowAnim(WINDOW_PRODUCTION, 1, 0, nullptr);
}

}   // namespace

void resetSkillSessions()
{
    SKILL_USE& u = skillUse;
    u.produceOpening = nullptr;
    u.gatherOpening = nullptr;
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
    if (skillUse.skillSessionCount == 0 && rebirthOn) {
        sendAC(netSocket, playerGridX, playerGridY, AC_REBIRTH_OFF);
        if (itemSlotLock[REBIRTH_SLOT] > 0)
            itemSlotLock[REBIRTH_SLOT]--;
        rebirthOn = 0;
    }
}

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

int rebirthSkillIndex(int skill) { return rebirthOn ? skill + REBIRTH_OFFSET : skill; }

int rebirthTimePercent(int level)
{
    return level >= 0 && level < (int)kRebirthTimePercent.size() ? kRebirthTimePercent[static_cast<std::size_t>(level)]
                                                                 : FULL_TIME_PERCENT;
}

ACTION* startCraft(int skill, int recipe, int row)
{
    skillUse.produceRecipe = recipe;
    skillUse.produceRecipeId = skill >= 0 && skill < SKILL_COUNT && recipe >= 0 && recipe < RECIPE_COUNT
                                   ? recipeId(skillTable[skill].recipes[recipe])
                                   : -1;
    return openProduction(skill, row, PRODUCE_CRAFT);
}

ACTION* startItemSkill(int skill, int row) { return openProduction(skill, row, PRODUCE_ITEM_SKILL); }

ACTION* startDecorate(int skill, int row) { return openProduction(skill, row, PRODUCE_DECORATE); }
