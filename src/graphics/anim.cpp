/*
 * Loads animation data from disk on demand and plays it on an ACTION one step at a time. Opening
 * merges the info files of seven editions into one index sorted by key; coordinate info is
 * attached by searching that index, so InitSprBinFileOpen must run before openCoordinateInfo.
 * Frames stay on disk until the player asks for a row through loadAnimation, which takes a node
 * from the LRU list and unloads the animation that held it. A loaded row and its node refer to
 * each other. The player keeps its state in the ACTION and writes the picture, offsets and drawing
 * attributes back there.
 */
#include "graphics/anim.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/action.h"
#include "core/log.h"
#include "core/proc.h"
#include "graphics/hooks.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"
#include "graphics/state.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace {

// Folds the case of ASCII letters only; other bytes must match exactly. The final test needs both
// strings to end together, so a name does not equal its own prefix.
bool sameName(const char* a, const char* b)
{
    for (; *a && *b; a++, b++) {
        char x = *a >= 'A' && *a <= 'Z' ? (char)(*a + 32) : *a;
        char y = *b >= 'A' && *b <= 'Z' ? (char)(*b + 32) : *b;
        if (x != y)
            return false;
    }
    return *a == *b;
}

void unlink(ANIME_LRU_NODE* n)
{
    n->prev->next = n->next;
    n->next->prev = n->prev;
    n->next = n->prev = nullptr;
}

// The list runs from the oldest node after lruHead to the newest before lruTail, and takeAnimeNode
// reuses from the old end. The two sentinels give each linked node a neighbour on both sides, so
// linking needs no null tests.
void linkNewest(ANIME_LRU_NODE* n)
{
    n->prev = lruTail.prev;
    n->next = &lruTail;
    lruTail.prev->next = n;
    lruTail.prev = n;
}

void linkOldest(ANIME_LRU_NODE* n)
{
    n->next = lruHead.next;
    n->prev = &lruHead;
    lruHead.next->prev = n;
    lruHead.next = n;
}

// Releases the loaded data but keeps the counts and offsets, which loadAnimation needs to read the
// row again. Frame pointers can still be null after a partial load, which free accepts.
void freeRow(ANIME_INDEX& r)
{
    if (r.actions) {
        for (int i = 0; i < r.actionCount; i++)
            std::free(r.actions[i].frames);
        std::free(r.actions);
        r.actions = nullptr;
    }
    std::free(r.coords);
    r.coords = nullptr;
}

// A file's edition-relative bitmap number as a bitmap index; numbers from
// the file may be anything, so the sum wraps instead of overflowing (every
// user bounds the index).
int32_t rebase(int32_t bmpNo, int base) { return (int32_t)((uint32_t)bmpNo + (uint32_t)base); }

void closeFile(FILE*& f)
{
    if (f)
        std::fclose(f);
    f = nullptr;
}

void boxAnimBroken(int edition, int count)
{
    char msg[64];
    std::snprintf(msg, sizeof msg, "i=%d, animsize=%d", edition, count);
    // 애니메이션 데이터가 파손하고 있습니다.
    plat::messageBox(msg,
                     "\xbe\xd6\xb4\xcf\xb8\xde\xc0\xcc\xbc\xc7 \xb5\xa5\xc0\xcc\xc5\xcd\xb0\xa1 "
                     "\xc6\xc4\xbc\xd5\xc7\xcf\xb0\xed \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9. ",
                     plat::MB_OK_ONLY | plat::MB_ICON_STOP);
}

}   // namespace

int allocAnimeIndex()
{
    freeAnimeIndex();
    animeIndexCapacity = MAX_ANIME;
    pAnimeIndex = static_cast<ANIME_INDEX*>(std::calloc(MAX_ANIME, sizeof(ANIME_INDEX)));
    animeIndexCount = 0;
    return pAnimeIndex ? 1 : 0;
}

void freeAnimeIndex()
{
    // Loaded rows hang off the table, so they must be released while the table and animeIndexCount
    // are still valid.
    closeAnimeFiles();
    std::free(pAnimeIndex);
    pAnimeIndex = nullptr;
    animeIndexCount = 0;
}

