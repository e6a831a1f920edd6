/*
 * Makes and steps the sprites that accompany the battle figures: short sparks and flashes, marks
 * that follow a figure, rider and second-sprite overlays, fades, and copies of a figure. A
 * spawning function sets place, layer and flags and hands the task a run function, which moves it
 * and ends it. A follower and its owner point at each other, through ATTACHED and a slot in
 * COMBATANT, so both ends must be kept in step when either goes. Overlays also remember their
 * owner's battle position and are dropped when another task stands there. Their run function just
 * watches for that; motion and look come from updateRiderSprite and updateSecondSprite.
 */
#include "battle/attached.h"

#include <algorithm>
#include <array>

#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/effects.h"
#include "battle/oneshots.h"
#include "battle/playback_seam.h"
#include "core/action.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "graphics/anim.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/graphicnumber.h"
#include "platform/random.h"

namespace {

constexpr uint8_t TASK_PRIO = 2;
constexpr uint8_t SPRITE_LAYER = 204;
constexpr uint8_t MARK_LAYER = 200;
constexpr uint8_t FIGURE_LAYER = 9;
constexpr uint8_t SCREEN_LAYER = 3;
constexpr uint8_t FIELD_NOTICE_LAYER = 7;
constexpr uint8_t BASE_PALETTE = 4;
constexpr uint8_t ALPHA_OVERRIDE = 8;   // colour override of the alpha byte
constexpr int ALPHA = 3;
constexpr uint32_t SORTED = ACT_SLOW | ACT_DEPTH_SORT;

constexpr int SCREEN_FLASH_GRAPHIC = 110468;
constexpr int RISING_SPARK_GRAPHIC = 110004;
constexpr float RISING_SPARK_PULL = 0.2f;
constexpr int RISE_LIMIT = 100;
constexpr int STATUS_MARK_FIRST = 110075, STATUS_MARK_LAST = 110080;
constexpr uint32_t STATUS_MARK_BIT = 0x10;   // of mark 110075; the next marks shift it
constexpr int FLAT_MARK_GRAPHIC = 110152;
constexpr int SIDE_MARKER_OWN = 22326, SIDE_MARKER_OTHER = 22327;
constexpr int AURA_MARK_GRAPHIC = 103018;   // + type
constexpr int AURA_TYPES = 6;
constexpr int AURA_TYPE_WIDE = 15;      // shows type 0's graphic
constexpr uint32_t AURA_BIT = 0x4000;   // of type 0; the next types shift it
constexpr uint32_t AURA_WIDE_BIT = 0x100000;
constexpr int MARKER_SHIFT = 10;
constexpr int AFTERIMAGE_FRAMES = 12;
constexpr int PLAYBACK_SUB = 6;
constexpr uint32_t OVERLAY_FLAGS = 0x860040;
// Flags an overlay takes over from its owner on each update; its own values of these bits are lost
// then.
constexpr uint32_t OVERLAY_TAKEN = ACT_HALF_ALPHA | ACT_SLOW | ACT_EVEN_FRAMES | ACT_ODD_FRAMES | ACT_NO_SPRITE;
constexpr uint32_t OVERLAY_OWN = ACT_DEPTH_GROUND_Y | ACT_DEPTH_SORT;
constexpr uint32_t SECOND_HIDDEN = 0x2000 | CST_AURA_SHOWN;

// Rows 0 to 3 start 8 graphics apart and change every second phase: row 1 at phase 3 is 28881 + 8
// + 1 = 28890. Row 4 alternates between two graphics, and row 5 moves on after four phases.
constexpr std::array<std::array<int, TILE_OVERLAY_PHASES>, TILE_OVERLAY_ROWS> makeTileTable()
{
    std::array<std::array<int, TILE_OVERLAY_PHASES>, TILE_OVERLAY_ROWS> t{};
    for (int p = 0; p < TILE_OVERLAY_PHASES; p++) {
        for (int r = 0; r < 4; r++)
            t[r][p] = 28881 + 8 * r + p / 2;
        t[4][p] = p % 2 == 0 ? 28895 : 28904;
        t[5][p] = 28913 + p / 4;
    }
    return t;
}
constexpr auto kTileTable = makeTileTable();

int& frameCounter(ACTION* t) { return t->work[0]; }
// The fade image keeps its alpha step per pass in this same word.
int& frameLimit(ACTION* t) { return t->work[1]; }

// With Direct3D active a sprite is drawn half transparent; without it the caller's flags stand in,
// here ACT_ODD_FRAMES.
uint32_t halfFlags(uint32_t otherwise) { return isDirect3DActive() ? (uint32_t)ACT_HALF_ALPHA : otherwise; }

// Either parity at random, so that many sparks share out the frames.
uint32_t randomParity()
{
    return isDirect3DActive() ? (uint32_t)ACT_HALF_ALPHA : getRandom(0, 1) == 1 ? ACT_ODD_FRAMES : ACT_EVEN_FRAMES;
}

void runOneShotSprite(ACTION* t)
{
    if (stepOneShot(t))
        deleteAction(t);
    placeAtFloats(t);
}

// Moves before placing, so that the sprite is shown at its new point in the same pass.
void runBurstParticle(ACTION* t)
{
    stepForward(t);
    runOneShotSprite(t);
}

// The fountains' rising spark, except that a combatant keeps no count of
// finished sparks: its task words are its codes' own.
void runFigureSpark(ACTION* t)
{
    // The owner is reached through link, so the spark ends with it.
    if (!isLiveTask(t->link)) {
        deleteAction(t);
        return;
    }
    // The pull of 0.2 builds up: starting from rest the spark rises by 0.2, 0.4, 0.6 and so on,
    // and passes the limit 100 above its start on the 32nd pass.
    sparkVelocity(t) -= sparkAccel(t);
    posY(t) += sparkVelocity(t);
    if (posY(t) < sparkLimit(t))
        deleteAction(t);
    stepBattleAnimation(t, 0);
    placeAtFloats(t);
}

// Counts passes and never steps the animation, so the image chosen in showTimedSprite stays. A
// limit of 1 or less ends the sprite on its first pass.
void runTimedSprite(ACTION* t)
{
    if (++frameCounter(t) >= frameLimit(t))
        deleteAction(t);
}

// Spawns a flash whenever the count is a multiple of 8, zero included: a start of 16 flashes at
// 16, 8 and 0 and then ends. A negative start ends without a flash.
void runScreenFlashes(ACTION* t)
{
    int& left = frameCounter(t);
    if (left >= 0 && (left & 7) == 0) {
        int y = plat::random() % 480;
        int x = plat::random() % 640;
        spawnScreenFlash(x, y);
    }
    if (left <= 0) {
        deleteAction(t);
        return;
    }
    left--;
}

// ---- followers kept in a slot of their owner ----

enum class Follow : int32_t {
    StatusMark,
    FlatMark,
    Centre,
    SideMarker,
    AuraMark,
};

struct ATTACHED {
    ACTION* owner;
    Follow kind;
    // Current sideways offset in pixels, moved by one a pass so that the marks slide apart instead
    // of jumping.
    int32_t shift;
    // Height offset of the aura mark: from -50 up to 0 for one that grows in, otherwise 0.
    int32_t rise;
    int32_t growIn;
    // Passes spent waiting at full size, up to 30, before a grown-in mark drops.
    int32_t count;
};

// Gives back a reference, so the same call serves to test, fill and clear the slot. The aura mark
// leaves the switch and gets effectTask, which is also the answer for an unknown kind.
ACTION*& slotOf(COMBATANT* c, Follow kind)
{
    switch (kind) {
    case Follow::StatusMark: return c->statusMarkTask;
    case Follow::FlatMark: return c->flatMarkTask;
    case Follow::Centre: return c->extraTask;
    case Follow::SideMarker: return c->companionTask;
    case Follow::AuraMark: break;
    }
    return c->effectTask;
}

ATTACHED* attachedOf(ACTION* t) { return static_cast<ATTACHED*>(t->yobi); }

int stepToward(int v, int goal) { return v < goal ? v + 1 : v > goal ? v - 1 : v; }

void placeFollower(ACTION* t, const ATTACHED& w, ACTION* owner)
{
    float x = posX(owner), y = posY(owner);
    switch (w.kind) {
    case Follow::StatusMark:
    case Follow::FlatMark: y += 1.0f; break;
    case Follow::Centre: {
        // Offset plus half the size gives the image's centre: a 64 by 48 image at -32, -48 has it
        // at 0, -24 from the figure's point.
        int iw = 0, ih = 0;
        currentImageSize(owner, &iw, &ih);
        x += (float)(owner->offX + iw / 2);
        y += (float)(owner->offY + ih / 2);
        break;
    }
    case Follow::SideMarker: x += (float)w.shift; break;
    case Follow::AuraMark:
        x += (float)w.shift;
        y += (float)(w.rise - 5);
        break;
    }
    // The floats keep the steady place; the screen shake goes into the drawn coordinates alone and
    // so can't add up.
    posX(t) = x;
    posY(t) = y;
    t->x = (int)x + shakeX;
    t->y = (int)y + shakeY;
}

void moveSideMarker(ACTION* t, ATTACHED& w, COMBATANT* c)
{
    // Makes room for the aura mark: while one is in effectTask the marker slides to 10 pixels
    // left, which takes ten passes, and it slides back once the slot is empty.
    w.shift = stepToward(w.shift, c->effectTask ? -MARKER_SHIFT : 0);
    if (procNo == PROC_BATTLE && procSubNo == PLAYBACK_SUB)
        t->flags &= ~(uint32_t)ACT_NO_SPRITE;
    else
        t->flags |= ACT_NO_SPRITE;
    // Has to follow the test above, which would otherwise show a fully transparent marker during
    // playback.
    if ((t->colorMask & ALPHA_OVERRIDE) && t->colorOverride[ALPHA] == 0)
        t->flags = ACT_NO_SPRITE;
}

void moveAuraMark(ACTION* t, ATTACHED& w, COMBATANT* c)
{
    ACTION* marker = c->companionTask;
    // The counterpart of moveSideMarker: the mark moves 10 pixels to the right, but a marker that
    // is hidden counts as absent and lets it return to the middle.
    bool markerShown = isLiveTask(marker) && !(marker->flags & ACT_NO_SPRITE);
    w.shift = stepToward(w.shift, markerShown ? MARKER_SHIFT : 0);
    if (!w.growIn)
        return;
    // A grown-in mark starts at scale 0.3 and needs 18 passes of 0.04 to reach 1. It then counts
    // 30 passes, and from the thirtieth on drops from -50 by 7 a pass, reaching 0 after eight
    // steps.
    if (t->scaleX < 1.0f) {
        t->scaleX = t->scaleY = std::min(1.0f, t->scaleX + 0.04f);
    } else if (w.count < 30) {
        w.count++;
    }
    if (w.count >= 30)
        w.rise = std::min(0, w.rise + 7);
}

void runAttached(ACTION* t)
{
    ATTACHED* w = attachedOf(t);
    if (!w)
        return;
    // Asked before the owner is read, because a task no longer in the list may not be looked into;
    // there is then no slot left to clear either.
    if (!isListedTask(w->owner)) {
        deleteAction(t);
        return;
    }
    COMBATANT* c = combatantOf(w->owner);
    if (w->owner->deleted || !c) {
        // Clears the slot only if it still holds this follower, so that a newer one is not lost.
        if (c && slotOf(c, w->kind) == t)
            slotOf(c, w->kind) = nullptr;
        deleteAction(t);
        return;
    }
    if (w->kind == Follow::SideMarker)
        moveSideMarker(t, *w, c);
    else if (w->kind == Follow::AuraMark)
        moveAuraMark(t, *w, c);
    placeFollower(t, *w, w->owner);
    stepBattleAnimation(t, 0);
}

// A follower for a free slot of the owner; none while the slot is taken.
ACTION* newAttached(ACTION* owner, Follow kind, int graphic, uint8_t layer, uint32_t flags)
{
    COMBATANT* c = combatantOf(owner);
    if (!c || slotOf(c, kind))
        return nullptr;
    ACTION* t = newBattleSprite(0.0f, 0.0f, graphic, layer, flags, runAttached, sizeof(ATTACHED));
    if (!t)
        return nullptr;
    *attachedOf(t) = ATTACHED{owner, kind, 0, 0, 0, 0};
    t->attrFlagMask = t->attrFlagBits = BASE_PALETTE;
    slotOf(c, kind) = t;
    return t;
}

// newAttached creates the sprite at 0, 0, so it is placed here and given its first image before
// its own run function has a turn.
void startAttached(ACTION* t)
{
    placeFollower(t, *attachedOf(t), attachedOf(t)->owner);
    stepBattleAnimation(t, 1);
}

void dropSlot(ACTION*& t)
{
    if (t) {
        deleteAction(t);
        t = nullptr;
    }
}

// ---- rider and second-sprite overlays ----

struct OVERLAY {
    ACTION* owner;
    // The battle position the owner had when the overlay was made, or as set later by
    // setOverlayOwner.
    int32_t position;
};

OVERLAY* overlayOf(ACTION* t) { return t ? static_cast<OVERLAY*>(t->yobi) : nullptr; }

// The overlay leaves its owner's slot and ends.
void dropOverlay(ACTION* t)
{
    OVERLAY* w = overlayOf(t);
    // The owner's slots may be touched only while it is still a listed task; the overlay itself
    // ends either way.
    if (w && isListedTask(w->owner))
        if (COMBATANT* c = combatantOf(w->owner)) {
            if (c->riderSprite == t)
                c->riderSprite = nullptr;
            if (c->secondSprite == t)
                c->secondSprite = nullptr;
        }
    deleteAction(t);
}

// Compares pointers without reading the owner, so it also works when that task is gone.
bool ownerHere(const OVERLAY* w) { return combatantAt(w->position) == w->owner; }

void runOverlay(ACTION* t)
{
    OVERLAY* w = overlayOf(t);
    if (w && !ownerHere(w))
        dropOverlay(t);
}

ACTION* createOverlay(ACTION* owner, int graphic, int16_t tie)
{
    COMBATANT* c = combatantOf(owner);
    if (!c)
        return nullptr;
    ACTION* t = GetAction(TASK_PRIO, sizeof(OVERLAY));
    if (!t)
        return nullptr;
    *overlayOf(t) = OVERLAY{owner, c->position};
    t->func = runOverlay;
    t->animNo = graphic;
    t->animSpeed = 100;
    stepBattleAnimation(t, 0);
    t->x = (int)posX(owner) + shakeX;
    t->y = (int)posY(owner) + shakeY;
    groundY(t) = t->y;
    t->dispPrio = FIGURE_LAYER;
    t->flags = OVERLAY_FLAGS;
    // The rider gets 1 and the second sprite 2, which gives the two different tie values at the
    // same ground line.
    depthTie(t) = tie;
    return t;
}

// Reduces the figure's motions to the six a rider shows: the steps around an attack become
// running, magic becomes attacking, a fall becomes being hit, and what is not listed becomes
// standing.
int riderMotion(int motion)
{
    switch (motion) {
    case MOTION_WALK: return MOTION_WALK;
    case MOTION_BEFORE_ATTACK:
    case MOTION_RUN:
    case MOTION_AFTER_ATTACK: return MOTION_RUN;
    case MOTION_ATTACK:
    case MOTION_MAGIC: return MOTION_ATTACK;
    case MOTION_DAMAGE:
    case MOTION_FALLEN: return MOTION_DAMAGE;
    case MOTION_GUARD: return MOTION_GUARD;
    default: return MOTION_STAND;
    }
}

// Motion and animation of an overlay from its owner; the step's result.
int followOwnerMotion(ACTION* t, ACTION* owner, const COMBATANT* c, int motion)
{
    groundY(t) = owner->y;
    bool turned = t->dir != owner->dir;
    if (turned)
        t->dir = owner->dir;
    bool idle = owner->state == CODE_IDLE;
    // An idle owner overrules the motion the caller asked for.
    if (idle)
        motion = MOTION_STAND;
    t->action = motion;
    bool standing = idle && (owner->flags & ACT_STAND_ANIM) && !(c->statusFlags & CST_FREEZE);
    // An overlay of an idle owner steps only when it has just turned or when the standing
    // animation is on and the owner is not frozen; otherwise it keeps its image and 0 is returned.
    // An attack is stepped in mode 0 whatever mode the owner uses.
    if (turned || !idle || standing)
        return stepBattleAnimation(t, motion == MOTION_ATTACK ? 0 : owner->animMode);
    return 0;
}

void copyOwnerLook(ACTION* t, const ACTION* owner)
{
    // The taken bits are cleared before the owner's are added, so a flag the owner has lost
    // disappears here too.
    t->flags = (t->flags & ~OVERLAY_TAKEN) | OVERLAY_OWN | (owner->flags & OVERLAY_TAKEN);
    t->colorMask = owner->colorMask;
    std::copy(std::begin(owner->colorOverride), std::end(owner->colorOverride), t->colorOverride);
    t->attrFlagMask = owner->attrFlagMask;
    t->attrFlagBits = owner->attrFlagBits;
    t->scaleX = owner->scaleX;
    t->scaleY = owner->scaleY;
}

// The anchor's frame offset is scaled like the figure, so the overlay keeps its seat on an
// enlarged one: 15 at scale 1.3 gives 19.5, cut to 19.
void drawOnAnchor(ACTION* t, const ACTION* anchor, const ACTION* owner)
{
    t->x = anchor->x + (int)((float)anchor->frameOffX * owner->scaleX);
    t->y = anchor->y + (int)((float)anchor->frameOffY * owner->scaleY);
}

// The owner of an overlay as runCombatant calls its update, or null (the
// overlay is then gone).
ACTION* overlayOwner(ACTION* t)
{
    // An overlay without a work area is left alone and also gives null, so the update functions
    // need just one test.
    OVERLAY* w = overlayOf(t);
    if (!w)
        return nullptr;
    if (!ownerHere(w) || !combatantOf(w->owner)) {
        dropOverlay(t);
        return nullptr;
    }
    return w->owner;
}

}   // namespace

