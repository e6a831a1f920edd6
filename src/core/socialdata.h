// The social windows' state: chat settings, the guild roster, mini-mail senders
// and their history, and the address book order.
#pragma once

#include <cstdint>

extern int chatColor;
extern int chatLineSetting;
extern int chatRange;
extern int chatSoundOn;
extern int chatTextSize;
extern int addressSortMode;
extern int mailWindowPage;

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
extern GUILD_MEMBER guildMembers[200];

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
// Refills addressBookOrder with 0-59 sorted by the chosen order.
void sortAddressBook();
void resetGuildData();
