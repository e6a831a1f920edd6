// What the ui floor asks of the floors above it, and what it answers for
// the floors below. Each member is filled by the module that answers it, in
// that floor's install function; the game runs them all at start-up. A null
// member is skipped (or answers 0) only until then.
#pragma once

#include <cstdint>

struct ACTION;
struct EDIT_FIELD;

struct UI_HOOKS {
    // --- answered by the field
    // The player's own field character (null none).
    ACTION* (*getPlayerChara)();
    // The field object table: 1 when an in-use object whose task stands on the
    // cell has a kind bit in the mask (and, for the With/Without forms, has one
    // / none of the flag bits and state bits; 0 = not tested).
    int (*fieldObjectAt)(int cellX, int cellY, int kindMask);
    int (*fieldObjectAtWith)(int cellX, int cellY, int kindMask, int flagBits, int stateBits);
    int (*fieldObjectAtWithout)(int cellX, int cellY, int kindMask, int flagBits, int stateBits);
    // The own character: 1 while it rides a mount; its model's graphic number
    // (unset: the status record's graphic number); the motion it shows.
    int (*playerRidesMount)();
    int (*playerModelGraphic)();
    void (*showPlayerMotion)(int motion);
    // The extra value of an item lying on the ground.
    int (*getFieldItemValue)(const ACTION* task);
    // Sends "AC" with the player's cell and action code '>' (rebirth ends);
    // returns the sender's result.
    int (*sendRebirthEnd)();

    // --- answered by the battle
    // 1 when the last battle raised any level.
    int (*checkAnyLevelUp)();
    // Whether the skill (0), item (1) or pet (2) command can be chosen now:
    // -1 it can, 0 it cannot. Unset: -1.
    int (*canChooseBattleCommand)(int which);
    // The battle's skill, item and pet commands.
    void (*chooseBattleSkill)();
    void (*chooseBattleItem)();
    void (*chooseBattlePet)();
    // The own combatant's points; 0 when there is none.
    int (*getOwnCombatantPoints)(int* lp, int* maxLp, int* fp, int* maxFp);
    // The hovered combatant's battle position and flag word, and the
    // player's own position; false when the task is no combatant.
    bool (*getCombatantHoverInfo)(const ACTION* task, int* position, uint32_t* flagWord, int* ownPosition);

    // --- answered by the net floor
    // Requests of the action menu, the permission buttons and the gestures
    // (HudRequest); the sender's result.
    int (*sendHudRequest)(int request, int a, int b, int c);
    // Reports a position clicked too often to the server.
    int (*sendClickReport)();
    // Sends a finished chat line in a colour.
    void (*sendChatLineHook)(const char* text, int color);
    // The selected server's display name.
    const char* (*noticeServerName)();

    // --- answered by the server's windows
    // List selection (window 44) closes when the player walks away from the
    // cell where it opened: the cell is remembered, then tested each frame
    // (1 = at least dx or dy cells away).
    void (*markWalkOrigin)();
    int (*walkedAway)(int dx, int dy);
    // The cell the walk-away test of walkedAway measures from.
    void (*markWalkOriginAt)(int cellX, int cellY);
    // Forgets the item-target state (not in battle), the skill sessions and the
    // trade's pet preview.
    void (*resetHudWindowStates)(int battle);

    // --- answered by the character windows
    // Opens the skill window (10) in its full-list mode; an open one stays.
    void (*openSkillWindow)();
    // The skill window rebuilds its recipe list.
    void (*requestRecipeRefresh)();
    // The row of the pet windows and, when not -1, their opening mode.
    void (*setPetWindowRow)(int row, int openMode);

    // --- answered by the social windows
    // Chat views drawn by edit-line and chat-log controls, and the focus going
    // back to the chat input line.
    void (*drawChatInput)(EDIT_FIELD* field);
    void (*drawChatInputWide)(EDIT_FIELD* field, int width);
    void (*drawChatLog)(int x, int y);
    void (*setChatInputFocus)();
    // The chat line's visible width in bytes; unset, the chat input's bytes
    // per line.
    int (*chatLineCharsHook)();
    // The chat window forgets its lines and scroll position.
    void (*chatLinesClearedHook)();
    // The chat window one line taller or shorter, one unit wider or narrower
    // (applied by its next layout).
    void (*growChatHeight)();
    void (*shrinkChatHeight)();
    void (*growChatWidth)();
    void (*shrinkChatWidth)();
    // Closes the chat bar shown and opens the other form (35 full, 57 collapsed).
    void (*toggleChatBar)();
    // The chat view one line older (+1) or newer (-1); 0 when it already
    // shows the oldest or the newest line.
    int (*stepChatScroll)(int step);
    // Start-up, world entry and leaving: the state and files owned by the
    // windows of the floors above.
    void (*readCategoryFile)();
    void (*resetWindowOwnedStates)();
    void (*writeSocialFiles)();
    // The mail that the reading window (40) opens on.
    void (*setMailReadTarget)(int kind, int index);
    // 1 when the player's own guild title allows inviting.
    int (*canInviteToGuild)();
    // The server swapped two own item slots: the slots the windows hold (the
    // guild monster's food, a pet mail's item) follow their items.
    void (*itemSlotsSwapped)(int a, int b);

    // --- answered by the game floor
    // A result window of the battle opened (the field forgets it came back
    // from a battle).
    void (*resultWindowOpened)();
    // The system menu's return to the town's log-in point: sends "CharLoginGate"
    // and marks the coming map change as that return.
    void (*returnToTown)();
};
extern UI_HOOKS uiHooks;

// Fills the hooks of the floors below that the ui floor answers.
void installUiHooks();
