/*
 * Sorts the address book's tabs and its stored order by arranging index arrays, while the records
 * stay where they are. sortAddressBookView fills addressViewOrder for one tab and sortAddressBook
 * fills addressBookOrder for the cards. Both go through compareSlots, which puts used records
 * first and hands only pairs of used ones to the field comparisons. They read addressSortKey when
 * called, so a changed key or record shows only after sorting again.
 */
#include "core/addresssort.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

int addressViewOrder[ADDRESS_VIEW_SIZE];

namespace {

constexpr int GUILD_MEMBER_COUNT = static_cast<int>(std::size(guildMembers));
constexpr int MINI_MAIL_SENDER_COUNT = static_cast<int>(std::size(miniMailSenders));
static_assert(GUILD_MEMBER_COUNT <= ADDRESS_VIEW_SIZE && ADDRESS_COUNT <= ADDRESS_VIEW_SIZE);

// Three-way compare of two numbers, by value (never by subtraction).
int compareValues(long long a, long long b) { return (a > b) - (a < b); }

// Byte-wise as unsigned bytes, up to the first NUL or the field's end.
template <size_t N> int compareTexts(const char (&a)[N], const char (&b)[N])
{
    // strncmp stops after N bytes, so a name filling its whole field needs no NUL. The result is
    // reduced to -1, 0 or 1.
    int r = std::strncmp(a, b, N);
    return (r > 0) - (r < 0);
}

// Equal keys fall back on the tie value.
int orTie(int byKey, long long tieA, long long tieB) { return byKey != 0 ? byKey : compareValues(tieA, tieB); }

// Offline (0) after every server number.
long long serverRank(int16_t server) { return server == 0 ? INT_MAX : server; }

// Used records before empty ones; 0 when both are used (then the caller
// compares them), and also when both are empty.
int compareUse(bool usedA, bool usedB) { return usedA == usedB ? 0 : usedA ? -1 : 1; }

const ADDRESS_DATA* cardAt(int i) { return i >= 0 && i < ADDRESS_COUNT ? &addressBook[i] : nullptr; }
const GUILD_MEMBER* memberAt(int i) { return i >= 0 && i < GUILD_MEMBER_COUNT ? &guildMembers[i] : nullptr; }
const MINI_MAIL_SENDER* senderAt(int i) { return i >= 0 && i < MINI_MAIL_SENDER_COUNT ? &miniMailSenders[i] : nullptr; }

// Empty, missing or used: the use order of two records, then the compare.
template <typename Record, typename Compare> int compareSlots(const Record* a, const Record* b, Compare compare)
{
    bool usedA = a && a->used != 0;
    bool usedB = b && b->used != 0;
    // Past this test both pointers are non-null and used, which is why the compare may take
    // references. One used record against an empty or missing one gives -1 for the used side.
    if (!usedA || !usedB)
        return compareUse(usedA, usedB);
    return compare(*a, *b);
}

int viewCount(int tab)
{
    switch (tab) {
    case ADDRESS_TAB_CARDS: return ADDRESS_COUNT;
    case ADDRESS_TAB_GUILD: return GUILD_MEMBER_COUNT;
    case ADDRESS_TAB_MINI_MAIL: return MINI_MAIL_SENDER_COUNT;
    // An unknown tab sorts nothing and keeps the plain index order.
    default: return 0;
    }
}

// Stored order with the other keys: online, offline, then a negative
// server number.
int onlineGroup(int16_t server) { return server > 0 ? 0 : server == 0 ? 1 : 2; }

// The stored order reads the sort key its own way.
enum StoredOrder : int {
    // These values are read from the same addressSortKey as the view's keys, but only by
    // compareAddressBookOrder. A key other than 0 and 1 selects the order by online group.
    STORED_BY_CARD_NUMBER = 0,
    STORED_BY_NAME = 1,
};

}   // namespace

int compareCardNames(const ADDRESS_DATA& a, const ADDRESS_DATA& b)
{
    // The registration number settles equal names. std::sort is not stable, so without it cards of
    // the same name could change places between sorts.
    return orTie(compareTexts(a.name, b.name), a.regNo, b.regNo);
}

int compareCardGuildTexts(const ADDRESS_DATA& a, const ADDRESS_DATA& b)
{
    return orTie(compareTexts(a.status1, b.status1), a.regNo, b.regNo);
}

int compareCardLevels(const ADDRESS_DATA& a, const ADDRESS_DATA& b)
{
    return orTie(compareValues(a.valueA5, b.valueA5), a.regNo, b.regNo);
}

int compareCardServers(const ADDRESS_DATA& a, const ADDRESS_DATA& b)
{
    // Servers 3, 7 and 0 sort as 3, 7, 0, because serverRank turns 0 into INT_MAX. A negative
    // number would come before them all, unlike in the stored order, where onlineGroup puts it
    // last.
    return orTie(compareValues(serverRank(a.online), serverRank(b.online)), a.regNo, b.regNo);
}

int compareRegistration(const ADDRESS_DATA& a, const ADDRESS_DATA& b) { return compareValues(a.regNo, b.regNo); }

