/*
 * Runs the weather: falling particles and wind-driven clouds, taken from one pool kept as two
 * linked lists, free and used. updateParticles moves the falling kinds and then the wind. Falling
 * kinds are copied out by drawParticles, while clouds go to the display list inside updateWind.
 * The fields dx and dy are a speed for falling kinds but a fixed-point position for wind kinds.
 * Whoever releases a particle must lower the matching counter. On a map change
 * rememberParticleLevels has to run before the new levels are set, since
 * refreshParticlesAfterMapChange compares old and new.
 */
#include "field/particles.h"

#include <algorithm>
#include <cmath>

#include "core/action.h"
#include "core/draw_attr.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "field/floorfx.h"
#include "field/walk.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/primitives.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace {

// One pixel in 16.16 fixed point; updateWind gets back to whole pixels with >> 16.
constexpr int FIXED_ONE = 65536;

// The falling kinds in mover order, with their strengths and counts.
struct FALL_KIND {
    int16_t kind;
    int16_t* level;
    int16_t* count;
};
// The row number also selects battleWeather, particleSpawnTick and particleSpawnTickSet, so rows
// cannot be reordered alone.
const std::array<FALL_KIND, 3> fallKinds = {{
    {PARTICLE_STREAK, &particleState.particleLevel1, &particleState.particleCount1},
    {PARTICLE_FLAKE, &particleState.particleLevel2, &particleState.particleCount2},
    {PARTICLE_BLOCK, &particleState.particleLevel4, &particleState.particleCount4},
}};

// Source rectangles of the cloud pieces on their graphic.
struct CLOUD_PIECE {
    int16_t x, y, w, h;
};
constexpr std::array<CLOUD_PIECE, 3> lowCloudPieces = {{{0, -240, 320, 290}, {-320, 64, 320, 270}, {0, 64, 320, 370}}};
constexpr std::array<CLOUD_PIECE, 3> highCloudPieces = {
    {{-320, -480, 320, 290}, {0, -480, 320, 240}, {-320, -181, 320, 240}}};

int rnd() { return plat::random(); }

int fallLevel(int i) { return procNo == PROC_BATTLE ? battleWeather[i] : *fallKinds[i].level; }

// A new falling particle of kind i; startY0 for the catch-up steps.
bool spawnFalling(int i, bool startY0)
{
    PARTICLE* p = takeParticle();
    if (!p)
        return false;
    switch (fallKinds[i].kind) {
    case PARTICLE_STREAK:
        // For a non-negative random number x starts from -200 to 639. Streaks drift right by 2 or
        // 3 a step, so starts left of the screen are needed to fill its lower left part.
        p->x = rnd() % 840 - 200;
        p->dx = 2 + rnd() % 2;
        p->dy = 9;
        break;
    case PARTICLE_FLAKE:
        p->x = rnd() % 940 - 200;
        p->look = (int16_t)(rnd() % 2);
        if (rnd() % 2 == 0) {
            p->dx = rnd() % 2;
            p->dy = 3 + rnd() % 2;
        } else {
            p->dx = 1;
            p->dy = 4 + rnd() % 2;
        }
        break;
    default:
        // This kind drifts left, so its starts run from -100 to 1139, well past the right edge.
        p->x = rnd() % 1240 - 100;
        p->look = (int16_t)(rnd() % 4);
        p->shapeTimer = 4;
        p->dx = -1;
        p->dy = rnd() % 2 == 0 ? 2 : 3;
        break;
    }
    p->kind = fallKinds[i].kind;
    // Starting at -dy lets the moveFalling call of the same frame bring the particle to y 0, apart
    // from scroll and jitter.
    p->y = startY0 ? 0 : -p->dy;
    ++*fallKinds[i].count;
    return true;
}

// Spawns up to n particles of kind i; stops when the pool runs dry.
void spawnFallingCount(int i, int n, bool startY0)
{
    for (int k = 0; k < n; k++)
        if (!spawnFalling(i, startY0))
            return;
}

