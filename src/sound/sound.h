// Sound effects and background music.
#pragma once

extern int soundOffFlag;
extern int musicOffFlag;
extern int bgmChangeReq;

int t_music_init();
void releaseDSound();
void updateSound();
int playSe(int tone, int x);
void fadeOutBgm();
void stopBgm();
void playBgmRow(int row);
int playingBgmRow();
// The row the field wants for the current character.
int wantedBgmRow();
// The music row a server music code stands for.
int bgmRowFromCode(int code);
