// The mail writing windows: normal mail (22) to a name card, a guild member,
// a mini-mail sender or a group, and pet mail (23), in which one of the
// player's pets carries the mail and maybe one bag item. Each mail sent is
// kept as the player's own mail in the partner's box; a window closed keeps
// its text for the same partner.
#pragma once

#include <array>

#include "ui/edit.h"
#include "ui/editline.h"

// Window 22.
enum MailWriteControl : int {
    MWW_CLOSE = 0,
    MWW_TEXT = 1,
    MWW_PET_MAIL = 2,
    MWW_SEND = 3,
    MWW_NAME = 4,
    MWW_RULE = 5,
    MWW_BACKDROP = 6,
    MWW_PANEL = 7,
    MWW_COUNT = 8,
};

// Window 23.
enum PetMailControl : int {
    PMW_CLOSE = 0,
    PMW_TEXT = 1,
    PMW_NORMAL_MAIL = 2,
    PMW_SEND = 3,
    PMW_SLOT_PICTURE = 4,
    PMW_ITEM_SLOT = 5,
    PMW_NAME = 6,
    PMW_PET_NAME = 7,
    PMW_PREV_PET = 8,
    PMW_NEXT_PET = 9,
    PMW_BACKDROP = 10,
    PMW_PANEL = 11,
    PMW_COUNT = 12,
};

constexpr int MAIL_TEXT_SIZE = 600;
constexpr int MAIL_PET_ROWS = 5;

// The partner written to (kind as MailReadKind: card, guild member,
// mini-mail sender; entry its index in that book), the pet mail's carrier
// (position in mailPets) and item (bag slot, its lock raised while held).
struct MAIL_TARGET {
    int kind = 0;
    int entry = 0;
    int petChoice = -1;
    int itemSlot = -1;
    int groupFlag = 0;
    char text[MAIL_TEXT_SIZE] = {};   // savedMailTarget only
};
extern MAIL_TARGET mailTarget;
extern MAIL_TARGET savedMailTarget;

struct MAIL_PET_ROW {
    int pet = 0;
    int eligible = 0;
};

struct MAIL_WRITE_WINDOW {
    EDIT_FIELD mailEdit{};
    EDIT_LINE_DESC mailEditDesc{};
    int mailPetCount = 0;
    std::array<int, MAIL_PET_ROWS> mailPets{};
    std::array<MAIL_PET_ROW, MAIL_PET_ROWS> mailPetRows{};
    // The writing window (22 or 23) whose text mailEdit holds and the
    // partner it was opened for; 0 while none is open.
    int editOwner = 0;
    MAIL_TARGET writingFor{};
};
extern MAIL_WRITE_WINDOW mailWriteWindow;

// Sets the partner (kind, entry, group flag) and opens window 22.
void openMailWriteWindow(int kind, int entry, int groupFlag);
// The reply of the reading window: as above for one partner, the pet mail's
// item let go first.
void replyToMail(int kind, int entry);
// The pet choice and item slot to none, the pet lists emptied (entering the world).
void resetMailSelection();
// The server swapped two item slots: the pet mail's item follows.
void moveMailItemSlot(int from, int to);

int updateMailWriteWindow(int input);
int updatePetMailWindow(int input);
int closeMailWriteWindow();
int closePetMailWindow();
int handleMailTextClick(int index, int flags);
int handleMailWriteButtons(int index, int flags);
int handlePetMailButtons(int index, int flags);
int handlePetMailItemSlot(int index, int flags);

// Starts the state afresh and installs windows 22 and 23.
void installMailWriteWindows();
