// The mixer. The main thread owns the buffer table; the mixing call reads
// each voice's parameters through atomics and keeps its own play state.
// Sample memory is freed only after a mix call that might still read it
// has ended (the call's sequence number moves on).
#include "audio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace plat {

namespace {

constexpr int BLOCK = 1024;   // frames mixed per inner pass
constexpr int RAMP = 128;     // frames of a volume or pan glide
// Lets audioSyncStreams leave pending stop events out of its check.
constexpr uint32_t EV_BIT_STOP = 1u << AUDIO_EVENT_STOP;

// Sample memory shared by one or more voices. refs counts the voices holding it; at zero it is
// marked retired and waits for collect. A slot can be taken again only when data is null and
// retired is false.
struct Sample {
    uint8_t* data = nullptr;
    uint32_t bytes = 0;
    uint32_t frames = 0;
    PcmFormat fmt;
    int refs = 0;
    bool retired = false;
    uint64_t retireSeq = 0;
};

struct Voice {
    // shared with the mixer
    std::atomic<uint32_t> gen{0};
    // Index into samples, -1 for none. This is what the mixer checks first, so storing -1 cuts the
    // voice off from its data.
    std::atomic<int> sample{-1};
    // The change count lets the mixer tell whether a newer play or stop came in while it was
    // rendering.
    std::atomic<uint32_t> play{0};   // bit 0 playing, above: a change count
    std::atomic<bool> loop{false};
    // A frame to jump to, or -1 when no jump is waiting; the mixer takes it with an exchange, so
    // each request is used once.
    std::atomic<int64_t> seek{-1};
    std::atomic<uint32_t> pos{0};
    std::atomic<int> volume{0};
    std::atomic<int> pan{0};
    std::atomic<bool> stream{false};
    std::atomic<uint32_t> midFrame{0};
    // events of a stream buffer
    std::atomic<uint32_t> events{0};
    // taken counts the events handed out by audioWaitEvent, handled those whose work is done. They
    // are equal when no event is being worked on.
    std::atomic<uint32_t> taken{0};
    std::atomic<uint32_t> handled{0};
    // a released voice that still sounds: it glides out before it is freed
    std::atomic<bool> draining{false};
    std::atomic<bool> quiet{true};   // mixer: nothing of it sounds
    // main thread
    bool used = false;
    // mixer only
    uint32_t mixGen = 0;
    bool active = false;
    uint64_t fpos = 0;      // 32.32 frames
    float gl = 0, gr = 0;   // gains in effect
    float sl = 0, sr = 0;   // glide steps
    int rampLeft = 0;
    // 1 lies above the highest volume, 0, so the first comparison with a real volume differs.
    int lastVol = 1, lastPan = 1;
    float tl = 0, tr = 0;   // target gains
    bool stopping = false;
};

std::array<Sample, AUDIO_MAX_BUFFERS> samples;
std::array<Voice, AUDIO_MAX_BUFFERS> voices;   // handle = index, 0 unused
// Odd while a block is being mixed, even between blocks. Freeing memory and audioQuiesce both rely
// on this parity.
std::atomic<uint64_t> mixSeq{0};
std::atomic<uint64_t> framesMixed{0};
std::atomic<AudioSource*> source{nullptr};
std::atomic<int> sourceVolume{0};
std::atomic<bool> sourceJump{false};   // a new source takes its volume at once
AudioDevice* device = nullptr;
bool opened = false;
std::atomic<int> deviceRate{0};

// Work buffers of the mixer, shared by all voices, so only one audioMix call may run at a time.
float accL[BLOCK], accR[BLOCK];
float srcL[BLOCK], srcR[BLOCK];
float srcGain = 0;

bool validHandle(int h) { return h > 0 && h < AUDIO_MAX_BUFFERS && voices[h].used; }

// Lets go of a voice's sample; its handle may then be taken again.
void finishVoice(Voice& v)
{
    // The voice must lose its sample before mixSeq is read. A block that starts later then finds
    // -1, and only one already under way can still hold the index.
    int s = v.sample.exchange(-1);
    v.draining.store(false);
    if (s >= 0 && --samples[s].refs <= 0) {
        samples[s].retired = true;
        samples[s].retireSeq = mixSeq.load();
    }
}

// Frees released voices that have gone quiet and retired samples that no
// mix call can still read.
void collect()
{
    for (auto& v : voices)
        if (v.draining.load() && v.quiet.load())
            finishVoice(v);
    uint64_t now = mixSeq.load();
    for (auto& s : samples) {
        if (!s.retired)
            continue;
        // An even number means no block was being mixed when the last voice let go, so the memory
        // can go at once. An odd one has to change first: a sample retired at 7 is freed when the
        // counter shows 8 or more.
        if ((s.retireSeq & 1) == 0 || now != s.retireSeq) {
            delete[] s.data;
            s = Sample{};
        }
    }
}

int newSample(const PcmFormat& fmt, uint32_t bytes)
{
    // Done first so that slots which have become free can be used for this request.
    collect();
    // Requires at least one whole frame and no partial one; the renderer divides by the length and
    // reads full frames.
    if (!fmt.valid() || bytes == 0 || bytes % fmt.blockAlign() != 0)
        return -1;
    for (int i = 0; i < AUDIO_MAX_BUFFERS; i++) {
        Sample& s = samples[i];
        if (s.data || s.retired)
            continue;
        s.data = new (std::nothrow) uint8_t[bytes];
        if (!s.data)
            return -1;
        // Silence is 0x80 in unsigned 8-bit data and 0 in signed 16-bit data.
        std::memset(s.data, fmt.bits == 8 ? 0x80 : 0, bytes);
        s.bytes = bytes;
        s.fmt = fmt;
        s.frames = bytes / fmt.blockAlign();
        // The count is raised by newVoice, not here.
        s.refs = 0;
        return i;
    }
    return -1;
}

// Sets the playing bit and raises the count above it, so even a repeated play gives a new value.
// From 5 (count 2, playing), a stop gives 6 and the next play 9.
void setPlaying(Voice& v, bool on)
{
    uint32_t old = v.play.load();
    v.play.store((((old >> 1) + 1) << 1) | (on ? 1u : 0u), std::memory_order_release);
}

int newVoice(int sample)
{
    for (int h = 1; h < AUDIO_MAX_BUFFERS; h++) {
        Voice& v = voices[h];
        // A draining voice has no owner but is still fading out in the mixer, so its slot can't be
        // reused yet.
        if (v.used || v.draining.load())
            continue;
        v.used = true;
        v.quiet.store(true);
        setPlaying(v, false);
        v.loop.store(false);
        v.seek.store(-1);
        v.pos.store(0);
        v.volume.store(0);
        v.pan.store(0);
        v.stream.store(false);
        v.events.store(0);
        v.taken.store(0);
        v.handled.store(0);
        // Raised before the sample is stored. The mixer reads them the other way round, so when it
        // sees the new sample it also sees the new generation and drops the old play state.
        v.gen.fetch_add(1);
        samples[sample].refs++;
        v.sample.store(sample);
        return h;
    }
    return 0;
}

// Each event is one bit, so the same event signalled twice before it is taken arrives once. The
// notify wakes a thread blocked in audioWaitEvent.
void signal(Voice& v, int ev)
{
    v.events.fetch_or(1u << ev);
    v.events.notify_all();
}

// Turns hundredths of a decibel into a factor: -600 gives about 0.5 and -2000 gives 0.1. The
// minimum is cut to true silence, and values from 0 up give 1.
float gainOf(int v)
{
    if (v <= AUDIO_VOLUME_MIN)
        return 0.0f;
    if (v >= 0)
        return 1.0f;
    return std::pow(10.0f, (float)v / 2000.0f);
}

// Reads one frame and brings it to the 16-bit range, so both sample widths mix at the same level:
// an 8-bit 255 becomes 127 * 256 = 32512. Mono fills both sides.
template <int BITS, int CH> inline void frameAt(const uint8_t* d, uint32_t i, float& l, float& r)
{
    if constexpr (BITS == 16) {
        int16_t a, b;
        if constexpr (CH == 2) {
            std::memcpy(&a, d + (size_t)i * 4, 2);
            std::memcpy(&b, d + (size_t)i * 4 + 2, 2);
        } else {
            std::memcpy(&a, d + (size_t)i * 2, 2);
            b = a;
        }
        l = a;
        r = b;
    } else {
        if constexpr (CH == 2) {
            l = ((int)d[(size_t)i * 2] - 128) * 256.0f;
            r = ((int)d[(size_t)i * 2 + 1] - 128) * 256.0f;
        } else {
            l = r = ((int)d[i] - 128) * 256.0f;
        }
    }
}

// Renders up to n frames of one voice into the accumulators. Returns false
// when a non-looping voice ran to its end.
template <int BITS, int CH> bool renderVoice(Voice& v, const Sample& s, int n, uint64_t step, bool loop, bool stream)
{
    const uint8_t* d = s.data;
    const uint32_t frames = s.frames;
    const uint64_t endFixed = (uint64_t)frames << 32;
    const uint32_t mid = v.midFrame.load(std::memory_order_relaxed);
    // At equal rates the position moves by whole frames, so the interpolation below is skipped.
    bool same = step == (1ull << 32);
    for (int i = 0; i < n; i++) {
        if (v.fpos >= endFixed) {
            if (!loop) {
                v.fpos = 0;
                return false;
            }
            // Keeps the part that ran past the end instead of starting at 0, so a loop holds its
            // timing. With 100 frames, position 100.5 goes on at 0.5.
            v.fpos %= endFixed;
            if (stream)
                signal(v, AUDIO_EVENT_START);
        }
        uint32_t idx = (uint32_t)(v.fpos >> 32);
        float l, r;
        frameAt<BITS, CH>(d, idx, l, r);
        if (!same) {
            // The neighbour of the last frame is the first one when looping; otherwise the last
            // frame is used twice, so nothing past the data is read.
            uint32_t nx = idx + 1 < frames ? idx + 1 : (loop ? 0 : idx);
            float l2, r2;
            frameAt<BITS, CH>(d, nx, l2, r2);
            float f = (float)(uint32_t)(v.fpos & 0xffffffffu) * (1.0f / 4294967296.0f);
            l += (l2 - l) * f;
            r += (r2 - r) * f;
        }
        if (v.rampLeft > 0) {
            v.gl += v.sl;
            v.gr += v.sr;
            if (--v.rampLeft == 0) {
                // Sets the exact target on the last step, which removes the rounding error of 128
                // additions.
                v.gl = v.tl;
                v.gr = v.tr;
            }
        }
        accL[i] += l * v.gl;
        accR[i] += r * v.gr;
        uint64_t next = v.fpos + step;
        // Fires only on the step that crosses the middle: with mid 4 and a step of one frame, when
        // idx is 3 and next is 4.
        if (stream && mid > 0 && idx < mid && (next >> 32) >= mid)
            signal(v, AUDIO_EVENT_MIDDLE);
        v.fpos = next;
        // The fade-out is complete. The position is kept, so a later play goes on from here, while
        // a voice that ran to its end starts again at 0.
        if (v.stopping && v.rampLeft == 0)
            return true;
    }
    return true;
}

using RenderFn = bool (*)(Voice&, const Sample&, int, uint64_t, bool, bool);

// Picks the renderer once per block, so the inner loop has no format tests. newSample has already
// turned away formats that valid() rejects.
RenderFn renderFor(const PcmFormat& f)
{
    if (f.bits == 16)
        return f.channels == 2 ? renderVoice<16, 2> : renderVoice<16, 1>;
    return f.channels == 2 ? renderVoice<8, 2> : renderVoice<8, 1>;
}

// Starts a glide from the present gains to the new ones over 128 frames, about 3 ms at 44100 Hz,
// or sets them at once. A new call during a glide starts from where the gains stand, without a
// jump.
void setTargets(Voice& v, float tl, float tr, bool instant)
{
    v.tl = tl;
    v.tr = tr;
    if (instant) {
        v.gl = tl;
        v.gr = tr;
        v.rampLeft = 0;
        return;
    }
    v.sl = (tl - v.gl) / RAMP;
    v.sr = (tr - v.gr) / RAMP;
    v.rampLeft = RAMP;
}

void mixVoice(Voice& v, int n, int rate)
{
    int si = v.sample.load();   // seq_cst: pairs with mixSeq for freeing
    if (si < 0) {
        v.active = false;
        v.quiet.store(true, std::memory_order_release);
        return;
    }
    uint32_t g = v.gen.load(std::memory_order_acquire);
    // The slot has been given to a new owner since the last block: position, fade and remembered
    // settings of the former one are dropped.
    if (g != v.mixGen) {
        v.mixGen = g;
        v.active = false;
        v.stopping = false;
        v.fpos = 0;
        v.lastVol = v.lastPan = 1;
    }
    int64_t sk = v.seek.exchange(-1);
    const Sample& s = samples[si];
    // A position equal to the length is allowed; renderVoice then wraps or ends at its first step.
    if (sk >= 0)
        v.fpos = (uint64_t)std::min<int64_t>(sk, s.frames) << 32;
    uint32_t token = v.play.load(std::memory_order_acquire);
    bool playing = token & 1;
    // Stopped and already faded out. The position is still published, so a seek on a stopped voice
    // shows up in audioPosition.
    if (!playing && !v.active) {
        v.pos.store((uint32_t)(v.fpos >> 32), std::memory_order_relaxed);
        v.quiet.store(true, std::memory_order_release);
        return;
    }
    bool stream = v.stream.load(std::memory_order_relaxed);
    int vol = v.volume.load(std::memory_order_relaxed);
    int pan = v.pan.load(std::memory_order_relaxed);
    bool starting = playing && !v.active;
    if (starting) {
        v.active = true;
        v.stopping = false;
        // Only a start from the very beginning is reported; a stream that resumes midway gets no
        // start event.
        if (stream && v.fpos == 0)
            signal(v, AUDIO_EVENT_START);
    }
    if (!playing && !v.stopping) {
        v.stopping = true;
        // A stop glides to zero instead of cutting the wave, which would click. The voice stays
        // active until the glide is over.
        setTargets(v, 0, 0, false);
    } else if (playing && (starting || v.stopping || vol != v.lastVol || pan != v.lastPan)) {
        float gain = gainOf(vol);
        // Pan lowers the far side and leaves the near one alone: a pan of 600 halves the left
        // gain, roughly, and keeps the right.
        float tl = gain * (pan > 0 ? gainOf(-pan) : 1.0f);
        float tr = gain * (pan < 0 ? gainOf(pan) : 1.0f);
        v.stopping = false;
        v.lastVol = vol;
        v.lastPan = pan;
        setTargets(v, tl, tr, starting);
    }
    // Source frames per output frame in 32.32 form: 22050 Hz data on a 44100 Hz device steps by
    // 0.5, or 0x80000000.
    uint64_t step = ((uint64_t)s.fmt.rate << 32) / (uint64_t)rate;
    bool loop = v.loop.load(std::memory_order_relaxed);
    bool more = renderFor(s.fmt)(v, s, n, step, loop, stream);
    if (!more) {
        v.active = false;
        // Clears the playing bit only if play is still the value read above. If audioPlay came in
        // meanwhile, its request stands and the next block starts the voice again.
        v.play.compare_exchange_strong(token, token & ~1u);
    } else if (v.stopping && v.rampLeft == 0) {
        v.active = false;
        v.stopping = false;
    }
    v.pos.store((uint32_t)(v.fpos >> 32), std::memory_order_relaxed);
    // Stored last with release order, after the mixer has finished with the voice for this block;
    // collect waits for it before ending a draining voice.
    v.quiet.store(!v.active, std::memory_order_release);
}

}   // namespace

