/*
 * Carries chat text both ways and watches the server's address text. Typed lines are escaped and
 * sent from the player's cell, while received system texts are cut, unescaped and put into the
 * chat log through showChatText. recvIP keeps the first address text in serverIpState and compares
 * later ones with it.
 */
#include "net/handlers_chat.h"

#include <cstdio>
#include <cstring>

#include "core/mapview.h"
#include "core/socialdata.h"
#include "core/tokens.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/chatlog.h"

namespace {

constexpr int CHAT_ESCAPED_SIZE = 1024;
constexpr int SE_CHAT = 74;
constexpr int SCREEN_CENTER_X = 320;
constexpr int SYSTEM_TEXT_COLOR = 4;
constexpr int SYSTEM_TEXT_SIZE = 3;
constexpr int IP_WARNING_SIZE = 256;

// GBK: 当前的IP[%s]与记录的IP[%s]不同!
constexpr const char* IP_CHANGED_TEXT =
    "\xb5\xb1\xc7\xb0\xb5\xc4IP[%s]\xd3\xeb\xbc\xc7\xc2\xbc\xb5\xc4IP[%s]\xb2\xbb\xcd\xac!        ";
// GBK: 虽然如此，联机还是回复了.
constexpr const char* IP_RECOVERED_TEXT =
    "\xcb\xe4\xc8\xbb\xc8\xe7\xb4\xcb\xa3\xac\xc1\xaa\xbb\xfa\xbb\xb9\xca\xc7\xbb\xd8\xb8\xb4\xc1\xcb.            ";

}   // namespace

void sendChatLine(const char* text, int color)
{
    // The extra 2 bytes of message below hold "P|", as the terminator is already counted in these
    // 1024.
    char escaped[CHAT_ESCAPED_SIZE];
    makeEscapeString(text ? text : "", escaped, sizeof escaped);
    char message[CHAT_ESCAPED_SIZE + 2];
    std::snprintf(message, sizeof message, "P|%s", escaped);
    sendTK(netSocket, playerGridX, playerGridY, message, color, chatRange, chatTextSize);
}

void showChatText(const char* text, int color, int size)
{
    addChatLine(text, color, size);
    if (chatSoundOn)
        playSe(SE_CHAT, SCREEN_CENTER_X);
}

void recvSTK(int, const char* a1)
{
    if (!a1)
        return;
    char text[CHAT_RECV_TEXT_MAX + 1];
    // Cut before unescaping, so the limit applies to the escaped form.
    copyTextCut(text, a1, sizeof text);
    makeStringFromEscaped(text);
    showChatText(text, SYSTEM_TEXT_COLOR, SYSTEM_TEXT_SIZE);
}

void recvIP(int, const char* a1)
{
    if (!a1)
        return;
    // A text longer than the kept one is compared as it would be kept.
    char text[SERVER_IP_TEXT_SIZE];
    copyTextCut(text, a1, sizeof text);
    if (!serverIpState.serverIpKept) {
        std::strcpy(serverIpState.keptServerIp, text);
        serverIpState.serverIpKept = 1;
        return;
    }
    // A text found anywhere inside the kept one counts as unchanged: "bc" passes against "abcd".
    if (std::strstr(serverIpState.keptServerIp, text))
        return;
    char line[IP_WARNING_SIZE];
    // Either text may have 255 bytes, so the line can overflow its 256; snprintf then returns at
    // least 256 and the end is cut again.
    int n = std::snprintf(line, sizeof line, IP_CHANGED_TEXT, serverIpState.keptServerIp, text);
    if (n >= static_cast<int>(sizeof line))
        line[cp949CutLength(line, static_cast<int>(std::strlen(line)))] = '\0';
    addChatLine(line, SYSTEM_TEXT_COLOR, SYSTEM_TEXT_SIZE);
    addChatLine(IP_RECOVERED_TEXT, SYSTEM_TEXT_COLOR, SYSTEM_TEXT_SIZE);
    // Replaced only after the warning has printed the old text, so one change warns once.
    std::strcpy(serverIpState.keptServerIp, text);
}