int compareMemberNames(const GUILD_MEMBER& a, const GUILD_MEMBER& b)
{
    return orTie(compareTexts(a.memberName, b.memberName), a.memberValueB, b.memberValueB);
}

int compareMemberTitles(const GUILD_MEMBER& a, const GUILD_MEMBER& b)
{
    // Compares the number memberNo, not a text, so 2 comes before 10.
    return orTie(compareValues(a.memberNo, b.memberNo), a.memberValueB, b.memberValueB);
}

int compareMemberLevels(const GUILD_MEMBER& a, const GUILD_MEMBER& b)
{
    return orTie(compareValues(a.memberValueD, b.memberValueD), a.memberValueB, b.memberValueB);
}

int compareMemberServers(const GUILD_MEMBER& a, const GUILD_MEMBER& b)
{
    return orTie(compareValues(serverRank(a.memberValueC), serverRank(b.memberValueC)), a.memberValueB, b.memberValueB);
}

int compareRegistration(const GUILD_MEMBER& a, const GUILD_MEMBER& b)
{
    return compareValues(a.memberValueB, b.memberValueB);
}

int compareSenderArrival(const MINI_MAIL_SENDER& a, const MINI_MAIL_SENDER& b)
{
    // The lower orderNo comes first, and senderId decides between equal ones.
    return orTie(compareValues(a.orderNo, b.orderNo), a.senderId, b.senderId);
}

int compareCards(const ADDRESS_DATA& a, const ADDRESS_DATA& b, int key)
{
    switch (key) {
    case ADDRESS_SORT_NAME: return compareCardNames(a, b);
    case ADDRESS_SORT_GROUP: return compareCardGuildTexts(a, b);
    case ADDRESS_SORT_LEVEL: return compareCardLevels(a, b);
    case ADDRESS_SORT_REGISTRATION: return compareRegistration(a, b);
    case ADDRESS_SORT_SERVER: return compareCardServers(a, b);
    // An unknown key makes all used cards equal, so their order among themselves is left to
    // std::sort.
    default: return 0;
    }
}

int compareMembers(const GUILD_MEMBER& a, const GUILD_MEMBER& b, int key)
{
    switch (key) {
    case ADDRESS_SORT_NAME: return compareMemberNames(a, b);
    case ADDRESS_SORT_GROUP: return compareMemberTitles(a, b);
    case ADDRESS_SORT_LEVEL: return compareMemberLevels(a, b);
    case ADDRESS_SORT_REGISTRATION: return compareRegistration(a, b);
    case ADDRESS_SORT_SERVER: return compareMemberServers(a, b);
    default: return 0;
    }
}

// Takes record indexes, not places in the view. An index outside the tab's table counts as an
// empty record and sorts behind the used ones.
int compareAddressBookRows(int tab, int a, int b)
{
    const int key = addressSortKey;
    switch (tab) {
    case ADDRESS_TAB_CARDS:
        return compareSlots(cardAt(a), cardAt(b),
                            [key](const ADDRESS_DATA& x, const ADDRESS_DATA& y) { return compareCards(x, y, key); });
    case ADDRESS_TAB_GUILD:
        return compareSlots(memberAt(a), memberAt(b),
                            [key](const GUILD_MEMBER& x, const GUILD_MEMBER& y) { return compareMembers(x, y, key); });
    // This tab has one fixed order and ignores addressSortKey.
    case ADDRESS_TAB_MINI_MAIL: return compareSlots(senderAt(a), senderAt(b), compareSenderArrival);
    default: return 0;
    }
}

void sortAddressBookView(int tab)
{
    // The whole array is reset, though only the tab's own count is sorted; entries beyond it keep
    // their own index.
    for (int i = 0; i < ADDRESS_VIEW_SIZE; i++)
        addressViewOrder[i] = i;
    // std::sort needs a strict order, so equal rows must give false; < 0 does that where <= 0
    // would break it.
    std::sort(addressViewOrder, addressViewOrder + viewCount(tab),
              [tab](int a, int b) { return compareAddressBookRows(tab, a, b) < 0; });
}

int compareAddressBookOrder(int a, int b)
{
    const int key = addressSortKey;
    return compareSlots(cardAt(a), cardAt(b), [key](const ADDRESS_DATA& x, const ADDRESS_DATA& y) {
        switch (key) {
        case STORED_BY_CARD_NUMBER: return compareRegistration(x, y);
        case STORED_BY_NAME: return compareCardNames(x, y);
        // Only the group counts here, not the server number: servers 5 and 2 are both group 0 and
        // follow regNo, then come cards with 0, then negative ones.
        default: return orTie(compareValues(onlineGroup(x.online), onlineGroup(y.online)), x.regNo, y.regNo);
        }
    });
}

void sortAddressBook()
{
    // Starts from plain indexes each time, so the result is a complete permutation of the cards
    // whatever the array held before.
    for (int i = 0; i < ADDRESS_COUNT; i++)
        addressBookOrder[i] = i;
    std::sort(addressBookOrder, addressBookOrder + ADDRESS_COUNT,
              [](int a, int b) { return compareAddressBookOrder(a, b) < 0; });
}
