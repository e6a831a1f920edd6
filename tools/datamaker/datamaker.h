// The data maker: writes the client's graphic, graphic-info, animation,
// animation-info, coordinate and palette files. Written on its own, without
// the client's readers, so that a fault on one side is not mirrored on the
// other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dm {

// An 8-bit picture, top row first.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Picture() = default;
    Picture(int width, int height, uint8_t fill = 0)
        : w(width)
        , h(height)
        , px((size_t)width * height, fill)
    {
    }
    uint8_t& at(int x, int y) { return px[(size_t)y * w + x]; }
    void set(int x, int y, uint8_t v)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[(size_t)y * w + x] = v;
    }
};

// Run-length coding of the "RD" format.
std::vector<uint8_t> rleEncode(const uint8_t* data, size_t n);
// One "RD" record. palette: 768 bytes (256 triples blue, green, red) or null.
std::vector<uint8_t> encodeRD(const Picture& pic, bool rle, const std::vector<uint8_t>* palette);

// Drawing helpers of the placeholder pictures.
void fillRect(Picture& p, int x, int y, int w, int h, uint8_t c);
void drawFrame(Picture& p, uint8_t c);
// Writes a decimal number in a 3x5 pixel font, scaled.
void drawNumber(Picture& p, int x, int y, long n, int scale, uint8_t c);
int numberWidth(long n, int scale);
// The placeholder shapes.
Picture makeFloor(int number, uint8_t c);
Picture makeFigure(int number, int w, int h, uint8_t c, int pose);
Picture makePlain(int number, int w, int h, uint8_t c);
// A cursor: its number, a cross on the hot spot and a pointer from it.
Picture makeCursor(int number, int w, int h, int hotX, int hotY, uint8_t c);
// A digit (0-9) or a symbol (10 '+', 11 '-', 12 ':', 13 '/') on clear ground.
Picture makeGlyph(int glyph, int w, int h, uint8_t c);
// A mark laid over an item: a frame and a cross on clear ground, numbered.
Picture makeItemMark(int number, int w, int h, uint8_t c);
// The outline of a 64x48 floor diamond with a number.
Picture makeRangeMark(int number);
// A colour index (16-239) for a graphic number.
uint8_t colourFor(long number);

// One graphic of a set.
struct GraphicDef {
    int number = 0;           // graphic number (0 = none)
    int offX = 0, offY = 0;   // draw offset
    uint8_t east = 0, south = 0;
    uint16_t attr = 0;
    bool rle = true;
    bool ownPalette = false;
    Picture pic;
};

struct FrameDef {
    int bmpNo;   // bitmap number within the edition
    int16_t x, y;
    uint16_t cue;
};
struct ActionDef {
    int16_t dir, action;
    int32_t duration;
    int16_t palSlot = 0;
    int16_t drawFlags = 0;
    int32_t color = -1;
    std::vector<FrameDef> frames;
};
struct AnimDef {
    int number;
    uint16_t headerForm = 0;   // 1: actions carry the extra 8 bytes
    std::vector<ActionDef> actions;
};
struct CoordDef {
    int bmpNo;
    int16_t x, y;
};
struct CoordSet {
    int animNo;
    std::vector<CoordDef> coords;
};

// The files of one edition, built in memory.
struct Edition {
    std::vector<uint8_t> graphic, info, anime, animeInfo;
    int records = 0;
    // Adds a graphic; returns its bitmap number within the edition.
    int addGraphic(const GraphicDef& g);
    // Adds an info record pointing at an existing record of the graphic file.
    int addInfo(int number, uint32_t offset, uint32_t size, int offX, int offY, int w, int h, uint8_t east,
                uint8_t south, uint16_t attr);
    void addAnimation(const AnimDef& a);
    // Raw bytes appended to the anime file / info (for broken fixtures).
    bool hasAnime = false;
};

// Size of one written file, for the client's check list.
struct FileSize {
    int edition;
    int kind;           // 0 Graphic 1 GraphicInfo 2 Anime 3 AnimeInfo 4 Crd 5 CrdInfo
    std::string path;   // relative to the set's folder
    uint64_t size;
};

