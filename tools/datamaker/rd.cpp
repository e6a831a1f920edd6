// "RD" records, run-length coding, placeholder pictures and palettes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datamaker.h"

namespace dm {

namespace {

// Low byte first, whatever the machine's own byte order.
void put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; i++)
        v.push_back((uint8_t)(x >> (8 * i)));
}

// Writes one fill code: a control byte, the value, then the low bytes of the count. The control
// byte's low four bits hold the count or its top bits, and 0x40 marks a fill with zero, which
// leaves out the value byte. 300 = 0x12C bytes of 7 become 91 07 2C, and 300 zeros become D1 2C.
// count must not pass 0xFFFFF, or its top bits would spill into the code.
void putFill(std::vector<uint8_t>& out, uint8_t value, size_t count)
{
    uint8_t zero = value == 0 ? 0x40 : 0x00;
    if (count <= 0x0F) {
        out.push_back((uint8_t)(0x80 | zero | count));
        if (!zero)
            out.push_back(value);
    } else if (count <= 0xFFF) {
        out.push_back((uint8_t)(0x90 | zero | (count >> 8)));
        if (!zero)
            out.push_back(value);
        out.push_back((uint8_t)count);
    } else {
        out.push_back((uint8_t)(0xA0 | zero | (count >> 16)));
        if (!zero)
            out.push_back(value);
        out.push_back((uint8_t)(count >> 8));
        out.push_back((uint8_t)count);
    }
}

// Writes one literal code, then the bytes themselves. The longer form holds 12 bits of count, so
// the caller splits at 0xFFF; 300 bytes start with 11 2C.
void putLiteral(std::vector<uint8_t>& out, const uint8_t* p, size_t count)
{
    if (count <= 0x0F) {
        out.push_back((uint8_t)count);
    } else {
        out.push_back((uint8_t)(0x10 | (count >> 8)));
        out.push_back((uint8_t)count);
    }
    out.insert(out.end(), p, p + count);
}

}   // namespace

std::vector<uint8_t> rleEncode(const uint8_t* data, size_t n)
{
    std::vector<uint8_t> out;
    // Bytes from litStart up to i have been read but not written; they wait until a long run or
    // the end of the data flushes them. 5 5 5 5 1 2 becomes 84 05 02 01 02, and empty input gives
    // empty output.
    size_t i = 0, litStart = 0;
    auto flushLiteral = [&](size_t end) {
        while (litStart < end) {
            size_t c = std::min<size_t>(end - litStart, 0xFFF);
            putLiteral(out, data + litStart, c);
            litStart += c;
        }
    };
    while (i < n) {
        size_t j = i + 1;
        // The cap is the largest count putFill can hold; a longer run goes on as a new one at j.
        while (j < n && data[j] == data[i] && j - i < 0xFFFFF)
            j++;
        size_t run = j - i;
        // A run of one or two stays in the waiting literal, since a fill code there would split
        // the literal and cost a further control byte.
        if (run >= 3) {
            // The waiting literal goes out first, so that the codes keep the order of the data.
            flushLiteral(i);
            putFill(out, data[i], run);
            litStart = j;
        }
        i = j;
    }
    flushLiteral(n);
    return out;
}

// palette may be null. When given, its bytes follow the pixels and are coded in one stream with
// them, so a run may cross from one into the other.
std::vector<uint8_t> encodeRD(const Picture& pic, bool rle, const std::vector<uint8_t>* palette)
{
    // Rows bottom first, then the palette.
    std::vector<uint8_t> body;
    body.reserve(pic.px.size() + (palette ? palette->size() : 0));
    for (int y = pic.h - 1; y >= 0; y--)
        body.insert(body.end(), pic.px.begin() + (size_t)y * pic.w, pic.px.begin() + (size_t)(y + 1) * pic.w);
    if (palette)
        body.insert(body.end(), palette->begin(), palette->end());
    std::vector<uint8_t> data = rle ? rleEncode(body.data(), body.size()) : body;

    std::vector<uint8_t> rec;
    rec.push_back('R');
    rec.push_back('D');
    // Bit 0 says that the body is run-length coded, bit 1 that a palette and its size are present.
    rec.push_back((uint8_t)((rle ? 1 : 0) | (palette ? 2 : 0)));
    rec.push_back(0);
    put32(rec, (uint32_t)pic.w);
    put32(rec, (uint32_t)pic.h);
    // The size field counts the header and the body as stored, after coding, while the palette
    // size is the uncoded one. A 2x2 picture, uncoded and without a palette, gives 16 + 4 = 20.
    size_t header = palette ? 20 : 16;
    put32(rec, (uint32_t)(header + data.size()));
    if (palette)
        put32(rec, (uint32_t)palette->size());
    rec.insert(rec.end(), data.begin(), data.end());
    return rec;
}

