/*
 * Draws code points as one-bit glyphs through a single FreeType face kept in one shared state
 * object. Opening picks a font file and loads it; each glyph request then sizes the face, loads
 * and renders the character, unpacks it to one byte per pixel, derives its ink runs and caches the
 * result. A returned glyph pointer stays good until the face is closed or another is opened, since
 * both empty the cache. Nothing here locks the shared state, so callers must not use it from two
 * threads at once.
 */
#include "platform/font_ft.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_BITMAP_H

#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plat {

// Monochrome glyphs fitted to the pixel grid by the face's hints; up to
// the small text sizes by FreeType's own hinter instead, as the CJK faces'
// built-in hints drop whole strokes there (the right-hand stroke of a
// Hangul vowel, the bowl of a Latin 'a').
constexpr FT_Int32 kGlyphLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
constexpr int SMALL_TEXT_HEIGHT = 12;
constexpr FT_Int32 glyphLoadFlags(int pixelHeight)
{
    return pixelHeight <= SMALL_TEXT_HEIGHT ? kGlyphLoadFlags | FT_LOAD_FORCE_AUTOHINT : kGlyphLoadFlags;
}

namespace {

// The pointers inside glyph refer to the two vectors beside it, so these must not change once the
// pointers are set.
struct CachedGlyph {
    Glyph glyph;
    std::vector<uint8_t> bits;
    std::vector<GlyphRun> runs;
};

// The ink of a bitmap as runs; glyphs wider or taller than 255 have none.
void findRuns(CachedGlyph& cg)
{
    const Glyph& g = cg.glyph;
    // A run holds its row, start and length in one byte each, so a larger glyph would be cut to
    // wrong values. Its bits remain usable, with runs null and runCount 0.
    if (g.width > 255 || g.height > 255)
        return;
    for (int y = 0; y < g.height; y++) {
        const uint8_t* row = cg.bits.data() + (size_t)y * g.width;
        // x moves on inside the body. A row 0 1 1 0 1 gives two runs: start 1 length 2, then start
        // 4 length 1.
        for (int x = 0; x < g.width;) {
            if (!row[x]) {
                x++;
                continue;
            }
            int start = x;
            while (x < g.width && row[x])
                x++;
            cg.runs.push_back({(uint8_t)y, (uint8_t)start, (uint8_t)(x - start)});
        }
    }
}

struct FaceState {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string path;
    // -1 equals no packed size, so the first setSize after a close reaches FreeType.
    int sizeSet = -1;   // height << 8 | width
    // Entries sit behind unique_ptr, so glyph addresses handed out survive a rehash.
    std::unordered_map<uint64_t, std::unique_ptr<CachedGlyph>> cache;
    std::unordered_map<int, int> ascent;

    ~FaceState() { close(); }
    void close()
    {
        // Cache keys do not name the face, so glyphs and ascents of the old font must go with it.
        // The face is released before the library that owns it, and the nulls make a second close
        // harmless.
        cache.clear();
        ascent.clear();
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
        face = nullptr;
        library = nullptr;
        sizeSet = -1;
        path.clear();
    }
    bool setSize(int px, int width = 0)
    {
        // Height 16 with width 8 packs to 4104. The width must stay below 256 or it would run into
        // the height; 0 lets FreeType take the width from the height.
        int key = px << 8 | width;
        if (sizeSet == key)
            return true;
        // On failure sizeSet keeps its old value, so the same size is tried again next time.
        if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(width), static_cast<FT_UInt>(px)) != 0)
            return false;
        sizeSet = key;
        return true;
    }
};

FaceState& state()
{
    static FaceState s;
    return s;
}