int tileOverlayGraphic(int row, int phase)
{
    if (row < 0 || row >= TILE_OVERLAY_ROWS || phase < 0 || phase >= TILE_OVERLAY_PHASES)
        return -1;
    return kTileTable[row][phase];
}

// ---- one-shot sprites ----

ACTION* spawnBurstParticle(ACTION* owner, int graphic)
{
    if (!owner)
        return nullptr;
    // Half the image offset above the figure's point: an offY of -48 starts the particle 24 pixels
    // up. Speed, direction and animation speed are then drawn at random, so particles of one burst
    // spread out.
    ACTION* t = newBattleSprite(posX(owner), posY(owner) + (float)(owner->offY / 2), graphic, SPRITE_LAYER, ACT_SLOW,
                                runBurstParticle);
    if (!t)
        return nullptr;
    speedOf(t) = (float)getRandom(5, 20);
    angleOf(t) = (float)getRandom(0, 359);
    t->animSpeed = getRandom(10, 200);
    return t;
}

ACTION* spawnSpriteAt(ACTION* owner, int graphic)
{
    if (!owner)
        return nullptr;
    return newBattleSprite(posX(owner), posY(owner), graphic, SPRITE_LAYER, SORTED | halfFlags(ACT_ODD_FRAMES),
                           runOneShotSprite);
}

