// What the battle asks of the floors above it, and what it answers for the
// floors below. Each member is filled by the module that answers it, in that
// floor's install function; the game runs them all at start-up. A null
// member is skipped until then.
#pragma once

struct ACTION;

// The skill window's choices: a skill and its ability row; a technique
// (-1: the turn is passed).
using SkillChoiceCallback = void (*)(int skill, int row);
using TechChoiceCallback = void (*)(int tech);

struct BATTLE_HOOKS {
    // --- answered by the character windows
    // The battle's item window shows the item tooltip of an own slot (0-27)
    // at a page, and begins dragging an item (the flag allows dropping it on
    // the ground); the drag's result.
    void (*showItemTip)(int slot, int page);
    int (*beginItemDrag)(int slot, int dropAllowed);
    // The skill window's choosers: the skills usable this turn (then their
    // abilities), one skill's abilities, the battle pet's techniques and the
    // own combatant's; the opening effect.
    ACTION* (*openSkillSelect)(SkillChoiceCallback callback);
    ACTION* (*openSkillLevelSelect)(int skill, SkillChoiceCallback callback);
    ACTION* (*openPetSkillSelect)(TechChoiceCallback callback);
    ACTION* (*openBattlerSkillSelect)(TechChoiceCallback callback);
    // The skill command's second press: 1 when the window was asked to
    // close (an ability list goes back to the skills: 0).
    int (*closeSkillSelect)();
    // 1 while the skill window is open or opening; closing it outright.
    int (*isSkillWindowUp)();
    void (*closeSkillWindow)();
    // The target flags of a skill's ability row, and whether the player has
    // rebirth.
    int (*skillLevelTargetFlags)(int skill, int row);
    int (*hasRebirthAbility)();

    // --- answered by the game floor
    // The main loop's background mode, and one step of a screen transition
    // (1 when complete).
    void (*setBattleFrameMode)(int mode);
    int (*playBattleTransition)(int kind);
};
extern BATTLE_HOOKS battleHooks;

// Fills the hooks of the floors below that the battle answers.
void installBattleHooks();
