// The guild title window (55): a master gives a member of the roster one of
// the guild's titles 1-31, ten shown at a time, and sends it with "BGT".
#pragma once

// Window 55.
enum GuildTitleControl : int {
    GTW_NAME = 0,   // 0-9: names of the shown titles
    GTW_MEMBER = 10,
    GTW_CANCEL = 11,
    GTW_SET = 12,
    GTW_THUMB = 13,
    GTW_TRACK = 14,
    GTW_UP = 15,
    GTW_DOWN = 16,
    GTW_WHEEL = 17,
    GTW_BAR_FRAME = 18,
    GTW_ROW = 19,   // 19-28: row areas
    GTW_COUNT = 29,
};

constexpr int GUILD_TITLE_ROWS = 10;
constexpr int GUILD_TITLE_LAST_FIRST = 21;   // the last page shows titles 22-31

// Kept for the whole run; an opening for a member replaces the member and
// the chosen row.
struct GUILD_TITLE_WINDOW {
    int titleMemberKey = -1;
    int titleMemberIndex = -1;   // into guildMembers, for the name line
    int chosenTitleRow = -1;     // title index - 1
    int titleListFirst = 0;      // first shown row, 0-21
};
extern GUILD_TITLE_WINDOW guildTitleWindow;

// The window for the member on card k (0-2) of the address book's detail
// view: his current title chosen. A card without a member in use opens
// nothing.
void openTitleWindowForCard(int k);

int updateGuildTitleWindow(int input);
int drawGuildTitleWindow(int input);

// Starts the state afresh and installs window 55.
void installGuildTitleWindow();