float audioGain(int v) { return gainOf(v); }

// Closes the old device before the voices are touched and does not open the new one; audioOpen has
// to follow. The device object is not deleted here.
void setAudioDevice(AudioDevice* dev)
{
    if (device && opened)
        device->close();
    // nothing mixes now: released voices need not glide out
    for (auto& v : voices)
        if (v.draining.load())
            finishVoice(v);
    collect();
    opened = false;
    deviceRate.store(0);
    device = dev;
}

// May be called repeatedly: it returns true at once when already open, and a failed try leaves the
// state closed for another one.
bool audioOpen()
{
    if (opened)
        return true;
    if (!device)
        return false;
    int rate = 0;
    if (!device->open(rate) || rate <= 0)
        return false;
    deviceRate.store(rate);
    opened = true;
    return true;
}

bool audioIsOpen() { return opened; }
bool audioRealTime() { return opened && device && device->realTime(); }
int audioRate() { return deviceRate.load(); }

int audioCreateBuffer(const PcmFormat& fmt, uint32_t bytes)
{
    int s = newSample(fmt, bytes);
    if (s < 0)
        return 0;
    int h = newVoice(s);
    if (!h) {
        // No voice ever pointed to this sample, so the mixer can't be reading it and it is freed
        // without being retired.
        delete[] samples[s].data;
        samples[s] = Sample{};
    }
    return h;
}

