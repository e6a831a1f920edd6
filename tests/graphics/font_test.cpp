/*
 * Checks text from the queue to the pixels. The add functions put items into textQueue and link
 * them into chains, and nothing is drawn until flushAllTextChains. Most tests draw into a plain
 * 640x480 buffer that the fixture swaps in for the back buffer, so ink can be counted by colour
 * and compared with the glyph bitmaps. SampleFrame uses the real display instead and saves a
 * picture of the fonts, and the last test looks at the strokes of small glyphs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/primitives.h"
#include "platform/font_ft.h"
#include "test_env.h"

namespace {

// It is not 0, so a black shadow can be told from untouched ground.
constexpr uint16_t kBackground = 0x4208;   // dark grey

// textColorTbl holds 8-bit red, green and blue; the top 5, 6 and 5 bits are kept, so 255, 255, 255
// becomes 0xFFFF.
uint16_t rgb565(int c)
{
    const uint8_t* p = textColorTbl[c];
    return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

class FontTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        pixels.assign(640 * 480, kBackground);
        // The globals will point into this fixture's vector, so the old values must return before
        // it is destroyed.
        savedPixels = backBufferPixels;
        savedPitch = backBufferPitch;
        backBufferPixels = pixels.data();
        // The pitch counts bytes, not pixels: 640 pixels of two bytes each.
        backBufferPitch = 640 * 2;
        // A fatal failure in SetUp skips the test body, but TearDown still runs and restores the
        // pointers.
        ASSERT_EQ(initFont(0), 1) << "no CJK font installed";
    }
    void TearDown() override
    {
        backBufferPixels = savedPixels;
        backBufferPitch = savedPitch;
        GameTest::TearDown();
    }
    uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y * 640 + x)]; }
    // The right and bottom limits are exclusive.
    int count(uint16_t c, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (at(x, y) == c)
                    n++;
        return n;
    }
    // Sums the glyph's cells, which hold 0 or 1 each. A missing glyph or bitmap counts as 0.
    static int ink(char32_t cp, int px, bool bold)
    {
        const plat::Glyph* g = plat::renderGlyph(cp, px, bold);
        int n = 0;
        for (int i = 0; g && g->bits && i < g->width * g->height; i++)
            n += g->bits[i];
        return n;
    }
    std::vector<uint16_t> pixels;
    uint16_t* savedPixels = nullptr;
    int savedPitch = 0;
};

}   // namespace

TEST_F(FontTest, TwoFontsAndColoursOnTheirCells)
{
    // Red with a shadow in font 0; cyan without shadow (bit 7) in font 10.
    addTextFont(10, 10, 0, 0, 6, "A", 0);
    addTextFont(100, 10, 2, 10, 0x81, "\xb0\xa1", 0);   // 가
    flushAllTextChains();

    const uint16_t red = rgb565(6), cyan = rgb565(1), black = 0;
    int redInk = count(red, 0, 0, 640, 480);
    // Equal counts mean that no shadow pixel covers the text and that nothing is clipped; font 0
    // draws bold glyphs.
    EXPECT_EQ(redInk, ink(U'A', fontTbl[0].height, true));
    // The same number inside the cell proves that no red lies outside it.
    EXPECT_EQ(count(red, 10, 10, 10 + fontTbl[0].singleWidth, 10 + fontTbl[0].textHeight), redInk);
    // Stops one short of the right and bottom edges because the body reads the pixel diagonally
    // below. That pixel must be shadow, or red where the glyph itself continues.
    for (int y = 0; y < 479; y++)
        for (int x = 0; x < 639; x++)
            if (at(x, y) == red) {
                uint16_t s = at(x + 1, y + 1);
                EXPECT_TRUE(s == red || s == black) << x << "," << y;
            }
    EXPECT_GT(count(black, 11, 11, 12 + fontTbl[0].singleWidth, 12 + fontTbl[0].textHeight), 0);

    int cyanInk = count(cyan, 0, 0, 640, 480);
    EXPECT_GT(cyanInk, 0);
    EXPECT_EQ(cyanInk, ink(U'\uAC00', fontTbl[10].height, false));
    EXPECT_EQ(count(cyan, 100, 10, 100 + fontTbl[10].doubleWidth, 10 + fontTbl[10].textHeight), cyanInk);
    // The colour's bit 7 was set, so no black may appear around this character.
    EXPECT_EQ(count(black, 95, 5, 140, 40), 0);
}

TEST_F(FontTest, QueueChainsAndLimits)
{
    addTextFont(0, 0, 2, 0, 0, "a", 0);
    addTextFont(0, 0, 2, 0, 0, "b", 0);
    // Clearing the layer ends its open chain but leaves the queued items: "a" and "b" stay linked,
    // and "c" starts a second chain.
    clearTextLayer(2);
    addTextFont(0, 0, 2, 0, 0, "c", 0);
    ASSERT_EQ(textChainCount, 2);
    EXPECT_STREQ(textChainStarts[0]->text, "a");
    EXPECT_STREQ(textChainStarts[0]->next->text, "b");
    EXPECT_EQ(textChainStarts[0]->next->next, nullptr);
    EXPECT_STREQ(textChainStarts[1]->text, "c");

    // The extra bound on i ends the loop even if an add call fails to raise textItemCount.
    for (int i = 0; i < TEXT_QUEUE_SIZE && textItemCount < TEXT_QUEUE_SIZE; i++)
        addTextColor(0, 0, 1, 0, "x", 0);
    EXPECT_EQ(addTextColor(0, 0, 1, 0, "x", 0), -2);
    textItemCount = 0;
    clearTextQueue();
    EXPECT_EQ(addTextColor(0, 0, 1, 0, "x", 0), 0);

    // A text too long for an item is cut at a character boundary.
    std::string longText(257, 'a');
    longText += "\xb0\xa1";
    int i = addTextColor(0, 0, 1, 0, longText.c_str(), 0);
    // Of the 259 bytes the final two-byte character is dropped whole, so no lone lead byte
    // remains.
    EXPECT_EQ(std::strlen(textQueue.items[i].text), 257u);
}

TEST_F(FontTest, Widths)
{
    // The literal is split because a hex escape takes in every hex digit that follows; "\xa1a"
    // would be one escape. In font 0 a single byte is 9 wide and a pair 17, so 17 + 17 + 9 = 43.
    EXPECT_EQ(getTextWidth("\xb0\xa1\xb0\xa1"
                           "a",
                           0),
              43);
    // The limit of 2 counts characters here: "a" and the whole pair fit, "b" does not.
    EXPECT_EQ(getTextWidthN("a\xb0\xa1"
                            "b",
                            0, 2),
              9 + 17);
    EXPECT_EQ(getTextWidthFixed("ab"), 18);
    EXPECT_EQ(getTextWidth("ab", 8), 10);
}

TEST_F(FontTest, EditFieldViews)
{
    int scroll = 0, cx = 0, cy = 0;
    EDIT_TEXT_VIEW v{};
    v.text = "abc";
    v.length = 3;
    v.cursor = 3;
    v.x = 50;
    v.y = 60;
    v.lineCount = 1;
    v.password = 1;
    v.scrollOffset = &scroll;
    addEditTextView(v, true, &cx, &cy);
    EXPECT_STREQ(textQueue.items[0].text, "***");
    // The cursor stands after three stars of 9 pixels each.
    EXPECT_EQ(cx, 50 + 27);
    EXPECT_EQ(cy, 60);

    // Width clip never cuts a two-byte character: 9 + 17 = 26 > 25.
    v.text = "a\xb0\xa1"
             "b";
    v.length = 4;
    v.password = 0;
    v.widthLimit = 25;
    addEditTextView(v, false, nullptr, nullptr);
    EXPECT_STREQ(textQueue.items[1].text, "a");

    // 25 bytes at 10 a line give lines of 10, 10 and 5. Cursor 12 is column 2 of the second line,
    // hence x 50 + 18 and y 60 + 16.
    std::string t(25, 'x');
    v.text = t.c_str();
    v.length = 25;
    v.widthLimit = 0;
    v.lineCount = 3;
    v.bytesPerLine = 10;
    v.lineSpacing = 16;
    v.cursor = 12;
    int before = textItemCount;
    addEditTextView(v, true, &cx, &cy);
    ASSERT_EQ(textItemCount - before, 3);
    EXPECT_EQ(std::strlen(textQueue.items[before + 2].text), 5u);
    EXPECT_EQ(textQueue.items[before + 1].y, 60 + 16);
    EXPECT_EQ(cy, 60 + 16);
    EXPECT_EQ(cx, 50 + 2 * 9);

    // Two full lines: the cursor at the end starts the (empty) third line.
    t.assign(20, 'x');
    // Assigning to t may move its buffer, so the view's pointer is taken anew after each change.
    v.text = t.c_str();
    v.length = 20;
    v.cursor = 20;
    addEditTextView(v, true, &cx, &cy);
    EXPECT_EQ(cy, 60 + 32);
    EXPECT_EQ(cx, 50);

    t = "abc\r" + std::string(10, 'y');
    v.text = t.c_str();
    v.length = static_cast<int>(t.size());
    before = textItemCount;
    addEditTextView(v, false, nullptr, nullptr);
    // The carriage return ends the line early and is not part of the item's text.
    EXPECT_STREQ(textQueue.items[before].text, "abc");
}

TEST_F(FontTest, SampleFrame)
{
    const char* korean =
        "\xc7\xd1\xb1\xdb \xb1\xdb\xb2\xc3 \xbd\xc3\xc7\xe8 \xb0\xa1\xb3\xaa\xb4\xd9";   // 한글 글꼴 시험 가나다
    const char* chinese = "\xd6\xd0\xce\xc4\xd7\xd6\xcc\xe5\xb2\xe2\xca\xd4";            // 中文字体测试
    // Drawn into the display's own back buffer, saved by the screenshot function.
    ASSERT_EQ(initDirectDraw(), 0);
    // Rows are stepped by the pitch in bytes, which may exceed 640 * 2.
    for (int row = 0; row < 480; row++)
        for (int col = 0; col < 640; col++)
            reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(backBufferPixels) + row * backBufferPitch)[col] =
                kBackground;
    int y = 4;
    for (int font = 0; font < FONT_COUNT; font++) {
        // Font 7 is left out of the rows and drawn by itself below them.
        if (font == 7)
            continue;
        char label[32];
        std::snprintf(label, sizeof label, "F%d Text 123", font);
        int color = font % 12;
        if (color == 10)
            color = 4;
        int x = 4;
        addText(x, y, 1, font, color, label, 0, 249);
        // Each run starts 8 pixels after the measured end of the one before, so a wrong width
        // shows as overlap or a gap.
        x += getTextWidth(label, font) + 8;
        addText(x, y, 1, font, (color + 3) % 10, korean, 0, 249);
        x += getTextWidth(korean, font) + 8;
        addTextGbk(x, y, 1, font, (color + 5) % 10, chinese, 0);
        y += fontTbl[font].textHeight + 3;
    }
    addText(4, y, 1, 7, 8, "\xb0\xa1\xb3\xaa Big 48", 0, 249);
    addText(340, y + 10, 0, 0, 0x86, "no shadow", 0, 249);
    flushAllTextChains();
    int white = 0;
    for (int row = 0; row < 480; row++)
        for (int col = 0; col < 640; col++)
            white += reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(backBufferPixels) +
                                                       row * backBufferPitch)[col] == rgb565(0);
    EXPECT_GT(white, 100);

    saveScreenShot();
    releaseDirectDraw();
    // The shot is found by its extension, without relying on its name.
    std::filesystem::path shot;
    for (const auto& e : std::filesystem::recursive_directory_iterator("."))
        if (e.path().extension() == ".bmp")
            shot = e.path();
    ASSERT_FALSE(shot.empty());
    std::filesystem::path out = std::filesystem::path(VELLORIN_SOURCE_DIR) / "build";
    std::filesystem::create_directories(out);
    out /= "text-sample.bmp";
    // Overwriting lets repeated runs replace the earlier sample.
    std::filesystem::copy_file(shot, out, std::filesystem::copy_options::overwrite_existing);
    // A 54-byte header and three bytes a pixel make 921654.
    EXPECT_EQ(std::filesystem::file_size(out), 54u + 640 * 480 * 3);
}

namespace {

// Columns of a glyph with ink in at least rows rows, left of column limit.
int strokeColumns(const plat::Glyph& g, int limit, int rows)
{
    int n = 0;
    // The limit is capped at the glyph's width, so no column beyond its row is read.
    for (int x = 0; x < std::min(limit, g.width); x++) {
        int inked = 0;
        for (int y = 0; y < g.height; y++)
            inked += g.bits[y * g.width + x];
        n += inked >= rows;
    }
    return n;
}

TEST_F(FontTest, SmallHangulKeepsItsStrokes)
{
    // At the 12-pixel size of the windows' text: both upright strokes of the
    // first consonant of "바", and the short stroke right of the vowel's
    // upright in "아" (rows of more than one ink pixel beside it).
    const plat::Glyph* ba = plat::renderGlyph(U'\uBC14', 12, false);
    ASSERT_NE(ba, nullptr);
    ASSERT_NE(ba->bits, nullptr);
    // At least two columns in the left half must carry four or more ink pixels.
    EXPECT_GE(strokeColumns(*ba, ba->width / 2, 4), 2);

    const plat::Glyph* a = plat::renderGlyph(U'\uC544', 12, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->bits, nullptr);
    // The upright is taken to be the column with the most ink in the right half; on a tie the
    // leftmost wins.
    int upright = -1, best = 0;
    for (int x = a->width / 2; x < a->width; x++) {
        int inked = 0;
        for (int y = 0; y < a->height; y++)
            inked += a->bits[y * a->width + x];
        if (inked > best)
            best = inked, upright = x;
    }
    ASSERT_GE(upright, 0);
    bool tick = false;
    // One row with ink both in the upright and directly to its right is enough.
    for (int y = 0; y < a->height && upright + 1 < a->width; y++)
        tick = tick || (a->bits[y * a->width + upright] && a->bits[y * a->width + upright + 1]);
    EXPECT_TRUE(tick);
}

}   // namespace
