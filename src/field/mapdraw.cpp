/*
 * Draws the map around the player from the view layers and puts map objects and other records into
 * one front-to-back order. resetDrawLists empties the lists; addMapDraw and addMapDrawExtra then
 * fill them, and have to do so before drawFieldMap sorts and merges. drawFieldMap reloads the view
 * if needed, walks its cells, queues tiles directly and collects objects. mergeMapDraw builds a
 * list of pointers into the other lists, which flushMapDraw hands to the display list.
 */
#include "field/mapdraw.h"

#include <cmath>

#include "core/mapview.h"
#include "field/cutmap.h"
#include "field/field.h"
#include "field/map.h"
#include "field/mapcache.h"
#include "graphics/displist.h"
#include "graphics/sprmgr.h"
#include "sound/sound.h"

namespace {

// Tiles drawn under every other tile.
constexpr int LOW_TILE_FIRST = 5000, LOW_TILE_LAST = 5009;
constexpr int AMBIENT_FIRST = 250, AMBIENT_LAST = 299;
constexpr int MUSIC_FIRST = 200, MUSIC_LAST = 249;

MAP_DRAW makeRecord(int bitmap, float mapX, float mapY, int screenX, int screenY, int front, const DRAW_ATTR* attr)
{
    // The empty initialiser also clears the links to extras, so a reused slot does not keep those
    // of an earlier record.
    MAP_DRAW r{};
    r.bitmap = bitmap;
    r.mapX = mapX;
    r.mapY = mapY;
    r.screenX = (int16_t)screenX;
    r.screenY = (int16_t)screenY;
    r.front = front ? 1 : 0;
    r.attr = attr ? *attr : defaultDrawAttr();
    return r;
}

// On the screen a cell lies 24 pixels lower for each step in y and 24 higher for each step in x,
// so a smaller key is lower down. Cell (10, 12) has the key -128.
float depthKey(const MAP_DRAW& r) { return r.mapX - r.mapY; }

bool samePlace(const MAP_DRAW& a, const MAP_DRAW& b) { return a.mapX == b.mapX && a.mapY == b.mapY; }

// Strict order of the sorted list: nearer the viewer (smaller key) first.
bool drawsBefore(const MAP_DRAW& a, const MAP_DRAW& b)
{
    float ka = depthKey(a), kb = depthKey(b);
    if (ka != kb)
        return ka < kb;
    // At the same place a front record goes first; otherwise the order of adding decides.
    if (samePlace(a, b) && a.front != b.front)
        return a.front > b.front;
    return a.index < b.index;
}

bool isMarker(const MAP_DRAW& r) { return getGraphicNo(r.bitmap) == MAP_ORDER_MARKER; }

// The order is not transitive in every case (equal keys at two places), which
// std::sort may not be given: an insertion sort stays inside the list.
void sortMapDraw()
{
    for (int k = 1; k < mapDrawCount; k++) {
        MAP_DRAW r = mapDrawList[k];
        int m = k;
        for (; m > 0 && drawsBefore(r, mapDrawList[m - 1]); m--)
            mapDrawList[m] = mapDrawList[m - 1];
        mapDrawList[m] = r;
    }
}

// Only the pointer is kept, so the source lists must stay as they are until flushMapDraw is done.
// Records beyond the limit are dropped.
void appendMerged(MAP_DRAW* r)
{
    if (mapMergedCount < MAP_MERGED_MAX)
        mapMergedList[mapMergedCount++] = r;
}

void queueRecord(const MAP_DRAW& r, bool part)
{
    if (part)
        addDispSpriteRec(r.screenX, r.screenY, MAP_PRIO_STANDING, r.bitmap, 0, 0, &r.attr);
    else
        addDispBitmap(r.screenX, r.screenY, MAP_PRIO_STANDING, r.bitmap, 0, &r.attr);
}

// Reads the view window from the cache file; false when the file is missing.
bool readView()
{
    // A failed read leaves the view layers as they were, and the pass grid is then not rebuilt
    // either.
    if (readMapArea(mapGroup, mapNo, viewX1, viewY1, viewX2, viewY2, viewTiles.data(), viewObjects.data(),
                    viewFlags.data()) != 0)
        return false;
    rebuildPassGrid();
    return true;
}

void soundCell(int n, int sx, int sy)
{
    if (n >= AMBIENT_FIRST && n <= AMBIENT_LAST) {
        addAmbientSe(n, sx, sy);
    } else if (n >= MUSIC_FIRST && n <= MUSIC_LAST) {
        setServerBgm(n);
        bgmChangeReq = 1;
    }
}

// Allows 32 pixels at the sides and 24 above and below, half the size of a 64 x 48 cell, so that
// tiles cut by the screen's edge are still drawn.
bool tileOnScreen(int sx, int sy) { return sx >= -32 && sx < 672 && sy >= -24 && sy < 504; }

void drawTile(int stored, int sx, int sy, int sounds)
{
    // The limits below apply to the remapped number. From 1000 up it is a graphic; smaller numbers
    // can only stand for sounds.
    int t = remapTileNo(stored);
    if (t >= 1000) {
        if (tileOnScreen(sx, sy))
            addDispSprite(sx, sy, t >= LOW_TILE_FIRST && t <= LOW_TILE_LAST ? MAP_PRIO_LOW_TILE : MAP_PRIO_TILE, t, 0,
                          nullptr);
    } else if (sounds == 1) {
        soundCell(t, sx, sy);
    }
}

void drawObject(int x, int y, int stored, int sx, int sy, int sounds)
{
    int o = remapTileNo(stored);
    float mx = (float)(CELL_UNITS * x), my = (float)(CELL_UNITS * y);
    if (o >= 1000) {
        int bmp = 0;
        getGraphicIndex(o, &bmp);
        int16_t ox = 0, oy = 0, w = 0, h = 0;
        getGraphicOffset(bmp, &ox, &oy);
        getGraphicSize(bmp, &w, &h);
        // Objects may reach far beyond their cell, so the graphic's own rectangle is tested. With
        // sx = 650 and an offset of -40 the left edge is at 610 and the object is kept.
        int16_t left = (int16_t)(sx + ox), top = (int16_t)(sy + oy);
        if (left < 640 && left + w - 1 >= 0 && top < 480 && top + h - 1 >= 0)
            addMapObjectDraw(bmp, mx, my, sx, sy, nullptr);
    } else if (sounds == 1) {
        // A marker goes into the sorted list, where it affects the order without being drawn.
        if (o == MAP_ORDER_MARKER) {
            int bmp = 0;
            getGraphicIndex(MAP_ORDER_MARKER, &bmp);
            addMapDraw(bmp, mx, my, sx, sy, 0, nullptr);
        } else {
            soundCell(o, sx, sy);
        }
    }
}

// Calls cell(x, y, index, sx, sy) for every cell of the view window, from
// the front screen row to the back, each row from right to left.
template <class F> void walkViewCells(F cell)
{
    int w = viewWidth, h = viewHeight;
    // Each s is one diagonal of the window, which is one row on the screen. For 3 x 2 cells the
    // order of (c, r) is (0,1); (1,1), (0,0); (2,1), (1,0); (2,0). Both indexes fall by one within
    // a row, which moves 64 pixels left. A window without cells calls nothing.
    for (int s = 0; s < w + h - 1; s++) {
        int c = s < w ? s : w - 1;
        int r = s < w ? h - 1 : h - 2 - (s - w);
        int sx = mapOriginX + 32 * (c + viewX1 + r + viewY1);
        int sy = mapOriginY + 24 * (r - c + viewY1 - viewX1);
        for (; c >= 0 && r >= 0; c--, r--, sx -= 64)
            cell(c + viewX1, r + viewY1, r * w + c, sx, sy);
    }
}

}   // namespace

