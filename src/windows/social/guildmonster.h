// The guild monster window (51), opened by the server for the monster on
// the map (server window type 32): the monster's name and a scrollable
// description, feeding it with a bag item dropped on the window and renaming
// it by the guild master. It answers with "WN": "I|slot", "N|name" and "C"
// as it closes while the server still holds the type.
#pragma once

#include <array>

#include "ui/edit.h"
#include "ui/editline.h"
#include "ui/window.h"

struct ACTION;

enum GuildMonsterControl : int {
    GMW_MESSAGE = 0,
    GMW_CLOSE = 1,
    GMW_NAME_AREA = 2,
    GMW_NAME = 3,
    GMW_NAME_EDIT = 4,
    GMW_LINE = 5,   // 5-13: the description lines shown
    GMW_THUMB = 14,
    GMW_TRACK = 15,
    GMW_LINE_UP = 16,
    GMW_LINE_DOWN = 17,
    GMW_PAGE_UP = 18,
    GMW_PAGE_DOWN = 19,
    GMW_WHEEL = 20,
    GMW_RENAME = 21,
    GMW_FEED = 22,
    GMW_FOOD_SLOT = 23,
    GMW_BACKDROP = 24,
    GMW_PICTURE = 25,
    GMW_COUNT = 26,
};

constexpr int GUILD_MONSTER_TYPE = 32;
constexpr int GUILD_MONSTER_LINES_SHOWN = 9;
constexpr int GUILD_MONSTER_LINE_BYTES = 30;
// Each server field is read up to this many bytes.
constexpr int GUILD_MONSTER_FIELD_SIZE = 1023;
// A description of that size ends at most this many lines (one per byte
// when it is all newlines, plus the last).
constexpr int GUILD_MONSTER_LINE_MAX = GUILD_MONSTER_FIELD_SIZE + 1;
// The rename field's bytes.
constexpr int GUILD_MONSTER_NAME_EDIT_BYTES = 16;
constexpr int GUILD_MONSTER_MESSAGE_SIZE = 128;

struct GUILD_MONSTER_WINDOW {
    int guildMonsterWindowNo = 0, guildMonsterWindowObj = 0;
    // Cut to what the name's text control holds.
    char guildMonsterName[CTL_TEXT_SIZE] = {};
    std::array<std::array<char, GUILD_MONSTER_LINE_BYTES + 1>, GUILD_MONSTER_LINE_MAX> guildMonsterLines{};
    int guildMonsterLineCount = 0;
    int guildMonsterTop = 0;
    // The bag slot lying in the window as food (its lock raised), -1 none.
    int guildMonsterFoodSlot = -1;
    // 1: closing sends "C"; 0 once the server no longer holds the type.
    int guildMonsterReply = 0;
    char guildMonsterMessage[GUILD_MONSTER_MESSAGE_SIZE] = {};
    EDIT_FIELD guildMonsterNameField{};
    EDIT_LINE_DESC guildMonsterNameDesc{};
};
extern GUILD_MONSTER_WINDOW guildMonsterWindow;

// Type 32: keeps the number and object, reads the text and opens window 51;
// null, opening nothing, when the text has no second field.
ACTION* openGuildMonsterWindow(int windowNo, int objectId, const char* text);
// A further type-32 text while window 51 is open: the name and the lines
// anew; the number and object stay.
void refreshGuildMonsterWindow(const char* text);
// The server swapped two own item slots: the food follows its item.
void moveGuildMonsterFoodSlot(int from, int to);

int updateGuildMonsterWindow(int input);
int drawGuildMonsterWindow(int input);
int closeGuildMonsterWindow();

// Starts the window afresh, installs window 51 and registers type 32.
void installGuildMonsterWindow();
