// What the graphics floor asks of the floors above it. Each member is filled
// by the module that answers it, in that floor's install function; the game
// runs them all at start-up. A null member is skipped until then.
#pragma once

struct PARTICLE_DOT;

struct GRAPHICS_HOOKS {
    // --- answered by sound (filled by the game floor)
    // Plays a frame's sound cue (1-9999) at screen x.
    int (*animSoundCue)(int cue, int x);

    // --- answered by the field
    // The wave effect: 1 on a wave floor, and the player's map position.
    // Null: no wave floor.
    int (*waveFloorTest)();
    void (*wavePlayerPosition)(float* x, float* y);
    // Draws the automap at its entry's screen position.
    void (*drawAutoMapHook)(int x, int y);
    // The field hands its live particles over (in list order); returns the
    // number written, at most max. Null: no particles.
    int (*gatherParticles)(PARTICLE_DOT* out, int max);

    // --- answered by the ui floor
    // Where the screenshot's result line goes (the chat log: text, colour 4,
    // size 3). Null: standard error.
    void (*screenShotReport)(const char* text, int color, int size);
};
extern GRAPHICS_HOOKS graphicsHooks;
