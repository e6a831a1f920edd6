// Background music: the music table, the change machine, the fade and the
// stream thread that refills the 2-second ring by halves.
#include <algorithm>
#include <cstring>
#include <system_error>

#include "core/frame.h"
#include "core/savedata.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "sound/state.h"

// Plays one music track at a time through a single buffer slot, either loaded whole or, for mode
// 2, streamed from memory by a thread. playBgm opens the row's file and starts it, while
// releaseBgmBuffer ends the thread before the buffer goes away. A change of track runs as a small
// state machine, advanced once per sound update: it fades the old track, waits until the fade has
// released it, then starts the requested row. The fade and the machine meet only in bgmFading, so
// both updates must keep being called.
const BGM_ENTRY bgmTblSrc[BGM_ROWS] = {
    {"bgm\\vmbgm_m0.wav", 90, 2},     {"bgm\\vmbgm_m1.wav", 90, 2},     {"bgm\\vmbgm_m2.wav", 90, 2},
    {"bgm\\vmbgm_m3.wav", 90, 2},     {"bgm\\vmbgm_m4.wav", 90, 2},     {"bgm\\vmbgm_f0.wav", 90, 2},
    {"bgm\\vmbgm_f1.wav", 90, 2},     {"bgm\\vmbgm_f2.wav", 90, 2},     {"bgm\\vmbgm_d0.wav", 90, 2},
    {"bgm\\vmbgm_d1.wav", 90, 2},     {"bgm\\vmbgm_d2.wav", 90, 2},     {"bgm\\vmbgm_d3.wav", 90, 2},
    {"bgm\\vmbgm_d4.wav", 90, 2},     {"bgm\\vmbgm_b0.wav", 90, 2},     {"bgm\\vmbgm_b1.wav", 90, 2},
    {"bgm\\vmbgm_b2.wav", 90, 2},     {"bgm\\vmbgm_b3.wav", 90, 2},     {"bgm\\vmbgm_t0.wav", 90, 2},
    {"bgm\\exbgm_s0.wav", 90, 2},     {"bgm\\exbgm_f0.wav", 90, 2},     {"bgm\\exbgm_m0.wav", 90, 2},
    {"bgm\\v2bgm_f0.wav", 90, 2},     {"bgm\\v2bgm_m0.wav", 90, 2},     {"bgm\\v2bgm_ex.wav", 90, 2},
    {"bgm\\v2bgm_ex.wav", 90, 0},     {"bgm\\zeb2_battle1.wav", 90, 2}, {"bgm\\zeb2_battle2.wav", 90, 2},
    {"bgm\\zeb2_field1.wav", 90, 2},  {"bgm\\zeb2_mati.wav", 90, 2},    {"bgm\\zeb2_sinden.wav", 90, 2},
    {"bgm\\zeb2_yama.wav", 90, 2},    {"bgm\\zeb2_haikyo.wav", 90, 2},  {"bgm\\zeb2_m_town.wav", 90, 2},
    {"bgm\\zeb2_OP.wav", 90, 2},      {"bgm\\zeb3_battle1.wav", 90, 2}, {"bgm\\zeb3_battle2.wav", 90, 2},
    {"bgm\\zeb3_dungeon.wav", 90, 2}, {"bgm\\zeb3_kame.wav", 90, 2},    {"bgm\\zeb3_kujira.wav", 90, 2},
    {"bgm\\zeb3_kumo.wav", 90, 2},    {"bgm\\zeb3_love.wav", 90, 2},    {"bgm\\zeb3_playerbattle.wav", 90, 2},
    {"bgm\\ZEB3_title.wav", 90, 2},
};

static int bgmLevel(int row, int volume)
{
    // The clamp keeps the result a valid volTbl index. A row volume of 90 at setting 10 gives 60.
    return std::clamp(bgmTbl[row].volume * std::clamp(volume, 0, 15) / 15, 0, 127);
}

// Copies the next stretch of music into the ring and moves bgmReadPos along. The lock may hand out
// the range in two pieces, filled in order. If it fails, the read position stays where it was.
void refillBgmStream(uint32_t offset, uint32_t length)
{
    uint8_t* part[2];
    uint32_t n[2];
    if (!plat::audioLock(pDSData_tone[TONE_SLOT_BGM], offset, length, &part[0], &n[0], &part[1], &n[1]))
        return;
    for (int k = 0; k < 2; k++) {
        uint8_t* dst = part[k];
        uint32_t left = n[k];
        while (left > 0) {
            // Each run stops at the loop end and the next begins at the loop start, so anything
            // before the loop is heard once. With a loop of 100 to 1000 and the position at 900,
            // 300 bytes are taken as 100 and then 200, leaving it at 300. An empty loop would
            // never finish.
            uint32_t run = std::min(left, bgmLoopEnd - bgmReadPos);
            std::memcpy(dst, bgmData.data() + bgmReadPos, run);
            dst += run;
            left -= run;
            bgmReadPos += run;
            if (bgmReadPos >= bgmLoopEnd)
                bgmReadPos = bgmLoopStart;
        }
    }
    plat::audioUnlock(pDSData_tone[TONE_SLOT_BGM]);
}

