// Character selection (process 3): the two slots, log-in, deletion and the
// look of each slot.
#pragma once

#include <array>

struct ACTION;
struct CHAR_LIST_DATA;

enum CharSelectSub : int {
    CHARSEL_ENTRY = 0,
    CHARSEL_LIST = 1,
    CHARSEL_MAINTENANCE = 2,
    CHARSEL_LIST_FAILED = 4,
    CHARSEL_LIST_FAILED_MSG = 5,
    CHARSEL_MAINTENANCE_MSG = 6,
    CHARSEL_EDITION = 9,
    CHARSEL_FIGURES = 10,
    CHARSEL_SLOTS = 11,
    CHARSEL_DELETE_WARNING = 12,
    CHARSEL_DELETE_QUESTION = 13,
    CHARSEL_DELETING = 14,
    CHARSEL_DELETE_FAILED = 15,
    CHARSEL_DELETE_FAILED_MSG = 16,
    CHARSEL_GUILD_LEADER = 21,
};

// drawCharSlot's answers.
enum SlotAction : int {
    SLOT_NONE = -1,
    SLOT_CREATE = 0,
    SLOT_LOGIN = 1,
    SLOT_DELETE = 2,
    SLOT_LOOK_PREV = 3,
    SLOT_LOOK_NEXT = 4,
    SLOT_LOOKSET_LEFT = 5,
    SLOT_LOOKSET_RIGHT = 6,
};

// The default figure and its animation; also what a look outside the 14
// looks shows.
constexpr int DEFAULT_LOOK_GRAPHIC = 33100;
constexpr int DEFAULT_FIGURE_ANIME = 100900;

constexpr int LOOK_COUNT = 14;
// Offsets of the 14 looks' animations from their row's base.
constexpr std::array<int, LOOK_COUNT> lookAnimeOffset = {2,   27,  52,  77,  102, 127, 152,
                                                         252, 277, 302, 327, 352, 377, 402};

struct CHAR_SELECT_STATE {
    ACTION* slotFigure[2]{};
    int chosenLookGraphic = 0;
    ACTION* ctrlHintBox = nullptr;
    int charSelectEdition = -1;
    // The character-list and deletion failures shown in the message box,
    // and whether the text is GBK.
    const char* charSelectMessage = "";
    int charSelectMessageGbk = 0;
};
extern CHAR_SELECT_STATE charSelectState;

int drawCharSlot(int slot, int inactive);
void makeSlotFigure(int slot);
// The figure's animation for a portrait; fixes up lookSet as the figure needs.
int getSlotFigureAnime(int* lookGraphic, int* lookSet);
// The numbering class 0-2 of a portrait, or -1 for none.
int getLookClass(int lookGraphic);
// Buttons 3 and 4: the portrait moved one numbering back (-1) or on (+1).
void cycleSlotLook(CHAR_LIST_DATA& c, int step);
// The boxes' texts for a failed list or deletion, by the progress box result.
const char* getCharListFailText(int result);
// The list failure texts are cp949 but the "already online" one.
bool isCharListFailTextGbk(int result);
const char* getCharDeleteFailText(int result);
// What the sub-states do with their boxes' answers.
void takeCharListResult(int result);
// The delete question's 1 Yes or 2 No: Yes counts only with Ctrl held.
void takeDeleteAnswer(int answer);
void takeCharDeleteResult(int result);
