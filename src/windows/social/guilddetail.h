// The guild detail window (48): the guild's names, its three texts and its
// 32 titles with five permission bits each, seven rows at a time. A master
// edits the names, the title names and the bits and sends them ("GI" for a
// name, "GT" per changed title); everybody else reads them.
#pragma once

#include "core/guild.h"
#include "ui/edit.h"
#include "ui/editline.h"

// Window 48.
enum GuildDetailControl : int {
    GDW_EDIT_NAME = 0,
    GDW_EDIT_HOUSE = 1,
    GDW_EDIT_TITLE = 2,   // 2-8: title names of rows 0-6
    GDW_NAME = 9,
    GDW_HOUSE = 10,
    GDW_TITLE = 11,   // 11-17
    GDW_BIT = 18,     // 18-52: row r, column c at GDW_BIT + 5 * r + c
    GDW_MASTER_MARK = 53,
    GDW_TEXT = 54,        // 54-56: the three guild texts
    GDW_ROW_FRAME = 57,   // 57-63
    GDW_CHANGE_NAME = 64,
    GDW_CHANGE_HOUSE = 65,
    GDW_UP = 66,
    GDW_DOWN = 67,
    GDW_THUMB = 68,
    GDW_TRACK = 69,
    GDW_WHEEL = 70,
    GDW_CLOSE = 71,
    GDW_CHANGE_TITLES = 72,
    GDW_BACKDROP = 73,
    GDW_PANEL = 74,
    GDW_SIDE = 75,
    GDW_COUNT = 76,
};

constexpr int GUILD_DETAIL_ROWS = 7;
constexpr int GUILD_DETAIL_LAST_TOP = GUILD_TITLE_COUNT - GUILD_DETAIL_ROWS;   // 25
constexpr int GUILD_BIT_COLUMNS = 5;
constexpr int GUILD_EDIT_LINES = 9;
constexpr int GUILD_EDIT_NAME_SIZE = 48;

// What the shared edit field is editing besides a title 0-31.
enum GuildDetailEditing : int {
    GUILD_EDITING_NONE = -1,
    GUILD_EDITING_NAME = 32,
    GUILD_EDITING_HOUSE = 33,
};

// The permission box of row r, column c.
constexpr int guildBitControl(int r, int c) { return GDW_BIT + GUILD_BIT_COLUMNS * r + c; }

// The edited copies live while the window is open and are taken afresh at
// each opening.
struct GUILD_DETAIL_WINDOW {
    char editGuildName[GUILD_EDIT_NAME_SIZE] = {};
    char editGuildHouseName[GUILD_EDIT_NAME_SIZE] = {};
    GUILD_TITLE editGuildTitles[GUILD_TITLE_COUNT] = {};
    int guildDetailTop = 0;   // first title shown, 0-25
    int guildDetailEditing = GUILD_EDITING_NONE;
    EDIT_FIELD guildEditField{};
    EDIT_LINE_DESC guildEditDescs[GUILD_EDIT_LINES] = {};
};
extern GUILD_DETAIL_WINDOW guildDetailWindow;

// Flags window 48 for closing and plays its sound; 0 when it is not open.
int closeGuildDetailWindow();

int updateGuildDetailWindow(int input);
int drawGuildDetailWindow(int input);

// Starts the state afresh, installs window 48 and answers
// closeGuildDetailWindow.
void installGuildDetailWindow();
