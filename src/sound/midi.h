// MIDI music: the two built-in pieces and the synthesizer probe.
#pragma once

#include <cstdint>

constexpr int MIDI_PIECE0_SIZE = 1204;
constexpr int MIDI_PIECE1_SIZE = 16;

extern int midiVolTbl[128];
extern const uint8_t midiPiece0[MIDI_PIECE0_SIZE];
extern const uint8_t midiPiece1[MIDI_PIECE1_SIZE];

// 0x600 when a soundfont and a synthesizer could be loaded, else 0.
int getDirectXVersion();
int isDirectXOld();
// 0 when MIDI is ready; non-zero when it is not available.
int initDirectMusic();
void releaseDirectMusic();
// 1 when the piece was handed to the synthesizer.
int playMidiData(int piece, int repeats);