// Makes a buffer that signals start, middle and stop events. The middle is given in bytes and kept
// in frames: 8192 bytes of 16-bit stereo are frame 2048. An offset below one frame gives 0, which
// turns the middle event off.
int audioCreateStream(const PcmFormat& fmt, uint32_t bytes, uint32_t middleOffset)
{
    int h = audioCreateBuffer(fmt, bytes);
    if (!h)
        return 0;
    Voice& v = voices[h];
    v.midFrame.store(middleOffset / fmt.blockAlign());
    v.stream.store(true);
    return h;
}

// Gives a second voice on the same memory, so writing through either handle changes both. Volume,
// pan and position start at their defaults, and the new voice is not a stream.
int audioDuplicate(int buffer)
{
    if (!validHandle(buffer))
        return 0;
    int s = voices[buffer].sample.load();
    if (s < 0)
        return 0;
    return newVoice(s);
}

void audioRelease(int buffer)
{
    if (!validHandle(buffer))
        return;
    // Stopping while the handle is still valid starts the fade-out and, for a stream, sends the
    // stop event that wakes its waiting thread.
    audioStop(buffer);
    Voice& v = voices[buffer];
    v.used = false;
    // A voice that sounds keeps its sample until the mixer has faded it
    // out, so that taking a channel for another effect does not click.
    if (opened && !v.quiet.load())
        v.draining.store(true);
    else
        finishVoice(v);
    collect();
}