// Rebuilds the list with all nodes free. It releases no animation data, so loaded rows have to be
// freed and their node pointers cleared first, as closeAnimeFiles does.
void initAnimeLru()
{
    lruHead.row = lruTail.row = -1;
    lruHead.prev = nullptr;
    lruTail.next = nullptr;
    ANIME_LRU_NODE* prev = &lruHead;
    for (auto& n : lruNodes) {
        n.row = -1;
        n.bytes = 0;
        n.prev = prev;
        prev->next = &n;
        prev = &n;
    }
    prev->next = &lruTail;
    lruTail.prev = prev;
}

void closeAnimeFiles()
{
    if (pAnimeIndex)
        for (int i = 0; i < animeIndexCount; i++) {
            freeRow(pAnimeIndex[i]);
            pAnimeIndex[i].node = nullptr;
        }
    initAnimeLru();
    for (int e = 0; e < 7; e++) {
        closeFile(animeFileTbl[e]);
        FILE* c = crdFileTbl[e];
        if (c) {
            // Editions can share one coordinate handle. Each alias is cleared before the single
            // fclose, or a later pass of the loop would close it again.
            for (int k = e; k < 7; k++)
                if (crdFileTbl[k] == c)
                    crdFileTbl[k] = nullptr;
            std::fclose(c);
        }
    }
}

// Returns 0 on success, 2 when a file of edition 0 cannot be opened, 3 when the index cannot be
// allocated or is full, and 5 on an excessive action count. Files of the other editions may be
// missing.
int InitSprBinFileOpen(char* const* animePaths, char* const* animeInfoPaths)
{
    if (!pAnimeIndex && !allocAnimeIndex())
        return 3;
    closeAnimeFiles();
    animeIndexCount = 0;

    // Row of each key while reading (keys are bounded by the capacity).
    static int rowOfKey[MAX_ANIME];
    std::fill(std::begin(rowOfKey), std::end(rowOfKey), -1);
    bool present[7] = {};
    for (int e = 0; e < 7; e++) {
        FILE* f = plat::openFile(animeInfoPaths[e], "rb");
        if (!f) {
            if (e == 0)
                return 2;
            continue;
        }
        ANIME_INFO_RECORD r;
        for (;;) {
            if (animeIndexCount >= animeIndexCapacity) {
                std::fclose(f);
                return 3;
            }
            if (std::fread(&r, sizeof r, 1, f) != 1)
                break;
            // Widened to 64 bits so that a very low number cannot overflow the subtraction. 100025
            // gives key 25; 99999 gives -1 and is skipped.
            int64_t wide = (int64_t)r.animNo - ANIME_FIRST;
            if (wide < 0 || wide >= animeIndexCapacity) {
                logOnce("anim: edition %d: animation number %d outside the index", e, r.animNo);
                continue;
            }
            if (r.actionCount > MAX_ANIME_ACTIONS) {
                boxAnimBroken(e, r.actionCount);
                std::fclose(f);
                return 5;
            }
            int key = (int)wide;
            // A key seen before keeps its row and has the fields below overwritten, so the last
            // record read supplies the animation, and a later edition overrides an earlier one.
            int row = rowOfKey[key];
            if (row < 0) {
                row = rowOfKey[key] = animeIndexCount++;
                std::memset(&pAnimeIndex[row], 0, sizeof(ANIME_INDEX));
                pAnimeIndex[row].key = key;
            }
            ANIME_INDEX& a = pAnimeIndex[row];
            a.offset = (int32_t)r.offset;
            a.actionCount = (int16_t)r.actionCount;
            a.headerForm = r.headerForm == 1 ? 1 : 0;
            a.edition = (int16_t)e;
        }
        std::fclose(f);
        present[e] = true;
    }
    for (int e = 0; e < 7; e++) {
        if (!present[e])
            continue;
        animeFileTbl[e] = plat::openFile(animePaths[e], "rb");
        if (!animeFileTbl[e] && e == 0) {
            for (auto& f : animeFileTbl)
                closeFile(f);
            return 2;
        }
    }
    for (int i = 0; i < animeIndexCount; i++) {
        ANIME_INDEX& a = pAnimeIndex[i];
        a.coordCount = 0;
        a.coordOffset = -1;
        a.node = nullptr;
        a.actions = nullptr;
        a.coords = nullptr;
    }
    // searchAnime depends on this order, including the unsigned comparison. Sorting moves rows, so
    // rowOfKey is stale from here on, and no node may hold a row number yet.
    std::sort(pAnimeIndex, pAnimeIndex + animeIndexCount,
              [](const ANIME_INDEX& x, const ANIME_INDEX& y) { return (uint32_t)x.key < (uint32_t)y.key; });
    return 0;
}