// Particles a step from strength 3 on (at most the pool).
int heavySpawnCount(int i, int level)
{
    // Strength 3 gives 4 streaks or 2 of another kind, strength 4 gives 8 or 4.
    int n = fallKinds[i].kind == PARTICLE_STREAK ? 4 * level - 8 : 2 * level - 4;
    return std::min(n, MAX_PARTICLES);
}

bool fallenOut(const PARTICLE& p)
{
    // Left and top edges are not tested. Flakes get 100 pixels more on the right, because their
    // starts reach 739.
    switch (p.kind) {
    case PARTICLE_STREAK: return p.x >= 640 || p.y >= 480;
    case PARTICLE_FLAKE: return p.x >= 740 || p.y >= 480;
    default: return p.y >= 480;
    }
}

void moveFalling(int i)
{
    int16_t kind = fallKinds[i].kind;
    for (PARTICLE* p = particleState.particleUsed; p;) {
        // Saved first, because releaseParticle points p->next into the free list.
        PARTICLE* next = p->next;
        if (p->kind == kind) {
            if (kind == PARTICLE_BLOCK) {
                // Adds a jitter of -1 to 1 to the drift: with dx -1 a step is -2 to 0.
                p->x += p->dx + rnd() % 3 - 1;
                p->y += p->dy + rnd() % 3 - 1;
                // The timer falls from 4 to 0 in four moves and the fifth draws a new shape. Until
                // that fifth move a new block has zero width and height.
                if (p->shapeTimer <= 0) {
                    p->shade = (int16_t)(rnd() % 3);
                    p->width = rnd() % 8 + 1;
                    p->height = rnd() % 8 + 1;
                    p->shapeTimer = 4;
                } else {
                    p->shapeTimer--;
                }
            } else {
                p->x += p->dx;
                p->y += p->dy;
            }
            scrollParticle(p);
            if (fallenOut(*p)) {
                releaseParticle(p);
                --*fallKinds[i].count;
            } else {
                particleState.particleDrawFlag = 1;
            }
        }
        p = next;
    }
}

// One frame of the mover of kind i.
void runFallMover(int i)
{
    int level = fallLevel(i);
    uint32_t now = plat::getTickCount();
    // The clock starts at the first call, so strengths 1 and 2 wait out their interval before the
    // first particle.
    if (!particleState.particleSpawnTickSet[i]) {
        particleState.particleSpawnTickSet[i] = 1;
        particleState.particleSpawnTick[i] = now;
    }
    if (level == 1 || level == 2) {
        // The wait to exceed is 51 - 25 = 26 ms at strength 1 and 1 ms at strength 2. The signed
        // difference stays right when the tick counter wraps. A failed spawn leaves the clock
        // alone, so the next frame tries again.
        if ((int32_t)(now - (particleState.particleSpawnTick[i] + (uint32_t)(51 - 25 * level))) > 0 &&
            spawnFalling(i, false))
            particleState.particleSpawnTick[i] = now;
    } else if (level >= 3) {
        // From strength 3 on the count applies to each frame, whatever time has passed, and an
        // empty pool ends it early.
        for (int k = heavySpawnCount(i, level); k > 0 && spawnFalling(i, false); k--)
            particleState.particleSpawnTick[i] = now;
    }
    // Runs at strength 0 too, so particles already falling still leave the screen after the
    // weather stops.
    moveFalling(i);
}

