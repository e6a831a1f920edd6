// The state of this floor: one place that defines it and one reset.
#pragma once

#include <cstdint>
#include <thread>

#include "sound/sound.h"

// Puts every variable of this floor back to its start value.
void resetSoundState();

// The device pDSound points at while sound is on.
extern SOUND_DEVICE soundDevice;

extern std::thread bgmThread;
extern uint32_t bgmHalf;      // half the ring, in bytes
extern uint32_t bgmReadPos;   // the thread's read position in bgmData

// 1 while the synthesizer is open for the music.
extern int midiStarted;
extern int midiProbe;   // the probe's answer, kept for the run; -1 not asked
