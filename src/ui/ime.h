// The input method: the composition the game draws at the text cursor, its
// candidates and the input mode; and the edit keys of the focused field.
#pragma once

#include <cstdint>

constexpr int IME_CANDIDATE_MAX = 16;
constexpr int IME_CANDIDATE_SIZE = 64;

// The candidates of the composition; count 0 when there are none.
struct IME_CANDIDATE_LIST {
    int count;
    int selection;
    char text[IME_CANDIDATE_MAX][IME_CANDIDATE_SIZE];
};

extern char imeCompStr[256];
extern char imeCompAttr[256];
extern int imeCompCursor;
extern IME_CANDIDATE_LIST imeCandidateList;
extern int imeConversionMode, imeSentenceMode;

void initIme();
void releaseIme();
int getImeOpenStatus();
void resetImeOpenStatus();
void handleImeComposition(uint32_t flags);
// Reads the conversion and sentence modes again.
void readImeModes();
void drawImeComposition();
void handleEditKeys();