void bgmStreamThread()
{
    int stream = pDSData_tone[TONE_SLOT_BGM];
    bgmReadPos = 0;
    // The first half is filled before the start is announced, so playBgm never starts an empty
    // ring.
    refillBgmStream(0, bgmHalf);
    bgmThreadStarted.store(1);
    bgmThreadStarted.notify_all();
    for (;;) {
        int ev = plat::audioWaitEvent(stream);
        // Each event refills the half that is not being played: at the start that is the second
        // half, at the middle the first. Any other event ends the thread.
        if (ev == plat::AUDIO_EVENT_START) {
            refillBgmStream(bgmHalf, bgmHalf);
        } else if (ev == plat::AUDIO_EVENT_MIDDLE) {
            refillBgmStream(0, bgmHalf);
        } else {
            bgmThreadDone.store(1);
            bgmThreadDone.notify_all();
            return;
        }
    }
}

int startBgmStream(const WAVE_FORMAT* format, uint32_t size, FILE* file)
{
    plat::PcmFormat pcm;
    pcm.channels = format->channels;
    pcm.bits = format->bitsPerSample;
    pcm.rate = (int)std::min<uint32_t>(format->samplesPerSec, 1000000);
    if (!pcm.valid() || format->blockAlign != pcm.blockAlign())
        return 0;
    bgmData.assign(size, 0);
    if (std::fread(bgmData.data(), 1, size, file) != size) {
        bgmData = {};
        return 0;
    }
    // The ring's length comes from the format itself, not the file's byte rate.
    bgmHalf = (uint32_t)(pcm.rate * pcm.blockAlign());
    int buf = plat::audioCreateStream(pcm, 2 * bgmHalf, bgmHalf);
    if (!buf) {
        bgmData = {};
        return 0;
    }
    // The thread reads this slot as soon as it runs, so the handle and both flags must be set
    // before it is created.
    pDSData_tone[TONE_SLOT_BGM] = buf;
    bgmThreadStarted.store(0);
    bgmThreadDone.store(0);
    try {
        bgmThread = std::thread(bgmStreamThread);
    } catch (const std::system_error&) {
        plat::audioRelease(buf);
        pDSData_tone[TONE_SLOT_BGM] = 0;
        bgmData = {};
        return 0;
    }
    bgmThreadStarted.wait(0);
    return 1;
}

// Stops the stream, waits for the thread to finish and joins it before freeing the buffer, because
// the thread still locks that buffer. An empty slot is fine.
void releaseBgmBuffer()
{
    int& slot = pDSData_tone[TONE_SLOT_BGM];
    if (bgmStreaming == 1) {
        plat::audioStop(slot);
        bgmThreadDone.wait(0);
        bgmStreaming = 0;
        bgmThreadDone.store(0);
        bgmData = {};
    }
    if (bgmThread.joinable())
        bgmThread.join();
    if (slot) {
        plat::audioRelease(slot);
        slot = 0;
    }
}

// The loop of a streamed file in bytes of its data. Points that do not lie
// inside the data, or a start not before the end, loop the whole piece.
static void setBgmLoop(FILE* f, uint32_t size, int blockAlign)
{
    // Rounds down to whole frames: 1003 bytes with 4-byte frames give 1000. The caller has made
    // sure that blockAlign is not 0 and at least one frame exists.
    uint32_t whole = size / (uint32_t)blockAlign * (uint32_t)blockAlign;
    uint32_t s = 0, e = 0;
    uint64_t sb = 0, eb = 0;
    if (readWaveLoop(f, &s, &e)) {
        // Loop points count frames; the products are 64-bit because a large point times the frame
        // size can exceed 32 bits.
        sb = (uint64_t)s * (uint64_t)blockAlign;
        eb = (uint64_t)e * (uint64_t)blockAlign;
    }
    if (eb == 0 || eb > whole || sb >= eb) {
        sb = 0;
        eb = whole;
    }
    bgmLoopStart = (uint32_t)sb;
    bgmLoopEnd = (uint32_t)eb;
}

