// The pet pages (windows 16 status, 17 detail, 18 skills): one pet each, the
// petOrder row petWindows.shownRow (petlist.h). They rename ("KN") and
// release ("DP") it, step to the other pets, turn its figure, spend its
// points ("PLVUP") and reorder its techniques ("PSSW").
#pragma once

struct PET_DATA;

// The controls every page has.
enum PetPageControl : int {
    PP_EDIT = 0,
    PP_CLOSE = 1,
    PP_PAGE = 2,   // 2-4: status, detail, skills
    PP_RENAME = 5,
    PP_RELEASE = 6,
    PP_PREV = 7,
    PP_NEXT = 8,
    PP_FIRST_OWN = 9,
};
constexpr int PET_PAGES = 3;

// Window 16.
enum PetStatusControl : int {
    PST_NAME = PP_FIRST_OWN,
    PST_HEALTH = 10,
    PST_EXP = 11,
    PST_LP = 12,
    PST_FP = 13,
    PST_FAMILY = 14,
    PST_VALUE = 15,
    PST_SLOTS = 16,
    PST_PAGE_NO = 17,
    PST_LEVEL = 18,
    PST_FIGURE = 19,
    PST_BAR = 20,    // 20-59: four bars of ten segments
    PST_BACK = 60,   // 60-62
    PST_TURN = 63,
    PST_SIDE = 64,
    PST_COUNT = 65,
};

// Window 17.
enum PetDetailControl : int {
    PDT_STAT_BUTTON = PP_FIRST_OWN,   // 9-13
    PDT_NAME = 14,
    PDT_LEVEL = 15,
    PDT_LP = 16,
    PDT_FP = 17,
    PDT_PAGE_NO = 18,
    PDT_POINTS = 19,
    PDT_STAT = 20,   // 20-24
    PDT_VALUE = 25,
    PDT_SLOTS = 26,
    PDT_MORE = 27,   // 27-41: further numbers
    PDT_BACK = 42,   // 42-44
    PDT_SIDE = 45,
    PDT_COUNT = 46,
};
constexpr int PET_STATS = 5;
constexpr int PET_MORE_NUMBERS = 15;

// Window 18.
enum PetSkillControl : int {
    PSK_UP = PP_FIRST_OWN,
    PSK_DOWN = 10,
    PSK_NAME = 11,
    PSK_PAGE_NO = 12,
    PSK_TECH_NAME = 13,   // 13-22
    PSK_TECH_NO = 23,     // 23-32
    PSK_TEXT = 33,        // 33-36
    PSK_ROW = 37,         // 37-46
    PSK_BACK = 47,        // 47-49
    PSK_SIDE = 50,
    PSK_COUNT = 51,
};
constexpr int PET_TEXT_LINES = 4;
constexpr int PET_TEXT_WRAP = 26;

// A record word of the pet shown on the detail page (15-30); 0 for others.
int petRecordWord(const PET_DATA& pet, int word);
// The technique entry that technique-order row k of the pet names, -1 none.
int petTechOfRow(const PET_DATA& pet, int k);

int updatePetStatusWindow(int input);
int updatePetDetailWindow(int input);
int updatePetSkillWindow(int input);
int drawPetSkillWindow(int input);
int onPetPageNameEdit(int index, int flags);
int onPetPageSwitch(int index, int flags);
int onPetPageRename(int index, int flags);
int onPetPageRelease(int index, int flags);
int onPetPageStep(int index, int flags);
int onPetFigureTurn(int index, int flags);
int onPetStatButton(int index, int flags);
int onPetSkillScroll(int index, int flags);
int onPetTechRow(int index, int flags);

// Installs windows 16-18 (their state is the list's, petWindows).
void installPetPages();
