/*
 * Collects what a frame shows as entries with a priority, sorts them and draws them in order. The
 * addDisp functions and addTaskSprites fill dispList and a parallel array of sort keys,
 * sortDispList adds the wave and particle entries and orders the keys, and drawDispList sends each
 * entry to its drawing routine by kind. Only the keys move, so the entry numbers handed out stay
 * valid. Water graphics raise waveFlag, which brings in the wave effect: the picture drawn so far
 * is shifted in strips by waveTbl.
 */
#include "graphics/displist.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/action.h"
#include "core/frame.h"
#include "core/mapview.h"
#include "graphics/blit.h"
#include "graphics/colortable.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/hooks.h"
#include "graphics/primitives.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"
#include "graphics/state.h"

// One full wave in 64 steps with a peak of 12 rows; the length must stay 64 because drawWave wraps
// the index with & 63.
const int waveTbl[64] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10, 10, 11, 11, 11, 12, 12, 12, 11, 11, 11,  10,
    9,   9,   8,   7,   6,   5,   4,   3,   2,   1,   0,  -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -10,
    -11, -11, -11, -12, -12, -12, -11, -11, -11, -10, -9, -9, -8, -7, -6, -5, -4, -3, -2, -1,
};

// The text queue hands its chains to the list (the reset installs it).
bool queueTextChain(TEXT_ITEM* first, int priority) { return addDispCallback(first, priority) >= 0; }

