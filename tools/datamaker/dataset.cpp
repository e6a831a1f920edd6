// The file sets of the editions and the demo set's table of assets.
#include <array>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>

#include "datamaker.h"
#include "effect_assets.h"
#include "oneshot_assets.h"
#include "social_assets.h"
#include "spell_assets.h"
#include "writing_assets.h"

namespace dm {

namespace {

// Appends the low byte first, so the files are little-endian whatever machine writes them: 0x1234
// becomes 34 12. Signed fields reach here through a cast to uint16_t that keeps their two's
// complement bits, so -24 is stored as E8 FF.
void put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back((uint8_t)x);
    v.push_back((uint8_t)(x >> 8));
}

// Low byte first like put16, so a draw offset of -72 cast to uint32_t is stored as B8 FF FF FF and
// reads back as a negative 32-bit number.
void put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; i++)
        v.push_back((uint8_t)(x >> (8 * i)));
}

// Writes one whole file, replacing an older one of that name and making its folders first. False
// when the file cannot be opened, fully written or closed.
bool writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    // The error code overload keeps a failure from throwing. The code itself is not looked at,
    // because a folder that is really missing makes the fopen below fail.
    std::filesystem::create_directories(p.parent_path(), ec);
    FILE* f = std::fopen(p.string().c_str(), "wb");
    if (!f)
        return false;
    // An empty vector still leaves an empty file behind, and the short circuit keeps its data
    // pointer, which may be null, away from fwrite.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands on the left of the && so that the file is closed even after a short write. Its
    // result counts too, since buffered bytes may only fail to reach the disk at this point.
    return std::fclose(f) == 0 && ok;
}

}   // namespace

// Looks a name up by kind first and edition second. Null means that the edition has no such file,
// and callers must test for it before they build a path.
const char* fileName(int edition, int kind)
{
    // Rows are kinds 0-3, columns editions 0-6. Edition 6 has no animation files, hence the two
    // null entries, which sizes() and write() check for with fileName(e, 2).
    static const char* const names[4][7] = {
        {"Graphic.bin", "GraphicEx.bin", "GraphicV2.bin", "GraphicV3.bin", "ZEB2/Graphic_ZEB2.bin",
         "ZEB3/Graphic_ZEB3.bin", "RJ/Graphic_RJ.bin"},
        {"GraphicInfo.bin", "GraphicInfoEx.bin", "GraphicInfoV2.bin", "GraphicInfoV3.bin", "ZEB2/GraphicInfo_ZEB2.bin",
         "ZEB3/GraphicInfo_ZEB3.bin", "RJ/GraphicInfo_RJ.bin"},
        {"Anime.bin", "AnimeEx.bin", "AnimeV2.bin", "AnimeV3.bin", "ZEB2/Anime_ZEB2.bin", "ZEB3/Anime_ZEB3.bin",
         nullptr},
        {"AnimeInfo.bin", "AnimeInfoEx.bin", "AnimeInfoV2.bin", "AnimeInfoV3.bin", "ZEB2/AnimeInfo_ZEB2.bin",
         "ZEB3/AnimeInfo_ZEB3.bin", nullptr},
    };
    if (edition < 0 || edition > 6)
        return nullptr;
    if (kind >= 0 && kind < 4)
        return names[kind][edition];
    // Kinds 4 and 5 exist for edition 3 alone, because the whole set shares one pair of coordinate
    // files.
    if (edition == 3 && kind == 4)
        return "Crd.bin";
    if (edition == 3 && kind == 5)
        return "CrdInfo.bin";
    return nullptr;
}

// Appends one 40-byte record: seven 32-bit words (28 bytes), two footprint bytes, a 16-bit
// attribute, a zero word and the graphic number at byte 36. setHolds and the full-set scan in
// buildDemoSet read that number back by its position, so a change of layout here must be made
// there too.
int Edition::addInfo(int number, uint32_t offset, uint32_t size, int offX, int offY, int w, int h, uint8_t east,
                     uint8_t south, uint16_t attr)
{
    // The bitmap number is the record's place in the info file. Insertion order therefore decides
    // it, and animations refer to pictures by this number and not by the graphic number.
    int bmp = records++;
    put32(info, (uint32_t)bmp);
    put32(info, offset);
    put32(info, size);
    put32(info, (uint32_t)offX);
    put32(info, (uint32_t)offY);
    put32(info, (uint32_t)w);
    put32(info, (uint32_t)h);
    info.push_back(east);
    info.push_back(south);
    put16(info, attr);
    // Four zero bytes that keep the graphic number at byte 36 of the record.
    put32(info, 0);
    put32(info, (uint32_t)number);
    return bmp;
}

// Encodes the picture, appends the bytes to the graphic data and lets addInfo describe them. The
// returned bitmap number is only meaningful within this edition.
int Edition::addGraphic(const GraphicDef& g)
{
    std::vector<uint8_t> pal;
    if (g.ownPalette) {
        // An own palette: a grey ramp tinted by the graphic number.
        pal.resize(768);
        // Blue rises with the index while green falls, and red climbs in steps of 3 from a start
        // set by the graphic number. For number 50010, index 1 gives blue 1, green 254 and red (3
        // + 50010) & 255 = 93, so neighbouring numbers get different palettes.
        for (int i = 0; i < 256; i++) {
            pal[i * 3] = (uint8_t)(i);
            pal[i * 3 + 1] = (uint8_t)(255 - i);
            pal[i * 3 + 2] = (uint8_t)((i * 3 + g.number) & 0xFF);
        }
    }
    std::vector<uint8_t> rec = encodeRD(g.pic, g.rle, g.ownPalette ? &pal : nullptr);
    // Taken before the insert: the end of the data so far is where this record will begin.
    uint32_t offset = (uint32_t)graphic.size();
    graphic.insert(graphic.end(), rec.begin(), rec.end());
    return addInfo(g.number, offset, (uint32_t)rec.size(), g.offX, g.offY, g.pic.w, g.pic.h, g.east, g.south, g.attr);
}

// Writes a 12-byte info record (number, offset, action count, header form) and then the actions
// themselves. The frames' bitmap numbers must come from this same edition, so its pictures are
// added first.
void Edition::addAnimation(const AnimDef& a)
{
    // sizes() and write() go by this flag, so an edition without animations gets no anime files at
    // all rather than empty ones.
    hasAnime = true;
    put32(animeInfo, (uint32_t)a.number);
    // The byte offset of the first action, which is right only because it is taken before any
    // action is appended below.
    put32(animeInfo, (uint32_t)anime.size());
    put16(animeInfo, (uint16_t)a.actions.size());
    put16(animeInfo, a.headerForm);
    // An action takes a 12-byte header plus 10 bytes a frame. Two frames make 12 + 20 = 32 bytes,
    // or 40 with the longer header of form 1.
    for (const ActionDef& act : a.actions) {
        put16(anime, (uint16_t)act.dir);
        put16(anime, (uint16_t)act.action);
        put32(anime, (uint32_t)act.duration);
        put32(anime, (uint32_t)act.frames.size());
        // The palette slot, draw flags and colour exist in form 1 only. In any other form the
        // values set in the ActionDef are dropped without notice.
        if (a.headerForm == 1) {
            put16(anime, (uint16_t)act.palSlot);
            put16(anime, (uint16_t)act.drawFlags);
            put32(anime, (uint32_t)act.color);
        }
        for (const FrameDef& f : act.frames) {
            put32(anime, (uint32_t)f.bmpNo);
            put16(anime, (uint16_t)f.x);
            put16(anime, (uint16_t)f.y);
            put16(anime, f.cue);
        }
    }
}

// Works the sizes out from memory, without touching the disk. Its conditions and record lengths
// must stay in step with write(), or the check list would disagree with the files. Palettes are
// not listed.
std::vector<FileSize> DataSet::sizes() const
{
    std::vector<FileSize> out;
    for (int e = 0; e < 7; e++) {
        const Edition& E = ed[e];
        if (!E.info.empty() || !E.graphic.empty()) {
            out.push_back({e, 0, fileName(e, 0), E.graphic.size()});
            out.push_back({e, 1, fileName(e, 1), E.info.size()});
        }
        if (E.hasAnime && fileName(e, 2)) {
            out.push_back({e, 2, fileName(e, 2), E.anime.size()});
            out.push_back({e, 3, fileName(e, 3), E.animeInfo.size()});
        }
    }
    if (withCoords && !coordSets.empty()) {
        // CrdInfo.bin opens with a single byte before its records, so its count starts at 1.
        uint64_t crd = 0, info = 1;
        for (const CoordSet& c : coordSets) {
            // A coordinate is 4 + 2 + 2 = 8 bytes and a set's info record 4 + 4 + 2 = 10. One set
            // of two coordinates thus gives 16 bytes of Crd.bin and 11 of CrdInfo.bin.
            crd += 8 * c.coords.size();
            info += 10;
        }
        out.push_back({3, 4, "Crd.bin", crd});
        out.push_back({3, 5, "CrdInfo.bin", info});
    }
    return out;
}

// Puts the set under folder/Bin. A failed file does not stop the rest: ok gathers the results with
// &=, so as many files as possible are written and one failure still makes the answer false.
bool DataSet::write(const std::string& folder, std::vector<FileSize>* sizesOut) const
{
    std::filesystem::path bin = std::filesystem::path(folder) / "Bin";
    bool ok = true;
    for (int e = 0; e < 7; e++) {
        const Edition& E = ed[e];
        // The graphic file and its info file go out as a pair, even if one of them is empty.
        if (!E.info.empty() || !E.graphic.empty()) {
            ok &= writeBytes(bin / fileName(e, 0), E.graphic);
            ok &= writeBytes(bin / fileName(e, 1), E.info);
        }
        // Both tests are needed: edition 6 has no anime file names, and appending a null name to
        // the path would be undefined.
        if (E.hasAnime && fileName(e, 2)) {
            ok &= writeBytes(bin / fileName(e, 2), E.anime);
            ok &= writeBytes(bin / fileName(e, 3), E.animeInfo);
        }
    }
    if (withCoords && !coordSets.empty()) {
        // The braces make a vector of one byte with the value 1, the lead byte of CrdInfo.bin.
        // Parentheses would make one byte with the value 0.
        std::vector<uint8_t> crd, info{1};
        for (const CoordSet& c : coordSets) {
            put32(info, (uint32_t)c.animNo);
            // Offsets count bytes in Crd.bin, which has no lead byte of its own, so the first set
            // starts at 0.
            put32(info, (uint32_t)crd.size());
            put16(info, (uint16_t)c.coords.size());
            for (const CoordDef& d : c.coords) {
                put32(crd, (uint32_t)d.bmpNo);
                put16(crd, (uint16_t)d.x);
                put16(crd, (uint16_t)d.y);
            }
        }
        ok &= writeBytes(bin / "Crd.bin", crd);
        ok &= writeBytes(bin / "CrdInfo.bin", info);
    }
    if (withPalettes)
        for (int i = 0; i < PALETTE_COUNT; i++)
            ok &= writeBytes(bin / "pal" / paletteFileName(i), makePaletteFile(i));
    // Filled in even when a file failed, so a caller must look at the result before it relies on
    // the list.
    if (sizesOut)
        *sizesOut = sizes();
    return ok;
}

// ---- the demo set -------------------------------------------------------

GraphicDef centred(int number, Picture pic, bool rle)
{
    // The draw offset moves the picture left and up by half its size, so 64x48 gets (-32, -24).
    // The division rounds towards zero: a width of 5 gives -2. The offsets are read before the
    // picture is moved into the definition.
    GraphicDef g;
    g.number = number;
    g.offX = -pic.w / 2;
    g.offY = -pic.h / 2;
    g.rle = rle;
    g.pic = std::move(pic);
    return g;
}

