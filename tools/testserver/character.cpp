/*
 * Keeps one character in memory and works out the lines a server sends when it changes.
 * Declarations fill the shared record ch, characterLines writes it out in full, and after that
 * script steps (changeCharacter) and received words (answerCharacter) alter it and return just the
 * lines for what changed. Apart from window openings and writing steps, both return nothing until
 * something has been declared. An empty result means the request was refused or had no effect. The
 * shops depend on order: an opening stores prices and the currency that the later sale, service or
 * exchange reads.
 */
#include "character.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "core/tokens.h"
#include "maps.h"
#include "net/rpc.h"
#include "storage.h"
#include "writing.h"

namespace ts {

namespace {

constexpr int ITEM_SLOTS = 28;
constexpr int PET_SLOTS = 5;
constexpr int TITLE_SLOTS = 48;
constexpr int STATUS_FIELDS = 30;
constexpr int ITEM_FIELDS = 13;
constexpr int PET_FIELDS = 25;
constexpr int POINT_STATS = 5;
constexpr int SKILL_SLOTS = 15;
constexpr int SKILL_FIELDS = 9;
// "IR" for the rebirth recipes adds this to the skill index.
constexpr int REBIRTH_RECIPES = 100;
// The bag's slots.
constexpr int BAG_FIRST = 8;

// Fields of an item's group, from 0.
enum ItemField : int {
    IF_NAME = 0,
    IF_COUNT = 1,
    IF_TEXT = 2,
    IF_GRAPHIC = 3,
    IF_CLASS = 5,
    IF_IDENTIFIED = 6,
    IF_FLAGS = 8,
    IF_TYPE = 9,
    IF_STACK = 11,
    IF_NAME2 = 12,
};
// An item stamped with a stamp item; an item on an equipment slot.
constexpr int ITEM_ENGRAVED = 0x400, ITEM_EQUIPPED = 0x80;
// Slots 0 to 7 are equipment and 8 to 27 the bag, so this must stay equal to BAG_FIRST. The shops
// and the gain and spend steps touch bag slots only, while moves and uses accept both ranges.
constexpr int EQUIP_SLOTS = 8;

// "CP" and "KP" bits of the values the answers change.
constexpr int CP_FIRST_POINT = 5, CP_GOLD = 27, CP_TITLE = 28, CP_NICKNAME = 30;
// These numbers count fields from 1 and serve as mask bits too, so the field itself is at index
// number - 1. Bit 0 is not a field: it announces the whole record.
constexpr int KP_STATE = 2, KP_NICKNAME = 23, KP_FLAGS = 24;
// "KS" states: the state in the low bits, 0x10 asks for walking, which the
// pet's flags carry.
constexpr int PET_STATE_MASK = 0x0F, PET_WALKING = 0x10;
// The battle's command texts of an item use.
constexpr char BATTLE_ITEM = 'I';

// A slot is free when the vector is empty or the name is, so a full-width record of empty fields
// also counts as free. A used record must have all ITEM_FIELDS fields, because the code indexes
// them without checking the size.
struct Item {
    std::vector<std::string> fields;   // empty: no item
    bool onTarget = false;
    bool used() const { return !fields.empty() && !fields[IF_NAME].empty(); }
};

struct Pet {
    std::vector<std::string> fields;   // empty: no pet
};

// The index in the skills array identifies a skill towards the client and does not change; only
// the key moves when the display order does. The techs and recipes are kept unsplit, as they are
// sent.
struct Skill {
    std::vector<std::string> fields;   // empty: no skill
    int key = 0;                       // the display order
    std::string techs, recipes;
};

// A shop's row: its price (gold, or currency pieces in an exchange), the
// pieces that fit in one bag slot, whether it shows usable, and the item.
struct Ware {
    int price = 0, limit = 1, usable = 1;
    std::vector<std::string> item;   // empty: no row
};
constexpr int SHOP_ROWS = 20;
// Server window types of the shops and the reply's button of a cancel.
enum ShopType : int { WN_BUY = 6, WN_SELL = 7, WN_APPRAISE = 20, WN_REPAIR = 22, WN_EXCHANGE = 28 };
// Items that cannot be sold: untradeable, bound.
constexpr int ITEM_NO_SALE = 0x20 | 0x40;
// A sale pays this part of the buying price; items the shop does not sell
// fetch SELL_PRICE_DEFAULT.
constexpr int SELL_PART = 2, SELL_PRICE_DEFAULT = 20;

// All the state that forgetCharacter resets, by assigning a fresh object. The initial values here
// are therefore also the state after a reset, and a new member needs one that means "not
// declared".
struct Character {
    bool declared = false;
    std::array<Ware, SHOP_ROWS> wares, swaps;
    std::array<int, ITEM_SLOTS> sellPrice{};   // per bag slot, at the sell shop's opening
    int servicePrice = 0;                      // of the last appraisal or repair shop
    int currencyKind = -1;                     // of the last exchange shop
    std::array<Skill, SKILL_SLOTS> skills;
    int skillCount = 0;
    std::vector<std::string> status = std::vector<std::string>(STATUS_FIELDS);
    int bonus = 0;
    int row = 1;   // the front row
    std::array<Item, ITEM_SLOTS> bag;
    std::array<Pet, PET_SLOTS> pets;
    std::string targets;
};
Character ch;

// An empty field reads as -1, which has all its bits set. Flags are therefore raised to at least 0
// with std::max before bits are tested or added; otherwise an item with an empty flags field would
// look unsaleable.
int toInt(const std::string& s) { return s.empty() ? -1 : std::atoi(s.c_str()); }

// A word of a received line, an integer in wire form (base 62).
int wireInt(const std::vector<std::string>& w, size_t k) { return k < w.size() ? decodeBase62(w[k].c_str()) : -1; }

bool ownSlot(int slot) { return slot >= 0 && slot < ITEM_SLOTS; }

Line textLine(const std::string& name, const std::string& text, std::vector<int> ints = {})
{
    return Line{name, std::move(ints), true, text};
}

Line intLine(const std::string& name, std::vector<int> ints) { return Line{name, std::move(ints), false, ""}; }

// "I" groups of the slots: each the slot number and its 13 fields.
Line itemLine(const std::vector<int>& slots)
{
    std::string text;
    for (int s : slots) {
        if (!text.empty())
            text += '|';
        text += std::to_string(s) + '|' + joinFields(ch.bag[(size_t)s].fields, ITEM_FIELDS);
    }
    return textLine("I", text);
}

// The bit is the field's number from 1: for gold, 27 sets mask bit 27 and reads status[26].
Line statusLine(int bit) { return textLine("CP", maskText({bit}) + '|' + ch.status[(size_t)bit - 1]); }

// One piece of a stack used, or the item used up.
void useOnePiece(int slot)
{
    // A stack of 5 becomes 4, in the count and the stack field alike. With a count of 1, 0 or an
    // empty field the whole item goes, so callers must not use references into its fields
    // afterwards.
    Item& it = ch.bag[(size_t)slot];
    int pieces = toInt(it.fields[IF_COUNT]);
    if (pieces > 1) {
        it.fields[IF_COUNT] = it.fields[IF_STACK] = std::to_string(pieces - 1);
        return;
    }
    it = Item{};
}

std::vector<Line> answerMove(int from, int to, int count)
{
    // A missing count word arrives as -1 and means the whole item, while 0 is refused. The checks
    // come before the references are taken, since the slots index the bag directly.
    if (!ownSlot(from) || !ownSlot(to) || from == to || !ch.bag[(size_t)from].used() || count == 0)
        return {};
    Item& a = ch.bag[(size_t)from];
    Item& b = ch.bag[(size_t)to];
    int pieces = toInt(a.fields[IF_COUNT]);
    // A split needs a free target: moving 3 of 10 leaves 7 at the source and puts 3 at the target,
    // and both records are sent. With an occupied target, or a count that covers the stack, the
    // two slots are exchanged instead.
    if (count > 0 && count < pieces && !b.used()) {
        b = a;
        b.fields[IF_COUNT] = b.fields[IF_STACK] = std::to_string(count);
        a.fields[IF_COUNT] = a.fields[IF_STACK] = std::to_string(pieces - count);
        return {itemLine({from, to})};
    }
    std::swap(a, b);
    // As the client marks them: a record landing on equipment is in effect.
    for (int s : {from, to}) {
        // The "SI" reply names only the two slots, not the records, so the same marking has to be
        // made here for both sides to hold equal flags.
        Item& it = ch.bag[(size_t)s];
        if (s < EQUIP_SLOTS && it.used())
            it.fields[IF_FLAGS] = std::to_string(std::max(toInt(it.fields[IF_FLAGS]), 0) | ITEM_EQUIPPED);
    }
    return {intLine("SI", {from, to})};
}

std::vector<Line> answerUse(int slot, bool chooseTarget)
{
    if (!ownSlot(slot) || !ch.bag[(size_t)slot].used())
        return {};
    // An item declared with targetitem is not used up by "ID": the reply is the list of targets,
    // and the piece goes when "IDF" arrives. A battle use skips this question too.
    if (chooseTarget && ch.bag[(size_t)slot].onTarget)
        return {textLine("GFLI", ch.targets)};
    useOnePiece(slot);
    return {itemLine({slot})};
}

std::vector<Line> answerStamp(int chosen, int stamp)
{
    if (!ownSlot(chosen) || !ownSlot(stamp) || chosen == stamp || !ch.bag[(size_t)chosen].used() ||
        !ch.bag[(size_t)stamp].used())
        return {};
    // The chosen item and the stamp must be different slots: useOnePiece may clear the stamp's
    // record, which would take the new flag with it.
    std::string& flags = ch.bag[(size_t)chosen].fields[IF_FLAGS];
    flags = std::to_string(std::max(toInt(flags), 0) | ITEM_ENGRAVED);
    useOnePiece(stamp);
    return {itemLine({chosen, stamp})};
}

std::vector<Line> answerPetStates(const std::vector<std::string>& w)
{
    std::vector<Line> out;
    for (int s = 0; s < PET_SLOTS; s++) {
        std::vector<std::string>& f = ch.pets[(size_t)s].fields;
        if (f.empty())
            continue;
        // The words are positional, word s + 1 for slot s, so an empty slot's word is passed over
        // and not given to the next pet. A state of 0x12 stores 2 in the state field and sets the
        // walking bit in the flags, leaving the other flag bits as they were.
        int state = wireInt(w, (size_t)s + 1);
        f[KP_STATE - 1] = std::to_string(state & PET_STATE_MASK);
        int flags = std::max(toInt(f[KP_FLAGS - 1]), 0);
        f[KP_FLAGS - 1] = std::to_string((flags & ~PET_WALKING) | (state & PET_WALKING));
        out.push_back(
            textLine("KP", maskText({KP_STATE, KP_FLAGS}) + '|' + f[KP_STATE - 1] + '|' + f[KP_FLAGS - 1], {s}));
    }
    return out;
}

bool ownPet(int slot) { return slot >= 0 && slot < PET_SLOTS && !ch.pets[(size_t)slot].fields.empty(); }

// A pet's whole record, or mask 0 (the slot emptied).
Line petLine(int slot)
{
    // The mask tells the two cases apart: bit 0 is followed by all 25 fields, while an empty mask
    // stands alone and frees the slot.
    const std::vector<std::string>& f = ch.pets[(size_t)slot].fields;
    return textLine("KP", f.empty() ? maskText({}) : maskText({0}) + '|' + joinFields(f, PET_FIELDS), {slot});
}

// "MP": two pet slots exchanged, one of them may be empty.
std::vector<Line> answerPetMove(int a, int b)
{
    if (a < 0 || b < 0 || a >= PET_SLOTS || b >= PET_SLOTS || a == b || !(ownPet(a) || ownPet(b)))
        return {};
    // Whole records change places, and both slots are sent afterwards. When one was empty, its old
    // partner's line is the mask 0 form, which removes the pet there.
    std::swap(ch.pets[(size_t)a], ch.pets[(size_t)b]);
    return {petLine(a), petLine(b)};
}

std::vector<Line> answerPetName(int slot, const std::string& name)
{
    if (!ownPet(slot))
        return {};
    std::string& nick = ch.pets[(size_t)slot].fields[KP_NICKNAME - 1];
    nick = name;
    return {textLine("KP", maskText({KP_NICKNAME}) + '|' + nick, {slot})};
}

std::vector<Line> answerBonusPoint(int stat)
{
    if (stat < 0 || stat >= POINT_STATS || ch.bonus <= 0)
        return {};
    // The stats 0 to 4 are the status fields 5 to 9. For stat 2 the value at index 6 goes up by
    // one and the line carries mask bit 7; the second line reports the points that remain.
    std::string& v = ch.status[(size_t)(CP_FIRST_POINT + stat - 1)];
    v = std::to_string(toInt(v) + 1);
    ch.bonus--;
    return {statusLine(CP_FIRST_POINT + stat), intLine("LVUP", {ch.bonus})};
}

std::vector<Line> answerGoldDrop(int amount)
{
    std::string& gold = ch.status[CP_GOLD - 1];
    // An empty gold field reads as -1, so a positive amount is then always more than there is and
    // is refused.
    if (amount <= 0 || amount > toInt(gold))
        return {};
    gold = std::to_string(toInt(gold) - amount);
    return {statusLine(CP_GOLD)};
}

bool ownSkill(int n) { return n >= 0 && n < SKILL_SLOTS && !ch.skills[(size_t)n].fields.empty(); }

// "CS": every declared skill, its index first and its display key last.
Line skillLine()
{
    // A group has 11 parts: the index, nine fields and the key. Groups stay in index order even
    // after a swap; the key alone carries the display order.
    std::string text;
    for (int n = 0; n < SKILL_SLOTS; n++) {
        const Skill& k = ch.skills[(size_t)n];
        if (!ownSkill(n))
            continue;
        if (!text.empty())
            text += '|';
        text += std::to_string(n) + '|' + joinFields(k.fields, SKILL_FIELDS) + '|' + std::to_string(k.key);
    }
    return textLine("CS", text);
}

// "SKSW": the two skills exchange their places in the display order.
std::vector<Line> answerSkillSwap(int a, int b)
{
    if (!ownSkill(a) || !ownSkill(b))
        return {};
    // Only the keys are exchanged. The skills stay at their indexes, so the techs and recipes,
    // which are looked up by index, still belong to them.
    std::swap(ch.skills[(size_t)a].key, ch.skills[(size_t)b].key);
    return {skillLine()};
}

// "IR": the recipes of a skill, asked for with or without the rebirth offset.
std::vector<Line> answerRecipes(int asked)
{
    // Asked for 102, this answers for skill 2, and the reply carries 2 without the offset.
    int n = asked >= REBIRTH_RECIPES ? asked - REBIRTH_RECIPES : asked;
    if (!ownSkill(n))
        return {};
    return {textLine("IR", ch.skills[(size_t)n].recipes, {n})};
}

// A battle command "I|slot|target" (hexadecimal) uses one piece of the item.
std::vector<Line> answerBattleCommand(const std::string& text)
{
    if (text.size() < 3 || text[0] != BATTLE_ITEM || text[1] != '|')
        return {};
    // For "I|A|3" the slot is 10. The number must have at least one digit and end exactly at a
    // bar; the target after it is not read. The range is left to answerUse, which refuses a slot
    // outside the bag array.
    char* end = nullptr;
    long slot = std::strtol(text.c_str() + 2, &end, 16);
    if (end == text.c_str() + 2 || *end != '|')
        return {};
    return answerUse((int)slot, false);
}

// ---- shops ----
int gold() { return std::max(toInt(ch.status[CP_GOLD - 1]), 0); }
void setGold(int g) { ch.status[CP_GOLD - 1] = std::to_string(g); }

// A reply's text as the client forms it: wire form, then field escapes.
std::vector<int> replyNumbers(const std::string& wire)
{
    // The text is unescaped in place, which needs a writable buffer with its closing zero. It is
    // split only after that, at the bars of the decoded text. A single field that is not a number
    // empties the whole result, and trade, sell and serve all refuse an empty list, so a reply is
    // never carried out in part.
    std::string text = decodeStrArg(wire.c_str());
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    makeStringFromEscaped(buf.data());
    std::vector<int> out;
    for (const std::string& f : splitFields(buf.data())) {
        int v = 0;
        if (!decimalNumber(f, &v))
            return {};
        out.push_back(v);
    }
    return out;
}

// "WN" of an opening: "TYPE|BUTTONS|NO|OBJ|payload" or, with the type
// given, "NO|OBJ|payload".
Line windowLine(int type, const std::string& text)
{
    std::vector<std::string> f = splitFields(text);
    std::vector<int> head;
    // Counts off the head fields and finds where the payload starts. With type 6, "12|3|shop"
    // gives the integers 6, 0, 12, 3 and the payload "shop"; without a type, four fields are taken
    // from the text. If the text ends early, the payload is empty.
    size_t n = type < 0 ? 4 : 2, at = 0;
    for (size_t k = 0; k < n; k++) {
        int v = -1;
        decimalNumber(k < f.size() ? f[k] : "", &v);
        head.push_back(v);
        at = text.find('|', at);
        at = at == std::string::npos ? text.size() : at + 1;
    }
    std::vector<int> ints = type < 0 ? head : std::vector<int>{type, 0, head[0], head[1]};
    return textLine("WN", text.substr(at), ints);
}

bool sellable(const Item& it) { return (std::max(toInt(it.fields[IF_FLAGS]), 0) & ITEM_NO_SALE) == 0; }
int pieces(const Item& it) { return std::max(toInt(it.fields[IF_COUNT]), 0); }

int priceToSell(const Item& it)
{
    // An item is matched with the shop's goods by its graphic number, and the first match counts.
    // The division drops the remainder, so a price of 25 pays 12.
    for (const Ware& w : ch.wares)
        if (!w.item.empty() && w.item[IF_GRAPHIC] == it.fields[IF_GRAPHIC])
            return w.price / SELL_PART;
    return SELL_PRICE_DEFAULT;
}

// The shop rows after the payload's head fields.
std::string shopRows(int type)
{
    std::string rows;
    // Each field gets its bar in front, so the rows can be appended directly to the head fields
    // and a shop without rows adds nothing.
    auto add = [&rows](std::initializer_list<std::string> fields) {
        for (const std::string& f : fields)
            rows += '|' + f;
    };
    if (type == WN_BUY || type == WN_EXCHANGE) {
        for (const Ware& w : type == WN_BUY ? ch.wares : ch.swaps) {
            if (w.item.empty())
                continue;
            const std::vector<std::string>& i = w.item;
            if (type == WN_BUY)
                add({i[IF_NAME], i[IF_GRAPHIC], std::to_string(w.price), i[IF_TEXT], std::to_string(w.usable),
                     std::to_string(w.limit)});
            else
                add({i[IF_NAME], i[IF_GRAPHIC], std::to_string(w.price), std::to_string(w.limit), i[IF_TEXT]});
        }
        return rows;
    }
    for (int s = BAG_FIRST; s < ITEM_SLOTS; s++) {
        const Item& it = ch.bag[(size_t)s];
        if (!it.used())
            continue;
        const std::vector<std::string>& i = it.fields;
        std::string slot = std::to_string(s);
        if (type == WN_SELL) {
            // The price is stored as it is shown, and sell pays from this table, so a ware
            // declared after the opening does not change what the customer was offered.
            ch.sellPrice[(size_t)s] = priceToSell(it);
            // The most that may be sold is 0 for an item barred from sale, and at least 1
            // otherwise, so an item without a count can still go as one piece.
            int most = sellable(it) ? std::max(pieces(it), 1) : 0;
            add({i[IF_NAME], std::to_string(pieces(it)), i[IF_GRAPHIC], std::to_string(ch.sellPrice[(size_t)s]), slot,
                 i[IF_FLAGS], i[IF_NAME2], i[IF_TEXT], std::to_string(most), "1"});
        } else if ((type == WN_APPRAISE && toInt(i[IF_IDENTIFIED]) == 0) ||
                   (type == WN_REPAIR && toInt(i[IF_CLASS]) >= 0 && toInt(i[IF_CLASS]) < EQUIP_SLOTS)) {
            add({i[IF_NAME], i[IF_GRAPHIC], std::to_string(ch.servicePrice), slot, i[IF_FLAGS], i[IF_NAME2],
                 i[IF_TEXT]});
        }
    }
    return rows;
}

// The openings: "NO|OBJ|head fields"; the appraisal and repair shops take
// "TYPE|NO|OBJ|PRICE|head fields", the exchange's head names the currency's
// kind in its sixth field.
Line openShop(const std::string& op, const std::string& text)
{
    if (op == "buyshop" || op == "sellshop" || op == "exchangeshop") {
        int type = op == "buyshop" ? WN_BUY : op == "sellshop" ? WN_SELL : WN_EXCHANGE;
        Line l = windowLine(type, text);
        std::vector<std::string> head = splitFields(l.text);
        if (type == WN_EXCHANGE)
            ch.currencyKind = head.size() > 5 ? toInt(head[5]) : -1;
        l.text += shopRows(type);
        return l;
    }
    // windowLine takes the first four fields as the integers; the next one is the service price,
    // which is cut off the payload before the rows are added. "22|1|7|3|50|text" gives the
    // integers 22, 1, 7, 3, a price of 50 and the payload "text". The type in the first integer
    // then selects the rows.
    Line l = windowLine(-1, text);
    size_t bar = l.text.find('|');
    ch.servicePrice = std::max(toInt(l.text.substr(0, bar)), 0);
    l.text = bar == std::string::npos ? "" : l.text.substr(bar + 1);
    l.text += shopRows(l.ints[0]);
    return l;
}

// Puts `count` pieces of an item into free bag slots, `limit` a slot (one
// a slot when it does not stack); the slots filled, or none when the bag
// lacks the room.
std::vector<int> placeItems(const std::vector<std::string>& item, int count, int limit,
                            std::array<Item, ITEM_SLOTS>& bag)
{
    // With a limit of 10, 25 pieces of a stacking item fill three free slots with 10, 10 and 5. An
    // item that does not stack takes one slot a piece and keeps its declared count. When the room
    // runs out the bag passed in is already partly filled, so the caller must pass a copy it can
    // throw away.
    bool stacks = toInt(item[IF_STACK]) > 0;
    int each = stacks ? std::max(limit, 1) : 1;
    std::vector<int> filled;
    for (int s = BAG_FIRST; s < ITEM_SLOTS && count > 0; s++) {
        if (bag[(size_t)s].used())
            continue;
        int n = std::min(each, count);
        bag[(size_t)s] = Item{item, false};
        if (stacks)
            bag[(size_t)s].fields[IF_COUNT] = bag[(size_t)s].fields[IF_STACK] = std::to_string(n);
        filled.push_back(s);
        count -= n;
    }
    return count > 0 ? std::vector<int>{} : filled;
}

std::vector<Line> itemLines(const std::vector<int>& slots)
{
    std::vector<Line> out;
    for (int s : slots)
        out.push_back(itemLine({s}));
    return out;
}

// "row|count|..." of the buy or exchange shop: the gold (buy) or the
// currency pieces (exchange, taken from the currency's slots in slot order)
// paid and the items put into the bag; nothing when the reply is wrong, the
// payment lacks or the bag has no room.
std::vector<Line> trade(bool exchange, const std::vector<int>& v)
{
    if (v.empty() || v.size() % 2)
        return {};
    // Payment and goods are tried on this copy, and ch.bag is replaced only after the last check,
    // so a refusal at any point leaves the character as it was.
    std::array<Item, ITEM_SLOTS> bag = ch.bag;
    long long cost = 0;
    std::vector<int> touched;
    for (size_t k = 0; k < v.size(); k += 2) {
        if (v[k] < 0 || v[k] >= SHOP_ROWS || v[k + 1] <= 0)
            return {};
        const Ware& w = (exchange ? ch.swaps : ch.wares)[(size_t)v[k]];
        if (w.item.empty())
            return {};
        cost += (long long)w.price * v[k + 1];
    }
    if (exchange) {
        // Payment is taken before the goods are placed, so a slot emptied here can receive them.
        // Owing 7 with pieces of 4 and 5 empties the first slot and leaves 2 in the second. An
        // item without a count pays as one piece.
        long long owed = cost;
        for (int s = BAG_FIRST; s < ITEM_SLOTS && owed > 0; s++) {
            Item& it = bag[(size_t)s];
            if (!it.used() || toInt(it.fields[IF_TYPE]) != ch.currencyKind)
                continue;
            int take = (int)std::min<long long>(owed, std::max(pieces(it), 1));
            owed -= take;
            int left = pieces(it) - take;
            if (left > 0)
                it.fields[IF_COUNT] = it.fields[IF_STACK] = std::to_string(left);
            else
                it = Item{};
            touched.push_back(s);
        }
        if (owed > 0)
            return {};
    } else if (cost > gold()) {
        return {};
    }
    for (size_t k = 0; k < v.size(); k += 2) {
        const Ware& w = (exchange ? ch.swaps : ch.wares)[(size_t)v[k]];
        std::vector<int> filled = placeItems(w.item, v[k + 1], w.limit, bag);
        if (filled.empty())
            return {};
        touched.insert(touched.end(), filled.begin(), filled.end());
    }
    ch.bag = bag;
    // A slot emptied by the payment and filled again with goods is in the list twice; after this
    // it is reported once, with its final contents.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    std::vector<Line> out = itemLines(touched);
    if (!exchange) {
        // The narrowing cannot lose anything: the cost was compared with the gold, an int, before
        // the goods were placed.
        setGold(gold() - (int)cost);
        out.push_back(statusLine(CP_GOLD));
    }
    return out;
}

// "slot|count|..." of the sell shop: the pieces go, their price is paid.
std::vector<Line> sell(const std::vector<int>& v)
{
    if (v.empty() || v.size() % 2)
        return {};
    long long paid = 0;
    std::vector<int> touched;
    // Each pair is checked against this copy, so a slot named twice is measured by what the first
    // sale left. One bad pair drops the whole sale before ch.bag is touched.
    std::array<Item, ITEM_SLOTS> bag = ch.bag;
    for (size_t k = 0; k < v.size(); k += 2) {
        int s = v[k], n = v[k + 1];
        if (s < BAG_FIRST || s >= ITEM_SLOTS || !bag[(size_t)s].used() || !sellable(bag[(size_t)s]) || n <= 0 ||
            n > std::max(pieces(bag[(size_t)s]), 1))
            return {};
        Item& it = bag[(size_t)s];
        if (pieces(it) > n)
            it.fields[IF_COUNT] = it.fields[IF_STACK] = std::to_string(pieces(it) - n);
        else
            it = Item{};
        paid += (long long)ch.sellPrice[(size_t)s] * n;
        touched.push_back(s);
    }
    ch.bag = bag;
    std::vector<Line> out = itemLines(touched);
    // The sum is formed in 64 bits and capped at the largest int, because the gold is read back
    // with toInt.
    setGold((int)std::min<long long>(gold() + paid, INT32_MAX));
    out.push_back(statusLine(CP_GOLD));
    return out;
}

// "slot|slot|..." of the appraisal or repair shop: each costs the shop's
// price; an appraised item is identified.
std::vector<Line> serve(bool appraise, const std::vector<int>& v)
{
    // All slots and the full cost are checked before the first item is marked, so the service is
    // done for the whole list or not at all. A repair takes the gold and sends the records again
    // without changing them.
    long long cost = (long long)ch.servicePrice * (long long)v.size();
    for (int s : v)
        if (s < BAG_FIRST || s >= ITEM_SLOTS || !ch.bag[(size_t)s].used())
            return {};
    if (v.empty() || cost > gold())
        return {};
    for (int s : v)
        if (appraise)
            ch.bag[(size_t)s].fields[IF_IDENTIFIED] = "1";
    std::vector<Line> out = itemLines(v);
    setGold(gold() - (int)cost);
    out.push_back(statusLine(CP_GOLD));
    return out;
}

// "pay N": a service's price taken from the gold.
std::vector<Line> pay(const std::string& text)
{
    int n = 0;
    if (!decimalNumber(text, &n) || n < 0 || n > gold())
        return {};
    setGold(gold() - n);
    return {statusLine(CP_GOLD)};
}

// "ware N TEXT" / "swap N TEXT": price|limit|usable|the item's 13 fields.
bool declareWare(const std::string& op, int row, const std::vector<std::string>& fields, std::string* why)
{
    // Three numbers and at least one item field are needed, 4 to 16 fields in all. The item is
    // then padded to 13, because the rows and prices index its fields directly.
    if (row < 0 || row >= SHOP_ROWS || fields.size() < 4 || fields.size() > 3 + ITEM_FIELDS) {
        *why = "row out of range or fields missing";
        return false;
    }
    Ware w;
    if (!decimalNumber(fields[0], &w.price) || !decimalNumber(fields[1], &w.limit) ||
        !decimalNumber(fields[2], &w.usable)) {
        *why = "not a number";
        return false;
    }
    w.item.assign(fields.begin() + 3, fields.end());
    w.item.resize(ITEM_FIELDS);
    (op == "ware" ? ch.wares : ch.swaps)[(size_t)row] = w;
    return true;
}
// ---- end of shops ----

}   // namespace

std::vector<std::string> splitFields(const std::string& text)
{
    // Starts with one empty field, so the result is never empty: "" gives one field and "a||b"
    // gives three.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '|')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string joinFields(const std::vector<std::string>& fields, size_t count)
{
    std::string out;
    // Writes exactly count fields, with missing ones left empty and extra ones dropped: {"a"} with
    // a count of 3 gives "a||". An empty slot therefore still takes its full place in a line.
    for (size_t k = 0; k < count; k++) {
        if (k)
            out += '|';
        if (k < fields.size())
            out += fields[k];
    }
    return out;
}

std::string maskText(std::initializer_list<int> bits)
{
    // Bits 2 and 24 give 4 + 16777216 = 16777220, written in base 62. The bits must lie between 0
    // and 31, the width of the shifted value.
    uint32_t v = 0;
    for (int b : bits)
        v |= 1u << b;
    char text[16];
    return encodeBase62((int)v, text, sizeof text) ? text : "0";
}

// Each name accepted here needs its branch in declareCharacter: a name without one falls through
// to the end there and overwrites the target list.
bool isCharacterStep(const std::string& op)
{
    return op == "status" || op == "bonus" || op == "item" || op == "targetitem" || op == "targets" || op == "pet" ||
           op == "skill" || op == "techs" || op == "recipes" || op == "ware" || op == "swap" ||
           isStorageDeclaration(op);
}

bool declareCharacter(const std::string& line, std::string* why)
{
    std::istringstream in(line);
    std::string op, slotWord;
    in >> op;
    bool skillLine = op == "skill" || op == "techs" || op == "recipes";
    bool slotted = op == "item" || op == "targetitem" || op == "pet" || op == "ware" || op == "swap" || skillLine;
    int slot = -1;
    if (slotted && !(in >> slotWord && decimalNumber(slotWord, &slot))) {
        *why = "no slot";
        return false;
    }
    std::string rest;
    std::getline(in, rest);
    // When the rest is blank the search finds nothing and the erase clears the whole string.
    // Blanks at the end are kept as part of the last field.
    rest.erase(0, rest.find_first_not_of(" \t"));
    std::vector<std::string> fields = splitFields(rest);
    ch.declared = true;
    if (isStorageDeclaration(op))
        return declareStorage(op, rest, why);
    if (op == "ware" || op == "swap")
        return declareWare(op, slot, fields, why);
    if (skillLine) {
        if (slot < 0 || slot >= SKILL_SLOTS) {
            *why = "slot out of range";
            return false;
        }
        Skill& k = ch.skills[(size_t)slot];
        // These may be declared before their skill, but they do not make the slot a skill: nothing
        // is sent or answered for it until its fields are set.
        if (op == "techs" || op == "recipes") {
            (op == "techs" ? k.techs : k.recipes) = rest;
            return true;
        }
        if (fields.size() > SKILL_FIELDS) {
            *why = "more than " + std::to_string(SKILL_FIELDS) + " fields";
            return false;
        }
        fields.resize(SKILL_FIELDS);
        // The first declaration of a slot gives it the next display place; declaring it again
        // replaces the fields and keeps the place.
        if (k.fields.empty())
            k.key = ch.skillCount++;
        k.fields = fields;
        return true;
    }
    if (op == "status" || op == "pet" || op == "item" || op == "targetitem") {
        size_t n = op == "status" ? STATUS_FIELDS : op == "pet" ? PET_FIELDS : ITEM_FIELDS;
        int slots = op == "pet" ? PET_SLOTS : op == "status" ? 1 : ITEM_SLOTS;
        if (fields.size() > n) {
            *why = "more than " + std::to_string(n) + " fields";
            return false;
        }
        if (op != "status" && (slot < 0 || slot >= slots)) {
            *why = "slot out of range";
            return false;
        }
        // Padding to the full width lets the rest of the code use the field numbers as indexes
        // without a size check.
        fields.resize(n);
        if (op == "status")
            ch.status = fields;
        else if (op == "pet")
            ch.pets[(size_t)slot].fields = fields;
        else
            ch.bag[(size_t)slot] = Item{fields, op == "targetitem"};
        return true;
    }
    if (op == "bonus") {
        if (!decimalNumber(rest, &ch.bonus)) {
            *why = "not a number";
            return false;
        }
        return true;
    }
    ch.targets = rest;   // targets
    return true;
}

// The storage and writing modules are cleared along with ch, so that nothing declared for one
// character is left for the next.
void forgetCharacter()
{
    ch = Character{};
    forgetStorage();
    forgetWriting();
}

std::vector<Line> characterLines()
{
    std::vector<Line> out;
    out.push_back(textLine("CP", maskText({0}) + '|' + joinFields(ch.status, STATUS_FIELDS)));
    // Field 1 of "IA" is not read; the slots' groups follow it.
    std::string bag;
    // The leading bar leaves field 1 empty. All 28 slots are written, free ones as empty fields,
    // since the groups carry no slot number and are told apart by their place.
    for (const Item& it : ch.bag)
        bag += '|' + joinFields(it.fields, ITEM_FIELDS);
    out.push_back(textLine("IA", bag));
    for (int s = 0; s < PET_SLOTS; s++)
        if (ownPet(s))
            out.push_back(petLine(s));
    out.push_back(intLine("LVUP", {ch.bonus}));
    out.push_back(intLine("POS", {ch.row}));
    if (ch.skillCount == 0)
        return out;
    out.push_back(skillLine());
    // The techs go out with the skills they belong to, while recipes are sent only when "IR" asks
    // for them.
    for (int n = 0; n < SKILL_SLOTS; n++)
        if (ownSkill(n) && !ch.skills[(size_t)n].techs.empty())
            out.push_back(textLine("CT", ch.skills[(size_t)n].techs, {n}));
    return out;
}

// Each name listed here needs a branch in changeCharacter, because an operation that reaches the
// end there is carried out as a spend.
bool isChangeStep(const std::string& op)
{
    return op == "gain" || op == "spend" || op == "window" || op == "buyshop" || op == "sellshop" ||
           op == "exchangeshop" || op == "itemshop" || op == "buy" || op == "sell" || op == "exchange" ||
           op == "appraise" || op == "repair" || op == "pay" || isStorageStep(op) || isWritingStep(op);
}

std::vector<Line> changeCharacter(const std::string& op, const std::string& text)
{
    if (op == "window")
        return {windowLine(-1, text)};
    if (isWritingStep(op))
        return changeWriting(op, text);
    if (!ch.declared)
        return {};
    if (op == "buyshop" || op == "sellshop" || op == "exchangeshop" || op == "itemshop")
        return {openShop(op, text)};
    if (op == "buy" || op == "exchange")
        return trade(op == "exchange", replyNumbers(text));
    if (op == "sell")
        return sell(replyNumbers(text));
    if (op == "appraise" || op == "repair")
        return serve(op == "appraise", replyNumbers(text));
    if (op == "pay")
        return pay(text);
    if (isStorageStep(op))
        return changeStorage(op, text);
    if (op == "gain") {
        for (int s = BAG_FIRST; s < ITEM_SLOTS; s++) {
            Item& it = ch.bag[(size_t)s];
            if (it.used())
                continue;
            std::vector<std::string> fields = splitFields(text);
            fields.resize(ITEM_FIELDS);
            it = Item{fields, false};
            return {itemLine({s})};
        }
        return {};
    }
    std::vector<std::string> named = splitFields(text);
    std::vector<Line> out;
    // Field 0 is not read as a slot. A field that names no used bag slot is skipped and the rest
    // still count, unlike in the shops; a slot named twice loses two pieces and gets two lines.
    for (size_t k = 1; k < named.size(); k++) {
        int s = -1;
        if (!decimalNumber(named[k], &s) || s < BAG_FIRST || s >= ITEM_SLOTS || !ch.bag[(size_t)s].used())
            continue;
        useOnePiece(s);
        out.push_back(itemLine({s}));
    }
    return out;
}

Answer answerCharacter(const std::vector<std::string>& w)
{
    if (!ch.declared || w.empty())
        return {};
    const std::string& name = w[0];
    // Word 3 holds the slot for "ID", "IDF", "DI" and "DP". A word that is missing gives -1, which
    // the slot checks turn down. A name whose conditions fail matches no other branch and ends
    // with no lines.
    int slot = wireInt(w, 3);
    Answer a;
    if (name == "MI") {
        a.lines = answerMove(wireInt(w, 1), wireInt(w, 2), wireInt(w, 3));
    } else if (name == "ID" || name == "IDF") {
        a.lines = answerUse(slot, name == "ID");
    } else if (name == "GFLI") {
        a.lines = {textLine("GFLI", ch.targets)};
    } else if (name == "DI" && ownSlot(slot) && ch.bag[(size_t)slot].used()) {
        ch.bag[(size_t)slot] = Item{};
        a.lines = {itemLine({slot})};
    } else if (name == "DG") {
        a.lines = answerGoldDrop(wireInt(w, 3));
    } else if (name == "IH") {
        a.lines = answerStamp(wireInt(w, 1), wireInt(w, 2));
    } else if (name == "KS") {
        a.lines = answerPetStates(w);
    } else if (name == "MP") {
        a.lines = answerPetMove(wireInt(w, 1), wireInt(w, 2));
    } else if (name == "KN" && w.size() > 2) {
        a.lines = answerPetName(wireInt(w, 1), decodeStrArg(w[2].c_str()));
    } else if (name == "DP" && ownPet(slot)) {
        ch.pets[(size_t)slot] = Pet{};
        a.lines = {petLine(slot)};
    } else if (name == "LVUP") {
        a.lines = answerBonusPoint(wireInt(w, 1));
    } else if (name == "POS") {
        ch.row = 1 - ch.row;
        a.lines = {intLine("POS", {ch.row})};
    } else if (name == "ST" && wireInt(w, 1) >= -1 && wireInt(w, 1) < TITLE_SLOTS) {
        ch.status[CP_TITLE - 1] = std::to_string(wireInt(w, 1));
        a.lines = {statusLine(CP_TITLE)};
    } else if (name == "FT" && w.size() > 1) {
        ch.status[CP_NICKNAME - 1] = decodeStrArg(w[1].c_str());
        a.lines = {statusLine(CP_NICKNAME)};
    } else if (name == "SKSW") {
        a.lines = answerSkillSwap(wireInt(w, 1), wireInt(w, 2));
    } else if (name == "IR") {
        a.lines = answerRecipes(wireInt(w, 1));
    } else if (name == "B" && w.size() > 1) {
        // The battle's rules play the turn; the item is used meanwhile.
        a.lines = answerBattleCommand(decodeStrArg(w[1].c_str()));
        // Leaves before taken is derived from the lines, so using an item does not mark the battle
        // command as dealt with here.
        return a;
    }
    a.taken = !a.lines.empty();
    return a;
}

std::vector<std::string> bagItem(int slot)
{
    return ownSlot(slot) && ch.bag[(size_t)slot].used() ? ch.bag[(size_t)slot].fields : std::vector<std::string>{};
}

// The fields are stored as given, without padding, so pass either none, to free the slot, or all
// 13. The mark that an item asks for a target is lost on the way, because bagItem hands out the
// fields alone.
void setBagItem(int slot, std::vector<std::string> fields)
{
    if (ownSlot(slot))
        ch.bag[(size_t)slot] = Item{std::move(fields), false};
}

std::vector<std::string> petRecord(int slot)
{
    return ownPet(slot) ? ch.pets[(size_t)slot].fields : std::vector<std::string>{};
}

// Accepts an empty slot, unlike petRecord, so a pet can be put there; an empty vector frees the
// slot. A record needs its full 25 fields, as the state and name answers index into it.
void setPetRecord(int slot, std::vector<std::string> fields)
{
    if (slot >= 0 && slot < PET_SLOTS)
        ch.pets[(size_t)slot].fields = std::move(fields);
}

int characterGold() { return gold(); }
void setCharacterGold(int g) { setGold(g); }
Line bagItemLine(const std::vector<int>& slots) { return itemLine(slots); }
Line petRecordLine(int slot) { return petLine(slot); }
Line goldLine() { return statusLine(CP_GOLD); }

}   // namespace ts