bool audioValid(int buffer) { return validHandle(buffer); }

uint32_t audioBufferBytes(int buffer)
{
    if (!validHandle(buffer))
        return 0;
    int s = voices[buffer].sample.load();
    return s >= 0 ? samples[s].bytes : 0;
}

// Treats the buffer as a ring and returns the region as one or two pieces. In a buffer of 1000
// bytes, offset 900 with length 300 gives 100 bytes at 900 and 200 at the start. A region that
// wraps fails if there is no second pair of pointers.
bool audioLock(int buffer, uint32_t offset, uint32_t bytes, uint8_t** p1, uint32_t* n1, uint8_t** p2, uint32_t* n2)
{
    if (!validHandle(buffer) || !p1 || !n1)
        return false;
    int si = voices[buffer].sample.load();
    if (si < 0)
        return false;
    Sample& s = samples[si];
    if (offset >= s.bytes || bytes > s.bytes)
        return false;
    uint32_t first = std::min(bytes, s.bytes - offset);
    *p1 = s.data + offset;
    *n1 = first;
    if (first < bytes) {
        if (!p2 || !n2)
            return false;
        *p2 = s.data;
        *n2 = bytes - first;
    } else if (p2 && n2) {
        *p2 = nullptr;
        *n2 = 0;
    }
    return true;
}

