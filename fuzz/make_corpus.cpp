// Writes the seed inputs of the file readers' targets into
// FOLDER/<target>/: small valid files made by the data maker and by the
// game's own writers, cut into pieces as the targets read them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/album.h"
#include "core/savedata.h"
#include "core/tokens.h"
#include "datamaker.h"
#include "fuzz_files.h"
#include "game/game.h"
#include "sound_assets.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Set once in main before the first seed is written; seed joins it with the target's name to find
// the folder.
fs::path out;

// Writes the bytes to out/target/name, making the folder first and replacing an older file of that
// name. A failed open or a short write ends the program with status 1.
void seed(const char* target, const char* name, const Bytes& b)
{
    fs::create_directories(out / target);
    FILE* f = std::fopen((out / target / name).string().c_str(), "wb");
    if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size())
        std::exit(1);
    std::fclose(f);
}

// Joins the byte strings through fz::appendPiece, which is told whether the piece is the last. The
// count goes up before the comparison, so two pieces are passed with false and then true.
Bytes pieces(std::initializer_list<Bytes> list)
{
    Bytes b;
    size_t i = 0;
    for (const Bytes& p : list)
        fz::appendPiece(b, p, ++i == list.size());
    return b;
}

// Collects a file byte by byte; a file that can't be opened gives an empty vector, as an empty
// file does.
Bytes readBack(const fs::path& p)
{
    Bytes b;
    if (FILE* f = std::fopen(p.string().c_str(), "rb")) {
        // An int, since a char could not tell the byte 0xff from EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            b.push_back((uint8_t)c);
        std::fclose(f);
    }
    return b;
}

// Makes one plain picture whose offsets put its reference point at the middle of the bottom edge:
// 64 by 48 gives -32 and -48.
dm::GraphicDef graphic(int number, int w, int h, uint8_t c, bool rle, bool ownPalette)
{
    dm::GraphicDef g;
    g.number = number;
    g.pic = dm::makePlain(number, w, h, c);
    g.rle = rle;
    g.ownPalette = ownPalette;
    g.offX = -w / 2;
    g.offY = -h;
    return g;
}

// Two editions, each stored as its info table followed by its graphic data. The first has a packed
// and an unpacked picture without own palettes, the second packed pictures of which two carry one.
void graphicSeeds()
{
    dm::Edition a;
    a.addGraphic(graphic(1000, 64, 48, 40, true, false));     // a map graphic
    a.addGraphic(graphic(5000, 100, 50, 41, false, false));   // raw, two by two pieces
    seed("fuzz_graphics", "map_and_raw", pieces({a.info, a.graphic}));
    dm::Edition b;
    b.addGraphic(graphic(110300, 2, 2, 1, true, true));   // palette of slot 1
    b.addGraphic(graphic(5002, 70, 20, 43, true, true));
    b.addGraphic(graphic(220005, 16, 8, 60, true, false));
    seed("fuzz_graphics", "own_palettes", pieces({b.info, b.graphic}));
}

// The animation files exist only as output of DataSet::write, so the set is written below tmp and
// its four files are read back as pieces: the info table before its data, animations before
// coordinates.
void animSeeds(const fs::path& tmp)
{
    dm::DataSet set;
    set.withPalettes = false;
    dm::AnimDef walk{dm::demo::CHAR_ANIM, 0, {}};
    for (int16_t dir = 0; dir < 2; dir++) {
        dm::ActionDef act{dir, 0, 800, 0, 0, -1, {}};
        // The three frames differ in offset and in the last field: f = 0 gives {0, -1, 0, 0}, f =
        // 1 gives {1, 0, -1, 51} and f = 2 gives {2, 1, -2, 0}.
        for (int f = 0; f < 3; f++)
            act.frames.push_back({f, (int16_t)(f - 1), (int16_t)-f, (uint16_t)(f == 1 ? 51 : 0)});
        walk.actions.push_back(act);
    }
    set.ed[0].addAnimation(walk);
    dm::AnimDef effect{dm::demo::CHAR_ANIM + 1, 1, {}};
    effect.actions.push_back({0, 1, 600, 1, 3, 0x7f102030, {{2, 0, 0, 10001}, {3, 4, 4, 0}}});
    // An action with an empty frame list, so that the reader also meets a count of zero.
    effect.actions.push_back({4, 2, 300, 0, 0, -1, {}});
    set.ed[0].addAnimation(effect);
    // Uses the same animation number as walk above, which ties the coordinates to an animation
    // that is in the set.
    set.coordSets.push_back({dm::demo::CHAR_ANIM, {{0, 3, -2}, {1, -4, 5}}});
    if (!set.write(tmp.string(), nullptr))
        std::exit(1);
    fs::path bin = tmp / "Bin";
    seed("fuzz_anim", "two_forms_and_coordinates",
         pieces({readBack(bin / "AnimeInfo.bin"), readBack(bin / "Anime.bin"), readBack(bin / "CrdInfo.bin"),
                 readBack(bin / "Crd.bin")}));
}

