/*
 * Walks the text from its start, counting lines and columns, and copies bytes only on the wanted
 * line; nothing is kept between calls.
 */
#include "ui/wrap.h"

#include <cstring>

int getWrappedLine(char* out, int outSize, const char* text, int lineNo, int width)
{
    if (!out || !text || lineNo < 0 || width <= 0 || outSize <= width)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int line = 0, column = 0, n = 0;
    while (*p && line <= lineNo) {
        int bytes = 1, columns = 1;
        if (*p & 0x80) {
            if (!p[1])
                break;
            // A double-byte character that doesn't fit is read again on the next line: at width 5
            // with 4 columns used, 4 + 2 exceeds 5.
            if (column + 2 > width) {
                line++;
                column = 0;
                continue;
            }
            bytes = columns = 2;
        } else if (*p == '$') {
            if (!p[1])
                break;
            bytes = 2;
            columns = p[1] == '$' ? 1 : 0;
        } else if (*p == '\r' || *p == '\n') {
            if (line == lineNo)
                break;
            line++;
            column = 0;
            p++;
            continue;
        }
        if (line == lineNo) {
            if (n + bytes > outSize - 1)
                break;   // escapes add bytes without columns
            std::memcpy(out + n, p, bytes);
            n += bytes;
        }
        p += bytes;
        column += columns;
        // A full line ends at once, so a colour escape right after its last character belongs to
        // the next line.
        if (columns > 0 && column >= width) {
            if (line == lineNo)
                break;
            line++;
            column = 0;
        }
    }
    out[n] = 0;
    return 1;
}