int readCoordinateInfo(FILE** file, const char* crdPath, const char* crdInfoPath)
{
    *file = plat::openFile(crdPath, "rb");
    if (!*file)
        return 0;
    FILE* f = plat::openFile(crdInfoPath, "rb");
    if (!f)
        return 0;
    uint8_t version = 0;
    if (std::fread(&version, 1, 1, f) != 1 || version != 1) {
        std::fclose(f);
        return 0;
    }
    CRD_INFO_RECORD r;
    while (std::fread(&r, sizeof r, 1, f) == 1) {
        int64_t key = (int64_t)r.animNo - ANIME_FIRST;
        int row = key >= 0 && key < MAX_ANIME ? findAnime((int)key) : -1;
        if (row < 0)
            continue;
        pAnimeIndex[row].coordOffset = (int32_t)r.offset;
        pAnimeIndex[row].coordCount = r.count;
    }
    std::fclose(f);
    return 1;
}

void openCoordinateInfo(char* const* crdPaths, char* const* crdInfoPaths)
{
    for (int e = 0; e < 7; e++) {
        // The sharing step below has already filled this entry from an earlier edition, whose pass
        // also read the info file.
        if (crdFileTbl[e])
            continue;
        std::snprintf(crdName[e], sizeof crdName[e], "%s", crdPaths[e]);
        std::snprintf(crdInfoName[e], sizeof crdInfoName[e], "%s", crdInfoPaths[e]);
        readCoordinateInfo(&crdFileTbl[e], crdName[e], crdInfoName[e]);
        if (!crdFileTbl[e])
            continue;
        for (int k = e + 1; k < 7; k++)
            if (sameName(crdPaths[k], crdName[e])) {
                std::memcpy(crdName[k], crdName[e], sizeof crdName[k]);
                std::memcpy(crdInfoName[k], crdInfoName[e], sizeof crdInfoName[k]);
                crdFileTbl[k] = crdFileTbl[e];
            }
    }
}

// Halves the range while it holds at least ten rows, then scans the rest. From 0..19, a key above
// row 9 leaves 10..19, and one above row 14 leaves 15..19, which is scanned. With an empty table
// high is -1, both loops are skipped and the result is -1.
int searchAnime(int key, int low, int high)
{
    if (!pAnimeIndex)
        return -1;
    uint32_t k = (uint32_t)key;
    while (high - low + 1 >= 10) {
        int mid = (low + high) / 2;
        uint32_t m = (uint32_t)pAnimeIndex[mid].key;
        if (m == k)
            return mid;
        if (m < k)
            low = mid + 1;
        else
            high = mid - 1;
    }
    for (int i = low; i <= high; i++)
        if ((uint32_t)pAnimeIndex[i].key == k)
            return i;
    return -1;
}

int findAnime(int key) { return searchAnime(key, 0, animeIndexCount - 1); }

// Empties the node and its row but leaves the node's place in the list alone. Null or an already
// free node gives 0 and changes nothing.
int freeAnimation(ANIME_LRU_NODE* node)
{
    if (!node || node->row < 0 || node->row >= animeIndexCount)
        return 0;
    ANIME_INDEX& r = pAnimeIndex[node->row];
    freeRow(r);
    r.node = nullptr;
    node->row = -1;
    node->bytes = 0;
    return 1;
}

// Detaches the oldest node and unloads what it held. The caller must link it again on each path,
// or the list stays one node short until initAnimeLru.
ANIME_LRU_NODE* takeAnimeNode()
{
    ANIME_LRU_NODE* n = lruHead.next;
    if (!n || n == &lruTail)
        return nullptr;
    unlink(n);
    freeAnimation(n);
    return n;
}

int loadedAnimeCount()
{
    int n = 0;
    for (auto& node : lruNodes)
        if (node.row >= 0)
            n++;
    return n;
}