namespace {

// The reverse of put32. The caller must make sure that off + 3 lies inside the vector.
uint32_t read32(const std::vector<uint8_t>& v, size_t off)
{
    // The top byte is widened to unsigned before the shift, because a byte of 128 or more shifted
    // by 24 would not fit a signed int.
    return v[off] | v[off + 1] << 8 | v[off + 2] << 16 | (uint32_t)v[off + 3] << 24;
}

// Records of the anime info (number first) and of the graphic info (number at 36).
constexpr size_t ANIM_INFO_RECORD = 12, GRAPHIC_INFO_RECORD = 40, GRAPHIC_INFO_NUMBER = 36;

// Searches the encoded bytes instead of keeping a separate index, so it also sees records that
// other code appended. Each call walks every record until it finds a match, which is slow for a
// set filled to full scale.
bool setHolds(const DataSet& set, int number, bool anim)
{
    for (const Edition& e : set.ed) {
        const std::vector<uint8_t>& v = anim ? e.animeInfo : e.info;
        size_t step = anim ? ANIM_INFO_RECORD : GRAPHIC_INFO_RECORD;
        size_t at = anim ? 0 : GRAPHIC_INFO_NUMBER;
        // Comparing off + step with the size keeps read32 inside the vector and passes over an
        // incomplete record at the end.
        for (size_t off = 0; off + step <= v.size(); off += step)
            if ((int)read32(v, off + at) == number)
                return true;
    }
    return false;
}

}   // namespace

// A number counts as held whichever of the seven editions has it.
bool setHoldsAnimation(const DataSet& set, int number) { return setHolds(set, number, true); }

bool setHoldsGraphic(const DataSet& set, int number) { return setHolds(set, number, false); }

// Adds the pictures once and lets all eight directions point at them, so three frames cost three
// pictures and not twenty-four.
void addGrowingAnimation(DataSet& set, int animNo, int pictureFirst, int w, int h, int frames, int duration,
                         uint16_t cue)
{
    // The first definition of a number wins, whatever its edition. In the demo set 110000 is
    // already in edition 3 through the character table when the battle one-shots come, so that one
    // is left as it stands. Nothing is added in such a case, not even the pictures.
    if (setHoldsAnimation(set, animNo))
        return;
    Edition& e = set.ed[0];
    // Holds the bitmap numbers in frame order. With w = h = 40 the frames measure 40, 44 and 48
    // pixels, each centred on the same point, so the shape seems to swell in place.
    std::vector<int> bmps;
    for (int i = 0; i < frames; i++)
        bmps.push_back(e.addGraphic(
            centred(pictureFirst + 1000 * i, makePlain(animNo, w + 4 * i, h + 4 * i, colourFor(animNo + i)))));
    AnimDef a;
    a.number = animNo;
    for (int d = 0; d < 8; d++) {
        ActionDef act{(int16_t)d, 0, duration, 0, 0, -1, {}};
        // The cue goes to frame index 1, so an animation of a single frame carries none.
        for (int i = 0; i < frames; i++)
            act.frames.push_back({bmps[i], 0, 0, (uint16_t)(i == 1 ? cue : 0)});
        a.actions.push_back(act);
    }
    e.addAnimation(a);
}