// Returns 1 when the row plays or was already current, 0 when loading failed, and -1 when sound or
// music is off or the row is out of range. The old track is released before the row is checked, so
// an invalid row simply ends the music.
int playBgm(int row)
{
    if (row == bgmNo)
        return 1;
    bgmFading = 0;
    if (soundOff == 1)
        return -1;
    if (bgmNo != -1) {
        releaseBgmBuffer();
        bgmNo = -1;
    }
    if (row < 0 || row >= BGM_ROWS || bgmEnable == 0)
        return -1;
    FILE* f = plat::openFile(bgmTbl[row].name, "rb");
    if (!f)
        return 0;
    WAVE_FORMAT fmt;
    uint32_t size = 0;
    if (!readWaveHeader(f, &fmt, &size)) {
        std::fclose(f);
        return 0;
    }
    int mode = bgmTbl[row].mode;
    if (mode == 2) {
        // readWaveLoop searches from the file's beginning, so the data position is kept to return
        // to.
        long dataPos = std::ftell(f);
        if (fmt.blockAlign == 0 || size < fmt.blockAlign) {
            std::fclose(f);
            return 0;
        }
        setBgmLoop(f, size, fmt.blockAlign);
        if (dataPos < 0 || std::fseek(f, dataPos, SEEK_SET) != 0 || !startBgmStream(&fmt, size, f)) {
            std::fclose(f);
            return 0;
        }
        bgmStreaming = 1;
    } else {
        bgmStreaming = 0;
        int buf = 0;
        if (!createSoundBuffer(&fmt, size, &buf)) {
            std::fclose(f);
            return 0;
        }
        // Stored before the data is read so that releaseBgmBuffer can free it if reading fails.
        pDSData_tone[TONE_SLOT_BGM] = buf;
        if (!readWaveData(f, &size, buf)) {
            std::fclose(f);
            releaseBgmBuffer();
            return 0;
        }
    }
    std::fclose(f);
    int slot = pDSData_tone[TONE_SLOT_BGM];
    plat::audioSetVolume(slot, volTbl[bgmLevel(row, bgmVolume)]);
    plat::audioSetPosition(slot, 0);
    plat::audioPlay(slot, mode != 0);
    bgmNo = row;
    bgmPlaying = 1;
    setNextFrameTimeNow();
    return 1;
}

void stopBgm()
{
    releaseBgmBuffer();
    bgmFading = 0;
    bgmPlaying = 0;
    bgmChangeStep = 0;
    bgmNo = -1;
}

void fadeOutBgm()
{
    if (bgmNo < 0 || bgmNo >= BGM_ROWS)
        return;
    bgmFading = 1;
    bgmFadeLevel = bgmLevel(bgmNo, bgmVolume);
}

// Lowers the level by one per call, so a fade from 90 takes 90 calls and the next one releases the
// track.
void updateBgmFade()
{
    if (bgmPlaying == 0) {
        bgmFading = 0;
        return;
    }
    if (bgmFading != 1)
        return;
    int slot = pDSData_tone[TONE_SLOT_BGM];
    if (bgmFadeLevel > 0 && slot) {
        bgmFadeLevel--;
        plat::audioSetVolume(slot, volTbl[std::clamp(bgmFadeLevel, 0, 127)]);
        return;
    }
    releaseBgmBuffer();
    bgmFading = 0;
    bgmPlaying = 0;
    bgmNo = -1;
}

void setBgmVolume()
{
    if (soundOff == 1 || bgmNo == -1 || bgmEnable == 0)
        return;
    bgmVolume = std::clamp(bgmVolume, 0, 15);
    if (pDSData_tone[TONE_SLOT_BGM] && bgmNo >= 0 && bgmNo < BGM_ROWS)
        plat::audioSetVolume(pDSData_tone[TONE_SLOT_BGM], volTbl[bgmLevel(bgmNo, bgmVolume)]);
}

// Only records the wanted row: 205 gives 13, 209 gives 5, 243 gives 42. Code 218 gives -2, which
// playBgm treats as no track. Other codes leave the request unchanged.
int setServerBgm(int code)
{
    if (code >= 200 && code <= 204)
        bgmReqNo = code - 200;
    else if (code >= 205 && code <= 208)
        bgmReqNo = code - 205 + 13;
    else if (code >= 209 && code <= 216)
        bgmReqNo = code - 209 + 5;
    else if (code == 217)
        bgmReqNo = 17;
    else if (code == 218)
        bgmReqNo = -2;
    else if (code >= 219 && code <= 243)
        bgmReqNo = code - 219 + 18;
    return 0;
}

// Takes one step per call. A request raised during a change waits for step 0, but step 3 reads
// bgmReqNo afresh, so the latest number is the one played.
void updateBgmChange()
{
    switch (bgmChangeStep) {
    case 0:
        if (bgmChangeReq == 1 && bgmNo != bgmReqNo) {
            collectBgmNo(bgmReqNo);
            writeSaveData();
            bgmChangeStep = 1;
        }
        bgmChangeReq = 0;
        break;
    case 1:
        fadeOutBgm();
        bgmChangeStep = 2;
        break;
    case 2:
        if (bgmFading == 0)
            bgmChangeStep = 3;
        break;
    case 3:
        playBgm(bgmReqNo);
        bgmChangeStep = 0;
        break;
    default: bgmChangeStep = 0; break;
    }
}
