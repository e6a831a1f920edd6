/*
 * Turns the window's tiles, objects and flags into a grid of free, blocked and kept cells, then
 * searches that grid for a walk to the clicked cell. makePassGrid fills the grid, and the search
 * reads it back through isBlockedCell alone, so the grid must be rebuilt after a layer changes and
 * before findRoute runs. findRoute moves a RouteWalk greedily toward the goal, then tries straight
 * runs, and writes each step into the shared arrays counted by routeNum. popRouteStep takes steps
 * off the front of that queue.
 */
#include "field/pass.h"

#include <cstdlib>

#include "core/mapview.h"
#include "graphics/sprmgr.h"

namespace {

// Cell numbers that block or keep a cell free without a graphic lookup.
bool isBlockingNo(int n) { return n == 2 || n == 5 || n == 6 || n == 9 || n == 10; }
constexpr int KEEP_FREE_NO = 4;
// From here on a number is looked up as a graphic; 80 to 999 have no effect on the grid.
constexpr int GRAPHIC_FIRST = 1000;
constexpr int LOW_GRAPHIC_FIRST = 60, LOW_GRAPHIC_LAST = 79;
// Attribute values (the graphic's value modulo 100).
constexpr int HIT_BLOCK = 0, HIT_KEEP_FREE = 2;

// The hit value is stored by index, so the number is translated first.
int graphicHit(int number)
{
    int index;
    getGraphicIndex(number, &index);
    int16_t hit;
    getGraphicHit(index, &hit);
    return hit;
}

// PASS_KEPT wins in either order: a kept mark overwrites a block, and a later block is skipped. A
// cell with tile 2 and object 4 ends up walkable.
void blockCell(uint16_t* cell)
{
    if (*cell != PASS_KEPT)
        *cell = PASS_BLOCKED;
}

// The effect of a floor tile or a map object that has no footprint.
void applyCellNo(int n, uint16_t* cell)
{
    if (n >= LOW_GRAPHIC_FIRST && n <= LOW_GRAPHIC_LAST) {
        int hit = graphicHit(n);
        if (hit == HIT_BLOCK)
            blockCell(cell);
        else if (hit == HIT_KEEP_FREE)
            *cell = PASS_KEPT;
    } else if (isBlockingNo(n)) {
        blockCell(cell);
    } else if (n == KEEP_FREE_NO) {
        *cell = PASS_KEPT;
    }
}

// A large object covers its footprint: from its cell along +x and along -y.
void applyFootprint(int o, int c, int r, int w, uint16_t* grid)
{
    int index;
    getGraphicIndex(o, &index);
    int16_t hit;
    getGraphicHit(index, &hit);
    // Other hit values mark nothing, so the footprint is not even fetched.
    if (hit != HIT_BLOCK && hit != HIT_KEEP_FREE)
        return;
    uint8_t fx, fy;
    getGraphicFootprint(index, &fx, &fy);
    // Both loops clip at the window edge; without the column test a wide object would run on into
    // the next row. With w 10, c 8, r 1 and a 3 by 3 footprint, only columns 8 and 9 of rows 1 and
    // 0 are marked.
    for (int j = 0; j < fy && r - j >= 0; j++) {
        for (int i = 0; i < fx && c + i < w; i++) {
            uint16_t* cell = &grid[(r - j) * w + c + i];
            if (hit == HIT_BLOCK)
                blockCell(cell);
            else
                *cell = PASS_KEPT;
        }
    }
}

// Window size in cells, or false when it holds no cell or more than the
// layers do.
bool windowSize(int x1, int y1, int x2, int y2, int* w, int* h)
{
    *w = x2 - x1;
    *h = y2 - y1;
    // The sizes are written even on failure. The upper limit keeps the callers' loops over w * h
    // inside the layers.
    return *w >= 1 && *h >= 1 && *w <= VIEW_SIZE && *h <= VIEW_SIZE;
}

int dirOfOffset(int dx, int dy)
{
    for (int d = 0; d < 8; d++)
        if (dirOffset[d].dx == dx && dirOffset[d].dy == dy)
            return d;
    return -1;
}

int sign(int v) { return (v > 0) - (v < 0); }

// The search's walker: the cell reached and the last step added.
struct RouteWalk {
    int px, py;
    // The last step, or 0, 0 when there is none to merge with.
    int lx, ly;
    // Tells a full queue from a merge, since addRouteStep returns false for both.
    bool full;
};

// Cells outside the window count as blocked, so a route cannot leave it.
bool freeCell(int x, int y) { return isBlockedCell(x, y) == 0; }

// Stores the walker's current cell, so the caller must move the walker first.
bool appendStep(RouteWalk& w, int dir)
{
    if (routeNum >= ROUTE_MAX) {
        w.full = true;
        return false;
    }
    routeDir[routeNum] = (int16_t)dir;
    routeX[routeNum] = (int16_t)w.px;
    routeY[routeNum] = (int16_t)w.py;
    routeNum++;
    return true;
}

// Adds the step (dx, dy) of direction dir, merging two straight steps at a
// right angle into one diagonal when its corner cells are free. Returns
// true when the step was appended, false when merged (or the queue full).
bool addRouteStep(RouteWalk& w, int dx, int dy, int dir)
{
    int sx = w.lx + dx, sy = w.ly + dy;
    // Only two straight steps at a right angle pass this test: (1, 0) and (0, 1) sum to (1, 1),
    // while a diagonal plus any step gives a 0 or a 2 in some component.
    if ((w.lx != 0 || w.ly != 0) && (dx != 0 || dy != 0) && std::abs(sx) == 1 && std::abs(sy) == 1 && routeNum > 0) {
        int b = dirOfOffset(sx, sy);
        // The cell before the last step, where the merged diagonal starts.
        int ox = w.px - w.lx, oy = w.py - w.ly;
        // The directions on either side of a diagonal lead to its two corner cells; & 7 wraps 7 +
        // 1 to 0.
        const DIR_OFFSET& s1 = dirOffset[(b + 1) & 7];
        const DIR_OFFSET& s2 = dirOffset[(b + 7) & 7];
        if (freeCell(ox + s1.dx, oy + s1.dy) && freeCell(ox + s2.dx, oy + s2.dy)) {
            w.px += dx;
            w.py += dy;
            // Rewrites the last queued step in place, so routeNum does not grow.
            routeDir[routeNum - 1] = (int16_t)b;
            routeX[routeNum - 1] = (int16_t)w.px;
            routeY[routeNum - 1] = (int16_t)w.py;
            w.lx = sx;
            w.ly = sy;
            return false;
        }
    }
    w.px += dx;
    w.py += dy;
    w.lx = dx;
    w.ly = dy;
    return appendStep(w, dir);
}

bool nearDirection(int d, int d0)
{
    // The masked difference wraps around the circle: d 0 against d0 7 gives -7 & 7 = 1, a
    // neighbour.
    int diff = (d - d0) & 7;
    return diff == 0 || diff == 1 || diff == 7;
}

// One greedy step toward the goal; false ends the greedy phase.
bool greedyStep(RouteWalk& w, int gx, int gy, int d0)
{
    int dc = getDirection((float)(gx - w.px), (float)(gy - w.py));
    // Each call's net move stays within one direction of d0, so the walker cannot circle; once the
    // goal lies outside that range the greedy phase is over.
    if (!nearDirection(dc, d0))
        return false;
    // The direct way is tried first, then its two neighbours.
    const int candidates[3] = {dc, (dc + 1) & 7, (dc + 7) & 7};
    int d = -1;
    for (int c : candidates) {
        if (!nearDirection(c, d0))
            continue;
        int nx = w.px + dirOffset[c].dx, ny = w.py + dirOffset[c].dy;
        if (freeCell(nx, ny)) {
            d = c;
            break;
        }
        // A blocked goal straight ahead ends the phase here, so the walker stops beside it and
        // does not sidestep.
        if (nx == gx && ny == gy && c % 2 == 0)
            return false;
    }
    if (d < 0)
        return false;
    const DIR_OFFSET& o = dirOffset[d];
    if (d % 2 == 0) {
        addRouteStep(w, o.dx, o.dy, d);
        return true;
    }
    // Odd directions are diagonal, and both corner cells decide whether the diagonal may be taken.
    int d1 = (d + 1) & 7, d2 = (d + 7) & 7;
    bool free1 = freeCell(w.px + dirOffset[d1].dx, w.py + dirOffset[d1].dy);
    bool free2 = freeCell(w.px + dirOffset[d2].dx, w.py + dirOffset[d2].dy);
    if (!free1 && !free2)
        return false;
    if (free1 && free2) {
        addRouteStep(w, o.dx, o.dy, d);
        return true;
    }
    // Around the blocked corner: two straight steps through the free side.
    int first = free1 ? d1 : d2;
    const DIR_OFFSET& f = dirOffset[first];
    // Forgetting the first step makes the second one skip the merge test and be appended by
    // itself.
    if (addRouteStep(w, f.dx, f.dy, first))
        w.lx = w.ly = 0;
    // What is left of the diagonal: (1, 1) after (1, 0) leaves (0, 1).
    int rx = o.dx - f.dx, ry = o.dy - f.dy;
    addRouteStep(w, rx, ry, getCellDirection(0, 0, rx, ry));
    return true;
}

// Straight steps along one axis while the cells are free; never merged.
void straightFinish(RouteWalk& w, int gx, int gy, bool alongX)
{
    int s = alongX ? sign(gx - w.px) : sign(gy - w.py);
    int dir = alongX ? (s > 0 ? 2 : 6) : (s > 0 ? 4 : 0);
    // One cell at a time cannot jump past the goal, so s stays right throughout. A queue that
    // fills up here keeps its steps, unlike in the greedy phase.
    while (s != 0 && (alongX ? w.px != gx : w.py != gy) && routeNum < ROUTE_MAX) {
        int nx = w.px + (alongX ? s : 0), ny = w.py + (alongX ? 0 : s);
        if (!freeCell(nx, ny))
            break;
        w.px = nx;
        w.py = ny;
        appendStep(w, dir);
    }
}

}   // namespace