namespace {

// A 640x480 picture: a colour field, a border and its number in large digits.
GraphicDef screenPicture(int number)
{
    // The plain picture has to be drawn first, since the lines below go over it.
    Picture p = makePlain(number, 640, 480, colourFor(number));
    // Ten lines, at y = 0, 48 and so on to 432, in a colour index that differs from the field's by
    // one bit, so that they stand out from it.
    for (int y = 0; y < 480; y += 48)
        fillRect(p, 0, y, 640, 1, (uint8_t)(colourFor(number) ^ 8));
    return centred(number, p);
}

// A character: 8 directions x 4 poses of figures, and the animation with
// stand (2 frames), walk (4 frames, a step sound on frame 1) and attack (3
// frames, an effect cue on the last) in every direction.
using FigureSet = std::array<std::array<int, 4>, 8>;

// The work windows' actions of the player's figure, facing direction 5:
// choosing and working, found or made, nothing found or failed, in both
// numberings of the figures. Each has three pictures of its own, numbered
// WORK_PICTURE_FIRST + 10 x action + frame.
constexpr int16_t kWorkActions[] = {5, 6, 10, 15, 16, 18};
// Derived from the table, so that a new action in it enlarges WorkFrames and the loops over it by
// itself.
constexpr int WORK_ACTION_COUNT = (int)std::size(kWorkActions);
// Must not exceed the three frames that addFieldMotions gives a motion, because the work pictures
// are written over those frames by index.
constexpr int WORK_FRAMES = 3;
constexpr int WORK_DIRECTION = 5;
// Action 5 starts at 40450 and action 18 ends at 40582. That lies between the edition 0 character
// figures, which end at 40373, and the battle figures, which begin at 41000.
constexpr int WORK_PICTURE_FIRST = 40400;
using WorkFrames = std::array<std::array<int, WORK_FRAMES>, WORK_ACTION_COUNT>;

// The pictures of the work actions: the figure with its tool raised higher
// each frame.
WorkFrames addWorkPictures(Edition& e)
{
    // Filled with bitmap numbers of this edition, indexed by the action's place in kWorkActions
    // and not by the action's own number.
    WorkFrames out{};
    for (int a = 0; a < WORK_ACTION_COUNT; a++)
        for (int f = 0; f < WORK_FRAMES; f++) {
            GraphicDef g;
            g.number = WORK_PICTURE_FIRST + 10 * kWorkActions[a] + f;
            uint8_t c = colourFor(g.number);
            g.pic = makeFigure(g.number, 48, 80, c, f);
            // The tool is an 8x20 bar whose top moves from y = 50 to 36 to 22. The exclusive or
            // gives it a colour other than the figure's.
            fillRect(g.pic, 38, 50 - 14 * f, 8, 20, (uint8_t)(c ^ 0x30));
            // Centres the 48 pixel width and puts the anchor 72 rows down, 8 above the bottom
            // edge. The other standing figures use the same offset, so a change of pose does not
            // make the figure jump.
            g.offX = -24;
            g.offY = -72;
            out[(size_t)a][(size_t)f] = e.addGraphic(g);
        }
    return out;
}

// Declared ahead because addCharacter calls it before its definition. The default for work belongs
// here and cannot be given again at the definition.
void addFigureAnimation(Edition& e, int animNo, const FigureSet& bmp, uint16_t headerForm,
                        const WorkFrames* work = nullptr);

// Makes the 32 figure pictures and their animation. It returns the bitmap numbers so that further
// animations can reuse the pictures, which works only within the same edition.
FigureSet addCharacter(Edition& e, int animNo, int figureBase, uint16_t headerForm, const WorkFrames* work)
{
    FigureSet bmp;
    uint8_t c = colourFor(animNo);
    for (int d = 0; d < 8; d++)
        for (int pose = 0; pose < 4; pose++) {
            GraphicDef g;
            // Direction 7, pose 3 is base + 73, so bases that lie 100 apart cannot run into each
            // other.
            g.number = figureBase + d * 10 + pose;
            g.pic = makeFigure(g.number, 48, 80, (uint8_t)(c + d), pose);
            g.offX = -24;
            g.offY = -72;
            // Even poses are run-length coded and odd ones stored plain, so every direction uses
            // both record forms.
            g.rle = (pose & 1) == 0;
            bmp[d][pose] = e.addGraphic(g);
        }
    addFigureAnimation(e, animNo, bmp, headerForm, work);
    return bmp;
}

// ---- field objects ----
// The field's own motions of a character in direction d, besides stand,
// walk and attack: run (3), the motions 4-10, and the gestures 11-19 (the
// looping ones hold a two-frame sway, the others play their poses once).
void addFieldMotions(std::vector<ActionDef>& actions, const FigureSet& bmp, int d, const WorkFrames* work)
{
    // Uses the four poses in order like the walk, with twice its sideways shifts and a shorter
    // duration, and with the same cue 3 on the second frame.
    ActionDef run{(int16_t)d, 3, 200, 0, 0, -1, {}};
    run.frames = {{bmp[d][0], 0, 0, 0}, {bmp[d][1], 2, 0, 3}, {bmp[d][2], 4, 0, 0}, {bmp[d][3], 2, 0, 0}};
    actions.push_back(run);
    // Motions 4-19 have no drawings of their own: each takes three successive poses starting from
    // its number modulo 4, and small shifts on the second frame tell them apart. Motion 5 shows
    // poses 1, 2 and 3 with a shift of (1, 0), motion 11 shows 3, 0 and 1 with a shift of (1, -1).
    // Durations run from 480 to 780.
    for (int16_t m = 4; m <= 19; m++) {
        ActionDef act{(int16_t)d, m, 400 + 20 * m, 0, 0, -1, {}};
        int pose = m % 4;
        act.frames = {{bmp[d][pose], 0, 0, 0},
                      {bmp[d][(pose + 1) % 4], (int16_t)(m % 3 - 1), (int16_t) - (m % 5), 0},
                      {bmp[d][(pose + 2) % 4], 0, -1, 0}};
        // Swaps in the work pictures for direction 5 and the listed motions. Only the bitmap
        // numbers change, while shifts and duration stay. A null work leaves the ordinary poses,
        // and a non-null one must hold bitmap numbers of the edition the animation goes to.
        for (int a = 0; work && d == WORK_DIRECTION && a < WORK_ACTION_COUNT; a++)
            if (kWorkActions[a] == m)
                for (int f = 0; f < WORK_FRAMES; f++)
                    act.frames[(size_t)f].bmpNo = (*work)[(size_t)a][(size_t)f];
        actions.push_back(act);
    }
}

// ---- end of field objects ----

// The character's actions over a figure set made before.
void addFigureAnimation(Edition& e, int animNo, const FigureSet& bmp, uint16_t headerForm, const WorkFrames* work)
{
    // Each direction gets stand, walk and attack. Form 0 adds the run and motions 4-19, which
    // makes 20 actions a direction and 160 in all, while form 1 stays at 24.
    AnimDef a;
    a.number = animNo;
    a.headerForm = headerForm;
    for (int d = 0; d < 8; d++) {
        ActionDef stand{(int16_t)d, 0, 640, 0, 0, -1, {}};
        stand.frames = {{bmp[d][0], 0, 0, 0}, {bmp[d][1], 0, -1, 0}};
        ActionDef walk{(int16_t)d, 1, 320, 0, 0, -1, {}};
        walk.frames = {{bmp[d][0], 0, 0, 0}, {bmp[d][1], 1, 0, 3}, {bmp[d][2], 2, 0, 0}, {bmp[d][3], 1, 0, 0}};
        ActionDef attack{(int16_t)d, 2, 480, 0, 0, -1, {}};
        // The attack begins on pose 2 and ends on pose 0, pushed 8 pixels sideways, where the last
        // cue falls.
        attack.frames = {{bmp[d][2], 0, 0, 0}, {bmp[d][3], 4, -2, 21}, {bmp[d][0], 8, 0, 10001}};
        // Set only for form 1 because addAnimation writes these fields in no other form.
        // Directions 5-7 carry draw flag 1, and direction 0 alone uses palette slot 1, so both
        // features occur beside actions that lack them.
        if (headerForm == 1) {
            for (ActionDef* act : {&stand, &walk, &attack}) {
                act->drawFlags = (d >= 5) ? 0x1 : 0;   // the left-facing side mirrored
                act->color = (int32_t)0xFFFFFFFF;
                act->palSlot = (int16_t)(d == 0 ? 1 : 0);
            }
        }
        a.actions.push_back(stand);
        a.actions.push_back(walk);
        a.actions.push_back(attack);
        // The field motions take their pictures from the same figure set, so they cost no further
        // graphics.
        if (headerForm == 0)
            addFieldMotions(a.actions, bmp, d, work);
    }
    e.addAnimation(a);
}

// Filler records for the full-scale set: info records over a pool of
// shared pictures.
struct Filler {
    // The numbers that real graphics already have. It must be filled from all editions before the
    // first number is taken.
    std::set<int> used;
    int nextNo = 1000;
    // Hands out each free number once, moving only upwards. From 800000 on it returns 0, which
    // stands for no number, so filler records can still be added after the numbers run out.
    int takeNumber()
    {
        while (used.count(nextNo))
            nextNo++;
        return nextNo < 800000 ? nextNo++ : 0;
    }
};

// Brings an edition up to target records. Only 32 pictures are encoded and the info records point
// at them in turn, so hundreds of thousands of records add 40 bytes each and hardly any picture
// data.
void fillEdition(Edition& e, int target, Filler& numbers)
{
    constexpr int POOL = 32;
    uint32_t offs[POOL], sizes[POOL];
    for (int i = 0; i < POOL; i++) {
        Picture p = makeFloor(90000 + i, colourFor(i * 7));
        std::vector<uint8_t> rec = encodeRD(p, true, nullptr);
        // Start and length of each shared picture have to be noted by hand, as addInfo is used
        // here without addGraphic.
        offs[i] = (uint32_t)e.graphic.size();
        sizes[i] = (uint32_t)rec.size();
        e.graphic.insert(e.graphic.end(), rec.begin(), rec.end());
    }
    // addInfo raises e.records, which ends the loop. An edition already at or above its target
    // gets no info records.
    for (int i = 0; e.records < target; i++)
        e.addInfo(numbers.takeNumber(), offs[i % POOL], sizes[i % POOL], -32, -24, 64, 48, 1, 1, 0);
}

// The table of assets: every graphic a built part draws, by edition. Later
// parts add their rows here.
enum Shape : uint8_t {
    S_NONE,         // one clear pixel (bitmap 0, where unknown numbers map)
    S_FLOOR,        // 64x48 floor diamond, anchored at its centre, footprint 1x1
    S_SCREEN,       // 640x480 picture drawn at the screen centre (logos, loading)
    S_TILE,         // a frame tile, anchored at its centre
    S_PROP,         // a sprite standing on its anchor, size varying by number
    S_PLAIN,        // a box anchored at its centre
    S_PALETTE,      // a palette graphic (8x8 with its own palette)
    S_CONTROL,      // a window control piece, anchored at its top left
    S_CURSOR,       // a cursor sprite, drawn 16 pixels up and left of its place
    S_MARK,         // the chat-range mark, a floor diamond's outline
    S_MAP_OBJECT,   // field map: a map object standing on its foot cell (mapObjectTable)
    S_ITEM_MARK,    // a mark over an item cell: a cross in a frame on clear ground, centred
    S_EQUIP_MARK,   // the same, drawn 105, 93 right of and below the cell's centre
    S_LIST_ROW,     // a list row drawn at its row's point (105, 8), covering the row from its corner
};
// One row stands for count graphics numbered from first upwards. Width and height matter only to
// the shapes that assetGraphic sizes by them. Floors, full screens, props and map objects have
// sizes of their own, which is why some rows give 0, 0.
struct AssetRow {
    int edition;
    int first, count;
    Shape shape;
    int w, h;
    const char* use;
};
// Row order is part of the data, since bitmap numbers follow it. In edition 0 the first row gives
// bitmap 0, floors 1000-1098 take 1-99, the range mark lands on 100 as RANGE_MARK_BMP demands, and
// floor 1099 takes 101. Rows put among these first four would shift the mark and the place where
// the padding starts.
constexpr AssetRow assetTable[] = {
    {0, 0, 1, S_NONE, 1, 1, "bitmap 0"},
    {0, demo::FLOOR_FIRST, demo::RANGE_MARK_BMP - 1, S_FLOOR, 64, 48, "floor tiles (every 10th blocks)"},
    {0, demo::RANGE_MARK_NO, 1, S_MARK, 64, 48, "chat-range mark, drawn by its bitmap number"},
    {0, demo::FLOOR_FIRST + demo::RANGE_MARK_BMP - 1, demo::FLOOR_COUNT - demo::RANGE_MARK_BMP + 1, S_FLOOR, 64, 48,
     "floor tiles"},
    {0, demo::PROP_FIRST, demo::PROP_COUNT, S_PROP, 0, 0, "other sprites, 5 with their own palette"},
    {0, 22025, 1, S_SCREEN, 640, 480, "loading picture"},
    {0, 22027, 3, S_SCREEN, 640, 480, "opening logos"},
    {0, 22002, 1, S_SCREEN, 640, 480, "title (edition probe)"},
    {0, 22003, 2, S_CONTROL, 64, 20, "account form OK and quit"},
    {0, 22620, 9, S_TILE, 64, 48, "frame tiles, style 0/2"},
    {0, 22629, 1, S_TILE, 64, 48, "frame piece"},
    {0, 22630, 9, S_TILE, 64, 48, "frame tiles, style 1/3"},
    {0, demo::PAL_GRAPHIC, 4, S_PALETTE, 8, 8, "sprite palette slots 1-4"},
    {1, 22211, 2, S_SCREEN, 640, 480, "loading picture, title (edition probe)"},
    {1, 2000, 10, S_FLOOR, 64, 48, "floor tiles"},
    {2, 22311, 2, S_SCREEN, 640, 480, "title (edition probe), opening background"},
    {2, 220000, 10, S_FLOOR, 64, 48, "floor tiles of the 200000 numbering"},
    {3, 238558, 1, S_SCREEN, 640, 480, "loading picture"},
    {3, 238564, 1, S_SCREEN, 640, 480, "opening logo"},
    {3, 245150, 1, S_CONTROL, 640, 480, "opening picture"},
    {3, 245151, 1, S_SCREEN, 640, 480, "title (edition probe)"},
    {3, 245152, 1, S_CONTROL, 640, 480, "opening picture"},
    {3, 245153, 3, S_CONTROL, 64, 16, "account form quit: normal, pressed, hover"},
    {3, 245156, 2, S_CONTROL, 640, 480, "opening pictures"},
    {3, 245158, 2, S_SCREEN, 640, 480, "opening logos"},
    {3, 245160, 1, S_CONTROL, 111, 25, "chat bar: right end"},
    {3, 245161, 2, S_CONTROL, 18, 16, "chat bar width button: hover, normal"},
    {3, 245164, 1, S_CONTROL, 14, 16, "chat log one line older"},
    {3, 245165, 1, S_CONTROL, 14, 284, "chat log scroll track, cut to the log's height"},
    {3, 245166, 1, S_CONTROL, 14, 16, "chat log one line newer"},
    {3, 245167, 1, S_CONTROL, 456, 25, "chat bar background, cut to the bar's width"},
    {3, 245169, 1, S_CONTROL, 555, 12, "chat log backdrop, top row"},
    {3, 245171, 1, S_CONTROL, 567, 300, "chat log backdrop"},
    {3, 245172, 14, S_CONTROL, 18, 16, "chat range buttons 1-5: hover, normal, spare"},
    {3, 245187, 2, S_CONTROL, 18, 16, "chat bar height button: hover, normal"},
    {3, 245192, 10, S_CONTROL, 18, 16, "chat colour buttons 0-9"},
    {3, 245204, 8, S_CONTROL, 18, 16, "chat text size buttons: normal and hover of each size"},
    {3, 245212, 1, S_CONTROL, 476, 25, "chat bar overlay"},
    {3, 243000, 3, S_CONTROL, 11, 11, "close button: normal, held, hover"},
    {3, 243003, 3, S_CONTROL, 11, 11, "point buttons: normal, held, hover"},
    {3, 243006, 3, S_CONTROL, 11, 11, "minus buttons: normal, held, hover"},
    {3, 243009, 12, S_CONTROL, 19, 19, "card buttons group mail, write, history, delete: normal, held, hover"},
    {3, 243021, 9, S_CONTROL, 80, 15, "storage and trade page buttons pets, money, items: normal, shown, hover"},
    {3, 243030, 6, S_CONTROL, 18, 18, "page up and down: normal, held, hover"},
    {3, 243036, 6, S_CONTROL, 16, 16, "control pieces"},
    {3, 243042, 3, S_CONTROL, 49, 17, "cancel button"},
    {3, 243045, 3, S_CONTROL, 49, 17, "work windows' close and pause button: normal, held, hover"},
    {3, 243048, 3, S_CONTROL, 66, 17, "OK button: normal, held, hover"},
    {3, 243051, 3, S_CONTROL, 49, 17, "work execute and resume button: normal, held (not ready), hover"},
    {3, 243054, 3, S_CONTROL, 32, 16, "pet rename button: normal, held, hover"},
    {3, 243057, 3, S_CONTROL, 50, 15, "skill window back button: normal, held, hover"},
    {3, 243060, 3, S_CONTROL, 49, 17, "no-title button: normal, held, hover"},
    {3, 243063, 3, S_CONTROL, 49, 17, "title delete switch: use mode, delete mode, hover"},
    {3, 243066, 3, S_CONTROL, 50, 15, "rebirth button: normal, held (refused), hover"},
    {3, 243069, 3, S_CONTROL, 39, 24, "name-card tab: normal, selected, hover"},
    {3, 243072, 3, S_CONTROL, 38, 25, "guild roster tab: normal, selected, hover"},
    {3, 243075, 3, S_CONTROL, 38, 25, "details tab: normal, selected, hover"},
    {3, 243078, 12, S_CONTROL, 23, 18, "pet state buttons walk, standby, battle, field: on, off, hover"},
    {3, 243090, 6, S_CONTROL, 11, 11, "one row up and down arrows"},
    {3, 243096, 1, S_CONTROL, 11, 14, "scroll thumb"},
    {3, 243097, 3, S_CONTROL, 16, 16, "control pieces"},
    {3, 243100, 1, S_CONTROL, 216, 16, "list row"},
    {3, 243101, 2, S_CONTROL, 216, 16, "title list row: normal, hover"},
    {3, 243103, 24, S_LIST_ROW, 207, 16, "skill and ability rows by category: normal, pressed, hover"},
    {3, 243127, 1, S_CONTROL, 206, 15, "pet technique row, recipe row of categories 0 and 5"},
    {3, 243128, 2, S_CONTROL, 206, 15, "pet technique row: pressed, hover"},
    {3, 243130, 9, S_LIST_ROW, 207, 16, "recipe rows by category: normal, pressed, hover"},
    {3, 243139, 1, S_CONTROL, 48, 48, "item slot frame"},
    {3, 243140, 1, S_CONTROL, 242, 47, "pet row frame"},
    {3, 243141, 1, S_CONTROL, 240, 69, "pet row frame of the storage and trade windows"},
    {3, 243142, 1, S_CONTROL, 230, 29, "address book list row area"},
    {3, 243143, 3, S_CONTROL, 273, 280, "storage and trade bag pages: items, money, pets"},
    {3, 243146, 5, S_CONTROL, 16, 16, "control pieces"},
    {3, 243151, 19, S_CONTROL, 6, 8, "pet bar segments: first, middle, last, single of four bars"},
    {3, 243170, 30, S_CONTROL, 22, 19, "number pad digits and drawing-mode marks"},
    {3, 243200, 9, S_CONTROL, 25, 19, "number pad side keys; 243203-243205 the shop's register-all button"},
    {3, 243209, 3, S_CONTROL, 22, 19, "number pad OK"},
    {3, 243212, 8, S_CONTROL, 80, 14, "address book labels: sort keys, list view, detail view"},
    {3, 243220, 5, S_CONTROL, 16, 16, "health icons by grade"},
    {3, 243225, 1, S_CONTROL, 300, 16, "dialog box input background, laid in pieces of 300"},
    {3, 243900, 1, S_CONTROL, 170, 200, "system menu background"},
    {3, 243901, 1, S_CONTROL, 150, 170, "system menu shade"},
    {3, 243902, 3, S_CONTROL, 70, 17, "log out: normal, held, hover"},
    {3, 243905, 3, S_CONTROL, 59, 17, "operation settings: normal, held, hover"},
    {3, 243908, 3, S_CONTROL, 46, 17, "music settings: normal, held, hover"},
    {3, 243911, 3, S_CONTROL, 60, 17, "graphics settings: normal, held, hover"},
    {3, 243914, 3, S_CONTROL, 114, 17, "hotkey window entry: normal, open, hover"},
    {3, 243920, 1, S_CONTROL, 150, 79, "log-out drawer"},
    {3, 243921, 6, S_CONTROL, 102, 18, "return to town, to the server list"},
    {3, 243930, 1, S_CONTROL, 150, 128, "operation drawer"},
    {3, 243931, 12, S_CONTROL, 88, 18, "item move and cursor toggles"},
    {3, 243950, 1, S_CONTROL, 150, 203, "music drawer"},
    {3, 243951, 6, S_CONTROL, 63, 18, "stereo toggle"},
    {3, 243960, 1, S_CONTROL, 150, 90, "graphics drawer"},
    {3, 243961, 6, S_CONTROL, 44, 18, "scan-line sync toggle"},
    {3, 245300, 9, S_TILE, 74, 54, "frame tiles, style 4/5"},
    {3, 245309, 1, S_CONTROL, 32, 24, "window piece"},
    {3, 245310, 9, S_TILE, 74, 54, "frame tiles, style 6/7 (notices)"},
    {3, 245319, 1, S_CONTROL, 32, 24, "window piece"},
    {3, 245320, 15, S_CONTROL, 66, 17, "dialog buttons cancel, yes, no, next, back: normal, held, hover"},
    {3, 245335, 3, S_CONTROL, 32, 24, "window and HUD pieces"},
    {3, 245338, 6, S_CONTROL, 12, 16, "album entry one-step buttons: forward, back (normal, held, hover)"},
    {3, 245344, 30, S_CONTROL, 32, 24, "window and HUD pieces"},
    {3, 245374, 3, S_CONTROL, 49, 17, "pass button: normal, held, hover"},
    {3, 245377, 3, S_CONTROL, 32, 24, "window and HUD pieces"},
    {3, 245380, 9, S_TILE, 74, 54, "frame tiles, style 8/9"},
    {3, 245389, 1, S_CONTROL, 32, 24, "window piece"},
    {3, 245400, 5, S_CURSOR, 40, 40, "cursors: arrow, click, target"},
    {3, 246689, 8, S_CURSOR, 32, 32, "walking cursors"},
    {3, 245040, 1, S_SCREEN, 640, 480, "look selection background"},
    {3, 245041, 1, S_PLAIN, 300, 330, "look grid frame"},
    {3, 245042, 2, S_PLAIN, 64, 72, "look highlight"},
    {3, 245044, 1, S_PLAIN, 130, 280, "preview frame"},
    {3, 245045, 3, S_CONTROL, 64, 16, "back button: normal, held, hover"},
    {3, 245050, 1, S_SCREEN, 640, 480, "creation form background"},
    {3, 245051, 1, S_PLAIN, 230, 300, "creation form frame"},
    {3, 245052, 4, S_CONTROL, 8, 10, "attribute bars"},
    {3, 245056, 4, S_CONTROL, 11, 11, "point buttons"},
    {3, 245060, 1, S_CONTROL, 640, 480, "character selection background"},
    {3, 245061, 1, S_CONTROL, 300, 300, "slot frame"},
    {3, 245062, 1, S_CONTROL, 200, 60, "slot name plate"},
    {3, 245063, 6, S_CONTROL, 12, 16, "look arrows"},
    {3, 245069, 9, S_CONTROL, 64, 16, "create, delete and log-in buttons"},
    {3, 245410, 1, S_CONTROL, 640, 480, "server selection background"},
    {3, 245411, 1, S_CONTROL, 260, 320, "server list frame"},
    {3, 245412, 2, S_CONTROL, 190, 38, "server highlight bar"},
    {3, 245441, 12, S_CONTROL, 184, 32, "server rows, lit"},
    {3, 245461, 12, S_CONTROL, 184, 32, "server rows"},
    {3, 245481, 2, S_CONTROL, 16, 16, "server page marks"},
    // battle process and windows
    {0, 22160, 20, S_PLAIN, 28, 36, "command countdown digits: above 9 s, from 9 s on"},
    {0, 22681, 4, S_PLAIN, 64, 20, "pet tech button: pick target, -, list closed, list open"},
    {3, 238600, 1, S_SCREEN, 640, 480, "battle background"},
    {3, 238610, 2, S_SCREEN, 640, 480, "battle backgrounds of the special cut maps"},
    {3, 238613, 1, S_SCREEN, 640, 480, "battle background of the special cut maps"},
    {3, 238618, 1, S_SCREEN, 640, 480, "battle background of the special cut maps"},
    {3, 244160, 4, S_CONTROL, 299, 69, "battle command menu backgrounds by mode"},
    {3, 244164, 24, S_CONTROL, 64, 20, "battle command buttons: normal, chosen, hover"},
    {3, 244350, 1, S_CONTROL, 490, 301, "battle result background"},
    {3, 244351, 1, S_CONTROL, 460, 260, "battle result panel"},
    {3, 244352, 1, S_CONTROL, 16, 16, "battle result level-up mark"},
    // battle targets and numbers (the digit sets are in digitSets)
    {0, 22326, 1, S_PLAIN, 32, 40, "battle companion figure"},
    {0, 22328, 4, S_PLAIN, 48, 20, "battle labels: one-shot words, zero"},
    {0, 22454, 1, S_PLAIN, 48, 20, "battle label: heavy hit"},
    {0, 22459, 1, S_PLAIN, 48, 20, "battle label: nothing taken"},
    {0, 23138, 11, S_PLAIN, 32, 40, "combo banner counts 0-10"},
    {0, 23158, 8, S_PLAIN, 22, 30, "combo banner letters and its last piece"},
    {4, 246680, 1, S_CONTROL, 322, 100, "account form panel"},
    {4, 246681, 1, S_CONTROL, 640, 480, "opening picture"},
    {4, 246684, 3, S_CONTROL, 640, 480, "opening pictures"},
    {4, 246687, 1, S_SCREEN, 640, 480, "title (edition probe)"},
    {5, 60000, 5, S_PLAIN, 40, 40, "edition 5 sprites"},
    {6, 60100, 3, S_PLAIN, 32, 32, "edition 6 sprites"},
    // field map
    {0, demo::LOW_TILE_FIRST, 10, S_FLOOR, 64, 48, "field map: floor tiles drawn under the other tiles"},
    {2, demo::HIGH_TILE_FIRST, 10, S_FLOOR, 64, 48, "field map: floor tiles stored as 20010-20019"},
    {0, demo::MAP_OBJECT_FIRST, demo::MAP_OBJECT_COUNT, S_MAP_OBJECT, 0, 0, "field map: map objects"},
    {4, demo::CUT_PICTURE, 1, S_SCREEN, 640, 480, "field map: the cut map's picture"},
    // end of field map
    // field HUD
    {3, 243970, 1, S_CONTROL, 286, 233, "hotkey window"},
    {3, 243971, 9, S_CONTROL, 49, 17, "hotkey tabs 0-2: normal, current, hover"},
    {3, 243980, 1, S_CONTROL, 191, 28, "action menu"},
    {3, 243981, 1, S_CONTROL, 14, 33, "action menu, collapsed"},
    {3, 243982, 24, S_CONTROL, 20, 20, "action menu buttons: normal, held, hover; the bars' buttons lit"},
    {3, 244010, 1, S_CONTROL, 197, 32, "status panel, compact"},
    {3, 244011, 1, S_CONTROL, 197, 40, "status panel, large"},
    {3, 244012, 1, S_CONTROL, 19, 34, "status panel, minimal"},
    {3, 244013, 1, S_CONTROL, 340, 15, "day clock strip"},
    {3, 244014, 18, S_CONTROL, 14, 14, "permission icons: on, off, hover"},
    {3, 244032, 15, S_CONTROL, 36, 20, "injury icons by step: blink, normal, hover"},
    {3, 244047, 3, S_CONTROL, 36, 20, "mail icon: blink, normal, hover"},
    {3, 244051, 3, S_CONTROL, 36, 20, "bonus-point icon: blink, normal, hover"},
    {3, 244060, 2, S_CONTROL, 640, 30, "bottom bar: buttons' background, bar"},
    {3, 244062, 21, S_CONTROL, 60, 20, "bottom bar buttons: lit, normal, hover"},
    {3, 244090, 1, S_CONTROL, 200, 159, "location bar"},
    {3, 244091, 1, S_CONTROL, 176, 120, "location bar's shade over the auto-map"},
    {3, 244100, 1, S_CONTROL, 61, 260, "gesture bar"},
    {3, 244101, 54, S_CONTROL, 23, 23, "gesture buttons: marked, normal, hover"},
    // the item window, its amount pop-up and the battle's item and pet windows
    {3, 244290, 1, S_CONTROL, 278, 259, "item window background"},
    {3, 244291, 3, S_CONTROL, 80, 17, "drop-money button: normal, pop-up open, hover"},
    {3, 244294, 3, S_CONTROL, 19, 46, "equipment tab: normal, held, hover"},
    {3, 244297, 10, S_CONTROL, 19, 46, "spare tabs, their disabled picture"},
    {3, 244307, 2, S_CONTROL, 293, 222, "equipment panel, second panel"},
    {3, 244309, 2, S_CONTROL, 126, 136, "amount pop-up backgrounds: item stack, money"},
    {3, 244311, 6, S_CONTROL, 16, 16, "item window pieces"},
    {3, 244317, 1, S_CONTROL, 247, 164, "item tooltip box"},
    {3, 244318, 2, S_CONTROL, 16, 16, "item window pieces"},
    {3, 244320, 1, S_CONTROL, 567, 339, "storage window of the second kind"},
    {3, 244321, 3, S_CONTROL, 273, 280, "storage pages of the second kind: items, money, pets"},
    {3, 244324, 6, S_CONTROL, 16, 16, "item window pieces"},
    {3, 244335, 5, S_CONTROL, 16, 16, "item window pieces (244330-244334: the guild monster's)"},
    {3, 244340, 1, S_CONTROL, 320, 223, "battle pet window background"},
    {3, 244341, 1, S_CONTROL, 296, 168, "battle pet window panel"},
    {3, 244342, 3, S_CONTROL, 57, 17, "battle pet recall button: normal, held, hover"},
    {0, 22738, 1, S_ITEM_MARK, 48, 48, "mark over a battle item that cannot be used"},
    {0, 22739, 1, S_EQUIP_MARK, 48, 48, "mark over equipment not in effect"},
    {0, 23040, 1, S_ITEM_MARK, 48, 48, "mark under an item that cannot be picked"},
    {0, 26560, 16, S_PLAIN, 40, 40, "item icons of the test server's bag (26569 the stamp)"},
    {0, 26576, 16, S_PLAIN, 40, 40, "item icons of the test server's materials, gems, products and finds"},
    // the character status, details, title and profile windows
    {3, 244401, 1, S_CONTROL, 291, 198, "character windows' panel"},
    {3, 244402, 1, S_CONTROL, 64, 72, "frame over the face"},
    {3, 244403, 2, S_CONTROL, 285, 196, "title and details panels"},
    {3, 244405, 3, S_CONTROL, 38, 25, "status tab: normal, selected, hover"},
    {3, 244408, 3, S_CONTROL, 38, 25, "titles tab: normal, selected, hover"},
    {3, 244411, 1, S_CONTROL, 16, 8, "battle-row marker"},
    {3, 244412, 6, S_CONTROL, 36, 25, "back-row and front-row buttons: held, normal, hover"},
    {3, 244418, 3, S_CONTROL, 49, 17, "set-title and save buttons: normal, held, hover"},
    {3, 244421, 1, S_CONTROL, 10, 10, "icon beside the health count"},
    {3, 244422, 1, S_CONTROL, 30, 12, "attribute bar 1 label"},
    {3, 244423, 4, S_CONTROL, 8, 10, "attribute bar 1 segments: middle, right, single, left"},
    {3, 244427, 1, S_CONTROL, 30, 12, "attribute bar 2 label"},
    {3, 244428, 4, S_CONTROL, 8, 10, "attribute bar 2 segments"},
    {3, 244432, 1, S_CONTROL, 30, 12, "attribute bar 3 label"},
    {3, 244433, 4, S_CONTROL, 8, 10, "attribute bar 3 segments"},
    {3, 244437, 1, S_CONTROL, 30, 12, "attribute bar 4 label"},
    {3, 244438, 4, S_CONTROL, 8, 10, "attribute bar 4 segments"},
    {3, 246000, 1, S_CONTROL, 20, 20, "profile category picture, none chosen"},
    {3, 246030, 1, S_CONTROL, 315, 261, "character windows' frame"},
    {3, 246031, 1, S_CONTROL, 285, 190, "profile panel"},
    {3, 246032, 3, S_CONTROL, 38, 25, "profile tab: selected, normal, hover"},
    {3, 246035, 1, S_CONTROL, 64, 72, "cover over the face of a private profile"},
    // the pet list and pages
    {3, 244450, 1, S_CONTROL, 323, 281, "pet list background"},
    {3, 244451, 1, S_CONTROL, 295, 245, "pet list overlay"},
    {3, 244452, 1, S_CONTROL, 242, 47, "pet row frame while dragged"},
    {3, 244453, 7, S_CONTROL, 16, 16, "pet window pieces"},
    {3, 244460, 2, S_CONTROL, 250, 306, "pet page background and overlay"},
    {3, 244462, 3, S_CONTROL, 222, 240, "pet page panels: skills, status, detail"},
    {3, 244465, 6, S_CONTROL, 35, 25, "pet page buttons skills, status: normal, selected, hover"},
    {3, 244471, 3, S_CONTROL, 49, 15, "pet release button: normal, held, hover"},
    // the monster album (its entry digits are the digit set of 243380)
    {3, 244480, 1, S_CONTROL, 225, 220, "album list background"},
    {3, 244481, 1, S_CONTROL, 200, 180, "album list overlay"},
    {3, 244482, 3, S_CONTROL, 186, 16, "album row: normal, place, hover"},
    {3, 244485, 1, S_CONTROL, 24, 12, "album new mark"},
    {3, 244486, 4, S_CONTROL, 16, 16, "album pieces"},
    {3, 244490, 1, S_CONTROL, 256, 289, "album entry background"},
    {3, 244491, 1, S_CONTROL, 230, 250, "album entry overlay"},
    {3, 244492, 2, S_CONTROL, 18, 18, "album rating: full, half"},
    {3, 244494, 3, S_CONTROL, 32, 32, "album pictures of the two selectors"},
    // the skill window
    {3, 244260, 3, S_CONTROL, 241, 258, "skill window backgrounds: skills, recipes, abilities"},
    {3, 244263, 1, S_CONTROL, 217, 226, "skill window panel"},
    {3, 244264, 1, S_CONTROL, 241, 258, "skill window background: techniques"},
    // the production, gathering and target-skill windows and their results
    {3, 244270, 1, S_CONTROL, 198, 232, "gathering window background"},
    {3, 244271, 1, S_CONTROL, 16, 16, "work window piece"},
    {3, 244272, 1, S_CONTROL, 166, 40, "gathering panel while working"},
    {3, 244273, 3, S_CONTROL, 49, 17, "again button: normal, held (not ready), hover"},
    {3, 244276, 1, S_CONTROL, 168, 48, "gathering result panel"},
    {3, 244277, 3, S_CONTROL, 16, 16, "work window pieces"},
    {3, 244280, 2, S_CONTROL, 563, 239, "production window backgrounds: crafting and decoration, item skills"},
    {3, 244282, 1, S_CONTROL, 165, 72, "production panel of five lines"},
    {3, 244283, 1, S_CONTROL, 106, 152, "frame of the material slots"},
    {3, 244284, 1, S_CONTROL, 48, 48, "result item frame"},
    {3, 244285, 1, S_CONTROL, 16, 16, "work window piece"},
    {3, 244286, 1, S_CONTROL, 150, 27, "panel of two lines: working, decoration, target-skill result"},
    {3, 244287, 1, S_CONTROL, 198, 232, "target-skill window background"},
    // the server's windows: the healer's injury pictures and the shop window
    {0, 22520, 5, S_PLAIN, 20, 12, "healer's injury pictures by health grade"},
    {3, 244380, 1, S_CONTROL, 549, 366, "shop window background"},
    {3, 244381, 1, S_CONTROL, 274, 325, "shop list background"},
    {3, 244382, 1, S_CONTROL, 40, 11, "shop line label"},
    {3, 244383, 1, S_CONTROL, 549, 366, "skill shop window background"},
    {3, 244384, 2, S_CONTROL, 274, 325, "skill shop left panel backdrops: the player's modes, the pets'"},
    {3, 244386, 1, S_CONTROL, 241, 55, "skill shop offer row frame"},
    {3, 244387, 1, S_CONTROL, 16, 16, "shop window piece"},
    {3, 244388, 1, S_CONTROL, 274, 325, "exchange and give list background"},
    {3, 244389, 1, S_CONTROL, 40, 11, "exchange and give line label"},
    // the storage, feed box and trade windows and the pet detail panel
    {3, 244390, 1, S_CONTROL, 567, 339, "storage window"},
    {3, 244391, 3, S_CONTROL, 273, 280, "storage pages: items, pets, money"},
    {3, 245220, 1, S_CONTROL, 273, 280, "feed box page"},
    {3, 245221, 1, S_CONTROL, 567, 339, "feed box window"},
    {3, 245222, 1, S_CONTROL, 273, 280, "feed box bag page"},
    {3, 244360, 1, S_CONTROL, 567, 339, "trade window background"},
    {3, 244361, 3, S_CONTROL, 49, 17, "trade show button: normal, held, hover"},
    {3, 244364, 3, S_CONTROL, 49, 17, "trade confirm button: normal, confirmed, hover"},
    {3, 244367, 6, S_CONTROL, 273, 280, "trade offer and partner pages: items, items, money, money, pets, pets"},
    {3, 244373, 1, S_CONTROL, 227, 310, "pet detail panel, the width right of x 413"},
    // the address book and the mail reading window (their sort labels of the
    // mini-mail tab are the storage pictures above, never shown)
    {3, 244190, 1, S_CONTROL, 331, 381, "address book background: name cards"},
    {3, 244191, 1, S_CONTROL, 131, 40, "address book picture behind the view and sort labels"},
    {3, 244192, 1, S_CONTROL, 292, 87, "address book card frame"},
    {3, 244193, 2, S_CONTROL, 16, 16, "address book pieces"},
    {3, 244195, 1, S_CONTROL, 331, 381, "address book background: guild roster"},
    {3, 244196, 1, S_CONTROL, 16, 16, "address book piece"},
    {3, 244197, 3, S_CONTROL, 41, 17, "guild detail button: normal, held, hover"},
    {3, 244200, 1, S_CONTROL, 292, 87, "guild roster card frame"},
    {3, 246010, 8, S_CONTROL, 20, 20, "profile category pictures of the test server's lists"},
    {3, 246036, 1, S_CONTROL, 100, 18, "mini-mail book picture"},
    {3, 246037, 3, S_CONTROL, 60, 25, "mini-mail book tab: normal, selected, hover"},
    {3, 244230, 1, S_CONTROL, 230, 210, "mail reading backdrop"},
    {3, 244231, 1, S_CONTROL, 200, 18, "mail reading title strip"},
    {3, 244236, 1, S_CONTROL, 208, 132, "mail reading text panel"},
    {3, 244251, 3, S_CONTROL, 49, 17, "mail reply button: normal, held, hover"},
};

// field map: the map objects, each drawn with its foot on the anchor cell's
// bottom corner and spanning its footprint (east along +x, south along -y).
struct MapObjectRow {
    // The widths of the house, tree, canopy and rock equal 32 x (east + south), the breadth of
    // their footprint in half cells: the 3 x 2 house is 5 x 32 = 160 wide.
    int w, h;
    uint8_t east, south;
    uint16_t attr;   // kind * 100 + hit; hit 0 blocks
    const char* use;
};
// Read by position: row i belongs to graphic MAP_OBJECT_FIRST + i, so reordering rows changes what
// the numbers mean.
constexpr MapObjectRow mapObjectTable[] = {
    {40, 40, 1, 1, 1, "bush (passable)"},         {160, 150, 3, 2, 0, "house (blocking, 3 x 2)"},
    {64, 128, 1, 1, 0, "tree (blocking)"},        {64, 64, 1, 1, 300, "canopy (kind 3, drawn over everything)"},
    {128, 80, 2, 2, 0, "rock (blocking, 2 x 2)"},
};
// assetGraphic indexes the table with the asset row's counter, so a count larger than the table
// would read past its end.
static_assert(std::size(mapObjectTable) == demo::MAP_OBJECT_COUNT);
// end of field map

// Characters: 8 directions x 4 poses of figures and their animation.
struct CharacterRow {
    // The edition decides both where the pictures go and whether buildDemoSet keeps the figure set
    // for reuse, which it does for edition 0 only.
    int edition;
    int animNo;
    int figureBase;
    uint16_t headerForm;
};
// The order of the edition 0 rows matters: buildDemoSet collects their figure sets in this order
// and takes the first one for the work windows' figure. The row of header form 1 also gets
// coordinates, and those refer to edition 3, so such a row has to stay in that edition.
constexpr CharacterRow characterTable[] = {
    {0, demo::CHAR_ANIM, demo::FIGURE_FIRST, 0},
    {0, demo::CHAR_ANIM + 1, demo::FIGURE_FIRST + 100, 0},
    {0, demo::CHAR_ANIM + 2, demo::FIGURE_FIRST + 200, 0},
    {0, demo::CHAR_ANIM + 3, demo::FIGURE_FIRST + 300, 0},
    {3, demo::EFFECT_ANIM, 45000, 1},
    {4, 120000, 46000, 0},
    {5, 120100, 47000, 0},
};
// Ties the constant to the four edition 0 rows written out above. It does not count the rows, so
// the table and the constant have to be changed together.
static_assert(demo::CHAR_ANIM_COUNT == 4);

// ---- field objects ----
// Items lying on the field and the gold piles by amount.
constexpr AssetRow fieldObjectAssets[] = {
    {0, 27000, 10, S_PLAIN, 32, 24, "field objects: items on the ground"},
    {0, 27400, 10, S_PLAIN, 40, 28, "field objects: gold piles, fewest to most"},
};
// ---- end of field objects ----

// Hot spots of the cursor sprites (where the game puts the mouse).
struct CursorHot {
    int number;
    int x, y;
};
// Pixel positions within the sprite, counted from its top left. A cursor without an entry here
// gets its centre as hot spot in assetGraphic.
constexpr CursorHot cursorHots[] = {
    {245400, 0, 0},   {245401, 20, 20}, {245402, 20, 20}, {245403, 20, 30}, {245404, 10, 10},
    {246689, 16, 25}, {246690, 9, 22},  {246691, 7, 16},  {246692, 9, 10},  {246693, 16, 7},
    {246694, 23, 10}, {246695, 25, 16}, {246696, 23, 22},
};

// Digit sets: digits base + 0-9, symbols '+' '-' ':' '/' at base + 0-3;
// a row of several colours steps both bases by 10.
struct DigitSetRow {
    int digits, symbols;   // symbols 0: none of their own
    int colours;
    // Index into glyphSize, so 0-3.
    int size;
};
// Width and height in pixels of each glyph size.
constexpr int glyphSize[4][2] = {{5, 8}, {10, 14}, {11, 15}, {7, 9}};
// With ten colours a row fills a block of 100: the first has digits 243300-243399 and symbols from
// 243400 to 243493. The last row has no symbols and so makes ten glyphs only.
constexpr DigitSetRow digitSets[] = {
    {243300, 243400, 10, 0}, {243500, 243600, 10, 1}, {243700, 243800, 10, 2}, {245500, 245510, 1, 0},
    {245520, 245530, 1, 3},  {245540, 245550, 1, 3},  {245560, 245570, 1, 3},  {245580, 0, 1, 3},
};

// Draws every set in every colour. The offsets stay 0, so a glyph is placed by its top left
// corner.
void addDigitSets(Edition& e)
{
    for (const DigitSetRow& d : digitSets) {
        auto [w, h] = glyphSize[d.size];
        // Without symbols the inner loop stops at the ten digits. Otherwise nothing would keep
        // glyphs 10-13 from being numbered from base 0.
        for (int c = 0; c < d.colours; c++)
            for (int g = 0; g < (d.symbols ? 14 : 10); g++) {
                GraphicDef def;
                // For the set at 243500 and colour 2, glyph 7 becomes 243527, and glyph 11, the
                // minus sign, becomes 243600 + 20 + 1 = 243621.
                def.number = g < 10 ? d.digits + 10 * c + g : d.symbols + 10 * c + g - 10;
                // The colour comes from the digits' base for symbols as well, so that a number and
                // its sign match.
                def.pic = makeGlyph(g, w, h, colourFor(d.digits + 10 * c));
                e.addGraphic(def);
            }
    }
}

// The equipment panel draws its mark 105, 93 right of and below an item's
// centre; the mark's offset brings it back over the item's cell.
constexpr int EQUIP_MARK_SHIFT_X = 105, EQUIP_MARK_SHIFT_Y = 93;
// The skill window draws a row's picture at the row's corner plus this point.
constexpr int LIST_ROW_POINT_X = 105, LIST_ROW_POINT_Y = 8;

// Turns item i of a row into a finished graphic: the shape decides picture, offset, footprint and
// attribute. Nothing is stored here. The caller passes the result to addGraphic of the edition it
// belongs to.
GraphicDef assetGraphic(const AssetRow& row, int i)
{
    int n = row.first + i;
    GraphicDef g;
    switch (row.shape) {
    case S_NONE:
        // A single pixel of index 0, under graphic number 0 whatever the row says.
        g.pic = Picture(1, 1, 0);
        g.number = 0;
        return g;
    case S_FLOOR:
        // Even numbers are run-length coded and odd ones stored plain, so floors occur in both
        // record forms.
        g = centred(n, makeFloor(n, colourFor(n)), (n & 1) == 0);
        g.east = g.south = 1;
        // Tile 1010 gets attribute 0 and 1011 gets 1. As hit 0 blocks, every tenth floor is an
        // obstacle.
        g.attr = (uint16_t)(n % 10 == 0 ? 0 : 1);
        return g;
    case S_SCREEN: return screenPicture(n);
    case S_TILE:
    case S_PLAIN: return centred(n, makePlain(n, row.w, row.h, colourFor(n)));
    case S_PROP: {
        // Sizes spread by remainders, always the same for the same i: widths stay within 8-200 and
        // heights within 8-150. Item 0 is 8x8, item 1 is 45x61 and item 6 is 37x40.
        int w = 8 + (i * 37) % 193, h = 8 + (i * 53) % 143;
        g = centred(n, makePlain(n, w, h, colourFor(n)), i % 3 != 1);
        // Replaces the centred vertical offset, so that the sprite stands with its bottom edge on
        // the anchor.
        g.offY = -h;
        // Items 10-14, the five props with a palette of their own.
        g.ownPalette = i >= 10 && i < 15;
        g.attr = (uint16_t)(100 + i % 3);
        return g;
    }
    case S_PALETTE:
        g = centred(n, makePlain(n, row.w, row.h, 16));
        // addGraphic derives the palette from the graphic number, so the palette graphics differ
        // in their colours although their pictures are built alike.
        g.ownPalette = true;
        return g;
    case S_CONTROL:
        // The offsets are left at 0, which anchors the piece at its top left corner.
        g.number = n;
        g.pic = makePlain(n, row.w, row.h, colourFor(n));
        return g;
    case S_CURSOR: {
        // Starts from the sprite's centre and is replaced when cursorHots lists the number.
        CursorHot hot{n, row.w / 2, row.h / 2};
        for (const CursorHot& c : cursorHots)
            if (c.number == n)
                hot = c;
        g.number = n;
        // A fixed offset for both cursor sizes. The hot spot goes only into the drawing and does
        // not move the sprite.
        g.offX = g.offY = -16;
        g.pic = makeCursor(n, row.w, row.h, hot.x, hot.y, colourFor(n));
        return g;
    }
    case S_MARK: return centred(n, makeRangeMark(n));
    case S_ITEM_MARK: return centred(n, makeItemMark(n, row.w, row.h, colourFor(n)));
    case S_EQUIP_MARK:
        g = centred(n, makeItemMark(n, row.w, row.h, colourFor(n)));
        // For the 48x48 mark the offsets become -24 - 105 = -129 and -24 - 93 = -117, which
        // cancels the shift the panel adds when it draws.
        g.offX -= EQUIP_MARK_SHIFT_X;
        g.offY -= EQUIP_MARK_SHIFT_Y;
        return g;
    case S_LIST_ROW:
        g.number = n;
        g.pic = makePlain(n, row.w, row.h, colourFor(n));
        // Cancels the point that is added when the row is drawn, so the picture's corner falls on
        // the row's corner.
        g.offX = -LIST_ROW_POINT_X;
        g.offY = -LIST_ROW_POINT_Y;
        return g;
    case S_MAP_OBJECT: {
        // i must lie within mapObjectTable, which the static_assert beside the table ensures for
        // the demo row.
        const MapObjectRow& o = mapObjectTable[i];
        g.number = n;
        g.pic = makePlain(n, o.w, o.h, colourFor(n));
        // Each cell of the footprint to the south reaches 32 pixels further left. The house, 160
        // wide with south 2, starts at -64 and ends at 96, which is 3 x 32 for its three cells to
        // the east.
        g.offX = -32 * o.south;
        // Puts the bottom edge 24 pixels below the anchor, half the height of a 48 pixel cell. The
        // 150 pixel house gets -126.
        g.offY = 24 - o.h;
        g.east = o.east;
        g.south = o.south;
        g.attr = o.attr;
        return g;
    }
    }
    // Reached only for a value outside the listed shapes. It gives a definition with an empty
    // picture and number 0.
    return g;
}

// ---- floor effects and weather ----
// The pieces of the floor effects, the weather and the flight scene, and
// the effect animations: the drifting object (flown in motion 3) and the
// battle's dust.
constexpr AssetRow floorEffectAssets[] = {
    {1, 14645, 3, S_PLAIN, 240, 140, "map-effect movers: B of groups 100 and 101, then A"},
    {1, 14648, 1, S_PLAIN, 640, 960, "cloud sheet: the wind-blown pieces and the sky tiles"},
    {2, 230058, 1, S_PLAIN, 160, 120, "ship"},
    {2, 232508, 24, S_PLAIN, 48, 32, "drifting objects: four kinds of six frames"},
    {2, 232532, 16, S_PLAIN, 96, 64, "ship companion frames"},
};
// One animation with two pictures for each of eight directions, so a row takes up 16 graphic
// numbers from pictureBase on.
struct EffectAnimRow {
    int edition;
    int animNo;
    int pictureBase;   // two pictures a direction
    int actions;       // actions 0 to actions - 1 in every direction
    const char* use;
};
constexpr EffectAnimRow effectAnims[] = {
    {3, 110308, 45100, 4, "drifting object"},
    {3, 110096, 45200, 1, "dust"},
    {3, 110097, 45300, 1, "dust"},
};

// Adds the still pieces and then the animations. Pictures and animation of a row go to the same
// edition, as the frames hold that edition's bitmap numbers.
void addFloorEffectAssets(DataSet& set)
{
    for (const AssetRow& row : floorEffectAssets)
        for (int i = 0; i < row.count; i++)
            set.ed[row.edition].addGraphic(assetGraphic(row, i));
    for (const EffectAnimRow& r : effectAnims) {
        Edition& e = set.ed[r.edition];
        AnimDef a{r.animNo, 0, {}};
        for (int d = 0; d < 8; d++) {
            // Direction 3 of the drifting object uses pictures 45106 and 45107.
            int n = r.pictureBase + 2 * d;
            // The two pictures differ in size and colour, 40x40 against 44x36, so that the change
            // of frame can be seen.
            int first = e.addGraphic(centred(n, makePlain(n, 40, 40, colourFor(r.animNo + d))));
            int second = e.addGraphic(centred(n + 1, makePlain(n + 1, 44, 36, colourFor(r.animNo + d + 8))));
            // All actions of a direction share the same two pictures, so the motion number makes
            // no difference to what is shown.
            for (int act = 0; act < r.actions; act++) {
                ActionDef def{(int16_t)d, (int16_t)act, 320, 0, 0, -1, {}};
                def.frames = {{first, 0, 0, 0}, {second, 0, 0, 0}};
                a.actions.push_back(def);
            }
        }
        e.addAnimation(a);
    }
}
// ---- end of floor effects and weather ----

// ---- field life ----
// What stands over and around the field's characters: the carriers with
// their riders' seat (an attachment point over the back), the head markers,
// the smoke puff of the client-moved characters, the balloon of characters
// that are not players, and the LP/FP gauge.
struct LifeAnimRow {
    // The row makes count animations with consecutive numbers, each with its own pair of pictures.
    // Animation first + k uses pictureBase + 2k and the number after it.
    int first, count;
    int pictureBase;   // two pictures an animation
    int w, h;
    int actions;            // actions 0 to actions - 1
    int dirs;               // directions 0 to dirs - 1
    int16_t seatX, seatY;   // attachment point of every frame; 0, 0 none
    const char* use;
};
// Each picture base leaves room for the row before it: twelve carriers use 48000-48023 and the
// fourteen markers 48110-48137.
constexpr LifeAnimRow lifeAnims[] = {
    {110782, 12, 48000, 96, 56, 4, 8, 0, -24, "carriers: gather, take off, fly"},
    {103100, 1, 48100, 16, 16, 1, 1, 0, 0, "leader marker, pose marker 1"},
    {110401, 14, 48110, 16, 16, 1, 1, 0, 0, "battle and pose markers"},
    {100610, 1, 48200, 40, 40, 1, 1, 0, 0, "smoke puff"},
};
constexpr AssetRow lifeAssets[] = {
    {0, 22335, 1, S_PLAIN, 40, 30, "balloon of a character that is not a player"},
    {3, 245230, 1, S_PLAIN, 40, 6, "gauge frame"},
    {3, 245231, 2, S_PLAIN, 32, 2, "gauge bars: FP, LP"},
};

// Adds the still pieces, then builds the animations in edition 3 and records a seat for those that
// have one.
void addFieldLifeAssets(DataSet& set)
{
    for (const AssetRow& row : lifeAssets)
        for (int i = 0; i < row.count; i++)
            set.ed[row.edition].addGraphic(assetGraphic(row, i));
    // It has to be edition 3, because the coordinate sets below name bitmaps of that edition.
    Edition& e = set.ed[3];
    for (const LifeAnimRow& r : lifeAnims)
        for (int k = 0; k < r.count; k++) {
            int animNo = r.first + k;
            int n = r.pictureBase + 2 * k;
            int first = e.addGraphic(centred(n, makePlain(n, r.w, r.h, colourFor(animNo))));
            // Slightly narrower and taller than the first picture, so the two frames can be told
            // apart.
            int second = e.addGraphic(centred(n + 1, makePlain(n + 1, r.w - 4, r.h + 2, colourFor(animNo + 7))));
            AnimDef a{animNo, 0, {}};
            for (int d = 0; d < r.dirs; d++)
                for (int act = 0; act < r.actions; act++) {
                    ActionDef def{(int16_t)d, (int16_t)act, 240, 0, 0, -1, {}};
                    def.frames = {{first, 0, 0, 0}, {second, 0, 0, 0}};
                    a.actions.push_back(def);
                }
            e.addAnimation(a);
            // Both frames get the same seat, so a rider does not move when the frame changes. A
            // seat of 0, 0 means none and leaves no coordinate set. Only the carriers have one, 24
            // pixels above the anchor.
            if (r.seatX || r.seatY)
                set.coordSets.push_back({animNo, {{first, r.seatX, r.seatY}, {second, r.seatX, r.seatY}}});
        }
}
// ---- end of field life ----

// ---- battle combatants ----
// Battle figures with the twenty battle motions in eight directions (hit
// cues 10000 + sound on the strike frames, 20000 + sound on a first,
// shudder-only frame), the one-shots the figures spawn (dust, sparks), the
// volley shot and boomerang, and the still pieces: missiles in sixteen
// directions (flying sprite base + s, ground carrier base + 16 + s), the
// lobbed object and its shadow.
struct BattleFigureRow {
    int animNo;
    int figureBase;   // 8 directions x 5 poses (the fifth lying down)
};
// The test server's pets; 100512 are the banker's stored pets and 100513
// the trade partner's.
constexpr BattleFigureRow battleFigures[] = {
    {100500, 41000}, {100501, 41100}, {100502, 41200}, {101031, 41300},
    {100510, 41400}, {100511, 41500}, {100512, 41600}, {100513, 41700},
};
// {motion, frame time, poses, cue of each frame}
struct BattleMotionRow {
    // Only the first `frames` entries of poses and cues are used. The arrays hold four, so a
    // longer motion needs larger ones, and entries left out of a row are zero, which means no cue.
    int16_t motion;
    int32_t duration;
    int poses[4];
    uint16_t cues[4];
    int frames;
};
// The strike frame carries a cue of 10000 plus the sound. The attack has 20132 on its second frame
// and 10131 on its third, so the shudder comes one frame before the hit. Pose 4, the lying one,
// occurs in motion 10 only.
constexpr BattleMotionRow battleMotions[] = {
    {0, 640, {0, 1}, {}, 2},                           // stand
    {1, 320, {0, 1, 2, 3}, {0, 3, 0, 0}, 4},           // walk
    {2, 240, {2, 3}, {}, 2},                           // before attack
    {3, 200, {1, 2, 3, 2}, {}, 4},                     // run
    {4, 240, {3, 0}, {}, 2},                           // after attack
    {5, 320, {2, 3, 0, 1}, {0, 20132, 10131, 0}, 4},   // attack
    {6, 360, {1, 2, 3}, {0, 10140, 0}, 3},             // magic
    {7, 300, {2, 3, 0}, {0, 10135, 0}, 3},             // throw
    {8, 200, {3, 1}, {}, 2},                           // damage
    {9, 200, {1, 1}, {}, 2},                           // guard
    {10, 400, {4}, {}, 1},                             // fallen
};
// With motions 0-10 from the table these nine gestures make the twenty motions of a direction.
constexpr int BATTLE_GESTURE_FIRST = 11, BATTLE_GESTURE_LAST = 19;

// The size is that of the first frame. addGrowingAnimation makes each later one 4 pixels larger.
struct BattleOneShotRow {
    int animNo;
    int w, h;
    int frames;
    const char* use;
};
constexpr BattleOneShotRow battleOneShots[] = {
    {110000, 40, 40, 3, "plain hit spark"},
    {110098, 40, 40, 3, "other hit spark"},
    {110001, 40, 40, 3, "hit spark"},
    {110002, 40, 40, 3, "hit spark"},
    {110003, 40, 40, 3, "hit spark"},
    {110004, 16, 16, 4, "dust, burst particle"},
    {110005, 16, 16, 4, "dust, flight trail"},
    {110006, 20, 20, 4, "dust"},
    {110007, 20, 20, 4, "dust"},
    {110008, 56, 56, 3, "heavy-hit spark"},
    {110016, 24, 24, 4, "volley shot"},
    {110133, 40, 40, 3, "spark of kind 0"},
    {110134, 40, 40, 3, "spark of kind 1"},
    {110135, 40, 40, 3, "spark of kinds 3, 105"},
    {110169, 32, 16, 2, "fall mark"},
    {103000, 32, 32, 4, "boomerang"},
    {110089, 64, 32, 3, "field notice"},
    {110090, 64, 32, 3, "field notice"},
    {110091, 64, 32, 3, "field notice"},
    {110092, 64, 32, 3, "field notice"},
    {110155, 64, 32, 3, "field notice"},
};

struct BattleStillRow {
    int first, count;
    int w, h;
    const char* use;
};
constexpr BattleStillRow battleStills[] = {
    {22050, 32, 24, 24, "shot missile: 16 flying, 16 carriers"},
    {22090, 32, 24, 24, "thrown missile: 16 flying, 16 carriers"},
    {22106, 1, 40, 16, "shadow of a lobbed object"},
    {26220, 1, 24, 24, "lobbed object"},
};

// Everything goes into edition 0: first the figures with their motions, then the one-shots, then
// the stills. It must run after the edition's low bitmaps are padded, so that its pictures lie at
// bitmap 1000 or above.
void addBattleCombatants(DataSet& set)
{
    Edition& e = set.ed[0];
    for (const BattleFigureRow& f : battleFigures) {
        // Bitmap numbers by direction and pose, filled completely before the animation that refers
        // to them is built.
        int bmp[8][5];
        uint8_t c = colourFor(f.animNo);
        for (int d = 0; d < 8; d++)
            for (int pose = 0; pose < 5; pose++) {
                GraphicDef g;
                g.number = f.figureBase + d * 10 + pose;
                // The fifth pose is an 80x32 box in place of a figure. Its offset of (-40, -28)
                // centres it across the anchor and lets it reach 4 pixels below.
                bool lying = pose == 4;
                g.pic = lying ? makePlain(g.number, 80, 32, (uint8_t)(c + d))
                              : makeFigure(g.number, 48, 80, (uint8_t)(c + d), pose);
                g.offX = lying ? -40 : -24;
                g.offY = lying ? -28 : -72;
                bmp[d][pose] = e.addGraphic(g);
            }
        AnimDef a;
        a.number = f.animNo;
        for (int d = 0; d < 8; d++) {
            for (const BattleMotionRow& m : battleMotions) {
                ActionDef act{(int16_t)d, m.motion, m.duration, 0, 0, -1, {}};
                // Odd frames are raised by one pixel, which keeps motions such as the guard moving
                // although it shows pose 1 twice.
                for (int i = 0; i < m.frames; i++)
                    act.frames.push_back({bmp[d][m.poses[i]], 0, (int16_t)(i & 1 ? -1 : 0), m.cues[i]});
                a.actions.push_back(act);
            }
            // Each gesture swings between two neighbouring standing poses. Gesture 11 takes poses
            // 3 and 0, and the remainder by 4 keeps the lying pose out.
            for (int g = BATTLE_GESTURE_FIRST; g <= BATTLE_GESTURE_LAST; g++) {
                ActionDef act{(int16_t)d, (int16_t)g, 300, 0, 0, -1, {}};
                act.frames = {{bmp[d][g % 4], 0, 0, 0}, {bmp[d][(g + 1) % 4], 0, -2, 0}};
                a.actions.push_back(act);
            }
        }
        e.addAnimation(a);
    }
    // The picture numbers come from the last five digits: 110004 gives 310004 for the first frame,
    // then 311004, 312004 and 313004.
    for (const BattleOneShotRow& o : battleOneShots)
        addGrowingAnimation(set, o.animNo, o.animNo % 100000 + 300000, o.w, o.h, o.frames, 160);
    for (const BattleStillRow& r : battleStills)
        for (int i = 0; i < r.count; i++)
            e.addGraphic(centred(r.first + i, makePlain(r.first + i, r.w, r.h, colourFor(r.first + i))));
}

// Answers from the tables instead of searching the encoded set, which keeps it cheap for the
// thousands of numbers buildDemoSet asks about. It must therefore cover every table that
// addBattleCombatants makes animations from.
bool isBattleCombatantAnim(int n)
{
    for (const BattleFigureRow& f : battleFigures)
        if (f.animNo == n)
            return true;
    for (const BattleOneShotRow& o : battleOneShots)
        if (o.animNo == n)
            return true;
    return false;
}
// ---- end of battle combatants ----

}   // namespace