void resetDrawLists() { mapDrawCount = mapObjectCount = mapKind3Count = mapExtraCount = 0; }

// The result serves as the parent for addMapDrawExtra, which ignores the -1 of a full list. It
// holds only until the list is sorted, as sorting moves the records.
int addMapDraw(int bitmap, float mapX, float mapY, int screenX, int screenY, int front, const DRAW_ATTR* attr)
{
    if (mapDrawCount >= MAP_DRAW_MAX)
        return -1;
    int n = mapDrawCount++;
    mapDrawList[n] = makeRecord(bitmap, mapX, mapY, screenX, screenY, front, attr);
    mapDrawList[n].index = n;
    return n;
}

void addMapObjectDraw(int bitmap, float mapX, float mapY, int screenX, int screenY, const DRAW_ATTR* attr)
{
    int number = getGraphicNo(bitmap);
    if (number == MAP_ORDER_MARKER) {
        addMapDraw(bitmap, mapX, mapY, screenX, screenY, 0, nullptr);
        return;
    }
    if (number < 1000)
        return;
    int16_t kind = 0;
    getGraphicKind(bitmap, &kind);
    // Kind 3 gets its own list because mergeMapDraw appends it after everything else. Neither list
    // is sorted, so the order of the calls matters.
    auto& list = kind == 3 ? mapKind3List : mapObjectList;
    int& count = kind == 3 ? mapKind3Count : mapObjectCount;
    if (count >= MAP_DRAW_MAX)
        return;
    list[count] = makeRecord(bitmap, mapX, mapY, screenX, screenY, 0, attr);
    list[count].index = count;
    count++;
}

