// The server's map effects, weather, palette, music and sounds.
#include "field/handlers.h"

#include <array>

#include "core/log.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/status.h"
#include "field/floorfx.h"
#include "field/particles.h"
#include "graphics/palette.h"
#include "sound/midi.h"
#include "sound/sound.h"

namespace {

// Effect numbers from here up mean MIDI pieces in "PLAYSE": 1001 is piece 1, while 1002 is refused
// because only pieces 0 and 1 exist.
constexpr int MIDI_BASE = 1000;
constexpr int MIDI_PIECES = 2;
constexpr int SERVER_BGM_FIRST = 200, SERVER_BGM_LAST = 249;
// System sounds of "SE" by type.
constexpr std::array<int16_t, 9> systemSounds = {71, 72, 68, 69, 68, 65, 66, 67, 73};

void setStrength(int16_t* level, int value)
{
    // A refused value leaves the old level standing; it is not clamped.
    if (value < 0 || value > WEATHER_LEVEL_MAX) {
        logOnce("EF: particle strength %d outside 0-9", value);
        return;
    }
    *level = (int16_t)value;
}

}   // namespace

void recvSH(int, int kind, int value, int map, int cellX, int cellY) { startMapEffect(kind, value, map, cellX, cellY); }

void recvEF(int, int flags, int value, const char*)
{
    // Zero flags clear all three levels. Otherwise just the levels whose flag is set change, and
    // the others keep what an earlier message gave them.
    if (flags == 0) {
        particleState.particleLevel1 = particleState.particleLevel2 = particleState.particleLevel4 = 0;
    } else {
        if (flags & WEATHER_STREAK)
            setStrength(&particleState.particleLevel1, value);
        if (flags & WEATHER_FLAKE)
            setStrength(&particleState.particleLevel2, value);
        if (flags & WEATHER_BLOCK)
            setStrength(&particleState.particleLevel4, value);
    }
    setWeather(flags, value);
}

void recvES(int, int n, int x, int y)
{
    if (n < 0 || n >= AMBIENT_SRC_MAX) {
        logOnce("ES: ambient source %d outside 0-%d", n, AMBIENT_SRC_MAX - 1);
        return;
    }
    setAmbientSe(n, x, y);
}

void recvPC(int, int pal, int frames)
{
    // During a battle the message is dropped before its range is checked, so nothing is logged or
    // remembered for later.
    if (procNo == PROC_BATTLE)
        return;
    if (pal < 0 || pal >= PAL_FILES) {
        logOnce("PC: palette %d outside 0-%d", pal, PAL_FILES - 1);
        return;
    }
    changePalette(pal, frames);
}

void recvBGMW(int, int code)
{
    if (loggingOut || code < SERVER_BGM_FIRST || code > SERVER_BGM_LAST)
        return;
    // The music is not started here: the code is stored and marked pending. recvCC sets the same
    // pair for a map's music, so the later message wins.
    serverBgmCode = code;
    serverBgmPending = 1;
}

void recvSE(int, int type)
{
    if (loggingOut || type < 0 || type >= (int)systemSounds.size())
        return;
    // The type is an index: type 0 plays sound 71. The second argument is the one "PLAYSE" fills
    // from its x; here it is fixed.
    playSe(systemSounds[type], 320);
}

void recvPLAYSE(int, int n, int x, int)
{
    // Negative numbers take this branch too, so piece below cannot be negative and needs just an
    // upper check.
    if (n < MIDI_BASE) {
        if (n < 0 || n >= TONE_MAX) {
            logOnce("PLAYSE: effect %d outside 0-%d", n, TONE_MAX - 1);
            return;
        }
        playSe(n, x);
        return;
    }
    int piece = n - MIDI_BASE;
    if (piece >= MIDI_PIECES) {
        logOnce("PLAYSE: MIDI piece %d outside 0-%d", piece, MIDI_PIECES - 1);
        return;
    }
    playMidiData(piece, x);
}
