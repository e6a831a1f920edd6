// The orders of the address book: the player's sort key, the row
// comparators of the name cards, the guild roster and the mini-mail book,
// the per-frame view order and the stored order of the name cards.
//
// Every comparator is a three-way compare (negative: a first, positive: b
// first, 0: equal) and a strict weak order: equal records compare equal,
// and records with equal keys fall back on their tie value (card number,
// join number or sender id), the smaller first.
#pragma once

#include "core/records.h"
#include "core/socialdata.h"

enum AddressSortKey : int {
    ADDRESS_SORT_NAME = 0,
    ADDRESS_SORT_GROUP = 1,   // guild text of a card, title index of a member
    ADDRESS_SORT_LEVEL = 2,
    ADDRESS_SORT_REGISTRATION = 3,
    ADDRESS_SORT_SERVER = 4,   // offline last
    ADDRESS_SORT_KEYS = 5,
};

enum AddressTab : int {
    ADDRESS_TAB_CARDS = 0,
    ADDRESS_TAB_GUILD = 1,
    ADDRESS_TAB_MINI_MAIL = 2,
};

constexpr int ADDRESS_VIEW_SIZE = 200;
// Record indexes of the shown tab in display order.
extern int addressViewOrder[ADDRESS_VIEW_SIZE];

int compareCardNames(const ADDRESS_DATA& a, const ADDRESS_DATA& b);
int compareCardGuildTexts(const ADDRESS_DATA& a, const ADDRESS_DATA& b);
int compareCardLevels(const ADDRESS_DATA& a, const ADDRESS_DATA& b);
int compareCardServers(const ADDRESS_DATA& a, const ADDRESS_DATA& b);
int compareRegistration(const ADDRESS_DATA& a, const ADDRESS_DATA& b);
int compareMemberNames(const GUILD_MEMBER& a, const GUILD_MEMBER& b);
int compareMemberTitles(const GUILD_MEMBER& a, const GUILD_MEMBER& b);
int compareMemberLevels(const GUILD_MEMBER& a, const GUILD_MEMBER& b);
int compareMemberServers(const GUILD_MEMBER& a, const GUILD_MEMBER& b);
int compareRegistration(const GUILD_MEMBER& a, const GUILD_MEMBER& b);
// Arrival number, then sender id: the sort key plays no part.
int compareSenderArrival(const MINI_MAIL_SENDER& a, const MINI_MAIL_SENDER& b);

// The comparator a key picks for two used records; a key outside 0-4
// compares them equal.
int compareCards(const ADDRESS_DATA& a, const ADDRESS_DATA& b, int key);
int compareMembers(const GUILD_MEMBER& a, const GUILD_MEMBER& b, int key);

// Records a and b of a tab (name cards 0-59, members 0-199, senders 0-19)
// by addressSortKey; used records before empty ones. A tab or an index
// outside its table compares as an empty record.
int compareAddressBookRows(int tab, int a, int b);
// Fills addressViewOrder with 0-199 and sorts the tab's first 60, 200 or 20
// (the window's call each frame).
void sortAddressBookView(int tab);

// Name cards a and b (0-59) in the stored order: key 0 card number, key 1
// name, any other key online first, then offline, then a negative server
// number, each group by card number; used cards before empty ones.
int compareAddressBookOrder(int a, int b);
// Refills addressBookOrder with 0-59 sorted by compareAddressBookOrder.
void sortAddressBook();
