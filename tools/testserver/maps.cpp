/*
 * Keeps the maps a script declares in one list and turns their cells into the text and checksums
 * of rectangular areas. declareMap builds three equally sized layers, and setCell and drawGrid
 * then change cells of a map that must already be declared. On the reading side viewAreas cuts the
 * surroundings of a cell into areas, and areaText and areaSums walk an area through areaCell, so
 * both use the same row order and the same layer order: tiles, objects, flags.
 */
#include "maps.h"

#include <algorithm>
#include <cstdlib>

#include "field/map.h"
#include "field/mapcache.h"
#include "net/rpc.h"

namespace ts {

namespace {

// No two entries share an id or a group and number pair, because declareMap removes the old ones
// first. findMap returns pointers into this vector, so they must not be kept across declareMap or
// forgetMaps.
std::vector<ServerMap> maps;

constexpr int CHECK_SIDE = 27;
constexpr int HOUSE_FIRST = 6, HOUSE_STEP = 12, HOUSE_W = 3, HOUSE_H = 2;

// A negative tile, object or flag leaves that layer as it is, while 0 overwrites it. Cells outside
// the map are skipped, so callers may draw past the edge.
void put(ServerMap& m, int x, int y, int tile, int object, int flag)
{
    if (x < 0 || y < 0 || x >= m.width || y >= m.height)
        return;
    size_t i = (size_t)y * m.width + x;
    if (tile >= 0)
        m.tiles[i] = (uint16_t)tile;
    if (object >= 0)
        m.objects[i] = (uint16_t)object;
    if (flag >= 0)
        m.flags[i] = (uint16_t)flag;
}

void generate(ServerMap& m, bool town)
{
    // The formula varies the floor over nine tiles: cell (2, 1) gives 17 % 9 = 8, so tile 1009.
    for (int y = 0; y < m.height; y++)
        for (int x = 0; x < m.width; x++)
            put(m, x, y, FLOOR_TILE + (x * 7 + y * 3) % 9, 0, 0);
    if (!town)
        return;
    for (int x = 0; x < m.width; x++) {
        put(m, x, 0, WALL_TILE, 0, FLAG_BLOCKED);
        put(m, x, m.height - 1, WALL_TILE, 0, FLAG_BLOCKED);
    }
    for (int y = 0; y < m.height; y++) {
        put(m, 0, y, WALL_TILE, 0, FLAG_BLOCKED);
        put(m, m.width - 1, y, WALL_TILE, 0, FLAG_BLOCKED);
    }
    // The bounds leave at least one free cell between a house and the far wall. On a 20 x 20 map
    // the house at (6, 6) fits, but one starting at 18 would not.
    for (int y0 = HOUSE_FIRST; y0 + HOUSE_H < m.height - 1; y0 += HOUSE_STEP)
        for (int x0 = HOUSE_FIRST; x0 + HOUSE_W < m.width - 1; x0 += HOUSE_STEP)
            for (int y = y0; y < y0 + HOUSE_H; y++)
                for (int x = x0; x < x0 + HOUSE_W; x++)
                    put(m, x, y, -1, HOUSE_OBJECT, FLAG_BLOCKED);
}

// The map named by w[1] and the numbers of w[2..n]; false with a reason.
bool mapAndNumbers(const std::vector<std::string>& w, size_t n, ServerMap** m, std::vector<int>* v, std::string* why)
{
    // n is the index of the last number, so w needs n + 1 words and v receives n - 1 numbers, with
    // w[2] at v[0].
    if (w.size() < n + 1) {
        *why = "too few words";
        return false;
    }
    *m = findMap(w[1]);
    if (!*m) {
        *why = "no map " + w[1];
        return false;
    }
    for (size_t k = 2; k <= n; k++) {
        int x = 0;
        if (!decimalNumber(w[k], &x)) {
            *why = "not a number: " + w[k];
            return false;
        }
        v->push_back(x);
    }
    return true;
}

}   // namespace

bool decimalNumber(const std::string& s, int* out)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // An empty string needs its own test, since strtol then stops at the terminator just as it
    // does after a full number. On failure out is left untouched.
    if (s.empty() || *end)
        return false;
    *out = (int)v;
    return true;
}

