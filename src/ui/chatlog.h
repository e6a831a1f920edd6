// The chat log store, the chat phrases of the function keys and paste.
#pragma once

constexpr int CHAT_LOG_LINES = 512;
constexpr int CHAT_TEXT_SIZE = 292;
constexpr int CHAT_COLOR_COUNT = 12;
constexpr int CHAT_SIZE_COUNT = 13;

struct CHAT_LINE {
    char text[CHAT_TEXT_SIZE];   // cp949, at most 291 bytes
    int color;                   // text colour index
    int size;                    // font number the chat window draws it in
};
static_assert(sizeof(CHAT_LINE) == 300);

extern CHAT_LINE chatLog[CHAT_LOG_LINES];
// The line the next message goes to.
extern int chatLogPos;
// The lines the chat window may show (at most CHAT_LOG_LINES).
extern int chatLineCount;

int addChatLine(const char* text, int color, int size);
void clearChatLines();
void initChatLog();
void typeChatPhrase();
void pasteClipboard();
