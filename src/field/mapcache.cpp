/*
 * Keeps map cells in one file per map, so that the server has to send only what is absent or
 * differs. openMapFile provides a file with the right header, writeMapArea stores received areas,
 * and readMapArea and checkMapArea read them back. The link between them is the flag layer: a
 * blank file holds zeros, stored cells carry marks, and a flag cell of 0 therefore means that the
 * cell was not received yet. planAreaRequests searches the view for such cells, and requestAreas
 * asks for them and sets mapWait, which the map drawing clears.
 */
#include "field/mapcache.h"

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/log.h"
#include "field/map.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/files.h"

namespace {

constexpr uint16_t CRC_POLY = 0x1021;

// Entry i is what remains of byte i after eight shifts through a 16-bit register, with the
// polynomial put in whenever a 1 leaves at the top. For i = 1 the register reaches 0x8000 after
// seven shifts, and the eighth leaves 0x1021.
constexpr std::array<uint16_t, 256> makeCrcTable()
{
    std::array<uint16_t, 256> t{};
    for (int i = 0; i < 256; i++) {
        uint16_t r = (uint16_t)(i << 8);
        for (int k = 0; k < 8; k++)
            r = (r & 0x8000) ? (uint16_t)((r << 1) ^ CRC_POLY) : (uint16_t)(r << 1);
        t[i] = r;
    }
    return t;
}
constexpr std::array<uint16_t, 256> crcTable = makeCrcTable();
static_assert(crcTable[1] == 0x1021 && crcTable[2] == 0x2042);

// Mirrors the bits of a byte, so 0x06 becomes 0x60.
constexpr uint8_t reverseBits(uint8_t b)
{
    uint8_t r = 0;
    for (int k = 0; k < 8; k++)
        if (b & (1 << k))
            r |= (uint8_t)(0x80 >> k);
    return r;
}

constexpr std::array<uint8_t, 256> makeReversedBytes()
{
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; i++)
        t[(size_t)i] = reverseBits((uint8_t)i);
    return t;
}
constexpr std::array<uint8_t, 256> reversedBytes = makeReversedBytes();
static_assert(reversedBytes[0x01] == 0x80 && reversedBytes[0x02] == 0x40);

void putLe32(uint8_t* p, int32_t v)
{
    // The shifts work on the unsigned value, so a negative number is stored as its two's
    // complement bytes.
    uint32_t u = (uint32_t)v;
    for (int k = 0; k < 4; k++)
        p[k] = (uint8_t)(u >> (8 * k));
}

int32_t getLe32(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// The fields are written one by one with the low byte first, so the file does not depend on the
// machine's byte order.
void encodeHeader(const MAP_FILE_HEADER& h, uint8_t* out)
{
    std::memcpy(out, h.magic, 3);
    out[3] = h.format;
    putLe32(out + 4, h.headerA);
    putLe32(out + 8, h.headerB);
    putLe32(out + 12, h.width);
    putLe32(out + 16, h.height);
}

// Leaves h untouched when the file is shorter than a header. The magic and the format are only
// copied here; openMapFile is where they are compared.
bool readHeader(FILE* f, MAP_FILE_HEADER* h)
{
    uint8_t b[MAP_HEADER_SIZE];
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(b, 1, sizeof b, f) != sizeof b)
        return false;
    std::memcpy(h->magic, b, 3);
    h->format = b[3];
    h->headerA = getLe32(b + 4);
    h->headerB = getLe32(b + 8);
    h->width = getLe32(b + 12);
    h->height = getLe32(b + 16);
    return true;
}

// A side of 0 is allowed. The upper limit also keeps the file offsets small: the largest map ends
// at 20 + 6 * 2048 * 2048 = 25165844 bytes, which fits a 32-bit long.
bool validSize(int width, int height)
{
    return width >= 0 && width <= MAP_SIZE_MAX && height >= 0 && height <= MAP_SIZE_MAX;
}

