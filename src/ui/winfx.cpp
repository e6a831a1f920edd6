/*
 * Runs the box that grows before a window opens, and builds frames out of nine tile pieces.
 * startWindowOpenEffect makes a task that enlarges its box on each run, calls openWindow at the
 * end and deletes itself. createFrameTask makes one that grows alike but stays alive: it passes
 * from FRAME_OPENING to an open state, where it sets ready and, for styles from 0 up, draws its
 * frame again on each run. Both keep their progress in the task's yobi record.
 */
#include "ui/winfx.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/action.h"
#include "core/log.h"
#include "graphics/displist.h"
#include "sound/sound.h"
#include "ui/mouse.h"
#include "ui/window.h"

namespace {

constexpr int FX_PRIO = 212;
constexpr int FX_TASK_PRIO = 3;
constexpr int SE_OPEN = 56;
constexpr int FRAME_CENTRE_COLOR = (int)0x80FFFFFF;

struct FRAME_STYLE_ROW {
    int tileBase, tileW, tileH, spriteParam;
};
// Indexed by style. Rows come in pairs that differ only in spriteParam: 0 and 2, 1 and 3, then 4
// and 5, 6 and 7, 8 and 9. Rows 0 to 3 have 64 by 48 tiles, the size that snapping rounds to.
constexpr std::array<FRAME_STYLE_ROW, FRAME_STYLE_COUNT> kFrameStyles{{
    {22620, 64, 48, 1},
    {22630, 64, 48, 1},
    {22620, 64, 48, 0},
    {22630, 64, 48, 0},
    {245300, 74, 54, 1},
    {245300, 74, 54, 0},
    {245310, 74, 54, 1},
    {245310, 74, 54, 0},
    {245380, 74, 54, 1},
    {245380, 74, 54, 0},
}};

// Tile pieces, from the tile base.
enum TilePiece : int {
    // The order is used in arithmetic: three rows of three, left to right, so drawTileGrid can add
    // 0, 1 or 2 to a row's first piece.
    TILE_TOP_LEFT,
    TILE_TOP,
    TILE_TOP_RIGHT,
    TILE_LEFT,
    TILE_CENTRE,
    TILE_RIGHT,
    TILE_BOTTOM_LEFT,
    TILE_BOTTOM,
    TILE_BOTTOM_RIGHT,
};

void queueGrowingBox(int cx, int cy, int halfW, int halfH)
{
    addDispBox(cx - halfW, cy - halfH, cx + halfW, cy + halfH, FX_PRIO, 0, 0);
}

// One part of a tile (srcX, srcY in the tile's own, centred coordinates)
// with its top-left corner at (x, y).
void queueTilePart(int graphic, int x, int y, int srcX, int srcY, int w, int h, int prio, int color)
{
    DRAW_ATTR a = defaultDrawAttr();
    std::memcpy(a.color, &color, sizeof a.color);
    a.srcX = (int16_t)srcX;
    a.srcY = (int16_t)srcY;
    a.srcW = (int16_t)w;
    a.srcH = (int16_t)h;
    a.partOnly = 1;
    addDispSpriteRec(x, y, prio, graphic, 0, 1, &a);
}

void drawTileGrid(const FRAME_TASK_WORK& f)
{
    // A 256 by 144 frame of 64 by 48 tiles has 4 columns and 3 rows, and its last tile is piece 6
    // + 2, the bottom right. With a single row or column the first case wins, so only top or left
    // pieces are drawn.
    int rows = f.h / f.tileH, cols = f.w / f.tileW;
    for (int i = 0; i < rows; i++) {
        int rowBase = i == 0 ? TILE_TOP_LEFT : i == rows - 1 ? TILE_BOTTOM_LEFT : TILE_LEFT;
        for (int j = 0; j < cols; j++) {
            int piece = rowBase + (j == 0 ? 0 : j == cols - 1 ? 2 : 1);
            addDispSprite(f.x + f.tileW / 2 + f.tileW * j, f.y + f.tileH / 2 + f.tileH * i, FX_PRIO, f.tileBase + piece,
                          f.spriteParam, nullptr);
        }
    }
}

}   // namespace

