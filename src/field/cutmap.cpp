/*
 * Loads the piece table and colour file of a cut map and draws its cells from them. enterMap reads
 * both files and drops the previous map's animation tasks; after that, drawCutTile and
 * drawCutObject look up a cell's record by number. Static pieces go straight to a draw list, while
 * an animated object gets a task on first sight, remembered by cell in cutTasks and cutTaskMade. A
 * refused piece file leaves the table empty, so its cells draw nothing.
 */
#include "field/cutmap.h"

#include <cmath>
#include <cstdio>

#include "core/action.h"
#include "core/config.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/text.h"
#include "field/map.h"
#include "field/mapdraw.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/sprmgr.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

constexpr int CUT_TASK_PRIO = 2;
constexpr uint32_t CUT_TASK_FLAGS = 48;

enum CutFile { CUT_FILE_PIECES, CUT_FILE_COLORS };

// The two message boxes of a missing file, the help page on OK, and the
// client closes.
void cutFileError(CutFile which)
{
    if (which == CUT_FILE_PIECES) {
        // cut 맵 파일의 오픈에 실패했습니다.
        plat::messageBox("cut \xb8\xca \xc6\xc4\xc0\xcf\xc0\xc7 \xbf\xc0\xc7\xc2\xbf\xa1 "
                         "\xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ",
                         plat::Codepage::CP949, TXT_CAPTION_NOTICE, plat::Codepage::GBK, plat::MB_ICON_STOP);
    } else {
        // aut파일 의 오픈에 실패했습니다.
        plat::messageBox("aut\xc6\xc4\xc0\xcf \xc0\xc7 \xbf\xc0\xc7\xc2\xbf\xa1 "
                         "\xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ",
                         plat::Codepage::CP949, TXT_CAPTION_NOTICE, plat::Codepage::GBK, plat::MB_ICON_STOP);
    }
    // FAQ 를 엽니까? / FAQ (을)를 엽니까?  under 파일 에러
    const char* ask = which == CUT_FILE_PIECES ? "FAQ \xb8\xa6 \xbf\xb1\xb4\xcf\xb1\xee? "
                                               : "FAQ (\xc0\xbb)\xb8\xa6 \xbf\xb1\xb4\xcf\xb1\xee? ";
    int r = plat::messageBox(ask, "\xc6\xc4\xc0\xcf \xbf\xa1\xb7\xaf", plat::MB_OK_CANCEL | plat::MB_ICON_STOP);
    if (r == plat::ID_OK && helpPageUrl[0])
        plat::openUrl(helpPageUrl);
    // Posted whichever button was chosen, and also when there is no help page.
    plat::postMessage(plat::MSG_CLOSE);
}

// Opens cut file n of the kind into path; null after the error sequence.
FILE* openCutFile(int n, CutFile which, char (&path)[64])
{
    // Number 12 gives 12.cut for pieces or 12.aut for colours. The path is handed back so callers
    // can name the file in their log lines.
    std::snprintf(path, sizeof path, "bin\\ZEB2\\cutdat\\%d.%s", n, which == CUT_FILE_PIECES ? "cut" : "aut");
    FILE* f = plat::openFile(path, "rb");
    if (!f)
        cutFileError(which);
    return f;
}

// Low byte first, with the sign kept: bytes 18 FC (hex) give -1000.
int16_t le16(const uint8_t* p) { return (int16_t)(p[0] | p[1] << 8); }

int32_t le32(const uint8_t* p)
{
    // Widened to unsigned before shifting, so a high top byte doesn't shift into a sign bit.
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

CUT_OBJECT decodeRecord(const uint8_t* p)
{
    CUT_OBJECT r;
    r.graphic = le32(p);
    r.kind = le16(p + 4);
    r.srcX = le16(p + 6);
    r.srcY = le16(p + 8);
    r.width = le16(p + 10);
    r.height = le16(p + 12);
    r.offsetX = le16(p + 14);
    r.offsetY = le16(p + 16);
    return r;
}

// The record a cell names, or null for numbers below 1000 or past the table.
const CUT_OBJECT* cutRecordOf(int cell)
{
    // Cell 1005 names record 5. Numbers below 1000 return null silently, while 51000 and above are
    // logged too.
    int i = cell - CUT_CELL_FIRST;
    if (i < 0)
        return nullptr;
    if (i >= CUT_OBJECT_MAX) {
        logOnce("cut map: cell number %d names no record", cell);
        return nullptr;
    }
    return &cutObjects[i];
}

DRAW_ATTR pieceAttr(const CUT_OBJECT& r)
{
    DRAW_ATTR a = defaultDrawAttr();
    // Source positions become relative to the point (320, 240): 400 turns into 80 and 100 into
    // -220.
    a.srcX = (int16_t)(r.srcX - 320);
    a.srcY = (int16_t)(r.srcY - 240);
    a.srcW = r.width;
    a.srcH = r.height;
    a.partOnly = 1;
    return a;
}

void roundedScreen(float mx, float my, int* sx, int* sy)
{
    // Floor rounds the same way on both sides of zero, where a plain cast would pull negative
    // positions toward zero.
    float fx, fy;
    mapToScreen(mx, my, &fx, &fy);
    *sx = (int)std::floor(fx + 0.5f);
    *sy = (int)std::floor(fy + 0.5f);
}

}   // namespace

