/*
 * Queues text during a frame and later paints it, glyph by glyph, into a 640 by 480 back buffer of
 * 16-bit pixels. A queued text is copied into the next slot of textQueue and linked behind the
 * last text of its layer; the first text of a chain is the handle by which flushTextLayer draws
 * the whole chain. The links point into the slots, so a chain has to be drawn before its slots are
 * reused. Measuring, drawing and the edit field share one rule for character length and one set of
 * cell widths, which keeps the cursor in step with the glyphs.
 */
#include "graphics/font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/display.h"
#include "graphics/state.h"
#include "platform/codepage.h"
#include "platform/font_ft.h"
#include "platform/platform.h"
#include "core/log.h"

const uint8_t textColorTbl[12][3] = {
    {255, 255, 255}, {0, 255, 255},   {255, 0, 255},   {0, 0, 255},     {255, 255, 0}, {0, 255, 0},
    {255, 0, 0},     {160, 160, 164}, {166, 202, 240}, {192, 220, 192}, {0, 0, 0},     {144, 144, 144},
};

// The values rise with the layer number, so flushAllTextChains draws layer 5 last, over the other
// layers.
const int textLayerPriority[TEXT_LAYER_COUNT] = {210, 212, 216, 223, 226, 230};

namespace {

// Weight 700 for fonts 0-8, 400 for 9-12.
constexpr bool kBold[FONT_COUNT] = {true, true, true, true, true, true, true, true, true, false, false, false, false};

// Holds only for a byte at the start of a character: the second byte of a pair can be 0x80 or
// above too, so text has to be walked from a known boundary.
inline bool isLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// An out-of-range font falls back to font 0, as in queueItem, so a text is measured with the font
// it will be drawn in.
inline const FONT_ENTRY& fontOf(int font) { return fontTbl[(font >= 0 && font < FONT_COUNT) ? font : 0]; }

// Drops the low bits to fit 5, 6 and 5 bits: {166, 202, 240} becomes 20, 50 and 30, packed as
// 0xA65E.
inline uint16_t toRgb565(const uint8_t* rgb)
{
    return static_cast<uint16_t>(((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3));
}

// Takes one character of 1 or 2 bytes, with the length already worked out by the caller. A single
// byte is its own code point; a pair is converted once for its code page and then read from the
// memo.
char32_t decodeChar(const char* p, int len, TextCodepage cp)
{
    if (len == 1)
        return static_cast<unsigned char>(*p);
    // A memo of the code pages' two-byte characters (0: not looked up yet);
    // the conversion is the same in every run.
    static std::array<std::array<char32_t, 65536>, 2> memo{};
    bool gbk = cp == TextCodepage::GBK;
    unsigned pair = static_cast<unsigned char>(p[0]) << 8 | static_cast<unsigned char>(p[1]);
    char32_t& known = memo[gbk][pair];
    if (known == 0) {
        std::u32string u =
            plat::toUtf32(p, static_cast<size_t>(len), gbk ? plat::Codepage::GBK : plat::Codepage::CP949);
        // A failed conversion is stored as U+FFFD, not 0, because 0 means not looked up and would
        // repeat the conversion each time.
        known = u.size() == 1 && u[0] != 0 ? u[0] : U'\uFFFD';
    }
    return known;
}

// Paints set dots in one solid colour and clips them to the screen. A glyph with runs is filled
// span by span; otherwise its bitmap of one byte a dot is scanned.
void drawGlyph(const plat::Glyph& g, int penX, int baseline, uint16_t color)
{
    if (!backBufferPixels || !g.bits)
        return;
    int x0 = penX + g.left, y0 = baseline - g.top;
    // The pitch counts bytes, so rows are stepped through a byte pointer before the cast to 16-bit
    // pixels.
    uint8_t* rows = reinterpret_cast<uint8_t*>(backBufferPixels);
    if (g.runs) {
        for (int i = 0; i < g.runCount; i++) {
            const plat::GlyphRun& r = g.runs[i];
            int y = y0 + r.row;
            int from = std::max(x0 + r.start, 0), to = std::min(x0 + r.start + r.length, 640);
            if (y < 0 || y >= 480 || from >= to)
                continue;
            uint16_t* line = reinterpret_cast<uint16_t*>(rows + static_cast<ptrdiff_t>(y) * backBufferPitch);
            std::fill(line + from, line + to, color);
        }
        return;
    }
    // The columns inside the screen, once for every row.
    int first = x0 < 0 ? -x0 : 0;
    int last = std::min(g.width, 640 - x0);
    if (first >= last)
        return;
    for (int row = 0; row < g.height; row++) {
        int y = y0 + row;
        if (y < 0 || y >= 480)
            continue;
        uint16_t* line = reinterpret_cast<uint16_t*>(rows + static_cast<ptrdiff_t>(y) * backBufferPitch) + x0;
        const uint8_t* bits = g.bits + row * g.width;
        // An unset dot writes back the pixel already there, so the background shows through.
        for (int col = first; col < last; col++)
            line[col] = bits[col] ? color : line[col];
    }
}

// Draws one text on the cell grid of its font.
void drawTextAt(const TEXT_ITEM& item, int x, int y, uint16_t color)
{
    int font = item.font < FONT_COUNT ? item.font : 0;
    const FONT_ENTRY& f = fontTbl[font];
    int px = f.height;
    // Fonts 8-12 are made with a cell width: their em is two cells wide.
    int emWidth = font >= 8 ? 2 * f.singleWidth : 0;
    bool bold = kBold[font];
    int baseline = y + plat::glyphAscent(px);
    int pen = x;
    for (const char* p = item.text; *p;) {
        int len = isLead(*p) ? 2 : 1;
        // A first byte with nothing behind it ends the text; stepping 2 bytes would jump over the
        // terminator.
        if (len == 2 && p[1] == '\0')
            break;
        char32_t cp = decodeChar(p, len, item.codepage);
        if (cp != U' ') {
            const plat::Glyph* g = plat::renderGlyph(cp, px, bold, emWidth);
            if (g) {
                // Centre the glyph in its cell: the face's advance differs.
                int cell = len == 2 ? f.doubleWidth : f.singleWidth;
                // Counts the left bearing on both sides. A 10-dot glyph with bearing 1 in a 16-dot
                // cell gets offset (16 - 12) / 2 = 2, which leaves 3 dots free on either side. A
                // glyph wider than its cell gives a negative offset and starts at the pen instead.
                int offset = (cell - (g->width + 2 * g->left)) / 2;
                drawGlyph(*g, pen + (offset > 0 ? offset : 0), baseline, color);
            }
        }
        // The pen moves by the cell even for a space or a glyph that could not be rendered, so the
        // drawn text matches getTextWidth.
        pen += len == 2 ? f.doubleWidth : f.singleWidth;
        p += len;
    }
}

// Returns the slot index of the queued text, or -2 when the queue is full. A bad layer or font
// becomes 0, and a null text is stored as an empty one.
int queueItem(int x, int y, int layer, int font, int color, const char* text, int hitKind, int boxColor,
              TextCodepage cp)
{
    if (textItemCount >= TEXT_QUEUE_SIZE)
        return -2;
    if (textItemCount < 0)
        textItemCount = 0;
    if (layer < 0 || layer >= TEXT_LAYER_COUNT)
        layer = 0;
    if (font < 0 || font >= FONT_COUNT)
        font = 0;
    TEXT_ITEM& it = textQueue.items[textItemCount];
    it.x = static_cast<int16_t>(x);
    it.y = static_cast<int16_t>(y);
    it.color = static_cast<uint8_t>(color);
    it.font = static_cast<uint8_t>(font);
    it.layer = static_cast<uint8_t>(layer);
    it.hitKind = static_cast<uint8_t>(hitKind);
    it.boxColor = static_cast<uint8_t>(boxColor);
    it.codepage = cp;
    // A longer text is cut at a character boundary.
    int n = 0;
    if (text) {
        // At most 258 bytes are kept. A pair that starts at byte 257 would need 259, so the copy
        // stops at 257 instead of leaving half a character.
        while (n < TEXT_ITEM_LEN - 1 && text[n]) {
            int len = isLead(text[n]) ? 2 : 1;
            if (n + len > TEXT_ITEM_LEN - 1 || (len == 2 && !text[n + 1]))
                break;
            n += len;
        }
        std::memcpy(it.text, text, static_cast<size_t>(n));
    }
    it.text[n] = '\0';
    it.next = nullptr;
    // chain[layer] holds the last item, so appending needs no walk. Only the first item is
    // registered; the later ones are reached through next.
    if (TEXT_ITEM* last = textQueue.chain[layer]) {
        last->next = &it;
    } else {
        bool listed = true;
        if (queueTextChainEntry)
            listed = queueTextChainEntry(&it, textLayerPriority[layer]);
        // A chain refused by the display list is left out here as well, so both lists hold the
        // same chains.
        if (listed && textChainCount < TEXT_QUEUE_SIZE)
            textChainStarts[textChainCount++] = &it;
    }
    textQueue.chain[layer] = &it;
    return textItemCount++;
}

}   // namespace

// On failure the handles stay null, since releaseFont has already cleared them. The handles are
// mere markers; the glyphs come from the one face opened through plat.
int initFont(int face)
{
    releaseFont();
    // Only entries still at -1 take the given face, and releaseFont does not restore the -1, so a
    // later call leaves filled entries as they are.
    for (int i = 7; i < FONT_COUNT; i++)
        if (fontTbl[i].face == -1)
            fontTbl[i].face = static_cast<int8_t>(face);
    if (!plat::glyphFaceOpen() && !plat::openGlyphFace()) {
        writeSystemLog("initFont: no CJK font found (install fonts-wqy-zenhei)");
        logOnce("No usable font: install fonts-wqy-zenhei or fonts-wqy-microhei.");
        return 0;
    }
    for (int i = 0; i < FONT_COUNT; i++)
        if (i != 6)
            fontTbl[i].handle = &createdMarker;
    // Chat lines of size 6 use font 6 at its own height.
    fontTbl[6].handle = &createdMarker;
    return 1;
}

// Leaves the glyph face open; initFont checks for that and reuses it.
void releaseFont()
{
    for (auto& f : fontTbl)
        f.handle = nullptr;
}

// Makes the next text of each layer start a new chain. The list of chain starts is emptied only if
// textItemCount was set to 0 beforehand; otherwise the chains already begun remain to be drawn.
void clearTextQueue()
{
    for (auto& c : textQueue.chain)
        c = nullptr;
    if (textItemCount == 0)
        textChainCount = 0;
}

// Ends the layer's current chain without removing it: its texts are still drawn, and the next text
// starts a second chain with its own display entry.
int clearTextLayer(int layer)
{
    if (layer >= 0 && layer < TEXT_LAYER_COUNT)
        textQueue.chain[layer] = nullptr;
    return layer;
}

int addText(int x, int y, int layer, int font, int color, const char* text, int hitKind, int boxColor)
{
    return queueItem(x, y, layer, font, color, text, hitKind, boxColor, TextCodepage::CP949);
}

int addTextColor(int x, int y, int layer, int color, const char* text, int hitKind)
{
    return addText(x, y, layer, 0, color, text, hitKind, 249);
}

int addTextFont(int x, int y, int layer, int font, int color, const char* text, int hitKind)
{
    return addText(x, y, layer, font, color, text, hitKind, 249);
}

int addTextGbk(int x, int y, int layer, int font, int color, const char* text, int hitKind)
{
    return queueItem(x, y, layer, font, color, text, hitKind, 249, TextCodepage::GBK);
}

// Draws one chain, whose items share the layer of the first. Layer 0 finishes each text before the
// next, so a later text covers an earlier one.
void flushTextLayer(TEXT_ITEM* first)
{
    if (!first || !backBufferPixels)
        return;
    const uint16_t black = 0;
    if (first->layer == 0) {
        for (TEXT_ITEM* it = first; it; it = it->next) {
            if (!it->text[0])
                continue;
            // Bit 7 only turns the shadow off: colour 0x84 is colour 4 without a shadow.
            if (!(it->color & 0x80))
                drawTextAt(*it, it->x + 1, it->y + 1, black);
            int c = it->color & 0x7F;
            // Colours 12 to 127 have no table row, so such a text shows its shadow at most.
            if (c < 12)
                drawTextAt(*it, it->x, it->y, toRgb565(textColorTbl[c]));
        }
        return;
    }
    // Other layers paint every shadow first, so no shadow falls on a neighbouring text. The
    // colours follow in table order, so where texts overlap, the higher colour number wins, not
    // the later text.
    for (TEXT_ITEM* it = first; it; it = it->next)
        if (it->text[0] && !(it->color & 0x80))
            drawTextAt(*it, it->x + 1, it->y + 1, black);
    for (int c = 0; c < 12; c++) {
        uint16_t color = toRgb565(textColorTbl[c]);
        for (TEXT_ITEM* it = first; it; it = it->next)
            if (it->text[0] && (it->color & 0x7F) == c)
                drawTextAt(*it, it->x, it->y, color);
    }
}

// Leaves the layer tails alone, so clearTextQueue has to run before the next frame's texts;
// otherwise they would be linked to chains already drawn.
void flushAllTextChains()
{
    TEXT_ITEM* sorted[TEXT_QUEUE_SIZE];
    int n = textChainCount;
    std::copy(textChainStarts, textChainStarts + n, sorted);
    // Must be stable: a layer restarted by clearTextLayer has two chains of equal priority, and
    // the older one has to be drawn first.
    std::stable_sort(sorted, sorted + n, [](const TEXT_ITEM* a, const TEXT_ITEM* b) {
        return textLayerPriority[a->layer] < textLayerPriority[b->layer];
    });
    for (int i = 0; i < n; i++)
        flushTextLayer(sorted[i]);
    textChainCount = 0;
}

int getTextWidth(const char* text, int font)
{
    const FONT_ENTRY& f = fontOf(font);
    int w = 0;
    for (const char* p = text; p && *p;) {
        if (isLead(*p)) {
            w += f.doubleWidth;
            if (!p[1])
                break;
            p += 2;
        } else {
            w += f.singleWidth;
            p++;
        }
    }
    return w;
}

// Measures the characters that start within the first n bytes. If n falls inside a pair, the whole
// double cell is counted.
int getTextWidthN(const char* text, int font, int n)
{
    const FONT_ENTRY& f = fontOf(font);
    int w = 0;
    for (int i = 0; text && i < n && text[i];) {
        if (isLead(text[i])) {
            w += f.doubleWidth;
            if (!text[i + 1])
                break;
            i += 2;
        } else {
            w += f.singleWidth;
            i++;
        }
    }
    return w;
}

int getTextWidthFixed(const char* text) { return getTextWidth(text, 0); }

// A field of fewer than two lines is cut to its width and scrolled; a taller one is broken into
// lines, each queued as its own text.
void addEditTextView(const EDIT_TEXT_VIEW& v, bool focused, int* cursorX, int* cursorY)
{
    if (!v.text || textItemCount >= TEXT_QUEUE_SIZE)
        return;
    int len = std::min<int>(v.length, static_cast<int>(std::strlen(v.text)));
    int scroll = v.scrollOffset ? std::clamp(*v.scrollOffset, 0, len) : 0;
    int cursor = std::clamp(v.cursor, 0, len);
    if (v.lineCount < 2) {
        char shown[TEXT_ITEM_LEN];
        int n = 0;
        if (v.password >= 1) {
            for (int i = scroll; i < len && n < TEXT_ITEM_LEN - 1; i++)
                shown[n++] = '*';
        } else {
            for (int i = scroll; i < len && n < TEXT_ITEM_LEN - 1; i++)
                shown[n++] = v.text[i];
        }
        shown[n] = '\0';
        if (v.widthLimit != 0) {
            // Step back over whole characters until the text fits.
            while (n > 0 && getTextWidthN(shown, v.font, n) > v.widthLimit) {
                // The last character is found by walking from the front, since a second byte
                // cannot be told from a first byte going backwards. For a single byte followed by
                // a pair, n goes from 3 to 1.
                int start = 0, prev = 0;
                while (start < n) {
                    prev = start;
                    start += isLead(shown[start]) ? 2 : 1;
                }
                n = prev;
            }
            shown[n] = '\0';
        }
        addText(v.x, v.y, v.layer, v.font, v.color, shown, 0, 249);
        if (focused) {
            // A cursor left of the visible part pulls the scroll back to it, which also keeps the
            // byte count measured below from going negative.
            if (cursor < scroll && v.scrollOffset)
                *v.scrollOffset = scroll = cursor;
            if (cursorX)
                *cursorX = v.x + getTextWidthN(v.text + scroll, v.font, cursor - scroll);
            if (cursorY)
                *cursorY = v.y;
        }
        return;
    }
    int start = 0, offset = 0, line = 0;
    int cursorStart = 0, cursorOffset = 0;
    bool cursorFound = false;
    // Without a line length only carriage returns break the text, because len + 1 can never be
    // filled.
    int per = v.bytesPerLine > 0 ? v.bytesPerLine : len + 1;
    // Runs at start == len too, so an empty text, or one ending in a carriage return, still has a
    // line for the cursor.
    while (start <= len) {
        int end = start, next;
        bool cr = false;
        for (; end < len && end - start < per; end++)
            if (v.text[end] == '\r') {
                cr = true;
                break;
            }
        if (cr) {
            next = end + 1;
        } else if (end >= len && end - start < per) {
            next = len + 1;   // the rest is the last line
        } else {
            // Never cut a two-byte character in two.
            int i = start;
            // With 5 bytes a line and three pairs, i goes 2, 4, 6 and passes end, so the line is
            // cut at 4 and the third pair moves down.
            while (i < end)
                i += isLead(v.text[i]) ? 2 : 1;
            if (i > end)
                end--;
            next = end;
        }
        char buf[TEXT_ITEM_LEN];
        int n = std::min(end - start, TEXT_ITEM_LEN - 1);
        std::memcpy(buf, v.text + start, static_cast<size_t>(n));
        buf[n] = '\0';
        addTextFont(v.x, v.y + offset, v.layer, v.font, v.color, buf, 0);
        line++;
        // A cursor right at a break belongs to the next line: with 4 bytes a line, cursor 4 goes
        // to the start of line two. On the last visible line it stays at the end instead.
        if (!cursorFound && (next > cursor || (line >= v.lineCount && next >= cursor))) {
            cursorFound = true;
            cursorStart = start;
            cursorOffset = offset;
        }
        if (!cursorFound) {
            cursorStart = start;
            cursorOffset = offset;
        }
        if (next > len)
            break;
        start = next;
        offset += v.lineSpacing;
    }
    if (focused) {
        if (cursorX)
            *cursorX = v.x + getTextWidthN(v.text + cursorStart, v.font, cursor - cursorStart);
        if (cursorY)
            *cursorY = v.y + cursorOffset;
    }
}