ACTION* spawnSpriteAtPoint(float x, float y, int graphic)
{
    ACTION* t = newBattleSprite(x, y, graphic, SPRITE_LAYER, SORTED | halfFlags(ACT_ODD_FRAMES), runOneShotSprite);
    if (t)
        t->attrFlagMask = t->attrFlagBits = BASE_PALETTE;
    return t;
}

ACTION* spawnFlashSprite(float x, float y, int graphic, int sorted, int displayPriority)
{
    uint32_t flags = ACT_SLOW | randomParity() | (sorted == 1 ? ACT_DEPTH_SORT : 0u);
    ACTION* t = newBattleSprite(x, y, graphic, (uint8_t)displayPriority, flags, runOneShotSprite);
    if (t)
        t->animSpeed = 200;
    return t;
}

ACTION* spawnScreenFlash(int x, int y)
{
    uint32_t flags = ACT_SLOW | (isDirect3DActive() ? 0u : (uint32_t)ACT_ODD_FRAMES);
    ACTION* t = newBattleSprite((float)x, (float)y, SCREEN_FLASH_GRAPHIC, SPRITE_LAYER, flags, runScreenFlash);
    if (t)
        t->attrFlagMask = t->attrFlagBits = BASE_PALETTE;
    return t;
}

void runScreenFlash(ACTION* task)
{
    if (stepOneShot(task))
        deleteAction(task);
}

