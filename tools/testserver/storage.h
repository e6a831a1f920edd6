// The test server's storages: the banker's (items, pets, gold) and the
// guild monster's feed box (items), kept here between the requests as the
// game server keeps them, and the steps that open their windows and answer
// their replies, changing the character (character.h) and the storage.
#pragma once

#include <string>
#include <vector>

#include "character.h"

namespace ts {

// Whether the script step declares part of a storage, and the declaration
// (TEXT is the rest of the line, with the records' field escapes):
//   bankitem N TEXT   storage slot N (0-19): an item's 13 fields as "IA"
//                     carries them
//   bankpet N TEXT    stored pet N (0-4): its 25 "KP" values, then the names
//                     of up to ten techniques
//   bankgold N        the storage's gold
//   feeditem N TEXT   feed box slot N (0-19), as bankitem
bool isStorageDeclaration(const std::string& op);
bool declareStorage(const std::string& op, const std::string& rest, std::string* why);
void forgetStorage();

// Steps that open a storage window or answer its replies:
//   bank TYPE|NO|OBJ   the bank window (type 23 or 33) with the whole storage
//                      ("A": 20 item groups, 5 pet groups, the gold)
//   feedbox NO|OBJ     the feed box window (type 34) with the feed box
//   banked TEXT        a reply of the bank window (wire form, as $ARG6
//                      gives it): "I|from|to|count" moves an item between
//                      the bag (8-27) and the storage (100-119), "P|from|to"
//                      a pet between the own (0-4) and the stored (100-104),
//                      "G|n" and "D|n" put gold in and take it out (at most
//                      1,000,000 on either side); "C" closes
//   fed TEXT           a reply of the feed box: "I|from|to|count" into and
//                      inside the feed box (not out of it, no kind 38 or 52)
// Each answer sends "I" of the bag slots, the changed pets' "KP" and the
// gold's "CP" as they change, and the storage's part that changed ("I",
// "P" or "G") as a "WN" of the window's type, number and object. A reply
// that is wrong or that the room, the gold or the item's kind do not allow
// changes nothing.
bool isStorageStep(const std::string& op);
std::vector<Line> changeStorage(const std::string& op, const std::string& text);

}   // namespace ts
