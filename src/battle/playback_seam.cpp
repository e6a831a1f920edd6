/*
 * Answers questions about pet techniques from petTable. Each lookup passes one shared check of
 * range and row use first, so a bad index reads as 0, an empty name or -1.
 */
#include "battle/playback_seam.h"

#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/process.h"
#include "battle/shake.h"
#include "core/action.h"
#include "core/records.h"
#include "ui/mouse.h"

namespace {

constexpr int PET_ROWS = 5;
constexpr int PET_TECHS = 10;

bool validTech(int petRow, int tech)
{
    return petRow >= 0 && petRow < PET_ROWS && tech >= 0 && tech < PET_TECHS && petTable[petRow].used;
}

}   // namespace

int petTechTargetFlags(int petRow, int tech)
{
    return validTech(petRow, tech) ? petTable[petRow].techs[tech].valueT6 : 0;
}
int petTechFpCost(int petRow, int tech) { return validTech(petRow, tech) ? petTable[petRow].techs[tech].valueT7 : 0; }
const char* petTechName(int petRow, int tech)
{
    return validTech(petRow, tech) ? petTable[petRow].techs[tech].name : "";
}
int petTechListPosition(int petRow, int tech)
{
    if (!validTech(petRow, tech))
        return -1;
    // techOrder is searched for the tech, not indexed by it: with techOrder[3].index at 7, tech 7
    // gives 3.
    for (int k = 0; k < PET_TECHS; k++)
        if (petTable[petRow].techOrder[k].index == tech)
            return k;
    return -1;
}
