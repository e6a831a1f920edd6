// The skill shop (window 54): a skill master teaches the player a skill,
// makes him forget one, or teaches one of his pets a skill in three server
// steps (the offers, the pet, the pet's slot) ending in a confirmation.
// Two lists (the right one of ten rows, the left one of five offers), a
// description panel and OK and Cancel / Back.
#pragma once

#include <array>
#include <cstdint>

enum SkillShopControl : int {
    SSW_CONFIRM = 0,
    SSW_CLOSE = 1,
    SSW_OK = 2,
    SSW_CANCEL = 3,
    SSW_TITLE = 4,
    SSW_SLOTS = 5,
    SSW_PRICE = 6,
    SSW_GOLD = 7,
    SSW_PICTURE = 8,
    // The right list's scroll bar.
    SSW_R_THUMB = 9,
    SSW_R_TRACK = 10,
    SSW_R_UP = 11,
    SSW_R_DOWN = 12,
    SSW_R_PAGE_UP = 13,
    SSW_R_PAGE_DOWN = 14,
    SSW_R_WHEEL = 15,
    SSW_R_MARKER = 16,
    // The left list's.
    SSW_L_THUMB = 17,
    SSW_L_TRACK = 18,
    SSW_L_UP = 19,
    SSW_L_DOWN = 20,
    SSW_L_PAGE_UP = 21,
    SSW_L_PAGE_DOWN = 22,
    SSW_L_WHEEL = 23,
    SSW_TEXT = 24,       // + 0-9: the left panel's rows
    SSW_R_NAME = 34,     // + right row 0-9
    SSW_R_KIND = 44,     // + right row 0-4
    SSW_R_LEVEL = 49,    // + right row
    SSW_R_SIZE = 59,     // + right row
    SSW_R_ROW = 69,      // + right row
    SSW_L_NAME = 79,     // + left row 0-4
    SSW_L_NUMBER = 84,   // + left row
    SSW_L_PRICE = 89,    // + left row
    SSW_L_STRIP = 94,    // + left row
    SSW_L_FRAME = 99,    // + left row
    SSW_BACKDROP = 104,
    SSW_CORNER = 105,
    SSW_SIDE = 106,
    SSW_COUNT = 107,
};

// skillShop.mode.
enum SkillShopMode : uint8_t {
    SSM_LEARN = 0,
    SSM_FORGET = 1,
    SSM_PET_OFFERS = 2,
    SSM_PET_CHOICE = 3,
    SSM_PET_SLOT = 4,
    SSM_PET_OFFERS_KINDS = 12,
    SSM_PET_CHOICE_KINDS = 13,
};

// The server window types of the window.
enum SkillShopType : int {
    SST_LEARN = 17,
    SST_FORGET = 18,
    SST_PET_OFFERS = 24,
    SST_PET_CHOICE = 25,
    SST_PET_SLOT = 26,
    SST_PET_OFFERS_KINDS = 42,
    SST_PET_CHOICE_KINDS = 43,
    SST_PET_SLOT_KINDS = 44,
};

// skillShop.reuse.
enum SkillShopReuse : int {
    SSR_NONE = 0,
    SSR_REFILL = 1,    // after Cancel or Back: the next offers step refills the open window
    SSR_REPLACE = 2,   // the open window is being replaced: its close keeps the type
};

// The server window type while the window waits for the server's next step.
constexpr int SKILL_SHOP_WAITING = -2;

// skillShop.describe: an offer index, or one of the three text blocks.
enum SkillShopDescribe : int {
    SSD_FIRST = -1,
    SSD_SECOND = -2,
    SSD_THIRD = -3,
};

constexpr int SKILL_SHOP_RIGHT_ROWS = 10;
constexpr int SKILL_SHOP_LEFT_ROWS = 5;
constexpr int SKILL_SHOP_KIND_ROWS = 5;
constexpr int SKILL_SHOP_TEXT_ROWS = 10;
constexpr int SKILL_SHOP_BLOCKS = 3;
constexpr int SKILL_SHOP_BLOCK_ROWS = 5;   // the panel shows four of each
constexpr int SKILL_SHOP_PANEL_ROWS = 4;
constexpr int SKILL_SHOP_ROW_SIZE = 81;
constexpr int SKILL_SHOP_TITLE_SIZE = 21;
constexpr int SKILL_SHOP_NUMBER_SIZE = 12;
constexpr int SKILL_FORGET_ENTRIES = 15;
constexpr int SKILL_LEARN_NAME_SIZE = 80;
constexpr int SKILL_LEARN_ROWS = 8;
constexpr int SKILL_LEARN_ROW_SIZE = 33;
constexpr int SKILL_OFFER_COUNT = 16;
constexpr int SHOP_PET_COUNT = 5;
constexpr int PET_SLOT_ROWS = 10;
constexpr int SKILL_OFFER_NAME_SIZE = 25;
constexpr int SKILL_SHOP_PET_NAME_SIZE = 17;
constexpr int SKILL_SHOP_DESC_ROWS = 2;
constexpr int SKILL_SHOP_DESC_SIZE = 29;
// A compacted index of an absent entry.
constexpr int COMPACT_NONE = 255;