int signOf(float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// A fixed-point coordinate moved by a wind step and a camera shift.
int64_t movedFixed(int pos, float step, int shift)
{
    // The clamp keeps the cast in range. Summing in 64 bits lets the caller test for leaving the
    // screen before narrowing to int.
    float s = std::clamp(step, -1.0e9f, 1.0e9f);
    return (int64_t)pos + (int64_t)s + (int64_t)shift * FIXED_ONE;
}

DRAW_ATTR cloudAttr(int kind, int variant)
{
    const auto& pieces = kind == PARTICLE_CLOUD_HIGH ? highCloudPieces : lowCloudPieces;
    // The cast turns a negative variant into a huge number, so one test sends whatever lies
    // outside 0 to 2 to piece 0.
    const CLOUD_PIECE& c = pieces[(unsigned)variant < pieces.size() ? variant : 0];
    DRAW_ATTR a = defaultDrawAttr();
    a.srcX = c.x;
    a.srcY = c.y;
    a.srcW = c.w;
    a.srcH = c.h;
    a.partOnly = 1;
    return a;
}

void spawnCloud(int kind, int16_t level, int sx, int sy, float speed, int factorBase)
{
    // With windSpeed 0 no new clouds come, even if floor wind or camera still move those already
    // there.
    if (level == 0 || particleState.windSpeed == 0.0f)
        return;
    // A call spawns with a chance of 1 in n. Strength 1 at speed 4 gives n = 720 / 4 = 180;
    // strength 4 multiplies the speed by 1.953 and gives 92.
    float p = std::pow(1.25f, (float)(level - 1)) * speed;
    // Avoids a division by zero; the cap of 1.0e9 below keeps the cast to int in range.
    if (p == 0.0f)
        p = 0.0001f;
    float q = std::min(720.0f / p, 1.0e9f);
    int n = std::max((int)q, 1);
    if (rnd() % n != 0)
        return;
    // Separate statements fix the order of the random draws; within one argument list the language
    // leaves it open.
    int variant = rnd() % 3;
    int factor = rnd() % 1000 + factorBase;
    int place = rnd();
    spawnWindParticle(kind, sx, sy, place, factor, variant);
}

// The kind-8 particle turns into a plain cloud piece; its task goes.
void dropDriftObject()
{
    if (particleState.driftTask) {
        deleteAction(particleState.driftTask);
        particleState.driftTask = nullptr;
    }
    // The particle is changed, not released, so its cloud drifts on and windParticleCount stays
    // right.
    for (PARTICLE* p = particleState.particleUsed; p; p = p->next)
        if (p->kind == PARTICLE_DRIFT_OBJECT)
            p->kind = PARTICLE_CLOUD_LOW;
}

}   // namespace

void initParticles()
{
    // Relinks the whole pool as free without walking the used list, so the counters have to be
    // zeroed along with it.
    for (int i = 0; i < MAX_PARTICLES; i++) {
        PARTICLE& p = particleState.particlePool[i];
        p = PARTICLE{};
        p.prev = i > 0 ? &particleState.particlePool[i - 1] : nullptr;
        p.next = i + 1 < MAX_PARTICLES ? &particleState.particlePool[i + 1] : nullptr;
    }
    particleState.particleFree = &particleState.particlePool[0];
    particleState.particleUsed = nullptr;
    particleState.particleLevel1 = particleState.particleLevel2 = particleState.particleLevel4 = 0;
    particleState.particleCount1 = particleState.particleCount2 = particleState.particleCount4 =
        particleState.windParticleCount = 0;
    particleState.windLevel6 = particleState.windLevel7 = 0;
    // The walk's direction is the particles' scroll direction.
    walkState.playerWalkDir = -1;
    floorWindX = floorWindY = 0.0f;
}

PARTICLE* takeParticle()
{
    PARTICLE* p = particleState.particleFree;
    if (!p)
        return nullptr;
    // The link must be read before the record is cleared below, which wipes it.
    particleState.particleFree = p->next;
    if (particleState.particleFree)
        particleState.particleFree->prev = nullptr;
    *p = PARTICLE{};
    // New particles go to the front, so a loop already under way over the used list does not meet
    // them.
    p->next = particleState.particleUsed;
    if (particleState.particleUsed)
        particleState.particleUsed->prev = p;
    particleState.particleUsed = p;
    return p;
}