void waveSeeds()
{
    std::vector<float> mono, stereo;
    // A sawtooth of 20 samples a period, from -10/12 to 9/12, so it stays inside -1 to 1. The 40
    // and 180 given to makeWave below lie within its 200 samples.
    for (int i = 0; i < 200; i++)
        mono.push_back((float)((i % 20) - 10) / 12.0f);
    for (int i = 0; i < 120; i++)
        stereo.push_back((float)((i % 30) - 15) / 20.0f);
    seed("fuzz_wave", "mono16_loop", dm::makeWave(1, 22050, 16, mono, 40, 180));
    seed("fuzz_wave", "stereo8", dm::makeWave(2, 11025, 8, stereo));
}

void saveSeeds()
{
    SAVE_DATA d;
    // The struct is encoded as raw bytes, padding included; without the clearing, leftover stack
    // bytes would make the seed differ from run to run.
    std::memset(&d, 0, sizeof d);
    d.magic = SAVE_DATA_MAGIC;
    d.seVolume = 9;
    d.bgmVolume = 14;
    d.chatTextSize = 1;
    std::strcpy(d.funcKeyWords[0], "\xbe\xc8\xb3\xe7");
    // 24 characters and the terminator, so strcpy writes 25 bytes.
    std::strcpy(d.funcKeyWords[23], "a word of twenty-four ch");
    d.chatColor[1] = 3;
    d.bgmNo[0] = 5;
    d.bgmNo[1] = -1;
    uint8_t buf[2048];
    int len = 0;
    // The encoder reports its output length in len, and just that many bytes of buf go into the
    // seed.
    encodeSaveData(reinterpret_cast<uint8_t*>(&d), sizeof d, SAVE_FILE_KEY, buf, &len, sizeof buf);
    seed("fuzz_save", "settings", Bytes(buf, buf + len));
}