// Edition 0's bitmaps below 1000 are drawn by their bitmap number, so the
// lists that queue bitmap indexes refuse them: the table's first rows fill
// them, and reserved records over one shared picture pad the rest, so that
// every later graphic of edition 0 lies at 1000 or above.
constexpr int LOW_BITMAP_ROWS = 4;

// The demo character (figure 100000) works as figures 100000-100002 (felling,
// hunting, and mining or the other work windows).
constexpr int WORK_ANIM_FIRST = demo::CHAR_ANIM, WORK_ANIM_LAST = demo::CHAR_ANIM + 2;
constexpr int WORK_WINDOW_FIGURE = 110358;

namespace {

// ---- server windows ----
// The faces a face editor composes from the demo characters' faces: every
// variant, eyes and nose (base + 25 variant + 5 eyes + nose) in the three
// numberings, the portrait itself (variant, eyes and nose 0 of the 240000
// numbering) being one of the look portraits.
constexpr int FACE_PARTS = 100;
// Each base is the portrait of one look and heads a block of 100 faces: 4 variants x 5 eyes x 5
// noses. The three bases take different ways through the number conversions below.
constexpr int demoFaceBases[] = {240100, 241300, 242700};
// The first number of each block of 100 of the 200000 numbering that the
// 241400 numbering's block i stands for.
constexpr int faceBlocks200[14] = {200000, 200200, 200800, 201000, 201200, 201400, 201600,
                                   200400, 200600, 201800, 202000, 202200, 202400, 202600};

// A face of the 240000 numbering in the 200000 one.
int faceNo200(int n)
{
    // One fixed distance covers this whole range: 240100 becomes 202900 and 241300 becomes 204100.
    if (n >= 240000 && n < 241400)
        return n - 37200;
    // The blocks are out of order here, so they go through the table: 242700 is block 13 and
    // becomes 202600. n must lie between 241400 and 242799, or the index leaves the table.
    return faceBlocks200[(n - 241400) / 100] + n % 100;
}

// A face of the 202800-204199 block in the 30000 numbering; -1 for the
// faces that have none.
int faceNo30(int n)
{
    // The third demo base ends up at 202600, below this range, so its faces get no picture in
    // edition 0.
    if (n < 202800 || n > 204199)
        return -1;
    // b is the look's block of 100 and r the face within it, which still holds variant, eyes and
    // nose.
    int m = n - 202800, b = m / 100, r = m % 100;
    // Blocks 3 and 4 are swapped in this numbering.
    int b2 = b == 3 ? 4 : b == 4 ? 3 : b;
    // Spreads the packed face over decimal places: 4000 a block, 1000 a variant, 10 for the eyes
    // and 1 for the nose. For 202937, b = 1 and r = 37, which is variant 1, eyes 2, nose 2, and
    // the result is 35022.
    int v = 30000 + b2 * 4000 + (r / 25) * 1000 + ((r % 25) / 5) * 10 + r % 5;
    // Blocks from 7 up sit 12000 higher. 204100 is block 13: 30000 + 52000 = 82000, moved to
    // 94000.
    return v >= 58000 ? v + 12000 : v;
}

// Adds every face of the demo bases under its number in each numbering: the 240000 one in edition
// 3, the 200000 one in edition 2 and the 30000 one, where there is one, in edition 0.
void addFaceAssets(DataSet& set)
{
    for (int base : demoFaceBases)
        for (int part = 0; part < FACE_PARTS; part++) {
            // Face 0 is left out because buildDemoSet has added it as a look portrait already:
            // 240100 and 241300 are looks 1 and 13 of the first set, 242700 look 13 of the second.
            if (part > 0)
                set.ed[3].addGraphic(assetGraphic(AssetRow{3, base + part, 1, S_PLAIN, 64, 72, "face"}, 0));
            // The base converts once and the part is added after it, which holds because a block
            // of 100 stays together in the 200000 numbering.
            int n200 = faceNo200(base) + part;
            set.ed[2].addGraphic(assetGraphic(AssetRow{2, n200, 1, S_PLAIN, 64, 72, "face"}, 0));
            if (faceNo30(n200) >= 0)
                set.ed[0].addGraphic(assetGraphic(AssetRow{0, faceNo30(n200), 1, S_PLAIN, 64, 72, "face"}, 0));
        }
}
// ---- end of server windows ----

}   // namespace