ACTION* spawnRisingSpark(ACTION* owner)
{
    if (!owner)
        return nullptr;
    // Keeps the index inside the ring tables; a mask of this form needs RING_POINTS to be a power
    // of two.
    int i = getRandom(0, RING_POINTS - 1) & (RING_POINTS - 1);
    float y = (float)(owner->y + fountainRingY[i]);
    ACTION* t =
        newBattleSprite((float)(owner->x + sparkRingX[i]), y, RISING_SPARK_GRAPHIC, SPRITE_LAYER, 0, runFigureSpark);
    if (!t)
        return nullptr;
    t->flags = randomParity();
    t->attrFlagMask = t->attrFlagBits = BASE_PALETTE;
    t->link = owner;
    sparkAccel(t) = RISING_SPARK_PULL;
    sparkLimit(t) = y - (float)RISE_LIMIT;
    return t;
}

ACTION* showTimedSprite(ACTION* owner, int dx, int dy, int frames, int graphic)
{
    if (!owner)
        return nullptr;
    ACTION* t = newBattleSprite(posX(owner) + (float)dx, posY(owner) + (float)dy, graphic, SPRITE_LAYER, ACT_SLOW,
                                runTimedSprite);
    if (!t)
        return nullptr;
    t->attrFlagMask = t->attrFlagBits = BASE_PALETTE;
    frameLimit(t) = frames;
    // Picks the image now, because runTimedSprite does not step it.
    stepBattleAnimation(t, 1);
    return t;
}