// ---- pictures ---------------------------------------------------------

void fillRect(Picture& p, int x, int y, int w, int h, uint8_t c)
{
    // There is no clipping here: coordinates outside the picture reach p.set as they are. A width
    // or height of zero or less draws nothing.
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            p.set(i, j, c);
}

void drawFrame(Picture& p, uint8_t c)
{
    for (int i = 0; i < p.w; i++) {
        p.set(i, 0, c);
        p.set(i, p.h - 1, c);
    }
    for (int j = 0; j < p.h; j++) {
        p.set(0, j, c);
        p.set(p.w - 1, j, c);
    }
}

namespace {
// 3x5 digits, one row per 3 bits, top row first.
constexpr uint8_t digitFont[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
}   // namespace

int numberWidth(long n, int scale)
{
    // Each digit takes a cell of 4 * scale, and the gap after the last one is taken off: six
    // digits at scale 1 are 23 wide. The sign is not counted, as drawNumber drops it.
    int digits = 1;
    for (long v = n < 0 ? -n : n; v >= 10; v /= 10)
        digits++;
    return digits * 4 * scale - scale;
}

namespace {
// text must hold digits only, for each character indexes digitFont directly.
void drawDigits(Picture& p, int x, int y, const std::string& text, int scale, uint8_t c)
{
    for (size_t k = 0; k < text.size(); k++) {
        int d = text[k] - '0';
        // 4 >> col tests the left column first: a row value of 6, binary 110, sets the left and
        // middle dots.
        for (int row = 0; row < 5; row++)
            for (int col = 0; col < 3; col++)
                if (digitFont[d][row] & (4 >> col))
                    fillRect(p, x + ((int)k * 4 + col) * scale, y + row * scale, scale, scale, c);
    }
}
// Measures the text rather than a number, because labelAt may cut 110075 down to 075, where the
// leading zero still takes a cell.
int textWidth(const std::string& text, int scale) { return (int)text.size() * 4 * scale - scale; }
}   // namespace

void drawNumber(Picture& p, int x, int y, long n, int scale, uint8_t c)
{
    drawDigits(p, x, y, std::to_string(n < 0 ? -n : n), scale, c);
}

// The result lies in 16..239, clear of the background 0 and of EDGE_COLOUR and TEXT_COLOUR. For
// 110075 the product plus 11 is 4072786, the remainder 18 and the colour 34. As 37 and 224 share
// no factor, 224 numbers in a row get different colours.
uint8_t colourFor(long number) { return (uint8_t)(16 + (uint32_t)(number * 37 + 11) % 224); }

namespace {
constexpr uint8_t TEXT_COLOUR = 255;   // fixed white
constexpr uint8_t EDGE_COLOUR = 244;   // fixed dark brown

// The number on a dark plate, centred across; y < 0 centres it down too.
// A small piece shows the last digits that fit.
void labelAt(Picture& p, int number, int y)
{
    std::string text = std::to_string(number);
    // The scale starts from the picture's size and shrinks to 1 before any digit is dropped. 22326
    // on a 20x20 picture needs 19 pixels at scale 1 and has 18, so 2326 is drawn, 15 wide.
    int scale = std::max(1, std::min(p.w / 40, p.h / 16));
    while (scale > 1 && textWidth(text, scale) > p.w - 2)
        scale--;
    while (text.size() > 1 && textWidth(text, scale) > p.w - 2)
        text.erase(0, 1);
    int w = textWidth(text, scale);
    int x = (p.w - w) / 2;
    if (y < 0)
        y = (p.h - 5 * scale) / 2;
    // The limit of p.w - 2 above leaves room for the plate's margin of one pixel on both sides.
    fillRect(p, x - 1, y - 1, w + 2, 5 * scale + 2, EDGE_COLOUR);
    drawDigits(p, x, y, text, scale, TEXT_COLOUR);
}

void labelCentred(Picture& p, int number) { labelAt(p, number, -1); }
}   // namespace

Picture makeFloor(int number, uint8_t c)
{
    Picture p(64, 48, 0);
    // A diamond: |x - 32| / 32 + |y - 24| / 24 <= 1.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) {
            // Pixel centres are doubled to stay in whole numbers, and both terms are scaled so
            // that the edge lies at 64 * 24 = 1536. In row 23 dy is 32, so x runs from 1 to 62.
            // The outermost 60 units get the edge colour.
            int dx = std::abs(2 * x + 1 - 64) * 24, dy = std::abs(2 * y + 1 - 48) * 32;
            if (dx + dy <= 64 * 24)
                p.at(x, y) = dx + dy > 64 * 24 - 60 ? EDGE_COLOUR : c;
        }
    labelCentred(p, number);
    return p;
}