// Fills the edition up to record 1000 with entries that all point at one floor picture, so the
// padding costs 40 bytes a record. After the four low rows 102 records exist, so 898 are added,
// numbered 8000-8897.
void padLowBitmaps(Edition& e)
{
    Picture p = makeFloor(demo::PAD_FIRST, colourFor(demo::PAD_FIRST));
    std::vector<uint8_t> rec = encodeRD(p, true, nullptr);
    uint32_t offset = (uint32_t)e.graphic.size();
    e.graphic.insert(e.graphic.end(), rec.begin(), rec.end());
    // Counts records, not numbers. Should the edition hold 1000 or more already, no record is
    // added.
    for (int n = demo::PAD_FIRST; e.records < demo::FIGURE_BMP_FIRST; n++)
        e.addInfo(n, offset, (uint32_t)rec.size(), -32, -24, 64, 48, 1, 1, 0);
}

// Fills an empty set. The order of the calls fixes the bitmap numbers, and several steps rely on
// earlier ones: the padding on the first rows, the animations on their pictures, and the filler on
// all real numbers being known.
void buildDemoSet(DataSet& set, bool full)
{
    for (size_t r = 0; r < std::size(assetTable); r++) {
        const AssetRow& row = assetTable[r];
        for (int i = 0; i < row.count; i++)
            set.ed[row.edition].addGraphic(assetGraphic(row, i));
        // Runs once, right after the fourth row, so the next edition 0 row, the props, begins at
        // bitmap 1000.
        if (r + 1 == LOW_BITMAP_ROWS)
            padLowBitmaps(set.ed[0]);
    }
    addDigitSets(set.ed[3]);
    addWritingWindowAssets(set);
    addFloorEffectAssets(set);
    for (const AssetRow& row : fieldObjectAssets)
        for (int i = 0; i < row.count; i++)
            set.ed[row.edition].addGraphic(assetGraphic(row, i));
    addFieldLifeAssets(set);
    // One portrait per look of each face set (colour and face parts unused).
    for (int base : {240000, 241400})
        for (int look = 0; look < 14; look++)
            set.ed[3].addGraphic(assetGraphic(AssetRow{3, base + 100 * look, 1, S_PLAIN, 64, 72, "portrait"}, 0));
    // Holds the edition 0 figure sets only, as their bitmap numbers are used again below for
    // animations of edition 0.
    std::vector<FigureSet> figures;
    // Made before the characters, because their animations take these bitmap numbers.
    const WorkFrames work = addWorkPictures(set.ed[0]);
    for (const CharacterRow& c : characterTable) {
        // The bitmap number the character's first picture will get. The coordinates further down
        // use it and the next one, which are poses 0 and 1 of direction 0.
        int first = set.ed[c.edition].records;
        bool works = c.animNo >= WORK_ANIM_FIRST && c.animNo <= WORK_ANIM_LAST;
        FigureSet f = addCharacter(set.ed[c.edition], c.animNo, c.figureBase, c.headerForm, works ? &work : nullptr);
        if (c.edition == 0)
            figures.push_back(f);
        // Gives the form 1 character attachment points on its two standing frames of direction 0,
        // different in each so that a mix-up would show.
        if (c.headerForm == 1)
            set.coordSets.push_back({c.animNo, {{first, 3, -2}, {first + 1, -4, 5}}});
    }
    addBattleCombatants(set);
    addBattleEffectAssets(set);
    addBattleOneShotAssets(set);
    addBattleSpellAssets(set);
    Edition& e0 = set.ed[0];
    // The figures of the 14 looks in their 4 colours, for both face sets'
    // rows, over the characters' figures; and the default figures.
    std::set<int> lookAnims = {demo::DEFAULT_FIGURE_ANIM, demo::DEFAULT_FIGURE_ANIM + 1};
    // Three bases x 14 offsets x 4 colours. The first look gives 100002, 100008, 100014 and 100020
    // under the first base.
    for (int base : {100000, 105000, 106000})
        for (int offset : demo::LOOK_ANIM_OFFSETS)
            for (int colour = 0; colour < 4; colour++)
                lookAnims.insert(base + offset + 6 * colour);
    // These already have an animation from the character table. Of the look numbers only 100002 is
    // affected, and without the erase it would be added a second time.
    for (int n = demo::CHAR_ANIM; n < demo::CHAR_ANIM + demo::CHAR_ANIM_COUNT; n++)
        lookAnims.erase(n);
    // Hands the four figure sets out in turn. The set is sorted, so the same number gets the same
    // figure on every run.
    int k = 0;
    for (int n : lookAnims)
        addFigureAnimation(e0, n, figures[k++ % figures.size()], 0);
    // The work windows' figure before its first frame names the player's.
    addFigureAnimation(e0, WORK_WINDOW_FIGURE, figures[0], 0, &work);
    // The test server's shopkeepers, on the field, in the menus and shops.
    for (int i = 0; i < demo::SHOPKEEPER_ANIM_COUNT; i++)
        addFigureAnimation(e0, demo::SHOPKEEPER_ANIM + i, figures[(size_t)(i + 1) % figures.size()], 0);
    addFaceAssets(set);

    if (full) {
        // Record counts near a real release, within the client's 800000.
        static const int targets[7] = {250000, 260000, 260000, 14000, 3000, 1500, 1000};
        // One filler serves all editions, so no number is given out twice. The targets add up to
        // 789500, less than the 799000 numbers from 1000 to 799999, so takeNumber does not run dry
        // as long as no edition starts above its target.
        Filler numbers;
        // A pass of its own over all editions, before any is filled. Merged with the loop below,
        // filling edition 0 could take a number that a later edition uses. The offsets 40 and 36
        // are the record length and number position that addInfo writes.
        for (int e = 0; e < 7; e++) {
            const std::vector<uint8_t>& info = set.ed[e].info;
            for (size_t off = 0; off + 40 <= info.size(); off += 40)
                numbers.used.insert(
                    (int)(info[off + 36] | info[off + 37] << 8 | info[off + 38] << 16 | info[off + 39] << 24));
        }
        for (int e = 0; e < 7; e++)
            fillEdition(set.ed[e], targets[e], numbers);
        // Animations near a real edition 0: one standing action each.
        for (int n = demo::CHAR_ANIM + 100; n < demo::CHAR_ANIM + 3100; n++) {
            // These numbers have real animations already, and a filler entry would add a second
            // record for the same number.
            if (lookAnims.count(n) || isBattleCombatantAnim(n) || isBattleOneShotAnim(n))
                continue;
            AnimDef a{n, 0, {}};
            ActionDef act{0, 0, 640, 0, 0, -1, {}};
            // Frames point at bitmaps 1-1001, which exist because edition 0 is padded to 1000 and
            // goes on with the props. 100100 shows bitmaps 101 and 102.
            act.frames = {{(n % 1000) + 1, 0, 0, 0}, {(n % 1000) + 2, 0, 0, 0}};
            a.actions.push_back(act);
            e0.addAnimation(a);
        }
    }
}

