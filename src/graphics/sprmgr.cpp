/*
 * Finds, reads and unpacks graphics, and keeps a table of map colours derived from them.
 * loadGraphicInfo fills pSpriteInfo by bitmap index and graphicNoIndex by graphic number, and the
 * getters answer from these. readGraphic loads a record into readBuf and has decodeGraphicRD
 * unpack it into decodeBuf, which the next call overwrites. initSpriteTables comes first, then
 * loadGraphicInfo, then the rest. initAutoMapColor takes the colours from auto.dat while the
 * stamps of the info files match, and otherwise averages the graphics again and saves the result.
 */
#include "graphics/sprmgr.h"

#include <cstdlib>
#include <cstring>

#include "core/config.h"
#include "core/log.h"
#include "graphics/anim.h"
#include "graphics/palette.h"
#include "graphics/primitives.h"
#include "graphics/spritesurf.h"
#include "graphics/state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace {

uint32_t rd32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// False before initSpriteTables as well. An index that no info record filled passes, and its
// fields are 0.
bool validIndex(int index) { return pSpriteInfo && index >= 0 && index < maxGraphics; }

// The 32-bit stamp of a graphic-info file in auto.dat: the seconds of its
// modification time, crossed with its inode change time to the nanosecond
// (folded and multiplied by an odd constant), so that a change of either,
// as a copy that keeps the modification time makes, gives a new stamp.
bool fileStamp(const char* path, uint32_t* stamp)
{
    plat::FileTimes t;
    if (!plat::fileTimes(path, &t))
        return false;
    uint64_t changed = (uint64_t)t.changedSec * 1000000000u + (uint64_t)t.changedNsec;
    uint32_t folded = (uint32_t)(changed ^ changed >> 32) * 2654435761u;
    *stamp = (uint32_t)t.modifiedSec ^ folded;
    return true;
}

}   // namespace

int initSpriteTables()
{
    maxGraphics = MAX_GRAPHICS;
    releaseSpriteTables();
    pSpriteInfo = static_cast<SPRITE_INFO*>(std::calloc(MAX_GRAPHICS, sizeof(SPRITE_INFO)));
    readBuf = static_cast<uint8_t*>(std::malloc(GRAPHIC_BUF_SIZE));
    // The extra bytes let readGraphic lay a full palette area behind a picture that fills the
    // buffer.
    decodeBuf = static_cast<uint8_t*>(std::malloc(GRAPHIC_BUF_SIZE + OWN_PALETTE_BYTES));
    bool ok = pSpriteInfo && readBuf && decodeBuf && allocAnimeIndex() && allocSpriteSurfaces();
    if (!ok) {
        releaseSpriteTables();
        return 0;
    }
    return 1;
}

void releaseSpriteTables()
{
    std::free(pSpriteInfo);
    std::free(readBuf);
    std::free(decodeBuf);
    std::free(graphicNoIndex);
    pSpriteInfo = nullptr;
    readBuf = decodeBuf = nullptr;
    graphicNoIndex = nullptr;
    freeAnimeIndex();
    freeSpriteSurfaces();
}

void closeGraphicFiles()
{
    for (auto& f : graphicFileTbl)
        if (f) {
            std::fclose(f);
            f = nullptr;
        }
}

