#include "battlegen.h"

#include <cstdio>
#include <utility>

namespace bgen {

const std::vector<int> kFigures = {0, 1, 5, 10, 11, 15};

std::string statusText()
{
    return "C|0|0|Arin|18894|1|64|64|32|32|0|0|0|1|Bo|18895|1|64|64|32|32|0|0|0|"
           "5|Cy|18896|1|64|64|32|32|0|0|0|A|Slime|18895|1|1E|1E|0|0|0|0|0|"
           "B|Bat|18896|1|1E|1E|0|0|0|0|0|F|Imp|18894|1|1E|1E|0|0|0|0|0|";
}

namespace {

constexpr int END_MARK = 0xFF;
constexpr uint32_t EXTRA_THREE = 0x800000;
constexpr uint32_t FELLS = 0x20;
constexpr uint32_t COUNTERED = 0x2000;
constexpr uint32_t BLOWN_OFF = 0x40;   // with 0x1 or 0x2 the figure leaves the field

class Writer {
public:
    explicit Writer(uint32_t seed)
        : state(seed * 2654435761u + 1)
    {
    }

    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return (int)(next() % (uint32_t)n); }

    void num(uint32_t v)
    {
        char b[12];
        std::snprintf(b, sizeof b, "%X|", v);
        out += b;
    }
    void text(const char* t)
    {
        out += t;
        out += '|';
    }
    void name(const char* n)
    {
        out += n;
        out += '|';
    }
    void end() { num(END_MARK); }

    // Mostly a figure, now and then an empty place or an extra one.
    int pos()
    {
        int r = below(16);
        if (r == 0)
            return 2 + below(3);   // empty
        if (r == 1)
            return below(2) ? 50 : 51;   // the extra places 20, 21
        return kFigures[(size_t)below((int)kFigures.size())];
    }
    int other(int p)
    {
        int q = pos();
        return q == p ? (p < 10 ? 10 : 0) : q;
    }
    // Hit flags without the bits that add fields, now and then with the
    // three extra numbers.
    // The flags written; 0x20 (falls) ends the fight of a close sequence.
    // A counter (0x2000) belongs to close fights, a fall to the last blow.
    // A bonus of 0 or more is written after the value, before the three.
    uint32_t entryFlags(bool allowExtra, bool close = false, bool last = true, int bonus = -1)
    {
        static const uint32_t kFlags[] = {1, 2, 8, 0x20, 0x21, 0x100, 0x2001, 0x8000, 5, 0x41};
        uint32_t f = kFlags[below((int)std::size(kFlags))];
        if ((f & COUNTERED) && !close)
            f = 1;
        if ((f & FELLS) && !last)
            f = 2;
        if (allowExtra && below(8) == 0)
            f |= EXTRA_THREE;
        num(f);
        num((uint32_t)below(0x40));
        if (bonus >= 0)
            num((uint32_t)bonus);
        if (f & EXTRA_THREE) {
            figure();   // a rider: with no mount graphic it becomes the body
            num(0);
            num(0);
        }
        return f;
    }
    // A figure graphic of the status list's (a number without an animation
    // never reaches a strike's hit mark).
    void figure() { num(0x18894 + (uint32_t)below(3)); }
    // A change of figure: its graphic and five values.
    void figureChange()
    {
        figure();
        for (int i = 0; i < 5; i++)
            num((uint32_t)below(0x100));
    }

