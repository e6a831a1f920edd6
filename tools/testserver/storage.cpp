/*
 * Keeps two stores in memory, fills them from script declarations and turns a window's reply into
 * the lines that report its effect. changeStorage either opens a window with the whole record or
 * hands a reply to answerReply, which picks the move by its first letter. Each move makes its
 * checks before it writes and builds its lines from the new state; a refused one gives an empty
 * list. The numbers of the last opening stay in the store and head the later answers, so a window
 * has to be opened before its replies are answered.
 */
#include "storage.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

#include "core/tokens.h"
#include "maps.h"
#include "net/rpc.h"

namespace ts {

namespace {

constexpr int STORE_ITEMS = 20, STORE_PETS = 5, OWN_PETS = 5;
constexpr int ITEM_FIELDS = 13, PET_FIELDS = 25, TECHS = 10;
// Slot numbers of the replies: the bag, the storage's items and pets.
constexpr int BAG_FIRST = 8, BAG_END = 28, STORE_BASE = 100;
constexpr int GOLD_MOST = 1000000;
// Server window types.
enum StorageType : int { WN_BANK = 23, WN_BANK_OTHER = 33, WN_FEED_BOX = 34 };

// Fields of an item (from 0), as character.cpp keeps it.
enum ItemField : int {
    IF_NAME = 0,
    IF_COUNT = 1,
    IF_TEXT = 2,
    IF_GRAPHIC = 3,
    IF_FLAGS = 8,
    IF_TYPE = 9,
    // moveItem sets this together with IF_COUNT when it splits a stack, so the two stay equal.
    IF_STACK = 11,
    IF_NAME2 = 12
};
// Items that may not be stored; kinds the feed box never takes.
constexpr int ITEM_NO_STORE = 0x20 | 0x40;
constexpr int FEED_REFUSED_A = 38, FEED_REFUSED_B = 52;

// "KP" values (from 1) a stored pet's group is made of.
enum PetValue : int {
    KP_GRAPHIC = 1,
    KP_MAX_LP = 4,
    KP_MAX_FP = 6,
    KP_LEVEL = 9,
    KP_FIRST_STAT = 10,   // K10-K15: the six stats, the first five the details
    KP_FIRST_BAR = 16,    // K16-K19
    KP_TECH_SLOTS = 20,
    KP_FAMILY = 21,
    KP_NAME = 22,
    KP_NICKNAME = 23,
};
constexpr int STATS = 6, DETAILS = 5, BARS = 4;

// A filled kp has at least KP_NICKNAME entries, which kp() relies on; declareStorage pads short
// records for this.
struct StoredPet {
    std::vector<std::string> kp;   // empty: none
    std::vector<std::string> techs;
};

struct Storage {
    int type = -1, no = -1, obj = -1;                          // of the last opening
    std::array<std::vector<std::string>, STORE_ITEMS> items;   // empty: none
    std::array<StoredPet, STORE_PETS> pets;
    int gold = 0;
};
// Both have the same shape, but only the items of feed are used; pets and gold are read and
// changed in bank alone.
Storage bank, feed;

int toInt(const std::string& s) { return s.empty() ? -1 : std::atoi(s.c_str()); }
// An empty field reads as -1, which has all bits set and would match ITEM_NO_STORE; the floor of 0
// makes it "no flags".
int flagsOf(const std::vector<std::string>& item) { return std::max(toInt(item[IF_FLAGS]), 0); }
int piecesOf(const std::vector<std::string>& item) { return std::max(toInt(item[IF_COUNT]), 0); }

// Values count from 1, the vector from 0. The caller makes sure that the pet is not empty.
std::string kp(const StoredPet& p, int value) { return p.kp[(size_t)value - 1]; }

// The storage record's item group: graphic|count|flags|name|second name|text.
std::string itemGroup(const std::vector<std::string>& i)
{
    // Still six fields, so the groups after an empty slot keep their places in the record.
    if (i.empty())
        return "0|||||";
    return i[IF_GRAPHIC] + '|' + i[IF_COUNT] + '|' + i[IF_FLAGS] + '|' + i[IF_NAME] + '|' + i[IF_NAME2] + '|' +
           i[IF_TEXT];
}

// The pet group: display name|level|family|max LP|max FP|six stats|one more
// value|name|graphic|five details|four bars|ten technique names.
std::string petGroup(const StoredPet& p)
{
    std::vector<std::string> g;
    if (p.kp.empty()) {
        g = {"", "-1"};
    } else {
        g = {kp(p, KP_NICKNAME).empty() ? kp(p, KP_NAME) : kp(p, KP_NICKNAME), kp(p, KP_LEVEL), kp(p, KP_FAMILY),
             kp(p, KP_MAX_LP), kp(p, KP_MAX_FP)};
        for (int k = 0; k < STATS; k++)
            g.push_back(kp(p, KP_FIRST_STAT + k));
        g.push_back(kp(p, KP_TECH_SLOTS));
        g.push_back(kp(p, KP_NAME));
        g.push_back(kp(p, KP_GRAPHIC));
        // The first five stats go out a second time here, as the details.
        for (int k = 0; k < DETAILS; k++)
            g.push_back(kp(p, KP_FIRST_STAT + k));
        for (int k = 0; k < BARS; k++)
            g.push_back(kp(p, KP_FIRST_BAR + k));
        g.insert(g.end(), p.techs.begin(), p.techs.end());
    }
    // 5 + 6 + 3 + 5 + 4 fields and ten technique names make 33. The width is passed on because an
    // empty pet, or one with fewer techniques, puts fewer entries into g.
    constexpr size_t PET_GROUP_FIELDS = 33;
    return joinFields(g, PET_GROUP_FIELDS);
}

Line windowLine(const Storage& s, const std::string& text) { return Line{"WN", {s.type, 0, s.no, s.obj}, true, text}; }

std::string wholeRecord(const Storage& s)
{
    std::string text = "A";
    for (const auto& i : s.items)
        text += '|' + itemGroup(i);
    for (const StoredPet& p : s.pets)
        text += '|' + petGroup(p);
    return text + '|' + std::to_string(s.gold);
}

// "TYPE|NO|OBJ" (the type given, "NO|OBJ"): the window's head; false when
// it is wrong.
bool openWindow(Storage& s, int type, const std::string& text)
{
    std::vector<std::string> f = splitFields(text);
    // Index of NO: with a negative type the text brings its own type first, so "23|7|5" needs
    // three fields and at is 1; with a given type "7|5" needs two and at is 0.
    size_t at = type < 0 ? 1 : 0;
    if (f.size() != at + 2 || (type < 0 && !decimalNumber(f[0], &type)) || !decimalNumber(f[at], &s.no) ||
        !decimalNumber(f[at + 1], &s.obj))
        return false;
    s.type = type;
    return true;
}

// A reply's text as the client forms it: wire form, then field escapes.
std::vector<std::string> replyFields(const std::string& wire)
{
    std::string text = decodeStrArg(wire.c_str());
    // The unescaping works in place on a C string, so it gets a writable copy with its own end
    // mark.
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    makeStringFromEscaped(buf.data());
    return splitFields(buf.data());
}

bool numbers(const std::vector<std::string>& f, size_t n, std::vector<int>* out)
{
    // f[0] is the letter, hence one field more than numbers. On failure out may hold the numbers
    // read so far; answerReply can still share one vector, as a letter leads to at most one call.
    if (f.size() != n + 1)
        return false;
    for (size_t k = 1; k <= n; k++) {
        int v = 0;
        if (!decimalNumber(f[k], &v))
            return false;
        out->push_back(v);
    }
    return true;
}

bool bagSlot(int s) { return s >= BAG_FIRST && s < BAG_END; }
bool storeSlot(int s) { return s >= STORE_BASE && s < STORE_BASE + STORE_ITEMS; }

std::vector<std::string> itemAt(const Storage& s, int slot)
{
    // Returns a copy, so moveItem can change it freely and nothing is stored until putItem.
    return storeSlot(slot) ? s.items[(size_t)(slot - STORE_BASE)] : bagItem(slot);
}

void putItem(Storage& s, int slot, std::vector<std::string> item)
{
    // Any slot outside the storage is taken for a bag slot; moveItem has checked the range before.
    if (storeSlot(slot))
        s.items[(size_t)(slot - STORE_BASE)] = std::move(item);
    else
        setBagItem(slot, std::move(item));
}

bool mayGoIn(const std::vector<std::string>& item, bool feedBox)
{
    // An empty slot is the other half of a plain move, so it has to pass.
    if (item.empty())
        return true;
    int kind = toInt(item[IF_TYPE]);
    return !(flagsOf(item) & ITEM_NO_STORE) && !(feedBox && (kind == FEED_REFUSED_A || kind == FEED_REFUSED_B));
}

// "I|from|to|count": the item moves, the pieces counted when part of a
// stack goes to an empty slot, else the two slots exchange.
std::vector<Line> moveItem(Storage& s, const std::vector<int>& v, bool feedBox)
{
    int from = v[0], to = v[1], count = v[2];
    bool fromOk = bagSlot(from) || storeSlot(from), toOk = bagSlot(to) || storeSlot(to);
    // A count of 0 is refused, while a negative one moves the whole stack. The feed box also
    // refuses the way from its slots to the bag.
    if (!fromOk || !toOk || from == to || count == 0 || (feedBox && storeSlot(from) && bagSlot(to)))
        return {};
    std::vector<std::string> a = itemAt(s, from), b = itemAt(s, to);
    // An exchange moves items both ways, so what lies in the target slot is checked too when it
    // would land in the storage: taking slot 100 into bag slot 8 fails if slot 8 holds an item
    // that may not be stored.
    if (a.empty() || (storeSlot(to) && !mayGoIn(a, feedBox)) || (storeSlot(from) && !mayGoIn(b, feedBox)))
        return {};
    int pieces = piecesOf(a);
    // With 10 pieces and a count of 3, an empty target gets 3 and 7 stay. A count of 10 or more,
    // or a filled target, leads to the exchange. Either way a ends up as the content of from and b
    // as that of to.
    if (count > 0 && count < pieces && b.empty()) {
        b = a;
        b[IF_COUNT] = b[IF_STACK] = std::to_string(count);
        a[IF_COUNT] = a[IF_STACK] = std::to_string(pieces - count);
    } else {
        std::swap(a, b);
    }
    // Both slots are written before the lines are made, because the loop below reads the storage
    // back.
    putItem(s, from, a);
    putItem(s, to, b);
    std::vector<int> bag;
    std::string stored;
    for (int slot : {from, to}) {
        // Bag slots share one line and storage slots one text, where slot 103 is written as 3. A
        // move within the bag thus sends no window line, and one within the storage no bag line.
        if (bagSlot(slot))
            bag.push_back(slot);
        else
            stored += '|' + std::to_string(slot - STORE_BASE) + '|' + itemGroup(itemAt(s, slot));
    }
    std::vector<Line> out;
    if (!bag.empty())
        out.push_back(bagItemLine(bag));
    if (!stored.empty())
        out.push_back(windowLine(s, "I" + stored));
    return out;
}

bool ownPetSlot(int p) { return p >= 0 && p < OWN_PETS; }
// Stored pets use the same numbers as the first stored items, 100 to 104; the letter of the reply
// tells them apart.
bool storedPetSlot(int p) { return p >= STORE_BASE && p < STORE_BASE + STORE_PETS; }

StoredPet petAt(int slot)
{
    // An own pet comes without technique names, so a pet put into the storage has an empty list
    // there.
    return storedPetSlot(slot) ? bank.pets[(size_t)(slot - STORE_BASE)] : StoredPet{petRecord(slot), {}};
}

// "P|from|to": the two pet slots exchange; one may be empty.
std::vector<Line> movePet(const std::vector<int>& v)
{
    int from = v[0], to = v[1];
    if (!(ownPetSlot(from) || storedPetSlot(from)) || !(ownPetSlot(to) || storedPetSlot(to)) || from == to)
        return {};
    // Both are copied before the first write, which would otherwise overwrite one half of the
    // exchange.
    StoredPet a = petAt(from), b = petAt(to);
    if (a.kp.empty() && b.kp.empty())
        return {};
    std::vector<Line> out;
    std::string stored;
    // Crossed over: from receives the pet of to, and to that of from.
    for (auto [slot, pet] : {std::pair{from, b}, std::pair{to, a}}) {
        if (storedPetSlot(slot)) {
            bank.pets[(size_t)(slot - STORE_BASE)] = pet;
            stored += '|' + std::to_string(slot - STORE_BASE) + '|' + petGroup(pet);
        } else {
            setPetRecord(slot, pet.kp);
            out.push_back(petRecordLine(slot));
        }
    }
    // Sent after the pets' own lines, and also for two own slots, when the text is just "P".
    out.push_back(windowLine(bank, "P" + stored));
    return out;
}

// "G|n" puts n gold into the storage, "D|n" takes n out.
std::vector<Line> moveGold(bool in, int n)
{
    int own = characterGold();
    // The references choose the direction, so one check and one transfer serve both letters. own
    // is a local copy and needs setCharacterGold to take effect, while bank.gold changes directly.
    int& from = in ? own : bank.gold;
    int& to = in ? bank.gold : own;
    // Subtracting from the limit avoids an overflow of to + n. With 999,990 on the receiving side
    // and n = 20 the bound is 999,980, so the transfer is refused.
    if (n <= 0 || n > from || to > GOLD_MOST - n)
        return {};
    from -= n;
    to += n;
    setCharacterGold(own);
    return {goldLine(), windowLine(bank, "G|" + std::to_string(bank.gold))};
}

std::vector<Line> answerReply(Storage& s, const std::string& wire, bool feedBox)
{
    std::vector<std::string> f = replyFields(wire);
    std::vector<int> v;
    const std::string& letter = f[0];
    if (letter == "I" && numbers(f, 3, &v))
        return moveItem(s, v, feedBox);
    // The feed box answers item moves only; pets and gold below belong to the bank.
    if (feedBox)
        return {};
    if (letter == "P" && numbers(f, 2, &v))
        return movePet(v);
    if ((letter == "G" || letter == "D") && numbers(f, 1, &v))
        return moveGold(letter == "G", v[0]);
    return {};
}

}   // namespace

bool isStorageDeclaration(const std::string& op)
{
    return op == "bankitem" || op == "bankpet" || op == "bankgold" || op == "feeditem";
}

bool declareStorage(const std::string& op, const std::string& rest, std::string* why)
{
    // Handled first because this declaration has no slot number to read.
    if (op == "bankgold") {
        if (!decimalNumber(rest, &bank.gold)) {
            *why = "not a number";
            return false;
        }
        return true;
    }
    std::istringstream in(rest);
    std::string slotWord, text;
    int slot = -1;
    in >> slotWord;
    std::getline(in, text);
    // If nothing but blanks is left, the search gives npos and the whole text is erased.
    text.erase(0, text.find_first_not_of(" \t"));
    std::vector<std::string> fields = splitFields(text);
    int slots = op == "bankpet" ? STORE_PETS : STORE_ITEMS;
    size_t most = op == "bankpet" ? PET_FIELDS + TECHS : ITEM_FIELDS;
    if (!decimalNumber(slotWord, &slot) || slot < 0 || slot >= slots) {
        *why = "slot out of range";
        return false;
    }
    // Too many fields are an error, while too few are filled up with empty ones below.
    if (fields.size() > most) {
        *why = "more than " + std::to_string(most) + " fields";
        return false;
    }
    if (op == "bankpet") {
        StoredPet& p = bank.pets[(size_t)slot];
        // The names must be taken before the resize cuts them off: 28 fields give three
        // techniques. The minimum keeps the start within a record of fewer than 25 fields, which
        // then has none.
        p.techs.assign(fields.begin() + std::min<long>((long)fields.size(), PET_FIELDS), fields.end());
        fields.resize(PET_FIELDS);
        p.kp = fields;
        return true;
    }
    // Makes each field index valid. The slot counts as filled even if the text was blank, since
    // only an empty vector means no item.
    fields.resize(ITEM_FIELDS);
    (op == "bankitem" ? bank : feed).items[(size_t)slot] = fields;
    return true;
}

void forgetStorage()
{
    // Also resets the window numbers to -1, as before any opening.
    bank = Storage{};
    feed = Storage{};
}

bool isStorageStep(const std::string& op) { return op == "bank" || op == "feedbox" || op == "banked" || op == "fed"; }

std::vector<Line> changeStorage(const std::string& op, const std::string& text)
{
    if (op == "bank" || op == "feedbox") {
        Storage& s = op == "bank" ? bank : feed;
        // The bank's text names its own type, so it is checked afterwards; the feed box's type is
        // fixed.
        if (!openWindow(s, op == "bank" ? -1 : WN_FEED_BOX, text) ||
            (op == "bank" && s.type != WN_BANK && s.type != WN_BANK_OTHER))
            return {};
        return {windowLine(s, wholeRecord(s))};
    }
    return answerReply(op == "banked" ? bank : feed, text, op == "fed");
}

}   // namespace ts