// Returns 0 on success, -1 without tables or memory, 1 or 2 when a file of edition 0 or 3 cannot
// be opened, and 3 when the table is too small. The other editions are optional.
int loadGraphicInfo(char* const* graphicPaths, char* const* infoPaths)
{
    if (!pSpriteInfo)
        return -1;
    closeGraphicFiles();
    for (int e = 0; e < GRAPHIC_EDITIONS; e++) {
        graphicFileTbl[e] = plat::openFile(graphicPaths[e], "rb");
        if (!graphicFileTbl[e] && (e == 0 || e == 3)) {
            closeGraphicFiles();
            return e == 0 ? 1 : 2;
        }
    }

    int64_t total = 0;
    for (int e = 0; e < GRAPHIC_EDITIONS; e++) {
        int64_t size = plat::fileSize(infoPaths[e]);
        if (size < 0) {
            if (e == 0 || e == 3) {
                closeGraphicFiles();
                return e == 0 ? 1 : 2;
            }
            size = 0;
        }
        total += size;
    }
    // Worked out from the file sizes before any record is read, with 10 to spare.
    int64_t need = total / (int64_t)sizeof(GRAPHIC_INFO) + 10;
    if (need >= maxGraphics) {
        char msg[128];
        std::snprintf(msg, sizeof msg, "MAX_GRAPHICS=%d, Need=%lld", maxGraphics, (long long)need);
        // sprmgr MAX_GRAPHICS 가 충분하지 않습니다.
        plat::messageBox(
            msg, "sprmgr MAX_GRAPHICS \xb0\xa1 \xc3\xe6\xba\xd0\xc7\xcf\xc1\xf6 \xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9. ",
            plat::MB_OK_ONLY | plat::MB_ICON_STOP);
        closeGraphicFiles();
        return 3;
    }

    std::free(graphicNoIndex);
    // Zeroed, so a number without a graphic leads to index 0.
    graphicNoIndex = static_cast<int*>(std::calloc(1, (size_t)maxGraphics * sizeof(int) + 40));
    if (!graphicNoIndex)
        return -1;

    // Bitmap numbers count from the start of their edition, and base is the number of records read
    // before it. After 1000 records in edition 0, number 5 of edition 1 is index 1005. Refused
    // records count too.
    int base = 0;
    int read = 0;
    constexpr int CHUNK = 4096;
    static GRAPHIC_INFO chunk[CHUNK];
    for (int e = 0; e < GRAPHIC_EDITIONS; e++) {
        graphicFileBase[e] = base;
        FILE* f = plat::openFile(infoPaths[e], "rb");
        if (!f) {
            if (e == 0 || e == 3) {
                closeGraphicFiles();
                return e == 0 ? 1 : 2;
            }
            continue;
        }
        size_t n;
        while ((n = std::fread(chunk, sizeof(GRAPHIC_INFO), CHUNK, f)) > 0) {
            for (size_t k = 0; k < n; k++) {
                const GRAPHIC_INFO& r = chunk[k];
                int64_t i = (int64_t)r.bmpNo + base;
                read++;
                if (r.bmpNo < 0 || i >= maxGraphics) {
                    logOnce("sprmgr: edition %d: bitmap number %d outside the table", e, r.bmpNo);
                    continue;
                }
                SPRITE_INFO& s = pSpriteInfo[i];
                s.bmpNo = (int32_t)i;
                s.offset = (int32_t)r.offset;
                s.size = (int32_t)r.size;
                s.offX = (int16_t)r.offX;
                s.offY = (int16_t)r.offY;
                s.width = (int16_t)r.width;
                s.height = (int16_t)r.height;
                s.fileNo = (int16_t)e;
                s.east = r.east;
                s.south = r.south;
                s.attr = r.attr;
                s.graphicNo = r.graphicNo;
                // If editions share a graphic number, the later record wins. Number 0 stays at
                // index 0, and a graphic whose number is out of range can still be reached by its
                // bitmap index.
                if (r.graphicNo != 0 && r.graphicNo > 0 && r.graphicNo < maxGraphics)
                    graphicNoIndex[r.graphicNo] = (int)i;
                else if (r.graphicNo == 0)
                    graphicNoIndex[0] = 0;
            }
        }
        std::fclose(f);
        base = read;
    }
    return 0;
}

int getGraphicOffset(int index, int16_t* x, int16_t* y)
{
    // A bad index gives 0 and zeroed outputs, here and in the getters of size, footprint, hit and
    // kind.
    if (!validIndex(index)) {
        *x = *y = 0;
        return 0;
    }
    *x = pSpriteInfo[index].offX;
    *y = pSpriteInfo[index].offY;
    return 1;
}