    std::string out;

private:
    uint32_t state;
};

// A close fight of two: the attacker hits again, or the two change sides.
void closeSequence(Writer& w, int family)
{
    int n = 1 + w.below(3);
    int target = w.pos();
    int attacker = w.other(target);
    for (int i = 0; i < n; i++) {
        if (i > 0 && w.below(2))
            std::swap(attacker, target);
        w.num((uint32_t)attacker);
        w.num((uint32_t)target);
        uint32_t f = w.entryFlags(true, true, true, i == 0 && family == 81 ? 1 : -1);
        if (i == 0 && family == 94)
            w.num(2);
        if (f & (FELLS | BLOWN_OFF))
            break;   // one of the two is down or gone
    }
    w.end();
}

void targetList(Writer& w)
{
    int actor = w.pos();
    w.num((uint32_t)actor);
    int n = 1 + w.below(4);
    for (int i = 0; i < n; i++) {
        w.num((uint32_t)w.other(actor));
        w.entryFlags(true);
    }
    w.end();
}

void entryList(Writer& w, int numbers)
{
    int actor = w.pos();
    w.num((uint32_t)actor);
    int n = 1 + w.below(4);
    for (int i = 0; i < n; i++) {
        w.num((uint32_t)w.other(actor));
        for (int k = 0; k < numbers; k++)
            w.num((uint32_t)w.below(0x40));
    }
    w.end();
}

// SKL families by their field layouts.
const int kMelee[] = {0,  1,  3,  5,  6,  75,  76,  77,  78,  79,  80,  81, 84,
                      85, 87, 94, 95, 96, 105, 110, 257, 258, 259, 262, 266};
const int kListed[] = {4, 19, 20, 25, 31, 82, 97, 106, 111, 116};
const int kSingle[] = {12, 50, 51, 53, 88};
const int kEntries[] = {32, 40, 49, 54, 60, 64, 68, 86};
const int kEntries2[] = {61, 62, 63, 83, 108};
const int kPairs[] = {99, 100, 104, 107, 109, 112, 114, 117};

template <size_t N> int pick(Writer& w, const int (&list)[N]) { return list[w.below((int)N)]; }

void skill(Writer& w)
{
    w.name("SKL");
    int kind = w.below(9);
    int family = 0;
    switch (kind) {
    case 0:
    case 1:
    case 2: family = pick(w, kMelee); break;
    case 3: family = w.below(2) ? 72 : 113; break;
    case 4: family = pick(w, kListed); break;
    case 5: family = pick(w, kSingle); break;
    case 6: family = pick(w, kEntries); break;
    case 7: family = pick(w, kEntries2); break;
    default: family = w.below(4) == 0 ? 400 + w.below(3) : pick(w, kPairs); break;
    }
    w.num((uint32_t)(family * 100 + w.below(10)));
    w.num((uint32_t)w.below(0x20));   // FP cost
    if (kind <= 2) {
        int form = w.below(4);
        w.num((uint32_t)form);
        if (form == 0)
            closeSequence(w, family);
        else
            targetList(w);
    } else if (kind == 3) {
        w.num(0);
        closeSequence(w, family);
    } else if (kind == 4) {
        w.num(0);
        targetList(w);
    } else if (kind == 5) {
        w.num(0);
        w.num((uint32_t)w.pos());
        w.num((uint32_t)w.below(0x40));
    } else if (kind == 6) {
        w.num(0);
        entryList(w, family == 68 ? 2 : 1);
    } else if (kind == 7) {
        w.num(0);
        entryList(w, 2);
    } else if (family == 402) {
        w.num(0);
        w.num((uint32_t)w.pos());
        w.num((uint32_t)w.below(2));
    } else if (family >= 400) {
        entryList(w, 1);
    } else {
        w.num(0);
        entryList(w, 1);
    }
}

void command(Writer& w)
{
    switch (w.below(20)) {
    case 0:
        w.name("ESC");
        w.num((uint32_t)w.pos());
        w.num((uint32_t)w.below(2));
        break;
    case 1: {
        w.name(w.below(2) ? "CLR" : "SUP");
        int n = 1 + w.below(3);
        for (int i = 0; i < n; i++)
            w.num((uint32_t)w.pos());
        w.end();
        break;
    }
    case 2:
        w.name("POS");
        w.num((uint32_t)w.pos());
        break;
    case 3:
        w.name("EQU");
        w.num((uint32_t)w.pos());
        w.figure();
        w.num((uint32_t)w.below(0x10));
        break;
    case 4:
        w.name("ITM");
        w.num(7);
        w.num((uint32_t)w.pos());
        break;
    case 5: {
        w.name("CMB");
        int target = w.pos();
        w.num((uint32_t)target);
        int n = 1 + w.below(3);
        for (int i = 0; i < n; i++) {
            w.num((uint32_t)w.other(target));
            w.entryFlags(true, false, i == n - 1);
        }
        w.end();
        break;
    }
    case 6:
        w.name(w.below(3) == 0 ? "ANR" : (w.below(2) ? "PUE" : "ACT"));
        w.num((uint32_t)w.pos());
        break;
    case 7:
        w.name("CFP");
        w.num((uint32_t)w.pos());
        w.num((uint32_t)w.below(0x40));
        break;
    case 8:
        w.name("CHT");
        w.num((uint32_t)w.pos());
        w.num((uint32_t)w.below(10));
        w.num((uint32_t)w.below(4));
        w.num((uint32_t)w.below(0x40));
        w.text("hello");
        break;
    case 9: {
        static const char* const kNames[] = {"PNO", "PLV", "PDN"};
        w.name(kNames[w.below(3)]);
        w.num((uint32_t)w.pos());
        break;
    }
    case 10:
        w.name("CBC");
        w.num((uint32_t)w.pos());
        w.figureChange();
        w.num((uint32_t)w.below(0x10));
        break;
    case 11:
        w.name("REB");
        w.num((uint32_t)w.pos());
        w.num(0);
        w.figure();
        break;
    case 12:
        w.name("BST");
        w.num((uint32_t)w.pos());
        w.num((uint32_t)w.below(0x10));
        break;
    case 13:
        w.name("MON");
        w.num((uint32_t)w.pos());
        w.num(0);
        w.num((uint32_t)w.below(2));
        break;
    case 14:
        w.name("PSN");
        w.num((uint32_t)w.below(4));
        w.num((uint32_t)w.below(4));
        w.num((uint32_t)w.pos());
        w.num((uint32_t)w.below(0x10));
        w.num((uint32_t)w.below(0x10));
        break;
    case 15:
        w.name("RID");
        w.num(1);
        w.num((uint32_t)w.pos());
        w.num((uint32_t)w.pos());
        w.num(0);
        break;
    case 16:
        w.name("GMN");
        w.num((uint32_t)w.pos());
        w.num(0);
        break;
    default: skill(w); break;
    }
}

}   // namespace

