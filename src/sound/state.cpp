/*
 * Defines the variables shared by effects, music, the synthesizer and ambient sounds, and gives
 * them one common reset. The reset first ends whatever is still running, because the stream thread
 * works with the music variables cleared afterwards. Most of the state goes back to zero, and the
 * few values that start otherwise are written out one by one.
 */
#include "sound/state.h"

#include <cstring>

#include "sound/midi.h"
#include "sound/sound.h"

// sound
int soundOff;
int seEnable;
SOUND_DEVICE soundDevice;
SOUND_DEVICE* pDSound;
int pDSData_tone[TONE_MAX + 1];
int pDSData[SE_CHANNEL_MAX];
int toneBufCount;
int errFlag;
TONE_ENTRY tone_tbl[TONE_MAX];
SE_CHANNEL seChannel[SE_CHANNEL_MAX];
int seChannelCursor;
int volTbl[128];
int panTbl[128];

// bgm
BGM_PATH_ENTRY bgmTbl[BGM_ROWS];
int bgmEnable;
int bgmNo;
int bgmChangeReq;
int bgmChangeStep;
int bgmPlaying;
int bgmFading;
int bgmFadeLevel;
int bgmStreaming;
std::vector<uint8_t> bgmData;
uint32_t bgmLoopStart, bgmLoopEnd;
std::atomic<int> bgmThreadStarted, bgmThreadDone;
std::thread bgmThread;
uint32_t bgmHalf;
uint32_t bgmReadPos;

// midi
int midiVolTbl[128];
int midiStarted;
int midiProbe;

// ambient
AMBIENT_TONE ambientTone[AMBIENT_TONE_MAX];
AMBIENT_SRC ambientSrc[AMBIENT_SRC_MAX];

// A thread that has finished but has not been joined still counts as joinable, so such a stream is
// released here too. The releases must stay ahead of the assignments.
void resetSoundState()
{
    // A running music stream and an open synthesizer are ended by their
    // release functions first; both do nothing when there is nothing to end.
    if (bgmThread.joinable())
        releaseBgmBuffer();
    releaseDirectMusic();

    soundOff = 0;
    seEnable = 1;
    soundDevice = SOUND_DEVICE{};
    pDSound = nullptr;
    std::memset(pDSData_tone, 0, sizeof pDSData_tone);
    std::memset(pDSData, 0, sizeof pDSData);
    toneBufCount = 0;
    errFlag = 0;
    std::memset(tone_tbl, 0, sizeof tone_tbl);
    std::memset(seChannel, 0, sizeof seChannel);
    seChannelCursor = 0;
    std::memset(volTbl, 0, sizeof volTbl);
    std::memset(panTbl, 0, sizeof panTbl);

    std::memset(bgmTbl, 0, sizeof bgmTbl);
    bgmEnable = 1;
    // -1 stands for no music, since 0 is a valid row of bgmTbl.
    bgmNo = -1;
    bgmChangeReq = 0;
    bgmChangeStep = 0;
    bgmPlaying = 0;
    bgmFading = 0;
    bgmFadeLevel = 0;
    bgmStreaming = 0;
    bgmData = {};
    bgmLoopStart = bgmLoopEnd = 0;
    bgmThreadStarted.store(0);
    bgmThreadDone.store(0);
    bgmHalf = 0;
    bgmReadPos = 0;

    std::memset(midiVolTbl, 0, sizeof midiVolTbl);
    midiStarted = 0;
    midiProbe = -1;

    std::memset(ambientTone, 0, sizeof ambientTone);
    std::memset(ambientSrc, 0, sizeof ambientSrc);
}
