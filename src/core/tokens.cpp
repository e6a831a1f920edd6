/*
 * Splits text records into fields, converts escapes and numbers, scrambles save data and cuts text
 * at whole characters. The field readers build on each other: skipToSeparator finds the start,
 * copyToken copies up to the next separator, and the number readers convert that copy. A byte of
 * 0x80 or more is taken together with the one after it while fields are walked, so a second byte
 * equal to the separator does not split a character. The functions keep no state between calls.
 */
#include "core/tokens.h"

#include <cstdlib>
#include <cstring>

namespace {

inline bool isLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }

struct EscapePair {
    char character;
    char letter;
};

constexpr EscapePair kEscapes[] = {{'\n', 'n'}, {',', 'c'}, {'|', 'z'}, {'\\', 'y'}};

// Lower case comes before upper case: '9' is 9, 'a' 10, 'z' 35, 'A' 36 and 'Z' 61.
int digit62(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 36;
    return -1;
}

// (i * i) % m as the 32-bit signed arithmetic of the file format gives it.
inline uint8_t squareMod(int i, int m)
{
    // From i = 46341 on the wrapped square can be negative as a signed number. Encoder and decoder
    // share this function, so the amounts still cancel.
    uint32_t sq = static_cast<uint32_t>(i) * static_cast<uint32_t>(i);
    return static_cast<uint8_t>(static_cast<int32_t>(sq) % m);
}

// Depends only on position and key, so decoding finds the same bytes again and a second inversion
// restores them. Key 10 picks every even j, and odd j with j % 5 == 3, such as 3 and 13.
inline bool inverted(int j, int key) { return key % 7 == j % 5 || j % 2 == key % 2; }

}   // namespace

const char* skipToSeparator(const char* text, char separator)
{
    if (!text)
        return nullptr;
    for (const char* p = text; *p;) {
        if (isLead(*p)) {
            if (p[1] == '\0')
                return nullptr;
            p += 2;
            continue;
        }
        if (*p == separator)
            return p + 1;
        p++;
    }
    return nullptr;
}

// out must hold size + 1 bytes. The result is 0 only when the separator is met within the first
// size bytes: "abc|" gives "abc" and 1 with size 3, but "abc" and 0 with size 4.
int copyToken(const char* text, char separator, int size, char* out)
{
    int i = 0;
    const char* p = text;
    while (i < size) {
        char c = *p++;
        if (isLead(c)) {
            out[i++] = c;
            if (i >= size)
                break;
            char d = *p++;
            out[i] = d;
            if (d == '\0')
                return 1;
            i++;
            continue;
        }
        if (c == separator) {
            out[i] = '\0';
            return 0;
        }
        out[i] = c;
        if (c == '\0')
            return 1;
        i++;
    }
    out[size < 0 ? 0 : size] = '\0';
    return 1;
}

int getStringToken(const char* text, char separator, int n, int size, char* out)
{
    if (!out)
        return 1;
    if (!text || size < 0) {
        out[0] = '\0';
        return 1;
    }
    const char* p = text;
    for (int k = 1; k < n; k++) {
        p = skipToSeparator(p, separator);
        if (!p) {
            out[0] = '\0';
            return 1;
        }
    }
    return copyToken(p, separator, size, out);
}

int fieldExists(const char* text, char separator, int n)
{
    if (!text)
        return 0;
    const char* p = text;
    // In "a|" field 2 exists and is empty, because skipToSeparator then returns a pointer to the
    // terminator, not null.
    for (int k = 1; k < n; k++) {
        p = skipToSeparator(p, separator);
        if (!p)
            return 0;
    }
    return 1;
}

int getIntegerToken(const char* text, char separator, int n)
{
    char buf[128];
    getStringToken(text, separator, n, sizeof buf - 1, buf);
    // A field holding "-1" gives the same result; getIntegerTokenEx tells the two apart.
    if (buf[0] == '\0')
        return -1;
    return std::atoi(buf);
}

int getIntegerTokenEx(const char* text, char separator, int n, int* out)
{
    char buf[128];
    int r = getStringToken(text, separator, n, sizeof buf - 1, buf);
    if (buf[0] == '\0')
        return 2;
    if (out)
        *out = std::atoi(buf);
    return r;
}

int a62toi(const char* text)
{
    if (!text)
        return 0;
    uint32_t value = 0;
    int sign = 1;
    for (const char* p = text; *p; p++) {
        // Moves the value up one base-62 digit, wrapping at 32 bits. A leading '-' only multiplies
        // 0, so it costs nothing: "-1A" gives -(1 * 62 + 36) = -98.
        value *= 62u;
        if (*p == '-') {
            sign = -1;
            continue;
        }
        int d = digit62(*p);
        if (d < 0)
            return 0;
        value += static_cast<uint32_t>(d);
    }
    int32_t v = static_cast<int32_t>(value);
    return sign < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
}

int getInteger62Token(const char* text, char separator, int n)
{
    char buf[128];
    getStringToken(text, separator, n, sizeof buf - 1, buf);
    if (buf[0] == '\0')
        return -1;
    return a62toi(buf);
}

char getEscapeChar(char letter)
{
    for (const auto& e : kEscapes)
        if (e.letter == letter)
            return e.character;
    return letter;
}