void releaseParticle(PARTICLE* p)
{
    if (!p)
        return;
    // p must be in the used list, since a null prev is taken to mean its head.
    if (p->prev)
        p->prev->next = p->next;
    else
        particleState.particleUsed = p->next;
    if (p->next)
        p->next->prev = p->prev;
    p->prev = nullptr;
    p->next = particleState.particleFree;
    if (particleState.particleFree)
        particleState.particleFree->prev = p;
    particleState.particleFree = p;
    p->kind = PARTICLE_FREE;
}

void scrollParticle(PARTICLE* p)
{
    // Pixels a step for walk directions 0 to 7: direction 1 moves particles 2 down, direction 3
    // moves them 2 left. Another value, such as the -1 from initParticles, means no scroll.
    static constexpr int8_t shift[8][2] = {{1, 1}, {0, 2}, {-1, 1}, {-2, 0}, {-1, -1}, {0, -2}, {1, -1}, {2, 0}};
    if (walkState.playerWalkDir < 0 || walkState.playerWalkDir > 7)
        return;
    p->x += shift[walkState.playerWalkDir][0];
    p->y += shift[walkState.playerWalkDir][1];
}

void updateParticles()
{
    for (int i = 0; i < (int)fallKinds.size(); i++)
        runFallMover(i);
    updateWind();
}

void advanceParticles(int steps)
{
    // Covers the first two rows, streaks and flakes; blocks are not run ahead.
    for (int i = 0; i < 2; i++) {
        int level = fallLevel(i);
        for (int s = 0; s < steps; s++) {
            // At strength 1 streaks get nothing and flakes one at steps 2, 4, 6 and so on, 39 of
            // them in 80 steps. Strength 2 gives one a step.
            if (level == 2 || (level == 1 && i == 1 && s >= 2 && s % 2 == 0))
                spawnFalling(i, true);
            else if (level >= 3)
                spawnFallingCount(i, heavySpawnCount(i, level), true);
            // Moving after each spawn spreads the particles down the screen. Without scroll a
            // streak falls 9 a step and is out at its 54th move (486), so of 80 steps those from
            // step 27 on can still be seen.
            moveFalling(i);
        }
    }
}

int drawParticles(PARTICLE_DOT* out, int max)
{
    if (!particleState.particleDrawFlag || !out)
        return 0;
    // The movers set the flag again, so a second call with no move in between returns 0.
    particleState.particleDrawFlag = 0;
    int n = 0;
    for (const PARTICLE* p = particleState.particleUsed; p && n < max; p = p->next) {
        // updateWind has already sent clouds and the drifting object to the display list.
        if (p->kind != PARTICLE_STREAK && p->kind != PARTICLE_FLAKE && p->kind != PARTICLE_BLOCK)
            continue;
        out[n++] = PARTICLE_DOT{p->x, p->y, p->width, p->height, p->kind, p->shade, p->look};
    }
    return n;
}

void removeWindParticles()
{
    for (PARTICLE* p = particleState.particleUsed; p;) {
        PARTICLE* next = p->next;
        if (p->kind == PARTICLE_CLOUD_LOW || p->kind == PARTICLE_CLOUD_HIGH || p->kind == PARTICLE_DRIFT_OBJECT) {
            releaseParticle(p);
            particleState.windParticleCount--;
        }
        p = next;
    }
    if (particleState.driftTask) {
        deleteAction(particleState.driftTask);
        particleState.driftTask = nullptr;
    }
}

