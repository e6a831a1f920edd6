/*
 * Turns a Standard MIDI File into a list of synthesizer events stamped in device frames and plays
 * that list from inside the mixing call. midiPlay parses on the caller's thread and hands the
 * result to one MidiSource; the mixer then pulls render, which sends the events that are due and
 * has FluidSynth write the samples. Notes and playback state are changed from outside only between
 * detachSynth and attachSynth, while the mixer does not hold the source. Volume and reverb
 * settings go through atomics and may change during playback.
 */
#include "audio_midi.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "audio.h"

namespace plat {

namespace {

struct MidiEvent {
    uint64_t frame;   // time in device frames from the piece's start
    uint8_t status, d1, d2;
};

// An event still in file time. All tracks are read before any time is converted, since a tempo
// change in one track alters the timing of the others.
struct RawEvent {
    uint64_t tick;
    int track;
    int order;
    uint8_t status, d1, d2;
    uint32_t tempo;   // for tempo changes (status 0xFF)
};

// Limit for all tracks together, tempo changes included; events beyond it are dropped.
constexpr size_t MAX_EVENTS = 1 << 16;
// Frames rendered between two looks at the event list, so an event sounds up to 63 frames late,
// about 1.4 ms at 44100 Hz.
constexpr int CHUNK = 64;
// Seconds rendered after the piece ends, so that released notes and the reverb can fade.
constexpr int TAIL_FRAMES_SECONDS = 3;

uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

// Seven bits a byte, with the high bit set while more follow: 0x81 0x48 gives (1 << 7) | 0x48 =
// 200. A fifth byte or the end of the range fails, and i has then already moved past the bytes
// read.
bool readVarLen(const uint8_t* p, size_t end, size_t& i, uint32_t& out)
{
    out = 0;
    for (int n = 0; n < 4; n++) {
        if (i >= end)
            return false;
        uint8_t b = p[i++];
        out = (out << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// Parses the file into events in device frames; false on a bad header.
// Damaged tracks end where the damage starts.
bool parseSmf(const uint8_t* d, size_t size, int rate, std::vector<MidiEvent>& out, uint64_t& length)
{
    out.clear();
    length = 0;
    // 14 is the 8-byte chunk head plus the 6 header bytes, so the fixed offsets 10 and 12 lie
    // inside the data.
    if (!d || size < 14 || std::memcmp(d, "MThd", 4) != 0 || be32(d + 4) < 6)
        return false;
    size_t hdrLen = be32(d + 4);
    if (hdrLen > size - 8)
        return false;
    int tracks = be16(d + 10);
    int division = be16(d + 12);
    // A set top bit means SMPTE time, which is not converted; it and zero fall back to 96 ticks
    // per quarter note, so the division in advance never has a zero divisor.
    if (division & 0x8000 || division == 0)
        division = 96;
    std::vector<RawEvent> raw;
    uint64_t endTick = 0;
    size_t pos = 8 + hdrLen;
    for (int t = 0; t < tracks; t++) {
        if (size - pos < 8 || pos > size)
            break;
        uint32_t len = be32(d + pos + 4);
        bool isTrack = std::memcmp(d + pos, "MTrk", 4) == 0;
        size_t start = pos + 8;
        if (len > size - start)
            len = (uint32_t)(size - start);
        // Moved before the track is parsed, so a damaged track or an unknown chunk still leads on
        // to the next one.
        pos = start + len;
        if (!isTrack)
            continue;
        size_t i = start, end = start + len;
        uint64_t tick = 0;
        // The last status byte, reused when a message leaves its own out; 0 means none yet, and a
        // data byte then ends the track.
        uint8_t running = 0;
        int order = 0;
        while (i < end && raw.size() < MAX_EVENTS) {
            uint32_t delta;
            if (!readVarLen(d, end, i, delta) || i >= end)
                break;
            tick += delta;
            uint8_t b = d[i];
            if (b == 0xFF) {
                if (end - i < 2)
                    break;
                uint8_t type = d[i + 1];
                i += 2;
                uint32_t mlen;
                if (!readVarLen(d, end, i, mlen) || mlen > end - i)
                    break;
                // Tempo is the only meta event kept: 07 A1 20 is 500000 microseconds per quarter
                // note, or 120 beats a minute.
                if (type == 0x51 && mlen == 3)
                    raw.push_back(
                        {tick, t, order++, 0xFF, 0, 0, (uint32_t)d[i] << 16 | (uint32_t)d[i + 1] << 8 | d[i + 2]});
                i += mlen;
                // The delta before the end mark is already in tick, so silence after the last note
                // counts towards the length.
                if (type == 0x2F)
                    break;
                continue;
            }
            if (b == 0xF0 || b == 0xF7) {
                i++;
                uint32_t slen;
                if (!readVarLen(d, end, i, slen) || slen > end - i)
                    break;
                i += slen;
                continue;
            }
            uint8_t status;
            if (b & 0x80) {
                status = b;
                i++;
                running = status;
            } else if (running) {
                status = running;
            } else {
                break;
            }
            int need = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (end - i < (size_t)need)
                break;
            uint8_t d1 = d[i] & 0x7F, d2 = need == 2 ? d[i + 1] & 0x7F : 0;
            i += need;
            raw.push_back({tick, t, order++, status, d1, d2, 0});
        }
        endTick = std::max(endTick, tick);
    }
    // The sort is stable, so events of one track at the same tick keep their file order, such as a
    // program change before its note.
    std::stable_sort(raw.begin(), raw.end(), [](const RawEvent& a, const RawEvent& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        return a.track < b.track;
    });
    // Ticks to frames through the tempo map.
    double tempo = 500000.0;   // microseconds per quarter note
    uint64_t lastTick = 0;
    double frames = 0;
    // Converts the ticks since the last call at the tempo in force, so it must run before a new
    // tempo is taken. At tempo 500000, division 96 and rate 44100, 96 ticks give 0.5 s or 22050
    // frames. The sum stays a double so that fractions of a frame are not lost at each event.
    auto advance = [&](uint64_t tick) {
        double step = (double)(tick - lastTick) * tempo / 1e6 / division * rate;
        frames = std::min(frames + step, (double)MIDI_MAX_FRAMES);
        lastTick = tick;
    };
    out.reserve(raw.size());
    for (const RawEvent& e : raw) {
        advance(e.tick);
        if (e.status == 0xFF) {
            if (e.tempo > 0)
                tempo = e.tempo;
            continue;
        }
        out.push_back({(uint64_t)frames, e.status, e.d1, e.d2});
    }
    // Carries the length on to the latest track end, which may lie after the last event.
    advance(std::max(endTick, lastTick));
    length = (uint64_t)frames;
    return true;
}

// The plain fields belong to the mixer thread while the source is attached and to the main thread
// while it is detached. The FluidSynth handles are freed by midiClose, not by a destructor.
class MidiSource final : public AudioSource {
public:
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::vector<MidiEvent> events;
    uint64_t length = 0;
    int rate = 44100;
    // render state (mixer thread while attached)
    uint64_t pos = 0;
    size_t next = 0;
    int repeatsLeft = 0;
    bool running = false;
    int64_t tailLeft = 0;
    // Goes false when the last repeat ends, while sounding stays true through the tail.
    std::atomic<bool> playing{false};
    std::atomic<bool> sounding{false};   // the piece or its tail still renders
    std::atomic<int> reverbTime{2500}, reverbMix{-10};
    std::atomic<bool> reverbDirty{true};

    void dispatch(const MidiEvent& e)
    {
        int ch = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth, ch, e.d1); break;
        case 0x90:
            // In MIDI a note-on with velocity 0 is a note-off.
            if (e.d2)
                fluid_synth_noteon(synth, ch, e.d1, e.d2);
            else
                fluid_synth_noteoff(synth, ch, e.d1);
            break;
        case 0xA0: fluid_synth_key_pressure(synth, ch, e.d1, e.d2); break;
        case 0xB0: fluid_synth_cc(synth, ch, e.d1, e.d2); break;
        case 0xC0: fluid_synth_program_change(synth, ch, e.d1); break;
        case 0xD0: fluid_synth_channel_pressure(synth, ch, e.d1); break;
        // Fourteen bits, low seven first: d1 = 0 and d2 = 64 give 8192, the centre.
        case 0xE0: fluid_synth_pitch_bend(synth, ch, e.d1 | (e.d2 << 7)); break;
        default: break;
        }
    }

    // Called from render, so the synthesizer is touched by the mixer thread alone. Time maps
    // linearly to room size, 2500 ms to 2500 / 3500 = 0.71, and decibels become an amplitude, -10
    // dB to 10^(-0.5) = 0.32.
    void applyReverb()
    {
        double room = std::clamp(reverbTime.load() / 3500.0, 0.0, 1.0);
        double level = std::clamp(std::pow(10.0, reverbMix.load() / 20.0), 0.0, 1.0);
        fluid_synth_set_reverb_group_roomsize(synth, -1, room);
        fluid_synth_set_reverb_group_level(synth, -1, level);
    }

    void render(float* left, float* right, int frames) override
    {
        // The flag is cleared before the values are read, so a change arriving meanwhile sets it
        // again and is applied on the next call.
        if (reverbDirty.exchange(false))
            applyReverb();
        if (!running && tailLeft <= 0) {
            std::fill(left, left + frames, 0.0f);
            std::fill(right, right + frames, 0.0f);
            return;
        }
        int done = 0;
        while (done < frames) {
            if (running) {
                while (next < events.size() && events[next].frame <= pos)
                    dispatch(events[next++]);
                // Both conditions are needed: the events may run out before the length does, and
                // that silence belongs before a repeat.
                if (next >= events.size() && pos >= length) {
                    if (repeatsLeft > 0) {
                        repeatsLeft--;
                        pos = 0;
                        next = 0;
                        // Goes back without rendering, so the events at frame 0 are sent before
                        // the next chunk.
                        continue;
                    }
                    running = false;
                    playing.store(false);
                    // Releases held notes instead of cutting them, so they fade during the tail.
                    fluid_synth_all_notes_off(synth, -1);
                    tailLeft = (int64_t)rate * TAIL_FRAMES_SECONDS;
                }
            }
            int n = std::min(CHUNK, frames - done);
            fluid_synth_write_float(synth, n, left, done, 1, right, done, 1);
            done += n;
            if (running)
                pos += n;
            else
                tailLeft -= n;
        }
        sounding.store(running || tailLeft > 0);
    }
};

MidiSource* midi = nullptr;
// Kept apart from the source, so a level set before midiOpen is not lost and detachSynth can lower
// the mixer's gain without forgetting the chosen one.
std::atomic<int> midiVolume{0};

// Takes the synthesizer from the mixer. While it sounds on a device that
// plays by itself, its gain first glides to silence over a whole mix call,
// so that a stop does not click.
void detachSynth()
{
    if (midi->sounding.load() && audioRealTime()) {
        audioSetSourceVolume(AUDIO_VOLUME_MIN);
        uint64_t seen = audioFramesMixed();
        // The first call to end may have begun before the gain changed; the second began after it.
        // The 200 steps bound the wait if the device stalls.
        for (int ms = 0, calls = 0; calls < 2 && ms < 200; ms++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (uint64_t now = audioFramesMixed(); now != seen) {
                seen = now;
                calls++;
            }
        }
    }
    audioSetSource(nullptr);
}

void attachSynth()
{
    // Undoes the silence detachSynth may have set, before the mixer can pull the source.
    audioSetSourceVolume(midiVolume.load());
    audioSetSource(midi);
}

// Ends every voice and the reverb's tail; the mixer must not be using the
// synthesizer. A sound-off fades the voices within a block of rendering (a
// reset before that would keep them), and only a new sample rate clears the
// reverb's delay lines.
void silenceSynth()
{
    fluid_synth_all_sounds_off(midi->synth, -1);
    float l[CHUNK], r[CHUNK];
    // Renders into scratch buffers until no voice is left, for about one second of sound at most.
    for (int n = 0; n < midi->rate && fluid_synth_get_active_voice_count(midi->synth) > 0; n += CHUNK)
        fluid_synth_write_float(midi->synth, CHUNK, l, 0, 1, r, 0, 1);
    fluid_synth_system_reset(midi->synth);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    fluid_synth_set_sample_rate(midi->synth, (float)midi->rate);
#pragma GCC diagnostic pop
    fluid_synth_write_float(midi->synth, CHUNK, l, 0, 1, r, 0, 1);   // takes the queued changes
    // Has the next render set room size and level again after the reset.
    midi->reverbDirty.store(true);
    midi->sounding.store(false);
}

void quietLog(int, const char*, void*) { }

// The environment variable wins and is not tested here; a wrong path shows up when midiOpen loads
// it. Otherwise the first listed file that opens is taken, so the order is the preference.
const char* findSoundfont()
{
    static const char* const paths[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    };
    if (const char* e = std::getenv("VELLORIN_SOUNDFONT"))
        return e;
    for (const char* p : paths)
        if (FILE* f = std::fopen(p, "rb")) {
            std::fclose(f);
            return p;
        }
    return nullptr;
}

}   // namespace

bool midiOpen()
{
    if (midi)
        return true;
    // The device comes first, because the synthesizer is created at its rate.
    if (!audioOpen())
        return false;
    const char* sf = findSoundfont();
    if (!sf)
        return false;
    fluid_set_log_function(FLUID_INFO, quietLog, nullptr);
    fluid_set_log_function(FLUID_DBG, quietLog, nullptr);
    fluid_set_log_function(FLUID_WARN, quietLog, nullptr);
    auto* m = new MidiSource;
    m->rate = audioRate();
    m->settings = new_fluid_settings();
    if (m->settings) {
        fluid_settings_setnum(m->settings, "synth.sample-rate", m->rate);
        fluid_settings_setint(m->settings, "synth.polyphony", 64);
        // Turns off FluidSynth's own locking, which relies on the detach and attach order kept by
        // midiPlay, midiStop and midiClose.
        fluid_settings_setint(m->settings, "synth.threadsafe-api", 0);
        fluid_settings_setint(m->settings, "synth.reverb.active", 1);
        fluid_settings_setint(m->settings, "synth.chorus.active", 0);
        fluid_settings_setnum(m->settings, "synth.gain", 0.5);
        fluid_settings_setint(m->settings, "synth.cpu-cores", 1);
        m->synth = new_fluid_synth(m->settings);
    }
    if (!m->synth || fluid_synth_sfload(m->synth, sf, 1) == FLUID_FAILED) {
        // The synthesizer is deleted before its settings, which it still refers to.
        if (m->synth)
            delete_fluid_synth(m->synth);
        if (m->settings)
            delete_fluid_settings(m->settings);
        delete m;
        return false;
    }
    midi = m;
    audioSetSourceVolume(midiVolume.load());
    audioSetSource(midi);
    return true;
}

void midiClose()
{
    if (!midi)
        return;
    // The mixer must have let go before the synthesizer is deleted.
    detachSynth();
    delete_fluid_synth(midi->synth);
    delete_fluid_settings(midi->settings);
    delete midi;
    midi = nullptr;
}

bool midiReady() { return midi != nullptr; }

uint64_t midiFileFrames(const uint8_t* data, size_t size, int rate)
{
    // The events are parsed and dropped, so the length matches what midiPlay uses at the same
    // rate; no synthesizer is needed.
    std::vector<MidiEvent> events;
    uint64_t length = 0;
    return parseSmf(data, size, rate, events, length) ? length : 0;
}

bool midiPlay(const uint8_t* data, size_t size, int repeats)
{
    if (!midi)
        return false;
    detachSynth();   // the mixer lets go of the synthesizer
    silenceSynth();
    // The old piece has ended by now even if this fails; the source is then attached idle and
    // renders silence.
    bool ok = parseSmf(data, size, midi->rate, midi->events, midi->length);
    midi->pos = 0;
    midi->next = 0;
    // a piece without length would repeat without end inside one mix call
    midi->repeatsLeft = midi->length > 0 ? std::clamp(repeats, 0, 1000000) : 0;
    midi->running = ok;
    midi->tailLeft = 0;
    midi->playing.store(ok);
    midi->sounding.store(ok);
    attachSynth();
    return ok;
}

void midiStop()
{
    if (!midi)
        return;
    detachSynth();
    // Unlike a piece that ends by itself, a stop leaves no tail.
    silenceSynth();
    midi->running = false;
    midi->tailLeft = 0;
    midi->playing.store(false);
    attachSynth();
}

void midiSetVolume(int v)
{
    midiVolume.store(v);
    audioSetSourceVolume(v);
}

void midiSetReverb(int timeMs, int mixDb)
{
    if (!midi)
        return;
    // Values first, flag last: once render sees the flag, it reads these values or newer ones.
    midi->reverbTime.store(timeMs);
    midi->reverbMix.store(mixDb);
    midi->reverbDirty.store(true);
}

bool midiPlaying() { return midi && midi->playing.load(); }

}   // namespace plat