Picture makeFigure(int number, int w, int h, uint8_t c, int pose)
{
    Picture p(w, h, 0);
    // The parts are stacked by shares of w and h: at 36x60 the head takes rows 0 to 11, the body
    // 12 to 41 and the legs the rest.
    int head = w / 3;
    // The head shifts by -1, 0 or 1 with pose % 3 and the legs swing with the parity of pose, so
    // poses 0 to 5 all differ.
    int cx = w / 2 + (pose % 3) - 1;
    fillRect(p, cx - head / 2, 0, head, head, c);
    fillRect(p, w / 6, head, w - w / 3, h / 2, c);
    int legW = w / 5, legY = head + h / 2, legH = h - legY;
    int swing = (pose & 1) ? 2 : -2;
    fillRect(p, w / 3 - legW / 2 + swing, legY, legW, legH, EDGE_COLOUR);
    fillRect(p, 2 * w / 3 - legW / 2 - swing, legY, legW, legH, EDGE_COLOUR);
    int scale = 1;
    // The whole number is drawn, without the shortening of labelAt, so w has to leave room for nw
    // + 2.
    int nw = numberWidth(number, scale);
    int x = (w - nw) / 2, y = head + 4;
    fillRect(p, x - 1, y - 1, nw + 2, 7, EDGE_COLOUR);
    drawNumber(p, x, y, number, scale, TEXT_COLOUR);
    return p;
}

Picture makePlain(int number, int w, int h, uint8_t c)
{
    Picture p(w, h, c);
    if (w >= 4 && h >= 4)
        drawFrame(p, EDGE_COLOUR);
    // A 3x5 digit on its plate is 7 high, so smaller pictures go without a number.
    if (w >= 7 && h >= 7)
        labelCentred(p, number);
    return p;
}

Picture makeCursor(int number, int w, int h, int hotX, int hotY, uint8_t c)
{
    Picture p(w, h, 0);
    // The number goes to the half away from the hot spot, and is drawn first so that the cross and
    // the arrow stay on top.
    labelAt(p, number, hotY < h / 2 ? h - 7 : 1);
    // A cross on the hot spot, an arrow from it toward the picture's middle.
    for (int d = -4; d <= 4; d++) {
        p.set(hotX + d, hotY, EDGE_COLOUR);
        p.set(hotX, hotY + d, EDGE_COLOUR);
    }
    int dx = w / 2 > hotX ? 1 : -1, dy = h / 2 > hotY ? 1 : -1;
    // A wedge with its tip at the hot spot, widening along the diagonal: k = 4 gives (4,4), (4,3),
    // (4,2) and the mirrored (3,4), (2,4), counted from the hot spot.
    for (int k = 1; k < 10; k++)
        for (int j = 0; j <= k / 2; j++) {
            p.set(hotX + dx * k, hotY + dy * (k - j), c);
            p.set(hotX + dx * (k - j), hotY + dy * k, c);
        }
    p.set(hotX, hotY, TEXT_COLOUR);
    return p;
}

Picture makeGlyph(int glyph, int w, int h, uint8_t c)
{
    Picture p(w, h, 0);
    // Keeps a margin of one pixel where there is room: 8x12 gives scale 2 and a 6x10 glyph at (1,
    // 1).
    int scale = std::max(1, std::min((w - 2) / 3, (h - 2) / 5));
    int x = (w - 3 * scale) / 2, y = (h - 5 * scale) / 2;
    if (glyph < 10) {
        drawNumber(p, x, y, glyph, scale, c);
        return p;
    }
    // '+', '-', ':', '/' on the 3x5 grid
    static const uint8_t symbols[4][5] = {{0, 2, 7, 2, 0}, {0, 0, 7, 0, 0}, {0, 2, 0, 2, 0}, {1, 1, 2, 4, 4}};
    // Glyphs 10 to 13 pick the symbols; & 3 keeps the index inside the table, so 14 is '+' again.
    for (int row = 0; row < 5; row++)
        for (int col = 0; col < 3; col++)
            if (symbols[(glyph - 10) & 3][row] & (4 >> col))
                fillRect(p, x + col * scale, y + row * scale, scale, scale, c);
    return p;
}

