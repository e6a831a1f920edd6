#include "sound/sound.h"

// The sound device comes with the sound module: until then sound stays off.

int soundOffFlag = 0;
int musicOffFlag = 0;
int bgmChangeReq = 0;

int t_music_init()
{
    return 0;
}

void releaseDSound() {}
void updateSound() {}
int playSe(int, int)
{
    return -1;
}
void fadeOutBgm() {}
void stopBgm() {}
void playBgmRow(int) {}

int playingBgmRow()
{
    return 0;
}

int wantedBgmRow()
{
    return 0;
}

int bgmRowFromCode(int code)
{
    return code;
}
