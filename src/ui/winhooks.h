// What the window system asks of the floors above it (the game floor
// installs these at start-up). A null hook is skipped.
#pragma once

struct ACTION;
struct EDIT_FIELD;

// The HUD of the field and of the battle.
extern void (*buildFieldHud)();
extern void (*rebuildFieldHud)();
extern void (*buildBattleHud)();

// Shortcut keys whose work lies above this floor (ShortcutAction); returns
// 0 when the action was refused (the chat cannot scroll further).
extern int (*runShortcutAction)(int action, int arg);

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