Picture makeItemMark(int number, int w, int h, uint8_t c)
{
    Picture p(w, h, 0);
    drawFrame(p, c);
    // Stepping along the longer side moves each axis by at most one pixel, so the diagonals have
    // no gaps.
    int steps = std::max(w, h);
    for (int k = 0; k < steps; k++) {
        int x = k * w / steps, y = k * h / steps;
        p.set(x, y, c);
        p.set(w - 1 - x, y, c);
    }
    labelCentred(p, number);
    return p;
}

Picture makeRangeMark(int number)
{
    Picture p(64, 48, 0);
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) {
            int dx = std::abs(2 * x + 1 - 64) * 24, dy = std::abs(2 * y + 1 - 48) * 32;
            // Draws only the outer 200 units of the measure used in makeFloor, four pixels on each
            // side in row 23; the inside stays 0.
            if (dx + dy <= 64 * 24 && dx + dy > 64 * 24 - 200)
                p.at(x, y) = TEXT_COLOUR;
        }
    labelCentred(p, number);
    return p;
}

// ---- palettes ---------------------------------------------------------

const char* paletteFileName(int index)
{
    static const char* const names[PALETTE_COUNT] = {
        "palet_00.vmp",     "palet_01.vmp",     "palet_02.vmp",     "palet_03.vmp",     "palet_04.vmp",
        "palet_05.vmp",     "palet_06.vmp",     "palet_07.vmp",     "palet_08.vmp",     "palet_09.vmp",
        "palet_10.vmp",     "palet_11.vmp",     "palet_12.vmp",     "palet_13.vmp",     "palet_14.vmp",
        "palet_15.vmp",     "palet_opA.vmp",    "palet_opB.vmp",    "palet_opC.vmp",    "palet_black.vmp",
        "palet_white.vmp",  "palet_logo00.vmp", "palet_logo01.vmp", "palet_logo02.vmp", "palet_opAex.vmp",
        "palet_opBex.vmp",  "palet_ld2.vmp",    "palet_ssv2.vmp",   "palet_tiex.vmp",   "palet_tiv2_1.vmp",
        "palet_tiv2_2.vmp", "palet_e_s.vmp",    "palet_10.vmp",     "palet_06.vmp",     "palet_08.vmp",
        "palet_04.vmp",     "palet_14.vmp",     "palet_15.vmp",     "palet_e_s.vmp",
    };
    // Some names come twice, such as palet_10.vmp at 10 and 32, so a name does not lead back to a
    // single index.
    return index >= 0 && index < PALETTE_COUNT ? names[index] : nullptr;
}

std::vector<uint8_t> makePaletteFile(int index)
{
    std::vector<uint8_t> f(672);
    const char* name = paletteFileName(index);
    // Black and white are found by file name, not by index, so they may move within the list. A
    // null name falls through to the hues.
    bool black = name && !std::strcmp(name, "palet_black.vmp");
    bool white = name && !std::strcmp(name, "palet_white.vmp");
    for (int i = 0; i < 224; i++) {
        uint8_t b, g, r;
        if (black) {
            b = g = r = 0;
        } else if (white) {
            b = g = r = 255;
        } else {
            // 14 hues of 16 levels each; each palette shifts the hues a little.
            int hue = (i / 16 + index) % 14, level = i % 16;
            // Runs from 64 to 244. Palette 0, colour 5 has hue 0 and v = 124, so red is 255 * 124
            // / 255 = 124, and green and blue are 40 * 124 / 255 = 19.
            int v = 64 + level * 12;
            static const uint8_t hues[14][3] = {
                {255, 40, 40},  {255, 140, 0},  {230, 230, 40},  {120, 230, 40}, {30, 200, 80},
                {30, 210, 210}, {40, 140, 255}, {60, 60, 255},   {150, 70, 255}, {230, 60, 230},
                {255, 80, 150}, {170, 120, 80}, {160, 160, 160}, {90, 170, 130},
            };
            r = (uint8_t)(hues[hue][0] * v / 255);
            g = (uint8_t)(hues[hue][1] * v / 255);
            b = (uint8_t)(hues[hue][2] * v / 255);
        }
        f[i * 3] = b;
        f[i * 3 + 1] = g;
        f[i * 3 + 2] = r;
    }
    return f;
}

}   // namespace dm