int getGraphicSize(int index, int16_t* w, int16_t* h)
{
    if (!validIndex(index)) {
        *w = *h = 0;
        return 0;
    }
    *w = pSpriteInfo[index].width;
    *h = pSpriteInfo[index].height;
    return 1;
}

int getGraphicFootprint(int index, uint8_t* east, uint8_t* south)
{
    if (!validIndex(index)) {
        *east = *south = 0;
        return 0;
    }
    *east = pSpriteInfo[index].east;
    *south = pSpriteInfo[index].south;
    return 1;
}

// attr holds two values: 1234 gives hit 34 here and kind 12 in getGraphicKind.
int getGraphicHit(int index, int16_t* hit)
{
    if (!validIndex(index)) {
        *hit = 0;
        return 0;
    }
    *hit = (int16_t)(pSpriteInfo[index].attr % 100);
    return 1;
}

int getGraphicKind(int index, int16_t* kind)
{
    if (!validIndex(index)) {
        *kind = 0;
        return 0;
    }
    *kind = (int16_t)(pSpriteInfo[index].attr / 100);
    return 1;
}

// The result is 1 in either case; an unknown number shows as index 0.
int getGraphicIndex(int number, int* index)
{
    if (!graphicNoIndex || number < 0 || number >= maxGraphics) {
        if (number < 0 || number >= maxGraphics)
            logOnce("sprmgr: graphic number %d outside the table", number);
        *index = 0;
        return 1;
    }
    *index = graphicNoIndex[number];
    return 1;
}

int getGraphicNo(int index)
{
    if (!validIndex(index))
        return -1;
    return pSpriteInfo[index].graphicNo;
}

// The record starts with 'R', 'D' and a flag byte, then has the width at 4, the height at 8 and
// the end of the packed data at 12. dest gets w * h pixel indexes followed by the palette bytes.
// On failure the result is null and the outputs are untouched, though dest may be partly written.
uint8_t* decodeGraphicRD(const uint8_t* record, uint32_t recordLen, uint8_t* dest, uint32_t destCap, int* width,
                         int* height, uint32_t* decodedSize, int* paletteSize)
{
    if (!dest || !record || recordLen < 16 || record[0] != 'R' || record[1] != 'D')
        return nullptr;
    uint8_t flags = record[2];
    uint32_t w = rd32(record + 4), h = rd32(record + 8);
    uint32_t palSize = 0;
    uint32_t start = 16;
    // Flag 2 adds a palette size at 16, which moves the start of the data to 20.
    if (flags & 2) {
        if (recordLen < 20)
            return nullptr;
        palSize = rd32(record + 16);
        start = 20;
    }
    // Sizes are bounded before any multiplication can overflow.
    if (w == 0 || h == 0 || w > destCap || h > destCap || palSize > destCap || (uint64_t)w * h + palSize > destCap) {
        logOnce("sprmgr: graphic of %ux%u (+%u) does not fit the decode buffer", w, h, palSize);
        return nullptr;
    }
    uint32_t want = w * h + palSize;
    if (!(flags & 1)) {
        if ((uint64_t)start + want > recordLen) {
            logOnce("sprmgr: raw graphic record cut short");
            return nullptr;
        }
        std::memcpy(dest, record + start, want);
        *decodedSize = want;
    } else {
        // The end counts from the start of the record and is cut to the bytes at hand.
        uint32_t end = rd32(record + 12);
        if (end > recordLen)
            end = recordLen;
        const uint8_t* p = record + start;
        const uint8_t* e = record + end;
        uint32_t out = 0;
        while (p < e) {
            uint8_t c = *p++;
            uint32_t count;
            // Bit 0x80 marks a run, with a value byte unless 0x40 says zero. The low four bits are
            // the count, widened by one more byte under 0x10 or two under 0x20. So 0x92 0x05 0x10
            // writes 2 * 256 + 16 = 528 bytes of 5, and 0xC3 writes three zeros.
            if (c & 0x80) {
                int value = 0;
                if (!(c & 0x40)) {
                    if (p >= e)
                        break;
                    value = *p++;
                }
                count = c & 0x0F;
                if (c & 0x20) {
                    if (e - p < 2)
                        break;
                    count = count << 16 | (uint32_t)p[0] << 8 | p[1];
                    p += 2;
                } else if (c & 0x10) {
                    if (p >= e)
                        break;
                    count = count << 8 | *p++;
                }
                // out stays at or below destCap, so the subtraction cannot wrap.
                if (count > destCap - out) {
                    logOnce("sprmgr: run-length stream runs past the decode buffer");
                    return nullptr;
                }
                std::memset(dest + out, value, count);
            } else {
                // Literal bytes follow: 0x13 0x04 copies 3 * 256 + 4 = 772 of them, or as many as
                // are left in the stream.
                count = c & 0x0F;
                if (c & 0x10) {
                    if (p >= e)
                        break;
                    count = count << 8 | *p++;
                }
                if (count > (uint32_t)(e - p))
                    count = (uint32_t)(e - p);
                if (count > destCap - out) {
                    logOnce("sprmgr: run-length stream runs past the decode buffer");
                    return nullptr;
                }
                std::memcpy(dest + out, p, count);
                p += count;
            }
            out += count;
        }
        // A short stream leaves the rest as zero (transparent).
        if (out < want)
            std::memset(dest + out, 0, want - out);
        *decodedSize = w * h;
    }
    *width = (int)w;
    *height = (int)h;
    *paletteSize = (int)palSize;
    return dest;
}