// field map: the demo cut map. Its pieces cut the picture into 64 x 48
// floor pieces (cells 1000-1099 in row order), then an animated object
// (cell 1100) and a static piece standing on its cell (cell 1101); its
// colours shade the cells by their position.
bool writeCutMapFiles(const std::string& folder)
{
    // Builds the piece list (.cut) and the colour field (.aut) in memory and writes them under the
    // map's number.
    std::filesystem::path dir = std::filesystem::path(folder) / "Bin" / "ZEB2" / "cutdat";
    std::vector<uint8_t> cut;
    // Six 16-bit words ahead of the records. The 100 and the 2 equal the numbers of floor pieces
    // and further pieces written below, so a change to the records has to be matched here.
    for (int v : {0, 0, 0, demo::CUT_PIECES, 2, 0})
        put16(cut, (uint16_t)v);
    // A record is 4 + 7 x 2 = 18 bytes. With the 12 bytes in front, the 102 records make a file of
    // 1848 bytes.
    auto record = [&cut](int graphic, int kind, int srcX, int srcY, int w, int h, int offX, int offY) {
        put32(cut, (uint32_t)graphic);
        for (int v : {kind, srcX, srcY, w, h, offX, offY})
            put16(cut, (uint16_t)v);
    };
    // Ten pieces a row, so 10 x 64 by 10 x 48 covers the 640x480 picture exactly. Piece 37 is cut
    // at (448, 144). The offset (32, 24) is the middle of a piece.
    for (int i = 0; i < demo::CUT_PIECES; i++)
        record(demo::CUT_PICTURE, 0, 64 * (i % 10), 48 * (i / 10), 64, 48, 32, 24);
    // Kind 1 puts an animation number in the graphic field, here the second demo character's. It
    // has no source rectangle, so the rest is 0.
    record(demo::CHAR_ANIM + 1, 1, 0, 0, 0, 0, 0, 0);
    // Twice as high as a floor piece. The offset of 72 leaves 24 pixels below the anchor, just as
    // the floor pieces have, so its foot meets the edge of its cell.
    record(demo::CUT_PICTURE, 0, 0, 0, 64, 96, 32, 72);
    std::vector<uint8_t> aut((size_t)399 * 399 * 3);
    for (int y = 0; y < 399; y++)
        for (int x = 0; x < 399; x++) {
            uint8_t* c = &aut[((size_t)y * 399 + x) * 3];
            // The cast wraps every 64 cells: x = 47 gives 252 and x = 48 gives 0. The first byte
            // thus repeats its ramp along x and the second along y.
            c[0] = (uint8_t)(64 + x * 4);
            c[1] = (uint8_t)(64 + y * 4);
            // A checkerboard of 4x4 cell squares, switching between 160 and 96.
            c[2] = (uint8_t)(((x / 4 + y / 4) & 1) ? 160 : 96);
        }
    std::string n = std::to_string(demo::CUT_MAP_NO);
    // The second file is tried only if the first one was written.
    return writeBytes(dir / (n + ".cut"), cut) && writeBytes(dir / (n + ".aut"), aut);
}
// end of field map

