#include "field/handlers.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/gameclock.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/field.h"
#include "field/hooks.h"
#include "field/mapcache.h"
#include "field/mapentry.h"
#include "field/state.h"
#include "graphics/palette.h"
#include "net/net.h"
#include "net/senders.h"
#include "ui/winsys.h"

namespace {

// How near the player a received area must lie to reload the view at once.
constexpr int AREA_NEAR_CELLS = 10;
constexpr int MAP_NAME_MAX = MAP_NAME_SIZE - 1;
constexpr char MAP_NAME_UNKNOWN[] = "???";
constexpr int MAP_PALETTE_FIELD_SIZE = 31;
constexpr int MAP_NAME_RECORD_SIZE = 4096;
// A base-62 cell value is at most three letters; longer ones are cut.
constexpr int CELL_TOKEN_SIZE = 15;

// What a byte of a cell list is: a base-62 digit (0-61), the sign, the end
// of the value (',', '|' or the end of the text), or anything else.
enum : int8_t { CELL_SIGN = 62, CELL_END = 63, CELL_BAD = -1 };

constexpr std::array<int8_t, 256> makeCellChars()
{
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; c++) {
        int8_t k = CELL_BAD;
        if (c >= '0' && c <= '9')
            k = (int8_t)(c - '0');
        else if (c >= 'a' && c <= 'z')
            k = (int8_t)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'Z')
            k = (int8_t)(c - 'A' + 36);
        else if (c == '-')
            k = CELL_SIGN;
        else if (c == ',' || c == '|' || c == 0)
            k = CELL_END;
        t[(size_t)c] = k;
    }
    return t;
}
constexpr std::array<int8_t, 256> cellChars = makeCellChars();

// One cell value, read as a62toi reads its first CELL_TOKEN_SIZE letters;
// *p moves to the byte that ends it.
uint16_t readCell(const char** p)
{
    const char* q = *p;
    uint32_t value = 0;
    bool negative = false, bad = false;
    int len = 0;
    for (int8_t k; (k = cellChars[(uint8_t)*q]) != CELL_END; q++) {
        if (len >= CELL_TOKEN_SIZE)
            continue;
        len++;
        value *= 62u;
        if (k == CELL_SIGN)
            negative = true;
        else if (k == CELL_BAD)
            bad = true;
        else
            value += (uint32_t)k;
    }
    *p = q;
    if (bad)
        return 0;
    return (uint16_t)(negative ? 0u - value : value);
}

// Reads one ','-separated list of base-62 cells that ends at '|' or at the
// end of the text into out; the number of values, or -1 when there are
// more than max. *next is the text behind the list's '|', or null.
int readCellList(const char* text, uint16_t* out, int max, const char** next)
{
    *next = nullptr;
    if (!text)
        return 0;
    const char* p = text;
    if (*p == '|') {
        *next = p + 1;
        return 0;
    }
    if (*p == 0)
        return 0;
    int n = 0;
    for (;;) {
        uint16_t v = readCell(&p);
        if (n >= max)
            return -1;
        out[n++] = v;
        if (*p == ',') {
            p++;
            continue;
        }
        if (*p == '|')
            *next = p + 1;
        return n;
    }
}

// A map change the cache could not hold: negative numbers, a size no file
// is made for, or a cell beyond any map.
bool mapChangeAcceptable(int group, int no, int width, int height, int x, int y)
{
    if (group < 0 || no < 0 || (group != 0 && mapSubNo < 0))
        return false;
    if (width < 0 || height < 0 || width > MAP_SIZE_MAX || height > MAP_SIZE_MAX)
        return false;
    if (x < 0 || y < 0 || x > MAP_SIZE_MAX || y > MAP_SIZE_MAX)
        return false;
    return no == 0 || (width > 0 && height > 0);
}

}   // namespace

int sendWalkRoute(int x, int y, const char* route) { return sendW(netSocket, x, y, route); }

void recvLI(int, int id, int time, int subNo, int offset)
{
    setPlayerId(id);
    serverTime = (uint32_t)time;
    gameTime.loginLocalTime = (int32_t)gameClockSeconds();
    updateGameTime(&gameTime);
    dayPhase = getDayPhase(&gameTime);
    changePalette(dayPhase, 0);
    mapSubNo = subNo;
    timeOffset = offset;
}

