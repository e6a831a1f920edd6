// What the window system asks of the floors above it (the game floor
// installs these at start-up). A null hook is skipped.
#pragma once

struct ACTION;
struct EDIT_FIELD;

// Sends "AC" with the player's cell and action code '>' (rebirth ends);
// returns the sender's result.
extern int (*sendRebirthEnd)();
// 1 when the last battle raised any level.
extern int (*checkAnyLevelUp)();
// The skill window rebuilds its recipe list.
extern void (*requestRecipeRefresh)();

// Chat views drawn by edit-line and chat-log controls, and the focus going
// back to the chat input line.
extern void (*drawChatInput)(EDIT_FIELD* field);
extern void (*drawChatInputWide)(EDIT_FIELD* field, int width);
extern void (*drawChatLog)(int x, int y);
extern void (*setChatInputFocus)();
// The player's own field character (null none).
extern ACTION* (*getPlayerChara)();

// The HUD of the field and of the battle.
extern void (*buildFieldHud)();
extern void (*rebuildFieldHud)();
extern void (*buildBattleHud)();

// Start-up, world entry and leaving: the state and files owned by the
// windows of the floors above.
extern void (*readCategoryFile)();
extern void (*resetWindowOwnedStates)();
extern void (*writeSocialFiles)();

// Shortcut keys whose work lies above this floor (ShortcutAction); returns
// 0 when the action was refused (the chat cannot scroll further).
extern int (*runShortcutAction)(int action, int arg);
// A result window of the battle opened (the field forgets it came back
// from a battle).
extern void (*resultWindowOpened)();

// The system menu's return to the town's log-in point: sends "CharLoginGate"
// and marks the coming map change as that return.
extern void (*returnToTown)();
// List selection (window 44) closes when the player walks away from the
// cell where it opened: the cell is remembered, then tested each frame
// (1 = at least dx or dy cells away).
extern void (*markWalkOrigin)();
extern int (*walkedAway)(int dx, int dy);

// The field HUD's neighbours above this floor.
// Requests of the action menu, the permission buttons and the gestures.
enum HudRequest : int {
    HREQ_DUEL,           // "DU" x, y
    HREQ_WATCH,          // "LB" x, y
    HREQ_PARTY,          // "PR" x, y, 1 join / 0 leave
    HREQ_CARD,           // "AAB" x, y
    HREQ_TRADE,          // "TRPL"
    HREQ_GUILD_INVITE,   // "AGM" x, y
    HREQ_PERMISSIONS,    // "FS" permission word
    HREQ_GESTURE,        // "AC" x, y, action code
};
extern int (*sendHudRequest)(int request, int a, int b, int c);
// Battle: whether the skill (0), item (1) or pet (2) command can be chosen
// now: -1 it can, 0 it cannot. Unset: -1.
extern int (*canChooseBattleCommand)(int which);
// The own combatant's points; 0 when there is none.
extern int (*getOwnCombatantPoints)(int* lp, int* maxLp, int* fp, int* maxFp);
// Forgets the item-target state (not in battle), the skill sessions and the
// trade's pet preview.
extern void (*resetHudWindowStates)(int battle);
// The row of the pet windows and, when not -1, their opening mode.
extern void (*setPetWindowRow)(int row, int openMode);
// The mail that the reading window (40) opens on.
extern void (*setMailReadTarget)(int kind, int index);
// 1 when the player's own guild title allows inviting.
extern int (*canInviteToGuild)();
// The cell the walk-away test of walkedAway measures from.
extern void (*markWalkOriginAt)(int cellX, int cellY);