std::string randomActionText(uint32_t seed, int maxBytes, bool withEnd)
{
    Writer w(seed);
    std::string text = "M|";
    int limit = maxBytes - (withEnd ? 4 : 0);
    int commands = 1 + w.below(12);
    for (int i = 0; i < commands; i++) {
        w.out.clear();
        command(w);
        if ((int)(text.size() + w.out.size()) > limit)
            break;
        text += w.out;
    }
    if (withEnd)
        text += "END|";
    return text;
}

std::vector<std::string> malformedActionTexts()
{
    std::string longList = "M|CLR|";
    for (int i = 0; i < 1500; i++)
        longList += "A|";
    std::string manyEntries = "M|SKL|0|0|0|";
    while (manyEntries.size() < 4000)
        manyEntries += "0|A|1|1|";
    return {
        "M|SKL|0|0|0|0|A|1|",                  // cut in the first entry
        "M|SKL|0|0|0|0|A",                     // cut in a position
        "M|SKL|0|0|0|1E|A|1|14|FF|",           // attacker 30
        "M|SKL|0|0|0|0|63|1|14|FF|",           // target 99
        "M|SKL|0|0|1|FFFFFFFF|A|1|5|FF|",      // actor -1
        "M|SKL|0|0|0|0|A|1|14|0|B|1|3|",       // no end mark
        "M|CLR|0|1|5|A",                       // list without its end mark
        longList,                              // a huge list
        manyEntries,                           // entries until the text ends
        "M|SKL|FFFFFFFF|FFFFFFFF|FFFFFFFF|",   // huge numbers
        "M|ITM|0|0|1|A|2|",                    // item list cut
        "M|CMB|A|0|1|5|1|1|",                  // combined attack cut
        "M|CHT|0|4|3|0|",                      // chat line without its text
        "M|RID|0|0|A|0|name|1|2|",             // riding pair cut
        "M|GMN|32|1|33|1|1|x|",                // new combatant cut
        "M|XYZ|0|0|QQQ|1|SKL|",                // unknown names
        "M|ESC|",                              // nothing after the name
        "M|",                                  // the head alone
        "M",                                   // not even the head
        "M|SKL|0|0|0|0|A|800001|14|1|FF|",     // extra numbers promised, cut
        "M|POS|FF|SUP|FF|PNO|-1|",             // end marks as positions
    };
}

}   // namespace bgen
