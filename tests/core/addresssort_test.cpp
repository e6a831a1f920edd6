/*
 * Checks how the address book is ordered: the comparators themselves, the order a tab shows, the
 * stored order of the cards and the saved sort key. Tests write plain rows into the global record
 * tables, set addressSortKey and then call a sort. The sorts leave the records where they are and
 * write their indexes into addressViewOrder or addressBookOrder, which the tests compare with the
 * expected indexes. The key must be set before the sort, and the tables must be emptied between
 * cases because they are shared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/addresssort.h"
#include "core/records.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "test_env.h"

namespace {

// One shape serves three record types, and fill() decides where each value goes. The title is used
// for guild members only and the group for cards only; the other tabs ignore them.
struct Row {
    int16_t server;   // a sender's arrival number
    int tie;          // card number, join number or sender id
    int level;
    int title;
    const char* name;
    const char* group;   // a card's guild text
};

class AddressSortTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        clear();
    }

    // All bytes zero means unused records with empty texts, so whatever fill() does not write
    // counts as an empty slot.
    static void clear()
    {
        std::memset(addressBook, 0, sizeof addressBook);
        std::memset(guildMembers, 0, sizeof guildMembers);
        std::memset(miniMailSenders, 0, sizeof miniMailSenders);
    }

    // Rows with a null name stay empty.
    static void fill(int tab, const std::vector<Row>& rows)
    {
        // The row's place in the list is also its record index, so a skipped row leaves a gap and
        // the rows after it keep their numbers.
        for (size_t i = 0; i < rows.size(); i++) {
            const Row& r = rows[i];
            if (!r.name)
                continue;
            if (tab == ADDRESS_TAB_CARDS) {
                ADDRESS_DATA& c = addressBook[i];
                c.used = 1;
                c.online = r.server;
                c.regNo = r.tie;
                c.valueA5 = r.level;
                std::strcpy(c.name, r.name);
                std::strcpy(c.status1, r.group);
            } else if (tab == ADDRESS_TAB_GUILD) {
                GUILD_MEMBER& m = guildMembers[i];
                m.used = 1;
                m.memberValueC = r.server;
                m.memberValueB = r.tie;
                m.memberKey = 1000 - static_cast<int>(i);   // against the join number's order
                m.memberValueD = r.level;
                m.memberNo = r.title;
                std::strcpy(m.memberName, r.name);
            } else {
                MINI_MAIL_SENDER& s = miniMailSenders[i];
                s.used = 1;
                s.orderNo = r.server;
                s.senderId = r.tie;
                s.number1 = r.level;
                std::strcpy(s.name, r.name);
            }
        }
    }

    // Only the leading entries are returned; callers pass the number of records they expect to see
    // first.
    static std::vector<int> shown(int count) { return {addressViewOrder, addressViewOrder + count}; }
};

// Comparators promise only the sign of their result, not its size, so -7 and -1 have to count as
// the same answer.
int sign(int v) { return (v > 0) - (v < 0); }

// Irreflexive, asymmetric, and transitive for both "before" and "equal"
// on every triple of the given indexes.
void expectStrictWeakOrder(const std::vector<int>& idx, const std::function<int(int, int)>& cmp,
                           const std::string& what)
{
    // Walks all triples, so the work grows with the cube of the list. A failed ASSERT leaves this
    // function at once and the caller goes on with its next comparator.
    for (int a : idx) {
        ASSERT_EQ(cmp(a, a), 0) << what << " record " << a;
        for (int b : idx) {
            // Swapping the arguments must flip the sign, and equal must stay equal.
            ASSERT_EQ(sign(cmp(a, b)), -sign(cmp(b, a))) << what << " records " << a << ", " << b;
            for (int c : idx) {
                int ab = cmp(a, b), bc = cmp(b, c), ac = cmp(a, c);
                if (ab <= 0 && bc <= 0) {
                    // If either step is strictly before, the whole must be too: a equal to b and b
                    // before c demands a before c. Only two equal steps may give an equal whole,
                    // which is where a comparator with an incomplete tie rule fails.
                    ASSERT_EQ(sign(ac), (ab < 0 || bc < 0) ? -1 : 0)
                        << what << " records " << a << ", " << b << ", " << c;
                }
            }
        }
    }
}

// Duplicates, equal keys with other ties, empty slots, extreme numbers and
// high bytes in the texts.
const std::vector<Row> kMixed = {
    {3, 5, 10, 2, "b", "g1"},       {3, 5, 10, 2, "b", "g1"},
    {0, 2, 10, 2, "b", "g1"},       {-1, 7, INT_MIN, -1, "a", ""},
    {0, 0, 0, 0, nullptr, nullptr}, {13, 1, INT_MAX, 31, "\xb0\xa1", "\xff"},
    {0, 9, -5, 0, "", "g2"},        {1, 4, 0, 40, "ab", "g1"},
    {32767, -3, 10, 2, "b", ""},    {-32768, 8, 10, INT_MIN, "a", "g2"},
    {0, 0, 0, 0, nullptr, nullptr}, {0, 0, INT_MAX, INT_MAX, "\xb0\xa1\xb0", "\xfe"},
};

}   // namespace

TEST_F(AddressSortTest, EveryComparatorIsAStrictWeakOrder)
{
    std::vector<int> idx;
    for (int i = 0; i < static_cast<int>(kMixed.size()); i++)
        idx.push_back(i);
    idx.push_back(-1);   // outside the table: an empty record
    idx.push_back(999);
    // The tables are filled once, since the comparators only read them; the loops below vary just
    // the key and the tab.
    for (int tab : {ADDRESS_TAB_CARDS, ADDRESS_TAB_GUILD, ADDRESS_TAB_MINI_MAIL})
        fill(tab, kMixed);
    // 5 and -1 lie outside the keys 0 to 4, and even then the order has to be consistent, as
    // std::sort requires of its comparator.
    for (int key : {0, 1, 2, 3, 4, 5, -1}) {
        addressSortKey = key;
        for (int tab : {0, 1, 2, 3})   // 3: no such tab
            expectStrictWeakOrder(
                idx, [tab](int a, int b) { return compareAddressBookRows(tab, a, b); },
                "tab " + std::to_string(tab) + " key " + std::to_string(key));
        // This comparator takes no tab but depends on the key as well, so it is tested under each
        // of them.
        expectStrictWeakOrder(idx, compareAddressBookOrder, "stored order key " + std::to_string(key));
    }
}

TEST_F(AddressSortTest, ViewOrderByTabAndKey)
{
    struct Case {
        int tab;
        int key;
        std::vector<Row> rows;
        std::vector<int> order;   // the used records, first
    };
    // The second server case for cards shows two rules at once: -1 and 13 come first by value,
    // then the two offline cards with server 0, where number 0 precedes number 1, hence 1, 2, 3,
    // 0. In the level cases INT_MIN must come before 0 and INT_MAX; comparing by subtraction would
    // overflow there.
    const std::vector<Case> cases = {
        // Equal keys: the smaller card or join number first, for every key.
        {ADDRESS_TAB_CARDS, 0, {{1, 9, 5, 0, "n", "g"}, {1, 2, 5, 0, "n", "g"}}, {1, 0}},
        {ADDRESS_TAB_CARDS, 1, {{1, 9, 5, 0, "n", "g"}, {1, 2, 5, 0, "n", "g"}}, {1, 0}},
        {ADDRESS_TAB_CARDS, 2, {{1, 9, 5, 0, "n", "g"}, {1, 2, 5, 0, "n", "g"}}, {1, 0}},
        {ADDRESS_TAB_CARDS, 3, {{1, 9, 5, 0, "n", "g"}, {1, 2, 5, 0, "n", "g"}}, {1, 0}},
        {ADDRESS_TAB_CARDS, 4, {{1, 9, 5, 0, "n", "g"}, {1, 2, 5, 0, "n", "g"}}, {1, 0}},
        {ADDRESS_TAB_GUILD, 0, {{1, 9, 5, 0, "n", ""}, {1, 2, 5, 0, "n", ""}}, {1, 0}},
        {ADDRESS_TAB_GUILD, 1, {{1, 9, 5, 0, "n", ""}, {1, 2, 5, 0, "n", ""}}, {1, 0}},
        {ADDRESS_TAB_GUILD, 2, {{1, 9, 5, 0, "n", ""}, {1, 2, 5, 0, "n", ""}}, {1, 0}},
        {ADDRESS_TAB_GUILD, 3, {{1, 9, 5, 0, "n", ""}, {1, 2, 5, 0, "n", ""}}, {1, 0}},
        {ADDRESS_TAB_GUILD, 4, {{1, 9, 5, 0, "n", ""}, {1, 2, 5, 0, "n", ""}}, {1, 0}},
        // Names and guild texts byte-wise as unsigned bytes, a prefix first.
        {ADDRESS_TAB_CARDS,
         0,
         {{1, 1, 0, 0, "\xb0\xa1", ""}, {1, 2, 0, 0, "ab", ""}, {1, 3, 0, 0, "a", ""}},
         {2, 1, 0}},
        {ADDRESS_TAB_CARDS, 1, {{1, 1, 0, 0, "", "\xff"}, {1, 2, 0, 0, "", "z"}, {1, 3, 0, 0, "", ""}}, {2, 1, 0}},
        // Servers 3, 0 and 1: 1, 3, then offline; -1 and 13 by value.
        {ADDRESS_TAB_CARDS, 4, {{3, 1, 0, 0, "a", ""}, {0, 2, 0, 0, "b", ""}, {1, 3, 0, 0, "c", ""}}, {2, 0, 1}},
        {ADDRESS_TAB_CARDS,
         4,
         {{0, 1, 0, 0, "a", ""}, {-1, 2, 0, 0, "b", ""}, {13, 3, 0, 0, "c", ""}, {0, 0, 0, 0, "d", ""}},
         {1, 2, 3, 0}},
        {ADDRESS_TAB_GUILD,
         4,
         {{0, 1, 0, 0, "a", ""}, {-1, 2, 0, 0, "b", ""}, {13, 3, 0, 0, "c", ""}, {3, 4, 0, 0, "d", ""}},
         {1, 3, 2, 0}},
        // Levels at the ends of their range.
        {ADDRESS_TAB_CARDS,
         2,
         {{1, 1, INT_MAX, 0, "a", ""}, {1, 2, INT_MIN, 0, "b", ""}, {1, 3, 0, 0, "c", ""}},
         {1, 2, 0}},
        {ADDRESS_TAB_GUILD,
         2,
         {{1, 1, INT_MAX, 0, "a", ""}, {1, 2, INT_MIN, 0, "b", ""}, {1, 3, 0, 0, "c", ""}},
         {1, 2, 0}},
        // Title index, 0 first (-1, no title, before it).
        {ADDRESS_TAB_GUILD,
         1,
         {{1, 1, 0, 5, "a", ""}, {1, 2, 0, 0, "b", ""}, {1, 3, 0, 31, "c", ""}, {1, 4, 0, -1, "d", ""}},
         {3, 1, 0, 2}},
        // Registration alone, whatever the names.
        {ADDRESS_TAB_CARDS, 3, {{1, 30, 0, 0, "a", ""}, {1, -4, 0, 0, "z", ""}, {1, 7, 0, 0, "m", ""}}, {1, 2, 0}},
        // Used records before empty slots.
        {ADDRESS_TAB_CARDS,
         0,
         {{0, 0, 0, 0, nullptr, nullptr}, {1, 5, 0, 0, "z", ""}, {0, 0, 0, 0, nullptr, nullptr}, {1, 6, 0, 0, "a", ""}},
         {3, 1}},
        {ADDRESS_TAB_GUILD, 4, {{0, 0, 0, 0, nullptr, nullptr}, {0, 5, 0, 0, "z", ""}}, {1}},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const Case& c = cases[i];
        // Cases differ in length, so without this a two-row case would still see the later rows of
        // a longer one before it.
        clear();
        fill(c.tab, c.rows);
        addressSortKey = c.key;
        sortAddressBookView(c.tab);
        // Only the used records are compared; the empty slots behind them are left out of the
        // expected list.
        EXPECT_EQ(shown(static_cast<int>(c.order.size())), c.order) << "case " << i;
    }
}

TEST_F(AddressSortTest, MiniMailBookKeepsArrivalOrderWhateverTheKey)
{
    // Records 2 and 3 share arrival number 1, so the smaller sender id, 2 against 9, puts record 3
    // first. Arrival numbers 3 and 4 follow with records 4 and 0, and the empty slot 1 comes after
    // them.
    fill(ADDRESS_TAB_MINI_MAIL, {{4, 1, 0, 0, "a", ""},
                                 {0, 0, 0, 0, nullptr, nullptr},
                                 {1, 9, 0, 0, "b", ""},
                                 {1, 2, 9, 0, "c", ""},
                                 {3, 5, 0, 0, "d", ""}});
    // Names and levels differ between the rows, so a key that had any effect here would change the
    // order; 7 is no known key.
    for (int key : {0, 1, 2, 3, 4, 7}) {
        addressSortKey = key;
        sortAddressBookView(ADDRESS_TAB_MINI_MAIL);
        EXPECT_EQ(shown(4), (std::vector<int>{3, 2, 4, 0})) << "key " << key;
        // Only the book's 20 are sorted; the rest stay in index order.
        EXPECT_EQ(addressViewOrder[20], 20);
        EXPECT_EQ(addressViewOrder[199], 199);
    }
}

TEST_F(AddressSortTest, StoredOrderByKey)
{
    // Servers 0, 2, -1, 5, 0 with card numbers 1, 5, 0, 3, 2; slot 5 empty.
    fill(ADDRESS_TAB_CARDS, {{0, 1, 0, 0, "d", ""},
                             {2, 5, 0, 0, "a", ""},
                             {-1, 0, 0, 0, "c", ""},
                             {5, 3, 0, 0, "a", ""},
                             {0, 2, 0, 0, "b", ""},
                             {0, 0, 0, 0, nullptr, nullptr}});
    // The copy has the name "a" too, and the card number 4 puts it between records 3 and 1 when
    // names are equal. With slots 5 and 6 empty, the sort has to look past a gap.
    addressBook[7] = addressBook[1];   // a used card after an empty slot
    addressBook[7].regNo = 4;
    addressBook[7].online = 0;
    struct Case {
        int key;
        std::vector<int> order;
    };
    // For key 2 the online cards 3 and 1 come first, by card numbers 3 and 5 and not by servers 5
    // and 2. The offline cards 0, 4 and 7 follow with numbers 1, 2 and 4, and server -1 goes last,
    // unlike in the view, where it sorts first. Every key other than 0 and 1 gives this same
    // order.
    const std::vector<Case> cases = {
        {0, {2, 0, 4, 3, 7, 1}},   // card number
        {1, {3, 7, 1, 4, 2, 0}},   // name, then card number
        {2, {3, 1, 0, 4, 7, 2}},   // online, offline, then the bad server number
        {3, {3, 1, 0, 4, 7, 2}}, {4, {3, 1, 0, 4, 7, 2}}, {9, {3, 1, 0, 4, 7, 2}},
    };
    for (const Case& c : cases) {
        addressSortKey = c.key;
        sortAddressBook();
        EXPECT_EQ(std::vector<int>(addressBookOrder, addressBookOrder + 6), c.order) << "key " << c.key;
        // Six records are used, so each index from the seventh on must point to an empty slot; a
        // used card there would mean one was lost from the front.
        for (int i = 6; i < ADDRESS_COUNT; i++)
            EXPECT_EQ(addressBook[addressBookOrder[i]].used, 0) << "key " << c.key;
    }
}

TEST_F(AddressSortTest, SettingsByteKeepsEveryKey)
{
    // Bytes 0 to 4 are valid keys; anything above falls back to key 0.
    const int cases[][2] = {{0, 0}, {3, 3}, {4, 4}, {5, 0}, {255, 0}};
    for (const auto& c : cases) {
        saveData.addressSortMode = static_cast<uint8_t>(c[0]);
        applyAddressSortMode();
        EXPECT_EQ(addressSortKey, c[1]) << "byte " << c[0];
        // Writing the key back replaces a bad byte too: 255 is read as key 0 and is stored as 0.
        collectAddressSortMode();
        EXPECT_EQ(saveData.addressSortMode, c[1]);
    }
}