char* unescapeString(char* text)
{
    if (!text)
        return text;
    // Works in place because the write position never passes the read position: "a\zb" becomes
    // "a|b".
    char* w = text;
    for (const char* r = text; *r;) {
        if (*r == '\\') {
            if (r[1] == '\0')
                break;   // a lone backslash at the end is dropped
            *w++ = getEscapeChar(r[1]);
            r += 2;
            continue;
        }
        *w++ = *r++;
    }
    *w = '\0';
    return text;
}

char* escapeString(const char* source, char* destination, int size)
{
    if (!destination || size <= 0)
        return destination;
    int w = 0;
    if (source) {
        for (const char* r = source; *r;) {
            char c = *r;
            if (isLead(c)) {
                if (r[1] == '\0')
                    break;   // lone lead byte at the end
                if (w + 2 >= size)
                    break;
                destination[w++] = c;
                destination[w++] = r[1];
                r += 2;
                continue;
            }
            const EscapePair* esc = nullptr;
            for (const auto& e : kEscapes)
                if (e.character == c)
                    esc = &e;
            if (esc) {
                // Keeps a byte for the terminator and writes an escape whole or not at all. With
                // size 4, "a|b" becomes "a\z" and the b is left out.
                if (w + 2 >= size)
                    break;
                destination[w++] = '\\';
                destination[w++] = esc->letter;
            } else {
                if (w + 1 >= size)
                    break;
                destination[w++] = c;
            }
            r++;
        }
    }
    destination[w] = '\0';
    return destination;
}

char* makeEscapeString(const char* source, char* destination, int size)
{
    return escapeString(source, destination, size);
}

char* makeStringFromEscaped(char* text) { return unescapeString(text); }

char* removeChars(char* text, const char* set)
{
    if (!text || !set)
        return text;
    char* w = text;
    for (const char* r = text; *r; r++)
        if (!std::strchr(set, *r))
            *w++ = *r;
    *w = '\0';
    return text;
}

void encodeSaveData(uint8_t* source, int length, int key, uint8_t* destination, int* outLength, int destinationSize)
{
    if (length <= 0 || !source || !destination) {
        if (outLength)
            *outLength = 0;
        return;
    }
    if (destinationSize < length + 1) {
        // Without room for the extra byte the data is copied unscrambled as far as it fits, and
        // outLength is then at most length.
        int n = destinationSize < 0 ? 0 : destinationSize;
        std::memcpy(destination, source, static_cast<size_t>(n));
        if (outLength)
            *outLength = n;
        return;
    }
    uint8_t sum = 0;
    for (int j = 0; j < length; j++) {
        sum = static_cast<uint8_t>(sum + source[j]);
        if (inverted(j, key))
            source[j] = static_cast<uint8_t>(~source[j]);
    }
    // The sum of the bytes before inversion goes in at p, which is below length, and the bytes
    // from p on move up by one. With length 4 and key 10, p is 2: bytes 0 and 1 keep their places,
    // the sum takes 2, and bytes 2 and 3 land at 3 and 4.
    int p = std::abs(key % length);
    // destination must not be source: behind p each step reads source[i - 1], which the step
    // before would have overwritten.
    for (int i = 0; i <= length; i++) {
        if (i < p)
            destination[i] = static_cast<uint8_t>(squareMod(i, 3) * sum + source[i]);
        else if (i == p)
            destination[i] = sum;
        else
            destination[i] = static_cast<uint8_t>(squareMod(i, 7) * sum + source[i - 1]);
    }
    if (outLength)
        *outLength = length + 1;
}

void decodeSaveData(const uint8_t* source, int length, int key, uint8_t* destination, int* outLength)
{
    if (length < 2 || !source || !destination) {
        if (outLength)
            *outLength = 0;
        return;
    }
    // The input is one byte longer than the data; taking that off gives the encoder's length and
    // so the same p.
    int n = length - 1;
    int p = std::abs(key % n);
    uint8_t sum = source[p];
    for (int i = 0; i < length; i++) {
        if (i < p)
            destination[i] = static_cast<uint8_t>(source[i] - squareMod(i, 3) * sum);
        else if (i > p)
            destination[i - 1] = static_cast<uint8_t>(source[i] - squareMod(i, 7) * sum);
    }
    // Inversion comes last here, since the encoder added the sum to bytes already inverted.
    for (int i = 0; i < n; i++)
        if (inverted(i, key))
            destination[i] = static_cast<uint8_t>(~destination[i]);
    if (outLength)
        *outLength = n;
}

int cp949CutLength(const char* text, int length)
{
    int i = 0;
    while (i < length && text[i]) {
        int step = isLead(text[i]) ? 2 : 1;
        if (step == 2 && text[i + 1] == '\0')
            break;
        // A pair that would cross length is left out: one plain byte and one pair with length 2
        // give 1.
        if (i + step > length)
            break;
        i += step;
    }
    return i;
}

void copyTextCut(char* destination, const char* source, int size)
{
    if (!destination || size <= 0)
        return;
    if (!source) {
        destination[0] = '\0';
        return;
    }
    int n = cp949CutLength(source, size - 1);
    std::memcpy(destination, source, static_cast<size_t>(n));
    destination[n] = '\0';
}