ACTION* startWindowOpenEffect(int x, int y, int w, int h, int id, int flags, int mode, ACTION** handle)
{
    playSe(SE_OPEN, 320);
    ACTION* t = GetAction(FX_TASK_PRIO, sizeof(OPEN_FX_WORK));
    if (!t) {
        if (handle)
            *handle = nullptr;
        // Without a task the window opens at once, so a null return does not mean that it failed
        // to open.
        openWindow(id);
        return nullptr;
    }
    t->func = runWindowOpenEffect;
    t->dispPrio = FX_PRIO;
    t->flags |= ACT_NO_SPRITE | ACT_DISP_PARAM1;
    auto* fx = static_cast<OPEN_FX_WORK*>(t->yobi);
    fx->id = (int16_t)id;
    fx->fullW = w;
    fx->fullH = h;
    fx->cx = x + w / 2;
    fx->cy = y + h / 2;
    fx->flags = flags & 1;
    fx->handle = handle;
    // A bar starts at full width and grows in height only; a point grows both ways. In any other
    // mode the box has no size, yet the window opens after the same number of runs. The divisions
    // drop their remainder, so the last box can fall a little short.
    if (mode == OPEN_FX_BAR) {
        fx->halfW = w / 2;
        fx->stepY = (h / 2) / OPEN_FX_STEPS;
    } else if (mode == OPEN_FX_POINT) {
        fx->stepX = (w / 2) / OPEN_FX_STEPS;
        fx->stepY = (h / 2) / OPEN_FX_STEPS;
    }
    return t;
}

void runWindowOpenEffect(ACTION* task)
{
    auto* fx = static_cast<OPEN_FX_WORK*>(task->yobi);
    queueGrowingBox(fx->cx, fx->cy, fx->halfW, fx->halfH);
    fx->halfW += fx->stepX;
    fx->halfH += fx->stepY;
    if (fx->step >= OPEN_FX_STEPS) {
        openWindow(fx->id);
        deleteAction(task);
        if (fx->handle)
            *fx->handle = nullptr;
    }
    fx->step++;
}

ACTION* createFrameTask(int x, int y, int w, int h, int style, int snap)
{
    if (style < FRAME_STYLE_BAR || style >= FRAME_STYLE_COUNT) {
        logOnce("createFrameTask: style %d", style);
        return nullptr;
    }
    ACTION* t = GetAction(FX_TASK_PRIO, sizeof(FRAME_TASK_WORK));
    if (!t)
        return nullptr;
    t->func = runFrameTask;
    t->dispPrio = FX_PRIO;
    t->flags |= ACT_NO_SPRITE | ACT_DISP_PARAM1;
    t->state = FRAME_OPENING;
    auto* f = static_cast<FRAME_TASK_WORK*>(t->yobi);
    f->style = (int16_t)style;
    // Negative styles have no table row; they neither snap nor draw tiles.
    if (style >= 0) {
        const FRAME_STYLE_ROW& r = kFrameStyles[style];
        f->tileBase = r.tileBase;
        f->tileW = r.tileW;
        f->tileH = r.tileH;
        f->spriteParam = r.spriteParam;
        f->snap = snap;
        if (snap) {
            // Rounds up to whole tiles: 200 by 100 becomes 256 by 144. This precedes the centre
            // and the steps, so the box grows towards the rounded size.
            w = (w + 63) / 64 * 64;
            h = (h + 47) / 48 * 48;
        }
    }
    f->x = x;
    f->y = y;
    f->w = w;
    f->h = h;
    f->cx = x + w / 2;
    f->cy = y + h / 2;
    if (style == FRAME_STYLE_POINT) {
        f->stepX = w / 20;
    } else {
        f->halfW = w / 2;
    }
    f->stepY = (h / 2) / OPEN_FX_STEPS;
    return t;
}