// audioLock holds no lock, so there is none to give up; the fence orders the sample writes before
// later atomic stores, such as the one in audioPlay.
void audioUnlock(int) { std::atomic_thread_fence(std::memory_order_release); }

// Does not rewind: a playing voice goes on from its position and only takes the new loop flag. The
// flag is stored before the play word so that the mixer sees it when the voice starts.
void audioPlay(int buffer, bool loop)
{
    if (!validHandle(buffer))
        return;
    Voice& v = voices[buffer];
    v.loop.store(loop);
    setPlaying(v, true);
}

void audioStop(int buffer)
{
    if (!validHandle(buffer))
        return;
    Voice& v = voices[buffer];
    setPlaying(v, false);
    if (v.stream.load())
        signal(v, AUDIO_EVENT_STOP);
}

void audioSetPosition(int buffer, uint32_t byteOffset)
{
    if (!validHandle(buffer))
        return;
    int s = voices[buffer].sample.load();
    if (s < 0)
        return;
    // Rounds down to a whole frame: byte 4099 with 4-byte frames is frame 1024.
    int64_t frame = std::min<uint32_t>(byteOffset, samples[s].bytes) / samples[s].fmt.blockAlign();
    voices[buffer].seek.store(frame);
    // Stored along with seek because the mixer clears seek before it publishes its own position;
    // audioPosition finds the new frame in that gap too.
    voices[buffer].pos.store((uint32_t)frame);
}

