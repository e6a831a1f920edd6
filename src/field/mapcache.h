// The map cache files: one file a map with the three layers of every cell,
// kept in step with the server's checksums and areas, and the strips the
// walk asks for ahead of the player.
#pragma once

#include <array>
#include <cstdint>

// "MAP", format 1, header values a and b, width and height; then the tile,
// object and flag layers of width x height 16-bit cells each, row by row.
struct MAP_FILE_HEADER {
    char magic[3];
    uint8_t format;
    int32_t headerA;
    int32_t headerB;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(MAP_FILE_HEADER) == 20);

constexpr int MAP_FILE_FORMAT = 1;
constexpr int MAP_HEADER_SIZE = 20;
constexpr int MAP_PATH_SIZE = 256;
// Largest map side kept in a cache file: 2048 x 2048 cells make a file of
// 24 MiB. Larger sizes from the server are refused.
constexpr int MAP_SIZE_MAX = 2048;
// readMapArea's and checkMapArea's rectangles: at most 51 x 51 cells.
constexpr int MAP_READ_CELLS = 2601;
// The cells of one layer of a received area.
constexpr int MAP_AREA_CELLS_MAX = 11144;
// checkMapArea's sums cover the first 27 x 27 cells of each layer.
constexpr int MAP_CRC_BYTES = 1458;
// Group whose maps start empty at every map change.
constexpr int MAP_GROUP_VOLATILE = 2;
// Flag cells of a cut map keep 9 bits for the sums, others 12.
constexpr uint16_t MAP_CRC_FLAG_MASK_CUT = 0x1FF;
constexpr uint16_t MAP_CRC_FLAG_MASK = 0xFFF;

// The strips planned ahead of the player: at most two rectangles with
// exclusive ends, and the direction they were planned for.
constexpr int AREA_REQ_MAX = 2;
// How far ahead of the player the strips are looked for, and the length of
// the line scanned.
constexpr int AREA_LOOK_AHEAD = 11;
constexpr int AREA_SCAN_CELLS = 23;
extern std::array<int16_t, AREA_REQ_MAX> areaReqX1, areaReqY1, areaReqX2, areaReqY2;
extern int areaReqNum;
extern int areaReqDir;
// 1 while the walk waits for requested strips.
extern int32_t mapWait;

// The cache file's path of (group, sub number, map number) into out; 0 when
// a number is negative or the path does not fit (out then empty).
int makeMapPath(int group, int subNo, int no, char* out, int size);
// 1 when a new file was created, 0 when one was there (kept or replaced) or
// for map number 0, -1 when writing failed.
int openMapFile(int subNo, int group, int no, int width, int height, int headerA, int headerB);
// 0, or -1 when the file cannot be written.
int writeBlankMapFile(const char* path, int headerA, int headerB, int width, int height);
// Writes a received area (exclusive ends; (x2 - x1) * (y2 - y1) cells in row
// order in each array) clipped to the map; marks the flag cells with 0xC000
// in place and copies them into the view of the current map. -1 when the
// file does not exist.
int writeMapArea(int group, int no, int x1, int y1, int x2, int y2, const uint16_t* tiles, const uint16_t* objects,
                 uint16_t* flags);
// Reads a rectangle (at most 51 x 51 cells, exclusive ends) of the map's
// cache file into the three arrays (2601 cells each, zeroed first, row
// stride x2 - x1); -1 when the file does not exist (arrays untouched) or the
// rectangle is too large.
int readMapArea(int group, int no, int x1, int y1, int x2, int y2, uint16_t* tiles, uint16_t* objects, uint16_t* flags);
uint16_t calcMapCrc(const uint8_t* bytes, int count);
// 1 when the three sums match the cached area of the current group; else
// sends "M" for it and returns 0. A rectangle of no cells or more than 2601
// is refused (0, nothing sent).
int checkMapArea(int group, int no, int x1, int y1, int x2, int y2, int tileSum, int objectSum, int flagSum);
// Plans the strips that the coming step in dir needs; 1 when there is one.
int planAreaRequests(int dir);
// Before a step batch whose first step goes in dir: sends "M" for the
// planned strips and makes the walk wait for them.
void requestAreas(int dir);
