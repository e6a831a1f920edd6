// Sound start-up, the effect table, the WAVE reader and effect playback.
#include "sound/sound.h"
#include "sound/state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/config.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "core/log.h"
#include "core/keystate.h"

// The built-in effect list: number, file, volume, loop flag; ended by -1.
const SND_CONFIG sndconfig[SND_CONFIG_ROWS + 1] = {
    {1, "se\\vmnat00.wav", 80, 1},
    {2, "se\\vmnat01.wav", 80, 1},
    {3, "se\\vmnat02.wav", 80, 1},
    {4, "se\\vmnat03.wav", 80, 1},
    {5, "se\\vmnat04.wav", 85, 1},
    {6, "se\\vmnat05a.wav", 95, 1},
    {7, "se\\vmnat05b.wav", 100, 1},
    {8, "se\\vmnat06a.wav", 80, 1},
    {9, "se\\vmnat06b.wav", 90, 1},
    {10, "se\\vmnat07.wav", 80, 1},
    {11, "se\\vmnat08.wav", 80, 1},
    {12, "se\\vmnat09.wav", 70, 1},
    {13, "se\\vmnat10.wav", 70, 1},
    {14, "se\\vmnat11.wav", 70, 1},
    {15, "se\\exnat00.wav", 100, 1},
    {16, "se\\v2nat00.wav", 100, 1},
    {17, "se\\34sand_clock.wav", 100, 1},
    {18, "se\\35sand_clock.wav", 100, 1},
    {19, "se\\36wind.wav", 100, 1},
    {20, "se\\37bird.wav", 100, 1},
    {21, "se\\zeb3_Wind01.wav", 100, 1},
    {22, "se\\zeb3_Wind02.wav", 100, 1},
    {23, "se\\zeb3_Wind03.wav", 100, 1},
    {24, "se\\zeb3_gaya01.wav", 100, 1},
    {25, "se\\zeb3_drop01.wav", 100, 1},
    {26, "se\\zeb3_drop02.wav", 100, 1},
    {51, "se\\vmsys00.wav", 100, 0},
    {52, "se\\vmsys01.wav", 110, 0},
    {53, "se\\vmsys02.wav", 80, 0},
    {54, "se\\vmsys03.wav", 100, 0},
    {55, "se\\vmsys04.wav", 100, 0},
    {56, "se\\vmsys05.wav", 105, 0},
    {57, "se\\vmsys06.wav", 117, 0},
    {58, "se\\vmsys07.wav", 115, 0},
    {59, "se\\vmsys08.wav", 100, 0},
    {60, "se\\vmsys09.wav", 100, 0},
    {61, "se\\vmsys10a.wav", 127, 0},
    {62, "se\\vmsys10b.wav", 127, 0},
    {63, "se\\vmsys11.wav", 90, 0},
    {64, "se\\vmsys12.wav", 95, 0},
    {65, "se\\vmsys13a.wav", 100, 0},
    {66, "se\\vmsys13b.wav", 100, 0},
    {67, "se\\vmsys13c.wav", 105, 0},
    {68, "se\\vmsys14.wav", 115, 0},
    {69, "se\\vmsys15.wav", 115, 0},
    {71, "se\\vmsys17.wav", 95, 0},
    {72, "se\\vmsys18.wav", 90, 0},
    {73, "se\\vmsys19.wav", 120, 0},
    {74, "se\\vmsys20.wav", 110, 0},
    {75, "se\\vmsys21.wav", 100, 0},
    {76, "se\\vmsys22.wav", 110, 0},
    {77, "se\\vmsys23.wav", 100, 0},
    {78, "se\\vmsys24.wav", 100, 0},
    {79, "se\\vmsys25.wav", 90, 0},
    {101, "se\\vmply00a.wav", 100, 0},
    {102, "se\\vmply00b.wav", 100, 0},
    {103, "se\\vmply01a.wav", 100, 0},
    {104, "se\\vmply01b.wav", 105, 0},
    {105, "se\\vmply02a.wav", 110, 0},
    {106, "se\\vmply02b.wav", 115, 0},
    {107, "se\\vmply03a.wav", 85, 0},
    {108, "se\\vmply03b.wav", 95, 0},
    {109, "se\\vmply04a.wav", 115, 0},
    {110, "se\\vmply04b.wav", 115, 0},
    {111, "se\\vmply05a.wav", 100, 0},
    {112, "se\\vmply05b.wav", 100, 0},
    {113, "se\\vmply06a1.wav", 100, 0},
    {114, "se\\vmply06b1.wav", 100, 0},
    {115, "se\\vmply06a2.wav", 100, 0},
    {116, "se\\vmply06b2.wav", 100, 0},
    {117, "se\\vmply07a.wav", 100, 0},
    {118, "se\\vmply07b.wav", 100, 0},
    {131, "se\\vmply10a.wav", 100, 0},
    {132, "se\\vmply10b.wav", 95, 0},
    {133, "se\\vmply11a.wav", 110, 0},
    {134, "se\\vmply11b.wav", 110, 0},
    {135, "se\\vmply12a.wav", 105, 0},
    {136, "se\\vmply12b.wav", 110, 0},
    {137, "se\\vmply13a.wav", 100, 0},
    {138, "se\\vmply13b.wav", 95, 0},
    {139, "se\\vmply14a.wav", 110, 0},
    {140, "se\\vmply14b.wav", 105, 0},
    {141, "se\\vmply15.wav", 105, 0},
    {142, "se\\vmply16.wav", 85, 0},
    {143, "se\\vmply17.wav", 110, 0},
    {151, "se\\vmmon00a.wav", 100, 0},
    {152, "se\\vmmon00b.wav", 100, 0},
    {153, "se\\vmmon01.wav", 115, 0},
    {154, "se\\vmmon02a.wav", 85, 0},
    {155, "se\\vmmon02b.wav", 80, 0},
    {156, "se\\vmmon03b.wav", 100, 0},
    {157, "se\\vmmon10.wav", 100, 0},
    {158, "se\\vmmon20.wav", 90, 0},
    {159, "se\\vmmon24.wav", 90, 0},
    {160, "se\\vmmon30.wav", 85, 0},
    {161, "se\\vmmon31.wav", 85, 0},
    {162, "se\\vmmon41.wav", 90, 0},
    {163, "se\\vmmon43.wav", 90, 0},
    {164, "se\\vmmon50a.wav", 120, 0},
    {165, "se\\vmmon50b.wav", 100, 0},
    {166, "se\\vmmon51.wav", 100, 0},
    {167, "se\\vmmon52.wav", 100, 0},
    {168, "se\\vmmon60.wav", 95, 0},
    {169, "se\\vmmon61.wav", 100, 0},
    {171, "se\\vmmon63.wav", 100, 0},
    {172, "se\\vmmon90.wav", 105, 0},
    {173, "se\\vmmon91.wav", 115, 0},
    {174, "se\\vmmon92.wav", 110, 0},
    {175, "se\\vmmon93.wav", 100, 0},
    {176, "se\\vmmon03a.wav", 100, 0},
    {180, "se\\vmmon_bs1.wav", 112, 0},
    {181, "se\\vmmon_bs2.wav", 117, 0},
    {182, "se\\vmmon_bs3.wav", 127, 0},
    {183, "se\\vmmon_bs4.wav", 107, 0},
    {184, "se\\vmmon_bh1.wav", 107, 0},
    {185, "se\\vmmon_bh2.wav", 122, 0},
    {186, "se\\vmmon_bh3.wav", 122, 0},
    {187, "se\\vmmon_bh4.wav", 107, 0},
    {190, "se\\vmmon_m00.wav", 90, 0},
    {191, "se\\vmmon_m01.wav", 100, 0},
    {192, "se\\vmmon_m02.wav", 100, 0},
    {198, "se\\vmmon_sample01.wav", 100, 0},
    {199, "se\\vmmon_sample02.wav", 90, 0},
    {200, "se\\vmmon_sample03.wav", 100, 0},
    {201, "se\\vmbtl00.wav", 90, 0},
    {202, "se\\vmbtl01.wav", 85, 0},
    {204, "se\\vmbtl03.wav", 110, 0},
    {205, "se\\vmbtl04.wav", 110, 0},
    {206, "se\\vmbtl05.wav", 80, 0},
    {207, "se\\vmbtl06.wav", 100, 0},
    {208, "se\\vmbtl07.wav", 100, 0},
    {209, "se\\vmbtl08.wav", 100, 0},
    {210, "se\\vmbtl09.wav", 100, 0},
    {211, "se\\vmbtl10.wav", 110, 0},
    {212, "se\\vmbtl11.wav", 127, 0},
    {213, "se\\vmbtl12.wav", 100, 0},
    {214, "se\\vmbtl13.wav", 100, 0},
    {215, "se\\vmbtl14.wav", 100, 0},
    {216, "se\\vmbtl15.wav", 100, 0},
    {217, "se\\vmbtl16.wav", 100, 0},
    {218, "se\\vmbtl17.wav", 100, 0},
    {251, "se\\vmefc00.wav", 100, 0},
    {252, "se\\vmefc01.wav", 100, 0},
    {253, "se\\vmefc02.wav", 100, 0},
    {254, "se\\vmefc03.wav", 100, 0},
    {255, "se\\vmefc04.wav", 100, 0},
    {256, "se\\vmefc05.wav", 115, 0},
    {257, "se\\vmefc06.wav", 100, 0},
    {258, "se\\vmefc07.wav", 100, 0},
    {259, "se\\vmefc08.wav", 115, 0},
    {260, "se\\vmefc09.wav", 90, 0},
    {261, "se\\vmefc10.wav", 100, 0},
    {262, "se\\vmefc11.wav", 100, 0},
    {263, "se\\vmefc12.wav", 100, 0},
    {264, "se\\vmefc13.wav", 100, 0},
    {266, "se\\vmefc15.wav", 110, 0},
    {267, "se\\vmefc16.wav", 115, 0},
    {268, "se\\vmefc17.wav", 90, 0},
    {269, "se\\vmefc18.wav", 90, 0},
    {270, "se\\vmefc19.wav", 95, 0},
    {271, "se\\vmefc20.wav", 90, 0},
    {272, "se\\vmefc21.wav", 120, 0},
    {273, "se\\vmefc22.wav", 90, 0},
    {274, "se\\vmefc23.wav", 90, 0},
    {275, "se\\vmefc24.wav", 110, 0},
    {276, "se\\vmefc25.wav", 100, 0},
    {277, "se\\vmefc26.wav", 120, 0},
    {278, "se\\vmefc27.wav", 90, 0},
    {279, "se\\vmefc28.wav", 105, 0},
    {280, "se\\vmefc29.wav", 95, 0},
    {281, "se\\vmefc30.wav", 80, 0},
    {282, "se\\vmefc31.wav", 100, 0},
    {283, "se\\vmefc32.wav", 110, 0},
    {284, "se\\vmefc33.wav", 100, 0},
    {285, "se\\vmefc34.wav", 100, 0},
    {286, "se\\vmefc35.wav", 100, 0},
    {287, "se\\vmefc36.wav", 110, 0},
    {288, "se\\vmefc37a.wav", 115, 0},
    {289, "se\\vmefc37b.wav", 100, 0},
    {290, "se\\vmefc37c.wav", 110, 0},
    {291, "se\\vmefc38.wav", 90, 0},
    {296, "se\\v2monex1.wav", 100, 0},
    {297, "se\\v2monex2.wav", 100, 0},
    {298, "se\\v2monex3.wav", 100, 0},
    {300, "se\\v2mon100.wav", 100, 0},
    {301, "se\\v2mon110.wav", 100, 0},
    {302, "se\\v2mon111a.wav", 100, 0},
    {303, "se\\v2mon111b.wav", 100, 0},
    {304, "se\\v2mon120.wav", 100, 0},
    {305, "se\\v2mon121a.wav", 100, 0},
    {306, "se\\v2mon121b.wav", 100, 0},
    {307, "se\\v2mon121c.wav", 100, 0},
    {308, "se\\v2mon130.wav", 100, 0},
    {309, "se\\v2mon140.wav", 100, 0},
    {312, "se\\v2mon161.wav", 115, 0},
    {314, "se\\v2mon170b.wav", 100, 0},
    {315, "se\\v2mon171a.wav", 100, 0},
    {316, "se\\v2mon171b.wav", 100, 0},
    {317, "se\\v2mon190.wav", 100, 0},
    {318, "se\\v2mon191.wav", 100, 0},
    {319, "se\\v2monex0.wav", 100, 0},
    {400, "se\\01small_amae.wav", 100, 0},
    {401, "se\\02small_normal.wav", 100, 0},
    {402, "se\\03small_iyaiya.wav", 100, 0},
    {403, "se\\04fish_normal.wav", 100, 0},
    {404, "se\\05fish_shout.wav", 100, 0},
    {405, "se\\06fish_amae.wav", 100, 0},
    {406, "se\\07kame_normal.wav", 100, 0},
    {407, "se\\08kame_shout.wav", 100, 0},
    {408, "se\\09kame_amae.wav", 100, 0},
    {409, "se\\11yagi_normal.wav", 100, 0},
    {410, "se\\10yagi_shout.wav", 100, 0},
    {411, "se\\12yagi_amae.wav", 100, 0},
    {412, "se\\13bird_normal.wav", 100, 0},
    {413, "se\\14bird_shout.wav", 100, 0},
    {414, "se\\15bird_amae.wav", 100, 0},
    {415, "se\\16fish_normal.wav", 100, 0},
    {416, "se\\17fish_shout.wav", 100, 0},
    {417, "se\\18kame_normal.wav", 100, 0},
    {418, "se\\19kame_shout.wav", 100, 0},
    {419, "se\\20animal_normal.wav", 100, 0},
    {420, "se\\21animal_shout.wav", 100, 0},
    {421, "se\\22bird_normal.wav", 100, 0},
    {422, "se\\23bird_shout.wav", 100, 0},
    {423, "se\\24Monstor.wav", 100, 0},
    {424, "se\\25_1_off.wav", 100, 0},
    {425, "se\\26ground_on.wav", 100, 0},
    {426, "se\\27ground_off.wav", 100, 0},
    {427, "se\\28_water_on.wav", 100, 0},
    {428, "se\\29_water_of.wav", 100, 0},
    {429, "se\\30fire_on.wav", 100, 0},
    {430, "se\\31fire_of.wav", 100, 0},
    {431, "se\\32_wind_on.wav", 100, 0},
    {432, "se\\33_wind_off.wav", 100, 0},
    {433, "se\\34sand_clock.wav", 100, 0},
    {434, "se\\35sand_clock.wav", 100, 0},
    {435, "se\\36wind.wav", 100, 0},
    {436, "se\\37bird.wav", 100, 0},
    {437, "se\\38make_gild.wav", 100, 0},
    {438, "se\\39levelup.wav", 100, 0},
    {439, "se\\cloud0_amae.wav", 100, 0},
    {440, "se\\cloud0_normal.wav", 100, 0},
    {441, "se\\cloud0_shout.wav", 100, 0},
    {442, "se\\fish2_amae.wav", 100, 0},
    {443, "se\\fish2_normal.wav", 100, 0},
    {444, "se\\fish2_shout.wav", 100, 0},
    {445, "se\\32_wind_on2.wav", 100, 0},
    {446, "se\\09kame_amae2.wav", 100, 0},
    {447, "se\\08kame_shout2.wav", 100, 0},
    {448, "se\\01small_amae_new.wav", 100, 0},
    {449, "se\\02small_normal_new.wav", 100, 0},
    {450, "se\\03small_iyaiya_new.wav", 100, 0},
    {451, "se\\zeb3_Wind01.wav", 100, 0},
    {452, "se\\zeb3_Wind02.wav", 100, 0},
    {453, "se\\zeb3_Wind03.wav", 100, 0},
    {454, "se\\zeb3_kujira01.wav", 100, 0},
    {455, "se\\zeb3_kujira02.wav", 100, 0},
    {456, "se\\zeb3_gaya01.wav", 100, 0},
    {457, "se\\zeb3_landing01.wav", 100, 0},
    {458, "se\\zeb3_landing02.wav", 100, 0},
    {459, "se\\zeb3_landing03.wav", 100, 0},
    {460, "se\\zeb3_landing04.wav", 100, 0},
    {461, "se\\zeb3_landing05.wav", 100, 0},
    {462, "se\\zeb3_landing06.wav", 100, 0},
    {463, "se\\zeb3_jump01.wav", 100, 0},
    {464, "se\\zeb3_jump02.wav", 100, 0},
    {465, "se\\zeb3_jump03.wav", 100, 0},
    {466, "se\\zeb3_jump04.wav", 100, 0},
    {467, "se\\zeb3_drop01.wav", 100, 0},
    {468, "se\\zeb3_drop02.wav", 100, 0},
    {-1, "", 0, 0},
};