// The task is a hidden carrier without a graphic that just counts down; the flashes it spawns are
// tasks of their own and may outlast it.
void startScreenFlashes(int frames)
{
    if (ACTION* t = newBattleSprite(0.0f, 0.0f, -1, SCREEN_LAYER, ACT_NO_SPRITE, runScreenFlashes))
        frameCounter(t) = frames;
}

void drawTileOverlay(int row)
{
    if (row < 0 || row >= TILE_OVERLAY_ROWS) {
        logOnce("battle: tile overlay row %d out of range", row);
        return;
    }
    if (tileOverlayPhase < 0 || tileOverlayPhase >= TILE_OVERLAY_PHASES)
        tileOverlayPhase = 0;
    int graphic = kTileTable[row][tileOverlayPhase];
    // Ten by ten tiles placed 64 and 48 pixels apart, from 32, 24 to 608, 456, which covers a
    // screen of 640 by 480.
    for (int i = 0; i < 10; i++)
        for (int j = 0; j < 10; j++)
            addDispSprite(32 + 64 * i, 24 + 48 * j, SCREEN_LAYER, graphic, 0, nullptr);
    // The phase runs up and down between 0 and TILE_OVERLAY_PHASES - 1. It is held at the end it
    // reaches and the step turns round, so the next draw still uses a valid column and shows each
    // end once.
    tileOverlayPhase += tileOverlayStep;
    if (tileOverlayPhase >= TILE_OVERLAY_PHASES - 1) {
        tileOverlayPhase = TILE_OVERLAY_PHASES - 1;
        tileOverlayStep = -1;
    } else if (tileOverlayPhase <= 0) {
        tileOverlayPhase = 0;
        tileOverlayStep = 1;
    }
}

