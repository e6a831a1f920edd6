// Weather: the falling particles of three kinds, the wind-blown cloud
// pieces and the drifting object, all from one fixed pool of records.
#pragma once

#include <array>
#include <cstdint>

struct ACTION;
struct PARTICLE_DOT;

constexpr int MAX_PARTICLES = 500;
constexpr int WEATHER_LEVEL_MAX = 9;
constexpr int CLOUD_GRAPHIC = 14648;
constexpr int DRIFT_OBJECT_GRAPHIC = 110308;

enum ParticleKind : int16_t {
    PARTICLE_FREE = 0,
    PARTICLE_STREAK = 1,
    PARTICLE_FLAKE = 2,
    PARTICLE_BLOCK = 4,
    PARTICLE_CLOUD_LOW = 6,
    PARTICLE_CLOUD_HIGH = 7,
    PARTICLE_DRIFT_OBJECT = 8,
};

// Flag bits of "EF".
enum WeatherFlag : int {
    WEATHER_STREAK = 0x1,
    WEATHER_FLAKE = 0x2,
    WEATHER_BLOCK = 0x4,
    WEATHER_CLOUD_LOW = 0x8,
    WEATHER_CLOUD_HIGH = 0x10,
    WEATHER_DRIFT = 0x20,
};

struct PARTICLE {
    int x, y;            // screen pixels (clouds: the whole-pixel part)
    int dx, dy;          // falling kinds: pixels a step; clouds: 16.16 position
    int factor;          // clouds: per mille of the wind
    int variant;         // clouds: piece 0-2 of the cloud graphic
    int width, height;   // blocks: 1-8
    int shapeTimer;      // blocks: steps until the next shape
    PARTICLE* prev;
    PARTICLE* next;
    int16_t kind;
    int16_t shade;   // blocks: 0-2
    int16_t look;    // flakes: 0-1; blocks: 0-3
};

// The weather's state: the pool with its two lists, the strengths and counts
// of each kind, the wind and the drifting object.
struct PARTICLE_STATE {
    std::array<PARTICLE, MAX_PARTICLES> particlePool{};
    PARTICLE* particleFree = nullptr;
    PARTICLE* particleUsed = nullptr;
    // Set when a mover left live particles to plot this frame.
    int16_t particleDrawFlag = 0;
    // The server's strengths 0-9 of kinds 1, 2 and 4.
    int16_t particleLevel1 = 0, particleLevel2 = 0, particleLevel4 = 0;
    // The strengths of kinds 1 and 2 when the last warp began.
    int16_t warpLevel1 = 0, warpLevel2 = 0;
    int16_t particleCount1 = 0, particleCount2 = 0, particleCount4 = 0, windParticleCount = 0;
    int16_t windLevel6 = 0, windLevel7 = 0;
    float windSpeed = 5.0f;
    int16_t windDir = 315;     // degrees, 0 right, 90 up the screen
    int16_t driftTimer = -1;   // frames until the drifting object; -1 off
    int16_t driftAmount = 0, driftDir = 0;
    ACTION* driftTask = nullptr;
    // The tick of the last spawn of each falling kind, once its mover ran.
    std::array<uint32_t, 3> particleSpawnTick{};
    std::array<uint8_t, 3> particleSpawnTickSet{};
    // The map origin's screen point at the last wind step; x -1 none yet.
    int windOriginX = -1, windOriginY = -1;
};
extern PARTICLE_STATE particleState;
// The battle's strengths of kinds 1, 2 and 4 (the fourth is spare).
extern std::array<int16_t, 4> battleWeather;

void initParticles();
PARTICLE* takeParticle();
void releaseParticle(PARTICLE* p);
// Once a frame in the field and in the battle.
void updateParticles();
// Catch-up steps of kinds 1 and 2 after a redraw.
void advanceParticles(int steps);
// The display list's hook: the live particles to plot when the step moved
// them (the flag is cleared); returns how many were written.
int drawParticles(PARTICLE_DOT* out, int max);
void removeWindParticles();
// The weather part of "EF" (the strengths are stored by the handler).
void setWeather(int flags, int value);
void updateWind();
PARTICLE* spawnWindParticle(int kind, int sx, int sy, int place, int factor, int variant);
void scrollParticle(PARTICLE* p);
// The task list is being emptied: the drifting object's task goes with it.
void forgetWeatherTasks();
// A warp begins: the strengths of kinds 1 and 2 are kept for the map change.
void rememberParticleLevels();
// The weather after a map change: no floor wind and no wind-blown pieces; the
// falling kinds start afresh when kind 1 or 2 went off since the warp began,
// and catch up when one came on.
void refreshParticlesAfterMapChange();
