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

extern std::array<PARTICLE, MAX_PARTICLES> particlePool;
extern PARTICLE* particleFree;
extern PARTICLE* particleUsed;
extern int16_t particleDrawFlag;
extern int16_t particleLevel1, particleLevel2, particleLevel4;
// The battle's strengths of kinds 1, 2 and 4 (the fourth is spare).
extern std::array<int16_t, 4> battleWeather;
extern int16_t particleCount1, particleCount2, particleCount4, windParticleCount;
extern int16_t windLevel6, windLevel7;
extern float windSpeed;
extern int16_t windDir;      // degrees, 0 right, 90 up the screen
extern int16_t driftTimer;   // frames until the drifting object; -1 off
extern int16_t driftAmount, driftDir;
extern ACTION* driftTask;
// Direction 0-7 of the player's current step; -1 while standing.
extern int16_t particleScrollDir;
extern std::array<uint32_t, 3> particleSpawnTick;
extern std::array<uint8_t, 3> particleSpawnTickSet;
extern int windOriginX, windOriginY;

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
// The weather around a map change: prev1 and prev2 are the strengths of
// kinds 1 and 2 before it.
void refreshParticlesAfterMapChange(int prev1, int prev2);
