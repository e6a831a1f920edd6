/*
 * Synthesises the demo's effect and music files from nothing but their numbers and writes them to
 * disk. writeSoundAssets walks the two name tables; for each entry makeEffectWave or makeMusicWave
 * computes float samples, makeWave turns them into a WAVE image in memory, and writeBytes stores
 * it. Pitch, length, sample format and noise seed all derive from the effect number or music row,
 * with no clock or shared state, so an entry's sound does not depend on the others or on their
 * order. Order matters only where two entries share a file name.
 */
#include "sound_assets.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace dm {

// The numbers have gaps, for instance after 26, so the position in the table is not the number.
// Some names come twice: 34sand_clock stands at 17 and 433. writeSoundAssets goes down the table,
// so the file ends up with the sound of the later entry, here the 0.36 s effect of 433 and not the
// one-second sound of 17.
const SoundFileDef SOUND_EFFECTS[270] = {
    {1, "vmnat00"},
    {2, "vmnat01"},
    {3, "vmnat02"},
    {4, "vmnat03"},
    {5, "vmnat04"},
    {6, "vmnat05a"},
    {7, "vmnat05b"},
    {8, "vmnat06a"},
    {9, "vmnat06b"},
    {10, "vmnat07"},
    {11, "vmnat08"},
    {12, "vmnat09"},
    {13, "vmnat10"},
    {14, "vmnat11"},
    {15, "exnat00"},
    {16, "v2nat00"},
    {17, "34sand_clock"},
    {18, "35sand_clock"},
    {19, "36wind"},
    {20, "37bird"},
    {21, "zeb3_Wind01"},
    {22, "zeb3_Wind02"},
    {23, "zeb3_Wind03"},
    {24, "zeb3_gaya01"},
    {25, "zeb3_drop01"},
    {26, "zeb3_drop02"},
    {51, "vmsys00"},
    {52, "vmsys01"},
    {53, "vmsys02"},
    {54, "vmsys03"},
    {55, "vmsys04"},
    {56, "vmsys05"},
    {57, "vmsys06"},
    {58, "vmsys07"},
    {59, "vmsys08"},
    {60, "vmsys09"},
    {61, "vmsys10a"},
    {62, "vmsys10b"},
    {63, "vmsys11"},
    {64, "vmsys12"},
    {65, "vmsys13a"},
    {66, "vmsys13b"},
    {67, "vmsys13c"},
    {68, "vmsys14"},
    {69, "vmsys15"},
    {71, "vmsys17"},
    {72, "vmsys18"},
    {73, "vmsys19"},
    {74, "vmsys20"},
    {75, "vmsys21"},
    {76, "vmsys22"},
    {77, "vmsys23"},
    {78, "vmsys24"},
    {79, "vmsys25"},
    {101, "vmply00a"},
    {102, "vmply00b"},
    {103, "vmply01a"},
    {104, "vmply01b"},
    {105, "vmply02a"},
    {106, "vmply02b"},
    {107, "vmply03a"},
    {108, "vmply03b"},
    {109, "vmply04a"},
    {110, "vmply04b"},
    {111, "vmply05a"},
    {112, "vmply05b"},
    {113, "vmply06a1"},
    {114, "vmply06b1"},
    {115, "vmply06a2"},
    {116, "vmply06b2"},
    {117, "vmply07a"},
    {118, "vmply07b"},
    {131, "vmply10a"},
    {132, "vmply10b"},
    {133, "vmply11a"},
    {134, "vmply11b"},
    {135, "vmply12a"},
    {136, "vmply12b"},
    {137, "vmply13a"},
    {138, "vmply13b"},
    {139, "vmply14a"},
    {140, "vmply14b"},
    {141, "vmply15"},
    {142, "vmply16"},
    {143, "vmply17"},
    {151, "vmmon00a"},
    {152, "vmmon00b"},
    {153, "vmmon01"},
    {154, "vmmon02a"},
    {155, "vmmon02b"},
    {156, "vmmon03b"},
    {157, "vmmon10"},
    {158, "vmmon20"},
    {159, "vmmon24"},
    {160, "vmmon30"},
    {161, "vmmon31"},
    {162, "vmmon41"},
    {163, "vmmon43"},
    {164, "vmmon50a"},
    {165, "vmmon50b"},
    {166, "vmmon51"},
    {167, "vmmon52"},
    {168, "vmmon60"},
    {169, "vmmon61"},
    {171, "vmmon63"},
    {172, "vmmon90"},
    {173, "vmmon91"},
    {174, "vmmon92"},
    {175, "vmmon93"},
    {176, "vmmon03a"},
    {180, "vmmon_bs1"},
    {181, "vmmon_bs2"},
    {182, "vmmon_bs3"},
    {183, "vmmon_bs4"},
    {184, "vmmon_bh1"},
    {185, "vmmon_bh2"},
    {186, "vmmon_bh3"},
    {187, "vmmon_bh4"},
    {190, "vmmon_m00"},
    {191, "vmmon_m01"},
    {192, "vmmon_m02"},
    {198, "vmmon_sample01"},
    {199, "vmmon_sample02"},
    {200, "vmmon_sample03"},
    {201, "vmbtl00"},
    {202, "vmbtl01"},
    {204, "vmbtl03"},
    {205, "vmbtl04"},
    {206, "vmbtl05"},
    {207, "vmbtl06"},
    {208, "vmbtl07"},
    {209, "vmbtl08"},
    {210, "vmbtl09"},
    {211, "vmbtl10"},
    {212, "vmbtl11"},
    {213, "vmbtl12"},
    {214, "vmbtl13"},
    {215, "vmbtl14"},
    {216, "vmbtl15"},
    {217, "vmbtl16"},
    {218, "vmbtl17"},
    {251, "vmefc00"},
    {252, "vmefc01"},
    {253, "vmefc02"},
    {254, "vmefc03"},
    {255, "vmefc04"},
    {256, "vmefc05"},
    {257, "vmefc06"},
    {258, "vmefc07"},
    {259, "vmefc08"},
    {260, "vmefc09"},
    {261, "vmefc10"},
    {262, "vmefc11"},
    {263, "vmefc12"},
    {264, "vmefc13"},
    {266, "vmefc15"},
    {267, "vmefc16"},
    {268, "vmefc17"},
    {269, "vmefc18"},
    {270, "vmefc19"},
    {271, "vmefc20"},
    {272, "vmefc21"},
    {273, "vmefc22"},
    {274, "vmefc23"},
    {275, "vmefc24"},
    {276, "vmefc25"},
    {277, "vmefc26"},
    {278, "vmefc27"},
    {279, "vmefc28"},
    {280, "vmefc29"},
    {281, "vmefc30"},
    {282, "vmefc31"},
    {283, "vmefc32"},
    {284, "vmefc33"},
    {285, "vmefc34"},
    {286, "vmefc35"},
    {287, "vmefc36"},
    {288, "vmefc37a"},
    {289, "vmefc37b"},
    {290, "vmefc37c"},
    {291, "vmefc38"},
    {296, "v2monex1"},
    {297, "v2monex2"},
    {298, "v2monex3"},
    {300, "v2mon100"},
    {301, "v2mon110"},
    {302, "v2mon111a"},
    {303, "v2mon111b"},
    {304, "v2mon120"},
    {305, "v2mon121a"},
    {306, "v2mon121b"},
    {307, "v2mon121c"},
    {308, "v2mon130"},
    {309, "v2mon140"},
    {312, "v2mon161"},
    {314, "v2mon170b"},
    {315, "v2mon171a"},
    {316, "v2mon171b"},
    {317, "v2mon190"},
    {318, "v2mon191"},
    {319, "v2monex0"},
    {400, "01small_amae"},
    {401, "02small_normal"},
    {402, "03small_iyaiya"},
    {403, "04fish_normal"},
    {404, "05fish_shout"},
    {405, "06fish_amae"},
    {406, "07kame_normal"},
    {407, "08kame_shout"},
    {408, "09kame_amae"},
    {409, "11yagi_normal"},
    {410, "10yagi_shout"},
    {411, "12yagi_amae"},
    {412, "13bird_normal"},
    {413, "14bird_shout"},
    {414, "15bird_amae"},
    {415, "16fish_normal"},
    {416, "17fish_shout"},
    {417, "18kame_normal"},
    {418, "19kame_shout"},
    {419, "20animal_normal"},
    {420, "21animal_shout"},
    {421, "22bird_normal"},
    {422, "23bird_shout"},
    {423, "24Monstor"},
    {424, "25_1_off"},
    {425, "26ground_on"},
    {426, "27ground_off"},
    {427, "28_water_on"},
    {428, "29_water_of"},
    {429, "30fire_on"},
    {430, "31fire_of"},
    {431, "32_wind_on"},
    {432, "33_wind_off"},
    {433, "34sand_clock"},
    {434, "35sand_clock"},
    {435, "36wind"},
    {436, "37bird"},
    {437, "38make_gild"},
    {438, "39levelup"},
    {439, "cloud0_amae"},
    {440, "cloud0_normal"},
    {441, "cloud0_shout"},
    {442, "fish2_amae"},
    {443, "fish2_normal"},
    {444, "fish2_shout"},
    {445, "32_wind_on2"},
    {446, "09kame_amae2"},
    {447, "08kame_shout2"},
    {448, "01small_amae_new"},
    {449, "02small_normal_new"},
    {450, "03small_iyaiya_new"},
    {451, "zeb3_Wind01"},
    {452, "zeb3_Wind02"},
    {453, "zeb3_Wind03"},
    {454, "zeb3_kujira01"},
    {455, "zeb3_kujira02"},
    {456, "zeb3_gaya01"},
    {457, "zeb3_landing01"},
    {458, "zeb3_landing02"},
    {459, "zeb3_landing03"},
    {460, "zeb3_landing04"},
    {461, "zeb3_landing05"},
    {462, "zeb3_landing06"},
    {463, "zeb3_jump01"},
    {464, "zeb3_jump02"},
    {465, "zeb3_jump03"},
    {466, "zeb3_jump04"},
    {467, "zeb3_drop01"},
    {468, "zeb3_drop02"},
};