void recvMC(int, int group, int no, int x1, int y1, int x2, int y2, int tileSum, int objectSum, int flagSum)
{
    if (loggingOut)
        return;
    if (checkMapArea(group, no, x1, y1, x2, y2, tileSum, objectSum, flagSum) != 1)
        return;
    if (no == mapNo)
        warpAreaWait = 0;
    if (fieldDataWait & FIELD_WAIT_MAP) {
        invalidateView();
        fieldDataWait &= (uint8_t)~FIELD_WAIT_MAP;
    }
}

void recvM(int, int group, int no, int x1, int y1, int x2, int y2, const char* record)
{
    if (loggingOut)
        return;
    if (x2 <= x1 || y2 <= y1 || ((long long)x2 - x1) * ((long long)y2 - y1) > MAP_AREA_CELLS_MAX) {
        logOnce("M: area %d,%d-%d,%d refused", x1, y1, x2, y2);
        return;
    }
    int cells = (x2 - x1) * (y2 - y1);
    uint16_t* layers[3] = {areaTiles.data(), areaObjects.data(), areaFlags.data()};
    const char* p = record;
    for (uint16_t* layer : layers) {
        const char* next = nullptr;
        int n = readCellList(p, layer, cells, &next);
        if (n != cells) {
            logOnce("M: a layer of %d cells where the area has %d refused", n, cells);
            return;
        }
        p = next;
    }
    writeMapArea(group, no, x1, y1, x2, y2, areaTiles.data(), areaObjects.data(), areaFlags.data());
    if ((mapWait || warpAreaWait) && no == mapNo) {
        invalidateView();
        warpAreaWait = 0;
    }
    fieldDataWait &= (uint8_t)~FIELD_WAIT_MAP;
    if (group == mapGroup && no == mapNo && x1 >= playerGridX - AREA_NEAR_CELLS &&
        x2 <= playerGridX + AREA_NEAR_CELLS && y1 >= playerGridY - AREA_NEAR_CELLS &&
        y2 <= playerGridY + AREA_NEAR_CELLS)
        viewReloadRequest = 1;
}

void recvCC(int, int group, int no, int width, int height, int x, int y, int headerA, int headerB, int kind, int music,
            int cutNo)
{
    if (!mapChangeAcceptable(group, no, width, height, x, y)) {
        logOnce("CC: map %d of group %d, sub %d, %d x %d, cell %d,%d refused", no, group, mapSubNo, width, height, x,
                y);
        return;
    }
    warpAreaWait = 1;
    if (fieldDataWait == 0 && procNo == PROC_FIELD) {
        if (!warpByEvent) {
            if (mapWndHidden == 0)
                mapWndHidden = isWndOpen(WND_MAP) == 1 ? 1 : 0;
            procSubNo = FIELD_MAP_CHANGE;
            if (fieldHooks.startWarpHook)
                fieldHooks.startWarpHook();
        }
        deletePlayerChara();
        warpByEvent = 0;
    }
    openMapFile(mapSubNo, group, no, width, height, headerA, headerB);
    setMap(group, no, width, height, headerA, headerB, kind, cutNo);
    setPlayerGrid(x, y);
    clearObjectTable();
    resetEncounterChance();
    mapWait = 0;
    resetEncounterSteps();
    restorePlayerGrid();
    if (music > 0) {
        serverBgmCode = music;
        serverBgmPending = 1;
    }
}

void recvMN(int, const char* record)
{
    char text[MAP_NAME_RECORD_SIZE];
    copyTextCut(text, record ? record : "", sizeof text);
    makeStringFromEscaped(text);
    // Room for a name of escapes that still fits once unescaped; a longer
    // field is cut and stays too long.
    char name[2 * MAP_NAME_SIZE + 16];
    getStringToken(text, '|', 1, (int)sizeof name - 1, name);
    makeStringFromEscaped(name);
    if (std::strlen(name) <= (size_t)MAP_NAME_MAX)
        std::memcpy(mapName, name, std::strlen(name) + 1);
    else
        std::memcpy(mapName, MAP_NAME_UNKNOWN, sizeof MAP_NAME_UNKNOWN);
    mapPaletteReq = -2;
    char palette[MAP_PALETTE_FIELD_SIZE + 1];
    getStringToken(text, '|', 2, MAP_PALETTE_FIELD_SIZE, palette);
    int value = palette[0] ? std::atoi(palette) : -1;
    mapPaletteReq = value < 0 ? -1 : value;
}
