/*
 * Keeps the chat log as a ring of lines and feeds stored phrases and clipboard text into typing.
 * New lines overwrite the oldest once the ring is full, while a separate count of lines stops at
 * the ring's size. Phrases and pasted text both go through typeString.
 */
#include "ui/chatlog.h"

#include <cstring>
#include <string>

#include "core/keystate.h"
#include "core/savedata.h"
#include "core/tokens.h"
#include "platform/keys.h"
#include "platform/textinput.h"
#include "sound/sound.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "ui/textutil.h"

namespace {

constexpr int CHAT_INPUT_X = 8;
constexpr int CHAT_INPUT_Y = 440;
constexpr int CHAT_INPUT_FONT = 1;
constexpr int CHAT_INPUT_BYTES = 78;
constexpr int PHRASE_KEYS = 8;
constexpr int SE_ACCEPT = 51;
constexpr int SCREEN_CENTER_X = 320;

}   // namespace

int addChatLine(const char* text, int color, int size)
{
    if (!text || color < 0 || color >= CHAT_COLOR_COUNT || size < 0 || size >= CHAT_SIZE_COUNT)
        return 0;
    if (chatLogPos < 0 || chatLogPos >= CHAT_LOG_LINES)
        chatLogPos = 0;
    CHAT_LINE& line = chatLog[chatLogPos];
    copyTextCut(line.text, text, CHAT_TEXT_SIZE);
    line.color = color;
    line.size = size;
    chatLogPos = (chatLogPos + 1) % CHAT_LOG_LINES;
    return countChatLine();
}

int countChatLine()
{
    if (chatLineCount < CHAT_LOG_LINES)
        chatLineCount++;
    return chatLineCount;
}

// Emptying the first byte is enough to blank a line. The write position stays where it is, so the
// next line continues from there.
void clearChatLines()
{
    for (auto& line : chatLog)
        line.text[0] = 0;
    chatLineCount = 0;
    if (uiHooks.chatLinesClearedHook)
        uiHooks.chatLinesClearedHook();
}

void initChatLog()
{
    for (auto& line : chatLog)
        line.text[0] = 0;
    chatLineCount = 0;
    initEditField(&chatInput, CHAT_INPUT_X, CHAT_INPUT_Y, 0, CHAT_INPUT_FONT, 0, nullptr, 1, CHAT_INPUT_BYTES, 0, 0);
}

void typeChatPhrase()
{
    bool ctrl = keyState[plat::VKEY_CONTROL] & KEY_HOLD;
    bool shift = keyState[plat::VKEY_SHIFT] & KEY_HOLD;
    int word = -1;
    // Shift wins over Ctrl, and the highest key wins if several repeat at once. F3 gives word 2
    // alone, 10 with Ctrl and 18 with Shift.
    for (int i = 0; i < PHRASE_KEYS; i++)
        if (keyState[plat::VKEY_F1 + i] & KEY_REPEAT)
            word = shift ? 2 * PHRASE_KEYS + i : ctrl ? PHRASE_KEYS + i : i;
    if (word < 0)
        return;
    // A stored word may fill its whole field without a terminator, so the copy has room for one
    // more byte.
    char text[FUNC_KEY_WORD_SIZE + 1];
    size_t n = strnlen(funcKeyWords[word], FUNC_KEY_WORD_SIZE);
    std::memcpy(text, funcKeyWords[word], n);
    text[n] = 0;
    typeString(text);
    playSe(SE_ACCEPT, SCREEN_CENTER_X);
}

void pasteClipboard()
{
    std::string text = plat::getClipboardText();
    if (!text.empty())
        typeString(text.c_str());
}