namespace {

// Compares bitmap numbers, so a graphic number has to be mapped before the test.
bool isWater(int bmp) { return bmp >= 3096 && bmp <= 3105; }

// Stores one entry; the number is already checked and mapped.
int store(int x, int y, int prio, int bmp, int pickNo, const DRAW_ATTR* attr)
{
    if (dispCount >= MAX_DISP || dispCount < 0)
        return -2;
    int n = dispCount;
    dispSortKeys[n] = {(int16_t)n, (uint8_t)prio};
    DISP_ENTRY& e = dispList[n];
    e.x = x;
    e.y = y;
    e.bmpNo = bmp;
    e.owner = nullptr;
    e.pickNo = pickNo;
    e.attr = attr ? *attr : defaultDrawAttr();
    e.kind = e.attr.partOnly == 1 ? DISP_SPRITE_PART : DISP_SPRITE;
    if (isWater(bmp))
        waveFlag = 1;
    dispCount++;
    return n;
}

int storeSpecial(int x, int y, int prio, uint8_t kind, void* owner)
{
    int n = store(x, y, prio, -1, 0, nullptr);
    if (n >= 0) {
        dispList[n].kind = kind;
        dispList[n].owner = owner;
    }
    return n;
}

uint32_t colorWord(const DRAW_ATTR& a)
{
    return (uint32_t)a.color[0] | (uint32_t)a.color[1] << 8 | (uint32_t)a.color[2] << 16 | (uint32_t)a.color[3] << 24;
}

// A box entry: the rectangle packed in x and y, the style in the colour word.
void drawDispBox(const DISP_ENTRY& e, int colorWord)
{
    // The casts to int16_t restore the sign: a high half of 0xFFFB comes back as -5.
    int x1 = (int16_t)(e.x >> 16), y1 = (int16_t)(e.y >> 16);
    int x2 = (int16_t)(e.x & 0xFFFF), y2 = (int16_t)(e.y & 0xFFFF);
    uint32_t c = (uint32_t)colorWord;
    if (c & 0x20000000)
        drawBox(x1, y1, x2, y2, c, 0);
    else if (c & 0x10000000)
        drawBox(x1, y1, x2, y2, c, 1);
    else if (c & 0x40000000)
        drawBox(x1, y1, x2, y2, c, 2);
}

void drawSpriteEntry(DISP_ENTRY& e)
{
    if (e.bmpNo < 0 || e.bmpNo >= maxGraphics || !spriteSurface)
        return;
    checkSpritePal(&e);
    if (!loadSpriteSurface(e.bmpNo))
        return;
    SPRITE_SURFACE& s = spriteSurface[e.bmpNo];
    if (e.kind == DISP_SPRITE) {
        // A whole sprite takes its rectangle from the loaded surface, so this must follow the
        // load; a part keeps the rectangle from its attributes.
        e.attr.srcX = 0;
        e.attr.srcY = 0;
        e.attr.srcW = s.width;
        e.attr.srcH = s.height;
    }
    int sx = e.attr.srcX, sy = e.attr.srcY, w = e.attr.srcW, h = e.attr.srcH;
    if (sx + w < 0 || sy + h < 0 || sx > s.width || sy > s.height)
        return;
    // A part that starts left of the graphic loses the empty columns and moves right by as many:
    // srcX -10 with width 64 gives width 54 and x + 10. The entry's own position changes while
    // srcX stays, so draw an entry only once.
    if (sx < 0) {
        w += sx;
        e.x -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        e.y -= sy;
        sy = 0;
    }
    if (sx + w > s.width)
        w = s.width - sx;
    if (sy + h > s.height)
        h = s.height - sy;
    if (w <= 0 || h <= 0)
        return;
    const ACTION* task = static_cast<const ACTION*>(e.owner);
    // Scaling comes from the owning task; entries added without one are drawn at full size.
    bool scaled = e.kind <= DISP_SPRITE_PART && task && (task->scaleX != 1.0f || task->scaleY != 1.0f);
    // Text owners never reach here: only sprites carry a task owner.
    uint8_t flags = e.attr.drawFlags;
    uint32_t color = colorWord(e.attr);
    for (SURFACE_PIECE* p = s.firstPiece; p; p = p->next) {
        // Marked before the overlap test, so pieces outside the visible part also count as used in
        // this frame.
        p->lastUsed = (uint32_t)drawFrameCount;
        if (p->pieceX + PIECE_W < sx || p->pieceX > sx + w || p->pieceY + PIECE_H < sy || p->pieceY > sy + h)
            continue;
        if (!drawSpritePieces(&e, p))
            continue;
        BLT_RECT r;
        // Cuts the piece to the wanted part. With sx 80 and a piece at 64, left is 16 and the
        // unmirrored dx is 64 + 16 - 80 = 0, so the part begins exactly at e.x.
        r.left = p->pieceX < sx ? sx - p->pieceX : 0;
        r.right = p->pieceX + PIECE_W > sx + w ? sx + w - p->pieceX : PIECE_W;
        r.top = p->pieceY < sy ? sy - p->pieceY : 0;
        r.bottom = p->pieceY + PIECE_H > sy + h ? sy + h - p->pieceY : PIECE_H;
        // Mirroring also reverses the order of the pieces: in a whole sprite 100 wide, the piece
        // at 64 has right 36 and lands at 100 - 64 - 36 = 0.
        int dx = (flags & DRAW_MIRROR_X) ? s.width - p->pieceX - r.right + sx : p->pieceX + r.left - sx;
        int dy = (flags & DRAW_MIRROR_Y) ? s.height - p->pieceY - r.bottom + sy : p->pieceY + r.top - sy;
        int res;
        if (!scaled)
            res = bltPiece(e.x + dx, e.y + dy, &r, p->surface, flags, color);
        else
            res = bltPieceScaled(e.x + (int)(dx * task->scaleX), e.y + (int)(dy * task->scaleY), &r, task->scaleX,
                                 task->scaleY, p->surface, flags, color);
        if (res == plat::SURF_ERR_BUSY)
            surfaceBusy = 1;
    }
    // Tells ageColorCache, run after the list, that this table is in use.
    if (s.colorTable)
        s.colorTable->age = 0;
}

// The wave effect of wave floors, which the field reports.
bool onWaveFloor() { return graphicsHooks.waveFloorTest && graphicsHooks.waveFloorTest() != 0; }

void drawWave()
{
    // Resetting the strength makes the wave build up from nothing the next time, as does a change
    // of map below.
    if (inBattle || !onWaveFloor()) {
        waveAmp = 0;
        return;
    }
    if (mapNo != waveMapNo) {
        waveMapNo = mapNo;
        waveAmp = 0;
    }
    // The strips are read from this copy; reading the back buffer itself would pick up rows that
    // earlier strips had already overwritten.
    copyBackBufferToWorkSurface();
    float dx, dy;
    getWaveDrift(&dx, &dy);
    wavePhaseFloat -= dy;
    wrapWavePhase(&wavePhaseFloat);
    wavePhase = (int)wavePhaseFloat;
    plat::Surface* bb = pDirectDraw ? pDirectDraw->backBuffer : nullptr;
    if (bb && pBattleSurface)
        for (int i = 0; i < 60; i++) {
            int y = 8 * i;
            // The table value is scaled by the strength in percent: 11 at strength 50 gives 5, so
            // strip 10 at row 80 shows rows 97 to 104. The base of 12 rows matches the table's
            // peak and keeps the source from starting above row 0.
            int o = waveTbl[(wavePhase + i) & 63] * waveAmp / 100;
            plat::Rect r{0, y + 12 + o, 640, y + 20 + o};
            // Strips whose source would pass row 480 are left as they were drawn.
            if (r.top >= 0 && r.bottom <= 480)
                plat::bltCopy(bb, 0, y, pBattleSurface, &r, false);
        }
    // Grows by 2 per drawn wave, reaching full strength after 50.
    if (waveAmp < 100)
        waveAmp += 2;
}

}   // namespace