// The pixels point into decodeBuf: the caller must not free them, and they last until the next
// call. A caller other than decodeInto has to reset decodedNo, as getAverageColor does.
int readGraphic(int index, uint8_t** pixels, int* width, int* height, int* paletteSize)
{
    if (!validIndex(index) || !readBuf || !decodeBuf)
        return 0;
    const SPRITE_INFO& s = pSpriteInfo[index];
    if (s.fileNo < 0 || s.fileNo >= GRAPHIC_EDITIONS || !graphicFileTbl[s.fileNo])
        return 0;
    // This also stops an index no record filled, since its size is 0.
    if (s.size <= 0 || (uint32_t)s.size > GRAPHIC_BUF_SIZE || s.offset < 0) {
        logOnce("sprmgr: graphic %d: record size %d refused", index, s.size);
        return 0;
    }
    FILE* f = graphicFileTbl[s.fileNo];
    if (std::fseek(f, s.offset, SEEK_SET) != 0 || std::fread(readBuf, 1, (size_t)s.size, f) != (size_t)s.size) {
        logOnce("sprmgr: graphic %d: short read", index);
        return 0;
    }
    int w = 0, h = 0, pal = 0;
    uint32_t decoded = 0;
    if (!decodeGraphicRD(readBuf, (uint32_t)s.size, decodeBuf, GRAPHIC_BUF_SIZE, &w, &h, &decoded, &pal))
        return 0;
    // Clears the palette area past what the graphic brought, so that readers do not find bytes of
    // an earlier one.
    if ((uint32_t)pal < OWN_PALETTE_BYTES)
        std::memset(decodeBuf + (size_t)w * h + pal, 0, OWN_PALETTE_BYTES - (uint32_t)pal);
    *pixels = decodeBuf;
    *width = w;
    *height = h;
    if (paletteSize)
        *paletteSize = pal;
    return 1;
}

// ---- auto-map colours -----------------------------------------------------

namespace {

#pragma pack(push, 1)
// Packed to 2 + 3 * 4 = 14 bytes, as it goes to the file in this form; without packing a gap would
// follow version.
struct AUTO_MAP_HEADER {
    uint16_t version;
    uint32_t stamp[3];
};
#pragma pack(pop)
static_assert(sizeof(AUTO_MAP_HEADER) == 14);

void autoMapPath(char* out, size_t size) { std::snprintf(out, size, "%s\\auto.dat", dataFolder); }

}   // namespace

