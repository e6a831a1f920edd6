// What an NPC offers first: the menu window (52) of the server window types
// 5 (buy, sell), 16 (learn, forget), 27 (exchange) and 30 (hand over or
// receive), whose chosen label answers with its code; and the healer (type
// 19), a dialog box listing the injured of the player's side with the price
// of treating each.
#pragma once

#include <array>
#include <cstdint>

constexpr int MENU_ROWS = 5;
constexpr int MENU_ROW_SIZE = 81;
constexpr int MENU_ROW_BYTES = 20;
constexpr int MENU_TITLE_SIZE = 21;
constexpr int MENU_LABELS_MAX = 3;
constexpr int HEALER_MEMBERS = 6;
constexpr int HEALER_ENTRIES = HEALER_MEMBERS + 1;   // the last stands for the whole party
constexpr int HEALER_NAME_MAX = 16;

// Window 52.
enum ServerMenuControl : int {
    NM_TITLE = 0,
    NM_PICTURE = 1,
    NM_LABELS = 2,
    NM_COUNT = 3,
};

// A label: its text, whether it is in the GBK code page, its hint and the
// code its choice sends (0 sends nothing).
struct MENU_LABEL {
    const char* text = "";
    uint8_t gbk = 0;
    const char* hint = "";
    int code = 0;
};

struct SERVER_MENU {
    int type = -1;     // serverWindowType at the opening
    int picture = 0;   // the animation shown
    char title[MENU_TITLE_SIZE] = {};
    std::array<std::array<char, MENU_ROW_SIZE>, MENU_ROWS> rows{};
    int labelCount = 0;
    std::array<MENU_LABEL, MENU_LABELS_MAX> labels{};
    uint8_t active = 0;   // 1 from the opening until a new menu replaces this one
};
extern SERVER_MENU serverMenu;

struct HEALER_ENTRY {
    int level = 0;   // 0: no entry
    int health = 0;
    int cost = 0;
    char name[20] = {};
};

struct HEALER_STATE {
    std::array<HEALER_ENTRY, HEALER_ENTRIES> healerEntries{};
    int healerHealthSum = 0;
};
extern HEALER_STATE healer;

// Takes the menu (labels past three are dropped) for the server window type
// in use; an open menu closes without freeing the type; window 52 opens.
void openServerMenu(const char* title, int picture, const char* text, const MENU_LABEL* labels, int labelCount);
// The chosen label's code as "WN" (nothing for a code of 0 or a row outside
// the labels, -1 when the menu closes by walking away).
void onMenuChoice(int row);

// The healer from its request text (four fields an entry: level, health,
// name, cost); the button mask is not used.
void openHealer(int x, int y, int width, int height, int frameGraphic, int buttons, int windowNo, int objectId,
                const char* text);

int updateServerMenu(int input);
int drawServerMenu(int input);
int closeServerMenu();
int handleServerMenuLabels(int index, int flags);

// Starts the menu and the healer afresh, installs window 52 and registers
// the openers of types 5, 16, 19, 27 and 30.
void installServerMenuWindow();