// ---- attached followers ----

ACTION* attachStatusMark(ACTION* owner, int graphic)
{
    ACTION* t = newAttached(owner, Follow::StatusMark, graphic, FIGURE_LAYER, SORTED);
    if (!t)
        return nullptr;
    startAttached(t);
    // The flag lets refreshStatusEffects put the mark back later: graphic 110077 is two behind the
    // first and sets 0x10 << 2 = 0x40. Graphics outside the range set no flag. The owner has a
    // work area here, or newAttached would have given null.
    if (graphic >= STATUS_MARK_FIRST && graphic <= STATUS_MARK_LAST)
        combatantOf(owner)->statusFlags |= STATUS_MARK_BIT << (graphic - STATUS_MARK_FIRST);
    return t;
}

ACTION* attachFlatMark(ACTION* owner, int graphic)
{
    ACTION* t = newAttached(owner, Follow::FlatMark, graphic, MARK_LAYER, ACT_SLOW | halfFlags(ACT_ODD_FRAMES));
    if (t)
        startAttached(t);
    return t;
}

ACTION* attachCentreFollower(ACTION* owner, int graphic)
{
    ACTION* t = newAttached(owner, Follow::Centre, graphic, MARK_LAYER, ACT_SLOW);
    if (t)
        startAttached(t);
    return t;
}

ACTION* attachSideMarker(ACTION* owner, int kind)
{
    int graphic = kind == 1 ? SIDE_MARKER_OWN : SIDE_MARKER_OTHER;
    COMBATANT* c = combatantOf(owner);
    // A marker already there just changes its graphic, where newAttached would refuse because the
    // slot is taken.
    if (c && c->companionTask) {
        c->companionTask->animNo = graphic;
        return c->companionTask;
    }
    ACTION* t = newAttached(owner, Follow::SideMarker, graphic, MARK_LAYER, ACT_SLOW);
    if (t)
        startAttached(t);
    return t;
}

ACTION* attachAuraMark(ACTION* owner, int type, int growIn)
{
    int graphic = AURA_MARK_GRAPHIC + (type == AURA_TYPE_WIDE ? 0 : type);
    ACTION* t = newAttached(owner, Follow::AuraMark, graphic, MARK_LAYER, ACT_SLOW);
    if (!t)
        return nullptr;
    ATTACHED* w = attachedOf(t);
    // Set before startAttached so that the first placing already uses the raised height and no
    // full-size image shows first.
    if (growIn == 1) {
        w->growIn = 1;
        w->rise = -50;
        t->scaleX = t->scaleY = 0.3f;
    }
    startAttached(t);
    COMBATANT* c = combatantOf(owner);
    // Type 2 sets 0x4000 << 2 = 0x10000, the bit refreshStatusEffects looks for. Type 15 has a bit
    // of its own although it shares type 0's graphic.
    if (type >= 0 && type < AURA_TYPES)
        c->statusFlags |= AURA_BIT << type;
    else if (type == AURA_TYPE_WIDE)
        c->statusFlags |= AURA_WIDE_BIT;
    return t;
}

// Applies one alpha change to the marks, markers and auras of a figure. A negative alpha keeps the
// present value and adds just delta; the sum must stay within 0 to 255, as it is stored in a byte.
void setAttachedAlpha(ACTION* combatant, int alpha, int delta, uint32_t clearFlags, uint32_t setFlags)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return;
    for (ACTION* t : {c->statusMarkTask, c->companionTask, c->flatMarkTask, c->extraTask, c->effectTask, c->auraTask0,
                      c->auraTask1, c->auraTask2, c->auraTask3}) {
        if (!t)
            continue;
        uint8_t& a = t->colorOverride[ALPHA];
        if (alpha >= 0)
            a = (uint8_t)alpha;
        a = (uint8_t)(a + delta);
        t->flags &= ~clearFlags;
        t->flags |= setFlags;
        // Full opacity needs no override, so the mask bit is on only below 255.
        if (a < 255)
            t->colorMask |= ALPHA_OVERRIDE;
        else
            t->colorMask &= (uint8_t)~ALPHA_OVERRIDE;
        // Done after setFlags, so visibility is decided by alpha alone: 0 hides the sprite and
        // drops its other flags, anything else shows it.
        t->flags &= ~(uint32_t)ACT_NO_SPRITE;
        if (a == 0)
            t->flags = ACT_NO_SPRITE;
    }
}