int addDispSprite(int x, int y, int prio, int number, int pickNo, const DRAW_ATTR* attr)
{
    // Rejects -1 to 999 but lets lower numbers through, because addDispBox passes its colour word
    // as a negative number.
    if (number >= -1 && number <= 999)
        return -2;
    return addDispSpriteRaw(x, y, prio, number, pickNo, attr);
}

int addDispSpriteRaw(int x, int y, int prio, int number, int pickNo, const DRAW_ATTR* attr)
{
    if (dispCount >= MAX_DISP)
        return -2;
    int bmp = number;
    if (number >= 1000) {
        getGraphicIndex(number, &bmp);
        int16_t ox, oy;
        getGraphicOffset(bmp, &ox, &oy);
        x += ox;
        y += oy;
    }
    return store(x, y, prio, bmp, pickNo, attr);
}

int addDispBitmap(int x, int y, int prio, int bmpNo, int pickNo, const DRAW_ATTR* attr)
{
    if (dispCount >= MAX_DISP)
        return -2;
    if (bmpNo >= -1 && bmpNo <= 999)
        return -2;
    if (bmpNo >= 1000) {
        int16_t ox, oy;
        getGraphicOffset(bmpNo, &ox, &oy);
        x += ox;
        y += oy;
    }
    return store(x, y, prio, bmpNo, pickNo, attr);
}

int addDispSpriteRec(int x, int y, int prio, int number, int pickNo, int mapFlag, const DRAW_ATTR* attr)
{
    if (dispCount >= MAX_DISP)
        return -2;
    if (number >= -1 && number <= 999)
        return -2;
    if (number < -1)
        return store(x, y, prio, number, pickNo, attr);
    int bmp = number;
    if (mapFlag & 0xFF)
        getGraphicIndex(number, &bmp);
    DRAW_ATTR a = attr ? *attr : defaultDrawAttr();
    int16_t ox, oy;
    getGraphicOffset(bmp, &ox, &oy);
    // Moves the rectangle from offset coordinates into the graphic's own pixels: srcX 0 with
    // offset 10 becomes -10, which drawSpriteEntry turns into a start 10 pixels further right.
    // This matters only for entries with partOnly 1, as whole sprites get a new rectangle.
    a.srcX = (int16_t)(a.srcX - ox);
    a.srcY = (int16_t)(a.srcY - oy);
    return store(x, y, prio, bmp, pickNo, &a);
}

