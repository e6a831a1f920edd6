// '|' field reading, protocol escapes, base-62 numbers and the save-file scrambler.
#pragma once

#include <cstdint>

// Pointer just behind the next separator, or null when the text ends first.
const char* skipToSeparator(const char* text, char separator);
// Copies field n (1-based) into out (size bytes plus a terminator).
// 0: the field ended at a separator; 1: text ended, field cut or missing.
int getStringToken(const char* text, char separator, int n, int size, char* out);
// 1 when field n (1-based) exists in the text.
int fieldExists(const char* text, char separator, int n);
int copyToken(const char* text, char separator, int size, char* out);
// Field n as a decimal number; -1 when empty or missing.
int getIntegerToken(const char* text, char separator, int n);
// As getIntegerToken, into out; 2 when empty or missing (out unchanged).
int getIntegerTokenEx(const char* text, char separator, int n, int* out);
int a62toi(const char* text);
// Field n as a base-62 number; -1 when empty or missing.
int getInteger62Token(const char* text, char separator, int n);

char getEscapeChar(char letter);
char* unescapeString(char* text);
// The escaped form of source; with its terminator never more than size bytes.
char* escapeString(const char* source, char* destination, int size);
char* makeEscapeString(const char* source, char* destination, int size);
char* makeStringFromEscaped(char* text);
// Removes every byte of set from text, in place.
char* removeChars(char* text, const char* set);

// The scrambler of the save files. encodeSaveData inverts bytes of source in
// place: pass a copy. The output is length + 1 bytes.
void encodeSaveData(uint8_t* source, int length, int key, uint8_t* destination, int* outLength, int destinationSize);
void decodeSaveData(const uint8_t* source, int length, int key, uint8_t* destination, int* outLength);

// Largest n <= length such that text[0..n) does not end inside a two-byte character.
int cp949CutLength(const char* text, int length);
// Copies at most size - 1 bytes of source, never splitting a two-byte character.
void copyTextCut(char* destination, const char* source, int size);
