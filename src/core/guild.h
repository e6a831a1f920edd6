// The player's guild as the server describes it: its own data, its 32
// titles with their permission bits and its 200 member records; the rights
// tests the windows ask, and the pets' technique tests.
#pragma once

#include <cstdint>

constexpr int GUILD_TITLE_COUNT = 32;
constexpr int GUILD_MEMBER_COUNT = 200;
constexpr int GUILD_NAME_SIZE = 41;
constexpr int GUILD_TEXT_COUNT = 3;
constexpr int GUILD_MEMBER_NAME_MAX = 16;

// Permission bits of a title.
enum GuildRight : int {
    GUILD_RIGHT_ADMIT = 0x01,
    GUILD_RIGHT_EXPEL = 0x02,
    GUILD_RIGHT_FEED = 0x04,
    GUILD_RIGHT_ITEM_BOX = 0x08,
    GUILD_RIGHT_BOARD = 0x10,
    GUILD_RIGHT_MASTER = 0x80,
};

// One member. memberNo is the title index into guildTitles, memberValueB
// the join number, memberValueC the server number (0 offline),
// memberValueD the level, memberValueE the face graphic; memberKey -1 marks
// a free record.
struct GUILD_MEMBER {
    int memberNo;
    int memberValueB;
    int16_t used;
    int16_t memberValueC;
    int memberKey;
    int memberValueD;
    int memberValueE;
    char memberName[17];
    char memberText[17];
    char memberText2[33];
    char memberText3[33];
};
extern GUILD_MEMBER guildMembers[GUILD_MEMBER_COUNT];

struct GUILD_INFO {
    int guildId = -1;
    int guildServer = -1;
    int ownTitleIndex = -1;   // -1: no title, no rights
    int ownGuildRights = 0;
    int ownMemberKey = 0;
    char guildName[GUILD_NAME_SIZE] = {};
    char guildHouseName[GUILD_NAME_SIZE] = {};
    int guildMemberCount = 0;
    char guildTexts[GUILD_TEXT_COUNT][GUILD_NAME_SIZE] = {};
};
extern GUILD_INFO guildInfo;

struct GUILD_TITLE {
    int permissionBits;
    char name[44];   // at most 40 bytes
};
static_assert(sizeof(GUILD_TITLE) == 48);
extern GUILD_TITLE guildTitles[GUILD_TITLE_COUNT];

// 1 when the own title holds the bit; 0 with no own title or one outside 0-31.
int hasGuildRight(int bit);
int isGuildMaster();
// 1 when the title holds the bit; 0 while the player has no title or for a
// title outside 0-31.
int titleHasRight(int title, int bit);
// The title line of a member: "" for a bad member or a title outside 0-31.
const char* guildMemberTitleName(int member);
// Number of records in use, stored in guildMemberCount.
int recountGuildMembers();

// The log-in reset: no guild, no titles, the roster's names empty (join
// numbers, keys, levels and faces are kept).
void resetGuildData();
// The guild dissolved: the log-in reset, then the current character's
// guild mail boxes emptied and the guild mail file written.
void dissolveGuildData();

// The server's records ('|' fields). Each reads as far as its fields go.
void applyGuildInfo(const char* record);
void applyGuildTitles(const char* record);
// The whole roster; guild mail boxes whose key is no member's are emptied.
void applyGuildMembers(const char* record);
// One member by key (a new key takes the first free record).
void applyGuildMember(const char* record);
// The member in use with that key leaves; his guild mail box is emptied.
void removeGuildMember(int key);

// Techniques a pet needs to carry mail or to walk beside the player.
constexpr int PET_MAIL_TECHS[] = {8900, 8901, 8902, 8903};
constexpr int PET_WALK_TECH = 25600;

// 1 when the pet in slot 0-4 has a technique entry in use with that number.
int petKnowsTech(int slot, int tech);
int canPetCarryMail(int slot);
int canPetWalk(int slot);