// A whole set: seven editions, the shared coordinate files and palettes.
struct DataSet {
    Edition ed[7];
    std::vector<CoordSet> coordSets;   // for edition 3's Crd.bin / CrdInfo.bin
    bool withCoords = true;
    bool withPalettes = true;
    // Writes every non-empty file under folder/Bin (folder/Bin/pal for palettes).
    bool write(const std::string& folder, std::vector<FileSize>* sizes) const;
    std::vector<FileSize> sizes() const;
};

// A graphic centred on its point.
GraphicDef centred(int number, Picture pic, bool rle = true);
// Whether an edition of the set holds the animation / the graphic number.
bool setHoldsAnimation(const DataSet& set, int number);
bool setHoldsGraphic(const DataSet& set, int number);
// Adds to edition 0 an animation the set lacks, the same in all eight
// directions: `frames` pictures showing its number, from w x h growing by 4
// pixels a frame, picture i numbered pictureFirst + 1000 i; every direction
// lasts `duration` ms, with `cue` on the second frame.
void addGrowingAnimation(DataSet& set, int animNo, int pictureFirst, int w, int h, int frames, int duration,
                         uint16_t cue = 0);

// The file names of the editions, relative to the graphic data folder.
const char* fileName(int edition, int kind);

// The palette files: 224 triples blue, green, red.
std::vector<uint8_t> makePaletteFile(int index);
const char* paletteFileName(int index);   // 0-38, "pal/palet_00.vmp" ...
constexpr int PALETTE_COUNT = 39;

// The demo set (full: as many records as a real release).
void buildDemoSet(DataSet& set, bool full);
// Makes the demo set in folder (its "Bin" under it). 0 on success.
int makeDemoSet(const std::string& folder, bool full, std::vector<FileSize>* sizes);
// field map: the demo cut map's files under folder/Bin/ZEB2/cutdat.
bool writeCutMapFiles(const std::string& folder);
// Writes the client's check-list include for these sizes.
bool writeCheckList(const std::vector<FileSize>& sizes, const std::string& path);

// Graphic numbers of the demo set that tests and tools refer to.
namespace demo {
constexpr int FLOOR_FIRST = 1000;   // edition 0: 1000-1099, 64x48 floors
constexpr int FLOOR_COUNT = 100;
constexpr int FIGURE_FIRST = 40000;   // edition 0: character figures, 48x80
constexpr int PROP_FIRST = 50000;     // edition 0: other sprites of many sizes
constexpr int PROP_COUNT = 40;
constexpr int CHAR_ANIM = 100000;   // animations of edition 0
constexpr int CHAR_ANIM_COUNT = 4;
// The figures of the character screens: the looks' animation offsets and
// the default figure's two animations.
constexpr int LOOK_ANIM_OFFSETS[14] = {2, 27, 52, 77, 102, 127, 152, 252, 277, 302, 327, 352, 377, 402};
constexpr int DEFAULT_FIGURE_ANIM = 100900;
// The test server's shopkeepers: seller, healer, exchanger, messenger,
// banker, trader and skill master, then the guild monster, the message
// board and the registry clerk.
constexpr int SHOPKEEPER_ANIM = 104000;
constexpr int SHOPKEEPER_ANIM_COUNT = 10;
constexpr int EFFECT_ANIM = 110000;   // edition 3, header form 1
constexpr int PAL_GRAPHIC = 110300;   // sprite palette graphics 110300-110303
constexpr int RANGE_MARK_BMP = 100;   // edition 0's bitmap 100: the chat-range mark
constexpr int RANGE_MARK_NO = 1100;
// The map lists take bitmap indexes from 1000 up only: edition 0's first
// rows are padded with reserved records numbered from PAD_FIRST up to that
// index, before its props and character figures.
constexpr int FIGURE_BMP_FIRST = 1000;
constexpr int PAD_FIRST = 8000;
// field map
constexpr int LOW_TILE_FIRST = 5000;      // edition 0: 5000-5009, under the other tiles
constexpr int HIGH_TILE_FIRST = 220010;   // edition 2: stored in map cells as 20010-20019
constexpr int MAP_OBJECT_FIRST = 12000;   // edition 0: bush, house, tree, canopy, rock
constexpr int MAP_OBJECT_COUNT = 5;
constexpr int CUT_PICTURE = 248000;   // edition 4: the cut map's 640x480 picture
constexpr int CUT_MAP_NO = 9001;      // the demo cut map's file number
constexpr int CUT_PIECES = 100;
// end of field map
}   // namespace demo

}   // namespace dm
