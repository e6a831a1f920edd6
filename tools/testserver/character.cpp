#include "character.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "maps.h"
#include "net/rpc.h"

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
enum ItemField : int { IF_NAME = 0, IF_COUNT = 1, IF_FLAGS = 8, IF_STACK = 11 };
// An item stamped with a stamp item; an item on an equipment slot.
constexpr int ITEM_ENGRAVED = 0x400, ITEM_EQUIPPED = 0x80;
constexpr int EQUIP_SLOTS = 8;

// "CP" and "KP" bits of the values the answers change.
constexpr int CP_FIRST_POINT = 5, CP_GOLD = 27, CP_TITLE = 28, CP_NICKNAME = 30;
constexpr int KP_STATE = 2, KP_NICKNAME = 23, KP_FLAGS = 24;
// "KS" states: the state in the low bits, 0x10 asks for walking, which the
// pet's flags carry.
constexpr int PET_STATE_MASK = 0x0F, PET_WALKING = 0x10;
// The battle's command texts of an item use.
constexpr char BATTLE_ITEM = 'I';

struct Item {
    std::vector<std::string> fields;   // empty: no item
    bool onTarget = false;
    bool used() const { return !fields.empty() && !fields[IF_NAME].empty(); }
};

struct Pet {
    std::vector<std::string> fields;   // empty: no pet
};

struct Skill {
    std::vector<std::string> fields;   // empty: no skill
    int key = 0;                       // the display order
    std::string techs, recipes;
};