// Rebuilds a figure's scale and marks from its status flags. Repeated calls don't pile up sprites,
// because the attaching functions refuse a taken slot or reuse what is in it.
void refreshStatusEffects(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return;
    uint32_t f = c->statusFlags;
    // There is one slot for these marks, so the lowest set bit wins and the search stops.
    for (int m = 0; m <= STATUS_MARK_LAST - STATUS_MARK_FIRST; m++)
        if (f & (STATUS_MARK_BIT << m)) {
            attachStatusMark(combatant, STATUS_MARK_FIRST + m);
            break;
        }
    combatant->scaleX = combatant->scaleY = (f & CST_ENLARGED) ? 1.3f : 1.0f;
    if (f & CST_COMPANION)
        attachSideMarker(combatant, 1);
    else
        dropSlot(c->companionTask);
    if (f & CST_FLAT_MARK)
        attachFlatMark(combatant, FLAT_MARK_GRAPHIC);
    else
        dropSlot(c->flatMarkTask);
    for (int type = 0; type < AURA_TYPES; type++)
        if (f & (AURA_BIT << type)) {
            attachAuraMark(combatant, type, 0);
            break;
        }
}

// ---- the fade image ----

namespace {

void runFadeImage(ACTION* t)
{
    int a = t->colorOverride[ALPHA];
    int by = frameLimit(t);
    // A step of 100 fades in over 100, 200 and 255 and then holds until the state is changed;
    // fading out goes 155, 55, 0, and at 0 the task ends.
    if (t->state == FADE_IN) {
        a = std::min(255, a + by);
    } else if (t->state == FADE_OUT) {
        a = std::max(0, a - by);
        if (a == 0) {
            t->colorMask &= (uint8_t)~ALPHA_OVERRIDE;
            t->flags |= ACT_NO_SPRITE;
            deleteAction(t);
        }
    }
    t->colorOverride[ALPHA] = (uint8_t)a;
    if (t->animNo >= 0)
        stepBattleAnimation(t, 0);
}

void runAfterimage(ACTION* t)
{
    // The count lives in the copy's own work area. The animation is not stepped, so the pose stays
    // still until the twelfth pass ends it.
    COMBATANT* c = combatantOf(t);
    if (!c || ++c->frameCount >= AFTERIMAGE_FRAMES)
        deleteAction(t);
}

}   // namespace

ACTION* fadeImage(int graphic, int step)
{
    ACTION* t = newBattleSprite(0.0f, 0.0f, graphic < 0 ? -1 : graphic, SCREEN_LAYER, ACT_SLOW, runFadeImage);
    if (!t)
        return nullptr;
    t->colorMask |= ALPHA_OVERRIDE;
    t->colorOverride[ALPHA] = 0;
    t->state = FADE_IN;
    // A step below 1 would never finish a fade.
    frameLimit(t) = std::max(1, step);
    if (graphic >= 0)
        stepBattleAnimation(t, 0);
    return t;
}

// ---- copies of a combatant ----

ACTION* spawnAfterimage(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return nullptr;
    ACTION* t = GetAction(combatant->prio, sizeof(COMBATANT));
    if (!t)
        return nullptr;
    // The whole task is overwritten below. Its list links and work area are kept aside and put
    // back, or the task list would break and the copy would share the figure's work area.
    ACTION* prev = t->prev;
    ACTION* next = t->next;
    void* area = t->yobi;
    *t = *combatant;
    t->prev = prev;
    t->next = next;
    t->yobi = area;
    COMBATANT* ac = combatantOf(t);
    *ac = *c;
    // The copy owns none of the figure's attachments.
    ac->statusMarkTask = ac->companionTask = ac->flatMarkTask = ac->linkTask = nullptr;
    ac->extraTask = ac->effectTask = ac->pusher = nullptr;
    ac->auraTask0 = ac->auraTask1 = ac->auraTask2 = ac->auraTask3 = nullptr;
    ac->secondSprite = ac->riderSprite = nullptr;
    // The copied count belongs to the figure and could end the afterimage early.
    ac->frameCount = 0;
    t->func = runAfterimage;
    t->flags |= halfFlags(ACT_ODD_FRAMES);
    return t;
}

// Unlike the afterimage this is a working combatant: it runs runCombatant, starts idle at the
// figure's place and is tied to it by link. Only the fields named here are taken over, so the
// figure's marks and overlays stay its own.
ACTION* spawnCombatantDouble(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return nullptr;
    ACTION* t = GetAction(TASK_PRIO, sizeof(COMBATANT));
    if (!t)
        return nullptr;
    COMBATANT* dc = combatantOf(t);
    t->func = runCombatant;
    t->dispPrio = combatant->dispPrio;
    t->animNo = combatant->animNo;
    angleOf(t) = angleOf(combatant);
    t->dir = combatant->dir;
    posX(t) = posX(combatant);
    posY(t) = posY(combatant);
    speedOf(t) = 0.0f;
    t->state = CODE_IDLE;
    t->flags = ACT_DEPTH_SORT;
    t->link = combatant;
    dc->actionKind = c->actionKind;
    dc->attackForm = c->attackForm;
    dc->position = c->position;
    stepBattleAnimation(t, 0);
    placeAtFloats(t);
    return t;
}