int addDispBox(int x1, int y1, int x2, int y2, int prio, int color, int type)
{
    uint32_t c = (uint32_t)color;
    // The top bit makes the number negative, so it is not looked up as a graphic; the other bit is
    // the style that drawDispBox tests. The colour must leave bits 28 to 30 clear.
    if (type == 0)
        c |= 0xa0000000u;
    else if (type == 1)
        c |= 0x90000000u;
    else if (type == 2)
        c |= 0xc0000000u;
    // Each coordinate gets 16 bits, the first corner high: x1 10 and x2 200 pack to 0x000A00C8.
    // Values outside -32768 to 32767 are cut.
    int x = (int)((uint32_t)x1 << 16 | ((uint32_t)x2 & 0xFFFF));
    int y = (int)((uint32_t)y1 << 16 | ((uint32_t)y2 & 0xFFFF));
    int n = addDispSprite(x, y, prio, (int)c, 0, nullptr);
    if (n >= 0)
        dispList[n].kind = DISP_BOX;
    return n;
}

int addDispCallback(TEXT_ITEM* first, int prio)
{
    if (dispCount >= MAX_DISP)
        return -2;
    int n = dispCount;
    dispSortKeys[n] = {(int16_t)n, (uint8_t)prio};
    // x, y and attr keep whatever the slot held before, as drawing a text entry reads only its
    // owner.
    dispList[n].bmpNo = -1;
    dispList[n].owner = first;
    dispList[n].pickNo = 0;
    dispList[n].kind = DISP_TEXT;
    return dispCount++;
}

int addDispAutoMap(int x, int y, int prio)
{
    if (dispCount >= MAX_DISP)
        return -2;
    int n = dispCount;
    dispSortKeys[n] = {(int16_t)n, (uint8_t)prio};
    dispList[n].x = x;
    dispList[n].y = y;
    dispList[n].bmpNo = -1;
    dispList[n].owner = nullptr;
    dispList[n].pickNo = 0;
    dispList[n].kind = DISP_AUTOMAP;
    return dispCount++;
}

void addTaskSprites()
{
    if (!pActTop || !pActBtm)
        return;
    for (ACTION* t = pActTop->next; t && t != pActBtm; t = t->next) {
        // On a frame it sits out, a task loses its name as well as its sprite, and dispNo -2 marks
        // it as not listed.
        if (((t->flags & ACT_ODD_FRAMES) && frameParity == 0) || ((t->flags & ACT_EVEN_FRAMES) && frameParity == 1)) {
            t->dispNo = -2;
            continue;
        }
        // Queued before the sprite tests, so a task without a visible sprite still shows its name.
        addTextFont(t->nameX, t->nameY, t->nameLayer, t->nameFont, t->nameColor, t->name, t->nameHit);
        if (dispCount >= MAX_DISP)
            return;
        if (t->graphicNo == -1 || t->deleted == 1 || (t->flags & ACT_NO_SPRITE))
            continue;
        int n = dispCount;
        dispSortKeys[n] = {(int16_t)n, t->dispPrio};
        DISP_ENTRY& e = dispList[n];
        e.x = t->x + (int)(t->offX * t->scaleX);
        e.y = t->y + (int)(t->offY * t->scaleY);
        e.bmpNo = t->graphicNo;
        e.attr = t->attr;
        // The mask bits run red, green, blue, alpha, while the bytes are stored blue first, so bit
        // 0 replaces byte 2. ACT_HALF_ALPHA is applied later and wins over an alpha set here.
        if (t->colorMask & 0x1)
            e.attr.color[2] = t->colorOverride[2];
        if (t->colorMask & 0x2)
            e.attr.color[1] = t->colorOverride[1];
        if (t->colorMask & 0x4)
            e.attr.color[0] = t->colorOverride[0];
        if (t->colorMask & 0x8)
            e.attr.color[3] = t->colorOverride[3];
        // Only masked bits are replaced: flags 3 with mask 1 and bits 0 give 2.
        if (t->attrFlagMask)
            e.attr.drawFlags = (uint8_t)((e.attr.drawFlags & ~t->attrFlagMask) | (t->attrFlagBits & t->attrFlagMask));
        if (t->flags & ACT_HALF_ALPHA)
            e.attr.color[3] = 128;
        e.owner = t;
        e.pickNo = (t->flags & ACT_DISP_PARAM2) ? 2 : (t->flags & ACT_DISP_PARAM1) ? 1 : 0;
        t->dispNo = n;
        // A pick-only entry stays in the list but drawDispList draws nothing for it.
        e.kind = (t->flags & ACT_DISP_KIND255) ? DISP_PICK_ONLY : e.attr.partOnly == 1 ? DISP_SPRITE_PART : DISP_SPRITE;
        if (isWater(e.bmpNo))
            waveFlag = 1;
        dispCount++;
    }
}