void buildPassGrid(int x1, int y1, int x2, int y2, const uint16_t* tiles, const uint16_t* objects,
                   const uint16_t* flags, uint16_t* grid)
{
    // Clears the whole grid, also beyond the window, so an unusable window leaves every cell free.
    for (int i = 0; i < VIEW_CELLS; i++)
        grid[i] = PASS_FREE;
    int w, h;
    if (!windowSize(x1, y1, x2, y2, &w, &h))
        return;
    int cells = w * h;
    for (int i = 0; i < cells; i++) {
        int t = remapTileNo(tiles[i]);
        if (t >= GRAPHIC_FIRST) {
            int hit = graphicHit(t);
            if (hit == HIT_BLOCK)
                blockCell(&grid[i]);
            else if (hit == HIT_KEEP_FREE)
                grid[i] = PASS_KEPT;
        } else if (t == 0) {
            // Without the flag an empty tile stays free for now; the object pass below blocks it
            // if no object stands there either.
            if (flags[i] & FLAG_FROM_SERVER)
                blockCell(&grid[i]);
        } else {
            applyCellNo(t, &grid[i]);
        }
    }
    // Runs after all tiles, because a footprint reaches cells other than its own.
    for (int r = 0; r < h; r++) {
        for (int c = 0; c < w; c++) {
            int i = r * w + c;
            int o = remapTileNo(objects[i]);
            if (o >= GRAPHIC_FIRST)
                applyFootprint(o, c, r, w, grid);
            else
                applyCellNo(o, &grid[i]);
            // Tests the raw layer values, not the remapped ones, and spares cells a footprint has
            // already marked.
            if (tiles[i] == 0 && objects[i] == 0 && grid[i] == PASS_FREE)
                grid[i] = PASS_BLOCKED;
            // Written directly and not through blockCell, so it also overrides a kept mark set so
            // far.
            if ((flags[i] & FLAG_KIND_MASK) == FLAG_BLOCKED)
                grid[i] = PASS_BLOCKED;
        }
    }
}

