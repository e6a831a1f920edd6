// The chat log store, the chat phrases of the function keys and paste.
#pragma once

constexpr int CHAT_LOG_LINES = 512;
constexpr int CHAT_TEXT_SIZE = 292;
constexpr int CHAT_COLOR_COUNT = 12;
constexpr int CHAT_SIZE_COUNT = 13;
// The chat window's width in units of 12 pixels and its log's height in
// lines, as the layout file keeps them.
constexpr int CHAT_WIDTH_MIN = 12;
constexpr int CHAT_WIDTH_MAX = 37;
constexpr int CHAT_HEIGHT_MIN = 4;
constexpr int CHAT_HEIGHT_MAX = 26;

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
// One more line for the chat window to show (at most CHAT_LOG_LINES); the
// new count. The view's scroll stays, so a view scrolled back keeps its
// distance from the newest line.
int countChatLine();
void clearChatLines();
void initChatLog();
void typeChatPhrase();
void pasteClipboard();