// Opens the cache file of (group, mapSubNo, no) and reads its size; null
// when it is missing or its header does not hold a size it could have.
FILE* openCacheFile(int group, int no, const char* mode, int* width, int* height)
{
    char path[MAP_PATH_SIZE];
    if (!makeMapPath(group, mapSubNo, no, path, sizeof path))
        return nullptr;
    FILE* f = plat::openFile(path, mode);
    if (!f)
        return nullptr;
    MAP_FILE_HEADER h;
    if (!readHeader(f, &h) || !validSize(h.width, h.height)) {
        logOnce("map cache: %s has no usable header", path);
        std::fclose(f);
        return nullptr;
    }
    *width = h.width;
    *height = h.height;
    // The caller has to close the file. Its position is now behind the header, so each access to
    // the layers seeks first.
    return f;
}

// The part of a rectangle inside a map of w x h cells: first and end column
// and row; false when nothing is left.
struct Clip {
    int x0, x1, y0, y1;
};

bool clipArea(int x1, int y1, int x2, int y2, int w, int h, Clip* c)
{
    // Columns 90 to 110 of a map 100 cells wide become 90 to 100. An empty map leaves nothing,
    // which keeps a width of 0 away from the division in spanRows.
    c->x0 = x1 < 0 ? 0 : x1;
    c->y0 = y1 < 0 ? 0 : y1;
    c->x1 = x2 > w ? w : x2;
    c->y1 = y2 > h ? h : y2;
    return c->x0 < c->x1 && c->y0 < c->y1;
}

// Byte position of a cell. In a map of 100 x 50, cell (3, 2) of layer 1 is at 20 + 2 * (5000 + 200
// + 3) = 10426.
long layerOffset(int layer, int w, int h, int x, int y)
{
    return (long)MAP_HEADER_SIZE + 2L * ((long)layer * w * h + (long)y * w + x);
}

// The rows of an area are moved in groups: one seek and one transfer for
// the bytes from a group's first cell to its last, at most SPAN_BYTES.
constexpr int SPAN_BYTES = 32768;

// Rows of run cells in a map w cells wide that one group holds.
int spanRows(int w, int run)
{
    // Each row but the last takes w cells, the last only run. With w = 100 and run = 51 this gives
    // 16333 / 100 + 1 = 164 rows, which take 32702 bytes.
    int n = (SPAN_BYTES / 2 - run) / w + 1;
    return n < 1 ? 1 : n;
}

size_t spanSize(int rows, int w, int run) { return 2 * ((size_t)(rows - 1) * (size_t)w + (size_t)run); }

// Reads a group's bytes at offset into span; the bytes read (0 when the
// seek fails, fewer at the end of the file).
size_t readSpan(FILE* f, long offset, size_t size, uint8_t* span)
{
    if (std::fseek(f, offset, SEEK_SET) != 0)
        return 0;
    return std::fread(span, 1, size, f);
}

// Of a row that starts at byte at of a group of which got bytes were read,
// the whole cells there are, at most run.
int cellsRead(size_t got, size_t at, int run)
{
    if (got <= at)
        return 0;
    // Half a cell at the end is dropped: with 105 bytes read and a row at byte 100, two cells
    // count.
    size_t n = (got - at) / 2;
    return n < (size_t)run ? (int)n : run;
}

// A received row's flag cells get the stored marks; those of the view's
// cells go into the view at once.
void markFlagRow(uint16_t* row, int x0, int run, int y, bool current)
{
    // The marks make even a received flag of 0 differ from 0, which planAreaRequests would
    // otherwise take for a cell still to be fetched.
    for (int i = 0; i < run; i++)
        row[i] |= FLAG_STORED;
    if (!current || y < viewY1 || y >= viewY1 + viewHeight)
        return;
    // Only the columns that the row and the view share are copied. row points at the cell of
    // column x0, hence the index x - x0.
    int from = x0 > viewX1 ? x0 : viewX1;
    int to = x0 + run < viewX1 + viewWidth ? x0 + run : viewX1 + viewWidth;
    for (int x = from; x < to; x++)
        viewFlags[(size_t)((y - viewY1) * viewWidth + (x - viewX1))] = row[x - x0];
}

