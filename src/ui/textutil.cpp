/*
 * Walks texts from the start, one or two bytes at a time, because a second byte can look like a
 * lead or a plain character when seen alone.
 */
#include "ui/textutil.h"

int getCharBytes(unsigned char c) { return isLeadByte(c) ? 2 : 1; }

int getLastCharKindN(const char* text, int n)
{
    if (!text || n <= 0)
        return LAST_CHAR_NONE;
    if (n > 287)
        n = 287;
    // For "A\xB0\xA1", n = 3 gives DOUBLE, but n = 2 cuts the pair and gives LONE_LEAD.
    int kind = LAST_CHAR_NONE;
    for (int i = 0; i < n && text[i];) {
        if (!isLeadByte((unsigned char)text[i])) {
            kind = LAST_CHAR_SINGLE;
            i++;
        } else if (i + 1 < n && text[i + 1]) {
            kind = LAST_CHAR_DOUBLE;
            i += 2;
        } else {
            return LAST_CHAR_LONE_LEAD;
        }
    }
    return kind;
}

int getLastCharKind(const char* text) { return getLastCharKindN(text, 287); }

int getCharPosKind(const char* text, int n)
{
    if (!text || n < 0 || n > 32767)
        return CHAR_POS_SINGLE;
    int i = 0;
    while (i < n && text[i])
        i += getCharBytes((unsigned char)text[i]);
    // Stepping over n means it fell inside a pair.
    if (i > n)
        return CHAR_POS_TRAIL;
    return isLeadByte((unsigned char)text[i]) ? CHAR_POS_LEAD : CHAR_POS_SINGLE;
}

const char* findDbcsChar(const char* text, char ch)
{
    if (!text)
        return nullptr;
    // A ch of zero or with the top bit set is never found.
    for (const char* p = text; *p;) {
        if (isLeadByte((unsigned char)*p)) {
            if (!p[1])
                break;
            p += 2;
            continue;
        }
        if (*p == ch)
            return p;
        p++;
    }
    return nullptr;
}