// The index is the row passed to makeMusicWave, so moving a name changes its pitch. Rows 23 and 24
// hold the same name.
const char* const SOUND_MUSIC[43] = {
    "vmbgm_m0",     "vmbgm_m1",     "vmbgm_m2",  "vmbgm_m3",    "vmbgm_m4",     "vmbgm_f0",     "vmbgm_f1",
    "vmbgm_f2",     "vmbgm_d0",     "vmbgm_d1",  "vmbgm_d2",    "vmbgm_d3",     "vmbgm_d4",     "vmbgm_b0",
    "vmbgm_b1",     "vmbgm_b2",     "vmbgm_b3",  "vmbgm_t0",    "exbgm_s0",     "exbgm_f0",     "exbgm_m0",
    "v2bgm_f0",     "v2bgm_m0",     "v2bgm_ex",  "v2bgm_ex",    "zeb2_battle1", "zeb2_battle2", "zeb2_field1",
    "zeb2_mati",    "zeb2_sinden",  "zeb2_yama", "zeb2_haikyo", "zeb2_m_town",  "zeb2_OP",      "zeb3_battle1",
    "zeb3_battle2", "zeb3_dungeon", "zeb3_kame", "zeb3_kujira", "zeb3_kumo",    "zeb3_love",    "zeb3_playerbattle",
    "ZEB3_title",
};