bool declareMap(const std::vector<std::string>& w, std::string* why)
{
    ServerMap m;
    if (w.size() < 6 || !decimalNumber(w[2], &m.group) || !decimalNumber(w[3], &m.no) ||
        !decimalNumber(w[4], &m.width) || !decimalNumber(w[5], &m.height)) {
        *why = "map ID GROUP NO WIDTH HEIGHT";
        return false;
    }
    if (m.width <= 0 || m.height <= 0 || m.width > MAP_SIZE_MAX || m.height > MAP_SIZE_MAX) {
        *why = "map size out of range";
        return false;
    }
    m.id = w[1];
    std::string style = w.size() > 6 ? w[6] : "town";
    if (style != "town" && style != "plain") {
        *why = "no map style " + style;
        return false;
    }
    // Words that are absent keep the zero defaults of ServerMap.
    if ((w.size() > 7 && !decimalNumber(w[7], &m.headerA)) || (w.size() > 8 && !decimalNumber(w[8], &m.headerB)) ||
        (w.size() > 9 && !decimalNumber(w[9], &m.kind))) {
        *why = "header values";
        return false;
    }
    size_t cells = (size_t)m.width * m.height;
    m.tiles.assign(cells, 0);
    m.objects.assign(cells, 0);
    m.flags.assign(cells, 0);
    generate(m, style == "town");
    // A new declaration replaces each map with the same id or the same group and number, which can
    // be two different maps. This comes after all checks, so a rejected step leaves the list
    // unchanged.
    maps.erase(std::remove_if(maps.begin(), maps.end(),
                              [&](const ServerMap& o) { return o.id == m.id || (o.group == m.group && o.no == m.no); }),
               maps.end());
    maps.push_back(std::move(m));
    return true;
}

bool setCell(const std::vector<std::string>& w, std::string* why)
{
    ServerMap* m = nullptr;
    std::vector<int> v;
    if (!mapAndNumbers(w, 6, &m, &v, why))
        return false;
    put(*m, v[0], v[1], v[2], v[3], v[4]);
    return true;
}

bool drawGrid(const std::vector<std::string>& w, std::string* why)
{
    ServerMap* m = nullptr;
    std::vector<int> v;
    // The reason is still empty here when the map and both numbers were good and just ROW is
    // missing; this relies on the caller passing in an empty string.
    if (!mapAndNumbers(w, 3, &m, &v, why) || w.size() < 5) {
        if (why->empty())
            *why = "grid ID X Y ROW";
        return false;
    }
    const std::string& row = w[4];
    // Cells are drawn as they are read, so those before an unknown letter stay changed although
    // the step fails.
    for (size_t i = 0; i < row.size(); i++) {
        int x = v[0] + (int)i, y = v[1];
        switch (row[i]) {
        case '.': put(*m, x, y, FLOOR_TILE, 0, 0); break;
        case '#': put(*m, x, y, WALL_TILE, 0, FLAG_BLOCKED); break;
        case 'o': put(*m, x, y, -1, HOUSE_OBJECT, FLAG_BLOCKED); break;
        case 'E': put(*m, x, y, -1, 0, FLAG_EVENT); break;
        case 'S': put(*m, x, y, -1, 0, FLAG_STOP); break;
        case '~': put(*m, x, y, 0, 0, FLAG_BLOCKED); break;
        case '_': break;
        default: *why = std::string("no cell letter ") + row[i]; return false;
        }
    }
    return true;
}

ServerMap* findMap(const std::string& id)
{
    for (auto& m : maps)
        if (m.id == id)
            return &m;
    return nullptr;
}

ServerMap* findMap(int group, int no)
{
    for (auto& m : maps)
        if (m.group == group && m.no == no)
            return &m;
    return nullptr;
}

void forgetMaps() { maps.clear(); }