void enterMap(int, int no, int cutNo, int kind)
{
    resetAmbientSe();
    mapKind = kind;
    if (kind != MAP_KIND_CUT)
        return;
    // The colour file and the task flags hold 399 x 399 cells.
    if (mapWidth > CUT_MAP_SIZE || mapHeight > CUT_MAP_SIZE) {
        logOnce("cut map: %d x %d cells is larger than a cut map can be; refused", mapWidth, mapHeight);
        mapKind = 0;
        clearCutObjects();
        freeCutObjectTasks();
        return;
    }
    // A cut number of -1 means the map's own number names the files.
    int n = cutNo == -1 ? no : cutNo;
    readCutFile(n);
    readCutColors(n);
    freeCutObjectTasks();
}

void clearCutObjects()
{
    cutHeader = {};
    CUT_OBJECT empty{};
    // A zeroed record would have kind 0, which is CUT_STATIC and would be drawn, so unused records
    // need this explicit kind.
    empty.kind = CUT_EMPTY;
    cutObjects.fill(empty);
}

int readCutFile(int n)
{
    // Cleared before opening, so a failed load can't leave the previous map's records behind.
    clearCutObjects();
    char path[64];
    FILE* f = openCutFile(n, CUT_FILE_PIECES, path);
    if (!f)
        return 0;
    uint8_t head[sizeof(CUT_HEADER)];
    bool ok = std::fread(head, 1, sizeof head, f) == sizeof head;
    CUT_HEADER h{};
    for (int i = 0; ok && i < 6; i++)
        h.value[i] = le16(head + 2 * i);
    // Values 10, 5 and 3 announce 18 records. A negative part refuses the file, and a count above
    // the table size is cut to 50000.
    int count = h.value[3] + h.value[4] + h.value[5];
    if (ok && (h.value[3] < 0 || h.value[4] < 0 || h.value[5] < 0))
        ok = false;
    if (count > CUT_OBJECT_MAX)
        count = CUT_OBJECT_MAX;
    for (int i = 0; ok && i < count; i++) {
        uint8_t rec[sizeof(CUT_OBJECT_RECORD)];
        if (std::fread(rec, 1, sizeof rec, f) != sizeof rec)
            ok = false;
        else
            cutObjects[i] = decodeRecord(rec);
    }
    std::fclose(f);
    // A short file is dropped whole, including the records already decoded.
    if (!ok) {
        logOnce("cut map: %s is cut short or has a bad header; refused", path);
        clearCutObjects();
        return 0;
    }
    // Stored after the records are in, so a header is kept just for a file that loaded.
    cutHeader = h;
    return 1;
}

int readCutColors(int n)
{
    char path[64];
    FILE* f = openCutFile(n, CUT_FILE_COLORS, path);
    if (!f)
        return 0;
    size_t got = std::fread(cutMapColor.data(), 1, cutMapColor.size(), f);
    std::fclose(f);
    // The file must supply 399 * 399 * 3 = 477603 bytes, whatever the map's size; a shorter one
    // blanks the colours.
    if (got != cutMapColor.size()) {
        logOnce("cut map: %s holds %zu of %d colour bytes; refused", path, got, CUT_COLOR_BYTES);
        cutMapColor.fill(0);
        return 0;
    }
    return 1;
}

void freeCutObjectTasks()
{
    for (int i = 0; i < CUT_CELLS; i++) {
        // The made flag decides whether the slot holds a task; flag and pointer are cleared
        // together so the next draw creates a new one.
        if (cutTaskMade[i] != 1)
            continue;
        cutTaskMade[i] = 0;
        deleteAction(cutTasks[i]);
        cutTasks[i] = nullptr;
    }
}

