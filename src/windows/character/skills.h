// The skill window (10): the skill list, one skill's abilities and a
// production ability's recipes for the field (modes 0-2), and the battle's
// choosers of a skill, its ability and a pet's or the own combatant's
// technique (modes 3-6). Skill rows are reordered by dragging ("SKSW").
#pragma once

#include <array>
#include <cstdint>

#include "battle/hooks.h"
#include "core/records.h"

struct ACTION;
struct WINDOW;

// Window 10.
enum SkillWindowControl : int {
    SKW_CLOSE = 0,
    SKW_JOB = 1,
    SKW_NAME = 2,
    SKW_SLOTS = 3,
    SKW_BACK = 4,
    SKW_EXP = 5,
    SKW_REBIRTH = 6,
    SKW_FP = 7,
    SKW_PASS = 8,
    SKW_LEVEL = 9,
    SKW_THUMB = 10,
    SKW_TRACK = 11,
    SKW_UP = 12,
    SKW_DOWN = 13,
    SKW_PAGE_UP = 14,
    SKW_PAGE_DOWN = 15,
    SKW_WHEEL = 16,
    SKW_ROW = 17,   // 17-26
    SKW_BACKGROUND = 27,
    SKW_PANEL = 28,
    SKW_SIDE = 29,
    SKW_COUNT = 30,
};
constexpr int SKILL_ROWS_SHOWN = 10;
static_assert(SKW_ROW + SKILL_ROWS_SHOWN == SKW_BACKGROUND);

enum SkillWindowMode : int {
    SKM_SKILLS = 0,
    SKM_ABILITIES = 1,
    SKM_RECIPES = 2,
    SKM_BATTLE_SKILLS = 3,
    SKM_ABILITY_SELECT = 4,
    SKM_PET_TECHS = 5,
    SKM_OWN_TECHS = 6,
};

// The drag kind of a skill row.
constexpr int DRAG_SKILL_ROW = 4;

// Skill categories.
enum SkillCategory : int {
    SKILL_CAT_BATTLE = 0,
    SKILL_CAT_PRODUCTION = 1,
    SKILL_CAT_ITEM_SKILL = 2,
    SKILL_CAT_TARGET = 3,
    SKILL_CAT_GATHER = 4,
    SKILL_CAT_RIDING = 5,
};

// The row states the row routines draw.
enum SkillRowState : int {
    SKR_NORMAL = 0,
    SKR_PRESSED = 1,
    SKR_HOVERED = 2,
};
// An ability row drawn with the battle's colouring (FP short: colour 6).
constexpr int ABILITY_ROW_BATTLE = 100;

// The window's state; kept while it is closed.
struct SKILL_WINDOW {
    int skillWindowMode = SKM_SKILLS;
    int skillWindowSkill = 0;
    int recipeAbilityRow = 0;
    int skillListTop = 0;
    int skillListMax = 0;
    int hoveredSkillRow = -1;
    // skillOrder positions of the skills listed in battle, ended by -1.
    std::array<int8_t, SKILL_COUNT + 1> battleSkillList{};
    SkillChoiceCallback skillResultCallback = nullptr;
    TechChoiceCallback techResultCallback = nullptr;
    // The opening effect while the window opens.
    ACTION* opening = nullptr;
    // The last recipe request ("IR"): its skill, rebirth state and tick.
    int recipeAskSkill = -1;
    int recipeAskRebirth = 0;
    uint32_t recipeAskTick = 0;
};
extern SKILL_WINDOW skillWindow;

// Openers: each sets the mode (and callback) and opens the window anew;
// the opening effect.
ACTION* openSkillWindow();
ACTION* openSkillSelect(SkillChoiceCallback callback);
ACTION* openSkillLevelSelect(int skill, SkillChoiceCallback callback);
ACTION* openPetSkillSelect(TechChoiceCallback callback);
ACTION* openBattlerSkillSelect(TechChoiceCallback callback);
// The battle menu's second press: 1 when the window was asked to close; in
// mode 4 it goes back to the skill list (0).
int closeSkillSelect();
// Open or opening.
int isSkillWindowUp();
// Closes the window and drops its opening effect.
void closeSkillWindowNow();

// Mode set-ups on the open window w.
void setupSkillList(WINDOW* w, int skill);
void setupAbilityList(WINDOW* w, int position);
void setupRecipeList(WINDOW* w, int row);
void setupBattleSkillList(WINDOW* w, int skill);
void setupAbilitySelect(WINDOW* w, int value, int flag);
void setupPetTechList(WINDOW* w);
void setupBattlerTechList(WINDOW* w);

// Row drawing at screen (x, y) in a SkillRowState.
void drawSkillRow(int x, int y, int state, int position, int bright, int layer, int prio, uint32_t colorWord);
void drawAbilityRow(int x, int y, int state, int row, int layer, int prio, uint32_t colorWord);
void drawRecipeRow(int x, int y, int state, int position, int layer, int prio, uint32_t colorWord);
void drawPetTechRow(int x, int y, int state, int position, int layer, int prio, uint32_t colorWord);
void drawBattlerTechRow(int x, int y, int state, int position, int layer, int prio, uint32_t colorWord);
// The row's state from its mouse flags (pressed only when allowed).
int skillRowState(int flags, bool pressable = true);
// Draws the row of control index in the window being run.
void drawRowAtControl(int index, int state,
                      void (*draw)(int x, int y, int state, int item, int layer, int prio, uint32_t colorWord),
                      int item);

// The hint of a usable ability or technique (GBK).
extern const char kSkillUseLevelHint[];

// The skill of a skillOrder position when it is present, else -1.
int skillAtPosition(int position);
// The target flags of a skill's ability row; 0 for a bad one.
int skillLevelTargetFlags(int skill, int row);
// 1 when the player has rebirth (the status's rebirth value is not 0).
int hasRebirthAbility();

int updateSkillWindow(int input);
int drawSkillWindow(int input);
int closeSkillWindow();
int onSkillWindowBack(int index, int flags);
int onSkillScrollArrow(int index, int flags);
int onSkillPage(int index, int flags);
int onSkillThumb(int index, int flags);
int onSkillWheel(int index, int flags);
int onSkillRow(int index, int flags);
int onBattleSkillRow(int index, int flags);
int onAbilitySelectRow(int index, int flags);
int onPetTechSelectRow(int index, int flags);
int onBattlerTechRow(int index, int flags);
int onPassTurn(int index, int flags);

// Starts the state afresh, installs window 10 and answers the skill hooks
// of the ui and battle floors.
void installSkillWindow();