uint32_t audioPosition(int buffer)
{
    if (!validHandle(buffer))
        return 0;
    Voice& v = voices[buffer];
    int s = v.sample.load();
    if (s < 0)
        return 0;
    int64_t sk = v.seek.load();
    uint32_t f = sk >= 0 ? (uint32_t)sk : v.pos.load();
    return f * samples[s].fmt.blockAlign();
}

// Tells what was last asked for, not what is heard: it is false right after audioStop, while the
// voice still fades.
bool audioPlaying(int buffer) { return validHandle(buffer) && (voices[buffer].play.load() & 1); }

void audioSetVolume(int buffer, int v)
{
    // 0 is the top of the range, so a voice can be lowered but not amplified.
    if (validHandle(buffer))
        voices[buffer].volume.store(std::clamp(v, AUDIO_VOLUME_MIN, 0));
}

void audioSetPan(int buffer, int p)
{
    if (validHandle(buffer))
        voices[buffer].pan.store(std::clamp(p, AUDIO_PAN_LEFT, AUDIO_PAN_RIGHT));
}

int audioVolume(int buffer) { return validHandle(buffer) ? voices[buffer].volume.load() : AUDIO_VOLUME_MIN; }
int audioPan(int buffer) { return validHandle(buffer) ? voices[buffer].pan.load() : 0; }

// Blocks until the stream has an event and returns it. Only the range of the handle is checked,
// since used belongs to the main thread.
int audioWaitEvent(int buffer)
{
    if (buffer <= 0 || buffer >= AUDIO_MAX_BUFFERS)
        return AUDIO_EVENT_FAILED;
    Voice& v = voices[buffer];
    // Coming back for another event means that the work for the last one is done, so it is marked
    // handled here.
    v.handled.store(v.taken.load());
    for (;;) {
        uint32_t e = v.events.load();
        if (e == 0) {
            v.events.wait(0);
            continue;
        }
        // The lowest set bit is taken first and the others stay for later calls: 5 returns event 0
        // and leaves 4.
        int bit = __builtin_ctz(e);
        if (!v.events.compare_exchange_weak(e, e & ~(1u << bit)))
            continue;
        uint32_t t = v.taken.fetch_add(1) + 1;
        // A stop counts as handled at once, because the caller may leave its loop without calling
        // again.
        if (bit == AUDIO_EVENT_STOP)
            v.handled.store(t);
        return bit;
    }
}

