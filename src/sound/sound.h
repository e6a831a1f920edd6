// Sound effects, background music and ambient sounds.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/soundsettings.h"

constexpr int TONE_MAX = 500;        // effect numbers 0-499
constexpr int TONE_SLOT_BGM = 500;   // slot of the playing music
constexpr int SE_CHANNEL_MAX = 64;
constexpr int BGM_ROWS = 43;
constexpr int AMBIENT_TONE_MAX = 50;
constexpr int AMBIENT_SRC_MAX = 50;
constexpr int SND_CONFIG_ROWS = 270;

// The 18 bytes of a WAVE file's format chunk.
#pragma pack(push, 1)
struct WAVE_FORMAT {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVE_FORMAT) == 18);

struct TONE_ENTRY {
    int bufIndex;   // slot of pDSData_tone; -1 not loaded
    int loop;       // 1: loops when played as an ambient sound
    int volume;     // 0-127
    int guard;      // replay guard in frames
};

struct SE_CHANNEL {
    int tone;      // effect held; -1 none; -2 the last duplication failed
    int looping;   // 1 while an ambient sound loops here
};

struct SND_CONFIG {
    int16_t no;
    const char* name;
    uint8_t volume;
    uint8_t loop;
};

struct BGM_ENTRY {
    char name[64];   // relative to binFolder in bgmTblSrc
    int volume;
    uint8_t mode;   // 2 streamed, other non-zero looping, 0 once
};

// The run-time copy: the full path does not fit the source table's 64 chars.
struct BGM_PATH_ENTRY {
    char name[320];
    int volume;
    uint8_t mode;
};

struct AMBIENT_TONE {
    int channel;
    int effect;
    int registrations;
    int nearest;
    int volWanted;
    int volApplied;
    int x;
    int pan;
    int panApplied;
};

struct AMBIENT_SRC {
    int placed;   // 0 placed since the last re-registration
    int source;   // -1 empty
    int x, y;
    int distance;
};

// The stand-in of the sound device object.
struct SOUND_DEVICE {
    int rate;
};

// ---- settings and switches ----
extern int soundOff;
extern int seEnable;
extern int bgmEnable;

// ---- effects ----
extern SOUND_DEVICE* pDSound;
extern int pDSData_tone[TONE_MAX + 1];
extern int pDSData[SE_CHANNEL_MAX];
extern int toneBufCount;
extern int errFlag;
extern TONE_ENTRY tone_tbl[TONE_MAX];
extern SE_CHANNEL seChannel[SE_CHANNEL_MAX];
extern int seChannelCursor;
extern int volTbl[128];
extern int panTbl[128];
extern const SND_CONFIG sndconfig[SND_CONFIG_ROWS + 1];

int t_music_init();
int initDSound();
void music_init();
void releaseDSound();
int readWaveHeader(FILE* file, WAVE_FORMAT* format, uint32_t* size);
int readWaveData(FILE* file, uint32_t* size, int buffer);
int createSoundBuffer(const WAVE_FORMAT* format, uint32_t size, int* out);
int playSe(int tone, int x);

// ---- background music ----
extern const BGM_ENTRY bgmTblSrc[BGM_ROWS];
extern BGM_PATH_ENTRY bgmTbl[BGM_ROWS];
extern int bgmNo;
extern int bgmChangeReq;
extern int bgmChangeStep;
extern int bgmPlaying;
extern int bgmFading;
extern int bgmFadeLevel;
extern int bgmStreaming;
extern std::vector<uint8_t> bgmData;
extern uint32_t bgmLoopStart, bgmLoopEnd;
extern std::atomic<int> bgmThreadStarted, bgmThreadDone;

int playBgm(int row);
void stopBgm();
void fadeOutBgm();
void setBgmVolume();
int setServerBgm(int code);
void updateBgmChange();
void updateBgmFade();
void releaseBgmBuffer();
int startBgmStream(const WAVE_FORMAT* format, uint32_t size, FILE* file);
void bgmStreamThread();
void refillBgmStream(uint32_t offset, uint32_t length);

// ---- ambient sounds and the per-frame update ----
extern AMBIENT_TONE ambientTone[AMBIENT_TONE_MAX];
extern AMBIENT_SRC ambientSrc[AMBIENT_SRC_MAX];

void updateSound();
void stepSound();
int addAmbientSe(int code, int x, int y);
void updateAmbientChannels();
int playAmbientChannel(int i, int start);
void setAmbientSe(int n, int cellX, int cellY);
void updateAmbientSe();
void resetAmbientSe();

// ---- shared by the sound files ----
// Gives channel c a fresh duplicate of the tone's buffer; 0 on failure.
int takeSeChannel(int c, int tone);
// Moves the channel cursor on, past looping channels.
void advanceSeChannel();
// The pan level (0-127) of a screen x.
int panLevelOf(int x);
// The first loop of the file's "smpl" chunk, in sample frames; 0 when none.
int readWaveLoop(FILE* file, uint32_t* start, uint32_t* end);