void makePassGrid(int x1, int y1, int x2, int y2, const uint16_t* tiles, const uint16_t* objects, const uint16_t* flags,
                  uint16_t* grid)
{
    if (mapKind != MAP_KIND_CUT) {
        buildPassGrid(x1, y1, x2, y2, tiles, objects, flags, grid);
        return;
    }
    for (int i = 0; i < VIEW_CELLS; i++)
        grid[i] = PASS_FREE;
    int w, h;
    if (!windowSize(x1, y1, x2, y2, &w, &h))
        return;
    for (int i = 0; i < w * h; i++)
        if (flags[i] & FLAG_CUT_BLOCK)
            grid[i] = PASS_BLOCKED;
}

void rebuildPassGrid()
{
    makePassGrid(viewX1, viewY1, viewX2, viewY2, viewTiles.data(), viewObjects.data(), viewFlags.data(),
                 passGrid.data());
}

int isBlockedCell(int x, int y)
{
    int i = viewIndex(x, y);
    // The index test comes first, so a cell outside the window is never looked up.
    return i < 0 || passGrid[i] == PASS_BLOCKED;
}

int getCellDirection(int x1, int y1, int x2, int y2) { return getDirection((float)(x2 - x1), (float)(y2 - y1)); }

// Shifts the later steps down one place. The old last entry stays in the arrays; only routeNum
// says what is valid.
void popRouteStep()
{
    if (routeNum <= 0)
        return;
    for (int i = 1; i < routeNum; i++) {
        routeDir[i - 1] = routeDir[i];
        routeX[i - 1] = routeX[i];
        routeY[i - 1] = routeY[i];
    }
    routeNum--;
}

void findRoute()
{
    pendingFaceDir = -1;
    int gx = routeGoalX, gy = routeGoalY;
    RouteWalk w{playerGridX, playerGridY, 0, 0, false};
    // Already on the goal: the queue is left as it was, since routeNum is cleared only below.
    if (w.px == gx && w.py == gy)
        return;
    // Fixed for the whole greedy phase, as the axis that greedyStep may not stray from.
    int d0 = getCellDirection(w.px, w.py, gx, gy);
    routeNum = 0;
    while (w.px != gx || w.py != gy) {
        // A route too long for the queue is dropped whole, not cut short.
        if (routeNum >= ROUTE_MAX || w.full) {
            routeNum = 0;
            return;
        }
        if (!greedyStep(w, gx, gy, d0))
            break;
    }
    // The step that reaches the goal can itself overflow the queue and end the loop, so full is
    // tested once more.
    if (w.full) {
        routeNum = 0;
        return;
    }
    straightFinish(w, gx, gy, true);
    straightFinish(w, gx, gy, false);
    // The walk ends short of the goal, so the player is to turn toward it; with no steps queued no
    // direction is set.
    if (routeNum > 0 && (w.px != gx || w.py != gy))
        pendingFaceDir = (int16_t)getCellDirection(w.px, w.py, gx, gy);
}