void addMapDrawExtra(int parent, int front, int bitmap, int screenX, int screenY, const DRAW_ATTR* attr)
{
    if (parent < 0 || parent >= mapDrawCount || mapExtraCount >= MAP_DRAW_MAX)
        return;
    MAP_DRAW& p = mapDrawList[parent];
    MAP_DRAW& e = mapExtraList[mapExtraCount++];
    e = makeRecord(bitmap, p.mapX, p.mapY, screenX, screenY, front, attr);
    e.index = parent;
    // The extra is hung on the end of its chain, so extras are queued in the order they were
    // added.
    MAP_DRAW** link = front ? &p.frontExtras : &p.backExtras;
    while (*link)
        link = front ? &(*link)->frontExtras : &(*link)->backExtras;
    *link = &e;
}

// Returns 1 when the object o has to go into the merged list ahead of the sorted record s.
int isObjectBefore(const MAP_DRAW& s, const MAP_DRAW& o)
{
    uint8_t fx = 0, fy = 0;
    getGraphicFootprint(o.bitmap, &fx, &fy);
    if (fx <= 1 && fy <= 1)
        return depthKey(s) > depthKey(o) ? 1 : 0;
    if (s.mapX > o.mapX && s.mapY < o.mapY)
        return 1;
    // The footprint rises 24 pixels for each further cell, so s is compared with the end of the
    // side it stands on. With fx = 3 and o at height 300 the limit is 252: s at 240 is behind the
    // object, s at 260 is not.
    if (s.screenX > o.screenX)
        return o.screenY + (24 - 24 * fx) > s.screenY ? 1 : 0;
    if (s.screenX < o.screenX)
        return o.screenY + (24 - 24 * fy) > s.screenY ? 1 : 0;
    return o.screenY > s.screenY ? 1 : 0;
}

