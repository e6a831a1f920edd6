// The map cache files: one file a map with the three layers of every cell,
// kept in step with the server's checksums and areas, and the strips the
// walk asks for ahead of the player.
#pragma once

#include <cstdint>

// Reads a rectangle (at most 51 x 51 cells, exclusive ends) of the map's
// cache file into the three arrays (2601 cells each, row stride x2 - x1);
// -1 when the file does not exist.
int readMapArea(int group, int no, int x1, int y1, int x2, int y2, uint16_t* tiles, uint16_t* objects,
                uint16_t* flags);
