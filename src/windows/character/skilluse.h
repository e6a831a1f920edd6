// Using the skills: the open skill uses and work steps that the skill,
// production, gathering and target-skill windows count, the rebirth switch
// they hold, and the requests those windows start with.
#pragma once

#include <cstdint>

struct ACTION;

// The production window's starting sub-modes.
enum ProduceMode : uint8_t {
    PRODUCE_CRAFT = 0,
    PRODUCE_ITEM_SKILL = 3,
    PRODUCE_DECORATE = 6,
};

// Working poses ("ACS") the work windows set.
enum WorkPose : int {
    POSE_NONE = 0,
    POSE_CRAFT = 9,
    POSE_CRAFT_215 = 10,
    POSE_APPRAISE = 11,
    POSE_REPAIR = 12,
    POSE_TARGET_SKILL = 13,
};

struct SKILL_USE {
    // Open skill uses (an ability list, each work window); the last one to
    // end ends rebirth.
    int skillSessionCount = 0;
    // Open work steps; rebirth cannot be switched while any is open.
    uint8_t skillWorkCount = 0;
    // Skill rows cannot be dragged while above 0.
    uint8_t skillRowLock = 0;
    // Open work windows that set a working pose.
    uint8_t workPoseCount = 0;
    // The opening effect of window 11 / 12 / 13 while it opens.
    ACTION* produceOpening = nullptr;
    ACTION* gatherOpening = nullptr;
    ACTION* targetSkillOpening = nullptr;
    // The production window's request.
    int produceSkill = 0;
    int produceRecipe = 0;
    int produceValue = 0;
    uint8_t produceMode = PRODUCE_CRAFT;
    int produceRecipeId = 0;
    // The target skill in use and its ability row (the gathering window's
    // ability row too).
    int targetSkill = 0;
    int workAbilityRow = 0;
};
extern SKILL_USE skillUse;

// Building the field or battle HUD starts the counters afresh.
void resetSkillSessions();
void beginSkillSession();
// The last open skill use ends rebirth ("AC" '>') and frees slot 7.
void endSkillSession();
void beginSkillWork();
void endSkillWork();
void raiseSkillRowLock();
void lowerSkillRowLock();
// A skill index as "TU" and "IR" send it: raised by 100 while rebirth is on.
int rebirthSkillIndex(int skill);

// The work time's percentage at a rebirth level (the status's "CP2" 15,
// 0-6); a level out of range counts as 100.
int rebirthTimePercent(int level);

// Open window 11 for crafting recipe position recipe, an item skill or the
// gem insertion, with the ability row; the opening effect.
ACTION* startCraft(int skill, int recipe, int row);
ACTION* startItemSkill(int skill, int row);
ACTION* startDecorate(int skill, int row);

// A recipe list waits this long for its "IR" answer before it asks again.
constexpr uint32_t RECIPE_ASK_RETRY_MS = 5000;
// While the skill window shows a recipe list whose recipes were sent for the
// other rebirth state, asks for them ("IR"): once per change, then again
// after RECIPE_ASK_RETRY_MS. Run every frame by the window loop.
void requestRecipeRefresh();
// Sends "IR" for a skill's recipes in the present rebirth state.
void askRecipeList(int skill);
// The item slot exchange swapped slots a and b (and their locks): the
// rebirth lock stays on slot 7.
void moveRebirthLock(int a, int b);

// The skill window's rows of modes 1 (abilities: used by category) and 2
// (recipes: crafting starts), and its rebirth button.
int onAbilityRow(int index, int flags);
int onRecipeRow(int index, int flags);
int toggleRebirth(int index, int flags);