struct Character {
    bool declared = false;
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

int toInt(const std::string& s) { return s.empty() ? -1 : std::atoi(s.c_str()); }

// A word of a received line, an integer in wire form (base 62).
int wireInt(const std::vector<std::string>& w, size_t k) { return k < w.size() ? decodeBase62(w[k].c_str()) : -1; }

std::vector<std::string> splitFields(const std::string& text)
{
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
    for (size_t k = 0; k < count; k++) {
        if (k)
            out += '|';
        if (k < fields.size())
            out += fields[k];
    }
    return out;
}

bool ownSlot(int slot) { return slot >= 0 && slot < ITEM_SLOTS; }

Line textLine(const std::string& name, const std::string& text, std::vector<int> ints = {})
{
    return Line{name, std::move(ints), true, text};
}

Line intLine(const std::string& name, std::vector<int> ints) { return Line{name, std::move(ints), false, ""}; }

// "I" groups of the slots: each the slot number and its 13 fields.
Line itemLine(std::initializer_list<int> slots)
{
    std::string text;
    for (int s : slots) {
        if (!text.empty())
            text += '|';
        text += std::to_string(s) + '|' + joinFields(ch.bag[(size_t)s].fields, ITEM_FIELDS);
    }
    return textLine("I", text);
}

Line statusLine(int bit) { return textLine("CP", maskText({bit}) + '|' + ch.status[(size_t)bit - 1]); }

// One piece of a stack used, or the item used up.
void useOnePiece(int slot)
{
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
    if (!ownSlot(from) || !ownSlot(to) || from == to || !ch.bag[(size_t)from].used() || count == 0)
        return {};
    Item& a = ch.bag[(size_t)from];
    Item& b = ch.bag[(size_t)to];
    int pieces = toInt(a.fields[IF_COUNT]);
    if (count > 0 && count < pieces && !b.used()) {
        b = a;
        b.fields[IF_COUNT] = b.fields[IF_STACK] = std::to_string(count);
        a.fields[IF_COUNT] = a.fields[IF_STACK] = std::to_string(pieces - count);
        return {itemLine({from, to})};
    }
    std::swap(a, b);
    // As the client marks them: a record landing on equipment is in effect.
    for (int s : {from, to}) {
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
    const std::vector<std::string>& f = ch.pets[(size_t)slot].fields;
    return textLine("KP", f.empty() ? maskText({}) : maskText({0}) + '|' + joinFields(f, PET_FIELDS), {slot});
}

// "MP": two pet slots exchanged, one of them may be empty.
std::vector<Line> answerPetMove(int a, int b)
{
    if (a < 0 || b < 0 || a >= PET_SLOTS || b >= PET_SLOTS || a == b || !(ownPet(a) || ownPet(b)))
        return {};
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
    std::string& v = ch.status[(size_t)(CP_FIRST_POINT + stat - 1)];
    v = std::to_string(toInt(v) + 1);
    ch.bonus--;
    return {statusLine(CP_FIRST_POINT + stat), intLine("LVUP", {ch.bonus})};
}

std::vector<Line> answerGoldDrop(int amount)
{
    std::string& gold = ch.status[CP_GOLD - 1];
    if (amount <= 0 || amount > toInt(gold))
        return {};
    gold = std::to_string(toInt(gold) - amount);
    return {statusLine(CP_GOLD)};
}

bool ownSkill(int n) { return n >= 0 && n < SKILL_SLOTS && !ch.skills[(size_t)n].fields.empty(); }

// "CS": every declared skill, its index first and its display key last.
Line skillLine()
{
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
    std::swap(ch.skills[(size_t)a].key, ch.skills[(size_t)b].key);
    return {skillLine()};
}

// "IR": the recipes of a skill, asked for with or without the rebirth offset.
std::vector<Line> answerRecipes(int asked)
{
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
    char* end = nullptr;
    long slot = std::strtol(text.c_str() + 2, &end, 16);
    if (end == text.c_str() + 2 || *end != '|')
        return {};
    return answerUse((int)slot, false);
}

}   // namespace

std::string maskText(std::initializer_list<int> bits)
{
    uint32_t v = 0;
    for (int b : bits)
        v |= 1u << b;
    char text[16];
    return encodeBase62((int)v, text, sizeof text) ? text : "0";
}

bool isCharacterStep(const std::string& op)
{
    return op == "status" || op == "bonus" || op == "item" || op == "targetitem" || op == "targets" || op == "pet" ||
           op == "skill" || op == "techs" || op == "recipes";
}

bool declareCharacter(const std::string& line, std::string* why)
{
    std::istringstream in(line);
    std::string op, slotWord;
    in >> op;
    bool skillLine = op == "skill" || op == "techs" || op == "recipes";
    bool slotted = op == "item" || op == "targetitem" || op == "pet" || skillLine;
    int slot = -1;
    if (slotted && !(in >> slotWord && decimalNumber(slotWord, &slot))) {
        *why = "no slot";
        return false;
    }
    std::string rest;
    std::getline(in, rest);
    rest.erase(0, rest.find_first_not_of(" \t"));
    std::vector<std::string> fields = splitFields(rest);
    ch.declared = true;
    if (skillLine) {
        if (slot < 0 || slot >= SKILL_SLOTS) {
            *why = "slot out of range";
            return false;
        }
        Skill& k = ch.skills[(size_t)slot];
        if (op == "techs" || op == "recipes") {
            (op == "techs" ? k.techs : k.recipes) = rest;
            return true;
        }
        if (fields.size() > SKILL_FIELDS) {
            *why = "more than " + std::to_string(SKILL_FIELDS) + " fields";
            return false;
        }
        fields.resize(SKILL_FIELDS);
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

void forgetCharacter() { ch = Character{}; }

std::vector<Line> characterLines()
{
    std::vector<Line> out;
    out.push_back(textLine("CP", maskText({0}) + '|' + joinFields(ch.status, STATUS_FIELDS)));
    // Field 1 of "IA" is not read; the slots' groups follow it.
    std::string bag;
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
    for (int n = 0; n < SKILL_SLOTS; n++)
        if (ownSkill(n) && !ch.skills[(size_t)n].techs.empty())
            out.push_back(textLine("CT", ch.skills[(size_t)n].techs, {n}));
    return out;
}

bool isChangeStep(const std::string& op) { return op == "gain" || op == "spend"; }

std::vector<Line> changeCharacter(const std::string& op, const std::string& text)
{
    if (!ch.declared)
        return {};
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
        return a;
    }
    a.taken = !a.lines.empty();
    return a;
}

}   // namespace ts
