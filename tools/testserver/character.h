// The test server's demo character: its status, bag and pets as a script
// declares them, the lines that send them, and the answers to the requests
// that change them, as the game server gives them.
#pragma once

#include <string>
#include <vector>

namespace ts {

// One line to send: the name, its integer arguments, then its text when
// hasText is set.
struct Line {
    std::string name;
    std::vector<int> ints;
    bool hasText = false;
    std::string text;
};

// What a received line did to the character: the lines that answer it, and
// whether the line is taken (the script's rules do not see it).
struct Answer {
    std::vector<Line> lines;
    bool taken = false;
};

// Whether the script step (its first word) declares the character.
bool isCharacterStep(const std::string& op);
// Declares part of the character from a script line; false with a reason
// when the line is wrong.
//   status TEXT          the "CP" values, fields 1 to 30 in bit order
//   bonus N              unspent bonus points
//   item SLOT TEXT       an item in own slot SLOT (0-27): its 13 fields as
//                        "IA" carries them (name|count|text|graphic|I6|I7|
//                        I8|I9|flags|I11|I12|stack|name2)
//   targetitem SLOT TEXT the same for an item used on a chosen player or pet
//   targets TEXT         the players such an item may be used on ("GFLI")
//   pet SLOT TEXT        a pet in slot SLOT (0-4): the "KP" values, fields 1
//                        to 25 in bit order
//   skill N TEXT         skill N (0-14): its "CS" fields after the index
//                        (kind|name|level|max level|exp|next exp|slots|
//                        category|FP percent); the display order starts as
//                        the order of declaration
//   techs N TEXT         the "CT" record of skill N, its abilities
//   recipes N TEXT       the "IR" record of skill N, its recipes
//   ware N TEXT          row N (0-19) of the buy shop: price|pieces a bag
//                        slot|usable (0: the cannot-equip mark)|the item's
//                        13 fields; swap N TEXT the same of the exchange
//                        shop, priced in currency pieces
// TEXT is the rest of the line, blanks included, with the record's field
// escapes (\n a new line, \z a '|').
bool declareCharacter(const std::string& line, std::string* why);
void forgetCharacter();

// The whole character: "CP" with every field, "IA", every pet's "KP",
// "LVUP" with the bonus points, "POS" with the battle row, and when skills
// are declared "CS" and each skill's "CT".
std::vector<Line> characterLines();

// Steps that change the character, played by a block or a rule:
//   gain TEXT   an item (13 fields) into the first free bag slot (8-27): "I";
//               nothing when the bag is full
//   spend TEXT  one piece used of every bag slot that TEXT names after its
//               first field ("TU" of a craft: recipe|slot|slot..): "I"
// The server windows ("WN" type|buttons|number|object|text; the text as
// written, '|' between its fields):
//   window TYPE|BUTTONS|NO|OBJ|TEXT   a window of any type (needs no
//               character)
//   buyshop NO|OBJ|HEAD, sellshop NO|OBJ|HEAD, exchangeshop NO|OBJ|HEAD
//               the shops of types 6, 7 and 28: the head's fields, then a
//               row of each ware, of each bag item (its sale price half the
//               ware's of the same picture, else 20; untradeable and bound
//               items none may be sold of) or of each swap; the exchange's
//               head names the currency's kind in its sixth field
//   itemshop TYPE|BUTTONS|NO|OBJ|PRICE|HEAD  type 20 (the bag's items not
//               identified) or 22 (its equipment), each at PRICE
// The answers to their replies (TEXT a reply's text in wire form, as $ARG6
// gives it); a reply that is wrong or that the gold, the currency or the
// bag's room do not allow changes nothing:
//   buy TEXT, exchange TEXT   "row|count|..": paid in gold or in currency
//               pieces (taken in slot order), the items into free bag slots
//               at the row's pieces a slot: "I", "CP"
//   sell TEXT   "slot|count|..": the pieces go and are paid: "I", "CP"
//   appraise TEXT, repair TEXT  "slot|..": each paid at the shop's price,
//               an appraised item identified: "I", "CP"
//   pay N       N gold taken: "CP"
bool isChangeStep(const std::string& op);
std::vector<Line> changeCharacter(const std::string& op, const std::string& text);

// The answer to a received line, split into its words in wire form.
Answer answerCharacter(const std::vector<std::string>& words);

// A mask text of "CP" and "KP" records: the bits in base 62.
std::string maskText(std::initializer_list<int> bits);

// A record's text cut at its '|' into fields, and count fields joined
// (missing ones empty).
std::vector<std::string> splitFields(const std::string& text);
std::string joinFields(const std::vector<std::string>& fields, size_t count);

// The character's belongings as the storage steps (storage.h) change them:
// an item's 13 fields (bag slots 0-27) and a pet's 25 "KP" values (slots
// 0-4), empty when the slot holds none or lies outside; the gold; and the
// lines that tell the client of a change ("I" of the slots, a pet's whole
// "KP", the gold's "CP").
std::vector<std::string> bagItem(int slot);
void setBagItem(int slot, std::vector<std::string> fields);
std::vector<std::string> petRecord(int slot);
void setPetRecord(int slot, std::vector<std::string> fields);
int characterGold();
void setCharacterGold(int gold);
Line bagItemLine(const std::vector<int>& slots);
Line petRecordLine(int slot);
Line goldLine();

}   // namespace ts