void cellsToBytes(const uint16_t* cells, int n, uint8_t* out)
{
    for (int i = 0; i < n; i++) {
        out[2 * i] = (uint8_t)(cells[i] & 0xFF);
        out[2 * i + 1] = (uint8_t)(cells[i] >> 8);
    }
}

void bytesToCells(const uint8_t* bytes, int n, uint16_t* out)
{
    for (int i = 0; i < n; i++)
        out[i] = (uint16_t)(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

// A rectangle with exclusive ends and at most max cells.
bool rectCells(int x1, int y1, int x2, int y2, int max, int* cells)
{
    if (x2 <= x1 || y2 <= y1)
        return false;
    // Computed in 64 bits, since the corners may be far enough apart to overflow an int. cells is
    // set only on success.
    long long n = ((long long)x2 - x1) * ((long long)y2 - y1);
    if (n > max)
        return false;
    *cells = (int)n;
    return true;
}

}   // namespace

int makeMapPath(int group, int subNo, int no, char* out, int size)
{
    if (!out || size <= 0)
        return 0;
    out[0] = 0;
    // Group 0 has no sub folder, so its sub number is not used and may be negative.
    if (group < 0 || no < 0 || (group != 0 && subNo < 0))
        return 0;
    int n = group == 0 ? std::snprintf(out, (size_t)size, "%s\\%d\\%d.dat", mapFolder, 0, no)
                       : std::snprintf(out, (size_t)size, "%s\\%d\\%d\\%d.dat", mapFolder, group, subNo, no);
    // snprintf returns the length it wanted to write, so n >= size means the path was cut short.
    // It is emptied so that a shortened path cannot name some other file.
    if (n < 0 || n >= size) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

int writeBlankMapFile(const char* path, int headerA, int headerB, int width, int height)
{
    if (!path || !validSize(width, height))
        return -1;
    // Opening with "wb" discards the old contents, so a failure further on leaves an incomplete
    // file rather than the former one.
    FILE* f = plat::openFile(path, "wb");
    if (!f)
        return -1;
    MAP_FILE_HEADER h;
    std::memcpy(h.magic, "MAP", 3);
    h.format = MAP_FILE_FORMAT;
    h.headerA = headerA;
    h.headerB = headerB;
    h.width = width;
    h.height = height;
    uint8_t head[MAP_HEADER_SIZE];
    encodeHeader(h, head);
    bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head;
    static const uint8_t zeros[8192] = {};
    // Three layers of two bytes make 6 bytes a cell. A map of 100 x 50 needs 30000 bytes, written
    // as three blocks of 8192 and one of 5424.
    long long left = 6LL * width * height;
    while (ok && left > 0) {
        size_t n = left < (long long)sizeof zeros ? (size_t)left : sizeof zeros;
        ok = std::fwrite(zeros, 1, n, f) == n;
        left -= (long long)n;
    }
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here first.
    if (std::fclose(f) != 0)
        ok = false;
    return ok ? 0 : -1;
}

// Note the order of the arguments: the sub number comes before the group here, while makeMapPath
// takes the group first.
int openMapFile(int subNo, int group, int no, int width, int height, int headerA, int headerB)
{
    if (no == 0)
        return 0;
    char path[MAP_PATH_SIZE];
    if (!makeMapPath(group, subNo, no, path, sizeof path) || !validSize(width, height)) {
        logOnce("map cache: no file for group %d, sub %d, map %d of %d x %d", group, subNo, no, width, height);
        return -1;
    }
    if (FILE* f = plat::openFile(path, "rb")) {
        MAP_FILE_HEADER h;
        // Any difference in the header means that the cached cells belong to another state of the
        // map. The file is then blanked, all its flags become 0 and its cells count as not
        // received.
        bool same = readHeader(f, &h) && std::memcmp(h.magic, "MAP", 3) == 0 && h.format == MAP_FILE_FORMAT &&
                    h.headerA == headerA && h.headerB == headerB && h.width == width && h.height == height;
        // Closed before the file may be opened again for writing.
        std::fclose(f);
        if (same && group != MAP_GROUP_VOLATILE)
            return 0;
        return writeBlankMapFile(path, headerA, headerB, width, height) == 0 ? 0 : -1;
    }
    char folder[MAP_PATH_SIZE];
    // The folders are made from the outside in, since each needs its parent. Their results are not
    // looked at; a folder that could not be made shows when the file is opened. The folder names
    // fit because the longer path did.
    plat::makeFolder(mapFolder);
    std::snprintf(folder, sizeof folder, "%s\\%d", mapFolder, group);
    plat::makeFolder(folder);
    if (group > 0) {
        std::snprintf(folder, sizeof folder, "%s\\%d\\%d", mapFolder, group, subNo);
        plat::makeFolder(folder);
    }
    return writeBlankMapFile(path, headerA, headerB, width, height) == 0 ? 1 : -1;
}

int writeMapArea(int group, int no, int x1, int y1, int x2, int y2, const uint16_t* tiles, const uint16_t* objects,
                 uint16_t* flags)
{
    int w = 0, h = 0;
    FILE* f = openCacheFile(group, no, "r+b", &w, &h);
    if (!f)
        return -1;
    Clip c;
    if (!tiles || !objects || !flags || !clipArea(x1, y1, x2, y2, w, h, &c)) {
        std::fclose(f);
        return 0;
    }
    // stride is the row length of the caller's arrays, before clipping, while run is the clipped
    // length. For an area that starts at x1 = -2, c.x0 - x1 skips the first two cells of each row.
    int stride = x2 - x1, run = c.x1 - c.x0, step = spanRows(w, run);
    bool current = no == mapNo;
    // Done before the layers are written, so that the marks reach the file too.
    for (int y = c.y0; y < c.y1; y++)
        markFlagRow(flags + (y - y1) * stride + (c.x0 - x1), c.x0, run, y, current);
    // Each group is read, its rows of the area put in, and written back
    // whole; a group the file does not hold whole is written row by row.
    const uint16_t* layers[3] = {tiles, objects, flags};
    uint8_t span[SPAN_BYTES];
    for (int layer = 0; layer < 3; layer++)
        for (int y = c.y0; y < c.y1; y += step) {
            int rows = step < c.y1 - y ? step : c.y1 - y;
            size_t size = spanSize(rows, w, run);
            long offset = layerOffset(layer, w, h, c.x0, y);
            // Between two rows of the area the group holds cells of the map outside it. They have
            // to be read first, or writing the group back would destroy them.
            bool whole = readSpan(f, offset, size, span) == size;
            for (int k = 0; k < rows; k++)
                cellsToBytes(layers[layer] + (y + k - y1) * stride + (c.x0 - x1), run, span + 2 * (size_t)k * w);
            if (whole) {
                // The read moved the position to the end of the group, and C requires a seek
                // between reading and writing the same stream.
                if (std::fseek(f, offset, SEEK_SET) == 0)
                    std::fwrite(span, 1, size, f);
                continue;
            }
            // After a short read the bytes between the rows did not all come from the file, so
            // only the area's own cells are written.
            for (int k = 0; k < rows; k++)
                if (std::fseek(f, offset + 2L * k * w, SEEK_SET) == 0)
                    std::fwrite(span + 2 * (size_t)k * w, 2, (size_t)run, f);
        }
    std::fclose(f);
    return 0;
}

int readMapArea(int group, int no, int x1, int y1, int x2, int y2, uint16_t* tiles, uint16_t* objects, uint16_t* flags)
{
    int cells = 0;
    if (!tiles || !objects || !flags)
        return -1;
    // An empty or reversed rectangle is not refused: it gets zeroed arrays and the result 0,
    // provided the file opens.
    if (!rectCells(x1, y1, x2, y2, MAP_READ_CELLS, &cells) && x2 > x1 && y2 > y1) {
        logOnce("map cache: read of %d x %d cells refused", x2 - x1, y2 - y1);
        return -1;
    }
    int w = 0, h = 0;
    FILE* f = openCacheFile(group, no, "rb", &w, &h);
    if (!f)
        return -1;
    uint16_t* out[3] = {tiles, objects, flags};
    for (uint16_t* a : out)
        std::memset(a, 0, sizeof(uint16_t) * MAP_READ_CELLS);
    Clip c;
    if (clipArea(x1, y1, x2, y2, w, h, &c)) {
        int stride = x2 - x1, run = c.x1 - c.x0, step = spanRows(w, run);
        uint8_t span[SPAN_BYTES];
        for (int layer = 0; layer < 3; layer++)
            for (int y = c.y0; y < c.y1; y += step) {
                int rows = step < c.y1 - y ? step : c.y1 - y;
                size_t got = readSpan(f, layerOffset(layer, w, h, c.x0, y), spanSize(rows, w, run), span);
                for (int k = 0; k < rows; k++) {
                    size_t at = 2 * (size_t)k * w;
                    // After a short read only the cells that arrived are converted. The others
                    // stay 0, which in the flag layer reads as not received.
                    bytesToCells(span + at, cellsRead(got, at, run), out[layer] + (y + k - y1) * stride + (c.x0 - x1));
                }
            }
    }
    std::fclose(f);
    return 0;
}

// Each byte enters bit-reversed at the low end of the register while the high byte picks the table
// entry. The single byte 0x01 gives 0x0080, and a following 0x00 moves that to 0x8000. A null
// pointer or a count of 0 gives 0.
uint16_t calcMapCrc(const uint8_t* bytes, int count)
{
    uint16_t r = 0;
    for (int i = 0; bytes && i < count; i++)
        r = (uint16_t)(((r << 8) & 0xFFFF) ^ crcTable[r >> 8] ^ reversedBytes[bytes[i]]);
    return r;
}

int checkMapArea(int group, int no, int x1, int y1, int x2, int y2, int tileSum, int objectSum, int flagSum)
{
    int cells = 0;
    if (!rectCells(x1, y1, x2, y2, MAP_READ_CELLS, &cells)) {
        logOnce("map check: rectangle %d,%d-%d,%d refused", x1, y1, x2, y2);
        return 0;
    }
    std::array<uint16_t, MAP_READ_CELLS> tiles, objects, flags;
    bool same = false;
    if (readMapArea(mapGroup, no, x1, y1, x2, y2, tiles.data(), objects.data(), flags.data()) == 0) {
        // Both masks drop the 0xC000 marks, which writeMapArea adds on this side and which would
        // otherwise change the flag sum.
        uint16_t mask = mapKind == MAP_KIND_CUT ? MAP_CRC_FLAG_MASK_CUT : MAP_CRC_FLAG_MASK;
        for (int i = 0; i < cells; i++)
            flags[(size_t)i] &= mask;
        uint8_t bytes[MAP_CRC_BYTES];
        int sums[3];
        const std::array<uint16_t, MAP_READ_CELLS>* layers[3] = {&tiles, &objects, &flags};
        for (int k = 0; k < 3; k++) {
            // The same 729 cells' worth of bytes is summed whatever the rectangle's size. One of
            // 10 x 10 cells contributes 100 cells and then 629 zeros, which readMapArea left
            // there.
            cellsToBytes(layers[k]->data(), MAP_CRC_BYTES / 2, bytes);
            sums[k] = calcMapCrc(bytes, MAP_CRC_BYTES);
        }
        same = sums[0] == tileSum && sums[1] == objectSum && sums[2] == flagSum;
    }
    if (same)
        return 1;
    // Reached when a sum differs and also when the file could not be read, so an area that is not
    // cached is requested as well.
    sendM(netSocket, group, no, x1, y1, x2, y2);
    return 0;
}

int planAreaRequests(int dir)
{
    // Near the edge of the map, or in a map under 51 cells wide or high, the window is smaller and
    // no strips are planned.
    if (viewWidth < VIEW_SIZE || viewHeight < VIEW_SIZE)
        return 0;
    areaReqNum = 0;
    int px = playerGridX, py = playerGridY;
    int result = 0;
    // The first never-received cell of the line (x0 + i * dx, y0 + i * dy);
    // false when every cell there was received.
    auto firstMissing = [](int x0, int y0, int dx, int dy, int* mx, int* my) {
        // The 23 cells are the player's own line and 11 on either side. Cells off the map are
        // passed over, because waiting for them would not end.
        for (int i = 0; i < AREA_SCAN_CELLS; i++) {
            int x = x0 + i * dx, y = y0 + i * dy;
            if (x < 0 || x >= mapWidth || y < 0 || y >= mapHeight)
                continue;
            int v = viewIndex(x, y);
            if (v >= 0 && viewFlags[(size_t)v] == 0) {
                *mx = x;
                *my = y;
                return true;
            }
        }
        return false;
    };
    auto add = [&](int rx1, int ry1, int rx2, int ry2) {
        if (areaReqNum >= AREA_REQ_MAX)
            return;
        // Clamping to the map can narrow a strip at the edge; the ends stay exclusive.
        int16_t a = (int16_t)rx1, b = (int16_t)ry1, c = (int16_t)rx2, d = (int16_t)ry2;
        clampViewWindow(&a, &b, &c, &d);
        areaReqX1[(size_t)areaReqNum] = a;
        areaReqY1[(size_t)areaReqNum] = b;
        areaReqX2[(size_t)areaReqNum] = c;
        areaReqY2[(size_t)areaReqNum] = d;
        areaReqNum++;
        result = 1;
    };
    const int ahead = AREA_LOOK_AHEAD, past = AREA_LOOK_AHEAD + 1;
    int X = 0, Y = 0;
    // Directions 5, 6 and 7 go left, so the column 11 cells to the left is scanned; the other
    // three tests do the same for up, right and down. A diagonal passes two tests, a straight
    // direction one. With the player at (100, 100), dir 6 and the first missing cell at (89, 95),
    // the strip is x 88 to 90 and y 94 to 112.
    if ((dir == 5 || dir == 6 || dir == 7) && firstMissing(px - ahead, py - ahead, 0, 1, &X, &Y))
        add(X - 1, Y - 1, X + 1, py + past);
    if ((dir == 0 || dir == 7 || dir == 1) && firstMissing(px - ahead, py - ahead, 1, 0, &X, &Y))
        add(X - 1, Y - 1, px + past, Y + 1);
    if (areaReqNum >= AREA_REQ_MAX)
        return result;
    if ((dir == 2 || dir == 1 || dir == 3) && firstMissing(px + ahead, py - ahead, 0, 1, &X, &Y))
        add(X, Y - 1, X + 2, py + past);
    if (areaReqNum >= AREA_REQ_MAX)
        return result;
    if ((dir == 4 || dir == 3 || dir == 5) && firstMissing(px - ahead, py + ahead, 1, 0, &X, &Y))
        add(X - 1, Y, px + past, Y + 2);
    return result;
}

void requestAreas(int dir)
{
    if (planAreaRequests(dir) != 1)
        return;
    for (int i = 0; i < areaReqNum && i < AREA_REQ_MAX; i++)
        sendM(netSocket, mapGroup, mapNo, areaReqX1[(size_t)i], areaReqY1[(size_t)i], areaReqX2[(size_t)i],
              areaReqY2[(size_t)i]);
    // drawFieldMap repeats the plan for areaReqDir when it reloads the view, and ends the wait
    // once nothing is missing.
    mapWait = 1;
    areaReqDir = dir;
}
