// Keyboard shortcuts, run by the window manager after the windows.
#pragma once

// What a shortcut asks of the floors above (runShortcutAction).
enum ShortcutAction : int {
    SC_BATTLE_SKILL,
    SC_BATTLE_ITEM,
    SC_BATTLE_PET,
    SC_OPEN_SKILL_WINDOW,
    SC_CHAT_TALLER,
    SC_CHAT_SHORTER,
    SC_CHAT_WIDER,
    SC_CHAT_NARROWER,
    SC_TOGGLE_PERMISSION,   // arg: duel, party chat, party join, card exchange, trade, guild invitation
    SC_REQUEST,             // arg: duel, watch battle, join party, card exchange, trade, guild invitation
    SC_PERFORM_GESTURE,     // arg: gesture
    SC_SELECT_GESTURE,      // arg: gesture-bar slot
    SC_TOGGLE_CHAT_BAR,
    SC_CHAT_SCROLL_UP,
    SC_CHAT_SCROLL_DOWN,
    SC_CLEAR_CHAT_LINES,
};

enum ShortcutMode : int {
    SHORTCUTS_ALT = 0,
    SHORTCUTS_STD = 1,
};

constexpr int CHAT_RANGE_MAX = 5;
constexpr int CHAT_RANGE_SHOW_FRAMES = 180;

extern int shortcutMode;

// Toggles a window: a close request when open, else its opening effect.
void toggleWindow(int id);
void handleShortcutKeys();
