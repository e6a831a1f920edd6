// cp949 two-byte helpers: a byte with the top bit set starts a two-byte
// character and the next byte belongs to it.
#pragma once

// What ends a text (getLastCharKind).
enum LastCharKind : int {
    LAST_CHAR_NONE = 0,
    LAST_CHAR_SINGLE = 1,
    LAST_CHAR_DOUBLE = 2,
    LAST_CHAR_LONE_LEAD = 3,
};

// What lies at a byte position (getCharPosKind).
enum CharPosKind : int {
    CHAR_POS_SINGLE = 0,
    CHAR_POS_LEAD = 1,
    CHAR_POS_TRAIL = 2,
};

constexpr bool isLeadByte(unsigned char c) { return c >= 0x80; }

int getCharBytes(unsigned char c);
int getLastCharKind(const char* text);
// Over the first n bytes (n below 288).
int getLastCharKindN(const char* text, int n);
int getCharPosKind(const char* text, int n);
// The first one-byte character ch that is no second byte; null when none.
const char* findDbcsChar(const char* text, char ch);
