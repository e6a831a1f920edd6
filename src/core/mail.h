// Mail boxes, mail.dat and guildmail.dat.
#pragma once

#include <cstddef>
#include <cstdint>

// These bytes go to the file as they stand: 1 + 1 + 18 + 300 = 320, with no padding. Any change of
// layout makes existing files unreadable.
struct MAIL_DATA {
    uint8_t unread;
    uint8_t sent;
    char header[18];
    char body[300];
};
static_assert(sizeof(MAIL_DATA) == 320);

// Also a file layout: 4 + 4 + 10 * 320 = 3208 bytes. The length of mails must stay equal to
// MAIL_BOX_SIZE, which the loops use.
struct GUILD_MAIL_DATA {
    int32_t memberKey;
    int32_t used;
    MAIL_DATA mails[10];
};
static_assert(sizeof(GUILD_MAIL_DATA) == 3208);

constexpr int MAIL_BOX_SIZE = 10;
constexpr int GUILD_BOX_COUNT = 200;

// Indexed by character set, address book entry and age, 0 being the newest.
extern MAIL_DATA mailBox[2][60][MAIL_BOX_SIZE];
extern GUILD_MAIL_DATA guildMailBox[2][GUILD_BOX_COUNT];
static_assert(sizeof(mailBox) == 384000);
static_assert(sizeof(guildMailBox) == 1283200);
extern int unreadMailPage;

void clearMailData();
void loadMailData();
void saveMailData();
void saveGuildMailData();
void addMail(int entry, int sent, const char* header, const char* body);
void addGuildMail(int memberKey, int sent, const char* header, const char* body);
void clearAllMail();
void clearAddressMail(int entry);
void clearAllGuildMail();
void clearGuildMail(int memberKey);
int getGuildMemberIndex(int key);
int getGuildMailBoxIndex(int key);
int isAddressMailUnread(int entry);
int isGuildMailUnread(int memberIndex);
int isMiniMailUnread(int sender);
int checkUnreadMail();
void getUnreadMailPos(int* kind, int* index);