const char* const kKnownPaths[] = {
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

bool readable(const std::string& p)
{
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

std::string fontconfigMatch()
{
    std::string result;
    if (!FcInit())
        return result;
    // The family is only a preference: fontconfig returns its nearest font even when that family
    // is not installed, hence the language check on the match below.
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Zen Hei"));
    if (!pat)
        return result;
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ko"));
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pat, FC_LANG, langs);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        FcLangSet* have = nullptr;
        // Korean must be covered exactly, while for Chinese a set for another territory is
        // accepted too.
        bool covers = FcPatternGetLangSet(match, FC_LANG, 0, &have) == FcResultMatch &&
                      FcLangSetHasLang(have, reinterpret_cast<const FcChar8*>("ko")) == FcLangEqual &&
                      FcLangSetHasLang(have, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
        if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcLangSetDestroy(langs);
    FcPatternDestroy(pat);
    return result;
}

}   // namespace

std::string findCjkFontFile()
{
    // The known faces first: their look is the one the layout was checked with.
    for (const char* p : kKnownPaths)
        if (readable(p))
            return p;
    // Reached only when neither known file can be read; the match is also test-opened before it is
    // returned.
    std::string m = fontconfigMatch();
    if (!m.empty() && readable(m))
        return m;
    return std::string();
}

bool openGlyphFace(const std::string& path)
{
    FaceState& s = state();
    // The old face goes first, so a failed open leaves no face at all rather than the previous
    // one.
    s.close();
    std::string file = path.empty() ? findCjkFontFile() : path;
    if (file.empty())
        return false;
    if (FT_Init_FreeType(&s.library) != 0) {
        s.library = nullptr;
        return false;
    }
    // Index 0 takes the first face of a collection file.
    if (FT_New_Face(s.library, file.c_str(), 0, &s.face) != 0) {
        s.face = nullptr;
        s.close();
        return false;
    }
    // Makes FT_Get_Char_Index take Unicode code points, which is what renderGlyph passes.
    FT_Select_Charmap(s.face, FT_ENCODING_UNICODE);
    s.path = file;
    return true;
}

void closeGlyphFace() { state().close(); }

bool glyphFaceOpen() { return state().face != nullptr; }

const std::string& glyphFacePath() { return state().path; }

int glyphAscent(int pixelHeight)
{
    FaceState& s = state();
    if (!s.face)
        return pixelHeight;
    auto it = s.ascent.find(pixelHeight);
    if (it != s.ascent.end())
        return it->second;
    int a = pixelHeight;
    if (s.setSize(pixelHeight)) {
        // Centre the em box in the line: the face's own ascender runs high.
        int asc = static_cast<int>(s.face->size->metrics.ascender >> 6);
        // FreeType's metrics are in 1/64 pixel, and the descender is negative below the baseline,
        // so it is negated to a depth.
        int desc = static_cast<int>(-(s.face->size->metrics.descender >> 6));
        int h = asc + desc;
        // Scales the ascent so that ascent plus descent fill the line, rounded to nearest: ascent
        // 15, descent 4 and height 16 give (240 + 9) / 19 = 13.
        a = h > 0 ? (asc * pixelHeight + h / 2) / h : pixelHeight;
    }
    s.ascent[pixelHeight] = a;
    return a;
}

const Glyph* renderGlyph(char32_t cp, int pixelHeight, bool bold, int pixelWidth)
{
    FaceState& s = state();
    // The height has eight bits in the cache key, hence the limit of 255.
    if (!s.face || pixelHeight <= 0 || pixelHeight > 255)
        return nullptr;
    // An out-of-range width falls back to square, and a width equal to the height becomes 0 so
    // that both spellings share one cache entry.
    if (pixelWidth < 0 || pixelWidth > 255 || pixelWidth == pixelHeight)
        pixelWidth = 0;
    // Bold is in bit 0, the width from bit 8, the height from bit 16 and the code point from bit
    // 24: a bold 'A' of height 16 is 0x41100001.
    uint64_t key = (static_cast<uint64_t>(cp) << 24) | (static_cast<uint64_t>(pixelHeight) << 16) |
                   (static_cast<uint64_t>(pixelWidth) << 8) | (bold ? 1u : 0u);
    auto it = s.cache.find(key);
    if (it != s.cache.end())
        return &it->second->glyph;

    auto cg = std::make_unique<CachedGlyph>();
    // When sizing, lookup or loading fails, the glyph stays empty and is cached like that. The
    // caller gets a non-null glyph with null bits, and the failure is not repeated.
    if (s.setSize(pixelHeight, pixelWidth)) {
        FT_UInt index = FT_Get_Char_Index(s.face, cp);
        if (index != 0 && FT_Load_Glyph(s.face, index, glyphLoadFlags(pixelHeight)) == 0) {
            FT_GlyphSlot slot = s.face->glyph;
            if (bold)
                FT_GlyphSlot_Embolden(slot);
            // A strike embedded in the font arrives as a bitmap already and needs no rendering.
            if (slot->format != FT_GLYPH_FORMAT_BITMAP)
                FT_Render_Glyph(slot, FT_RENDER_MODE_MONO);
            const FT_Bitmap& bm = slot->bitmap;
            int w = static_cast<int>(bm.width);
            int h = static_cast<int>(bm.rows);
            cg->bits.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
            for (int y = 0; y < h; y++) {
                // Rows are stepped by pitch, as FreeType may pad them beyond the width.
                const uint8_t* row = bm.buffer + y * bm.pitch;
                for (int x = 0; x < w; x++) {
                    // In mono bitmaps the leftmost pixel is the highest bit: x = 10 reads byte 1,
                    // shifted right by 5. Other modes are cut at half intensity.
                    bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
                    cg->bits[static_cast<size_t>(y * w + x)] = ink ? 1 : 0;
                }
            }
            cg->glyph.width = w;
            cg->glyph.height = h;
            cg->glyph.left = slot->bitmap_left;
            cg->glyph.top = slot->bitmap_top;
        }
    }
    cg->glyph.bits = cg->bits.empty() ? nullptr : cg->bits.data();
    if (cg->glyph.bits) {
        findRuns(*cg);
        // Taken only after findRuns is done, since a growing vector moves its data.
        cg->glyph.runs = cg->runs.empty() ? nullptr : cg->runs.data();
        cg->glyph.runCount = static_cast<int>(cg->runs.size());
    }
    // Moving the unique_ptr into the cache leaves the glyph where it is, so this address stays
    // right.
    const Glyph* g = &cg->glyph;
    s.cache.emplace(key, std::move(cg));
    return g;
}

}   // namespace plat