namespace {

// Cell i of layer k of the area in row order; 0 outside the map.
uint16_t areaCell(const ServerMap& m, const Area& a, int k, int i)
{
    // The width must not be zero; callers ensure this by looping up to areaCells, which is 0 for
    // an empty area. With x1 = 10 and x2 = 13, cell 4 lies at x = 11 in the second row.
    int w = a.x2 - a.x1;
    int x = a.x1 + i % w, y = a.y1 + i / w;
    if (x < 0 || y < 0 || x >= m.width || y >= m.height)
        return 0;
    const std::vector<uint16_t>& layer = k == 0 ? m.tiles : k == 1 ? m.objects : m.flags;
    return layer[(size_t)y * m.width + x];
}

// x2 and y2 are exclusive, and an empty or reversed area counts as no cells.
int areaCells(const Area& a) { return a.x2 > a.x1 && a.y2 > a.y1 ? (a.x2 - a.x1) * (a.y2 - a.y1) : 0; }

}   // namespace

std::string areaText(const ServerMap& m, const Area& a)
{
    std::string out;
    // An area without cells still yields both separators, "||".
    int n = areaCells(a);
    for (int k = 0; k < 3; k++) {
        if (k)
            out += '|';
        for (int i = 0; i < n; i++) {
            char b[16];
            encodeBase62(areaCell(m, a, k, i), b, sizeof b);
            if (i)
                out += ',';
            out += b;
        }
    }
    return out;
}

void areaSums(const ServerMap& m, const Area& a, int sums[3])
{
    // Cells beyond the fixed buffer are left out of the sums.
    int n = std::min(areaCells(a), MAP_CRC_BYTES / 2);
    uint16_t mask = m.kind == MAP_KIND_CUT ? MAP_CRC_FLAG_MASK_CUT : MAP_CRC_FLAG_MASK;
    for (int k = 0; k < 3; k++) {
        // The sum runs over the whole buffer whatever the area's size, so the unused rest has to
        // be zero.
        std::vector<uint8_t> bytes(MAP_CRC_BYTES, 0);
        for (int i = 0; i < n; i++) {
            uint16_t c = areaCell(m, a, k, i);
            int x = a.x1 + i % (a.x2 - a.x1), y = a.y1 + i / (a.x2 - a.x1);
            bool inside = x >= 0 && y >= 0 && x < m.width && y < m.height;
            // Only cells inside the map get the stored mark; those outside stay 0 in the flags
            // layer too.
            if (k == 2 && inside)
                c = (uint16_t)((c | FLAG_STORED) & mask);
            // Low byte first: tile 1010 (0x03F2) is written as F2, 03.
            bytes[2 * (size_t)i] = (uint8_t)(c & 0xFF);
            bytes[2 * (size_t)i + 1] = (uint8_t)(c >> 8);
        }
        sums[k] = calcMapCrc(bytes.data(), MAP_CRC_BYTES);
    }
}

std::vector<Area> viewAreas(const ServerMap& m, int x, int y)
{
    // The window is clipped to the map, so areas at its right and bottom ends may be smaller: a
    // span of 0 to 60 is cut into 0-27, 27-54 and 54-60. A window wholly off the map gives an
    // empty list.
    int x1 = std::max(0, x - VIEW_LEFT), x2 = std::min(m.width, x + VIEW_RIGHT);
    int y1 = std::max(0, y - VIEW_TOP), y2 = std::min(m.height, y + VIEW_BOTTOM);
    std::vector<Area> out;
    for (int by = y1; by < y2; by += CHECK_SIDE)
        for (int bx = x1; bx < x2; bx += CHECK_SIDE)
            out.push_back({bx, by, std::min(bx + CHECK_SIDE, x2), std::min(by + CHECK_SIDE, y2)});
    // The player's own area first: the client shows the first area that
    // comes after a map change at once, the others once the player moves.
    std::stable_partition(out.begin(), out.end(),
                          [&](const Area& a) { return x >= a.x1 && x < a.x2 && y >= a.y1 && y < a.y2; });
    return out;
}

}   // namespace ts