// The largest effect or music file the reader takes.
constexpr uint32_t WAVE_MAX_DATA = 256u << 20;

// ---------------------------------------------------------------- WAVE files

static uint32_t le32(const uint8_t* p)
{
    // Assembling the value byte by byte works for any alignment and host byte order. The casts
    // come before the shifts so that a top byte of 128 or more is not shifted into the sign bit of
    // an int.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Measures by seeking to the end and leaves the file at its beginning, which readRiffHeader
// depends on for its first read. Returns -1 when a seek or the position query fails.
static int64_t fileLength(FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    long n = std::ftell(f);
    if (n < 0 || std::fseek(f, 0, SEEK_SET) != 0)
        return -1;
    return n;
}

// Finds the chunk `id` from `pos` up to `end`; every chunk must lie inside.
// On success pos is its data start and size its length.
static int findChunk(FILE* f, const char* id, int64_t& pos, int64_t end, uint32_t& size)
{
    while (end - pos >= 8) {
        uint8_t hdr[8];
        if (std::fseek(f, (long)pos, SEEK_SET) != 0 || std::fread(hdr, 1, 8, f) != 8)
            return 0;
        uint32_t len = le32(hdr + 4);
        // The length is compared with the room left after the 8-byte header, in 64 bits, so a huge
        // length cannot wrap round. With pos 12 and end 100, a chunk of 80 bytes fits and one of
        // 81 ends the search, even if it is not the chunk wanted.
        if ((int64_t)len > end - pos - 8)
            return 0;
        if (std::memcmp(hdr, id, 4) == 0) {
            pos += 8;
            size = len;
            return 1;
        }
        // RIFF chunks are padded to an even length, and the pad byte is not counted in the length
        // field. A chunk of 5 bytes therefore moves pos by 8 + 5 + 1 = 14. Each pass moves at
        // least 8 bytes, so the search ends.
        pos += 8 + (int64_t)len + (len & 1);
    }
    return 0;
}

// Reads the RIFF/WAVE header at the file's start. On success the file stands
// after it and end is where the RIFF chunk ends, cut to the file's length.
static int readRiffHeader(FILE* f, int64_t& end)
{
    int64_t flen = fileLength(f);
    uint8_t riff[12];
    if (flen < 12 || std::fread(riff, 1, 12, f) != 12)
        return 0;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return 0;
    // The RIFF length does not count its own 8-byte header: a stored 36 means the chunk ends at
    // byte 44. Taking the smaller value keeps the chunk search inside the real file when the
    // header claims more.
    end = std::min<int64_t>(flen, 8 + (int64_t)le32(riff + 4));
    return 1;
}

// Accepts uncompressed PCM only, with "fmt " ahead of "data". On success the file stands on the
// first data byte, so callers can read the samples straight away. size is written only on success,
// whereas format may already be filled when a later check fails.
int readWaveHeader(FILE* file, WAVE_FORMAT* format, uint32_t* size)
{
    if (!file || !format || !size)
        return 0;
    int64_t end = 0;
    if (!readRiffHeader(file, end))
        return 0;
    // The search begins behind the 12 bytes of "RIFF", length and "WAVE".
    int64_t pos = 12;
    uint32_t len = 0;
    if (!findChunk(file, "fmt ", pos, end, len) || len < 16)
        return 0;
    // A PCM format chunk may have 16 bytes or carry an extra 2-byte field. The array starts as
    // zeros, so that field reads as 0 when the chunk is short. The copy below needs WAVE_FORMAT to
    // follow the file's byte layout and to be no larger than these 18 bytes.
    uint8_t raw[18] = {};
    if (std::fseek(file, (long)pos, SEEK_SET) != 0 || std::fread(raw, 1, 16, file) != 16)
        return 0;
    if (len >= 18 && std::fread(raw + 16, 1, 2, file) != 2)
        return 0;
    std::memcpy(format, raw, sizeof *format);
    if (format->formatTag != 1)
        return 0;
    // pos already points at the format data, not at its header, so only the length and the pad
    // byte are added here.
    pos += (int64_t)len + (len & 1);
    if (!findChunk(file, "data", pos, end, len) || len > WAVE_MAX_DATA)
        return 0;
    if (std::fseek(file, (long)pos, SEEK_SET) != 0)
        return 0;
    *size = len;
    return 1;
}

// Reads the first loop of the sampler chunk, in sample frames rather than bytes. Returns 0 when
// there is no such chunk or it lists no loop, with both results 0 once the arguments have passed.
// It moves the file position, so a caller that still needs the samples must seek back.
int readWaveLoop(FILE* file, uint32_t* start, uint32_t* end)
{
    if (!file || !start || !end)
        return 0;
    *start = *end = 0;
    int64_t limit = 0;
    if (!readRiffHeader(file, limit))
        return 0;
    int64_t pos = 12;
    uint32_t len = 0;
    // The sampler chunk has 36 fixed bytes, with the loop count at offset 28. The first loop
    // record follows, its start at 36 + 8 = 44 and its end at 36 + 12 = 48, so 52 bytes cover all
    // that is used.
    uint8_t smpl[52];
    if (!findChunk(file, "smpl", pos, limit, len) || len < sizeof smpl)
        return 0;
    if (std::fseek(file, (long)pos, SEEK_SET) != 0 || std::fread(smpl, 1, sizeof smpl, file) != sizeof smpl)
        return 0;
    if (le32(smpl + 28) < 1)
        return 0;
    *start = le32(smpl + 44);
    *end = le32(smpl + 48);
    return 1;
}

// Fills the buffer from the file's current position, which readWaveHeader has set. size goes in as
// the bytes wanted and comes out as the bytes read. A short read still returns 1, so a caller that
// needs the full length has to compare the two, as loadTone does.
int readWaveData(FILE* file, uint32_t* size, int buffer)
{
    if (!file || !size)
        return 0;
    uint8_t *p1, *p2;
    uint32_t n1, n2;
    // A range that starts at 0 and fits the buffer does not wrap, so only the first piece is
    // filled.
    if (*size > plat::audioBufferBytes(buffer) || !plat::audioLock(buffer, 0, *size, &p1, &n1, &p2, &n2))
        return 0;
    *size = (uint32_t)std::fread(p1, 1, n1, file);
    plat::audioUnlock(buffer);
    return 1;
}

static bool pcmOf(const WAVE_FORMAT* f, plat::PcmFormat& out)
{
    out.channels = f->channels;
    out.bits = f->bitsPerSample;
    out.rate = (int)std::min<uint32_t>(f->samplesPerSec, 1000000);
    // The frame size in the file must agree with the one worked out from channels and bits: 16-bit
    // stereo has to say 4.
    return out.valid() && f->blockAlign == out.blockAlign();
}

// On success out holds a new buffer that the caller must release. An empty sound or a format that
// pcmOf rejects returns 0 before a buffer is made.
int createSoundBuffer(const WAVE_FORMAT* format, uint32_t size, int* out)
{
    plat::PcmFormat pcm;
    if (!format || !out || !pcmOf(format, pcm) || size == 0)
        return 0;
    uint32_t ba = (uint32_t)pcm.blockAlign();
    *out = plat::audioCreateBuffer(pcm, (size + ba - 1) / ba * ba);
    return *out ? 1 : 0;
}

// ---------------------------------------------------------------- start-up

static void releaseLoadedTones()
{
    // Loaded buffers fill the slots from 0 without gaps, so the count alone tells what to free.
    // The bufIndex values in tone_tbl still name these slots afterwards, so the callers set them
    // to -1.
    for (int i = 0; i < toneBufCount; i++) {
        plat::audioStop(pDSData_tone[i]);
        plat::audioRelease(pDSData_tone[i]);
        pDSData_tone[i] = 0;
    }
    toneBufCount = 0;
}

// Loads one row of the effect list; 0 ends the loading with failure.
static int loadTone(const SND_CONFIG& row)
{
    // The number indexes tone_tbl directly. The closing row with -1 does not come here, because
    // initDSound tests for it first.
    if (row.no > 499 || row.no < 0)
        return 0;
    char path[512];
    std::snprintf(path, sizeof path, "%s\\%s", binFolder, row.name);
    TONE_ENTRY& t = tone_tbl[row.no];
    // Volume and loop flag are stored before the file is opened. If it is missing, bufIndex keeps
    // its -1, and that is what playSe and the ambient code test.
    t.volume = row.volume;
    t.loop = row.loop;
    FILE* f = plat::openFile(path, "rb");
    if (!f)
        return 1;   // a missing effect only stays silent
    WAVE_FORMAT fmt;
    uint32_t size = 0;
    int buf = 0;
    int ok = readWaveHeader(f, &fmt, &size) && toneBufCount < TONE_MAX && createSoundBuffer(&fmt, size, &buf);
    if (ok) {
        // The buffer is entered and counted even when reading its data fails. That way
        // releaseLoadedTones frees it along with the others when the start-up is undone.
        pDSData_tone[toneBufCount] = buf;
        uint32_t want = size;
        ok = readWaveData(f, &size, buf);
        if (ok && size < want)
            ok = 0;   // a data chunk that ends early is a broken file
        t.bufIndex = toneBufCount++;
    }
    std::fclose(f);
    return ok;
}

// Opens the device, loads the effects, gives each channel a buffer and builds the music paths.
// When a step after the opening fails, the buffers made so far are released, the effect table is
// marked unloaded and pDSound goes back to null, so a return of 0 leaves no sound buffers to clean
// up.
int initDSound()
{
    pDSound = nullptr;
    writeSystemLog("\t\tpDSData Start");
    std::fill(std::begin(pDSData), std::end(pDSData), 0);
    writeSystemLog("\t\tpDSData_tone Start");
    std::fill(std::begin(pDSData_tone), std::end(pDSData_tone), 0);
    writeSystemLog("\t\tDirectSoundCreate Start");
    if (!plat::audioOpen())
        return 0;
    soundDevice.rate = plat::audioRate();
    pDSound = &soundDevice;
    writeSystemLog("\t\tpDSound->SetCooperativeLevel Start");
    writeSystemLog("\t\tpDSound->CreateSoundBuffer Start");
    writeSystemLog("\t\tZeroMemory Start");
    writeSystemLog("\t\tGetVolume Start");
    writeSystemLog("\t\tGetPan Start");
    writeSystemLog("\t\tGetFrequency Start");

    writeSystemLog("\t\ttone_tbl Start");
    // Assumes failure until the closing row is reached. If loadTone returns 0, the loop is left
    // with the flag still 1 and the loading is undone below.
    errFlag = 1;
    toneBufCount = 0;
    for (auto& t : tone_tbl)
        t = TONE_ENTRY{-1, 0, 0, 0};
    writeSystemLog("\t\tsndconfig Start");
    // The bound is inclusive because the array has one more row than SND_CONFIG_ROWS, the closing
    // one.
    for (int i = 0; i <= SND_CONFIG_ROWS; i++) {
        if (sndconfig[i].no == -1) {
            errFlag = 0;
            break;
        }
        if (!loadTone(sndconfig[i]))
            break;
    }
    writeSystemLog("\t\terrFlag Start");
    if (errFlag == 1) {
        releaseLoadedTones();
        for (auto& t : tone_tbl)
            t.bufIndex = -1;
        pDSound = nullptr;
        return 0;
    }

    writeSystemLog("\t\tpDSound->DuplicateSoundBuffer Start");
    for (int c = 0; c < SE_CHANNEL_MAX; c++) {
        // Each channel starts with a duplicate of the first loaded buffer. It only gives the
        // channel something to own; takeSeChannel swaps it for the real tone on first use.
        pDSData[c] = plat::audioDuplicate(pDSData_tone[0]);
        if (!pDSData[c]) {
            writeSystemLog("\t\tpDSound->DuplicateSoundBuffer DS_NG Start");
            releaseLoadedTones();
            for (auto& t : tone_tbl)
                t.bufIndex = -1;
            // Only the channels before c received a duplicate, so the clean-up stops there.
            for (int k = 0; k < c; k++) {
                plat::audioRelease(pDSData[k]);
                pDSData[k] = 0;
            }
            pDSound = nullptr;
            writeSystemLog("\t\tpDSound->DuplicateSoundBuffer DS_NG End");
            return 0;
        }
    }

    // BGM 테이블 카피 Start
    writeSystemLog("\t\tBGM \xc5\xd7\xc0\xcc\xba\xed \xc4\xab\xc7\xc7 Start");
    // playBgm opens the names in bgmTbl, so the folder is put in front of each one here, once, and
    // the source table stays as it is.
    for (int i = 0; i < BGM_ROWS; i++) {
        int n = std::snprintf(bgmTbl[i].name, sizeof bgmTbl[i].name, "%s\\%s", binFolder, bgmTblSrc[i].name);
        if (n < 0 || n >= (int)sizeof bgmTbl[i].name)
            bgmTbl[i].name[0] = 0;   // a cut path must not name another file
        bgmTbl[i].volume = bgmTblSrc[i].volume;
        bgmTbl[i].mode = bgmTblSrc[i].mode;
    }
    writeSystemLog("\tinitDSound OK");
    return 1;
}

// T(x) = 10000 ln x / ln 100, truncated.
static int levelT(int x, double scale)
{
    // The logarithm of 0 is minus infinity and cannot be cast to int, so 0 is given the same
    // result as 1.
    if (x <= 0)
        return 0;
    return (int)(scale * std::log((double)x) / std::log(100.0));
}

// Resets the channels and builds the tables that turn levels of 0 to 127 into device values. It
// runs after initDSound, since the -1 it puts in each channel tells takeSeChannel that a duplicate
// is there to be released.
void music_init()
{
    for (auto& c : seChannel)
        c = SE_CHANNEL{-1, 0};
    for (auto& a : ambientTone)
        a = AMBIENT_TONE{-1, 0, 0, 0, 0, -1, 0, 64, -1};
    // Volumes are measured down from the loudest level, whose T is 10519. Level 127 gives 0, level
    // 64 gives 9030 - 10519 = -1489, and levels 0 and 1 are both held at -10000.
    int top = levelT(127, 10000.0);
    for (int m = 0; m < 128; m++)
        volTbl[m] = -std::min(10000, top - levelT(m, 10000.0));
    // Pan uses half the scale and is mirrored around index 64, where it is 0. At k = 32 the value
    // is 5259 - 4498 = 761, stored as 761 at index 96 and -761 at index 32. At k = 63 it passes
    // 5000 and becomes fully one-sided.
    int half = levelT(127, 5000.0);
    for (int k = 0; k < 64; k++) {
        int p = half - levelT(127 - 2 * k, 5000.0);
        if (p > 5000)
            p = 10000;
        panTbl[64 + k] = p;
        panTbl[64 - k] = -p;
    }
    // The loop reaches down to index 1 only, so index 0 needs its own value.
    panTbl[0] = -10000;
    panTbl[127] = 10000;
    resetAmbientSe();
}

// Holding Shift during start-up runs the program without sound. In that case, and when the device
// cannot be set up, soundOff becomes 1, which turns playSe, playBgm, stepSound and releaseDSound
// into calls that return early.
int t_music_init()
{
    if (keyState[plat::VKEY_SHIFT] & KEY_HOLD) {
        soundOff = 1;
        return 0;
    }
    writeSystemLog("\tinitDSound() Start");
    if (!initDSound()) {
        soundOff = 1;
        return 0;
    }
    writeSystemLog("\tmusic_init() Start");
    music_init();
    soundOff = 0;
    writeSystemLog("t_music_init OK");
    return 1;
}

void releaseDSound()
{
    if (soundOff == 1)
        return;
    // The music goes first because its thread may still be filling the buffer.
    releaseBgmBuffer();
    plat::audioRelease(pDSData_tone[TONE_SLOT_BGM]);
    pDSData_tone[TONE_SLOT_BGM] = 0;
    for (int c = 0; c < SE_CHANNEL_MAX; c++) {
        plat::audioStop(pDSData[c]);
        // A tone of -2 marks a channel whose last duplication failed, so it owns nothing to
        // release. Any other value, including the -1 from start-up, means it does.
        if (seChannel[c].tone != -2)
            plat::audioRelease(pDSData[c]);
        pDSData[c] = 0;
        seChannel[c] = SE_CHANNEL{-1, 0};
    }
    releaseLoadedTones();
    for (auto& t : tone_tbl)
        t.bufIndex = -1;
    pDSound = nullptr;
}

// ---------------------------------------------------------------- playback

// Points channel c at a fresh duplicate of the tone's buffer; 0 on failure.
int takeSeChannel(int c, int tone)
{
    // The old duplicate is released before a new one is requested. Callers must have checked that
    // the tone is loaded, because its bufIndex is used here as it is.
    int old = seChannel[c].tone;
    seChannel[c].tone = tone;
    if (old != -2)
        plat::audioRelease(pDSData[c]);
    pDSData[c] = plat::audioDuplicate(pDSData_tone[tone_tbl[tone].bufIndex]);
    if (!pDSData[c]) {
        // Remembers that the channel is empty, so that the next call does not release a missing
        // buffer. updateAmbientChannels also looks for this value to take the channel back from an
        // ambient tone.
        seChannel[c].tone = -2;
        return 0;
    }
    return 1;
}

// Moves the cursor to the next channel that is not looping, so one-shot effects take turns and
// ambient loops keep theirs. With four channels, the cursor on 3 and channel 0 looping, it goes to
// 1. If every channel loops, the count brings it back to where it began.
void advanceSeChannel()
{
    int c = seChannelCursor;
    for (int n = 0; n < SE_CHANNEL_MAX; n++) {
        c = (c + 1) % SE_CHANNEL_MAX;
        if (!seChannel[c].looping)
            break;
    }
    seChannelCursor = c;
}

int panLevelOf(int x)
{
    if (stereoFlag == 0)
        return 64;
    // Maps a screen width of 640 onto the pan table: 0 gives 0, 320 gives the centre 64 and 639
    // gives 127. Positions off the screen are held at the nearer side.
    return std::clamp(x / 5, 0, 127);
}

// Plays a tone once on the cursor's channel, replacing whatever was there. Returns -1 when it
// cannot be played and 0 when it was started or held back by its guard.
int playSe(int tone, int x)
{
    if (soundOff == 1 || seEnable == 0 || tone < 0 || tone >= TONE_MAX || !pDSound || tone_tbl[tone].bufIndex < 0)
        return -1;
    TONE_ENTRY& t = tone_tbl[tone];
    // A tone started a moment ago is not started again, so several requests close together sound
    // once. stepSound counts the guard down.
    if (t.guard > 0)
        return 0;
    int c = seChannelCursor;
    // A channel that already holds this tone is only rewound, which saves making a new duplicate.
    if (seChannel[c].tone == tone)
        plat::audioSetPosition(pDSData[c], 0);
    else if (!takeSeChannel(c, tone))
        return -1;
    int pan = panLevelOf(x);
    // A table volume of 100 at setting 10 gives 66. The clamps keep the index inside volTbl
    // whatever the settings hold.
    int vol = std::clamp(t.volume * std::clamp(seVolume, 0, 15) / 15, 0, 127);
    plat::audioSetVolume(pDSData[c], volTbl[vol]);
    plat::audioSetPan(pDSData[c], panTbl[pan]);
    // The table's loop flag is not used here; looping playback is started only by
    // playAmbientChannel.
    plat::audioPlay(pDSData[c], false);
    // Reached only after a successful start. When takeSeChannel fails, the cursor stays, so the
    // next effect tries the same channel again.
    advanceSeChannel();
    // Blocks this tone for the next five sound updates.
    t.guard = 5;
    return 0;
}
