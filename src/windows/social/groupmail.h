// The group-mail addressees (49): beside the normal mail window in group
// mode, the name cards, the guild members or the guild's titles, seven rows
// a page, each chosen by hand or all online ones at once. The send of
// window 22 writes to every chosen entry of the group shown.
#pragma once

#include <array>

// Window 49.
enum GroupMailControl : int {
    GMW_CLOSE = 0,
    GMW_UP = 1,
    GMW_DOWN = 2,
    GMW_THUMB = 3,
    GMW_TRACK = 4,
    GMW_WHEEL = 5,
    GMW_PAGE_UP = 6,
    GMW_PAGE_DOWN = 7,
    GMW_GROUP_PREV = 8,
    GMW_GROUP_NEXT = 9,
    GMW_TITLE = 10,
    GMW_SUBTITLE = 11,
    GMW_ROW_NAME = 12,   // 12-18
    GMW_CHOOSE_ALL = 19,
    GMW_ROW_CHECK = 20,   // 20-26
    GMW_RULE = 27,
    GMW_ROW_FRAME = 28,   // 28-34
    GMW_BACKDROP = 35,
    GMW_PANEL = 36,
    GMW_COUNT = 37,
};

enum GroupMailGroup : int {
    GROUP_MAIL_CARDS = 0,
    GROUP_MAIL_MEMBERS = 1,
    GROUP_MAIL_TITLES = 2,
    GROUP_MAIL_GROUPS = 3,
};

constexpr int GROUP_MAIL_ROWS = 7;
constexpr int GROUP_MAIL_LIST_SIZE = 200;

struct GROUP_MAIL_WINDOW {
    int groupMailGroup = GROUP_MAIL_CARDS;
    // Card, member or title numbers in display order; -1 an empty position.
    std::array<int, GROUP_MAIL_LIST_SIZE> groupMailList{};
    std::array<int, GROUP_MAIL_LIST_SIZE> groupMailChosen{};
    int groupMailCount = 0;
    int groupMailTop = 0;
    std::array<int, GROUP_MAIL_LIST_SIZE> recipientOrder{};
    int recipientOrderKind = 0;
    int chooseAllPressed = 0;   // the choose-all button shows its pressed look
};
extern GROUP_MAIL_WINDOW groupMailWindow;

// The group's recipients listed afresh, every choice cleared.
void buildGroupMailList(int group);
void clearGroupMailList();
// The listed position's recipient (card, member or title number), -1 when
// the position holds none or lies outside the list.
int groupMailRecipient(int pos);

int updateGroupMailWindow(int input);
int drawGroupMailWindow(int input);
int closeGroupMailWindow();

// Starts the state afresh and installs window 49.
void installGroupMailWindow();
