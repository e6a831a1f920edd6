// Surfaces of the display: plain RGB565 memory with a source colour key, and
// the blits the game uses on them (fill, copy, keyed copy, mirrored and
// stretched copy). Every blit is clipped to both surfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

struct Rect {
    int left, top, right, bottom;   // right and bottom exclusive
};

// Write the pixels only through lockSurface (or the blits): keyed blits keep
// the runs of non-key pixels of a source and renew them after such a write.
struct Surface {
    int width = 0;
    int height = 0;
    int pitch = 0;   // bytes per row
    uint16_t* pixels = nullptr;
    uint16_t colorKey = 0;   // source colour key of keyed blits
    bool texture = false;    // made for a device (modes 2 to 4)
    int locks = 0;
    uint32_t version = 0;   // moves with every write through the layer
    std::vector<uint16_t> mem;
    // The key runs as of runsVersion: per row [start, end) pairs.
    uint32_t runsVersion = ~0u;
    uint16_t runsKey = 0;
    std::vector<uint32_t> rowRuns;   // height + 1 indexes into runs (pairs)
    std::vector<uint16_t> runs;
    // A left-right mirrored copy for mirrored blits, as of mirrorVersion.
    std::unique_ptr<Surface> mirror;
    uint32_t mirrorVersion = ~0u;
};

// The surface mirrored left-right (column x is the source's width-1-x),
// made again when the surface changed.
Surface* mirrorOf(Surface* s);

// The runs of non-key pixels of every row, made again when the surface or
// its key changed.
void updateKeyRuns(Surface* s);
inline void touchSurface(Surface* s)
{
    if (s)
        s->version++;
}

// Results of the blits and locks.
enum : int {
    SURF_OK = 0,
    SURF_ERR_INVALID = -1,   // no surface, or nothing sensible to do
    SURF_ERR_BUSY = -2,      // a lock is held
};

// Null when the size is not positive or too large.
Surface* createSurface(int width, int height, bool texture = false);
void releaseSurface(Surface* s);

// Gives the pixels and the pitch in bytes.
int lockSurface(Surface* s, uint16_t** pixels, int* pitchBytes);
void unlockSurface(Surface* s);
void setColorKey(Surface* s, uint16_t key);
// True when the host took the surface's memory away (never here, but a test
// can say so through the capabilities).
bool surfaceLost(const Surface* s);

// Fills a rectangle (null: the whole surface), clipped.
int fillRect(Surface* dst, const Rect* r, uint16_t color);
// Copies srcRect (null: the whole source) to (x, y); keyed skips the
// source's colour-key pixels.
int bltCopy(Surface* dst, int x, int y, Surface* src, const Rect* srcRect, bool keyed);
// Copies srcRect into dstRect, stretching with point sampling and mirroring
// as asked. The mapping is that of the whole rectangles before clipping.
int bltStretch(Surface* dst, const Rect& dstRect, Surface* src, const Rect& srcRect, bool keyed, bool mirrorX,
               bool mirrorY);

// One row of a keyed copy: pixels equal to key keep the destination.
void keyedRow(uint16_t* dst, const uint16_t* src, int n, uint16_t key);

}   // namespace plat