// Returns 1 also when there is nothing to do: no file, no actions, no coordinates, or coordinates
// already loaded. A 0 makes loadAnimation discard the whole animation.
int loadCoordinates(int row)
{
    ANIME_INDEX& a = pAnimeIndex[row];
    FILE* f = a.edition >= 0 && a.edition < 7 ? crdFileTbl[a.edition] : nullptr;
    if (!f || !a.actions || a.coords || a.coordCount == 0)
        return 1;
    if (a.coordCount > MAX_ANIME_COORDS) {
        char msg[32];
        std::snprintf(msg, sizeof msg, "%d / 1000", a.coordCount);
        // 좌표 데이터량이 이상합니다.
        plat::messageBox(
            msg, "\xc1\xc2\xc7\xa5 \xb5\xa5\xc0\xcc\xc5\xcd\xb7\xae\xc0\xcc \xc0\xcc\xbb\xf3\xc7\xd5\xb4\xcf\xb4\xd9. ",
            plat::MB_OK_ONLY | plat::MB_ICON_STOP);
        return 0;
    }
    static CRD_RECORD crdBuf[MAX_ANIME_COORDS];
    if (a.coordOffset < 0 || std::fseek(f, a.coordOffset, SEEK_SET) != 0 ||
        std::fread(crdBuf, sizeof(CRD_RECORD), a.coordCount, f) != a.coordCount) {
        logOnce("anim: coordinates of animation %d cannot be read", a.key + ANIME_FIRST);
        return 0;
    }
    a.coords = static_cast<ANIME_COORD*>(std::malloc(sizeof(ANIME_COORD) * a.coordCount));
    if (!a.coords)
        return 0;
    int base = graphicFileBase[a.edition];
    for (int i = 0; i < a.coordCount; i++)
        a.coords[i] = {rebase(crdBuf[i].bmpNo, base), crdBuf[i].x, crdBuf[i].y};
    if (a.node)
        a.node->bytes += (int)(sizeof(ANIME_COORD) * a.coordCount);
    return 1;
}

// A row already loaded just moves to the newest end. Otherwise the oldest node is taken and its
// animation unloaded, so frame pointers into other rows must not be kept across a call.
int loadAnimation(int row)
{
    if (!pAnimeIndex || row < 0 || row >= animeIndexCount)
        return 0;
    ANIME_INDEX& a = pAnimeIndex[row];
    if (a.node) {
        unlink(a.node);
        linkNewest(a.node);
        return 1;
    }
    ANIME_LRU_NODE* node = takeAnimeNode();
    if (!node)
        return 0;
    FILE* f = a.edition >= 0 && a.edition < 7 ? animeFileTbl[a.edition] : nullptr;
    // Nothing is attached to the row yet, so the empty node goes back to the old end, where the
    // next load takes it first.
    if (a.actionCount <= 0 || !f || std::fseek(f, a.offset, SEEK_SET) != 0) {
        linkOldest(node);
        return 0;
    }
    // Zeroed so that freeRow meets null frame pointers for actions not yet read when a load breaks
    // off.
    a.actions = static_cast<ANIME_ACTION*>(std::calloc((size_t)a.actionCount, sizeof(ANIME_ACTION)));
    if (!a.actions) {
        linkOldest(node);
        return 0;
    }
    // Row and node are tied together before reading starts, so fail can release a partial load
    // through freeAnimation.
    node->row = row;
    node->bytes = (int)(sizeof(ANIME_ACTION) * a.actionCount);
    a.node = node;
    linkNewest(node);

    auto fail = [&]() {
        freeAnimation(node);
        return 0;
    };
    // One action's frame records; sized for the largest frame count allowed.
    static ANIME_FRAME_RECORD frameBuf[MAX_ANIME_FRAMES - 1];
    // In the short form reading stops after frameCount, and the fields below get defaults instead:
    // palette slot 0, no flags, color -1.
    size_t headerSize = a.headerForm == 1 ? 20 : 12;
    int base = graphicFileBase[a.edition];
    for (int i = 0; i < a.actionCount; i++) {
        ANIME_ACTION_HEADER h{};
        if (std::fread(&h, headerSize, 1, f) != 1) {
            logOnce("anim: animation %d: actions cut short", a.key + ANIME_FIRST);
            return fail();
        }
        // Keeps the read inside frameBuf and the product frameCount * 16 small.
        if (h.frameCount < 0 || h.frameCount >= MAX_ANIME_FRAMES) {
            logOnce("anim: animation %d: %d frames refused", a.key + ANIME_FIRST, h.frameCount);
            return fail();
        }
        ANIME_ACTION& act = a.actions[i];
        act.dir = (int16_t)h.dir;
        act.action = (int16_t)h.action;
        act.frameCount = h.frameCount;
        // The duration is spread over the frames in units of 16: 800 with 5 frames gives 800 / 80
        // = 10, and at least 1. Without frames the raw duration is kept, which avoids dividing by
        // zero.
        if (h.frameCount == 0)
            act.frameTime = h.duration;
        else
            act.frameTime = std::max(1, h.duration / (h.frameCount * 16));
        act.palSlot = a.headerForm == 1 ? h.palSlot : 0;
        act.drawFlags = a.headerForm == 1 ? (int16_t)(h.drawFlags & 0xFF) : 0;
        act.color = a.headerForm == 1 ? h.color : -1;
        if (h.frameCount == 0)
            continue;
        if (std::fread(frameBuf, sizeof(ANIME_FRAME_RECORD), (size_t)h.frameCount, f) != (size_t)h.frameCount) {
            logOnce("anim: animation %d: frames cut short", a.key + ANIME_FIRST);
            return fail();
        }
        act.frames = static_cast<ANIME_FRAME*>(std::malloc(sizeof(ANIME_FRAME) * h.frameCount));
        if (!act.frames)
            return fail();
        for (int k = 0; k < h.frameCount; k++)
            act.frames[k] = {rebase(frameBuf[k].bmpNo, base), frameBuf[k].x, frameBuf[k].y, frameBuf[k].cue};
        node->bytes += (int)(sizeof(ANIME_FRAME) * h.frameCount);
    }
    if (!loadCoordinates(row))
        return fail();
    return 1;
}