void runFrameTask(ACTION* task)
{
    auto* f = static_cast<FRAME_TASK_WORK*>(task->yobi);
    switch (task->state) {
    case FRAME_OPENING:
        queueGrowingBox(f->cx, f->cy, f->halfW, f->halfH);
        f->halfW += f->stepX;
        f->halfH += f->stepY;
        if (f->step >= OPEN_FX_STEPS)
            task->state = f->style < 0 ? FRAME_OPEN_PLAIN : FRAME_OPEN_TILED;
        f->step++;
        break;
    case FRAME_OPEN_PLAIN: f->ready = 1; break;
    case FRAME_OPEN_TILED:
        // Whole tiles fill only a snapped frame; otherwise the pieces are cut to size.
        if (f->style <= 3 && f->snap)
            drawTileGrid(*f);
        else
            drawWindowFrame(f->tileBase, f->x, f->y, f->w, f->h, FX_PRIO, -1, FRAME_CENTRE_COLOR, f->tileW, f->tileH);
        f->ready = 1;
        break;
    default: break;
    }
}

void drawWindowFrame(int b, int x, int y, int w, int h, int prio, int ce, int cc, int tw, int th)
{
    if (tw <= 0 || th <= 0 || w <= 0 || h <= 0)
        return;
    // Corners shrink when two do not fit: with w 101 and tw 64, lw is 50 and rw 51. right is then
    // 64 - 32 - 51 = -19, so the right-hand pieces show the outer 51 columns of their tile.
    int lw = tw, rw = tw, tt = th, bh = th;
    if (w < 2 * tw) {
        lw = w / 2;
        rw = w - w / 2;
    }
    if (h < 2 * th) {
        tt = h / 2;
        bh = h - h / 2;
    }
    int left = -tw / 2, top = -th / 2;
    int right = tw - tw / 2 - rw, bottom = th - th / 2 - bh;

    queueTilePart(b + TILE_TOP_LEFT, x, y, left, top, lw, tt, prio, ce);
    queueTilePart(b + TILE_TOP_RIGHT, x + w - rw, y, right, top, rw, tt, prio, ce);
    queueTilePart(b + TILE_BOTTOM_LEFT, x, y + h - bh, left, bottom, lw, bh, prio, ce);
    queueTilePart(b + TILE_BOTTOM_RIGHT, x + w - rw, y + h - bh, right, bottom, rw, bh, prio, ce);

    for (int pos = tt; pos < h - bh; pos += th) {
        int ph = std::min(th, h - bh - pos);
        queueTilePart(b + TILE_LEFT, x, y + pos, left, top, lw, ph, prio, ce);
        queueTilePart(b + TILE_RIGHT, x + w - rw, y + pos, right, top, rw, ph, prio, ce);
    }
    // The last piece is cut to what is left: with w 200 and tw 64, pieces start at 64 and 128 and
    // are 64 and 8 wide.
    for (int pos = lw; pos < w - rw; pos += tw) {
        int pw = std::min(tw, w - rw - pos);
        queueTilePart(b + TILE_TOP, x + pos, y, left, top, pw, tt, prio, ce);
        queueTilePart(b + TILE_BOTTOM, x + pos, y + h - bh, left, bottom, pw, bh, prio, ce);
    }
    // The centre covers the whole area, edges included, in its own colour cc.
    for (int py = 0; py < h; py += th)
        for (int px = 0; px < w; px += tw)
            queueTilePart(b + TILE_CENTRE, x + px, y + py, left, top, std::min(tw, w - px), std::min(th, h - py), prio,
                          cc);
}

int isMouseInRect(int x0, int y0, int x1, int y1, int prio)
{
    // x1 and y1 lie outside, so rectangles that share an edge do not both hit.
    if (mouse.x < x0 || mouse.x >= x1 || mouse.y < y0 || mouse.y >= y1)
        return 0;
    // A negative prio asks for the test alone, without the highlight.
    if (prio >= 0)
        addDispBox(x0, y0, x1, y1, prio, hoverBlinkColor, 0);
    return 1;
}
