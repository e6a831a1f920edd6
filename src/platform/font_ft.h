// Glyph rendering for the text layer: one CJK face through FreeType,
// monochrome (no antialiasing) so that drawn pixels are exact.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// A run of ink pixels in one row of a glyph.
struct GlyphRun {
    uint8_t row, start, length;
};

struct Glyph {
    int width = 0;   // bitmap size in pixels
    int height = 0;
    int left = 0;                     // from the pen position
    int top = 0;                      // from the baseline, upwards
    const uint8_t* bits = nullptr;    // width x height, 1 = ink
    const GlyphRun* runs = nullptr;   // the same ink, row by row, left to right
    int runCount = 0;
};

// The font file that will be used: fontconfig's match for a Hangul and
// Chinese face, else the known Debian paths. Empty when none is installed.
std::string findCjkFontFile();

// Opens the face (path empty: findCjkFontFile). False when no usable font.
bool openGlyphFace(const std::string& path = std::string());
void closeGlyphFace();
bool glyphFaceOpen();
// The file in use.
const std::string& glyphFacePath();

// The glyph of a code point at a pixel height (and em width, 0 = square),
// bold or not; cached. Returns null when no face is open.
const Glyph* renderGlyph(char32_t codePoint, int pixelHeight, bool bold, int pixelWidth = 0);
// Baseline distance from the top of a line of that height.
int glyphAscent(int pixelHeight);

}   // namespace plat
