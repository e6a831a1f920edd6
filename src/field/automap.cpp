/*
 * Builds the small map around a cell from the cached map file and draws it. readSquare fetches
 * tiles, objects and flags for a square of autoMapSize cells a side; buildAutoMap turns them into
 * colours, RGB for cut maps and table bytes for the others. drawAutoMap rebuilds cut maps on each
 * draw and the others when autoMapDirty is set.
 */
#include "field/automap.h"

#include <cstdio>

#include "core/log.h"
#include "core/mapview.h"
#include "field/cutmap.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "field/mapdraw.h"
#include "graphics/blit.h"
#include "graphics/sprmgr.h"
#include "platform/files.h"

namespace {

constexpr int AUTO_MAP_CELLS = AUTO_MAP_SIDE * AUTO_MAP_SIDE;

struct Square {
    // Cells are packed with n to a row, not AUTO_MAP_SIDE, so n must not be larger than
    // AUTO_MAP_SIDE.
    std::array<uint16_t, AUTO_MAP_CELLS> tiles, objects, flags;
};

int32_t le32(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// Reads the n x n square from (x0, y0) of every layer, clipped to the map;
// false when the file is missing or its size fields are unusable.
bool readSquare(int no, int x0, int y0, int n, Square& sq)
{
    sq.tiles.fill(0);
    sq.objects.fill(0);
    sq.flags.fill(0);
    char path[MAP_PATH_SIZE];
    if (!makeMapPath(mapGroup, mapSubNo, no, path, sizeof path))
        return false;
    FILE* f = plat::openFile(path, "rb");
    if (!f)
        return false;
    uint8_t head[MAP_HEADER_SIZE];
    bool ok = std::fread(head, 1, sizeof head, f) == sizeof head;
    int w = ok ? le32(head + 12) : 0, h = ok ? le32(head + 16) : 0;
    if (ok && (w <= 0 || h <= 0 || w > MAP_SIZE_MAX || h > MAP_SIZE_MAX)) {
        logOnce("automap: cache file %s has a size of %d x %d", path, w, h);
        ok = false;
    }
    // c0 to c1 and r0 to r1 are the part of the square inside the map. With w = 100 and n = 10, x0
    // = -3 gives columns 3 to 9 and x0 = 95 columns 0 to 4; the rest stay 0.
    int c0 = x0 < 0 ? -x0 : 0, c1 = x0 + n > w ? w - x0 : n;
    int r0 = y0 < 0 ? -y0 : 0, r1 = y0 + n > h ? h - y0 : n;
    uint16_t* layers[3] = {sq.tiles.data(), sq.objects.data(), sq.flags.data()};
    for (int layer = 0; ok && layer < 3; layer++)
        for (int r = r0; r < r1 && c0 < c1; r++) {
            long long cell = (long long)(y0 + r) * w + (x0 + c0);
            // The layers follow one another after the header, two bytes a cell. On a 100 x 50 map,
            // cell (2, 3) of layer 1 is 2 * (5000 + 302) = 10604 bytes past it.
            long long at = MAP_HEADER_SIZE + 2 * ((long long)layer * w * h + cell);
            uint8_t row[2 * AUTO_MAP_SIDE];
            size_t want = 2 * (size_t)(c1 - c0);
            if (std::fseek(f, (long)at, SEEK_SET) != 0)
                break;
            // A short read keeps its whole cells, leaves the others 0 and still counts as success.
            size_t got = std::fread(row, 1, want, f) / 2;
            for (size_t k = 0; k < got; k++)
                layers[layer][r * n + c0 + (int)k] = (uint16_t)(row[2 * k] | row[2 * k + 1] << 8);
        }
    std::fclose(f);
    return ok;
}

}   // namespace

int autoMapSize() { return autoMapSizes[autoMapZoom >= 0 && autoMapZoom < AUTO_MAP_ZOOMS ? autoMapZoom : 1]; }

int buildAutoMap(int no, int cx, int cy)
{
    autoMapBytes.fill(0);
    autoMapRgb.fill(0);
    int n = autoMapSize();
    int x0 = cx - n / 2, y0 = cy - n / 2;
    // Static to keep the three large arrays off the stack; readSquare refills it each time.
    static Square sq;
    if (!readSquare(no, x0, y0, n, sq))
        return 0;
    if (mapKind == MAP_KIND_CUT) {
        for (int r = 0; r < n; r++)
            for (int i = 0; i < n; i++) {
                if (!(sq.flags[r * n + i] & FLAG_FROM_SERVER))
                    continue;
                // The colour table is indexed by the loaded map's width, three bytes a cell.
                long long at = ((long long)(y0 + r) * mapWidth + (x0 + i)) * 3;
                if (at < 0 || at + 3 > CUT_COLOR_BYTES) {
                    logOnce("automap: cut map cell (%d, %d) has no colour", x0 + i, y0 + r);
                    continue;
                }
                const uint8_t* c = &cutMapColor[at];
                autoMapRgb[r * n + i] = (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
            }
        return 1;
    }
    for (int k = 0; k < n * n; k++)
        if (sq.flags[k] & FLAG_FROM_SERVER)
            autoMapBytes[k] = autoMapColorTbl[sq.tiles[k]];
    for (int r = 0; r < n; r++)
        for (int i = 0; i < n; i++) {
            int k = r * n + i;
            uint8_t c = autoMapColorTbl[sq.objects[k]];
            if (!(sq.flags[k] & FLAG_FROM_SERVER) || c == 0)
                continue;
            int bmp = 0;
            getGraphicIndex(remapTileNo(sq.objects[k]), &bmp);
            int16_t hit = 0;
            getGraphicHit(bmp, &hit);
            // An object with a hit value colours just its own cell. Otherwise its footprint is
            // filled to the right and upwards: 2 x 3 at row 5, column 3 covers rows 3 to 5,
            // columns 3 and 4.
            if (hit != 0) {
                autoMapBytes[k] = c;
                continue;
            }
            uint8_t fx = 0, fy = 0;
            getGraphicFootprint(bmp, &fx, &fy);
            for (int rr = r; rr > r - fy && rr >= 0; rr--)
                for (int ii = i; ii < i + fx && ii < n; ii++)
                    autoMapBytes[rr * n + ii] = c;
        }
    return 1;
}

void drawAutoMap(int x, int y)
{
    int n = autoMapSize();
    if (mapKind == MAP_KIND_CUT) {
        buildAutoMap(mapNo, playerGridX, playerGridY);
        autoMapDirty = 0;
        drawRgbMap(x, y, reinterpret_cast<const uint8_t*>(autoMapRgb.data()), n, n, autoMapZoom);
        return;
    }
    if (autoMapDirty) {
        buildAutoMap(mapNo, playerGridX, playerGridY);
        // Cleared even when the build failed, so the map stays blank until it is marked dirty
        // again.
        autoMapDirty = 0;
    }
    drawIndexedMap(x, y, autoMapBytes.data(), n, n, autoMapZoom);
}