// Makes the task at the cell's position, or returns null when none is available. It gets no run
// function here; drawCutObjectTask steps it when its cell is drawn.
ACTION* createCutObjectTask(int graphic, int x, int y)
{
    ACTION* t = GetAction(CUT_TASK_PRIO, 0);
    if (!t)
        return nullptr;
    t->animNo = graphic;
    t->gx = t->destGx = x;
    t->gy = t->destGy = y;
    t->mx = (float)(CELL_UNITS * x);
    t->my = (float)(CELL_UNITS * y);
    roundedScreen(t->mx, t->my, &t->x, &t->y);
    t->dir = 0;
    t->action = 0;
    t->dispPrio = MAP_PRIO_STANDING;
    t->flags = CUT_TASK_FLAGS;
    t->stepCnt = 0;
    t->vx = t->vy = 0;
    return t;
}

void drawCutObjectTask(ACTION* t)
{
    // Projected again for each draw, as the view may have moved since the task was made.
    roundedScreen(t->mx, t->my, &t->x, &t->y);
    stepAnimation(t, 100, 0, 0);
    // The cut offsets are kept in the spare ints.
    addCutObjectDraw(t->graphicNo, (float)(CELL_UNITS * t->gx), (float)(CELL_UNITS * t->gy), t->x + t->work[0],
                     t->y + t->work[1], &t->attr);
}

void addCutObjectDraw(int bitmap, float mapX, float mapY, int screenX, int screenY, const DRAW_ATTR* attr)
{
    // A full list drops the object.
    if (mapObjectCount >= MAP_DRAW_MAX)
        return;
    MAP_DRAW& r = mapObjectList[mapObjectCount];
    r = MAP_DRAW{};
    r.bitmap = bitmap;
    // The record keeps its own position in the list, so the counter is raised last.
    r.index = mapObjectCount;
    r.mapX = mapX;
    r.mapY = mapY;
    r.screenX = (int16_t)screenX;
    r.screenY = (int16_t)screenY;
    // The attributes are copied, so a caller may pass a local.
    r.attr = attr ? *attr : defaultDrawAttr();
    mapObjectCount++;
}

void drawCutTile(int cell, int sx, int sy)
{
    const CUT_OBJECT* r = cutRecordOf(cell);
    // Skips tiles whose screen position lies outside -64 to 671 across or -48 to 503 down.
    if (!r || sx < -64 || sx >= 672 || sy < -48 || sy >= 504)
        return;
    DRAW_ATTR a = pieceAttr(*r);
    addDispSpriteRec(sx - r->offsetX, sy - r->offsetY, MAP_PRIO_TILE, r->graphic, 0, 1, &a);
}

// Cell x and y give the map position and the task slot, while sx and sy place static pieces on
// screen. Empty records and unknown kinds draw nothing.
void drawCutObject(int x, int y, int cell, int sx, int sy)
{
    const CUT_OBJECT* r = cutRecordOf(cell);
    if (!r)
        return;
    if (r->kind == CUT_STATIC) {
        int bmp = 0;
        getGraphicIndex(r->graphic, &bmp);
        DRAW_ATTR a = pieceAttr(*r);
        addMapObjectDraw(bmp, (float)(CELL_UNITS * x), (float)(CELL_UNITS * y), sx - r->offsetX, sy - r->offsetY, &a);
        return;
    }
    if (r->kind != CUT_ANIMATED)
        return;
    // Guards the task arrays, which hold 399 by 399 slots.
    if (x < 0 || y < 0 || x >= CUT_MAP_SIZE || y >= CUT_MAP_SIZE) {
        logOnce("cut map: animated object at cell (%d, %d) outside the cut map", x, y);
        return;
    }
    // Cell (2, 3) uses slot 2 * 399 + 3 = 801.
    int i = x * CUT_MAP_SIZE + y;
    if (cutTaskMade[i] == 1) {
        drawCutObjectTask(cutTasks[i]);
        return;
    }
    // The first draw of a cell just makes its task; it appears from the next draw on. The flag is
    // set after the null test, so a failed creation is tried again.
    ACTION* t = createCutObjectTask(r->graphic, x, y);
    if (!t)
        return;
    t->work[0] = r->offsetX;
    t->work[1] = r->offsetY;
    cutTaskMade[i] = 1;
    cutTasks[i] = t;
}
