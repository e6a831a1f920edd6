#include "battle/playback_seam.h"

#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/process.h"
#include "battle/shake.h"
#include "core/action.h"
#include "core/records.h"
#include "ui/mouse.h"

// Weak stand-ins: each gives way to the real definition of its module.
#define WEAK __attribute__((weak))

namespace {

constexpr int PET_STATE_BATTLE = 2;
constexpr uint32_t ACT_SELECTABLE = 0x8;
constexpr int PET_ROWS = 5;
constexpr int PET_TECHS = 10;

bool validTech(int petRow, int tech)
{
    return petRow >= 0 && petRow < PET_ROWS && tech >= 0 && tech < PET_TECHS && petTable[petRow].used;
}

} // namespace

// Until the playback exists every turn is over at once.
WEAK void startActionPlayback(const char*) {}
WEAK int isPlaybackDone()
{
    return PLAYBACK_TURN_OVER;
}

WEAK void initBattleScene()
{
    pCombatant.fill(nullptr);
    playbackEndFlag = 0;
    shakeOn = 0;
    shakeAmplitude = 0;
    slowMotionFlag = 0;
    copyPetGauges();
}

WEAK void finishBattleMovie() {}

WEAK void markCommandedCombatants() {}
WEAK void clearCommandedMarks() {}
WEAK void resetTargetSelection() {}

WEAK int setTargetChoice(int, int flags)
{
    return (flags & 0x1) ? 1 : 0;
}

// The first selectable combatant under the mouse, as a single target.
WEAK int pickBattleTarget()
{
    for (int i = 0; i < 20; i++) {
        ACTION* t = pCombatant[i];
        if (t && (t->flags & ACT_SELECTABLE) && t->dispNo == hoverDispNo)
            return i;
    }
    return -1;
}

WEAK int isTargetUnderMouse()
{
    return pickBattleTarget() >= 0 ? 1 : 0;
}

WEAK int findBattlePet()
{
    for (int i = 0; i < PET_ROWS; i++)
        if (petTable[i].used && petTable[i].state == PET_STATE_BATTLE)
            return i;
    return -1;
}

WEAK int walkInCombatants()
{
    return 1;
}
WEAK void turnAmbushedSide() {}
WEAK int countUndecidedCombatants()
{
    int n = 0;
    for (int i = 0; i < 20; i++)
        if (COMBATANT* c = combatantOf(pCombatant[i]))
            n += (c->statusFlags & CST_STAYS_4) ? 1 : 0;
    return n;
}
WEAK void drawCombatantNames() {}
WEAK void setKnownFlag(int) {}
WEAK void drawBattleGauge(ACTION*) {}

WEAK void setRiderSprite(ACTION*, int) {}
WEAK void setSecondSprite(ACTION*, int) {}
WEAK ACTION* attachFollower(ACTION*, int, int, uint8_t)
{
    return nullptr;
}
WEAK ACTION* attachCompanion(ACTION*, int)
{
    return nullptr;
}
WEAK ACTION* attachFlatMark(ACTION*, int)
{
    return nullptr;
}
WEAK void attachBattleEffect(ACTION*, int) {}
WEAK void setVariantMarks(ACTION*, int) {}
WEAK void showFieldNotice(int) {}

WEAK void openBattleSkillList(int, BattleListCallback) {}
WEAK int isSkillWindowOpen()
{
    return 0;
}
WEAK int askSkillWindowClose()
{
    return 1;
}
WEAK int skillLevelTargetFlags(int, int)
{
    return 0;
}
WEAK int petTechTargetFlags(int petRow, int tech)
{
    return validTech(petRow, tech) ? petTable[petRow].techs[tech].valueT6 : 0;
}
WEAK int petTechFpCost(int petRow, int tech)
{
    return validTech(petRow, tech) ? petTable[petRow].techs[tech].valueT7 : 0;
}
WEAK const char* petTechName(int petRow, int tech)
{
    return validTech(petRow, tech) ? petTable[petRow].techs[tech].name : "";
}
WEAK int hasRebirthAbility()
{
    return 0;
}
