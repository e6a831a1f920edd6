#include "core/socialdata.h"

#include <algorithm>
#include <cstring>

#include "core/charslot.h"
#include "core/log.h"
#include "core/records.h"
#include "core/tokens.h"

namespace {

const char kUnset[] = "\xB9\xCC\xBC\xB3\xC1\xA4";   // 미설정

}   // namespace

void cycleChatTextSize() { chatTextSize = chatTextSize <= 0 ? 2 : chatTextSize - 1; }

void initChatState() { chatRange = 1; }

int findFreeMiniMailSender()
{
    for (int i = 0; i < 20; i++)
        if (!miniMailSenders[i].used)
            return i;
    return -1;
}

int findMiniMailSender(int senderId)
{
    for (int i = 0; i < 20; i++)
        if (miniMailSenders[i].used && miniMailSenders[i].senderId == senderId)
            return i;
    return -1;
}

void clearMiniMailSender(int card)
{
    if (card < 0 || card >= 20)
        return;
    miniMailSenders[card].used = 0;
    std::memset(miniMailHistory[card], 0, sizeof miniMailHistory[card]);
}

void pushMiniMail(int card, int sent, const char* date, const char* text)
{
    if (card < 0 || card >= 20 || !miniMailSenders[card].used)
        return;
    std::memmove(&miniMailHistory[card][1], &miniMailHistory[card][0], sizeof(MINI_MAIL_ENTRY) * 9);
    MINI_MAIL_ENTRY& m = miniMailHistory[card][0];
    std::memset(&m, 0, sizeof m);
    m.unread = sent ? 0 : 1;
    m.sent = sent ? 1 : 0;
    copyTextCut(m.date, date, sizeof m.date);
    copyTextCut(m.text, text, sizeof m.text);
}

PROFILE& currentStoredProfile()
{
    if (charSlotNo < 0 || charSlotNo >= PROFILE_SLOTS) {
        logOnce("profile: character slot %d", charSlotNo);
        return storedProfiles[0];
    }
    return storedProfiles[charSlotNo];
}

int isProfileChanged()
{
    const PROFILE& s = currentStoredProfile();
    for (int i = 0; i < PROFILE_ENTRY_COUNT; i++) {
        const PROFILE_ENTRY& a = editProfile.entries[i];
        const PROFILE_ENTRY& b = s.entries[i];
        if (a.categoryId != b.categoryId || std::strncmp(a.text, b.text, PROFILE_TEXT_SIZE) != 0)
            return 1;
    }
    return std::strncmp(editProfile.comment, s.comment, PROFILE_TEXT_SIZE) != 0 ? 1 : 0;
}

void initProfileDefaults()
{
    PROFILE& p = storedProfiles[0];
    p.name[0] = p.nickname[0] = p.titleText2[0] = p.guildName[0] = 0;
    p.level = -1;
    p.isPublic = 0;
    for (PROFILE_ENTRY& e : p.entries) {
        e.categoryId = 0;
        e.picture = PROFILE_PICTURE_UNSET;
        copyTextCut(e.text, kUnset, sizeof e.text);
    }
    copyTextCut(p.comment, kUnset, sizeof p.comment);
    storedProfiles[1] = p;
    editProfile = currentStoredProfile();
}

const CATEGORY* categoryList(int kind)
{
    switch (kind) {
    case CATEGORY_SALE: return categoryTable.saleList;
    case CATEGORY_BUY: return categoryTable.buyList;
    case CATEGORY_ABOUT: return categoryTable.aboutList;
    default: return nullptr;
    }
}

int categoryCount(int kind)
{
    int n = kind == CATEGORY_ABOUT ? categoryTable.aboutCount : categoryTable.saleCount;
    if (!categoryList(kind) || n <= 0)
        return 0;
    return std::min(n, CATEGORY_COUNT);
}
