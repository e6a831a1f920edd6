// MIDI music.
#pragma once

int initDirectMusic();
void releaseDirectMusic();