namespace {

// Appends the low n bytes of v, lowest first, as RIFF files want them; n is at most 4.
void put(std::vector<uint8_t>& o, uint32_t v, int n)
{
    for (int i = 0; i < n; i++)
        o.push_back((uint8_t)(v >> (8 * i)));
}

// Chunk names are exactly four characters, written without the closing zero.
void tag(std::vector<uint8_t>& o, const char* t)
{
    for (int i = 0; i < 4; i++)
        o.push_back((uint8_t)t[i]);
}

// A small generator so that every file is the same on every run.
struct Noise {
    // The whole state; it wraps at 32 bits, which is well defined for unsigned numbers.
    uint32_t s;
    float next()
    {
        s = s * 1664525u + 1013904223u;
        // Takes the middle 16 bits, because the lowest bits of such a generator repeat after a few
        // steps. 0 maps to -1 and 65535 to just under 1.
        return (float)((s >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
};

constexpr double PI = 3.14159265358979323846;

}   // namespace

std::vector<uint8_t> makeWave(int channels, int rate, int bits, const std::vector<float>& samples, uint32_t loopStart,
                              uint32_t loopEnd)
{
    // Bytes in one frame, that is one sample for every channel: 16-bit stereo gives 4. samples is
    // interleaved, so its size is frames times channels.
    int ba = channels * bits / 8;
    uint32_t dataBytes = (uint32_t)(samples.size() * (bits / 8));
    bool loop = loopEnd != 0 || loopStart != 0;
    std::vector<uint8_t> o;
    tag(o, "RIFF");
    // The size is not known yet; these four bytes are filled in at the end.
    put(o, 0, 4);
    tag(o, "WAVE");
    tag(o, "fmt ");
    // The plain PCM format chunk has 16 bytes, and the 1 that follows is the format code for PCM.
    put(o, 16, 4);
    put(o, 1, 2);
    put(o, (uint32_t)channels, 2);
    put(o, (uint32_t)rate, 4);
    put(o, (uint32_t)(rate * ba), 4);
    put(o, (uint32_t)ba, 2);
    put(o, (uint32_t)bits, 2);
    tag(o, "data");
    // Counts the samples only; the padding byte added below stays out of it, as RIFF asks.
    put(o, dataBytes, 4);
    for (float f : samples) {
        // Without the clamp a sample beyond full scale would wrap round to the opposite sign in
        // the narrowing casts below.
        float c = f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f);
        // 8-bit WAVE samples are unsigned with silence at 128, so -1, 0 and 1 become 1, 128 and
        // 255. 16-bit samples are signed and run from -32767 to 32767. Any value of bits other
        // than 8 takes the 16-bit path.
        if (bits == 8)
            o.push_back((uint8_t)std::lround(c * 127.0f + 128.0f));
        else
            put(o, (uint32_t)(uint16_t)(int16_t)std::lround(c * 32767.0f), 2);
    }
    // RIFF chunks start at even offsets, so odd data needs a filler before the next chunk. This
    // comes up only with 8-bit samples, for example 2701 frames in mono.
    if (dataBytes & 1)
        o.push_back(0);
    if (loop) {
        tag(o, "smpl");
        // 36 bytes of fixed fields and one loop record of 24 bytes. The fields below must add up
        // to this 60.
        put(o, 36 + 24, 4);
        put(o, 0, 4);                                // manufacturer
        put(o, 0, 4);                                // product
        // Whole nanoseconds, rounded down: 22050 Hz gives 45351.
        put(o, (uint32_t)(1000000000u / rate), 4);   // sample period, ns
        // MIDI note 60 is middle C, the key at which the sample plays at its own pitch.
        put(o, 60, 4);                               // unity note
        put(o, 0, 4);                                // pitch fraction
        put(o, 0, 4);                                // SMPTE format
        put(o, 0, 4);                                // SMPTE offset
        put(o, 1, 4);                                // loops
        put(o, 0, 4);                                // sampler data
        put(o, 0, 4);                                // cue point id
        put(o, 0, 4);                                // type: forward
        put(o, loopStart, 4);
        put(o, loopEnd, 4);
        put(o, 0, 4);   // fraction
        put(o, 0, 4);   // play count: endless
    }
    // The RIFF size leaves out its own tag and size field, 8 bytes, but takes in the padding and
    // the loop chunk, so it can be set only once everything has been appended.
    uint32_t riff = (uint32_t)o.size() - 8;
    for (int i = 0; i < 4; i++)
        o[4 + i] = (uint8_t)(riff >> (8 * i));
    return o;
}

// The remainders of the number pick each property on its own, so neighbouring effects sound
// different. Number 102 is 16-bit mono at 22050 Hz, lasts 0.12 + 4 * 0.04 = 0.28 s and is a tone
// of about 622 Hz: 220 * 2^(6/12) = 311, doubled for the hundreds digit 1.
std::vector<uint8_t> makeEffectWave(int number)
{
    // A few in 8-bit mono, most in 16-bit; rates 22050 and 44100.
    bool eight = number % 9 == 4;
    int rate = (eight || number % 2 == 0) ? 22050 : 44100;
    // Stereo is left to the 16-bit effects.
    int channels = (!eight && number % 5 == 1) ? 2 : 1;
    bool ambient = number >= 1 && number <= 26;
    // Effects other than the ambient ones last from 0.12 to 0.36 s.
    double seconds = ambient ? 1.0 : 0.12 + (number % 7) * 0.04;
    int frames = (int)(seconds * rate);
    // Semitone steps within the octave above 220 Hz, then times 1, 2 or 3 by the hundreds of the
    // number.
    double base = 220.0 * std::pow(2.0, (number % 24) / 12.0) * (1 + (number / 100) % 3);
    int kind = number % 3;   // 0 tone, 1 noise burst, 2 chord
    // The multiplier is odd, so different numbers start from different seeds.
    Noise noise{(uint32_t)number * 2654435761u + 1u};
    std::vector<float> s;
    s.reserve((size_t)frames * channels);
    for (int i = 0; i < frames; i++) {
        double t = (double)i / rate;
        // Ambient sounds keep a constant level. The others rise from silence in 2.5 ms, which
        // avoids a click at the start, and then fade by a factor of e every sixth of a second.
        double env = ambient ? 1.0 : std::exp(-t * 6.0) * std::fmin(1.0, t * 400.0);
        double v;
        if (ambient) {
            // whole periods over the second, so the loop has no seam
            double f = 2 * std::round(base / 2);
            // f is even, so f * 1.5 is a whole number of hertz too: a base of 233.08 gives f = 234
            // and 351. The 3 Hz swell also fits the second.
            v = 0.3 * std::sin(2 * PI * f * t) + 0.1 * std::sin(2 * PI * (f * 1.5) * t) * std::sin(2 * PI * 3 * t);
            if (kind == 1)
                v = 0.25 * v + 0.15 * noise.next();
        } else if (kind == 0) {
            // The phase grows with the square of t, so the pitch glides up as base * (1 + 0.6 *
            // t), about 22 percent higher after 0.36 s.
            v = 0.5 * std::sin(2 * PI * base * t * (1.0 + 0.3 * t));
        } else if (kind == 1) {
            v = 0.45 * noise.next();
        } else {
            // Ratios of 1, 1.25 and 1.5 make a major chord; three sines at 0.2 peak below 0.6,
            // clear of the clamp.
            v = 0.2 *
                (std::sin(2 * PI * base * t) + std::sin(2 * PI * base * 1.25 * t) + std::sin(2 * PI * base * 1.5 * t));
        }
        v *= env;
        // In stereo the second channel is the same signal at 0.7 of the level.
        for (int c = 0; c < channels; c++)
            s.push_back((float)(c == 1 ? v * 0.7 : v));
    }
    // No loop points are passed, so effects, the ambient ones too, carry no loop chunk.
    return makeWave(channels, rate, eight ? 8 : 16, s);
}

std::vector<uint8_t> makeMusicWave(int row)
{
    // Three seconds of a chord; from 1 s on it repeats every 2 s exactly.
    const int rate = MUSIC_RATE;
    const int frames = 3 * rate;
    int root = 110 + row * 5;   // whole hertz: every partial fits the loop
    // The integer division is wanted, as it keeps each note at whole hertz: row 0 gives 110, 137
    // and 165. Fractions would leave a step in the wave where the loop jumps back.
    int notes[3] = {root, root * 5 / 4, root * 3 / 2};
    std::vector<float> s;
    s.reserve((size_t)frames * 2);
    for (int i = 0; i < frames; i++) {
        double t = (double)i / rate;
        // The fade-in ends at 1 s, just where the loop starts, so it is heard once and never
        // repeats.
        double intro = std::fmin(1.0, t);
        double v = 0;
        // Each note swells at its own rate of 0.5, 1 or 1.5 Hz, which makes 1, 2 or 3 full turns
        // in the loop's two seconds. The notes together stay below 3 * 0.17 = 0.51.
        for (int k = 0; k < 3; k++)
            v += std::sin(2 * PI * notes[k] * t) * (0.12 + 0.05 * std::sin(2 * PI * (k + 1) * 0.5 * t));
        v *= intro;
        s.push_back((float)v);
        s.push_back((float)(v * 0.8));
    }
    // Row 24 gets both loop points as 0, which makes makeWave leave out the loop chunk.
    bool streamed = row != 24;
    return makeWave(2, rate, 16, s, streamed ? MUSIC_LOOP_START : 0, streamed ? MUSIC_LOOP_END : 0);
}

}   // namespace dm

static bool writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b)
{
    // Binary mode, so that bytes of value 10 are not turned into line ends of two bytes on
    // Windows.
    std::FILE* f = std::fopen(p.string().c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose stands first so that it runs even after a short write. Its result counts as well,
    // since buffered bytes may fail to reach the disk only at this point.
    return std::fclose(f) == 0 && ok;
}

bool writeSoundAssets(const std::string& binFolder)
{
    namespace fs = std::filesystem;
    // With an error code the calls below do not throw. The code is not looked at: a folder that
    // could not be made shows up as a failed fopen in writeBytes, and one that exists already is
    // no error.
    std::error_code ec;
    fs::path se = fs::path(binFolder) / "se", bgm = fs::path(binFolder) / "bgm";
    fs::create_directories(se, ec);
    fs::create_directories(bgm, ec);
    // The first failed write ends the work with false; files written before it stay on disk.
    for (const auto& e : dm::SOUND_EFFECTS)
        if (!writeBytes(se / (std::string(e.name) + ".wav"), dm::makeEffectWave(e.number)))
            return false;
    // 43 is the length of SOUND_MUSIC and has to change with it.
    for (int row = 0; row < 43; row++) {
        // rows 23 and 24 share one file: the streamed row's form wins
        if (row == 24)
            continue;
        if (!writeBytes(bgm / (std::string(dm::SOUND_MUSIC[row]) + ".wav"), dm::makeMusicWave(row)))
            return false;
    }
    return true;
}