// ---- rider and second sprite ----

ACTION* createRiderOverlay(ACTION* owner, int graphic) { return createOverlay(owner, graphic, 1); }

ACTION* createSecondOverlay(ACTION* owner, int graphic) { return createOverlay(owner, graphic, 2); }

void setRiderSprite(ACTION* combatant, int riderGraphic, int mountGraphic)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return;
    // Without a mount the figure shows the rider's graphic itself. With one, the figure becomes
    // the mount and the rider moves to an overlay in a riding pose.
    if (mountGraphic <= 0) {
        if (c->riderSprite)
            dropOverlay(c->riderSprite);
        c->riderSprite = nullptr;
        combatant->animNo = riderGraphic;
        return;
    }
    int pose = getRidingSpriteNo(riderGraphic);
    // An existing overlay changes its graphic instead of being replaced, so it keeps its state and
    // motion.
    if (!c->riderSprite)
        c->riderSprite = createRiderOverlay(combatant, pose);
    else
        c->riderSprite->animNo = pose;
    combatant->animNo = mountGraphic;
}

void setSecondSprite(ACTION* combatant, int graphic)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return;
    if (graphic <= 0) {
        if (c->secondSprite)
            dropOverlay(c->secondSprite);
        c->secondSprite = nullptr;
        return;
    }
    if (!c->secondSprite)
        c->secondSprite = createSecondOverlay(combatant, graphic);
    else
        c->secondSprite->animNo = graphic;
}

void updateRiderSprite(ACTION* overlay)
{
    ACTION* owner = overlayOwner(overlay);
    if (!owner)
        return;
    COMBATANT* c = combatantOf(owner);
    // In another state than 0 the overlay keeps its own motion and place but still takes the
    // owner's look.
    if (overlay->state == 0) {
        followOwnerMotion(overlay, owner, c, riderMotion(owner->action));
        drawOnAnchor(overlay, owner, owner);
    }
    copyOwnerLook(overlay, owner);
}

void updateSecondSprite(ACTION* overlay)
{
    ACTION* owner = overlayOwner(overlay);
    if (!owner)
        return;
    COMBATANT* c = combatantOf(owner);
    int stepped = 0;
    if (overlay->state == 0) {
        // The second sprite knows two motions: running while the owner is being hit, standing
        // otherwise.
        stepped = followOwnerMotion(overlay, owner, c, owner->action == MOTION_DAMAGE ? MOTION_RUN : MOTION_STAND);
        // Sits on the rider if there is one, so the rider has to be updated first; otherwise this
        // would use its place from the pass before.
        ACTION* rider = c->riderSprite;
        drawOnAnchor(overlay, rider ? rider : owner, owner);
    }
    copyOwnerLook(overlay, owner);
    // Must come after copyOwnerLook, which takes the hidden flag from the owner and would undo
    // this.
    if ((c->statusFlags & SECOND_HIDDEN) || stepped != 0)
        overlay->flags |= ACT_NO_SPRITE;
}

namespace {

void runFieldNotice(ACTION* t)
{
    stepBattleAnimation(t, 0);
    placeAtFloats(t);
}

}   // namespace

// Keeps at most one notice: a negative graphic removes it, another graphic is swapped into the
// running task, and a new task is made when there is none.
void showFieldNotice(int graphic)
{
    // Forgets a task that has ended elsewhere before the pointer is used below.
    if (fieldNoticeTask && !isLiveTask(fieldNoticeTask))
        fieldNoticeTask = nullptr;
    if (graphic < 0) {
        if (fieldNoticeTask)
            deleteAction(fieldNoticeTask);
        fieldNoticeTask = nullptr;
        return;
    }
    if (fieldNoticeTask) {
        fieldNoticeTask->animNo = graphic;
        return;
    }
    // The notice stands halfway between the home points mapped to 5 and 15: x values of 200 and
    // 441 give 320.5.
    const BATTLE_FORMATION& a = battleFormation[battleFormationMap[5]];
    const BATTLE_FORMATION& b = battleFormation[battleFormationMap[15]];
    ACTION* t = newBattleSprite((float)(a.homeX + b.homeX) / 2, (float)(a.homeY + b.homeY) / 2, graphic,
                                FIELD_NOTICE_LAYER, ACT_SLOW, runFieldNotice);
    if (!t)
        return;
    t->attrFlagMask = t->attrFlagBits = BASE_PALETTE;
    stepBattleAnimation(t, 1);
    fieldNoticeTask = t;
}

void setOverlayOwner(ACTION* overlay, ACTION* owner, int position)
{
    // The work area is an OVERLAY only in tasks run by runOverlay, hence the test. The slots of
    // the old and new owner are not changed here, and the position must be the one the new owner
    // holds, or runOverlay drops the overlay.
    if (overlay && overlay->func == runOverlay)
        *overlayOf(overlay) = OVERLAY{owner, position};
}