void mergeMapDraw()
{
    sortMapDraw();
    mapMergedCount = 0;
    int i = 0, j = 0;
    auto appendSorted = [](int k) {
        if (!isMarker(mapDrawList[k]))
            appendMerged(&mapDrawList[k]);
    };
    while (i < mapObjectCount && j < mapDrawCount) {
        // Both lists run from front to back, and the nearer head is taken each time. Markers take
        // part in this comparison and are left out only when appending.
        if (isObjectBefore(mapDrawList[j], mapObjectList[i])) {
            appendMerged(&mapObjectList[i++]);
            continue;
        }
        // Records at the same place are taken together, so that no object comes between them.
        int first = j;
        appendSorted(j++);
        while (j < mapDrawCount && samePlace(mapDrawList[j], mapDrawList[first]))
            appendSorted(j++);
    }
    while (i < mapObjectCount)
        appendMerged(&mapObjectList[i++]);
    while (j < mapDrawCount)
        appendSorted(j++);
    for (int k = 0; k < mapKind3Count; k++)
        appendMerged(&mapKind3List[k]);
}

void flushMapDraw()
{
    for (int k = 0; k < mapMergedCount; k++) {
        const MAP_DRAW& r = *mapMergedList[k];
        // The main record's setting applies to its extras too, whatever their own attributes say.
        bool part = r.attr.partOnly != 0;
        for (const MAP_DRAW* e = r.frontExtras; e; e = e->frontExtras)
            queueRecord(*e, part);
        queueRecord(r, part);
        for (const MAP_DRAW* e = r.backExtras; e; e = e->backExtras)
            queueRecord(*e, part);
    }
}

void updateMapOrigin()
{
    float sx, sy;
    mapToScreen(0, 0, &sx, &sy);
    // Rounded to the nearest pixel on both sides of 0, as the characters are.
    mapOriginX = (int)std::floor(sx + 0.5f);
    // floor rounds -3.7 to -4, where a plain cast after adding 0.5 would give -3.
    mapOriginY = (int)std::floor(sy + 0.5f);
}

void saveMapOrigin()
{
    lastMapOriginX = mapOriginX;
    lastMapOriginY = mapOriginY;
}

void drawFieldMap(int sounds)
{
    // Cleared before the cells are walked, because soundCell may set it again during this draw.
    bgmChangeReq = 0;
    if (playerGridX != lastDrawnCellX || playerGridY != lastDrawnCellY || viewReloadRequest) {
        // Leaving here keeps the last drawn cell and the reload request, so the next draw tries
        // again.
        if (!readView())
            return;
        if (mapWait) {
            // While strips are missing the wait goes on and the auto map is not marked; the reload
            // that finds them complete does both.
            if (planAreaRequests(areaReqDir) == 0) {
                mapWait = 0;
                autoMapDirty = 1;
            }
        } else {
            autoMapDirty = 1;
        }
        viewReloadRequest = 0;
    }
    // Has to come before the walk, which computes the screen position of each cell from the
    // origin.
    updateMapOrigin();
    if (mapKind == MAP_KIND_CUT) {
        walkViewCells([](int x, int y, int i, int sx, int sy) {
            drawCutTile(viewTiles[i], sx, sy);
            drawCutObject(x, y, viewObjects[i], sx, sy);
        });
    } else {
        walkViewCells([sounds](int x, int y, int i, int sx, int sy) {
            drawTile(viewTiles[i], sx, sy, sounds);
            drawObject(x, y, viewObjects[i], sx, sy, sounds);
        });
    }
    mergeMapDraw();
    flushMapDraw();
    lastDrawnCellX = playerGridX;
    lastDrawnCellY = playerGridY;
    updateAmbientSe();
}

void redrawFieldMap() { drawFieldMap(1); }

// Queues only the tiles, without objects or sounds, and reads the view on each call. It uses the
// map origin as last computed.
void drawMapFloor()
{
    readView();
    walkViewCells([](int, int, int i, int sx, int sy) {
        int t = remapTileNo(viewTiles[i]);
        if (t >= 1000 && tileOnScreen(sx, sy))
            addDispSprite(sx, sy, MAP_PRIO_TILE, t, 0, nullptr);
    });
}
