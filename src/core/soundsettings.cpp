/*
 * Gives the sound settings their start values: stereo on, both volumes 15.
 */
#include "core/soundsettings.h"

int stereoFlag = 1;
int seVolume = 15;
int bgmVolume = 15;
uint8_t soundBlock[SOUND_BLOCK_SIZE];
int bgmReqNo = 0;