// ---- the player -----------------------------------------------------------

namespace {

// Low byte first: 0x11223344 fills 0x44, 0x33, 0x22, 0x11, and -1 sets all four to 255.
void setAttrColor(DRAW_ATTR& attr, int32_t color)
{
    uint32_t c = (uint32_t)color;
    for (int i = 0; i < 4; i++)
        attr.color[i] = (uint8_t)(c >> (8 * i));
}

int spriteWidth(int bmp, int* w, int* h)
{
    if (!loadSpriteSurface(bmp))
        return 0;
    *w = spriteSurface[bmp].width;
    *h = spriteSurface[bmp].height;
    return 1;
}

void showStill(ACTION* t, int number, bool mirror)
{
    int bmp = 0;
    getGraphicIndex(number, &bmp);
    int16_t ox = 0, oy = 0;
    getGraphicOffset(bmp, &ox, &oy);
    t->graphicNo = bmp;
    t->offX = ox;
    t->offY = oy;
    // A still has no next frame, so later calls of stepAnime just count this down until the
    // action, direction or number changes and resets it.
    t->animWait = INT_MAX;
    t->attr.palSlot = 0;
    t->attr.drawFlags = 0;
    setAttrColor(t->attr, -1);
    if (mirror && t->dir >= 2 && t->dir <= 4) {
        t->attr.drawFlags = DRAW_MIRROR_X;
        int w, h;
        // Mirrors about the anchor: width 40 at offset -10 spans -10..30; mirrored it spans
        // -30..10, and -(40 - 10) is -30.
        if (spriteWidth(bmp, &w, &h))
            t->offX = -(w + t->offX);
    }
    t->frameOffX = t->frameOffY = 0;
}

// Returns 0 while playing or waiting, 1 when a single play (mode 1) is over or there is nothing to
// play, and -1 when loading fails.
int stepAnime(ACTION* t, int speed, int mode, bool mirrorStill, bool battle)
{
    if (t->animStop == 1)
        return 0;
    t->animMode = mode;
    if (t->action != t->actionLast || t->dir != t->dirLast || t->animNo != t->animNoLast) {
        t->actionLast = t->action;
        t->dirLast = t->dir;
        t->animNoLast = t->animNo;
        t->animWait = 0;
        t->animFrame = 0;
        t->animLoop = 0;
    }
    if (t->animWait != 0) {
        t->animWait--;
        return 0;
    }
    // Played once, a still or no picture is over at once.
    int n = t->animNo;
    if (n < 1000) {
        t->graphicNo = 0;
        return mode == 1 ? 1 : 0;
    }
    // In battle every number from ANIME_FIRST up counts as an animation; elsewhere those above
    // 199999 are stills.
    bool isAnim = battle ? n >= ANIME_FIRST : (n >= ANIME_FIRST && n <= 199999);
    if (!isAnim) {
        showStill(t, n, mirrorStill);
        return mode == 1 ? 1 : 0;
    }
    if (n > ANIME_FIRST + MAX_ANIME)
        return 1;
    int row = findAnime(n - ANIME_FIRST);
    if (row < 0)
        return 1;
    if (!loadAnimation(row))
        return -1;
    ANIME_INDEX& a = pAnimeIndex[row];
    if (!a.actions || a.actionCount <= 0)
        return 1;
    ANIME_ACTION* act = nullptr;
    for (int i = 0; i < a.actionCount; i++)
        if (a.actions[i].dir == t->dir && a.actions[i].action == t->action) {
            act = &a.actions[i];
            break;
        }
    if (!act || act->frameCount <= 0)
        return 1;

    // speed is a percentage: frame time 10 at speed 50 gives 5. The decrement at the end counts
    // the current call, so the frame stays for 5 calls. The minimum of 1 matters, since 0 would
    // drop to -1 and go on falling.
    long wait = (long)act->frameTime * speed / 100;
    t->animWait = (int)std::clamp(wait, 1L, (long)INT_MAX);
    if (t->animFrame >= act->frameCount || t->animFrame < 0) {
        // The end is noticed one step after the last frame's time has run out. Mode 1 leaves that
        // picture up and returns 1, then again after each 255 waiting calls; other modes start
        // over.
        if (mode == 1) {
            t->animWait = 255;
            t->animLoop = 1;
            return 1;
        }
        t->animFrame = 0;
        t->animLoop++;
    }
    const ANIME_FRAME& fr = act->frames[t->animFrame];
    // Cues 1 to 9999 go to the sound hook, unless either of two flag bits silences them in
    // PROC_FIELD. From 10000 up the value is stored in animEffect, and 0 does nothing.
    if (fr.cue >= 1 && fr.cue <= 9999) {
        if (!(procNo == PROC_FIELD && (t->flags & (0x200 | 0x80000))) && graphicsHooks.animSoundCue)
            graphicsHooks.animSoundCue(fr.cue, t->x);
    } else if (fr.cue >= 10000) {
        t->animEffect = fr.cue;
    }
    t->graphicNo = fr.bmpNo;
    int16_t ox = 0, oy = 0;
    getGraphicOffset(fr.bmpNo, &ox, &oy);
    t->offX = fr.x + ox;
    t->offY = fr.y + oy;
    t->attr.palSlot = act->palSlot;
    t->attr.drawFlags = (uint8_t)act->drawFlags;
    setAttrColor(t->attr, act->color);
    int w, h;
    if ((act->drawFlags & 3) && spriteWidth(fr.bmpNo, &w, &h)) {
        if (act->drawFlags & 1)
            t->offX = -(w + t->offX);
        if (act->drawFlags & 2)
            t->offY = -(h + t->offY);
    }
    // These offsets leave out the one from getGraphicOffset. The first coordinate entry for the
    // same bitmap is added: frame x 3 and entry x 5 give 8, or -8 when mirrored.
    int fx = fr.x, fy = fr.y;
    if (a.coords)
        for (int i = 0; i < a.coordCount; i++)
            if (a.coords[i].bmpNo == t->graphicNo) {
                fx += a.coords[i].x;
                fy += a.coords[i].y;
                break;
            }
    t->frameOffX = (act->drawFlags & 1) ? -fx : fx;
    t->frameOffY = (act->drawFlags & 2) ? -fy : fy;
    t->animFrame++;
    t->animWait--;
    return 0;
}

}   // namespace

int stepAnimation(ACTION* task, int speed, int mode, int mirrorStill)
{
    return stepAnime(task, speed, mode, mirrorStill != 0, false);
}

int stepBattleAnimation(ACTION* task, int mode) { return stepAnime(task, task->animSpeed, mode, true, true); }

// Takes the picture's own offset back out of offX or offY. For an unmirrored frame that leaves the
// frame's own x or y; another axis gives 0.
int getAnimationOffset(ACTION* task, int axis)
{
    int16_t ox = 0, oy = 0;
    getGraphicOffset(task->graphicNo, &ox, &oy);
    if (axis == 0)
        return task->offX - ox;
    if (axis == 1)
        return task->offY - oy;
    return 0;
}