void setWeather(int flags, int value)
{
    if (flags == 0) {
        // Clouds in flight are kept, and so is windSpeed, so they drift out while no more follow.
        // A driftTimer of -1 is the idle state.
        particleState.windLevel6 = particleState.windLevel7 = 0;
        particleState.driftTimer = -1;
        dropDriftObject();
        return;
    }
    if (flags & (WEATHER_CLOUD_LOW | WEATHER_CLOUD_HIGH)) {
        // The decimal digits carry the parts: 30453 is strength 3, direction 45 and speed 3. With
        // both flags set, both cloud kinds get the same strength.
        if (flags & WEATHER_CLOUD_LOW)
            particleState.windLevel6 = (int16_t)(value % 10);
        if (flags & WEATHER_CLOUD_HIGH)
            particleState.windLevel7 = (int16_t)(value % 10);
        particleState.windDir = (int16_t)(value % 10000 / 10);
        particleState.windSpeed = (float)(value / 10000);
    }
    if (flags & WEATHER_DRIFT) {
        // Below -1 the value is logged and a running object stays; -1 calls it off.
        if (value < -1) {
            logOnce("weather: drifting object value %d", value);
            return;
        }
        // driftTask holds one pointer, so the old task must go before a new object can take its
        // place.
        dropDriftObject();
        if (value == -1) {
            particleState.driftTimer = -1;
            return;
        }
        // 250123 gives a delay of 2 * 60 = 120 wind updates, direction 25 % 10 % 8 = 5 and amount
        // 123. Below 100000 the delay is 0 and the object comes at the next update.
        particleState.driftTimer = (int16_t)(value / 100000 * 60);
        particleState.driftDir = (int16_t)(value / 10000 % 10 % 8);
        particleState.driftAmount = (int16_t)(value % 10000);
    }
}

PARTICLE* spawnWindParticle(int kind, int sx, int sy, int place, int factor, int variant)
{
    PARTICLE* p = takeParticle();
    if (!p)
        return nullptr;
    // place picks a point on the edges the motion comes from: 0 to 1039 along the top, 1040 to
    // 1919 down the left side. Without sideways motion just the top is used, without vertical
    // motion just the side.
    if (sy != 0)
        place %= sx != 0 ? 1920 : 1040;
    else
        place = place % 880 + 1040;
    int x = -400, y = -400;
    if (place >= 1040)
        y = place - 1440;
    else
        x = place - 400;
    // Mirrors the start for motion from the other side: x -400 becomes 640. Place 1500 with sx -1
    // and sy 1 starts at x 640, y 60.
    if (sx < 0)
        x = 240 - x;
    if (sy < 0)
        y = 80 - y;
    p->kind = (int16_t)kind;
    p->factor = factor;
    p->variant = variant;
    p->x = x;
    p->y = y;
    // From here on dx and dy hold the exact position, and x and y its whole pixels.
    p->dx = x * FIXED_ONE;
    p->dy = y * FIXED_ONE;
    particleState.windParticleCount++;
    return p;
}

