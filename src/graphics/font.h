// Fonts and the text queue.
#pragma once

#include <cstdint>

constexpr int FONT_COUNT = 13;
constexpr int TEXT_LAYER_COUNT = 6;
constexpr int TEXT_QUEUE_SIZE = 4096;
constexpr int TEXT_ITEM_LEN = 259;

struct FONT_ENTRY {
    void* handle;   // non-null once created
    int singleWidth;
    int lineHeight;
    int doubleWidth;
    int textHeight;
    int8_t face;
    uint8_t height;
};

enum class TextCodepage : uint8_t { CP949 = 0, GBK = 1 };

struct TEXT_ITEM {
    int16_t x, y;
    uint8_t color;   // bits 0-6 colour, bit 7 no shadow
    uint8_t font;
    uint8_t layer;
    uint8_t hitKind;
    uint8_t boxColor;
    TextCodepage codepage;
    char text[TEXT_ITEM_LEN];
    TEXT_ITEM* next;
};

struct TEXT_QUEUE {
    TEXT_ITEM* chain[TEXT_LAYER_COUNT];
    TEXT_ITEM items[TEXT_QUEUE_SIZE];
};

extern FONT_ENTRY fontTbl[FONT_COUNT];
extern const uint8_t textColorTbl[12][3];
extern const int textLayerPriority[TEXT_LAYER_COUNT];
extern TEXT_QUEUE textQueue;
extern int textItemCount;

// The chains started this frame (first items), in the order they began.
// Each stands for one display entry at its layer's priority.
extern TEXT_ITEM* textChainStarts[TEXT_QUEUE_SIZE];
extern int textChainCount;
// Set by the display list: queues a chain as a display entry; returns false
// when the list is full. Unset, chains are only kept in textChainStarts.
extern bool (*queueTextChainEntry)(TEXT_ITEM* first, int priority);

// Returns 1 when a usable font face was found.
int initFont(int face);
void releaseFont();
void clearTextQueue();
int clearTextLayer(int layer);
int addText(int x, int y, int layer, int font, int color, const char* text, int hitKind, int boxColor);
int addTextColor(int x, int y, int layer, int color, const char* text, int hitKind);
int addTextFont(int x, int y, int layer, int font, int color, const char* text, int hitKind);
// As addText for a text in the GBK code page.
int addTextGbk(int x, int y, int layer, int font, int color, const char* text, int hitKind);
void flushTextLayer(TEXT_ITEM* first);
// Draws every chain of this frame in priority order (no display list).
void flushAllTextChains();

int getTextWidth(const char* text, int font);
int getTextWidthN(const char* text, int font, int n);
int getTextWidthFixed(const char* text);

// The visible part of an edit field, as the field code describes it.
struct EDIT_TEXT_VIEW {
    const char* text;
    int cursor;
    int length;
    int x, y;
    int layer, font, color;
    int lineCount;
    int bytesPerLine;
    int lineSpacing;
    int password;
    int widthLimit;
    int* scrollOffset;
};
// Queues the field's text; when focused, stores the cursor position.
void addEditTextView(const EDIT_TEXT_VIEW& view, bool focused, int* cursorX, int* cursorY);
