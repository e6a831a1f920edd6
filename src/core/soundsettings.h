// The sound settings of the save slot and the wanted music row: the save
// data reads and writes them, the sound code plays by them.
#pragma once

#include <cstdint>

constexpr int SOUND_BLOCK_SIZE = 16;

extern int stereoFlag;
extern int seVolume;
extern int bgmVolume;
// The 16-byte block of the settings record that the sound code keeps.
extern uint8_t soundBlock[SOUND_BLOCK_SIZE];
// The music row wanted next.
extern int bgmReqNo;