void updateWind()
{
    // In battle the drift timer stands still and clouds are neither moved nor drawn.
    if (procNo == PROC_BATTLE)
        return;
    float vx = getCos(particleState.windDir) * particleState.windSpeed + floorWindX;
    // Screen y grows downwards, so the sine is subtracted.
    float vy = floorWindY - getSin(particleState.windDir) * particleState.windSpeed;

    float ox, oy;
    mapToScreen(0.0f, 0.0f, &ox, &oy);
    int cx = roundPixel(ox), cy = roundPixel(oy);
    int shiftX = 0, shiftY = 0;
    // -1 stands for no earlier origin; no shift is applied then, as there is nothing to compare
    // with.
    if (particleState.windOriginX != -1) {
        shiftX = cx - particleState.windOriginX;
        shiftY = cy - particleState.windOriginY;
    }
    particleState.windOriginX = cx;
    particleState.windOriginY = cy;

    // New clouds depend on the motion seen on screen, wind plus camera: its signs choose the edge,
    // its speed the chance.
    float wx = vx + (float)shiftX, wy = vy + (float)shiftY;
    float speed = std::sqrt(wx * wx + wy * wy);
    int sx = signOf(wx), sy = signOf(wy);

    if (particleState.driftTimer == 0) {
        // driftAmount serves as the place on the edge, and factor 2000 means twice the wind. If
        // GetAction yields no task, the particle still flies as a cloud.
        spawnWindParticle(PARTICLE_DRIFT_OBJECT, sx, sy, particleState.driftAmount, 2000,
                          particleState.driftAmount % 3);
        if (ACTION* t = GetAction(3, 0)) {
            t->dispPrio = 26;
            t->animNo = DRIFT_OBJECT_GRAPHIC;
            t->action = 3;
            t->dir = particleState.driftDir;
            particleState.driftTask = t;
        }
    }
    // After the spawn at 0 this makes the timer -1, so the object comes once.
    if (particleState.driftTimer >= 0)
        particleState.driftTimer--;
    spawnCloud(PARTICLE_CLOUD_LOW, particleState.windLevel6, sx, sy, speed, 1000);
    spawnCloud(PARTICLE_CLOUD_HIGH, particleState.windLevel7, sx, sy, speed, 500);

    for (PARTICLE* p = particleState.particleUsed; p;) {
        PARTICLE* next = p->next;
        if (p->kind == PARTICLE_CLOUD_LOW || p->kind == PARTICLE_CLOUD_HIGH || p->kind == PARTICLE_DRIFT_OBJECT) {
            // factor counts thousandths of the wind, while the camera shift applies in full.
            // Factor 1500 with vx 2 moves 3 pixels, or 196608 in fixed point.
            float f = (float)p->factor * 0.001f;
            int64_t fx = movedFixed(p->dx, f * vx * FIXED_ONE, shiftX);
            int64_t fy = movedFixed(p->dy, f * vy * FIXED_ONE, shiftY);
            int64_t x = fx >> 16, y = fy >> 16;
            // The start positions -400, 640 and 480 themselves still count as inside.
            if (x < -400 || x > 640 || y < -400 || y > 480) {
                if (p->kind == PARTICLE_DRIFT_OBJECT && particleState.driftTask) {
                    deleteAction(particleState.driftTask);
                    particleState.driftTask = nullptr;
                }
                releaseParticle(p);
                particleState.windParticleCount--;
            } else {
                p->dx = (int)fx;
                p->dy = (int)fy;
                p->x = (int)x;
                p->y = (int)y;
                DRAW_ATTR a = cloudAttr(p->kind, p->variant);
                // Low clouds get 1000 / 200 + 15 = 20 up to 24, over the standing map things at
                // 10, and the drifting object gets 25, just under its task at 26. High clouds
                // share priority 1 with the low tiles.
                int prio = p->kind == PARTICLE_CLOUD_HIGH ? 1 : p->factor / 200 + 15;
                addDispSpriteRec(p->x, p->y, prio, CLOUD_GRAPHIC, 0, 1, &a);
                particleState.particleDrawFlag = 1;
                if (p->kind == PARTICLE_DRIFT_OBJECT && particleState.driftTask) {
                    particleState.driftTask->x = p->x + 150;
                    particleState.driftTask->y = p->y + 150;
                    stepAnimation(particleState.driftTask, 100, 0, 0);
                }
            }
        }
        p = next;
    }
}

void forgetWeatherTasks()
{
    // Unlike dropDriftObject this lets go of the task without deleting it, so the task must be
    // disposed of elsewhere.
    particleState.driftTask = nullptr;
    for (PARTICLE* p = particleState.particleUsed; p; p = p->next)
        if (p->kind == PARTICLE_DRIFT_OBJECT)
            p->kind = PARTICLE_CLOUD_LOW;
}

void rememberParticleLevels()
{
    particleState.warpLevel1 = particleState.particleLevel1;
    particleState.warpLevel2 = particleState.particleLevel2;
}

void refreshParticlesAfterMapChange()
{
    floorWindX = floorWindY = 0.0f;
    removeWindParticles();
    bool was1 = particleState.warpLevel1 != 0, was2 = particleState.warpLevel2 != 0,
         on1 = particleState.particleLevel1 != 0, on2 = particleState.particleLevel2 != 0;
    // When a kind that fell before the change has stopped, the pool is emptied so that its
    // leftovers do not show on the new map.
    if ((was1 && !on1) || (was2 && !on2))
        initParticles();
    // A kind that starts with the new map is run 80 steps ahead, so it does not begin with an
    // empty screen.
    if ((!was1 && on1) || (!was2 && on2))
        advanceParticles(80);
}
