// The test server's maps: declared by a script, generated or drawn cell by
// cell, and served as the game server does: "M" areas on request, "MC"
// checksums of the areas around a cell, "CC" to enter them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ts {

struct ServerMap {
    std::string id;
    int group = 0, no = 0, width = 0, height = 0;
    int headerA = 0, headerB = 0, kind = 0;
    std::vector<uint16_t> tiles, objects, flags;
};

struct Area {
    int x1, y1, x2, y2;
};

// Generated cells. "town": floor tiles 1001-1009, a blocked ring of tile
// 1010 round the edge and houses of object 1030 (3 x 2 blocked cells) every
// 12 cells from (6, 6); "plain": floor tiles only.
constexpr uint16_t FLOOR_TILE = 1001;
constexpr uint16_t WALL_TILE = 1010;
constexpr uint16_t HOUSE_OBJECT = 1030;
constexpr uint16_t FLAG_BLOCKED = 1;
constexpr uint16_t FLAG_STOP = 2;
constexpr uint16_t FLAG_EVENT = 3;

// The script's map steps; false with a reason when the step is wrong.
//   map ID GROUP NO WIDTH HEIGHT [town|plain] [A B [KIND]]
//   cell ID X Y TILE OBJECT FLAG
//   grid ID X Y ROW      one row of cells from (X, Y): '.' floor, '#' wall,
//                        'o' house object, 'E' event tile, 'S' stop tile,
//                        '~' water (no tile, blocked), '_' left as it is
bool declareMap(const std::vector<std::string>& w, std::string* why);
bool setCell(const std::vector<std::string>& w, std::string* why);
bool drawGrid(const std::vector<std::string>& w, std::string* why);

// A whole word read as a decimal number; false when it is not one.
bool decimalNumber(const std::string& s, int* out);

ServerMap* findMap(const std::string& id);
ServerMap* findMap(int group, int no);
void forgetMaps();

// The "M" layers text of an area: three '|' fields of ',' separated base-62
// cells in row order; cells outside the map are 0.
std::string areaText(const ServerMap& m, const Area& a);
// The three sums the client computes over the area of its cache once it
// holds the map's cells (flags marked as stored and masked).
void areaSums(const ServerMap& m, const Area& a, int sums[3]);
// The 27 x 27 areas that cover the client's view window around a cell, the
// one that holds the cell first.
std::vector<Area> viewAreas(const ServerMap& m, int x, int y);

}   // namespace ts