struct SKILL_FORGET_ENTRY {
    char name[21] = {};
    int level = -1;
    int size = -1;
};

using SkillShopDescRows = std::array<std::array<char, SKILL_SHOP_DESC_SIZE>, SKILL_SHOP_DESC_ROWS>;

struct SKILL_OFFER {
    int16_t present = 0;
    int number = 0;
    int price = 0;
    char name[SKILL_OFFER_NAME_SIZE] = {};
    SkillShopDescRows description{};
};

struct SHOP_PET {
    int16_t present = 0;
    int level = 0;
    int slotCount = 0;
    char name[SKILL_SHOP_PET_NAME_SIZE] = {};
    uint8_t eligible = 0;
    int kind = -1;
    uint8_t able = 0;
};

struct PET_SLOT {
    int16_t present = 0;
    int number = 0;
    char name[SKILL_SHOP_PET_NAME_SIZE] = {};
    SkillShopDescRows description{};
};

using SkillShopNumber = std::array<char, SKILL_SHOP_NUMBER_SIZE>;

struct SKILL_SHOP {
    uint8_t mode = SSM_LEARN;
    int openType = -1;
    int reuse = SSR_NONE;
    int picture = 0;
    int rightScroll = 0;
    int leftScroll = 0;
    int rightRows = 0;
    int leftCount = 0;
    int describe = SSD_FIRST;
    int chosenOffer = -1;
    int chosenPet = -1;
    int chosenSlot = -1;
    int requiredKind = -1;
    int lastHover = -1;
    int minLevel = 0;

    char title[SKILL_SHOP_TITLE_SIZE] = {};
    std::array<std::array<std::array<char, SKILL_SHOP_ROW_SIZE>, SKILL_SHOP_BLOCK_ROWS>, SKILL_SHOP_BLOCKS> blocks{};

    // Learning.
    char learnName[SKILL_LEARN_NAME_SIZE] = {};
    std::array<std::array<char, SKILL_LEARN_ROW_SIZE>, SKILL_LEARN_ROWS> learnRows{};
    int learnSlots = 0;
    int learnPrice = 0;
    // Forgetting, by compacted skill index.
    std::array<SKILL_FORGET_ENTRY, SKILL_FORGET_ENTRIES> forgetEntries{};

    // The texts the digit controls show.
    SkillShopNumber priceText{};
    SkillShopNumber goldText{};
    std::array<SkillShopNumber, SKILL_SHOP_RIGHT_ROWS> levelText{};
    std::array<SkillShopNumber, SKILL_SHOP_RIGHT_ROWS> sizeText{};
    std::array<SkillShopNumber, SKILL_SHOP_LEFT_ROWS> numberText{};
    std::array<SkillShopNumber, SKILL_SHOP_LEFT_ROWS> offerPriceText{};
};
extern SKILL_SHOP skillShop;
extern std::array<SKILL_OFFER, SKILL_OFFER_COUNT> skillOffers;
extern std::array<SHOP_PET, SHOP_PET_COUNT> shopPets;
extern std::array<PET_SLOT, PET_SLOT_ROWS> petSlots;

// The compacted index of a skillOrder / petOrder position: its record's
// index among the records in use; COMPACT_NONE for an absent entry or one
// naming no record.
int compactSkillIndex(int position);
int compactPetIndex(int position);

// The openers of types 17 and 18 (each opens a fresh window).
void openSkillLearn(const char* text);
void openSkillForget(const char* text);
// The pet steps: the offers (24, 42) open or refill the window; the pet
// (25, 43) and the slot (26, 44) refill the open window, nothing when it is
// closed.
void openPetSkillOffers(const char* text);
void showPetChoice(const char* text);
void showPetSlots(const char* text);

int updateSkillShop(int input);
int drawSkillShop(int input);
int closeSkillShop();

// Starts the skill shop afresh, installs window 54 and registers the
// openers of its eight types.
void installSkillShopWindow();
