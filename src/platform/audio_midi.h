// MIDI music: a General MIDI synthesizer (FluidSynth with the soundfont of
// the system, no audio driver of its own) mixed as the mixer's extra source,
// and a small Standard MIDI File player that runs inside the mixing call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Opens the audio device if needed, makes the synthesizer and loads the
// soundfont. False when any of them is missing.
bool midiOpen();
void midiClose();
bool midiReady();

// The longest piece in device frames; a longer file is cut to it (the value
// is exact as a double).
constexpr uint64_t MIDI_MAX_FRAMES = 1ull << 53;
// Length of a Standard MIDI File in frames at the rate; 0 for a bad header.
uint64_t midiFileFrames(const uint8_t* data, size_t size, int rate);

// Parses a Standard MIDI File and plays it repeats + 1 times, replacing
// what plays. False when not ready or the file has no valid header.
bool midiPlay(const uint8_t* data, size_t size, int repeats);
void midiStop();
// Master volume in hundredths of a decibel.
void midiSetVolume(int hundredthsDb);
// Reverb time in milliseconds and mix level in decibels.
void midiSetReverb(int timeMs, int mixDb);
// True while the piece still has events or repeats to play.
bool midiPlaying();

}   // namespace plat