// Decodes each matching graphic, so it costs far more than reading auto.dat. If the palette file
// cannot be loaded the table is left as it was.
void makeAutoMapColor()
{
    static PALETTEENTRY pal[256];
    if (!loadPaletteFile(0, pal))
        return;
    std::memset(autoMapColorTbl, 0, sizeof autoMapColorTbl);
    if (!pSpriteInfo)
        return;
    for (int i = 0; i < maxGraphics; i++) {
        const SPRITE_INFO& s = pSpriteInfo[i];
        // Editions 0 to 2 are the ones whose stamps auto.dat carries; another edition used here
        // would need a stamp too.
        if (s.fileNo < 0 || s.fileNo > 2)
            continue;
        // Two ranges share the table without overlap: 1000 to 19999 as they are, and 220000 to
        // 265535 moved down to 20000 to 65535. Thus 220005 becomes 20005.
        int g = s.graphicNo, entry;
        if (g >= 1000 && g <= 19999)
            entry = g;
        else if (g >= 220000 && g <= 265535)
            entry = g - 200000;
        else
            continue;
        autoMapColorTbl[entry] = (uint8_t)getAverageColor(i, reinterpret_cast<const uint8_t*>(pal));
    }
}

int readAutoMapColor(const char* path, char* const* infoPaths)
{
    uint32_t now[3] = {0, 0, 0};
    if (!fileStamp(infoPaths[0], &now[0]))
        return 0;
    // A missing file leaves its stamp at 0, the same as in writeAutoMapColor, so it still matches;
    // if the file turns up later the stamps differ.
    fileStamp(infoPaths[1], &now[1]);
    fileStamp(infoPaths[2], &now[2]);
    FILE* f = plat::openFile(path, "rb");
    if (!f)
        return 0;
    AUTO_MAP_HEADER h{};
    static uint8_t table[AUTO_MAP_COLORS];
    // The table is read aside, so a short or outdated file leaves autoMapColorTbl alone.
    bool ok = std::fread(&h, sizeof h, 1, f) == 1 && h.version == 2 && h.stamp[0] == now[0] && h.stamp[1] == now[1] &&
              h.stamp[2] == now[2] && std::fread(table, 1, sizeof table, f) == sizeof table;
    std::fclose(f);
    if (!ok)
        return 0;
    std::memcpy(autoMapColorTbl, table, sizeof table);
    return 1;
}

int writeAutoMapColor(const char* path, char* const* infoPaths)
{
    AUTO_MAP_HEADER h{};
    // Must be the number readAutoMapColor asks for, or the file is refused and the colours are
    // worked out at each start.
    h.version = 2;
    uint32_t stamp[3] = {0, 0, 0};
    if (!fileStamp(infoPaths[0], &stamp[0]))
        return 0;
    fileStamp(infoPaths[1], &stamp[1]);
    fileStamp(infoPaths[2], &stamp[2]);
    for (int i = 0; i < 3; i++)
        h.stamp[i] = stamp[i];
    static uint8_t file[sizeof h + AUTO_MAP_COLORS];
    std::memcpy(file, &h, sizeof h);
    std::memcpy(file + sizeof h, autoMapColorTbl, AUTO_MAP_COLORS);
    return plat::writeWholeFile(path, file, sizeof file) ? 1 : 0;
}

void initAutoMapColor(char* const* infoPaths)
{
    char path[FOLDER_SIZE + 16];
    autoMapPath(path, sizeof path);
    if (readAutoMapColor(path, infoPaths))
        return;
    makeAutoMapColor();
    // A failed write is ignored: the colours are in memory and are worked out again next time.
    writeAutoMapColor(path, infoPaths);
}
