/*
 * Keeps the mini-mail cards and two chat settings; a card number indexes both miniMailSenders and
 * miniMailHistory, and a sender has to be marked used before pushMiniMail accepts mail for it.
 */
#include "core/socialdata.h"

#include <algorithm>
#include <cstring>

#include "core/charslot.h"
#include "core/log.h"
#include "core/records.h"
#include "core/tokens.h"

// Steps down and wraps: 2, 1, 0, then 2 again; a negative size also goes to 2.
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
    // Entry 0 is the newest: entries 0-8 move to 1-9 and the old entry 9 is lost.
    std::memmove(&miniMailHistory[card][1], &miniMailHistory[card][0], sizeof(MINI_MAIL_ENTRY) * 9);
    MINI_MAIL_ENTRY& m = miniMailHistory[card][0];
    std::memset(&m, 0, sizeof m);
    m.unread = sent ? 0 : 1;
    m.sent = sent ? 1 : 0;
    copyTextCut(m.date, date, sizeof m.date);
    copyTextCut(m.text, text, sizeof m.text);
}
