// Keyboard shortcuts, run by the window manager after the windows.
#pragma once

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
