// "TK": a chat line into the chat log and a balloon over its speaker.
#include <cstring>

#include "core/log.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/seams.h"
#include "field/handlers.h"
#include "net/handlers_chat.h"
#include "net/net.h"
#include "ui/chatlog.h"

namespace {

constexpr int BALLOON_MS = 5000;

}   // namespace

void recvTK(int, int a1, const char* a2, int a3, int a4)
{
    if (loggingOut || !a2)
        return;
    // Only the first byte of field 1 is looked at.
    if (a2[0] != 'P')
        return;
    // Colour and size index the chat log's and the balloon's tables.
    if (a3 < 0 || a3 >= CHAT_COLOR_COUNT || a4 < 0 || a4 >= CHAT_SIZE_COUNT) {
        logOnce("TK: colour %d size %d dropped", a3, a4);
        return;
    }
    char text[CHAT_RECV_TEXT_MAX + 1];
    getStringToken(a2, '|', 2, CHAT_RECV_TEXT_MAX, text);
    // A text cut at its limit keeps no half of a two-byte character.
    text[cp949CutLength(text, static_cast<int>(std::strlen(text)))] = '\0';
    makeStringFromEscaped(text);
    showChatText(text, a3, a4);
    if (a1 < 0)
        return;
    int length = static_cast<int>(std::strlen(text));
    if (ownCharaTask() && a1 == playerStatus.objectId) {
        showOwnBalloon(BALLOON_MS, text, a3, a4, length);
        return;
    }
    if (ACTION* task = findCharaTask(a1))
        showCharaBalloon(task, BALLOON_MS, text, a3, a4, length);
}
