// The social windows' state: chat settings, the guild and its roster, the
// profiles and their category lists, mini-mail senders and their history,
// and the address book order.
#pragma once

#include <cstdint>

#include "core/guild.h"

extern int chatColor;
extern int chatLineSetting;
extern int chatRange;
extern int chatSoundOn;
extern int chatTextSize;
extern int addressSortKey;
extern int mailWindowPage;

// Profiles: what was last sent for each character of the account (the image
// of the profile file) and the working copy the own-profile window edits.
// An entry with category 0 is private.
constexpr int PROFILE_TEXT_SIZE = 256;
constexpr int PROFILE_ENTRY_COUNT = 3;
constexpr int PROFILE_PICTURE_UNSET = 246000;
constexpr int PROFILE_SLOTS = 2;

struct PROFILE_ENTRY {
    int32_t categoryId;
    int32_t picture;
    char text[PROFILE_TEXT_SIZE];
};
static_assert(sizeof(PROFILE_ENTRY) == 264);

struct PROFILE {
    int32_t profileId;
    int32_t isPublic;
    char name[PROFILE_TEXT_SIZE];
    int32_t level;
    int32_t picture;
    char nickname[PROFILE_TEXT_SIZE];
    char titleText2[PROFILE_TEXT_SIZE];
    char guildName[PROFILE_TEXT_SIZE];
    PROFILE_ENTRY entries[PROFILE_ENTRY_COUNT];   // sale, buy, About
    char comment[PROFILE_TEXT_SIZE];
};
static_assert(sizeof(PROFILE) == 2088);

extern PROFILE storedProfiles[PROFILE_SLOTS];
extern PROFILE editProfile;

// The stored profile of the current character (charSlotNo; a bad slot
// stands for slot 0).
PROFILE& currentStoredProfile();
// 1 when the working copy differs from the stored one in a category or in
// one of the four texts.
int isProfileChanged();
// Every entry unset ("미설정", category 0) and private, in both stored
// profiles; the working copy starts from the current character's.
void initProfileDefaults();

// The server's category lists (the image of the category file): the sale
// and buy lists hold the same categories, with search flags of their own.
constexpr int CATEGORY_COUNT = 100;
enum CategoryKind : int {
    CATEGORY_SALE = 0,
    CATEGORY_BUY = 1,
    CATEGORY_ABOUT = 2,
    CATEGORY_KINDS = 3,
};

struct CATEGORY {
    uint8_t used;
    int32_t id;
    int32_t picture;
    char name[PROFILE_TEXT_SIZE];
    uint8_t searchable;
};
static_assert(sizeof(CATEGORY) == 272);

struct CATEGORY_TABLE {
    int32_t saleVersion, aboutVersion;
    int32_t saleCount, aboutCount;
    int32_t miniMailCost;
    CATEGORY saleList[CATEGORY_COUNT];
    CATEGORY buyList[CATEGORY_COUNT];
    CATEGORY aboutList[CATEGORY_COUNT];
};
static_assert(sizeof(CATEGORY_TABLE) == 81620);

extern CATEGORY_TABLE categoryTable;
// The profile entry whose category the category choice window sets.
extern int categoryChoiceKind;

// The list of a kind and its length (0-100); null for a bad kind.
const CATEGORY* categoryList(int kind);
int categoryCount(int kind);

struct MINI_MAIL_SENDER {
    int16_t used;
    int16_t orderNo;
    int senderId;
    int number1;
    int number2;
    char name[17];
    char shortText[17];
    char longText[33];
};
extern MINI_MAIL_SENDER miniMailSenders[20];

struct MINI_MAIL_ENTRY {
    uint8_t unread;
    uint8_t sent;
    char date[18];
    char text[300];
};
static_assert(sizeof(MINI_MAIL_ENTRY) == 320);
extern MINI_MAIL_ENTRY miniMailHistory[20][10];

// Display order of the address book (entries 0-59).
extern int addressBookOrder[60];

void cycleChatTextSize();
void initChatState();
int findFreeMiniMailSender();
int findMiniMailSender(int senderId);
void clearMiniMailSender(int card);
void pushMiniMail(int card, int sent, const char* date, const char* text);