void sortDispList()
{
    // Makes room for the special entries by dropping the newest ones when the list is nearly full.
    // The wave is added last at priority 2 and so runs before the others there, bending only
    // priorities 0 and 1.
    int n = waveFlag ? 4 : 3;
    if (dispCount + n >= MAX_DISP)
        dispCount = (int16_t)(MAX_DISP - n);
    if (waveFlag)
        storeSpecial(0, 0, 2, DISP_WAVE, nullptr);
    storeSpecial(0, 0, 20, DISP_PARTICLES, nullptr);
    // Lower priority first; within a priority the later entry first.
    std::sort(dispSortKeys, dispSortKeys + dispCount, [](const DISP_SORT_KEY& a, const DISP_SORT_KEY& b) {
        if (a.prio != b.prio)
            return a.prio < b.prio;
        // Entry numbers are unique, so equal priorities still give a fixed order although
        // std::sort is not stable.
        return a.no > b.no;
    });
}

void drawDispList()
{
    convertCount = 0;
    if (isSurfaceLost())
        return;
    for (int i = 0; i < dispCount; i++) {
        int n = dispSortKeys[i].no;
        if (n < 0 || n >= MAX_DISP)
            continue;
        DISP_ENTRY& e = dispList[n];
        switch (e.kind) {
        case DISP_SPRITE:
        case DISP_SPRITE_PART: drawSpriteEntry(e); break;
        case DISP_BOX: drawDispBox(e, e.bmpNo); break;
        case DISP_TEXT:
            if (e.owner)
                flushTextLayer(static_cast<TEXT_ITEM*>(e.owner));
            break;
        case DISP_WAVE: drawWave(); break;
        case DISP_PARTICLES: plotParticles(); break;
        case DISP_AUTOMAP:
            if (graphicsHooks.drawAutoMapHook)
                graphicsHooks.drawAutoMapHook(e.x, e.y);
            break;
        default: break;
        }
    }
    // Ageing has to follow the drawing, which resets the age of each table it used.
    ageColorCache();
    waveFlag = 0;
}

void storeWavePosition()
{
    if (!graphicsHooks.wavePlayerPosition)
        return;
    float x, y;
    graphicsHooks.wavePlayerPosition(&x, &y);
    // Clamped first because converting a float outside the int range is undefined.
    wavePrevX = (int)std::clamp(x, -1.0e9f, 1.0e9f);
    wavePrevY = (int)std::clamp(y, -1.0e9f, 1.0e9f);
}

// A quarter step per call: four calls move the wave by one table entry, 256 by a full turn.
void advanceWavePhase() { wavePhaseFloat += 0.25f; }

void wrapWavePhase(float* phase)
{
    // Keeps the phase from 0 up to but not including 64. The negative case comes first, since a
    // tiny negative value plus 64 can round to exactly 64, which the second loop then brings to 0.
    while (*phase < 0.0f)
        *phase += 64.0f;
    while (*phase >= 64.0f)
        *phase -= 64.0f;
}

void getWaveDrift(float* dx, float* dy)
{
    *dx = 0.0f;
    *dy = 0.0f;
    if (!graphicsHooks.wavePlayerPosition)
        return;
    float x, y, px, py, cx, cy;
    graphicsHooks.wavePlayerPosition(&x, &y);
    // Measures the screen distance from the position kept by storeWavePosition to the present one.
    // One phase step equals one strip of 8 rows, so a vertical move of 16 pixels shifts the
    // pattern by 2 steps.
    mapToScreen((float)wavePrevX, (float)wavePrevY, &px, &py);
    mapToScreen(x, y, &cx, &cy);
    *dx = (px - cx) / 8.0f;
    // Whole turns of the 64-step phase change nothing; a far jump would
    // only make the phase's wrap slow.
    *dy = std::fmod((py - cy) / 8.0f, 64.0f);
}