void albumSeeds()
{
    // Static storage starts zeroed, so entries not filled below stay absent without a memset, and
    // the large struct stays off the stack.
    static ALBUM_FILE a;
    // Four bytes: the three letters and their terminator.
    std::memcpy(a.header, "CCA", 4);
    a.stamp[0] = 7;
    // Spreads the entries over both halves of the table: [0][0], [1][40] and [0][80], with entry
    // numbers 1, 41 and 81.
    for (int i = 0; i < 3; i++) {
        ALBUM_DATA& e = a.entries[i % 2][i * 40];
        e.present = 1;
        e.entryNo = i * 40 + 1;
        std::strcpy(e.name, "monster");
        std::strcpy(e.line1, "first line");
        std::strcpy(e.line2, "second line");
    }
    static uint8_t buf[sizeof a + 1];
    int len = 0;
    encodeSaveData(reinterpret_cast<uint8_t*>(&a), sizeof a, SAVE_FILE_KEY, buf, &len, sizeof buf);
    seed("fuzz_album", "three_entries", Bytes(buf, buf + len));
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// An item group: name, count, description, graphic, I6-I8, I9, flags, I11,
// I12, stack count, second name.
std::string itemGroup(const std::string& name, int count, const std::string& description, int graphic, int flags,
                      int stack, const std::string& name2)
{
    // Thirteen fields with twelve bars between them. The herb below becomes "Herb|5|Heals a
    // little|26100|1|0|0|50|1|0|0|20|", ending in a bar because its second name is empty.
    return name + "|" + std::to_string(count) + "|" + description + "|" + std::to_string(graphic) + "|1|0|0|50|" +
           std::to_string(flags) + "|0|0|" + std::to_string(stack) + "|" + name2;
}

// The lines of the item target: a message of the family with its arguments
// between tabs, one a line (fuzz_items.cpp).
void itemSeeds()
{
    // The bag: equipped, stackable, unidentified, locked, untradeable items
    // and empty slots.
    std::string bag = "0";
    for (int s = 0; s < 28; s++) {
        // An empty slot still sends its thirteen fields; leaving them out would shift the groups
        // behind it.
        std::string g = itemGroup("", 0, "", 0, 0, 0, "");
        if (s == 0)
            g = itemGroup("Iron\\ySword", 1, "A plain blade\\nwell kept", 26001, 0x81, 1, "");
        else if (s == 8)
            g = itemGroup("Herb", 5, "Heals a little", 26100, 0x01, 20, "");
        else if (s == 9)
            g = itemGroup("???", 1, "", 26200, 0x01, 1, "Ring");
        else if (s == 10)
            g = itemGroup("Old Key", 1, "Opens a door", 26300, 0x41, 1, "");
        else if (s == 11)
            g = itemGroup("\xb0\xa1\xb3\xaa", 1, "Bound to you", 26400, 0x00, 1, "");
        else if (s == 12)
            g = itemGroup("Stamp", 1, "", 26569, 0x01, 1, "");
        bag += "|" + g;
    }
    seed("fuzz_items", "bag", text("IA\t" + bag + "\n"));
    seed("fuzz_items", "bag_update_and_swap",
         text("IA\t" + bag + "\nI\t12|" + itemGroup("Tonic", 3, "", 26101, 0x01, 10, "") + "|13|" +
              itemGroup("", 0, "", 0, 0, 0, "") + "\nSI\t2\t9\nSI\t9\t2\n"));
    // Lines starting with @ are mouse steps: x, y, event bits and held bits. The bag comes first
    // so that the clicks meet a filled one.
    seed("fuzz_items", "bag_clicked",
         text("IA\t" + bag + "\n@400 200 1 1\n@420 220 4 0\n@400 200 16 1\n@300 150 2 2\n"));

    // Two pets with techniques.
    std::string kp = "1";
    // Field 1 is 101001, field 2 is 2, and the others are ten times their index, 30 to 210, so a
    // value read from the wrong field is easy to spot.
    for (int f = 1; f <= 21; f++)
        kp += "|" + std::to_string(f == 1 ? 101001 : f == 2 ? 2 : 10 * f);
    kp += "|Fang|Fangy|49|80";
    std::string kp2 = "1";
    for (int f = 1; f <= 16; f++)
        kp2 += "|" + std::to_string(f);
    // Both pets are filled before the technique list arrives; the last line then sends pet 1 again
    // with a bare 0 in place of its fields.
    seed("fuzz_items", "pets",
         text("KP\t0\t" + kp + "\nKP2\t0\t" + kp2 + "\nKP\t1\t" + kp + "\nKP2\t1\t" + kp2 +
              "\nPT\t0\t0|1|Bite|Bites hard|5|1|2|3|1|1|Guard|Guards|3|1|2|1\nKP\t1\t0\n"));

    std::string titles;
    // 48 groups of three fields: the first three read like "Title 0|10|1", the rest "||-1". The
    // bar is put in front from the second group on, so the list neither starts nor ends with a
    // separator.
    for (int i = 0; i < 48; i++)
        titles +=
            (i ? "|" : "") + (i < 3 ? "Title " + std::to_string(i) + "|" + std::to_string(10 + i) + "|1" : "||-1");
    // The titles, and the own status choosing one (bit 28) and a family
    // (bit 13 of the second set).
    seed("fuzz_items", "titles", text("TITLE\t" + titles + "\nCP\tiakk8|2\nCP2\t288|7\n"));

    seed("fuzz_items", "skills",
         text("CS\t0|1|Smithing|3|5|1|1|1|1|1|2|1|1|First aid|2|5|1|1|1|3|1|1\n"
              "CT\t1\tBandage|Binds a wound|1|2|4099|3|Splint|Sets a bone|2|3|8194|4\n"
              "IR\t0\t1|2|3|Blade|A blade|6|7|100|Ore|2|-1||0|-1||0|-1||0|-1||0\n"
              "TU\t1\t1\tBlade|1\nPS\t0\t0\t0\t0\n"));
    seed("fuzz_items", "targets", text("GFLI\tArin|0|Belo|1\nGPDI\tBelo|10|80|50|60|20|30|Fang|5|70|40|40|10|10\n"));
    // A whole line as the server writes it before coding.
    seed("fuzz_items", "whole_line", text("SI 2 9 \nKP 0 1|100 \n"));
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus FOLDER\n");
        return 2;
    }
    out = fs::absolute(argv[1]);
    resetAllState();
    // The process number keeps two runs at the same time out of each other's folder. animSeeds
    // fills it, and it is removed once the seeds are written.
    fs::path tmp = fs::temp_directory_path() / ("vellorin-corpus-" + std::to_string(getpid()));
    graphicSeeds();
    animSeeds(tmp);
    waveSeeds();
    saveSeeds();
    albumSeeds();
    itemSeeds();
    fs::remove_all(tmp);
    return 0;
}
