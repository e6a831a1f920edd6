// The sound layer: the project's own mixer of static, duplicated and
// streamed PCM buffers, mixed to 16-bit stereo at the device's rate.
// Buffers are small integer handles (0 = none). Every call but
// audioLock/audioUnlock/audioWaitEvent (the stream thread) belongs to the
// main thread; audioMix belongs to the device (or the test that pulls it).
#pragma once

#include <cstdint>

namespace plat {

struct PcmFormat {
    int channels = 2;   // 1 or 2
    int rate = 22050;   // frames per second
    int bits = 16;      // 8 (unsigned) or 16 (signed)
    int blockAlign() const { return channels * bits / 8; }
    bool valid() const
    {
        return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 1000 && rate <= 192000;
    }
};

constexpr int AUDIO_VOLUME_MIN = -10000;   // hundredths of a decibel
constexpr int AUDIO_PAN_LEFT = -10000;
constexpr int AUDIO_PAN_RIGHT = 10000;
constexpr int AUDIO_MAX_BUFFERS = 1024;

// Events of a stream buffer, in the order they are reported when several wait.
enum AudioEvent : int {
    AUDIO_EVENT_FAILED = -1,
    AUDIO_EVENT_START = 0,    // playback reached the buffer's first byte
    AUDIO_EVENT_MIDDLE = 1,   // playback reached the notification offset
    AUDIO_EVENT_STOP = 2,     // the buffer was stopped
};

// A device calls audioMix from its own thread. open() reports the rate.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool open(int& rate) = 0;
    virtual void close() = 0;
    // False for a device that mixes only when it is pulled.
    virtual bool realTime() const { return true; }
};

// A source mixed as one more voice (the MIDI synthesizer): render adds
// nothing but writes `frames` stereo float frames at the device's rate.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void render(float* left, float* right, int frames) = 0;
};

// Installs the device of the run (not owned); null closes and uninstalls.
void setAudioDevice(AudioDevice* device);
// Opens the installed device once; false when there is none or it fails.
bool audioOpen();
bool audioIsOpen();
int audioRate();
// True when the open device mixes by itself, in real time.
bool audioRealTime();

// Buffers. A static buffer owns its sample; a duplicate shares it with its
// own position, volume, pan, loop flag and playing state. A stream buffer
// reports AUDIO_EVENT_START/MIDDLE/STOP (middle at byte middleOffset).
int audioCreateBuffer(const PcmFormat& fmt, uint32_t bytes);
int audioCreateStream(const PcmFormat& fmt, uint32_t bytes, uint32_t middleOffset);
int audioDuplicate(int buffer);
void audioRelease(int buffer);
bool audioValid(int buffer);
uint32_t audioBufferBytes(int buffer);

// Write access from offset, in up to two regions (the second at the start
// when the range wraps).
bool audioLock(int buffer, uint32_t offset, uint32_t bytes, uint8_t** p1, uint32_t* n1, uint8_t** p2, uint32_t* n2);
void audioUnlock(int buffer);

void audioPlay(int buffer, bool loop);
void audioStop(int buffer);
void audioSetPosition(int buffer, uint32_t byteOffset);
uint32_t audioPosition(int buffer);
bool audioPlaying(int buffer);
void audioSetVolume(int buffer, int hundredthsDb);
void audioSetPan(int buffer, int pan);
int audioVolume(int buffer);
int audioPan(int buffer);

// The stream thread's wait for the next event of a stream buffer.
int audioWaitEvent(int buffer);
// Waits (up to timeoutMs) until every stream thread has handled its events
// and waits again; for pulled devices.
bool audioSyncStreams(int timeoutMs);

// The one extra source (null removes it; the call returns once the mixer
// no longer uses the old one). Its gain in hundredths of a decibel.
void audioSetSource(AudioSource* source);
void audioSetSourceVolume(int hundredthsDb);
// Waits until a mix call that may be running has ended.
void audioQuiesce();

// The mixing call: `frames` interleaved stereo 16-bit frames.
void audioMix(int16_t* out, int frames);
// Frames mixed since the program started (counted when a call ends).
uint64_t audioFramesMixed();

// Gain of a level in hundredths of a decibel (10^(v/2000)); -10000 is 0.
float audioGain(int hundredthsDb);

}   // namespace plat