// Waits until no stream has a start or middle event pending or in work. It sleeps 0.1 ms per
// round, so a timeout of 5 allows 50 sleeps; 0 checks once. Returns false when time runs out.
bool audioSyncStreams(int timeoutMs)
{
    for (int waited = 0;; waited++) {
        bool idle = true;
        for (int h = 1; h < AUDIO_MAX_BUFFERS && idle; h++) {
            Voice& v = voices[h];
            if (!v.used || !v.stream.load())
                continue;
            uint32_t e = v.events.load();
            if ((e & ~EV_BIT_STOP) != 0 || v.handled.load() != v.taken.load())
                idle = false;
        }
        if (idle)
            return true;
        if (waited >= timeoutMs * 10)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void audioSetSource(AudioSource* s)
{
    sourceJump.store(true);
    source.store(s);
    // After this no block can still be using the previous source, so the caller may dispose of it.
    audioQuiesce();
}

void audioSetSourceVolume(int v) { sourceVolume.store(std::clamp(v, AUDIO_VOLUME_MIN, 0)); }

// Waits for the block being mixed now, if there is one, and not for later ones. It must not be
// called from within a source's render: the counter can't move until render returns, so the loop
// would never end.
void audioQuiesce()
{
    uint64_t s = mixSeq.load();
    if ((s & 1) == 0)
        return;
    while (mixSeq.load() == s)
        std::this_thread::yield();
}

uint64_t audioFramesMixed() { return framesMixed.load(); }

void audioMix(int16_t* out, int frames)
{
    int rate = deviceRate.load(std::memory_order_relaxed);
    if (rate <= 0)
        rate = 44100;
    const int total = std::max(frames, 0);
    // Works in blocks that fit the buffers: 2500 frames are mixed as 1024, 1024 and 452. The
    // counter goes up twice per block, so waiting threads are held for one block at most.
    while (frames > 0) {
        int n = std::min(frames, BLOCK);
        mixSeq.fetch_add(1);   // odd: inside a call
        std::fill(accL, accL + n, 0.0f);
        std::fill(accR, accR + n, 0.0f);
        for (int h = 1; h < AUDIO_MAX_BUFFERS; h++)
            mixVoice(voices[h], n, rate);
        if (AudioSource* src = source.load()) {
            src->render(srcL, srcR, n);
            // The factor 32767 brings the source's output to the 16-bit scale that the voices
            // already use.
            float target = gainOf(sourceVolume.load(std::memory_order_relaxed)) * 32767.0f;
            if (sourceJump.exchange(false))
                srcGain = target;
            // The gain moves evenly to its target over the block, so a change of volume makes no
            // step in the sound.
            float step = (target - srcGain) / n;
            for (int i = 0; i < n; i++) {
                srcGain += step;
                accL[i] += srcL[i] * srcGain;
                accR[i] += srcR[i] * srcGain;
            }
            srcGain = target;
        }
        mixSeq.fetch_add(1);   // even: outside
        // From here only the mixer's own buffers are read, so the counter can already be even
        // while the output is written.
        for (int i = 0; i < n; i++) {
            long l = std::lrintf(accL[i]);
            long r = std::lrintf(accR[i]);
            // Loud sums are held at the limits instead of wrapping round: 40000 becomes 32767.
            out[2 * i] = (int16_t)std::clamp<long>(l, -32768, 32767);
            out[2 * i + 1] = (int16_t)std::clamp<long>(r, -32768, 32767);
        }
        out += 2 * n;
        frames -= n;
    }
    framesMixed.fetch_add((uint64_t)total);
}

}   // namespace plat
