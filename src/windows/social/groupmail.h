// The group-mail addressees (49): beside the normal mail window in group
// mode, the name cards, the guild members or the guild's titles, seven rows
// a page, each chosen by hand or all online ones at once. The send of
// window 22 writes to every chosen entry of the group shown.
#pragma once

#include <array>

// Window 49.
enum GroupMailControl : int {
    GPM_CLOSE = 0,
    GPM_UP = 1,
    GPM_DOWN = 2,
    GPM_THUMB = 3,
    GPM_TRACK = 4,
    GPM_WHEEL = 5,
    GPM_PAGE_UP = 6,
    GPM_PAGE_DOWN = 7,
    GPM_GROUP_PREV = 8,
    GPM_GROUP_NEXT = 9,
    GPM_TITLE = 10,
    GPM_SUBTITLE = 11,
    GPM_ROW_NAME = 12,   // 12-18
    GPM_CHOOSE_ALL = 19,
    GPM_ROW_CHECK = 20,   // 20-26
    GPM_RULE = 27,
    GPM_ROW_FRAME = 28,   // 28-34
    GPM_BACKDROP = 35,
    GPM_PANEL = 36,
    GPM_COUNT = 37,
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