int makeDemoSet(const std::string& folder, bool full, std::vector<FileSize>* sizes)
{
    DataSet set;
    buildDemoSet(set, full);
    // The steps run in this order and the first failure skips the rest. Since write() fills sizes
    // itself, the list is there even if a later step fails. The cut map files and category.dat are
    // not in it.
    return set.write(folder, sizes) && writeCutMapFiles(folder) &&
                   writeBytes(std::filesystem::path(folder) / "Bin" / "category.dat", makeCategoryFile())
               ? 0
               : 1;
}

// Writes one initializer line for each file, in the order of the list, as text to be included in a
// table. False when the file cannot be opened or closed.
bool writeCheckList(const std::vector<FileSize>& sizes, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fprintf(f, "// Written by vellorin-datamaker: {table index, version, size} of each file.\n");
    for (const FileSize& s : sizes) {
        // Edition 0 keeps indexes 0-3 for its four files and would put kinds 4 and 5 at 8 and 9.
        // Each later edition has a block of six from 10 on. Edition 3's CrdInfo.bin is 10 + 12 + 5
        // = 27, edition 6's info file 10 + 30 + 1 = 41.
        int index = s.edition == 0 ? (s.kind < 4 ? s.kind : s.kind + 4) : 10 + 6 * (s.edition - 1) + s.kind;
        std::fprintf(f, "{%d, 1, %lluu},  // %s\n", index, (unsigned long long)s.size, s.path.c_str());
    }
    // The text is buffered, so closing is where a failed last write shows up.
    return std::fclose(f) == 0;
}

}   // namespace dm
