// The address book as the game installs it, run by the window manager:
// its paging over the three tabs, the buttons a card shows by the guild
// rights, the server marks, the profile requests and the deletions through
// the confirmation box with the lines they send.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/addresssort.h"
#include "core/charslot.h"
#include "core/guild.h"
#include "core/mail.h"
#include "core/savedata.h"
#include "core/records.h"
#include "core/socialdata.h"
#include "core/tokens.h"
#include "ui/dialogs.h"
#include "ui/hooks.h"
#include "ui/layout.h"
#include "ui/shortcuts.h"
#include "windows/character/item_fixture.h"
#include "windows/social/addressbook.h"
#include "windows/social/guild_fixture.h"
#include "windows/social/mailread.h"
#include "windows/social/mailwrite.h"

namespace {

// Given as bytes, so the comparison does not depend on the encoding the source file is compiled
// with.
constexpr char kOffline[] = "\xC0\xEB\xCF\xDF";   // the offline mark (GBK)

class AddressBook : public ItemTest {
protected:
    static ADDRESS_BOOK_WINDOW& book() { return addressBookWindow; }

    // Opens the book at a fixed place, whatever position an earlier test left in the save table.
    // One frame is run and the opening sounds are thrown away, so the next heard() reports only
    // what the test itself caused.
    static WINDOW* open()
    {
        windowSaveTbl[WINDOW_ADDRESS_BOOK].x = 2;
        windowSaveTbl[WINDOW_ADDRESS_BOOK].y = 64;
        WINDOW* w = openWindow(WINDOW_ADDRESS_BOOK);
        tick();
        heard();
        return w;
    }

    // One frame with the mouse on control i of the address book.
    static void on(int i, int events = MOUSE_LEFT_DOWN, int pulses = 0)
    {
        onControl(WINDOW_ADDRESS_BOOK, i, events, pulses);
    }
    // A held-button pulse without a press event, which is how the scroll arrows are worked here;
    // on() by itself sends a fresh press.
    static void pulseOn(int i) { on(i, 0, MOUSE_HELD_LEFT); }

    // The close request, run by the window manager.
    static void closeBook()
    {
        // Only the flag is set here; the window goes during the frames that follow. Does nothing
        // when the book is already closed. A failed ASSERT leaves just this helper, and the
        // calling test runs on.
        if (WINDOW* w = findOpenWindow(WINDOW_ADDRESS_BOOK))
            w->flags |= WF_CLOSE;
        tick(2);
        ASSERT_EQ(findOpenWindow(WINDOW_ADDRESS_BOOK), nullptr);
        heard();
    }
    static bool isOpen(int id) { return findOpenWindow(id) != nullptr; }
    static bool shown(int i) { return active(findOpenWindow(WINDOW_ADDRESS_BOOK), i); }

    // No guild, no titles, the book's window state as at start.
    static void clearGuild()
    {
        // The view is kept outside the window state, in addressBookView, and survives a close.
        // Both have to be reset, or a case would open in the view the case before it chose.
        clearGuildRecords();
        book() = ADDRESS_BOOK_WINDOW{};
        addressBookView = ADDRESS_VIEW_DETAIL;
    }

    static void member(int i, int key, int title, const char* name = "Member") { setGuildMember(i, key, title, name); }
    static void roster(int n)
    {
        // Fills slots 0 to n - 1 without gaps, with keys from 1000 and the plain title 2, so a
        // slot is in use exactly when its index is below n.
        for (int i = 0; i < n; i++)
            member(i, 1000 + i, 2);
    }

    static void card(int i, int server, const char* name = "Friend")
    {
        ADDRESS_DATA& a = addressBook[i];
        // The whole record is cleared first, so no text, picture or number from an earlier case
        // stays in the fields not set here.
        a = ADDRESS_DATA{};
        a.used = 1;
        a.online = (int16_t)server;
        a.regNo = 10 + i;
        std::snprintf(a.name, sizeof a.name, "%s", name);
    }

    static void sender(int i, int id, const char* name)
    {
        MINI_MAIL_SENDER& s = miniMailSenders[i];
        s = MINI_MAIL_SENDER{};
        s.used = 1;
        s.orderNo = (int16_t)(1 + i);
        s.senderId = id;
        std::snprintf(s.name, sizeof s.name, "%s", name);
    }

    // The own title 0 with the given rights; title 1 a master's, title 2 plain.
    static void ownRights(int bits, int ownKey)
    {
        // The own title's rights lie in title 0 and count only while ownTitleIndex points at it. A
        // test sets the index to -1 after this call to play a player without a title.
        guildInfo.ownTitleIndex = 0;
        guildInfo.ownMemberKey = ownKey;
        guildTitles[0].permissionBits = bits;
        guildTitles[1].permissionBits = GUILD_RIGHT_MASTER;
        guildTitles[2].permissionBits = 0;
    }

    static void chooseTab(int tab)
    {
        // Pressing the shown tab's button does nothing, so it is pressed only for a change of tab.
        // The frame afterwards lets the controls follow the new tab before a test looks at them.
        if (tab != book().addressTab)
            on(ABK_TAB + tab);
        ASSERT_EQ(book().addressTab, tab);
        tick();
        heard();
    }
    static void listView()
    {
        // Expects the book in the detail view: the button steps to the next view, so a book that
        // already opened as a list must not be passed in here.
        on(ABK_VIEW_NEXT);
        ASSERT_EQ(book().addressViewMode, ADDRESS_VIEW_LIST);
        tick();
        heard();
    }

    // Text as it stands in a sent line: escaped first, then encoded as a string argument, with the
    // encoder's last character cut off. The escaping matters for names such as "Mi|ni", which hold
    // a separator.
    static std::string onLine(const char* text)
    {
        char out[512];
        makeEscapeString(text, out, 255);
        std::string arg = encodeStrArg(out);
        return arg.substr(0, arg.size() - 1);
    }
};

TEST_F(AddressBook, RosterScrollsOverAtLeastAHundredSlots)
{
    struct Case {
        int members;
        bool list;
        // The last first position is the larger of 100 and the member count, less what one page
        // shows: three cards or nine rows. Five members give 100 - 3 = 97 and 100 - 9 = 91; 150
        // members give 147 and 141.
        int last;
    } cases[] = {{5, false, 97}, {150, false, 147}, {5, true, 91}, {150, true, 141}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members * 10 + c.list);
        clearGuild();
        roster(c.members);
        open();
        chooseTab(ADDRESS_TAB_GUILD);
        if (c.list)
            listView();
        // A reference to the live field, so each later check reads the position the window has
        // just set.
        int& first = c.list ? book().listFirst : book().detailFirst;
        pulseOn(ABK_UP);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(heard(), std::vector<int>{55});
        // More presses than any case needs, so the position must stop at the end and stay there.
        // The sounds of these presses are dropped before the arrows are tested.
        for (int i = 0; i < 60; i++)
            on(ABK_PAGE_FORWARD);
        EXPECT_EQ(first, c.last);
        heard();
        pulseOn(ABK_DOWN);
        EXPECT_EQ(first, c.last);
        EXPECT_EQ(heard(), std::vector<int>{55});
        // One step back from the end works and sounds 51, where the refused steps at both ends
        // sounded 55.
        pulseOn(ABK_UP);
        EXPECT_EQ(first, c.last - 1);
        EXPECT_EQ(heard(), std::vector<int>{51});
        // Past the members the cards and rows are empty, without buttons.
        tick();
        // The first card or row now shows slot last - 1. With 150 members that is 146 or 140, a
        // member with a history button; with five it is 96 or 90, an empty slot.
        int history = c.list ? addressRowControl(0, ABK_ROW_HISTORY) : addressCardControl(0, ABK_CARD_HISTORY);
        EXPECT_EQ(shown(history), c.members > 100);
        closeBook();
    }
}

TEST_F(AddressBook, ViewAndTabResetThePositionsAndReopeningKeepsThemClamped)
{
    roster(150);
    open();
    chooseTab(ADDRESS_TAB_GUILD);
    // Planted directly, both different from zero, so the change of view is seen to reset the
    // position of the hidden view as well as the shown one.
    book().detailFirst = 5;
    book().listFirst = 7;
    listView();
    EXPECT_EQ(book().detailFirst, 0);
    EXPECT_EQ(book().listFirst, 0);
    EXPECT_EQ(addressBookView, ADDRESS_VIEW_LIST);

    book().detailFirst = 5;
    book().listFirst = 7;
    on(ABK_TAB + 2);   // the mini-mail book
    EXPECT_EQ(book().detailFirst, 0);
    EXPECT_EQ(book().listFirst, 0);
    EXPECT_EQ(heard(), std::vector<int>{56});
    EXPECT_FALSE(shown(ABK_SORT_LABEL));

    chooseTab(ADDRESS_TAB_GUILD);
    // Ten pages of nine rows reach 90, a place the roster of 150 allows but the name cards do not.
    for (int i = 0; i < 10; i++)
        on(ABK_PAGE_FORWARD);
    EXPECT_EQ(book().listFirst, 90);
    closeBook();
    open();
    // Reopening goes back to the name cards but keeps the list view and the position, which is
    // then cut from 90 to what this shorter book allows.
    EXPECT_EQ(book().addressTab, ADDRESS_TAB_CARDS);
    EXPECT_EQ(book().addressViewMode, ADDRESS_VIEW_LIST);
    EXPECT_EQ(book().listFirst, 51);   // the name cards' last first row
    EXPECT_FALSE(shown(ABK_GUILD_DETAIL));
}

TEST_F(AddressBook, TheShownTabsButtonDoesNothing)
{
    card(0, 1);
    WINDOW* w = open();
    // A planted position: a press that counted as a change of tab would set it back to 0.
    book().detailFirst = 4;
    on(ABK_TAB);
    EXPECT_EQ(heard(), std::vector<int>{});
    EXPECT_EQ(book().detailFirst, 4);
    EXPECT_EQ(graphic(w, ABK_TAB), 243070);
    // Another tab's button shows its hover picture.
    on(ABK_TAB + 1, 0);
    EXPECT_EQ(graphic(w, ABK_TAB + 1), 243074);
}

TEST_F(AddressBook, DeleteAndTitleButtonsFollowTheRights)
{
    constexpr int OWN = 500;
    // The delete button shows on the player's own entry whatever the rights, and on another member
    // when the own title may expel and that member has no master's title. The title button needs
    // the master right and a member who is not a master. Expel alone gives (true, false), master
    // alone (false, true).
    struct Case {
        int rights;
        bool ownTitle;
        int memberTitle, memberKey;
        bool deleteShown, titleShown;
    } cases[] = {
        {GUILD_RIGHT_EXPEL, true, 2, 700, true, false},
        {GUILD_RIGHT_EXPEL, true, 1, 700, false, false},   // a master is never expelled
        {GUILD_RIGHT_EXPEL, true, 2, OWN, true, false},
        {0, true, 2, 700, false, false},
        {0, true, 2, OWN, true, false},
        {0, false, 2, 700, false, false},
        {0, false, 2, OWN, true, false},
        {GUILD_RIGHT_MASTER | GUILD_RIGHT_EXPEL, true, 2, 700, true, true},
        {GUILD_RIGHT_MASTER | GUILD_RIGHT_EXPEL, true, 1, 700, false, false},
        {GUILD_RIGHT_MASTER, true, 2, 700, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights * 10000 + c.memberTitle * 1000 + c.memberKey);
        clearGuild();
        ownRights(c.rights, OWN);
        if (!c.ownTitle)
            guildInfo.ownTitleIndex = -1;
        member(0, c.memberKey, c.memberTitle);
        open();
        chooseTab(ADDRESS_TAB_GUILD);
        EXPECT_TRUE(shown(addressCardControl(0, ABK_CARD_HISTORY)));
        EXPECT_EQ(shown(addressCardControl(0, ABK_CARD_DELETE)), c.deleteShown);
        EXPECT_EQ(shown(ABK_TITLE_CHANGE + 1), c.titleShown);
        // Of the two title controls only the second follows the rights; the first stays hidden in
        // each case.
        EXPECT_FALSE(shown(ABK_TITLE_CHANGE));
        listView();
        EXPECT_EQ(shown(addressRowControl(0, ABK_ROW_DELETE)), c.deleteShown);
        closeBook();
    }
}

TEST_F(AddressBook, ServerNumbersOutsideTheTableShowTheOfflineMark)
{
    struct Case {
        int server;
        const char* text;
        int color;
    } cases[] = {{13, kOffline, 7}, {-1, kOffline, 7}, {0, kOffline, 7}, {3, "Server 3", 3}, {12, "Server 12", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        card(0, c.server);
        WINDOW* w = open();
        int server = addressCardControl(0, ABK_CARD_SERVER);
        EXPECT_STREQ(text(w, server), c.text);
        EXPECT_EQ(static_cast<CTL_TEXT_DATA*>(w->controls[server].data)->color, c.color);
        closeBook();
    }
}

TEST_F(AddressBook, TextsFillingTheirWholeFieldEndInsideIt)
{
    card(0, 1);
    // The fields are filled to the last byte and have no terminating zero, so a copy that looked
    // for one would run on into the next field. The texts must end after 16, 16 and 32 characters.
    std::memset(addressBook[0].name, 'n', sizeof addressBook[0].name);
    std::memset(addressBook[0].text2, 't', sizeof addressBook[0].text2);
    std::memset(addressBook[0].status1, 'g', sizeof addressBook[0].status1);
    WINDOW* w = open();
    EXPECT_EQ(std::string(text(w, addressCardControl(0, ABK_CARD_NAME))), std::string(16, 'n'));
    EXPECT_EQ(std::string(text(w, addressCardControl(0, ABK_CARD_TITLE))), std::string(16, 't'));
    EXPECT_EQ(std::string(text(w, addressCardControl(0, ABK_CARD_THIRD))), std::string(32, 'g'));
}

TEST_F(AddressBook, RightPressAsksForTheProfileOfARecordInUse)
{
    // Each record lies in a different slot other than 0, yet all are pressed on the first card or
    // row, as records in use are shown ahead of empty ones. The request must carry the record's
    // own number: the slot for a card, the member key on the roster, the sender id for mini-mail.
    card(4, 1);
    member(2, 901, 2);
    sender(3, 555, "Mini");
    struct Case {
        int tab;
        std::string line;
    } cases[] = {
        {ADDRESS_TAB_CARDS, line("PRD", {0, 4})},
        {ADDRESS_TAB_GUILD, line("PRD", {1, 901})},
        {ADDRESS_TAB_MINI_MAIL, line("PRD", {2, 555})},
    };
    for (const Case& c : cases) {
        for (bool list : {false, true}) {
            SCOPED_TRACE(c.tab * 10 + list);
            open();
            if (list)
                listView();
            chooseTab(c.tab);
            int area = list ? ABK_ROW_AREA : ABK_CARD_FRAME;
            on(area, MOUSE_RIGHT_DOWN);
            EXPECT_EQ(sent(), std::vector<std::string>{c.line});
            on(area + 1, MOUSE_RIGHT_DOWN);   // an empty record
            EXPECT_EQ(sent(), std::vector<std::string>{});
            // The view outlives the close, so it is put back for the next round; otherwise
            // listView() would start from the list and step away from it.
            addressBookView = ADDRESS_VIEW_DETAIL;
            closeBook();
        }
    }
    // The row's face shows while the mouse rests on a row in use.
    addressBook[4].valueA7 = 77001;
    open();
    listView();
    on(ABK_ROW_AREA, 0);
    EXPECT_EQ(queued(245042).size(), 1u);
    EXPECT_EQ(queued(77001).size(), 1u);
}

TEST_F(AddressBook, DeletingThroughTheConfirmationSendsOneLine)
{
    // Each tab's deletion names its record differently: the card by its slot, 6, the member by
    // key, and the mini-mail sender by id together with the escaped name.
    card(6, 2, "Card");
    addMail(6, 0, "head", "body");
    member(0, 321, 2, "Guildy");
    sender(1, 444, "Mi|ni");
    ownRights(GUILD_RIGHT_EXPEL, 1);
    struct Case {
        int tab;
        const char* name;
        std::string line;
    } cases[] = {
        {ADDRESS_TAB_CARDS, "Card", line("DAB", {6})},
        {ADDRESS_TAB_GUILD, "Guildy", line("RGM", {321})},
        {ADDRESS_TAB_MINI_MAIL, "Mi|ni", line("PRE", {444}, onLine("Mi|ni").c_str())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        open();
        chooseTab(c.tab);
        on(addressCardControl(0, ABK_CARD_DELETE));
        EXPECT_EQ(heard(), (std::vector<int>{51, 56}));   // the press, the box's opening effect
        WINDOW* box = waitOpen(WINDOW_CONFIRM);
        ASSERT_NE(box, nullptr);
        // The book closes when the box opens, which is why each case opens it again.
        EXPECT_FALSE(isOpen(WINDOW_ADDRESS_BOOK));
        EXPECT_NE(std::strstr(confirmWindow.confirmText, c.name), nullptr);
        const CONTROL& yes = box->controls[CFM_BUTTON];
        // The yes button is pressed twice, first without and then with Control held. Both presses
        // together must give one line and one pair of sounds, so neither a refused press nor a
        // doubled one may add to them.
        for (bool ctrl : {false, true}) {
            setKey(plat::VKEY_CONTROL, ctrl);
            at(box->x + yes.x + 2, box->y + yes.y + 2, MOUSE_LEFT_DOWN);
        }
        setKey(plat::VKEY_CONTROL, false);
        EXPECT_EQ(sent(), std::vector<std::string>{c.line});
        EXPECT_EQ(heard(), (std::vector<int>{51, 78}));
        tick(2);
        EXPECT_FALSE(isOpen(WINDOW_CONFIRM));
    }
    EXPECT_EQ(addressBook[6].used, 1);   // the card stays until the server's answer
    // Unlike the card itself, its unread mail and the mini-mail sender's record are gone at once,
    // without an answer from the server.
    EXPECT_EQ(isAddressMailUnread(6), 0);
    EXPECT_EQ(miniMailSenders[1].used, 0);
}

TEST_F(AddressBook, SortArrowsStoreTheKeyInTheSettings)
{
    struct Case {
        // Five keys, 0 to 4, in a ring: back from 0 gives 4, and on from 4 gives 0.
        int from, button, to, label;
    } cases[] = {{0, ABK_SORT_PREV, 4, 243219}, {4, ABK_SORT_NEXT, 0, 243212}, {0, ABK_SORT_NEXT, 1, 243213}};
    WINDOW* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.to);
        // Only the live key is set here, so a matching value in saveData shows that the press
        // itself stored it.
        addressSortKey = c.from;
        on(c.button);
        EXPECT_EQ(addressSortKey, c.to);
        EXPECT_EQ(saveData.addressSortMode, c.to);
        EXPECT_EQ(heard(), std::vector<int>{51});
        // The label's picture follows the key in the next frame, not during the press.
        tick();
        EXPECT_EQ(graphic(w, ABK_SORT_LABEL), c.label);
    }
    chooseTab(ADDRESS_TAB_GUILD);
    EXPECT_EQ(graphic(w, ABK_SORT_LABEL), 243214);   // key 1 on the roster: the title
}

TEST_F(AddressBook, GroupMailClosesTheAddresseesOrOpensTheWriter)
{
    windowSaveTbl[WINDOW_GROUP_MAIL].x = 340;   // clear of the book's button
    windowSaveTbl[WINDOW_GROUP_MAIL].y = 150;
    open();
    on(ABK_GROUP_MAIL);
    EXPECT_NE(waitOpen(WINDOW_MAIL_WRITE), nullptr);
    EXPECT_EQ(mailTarget.kind, MAIL_KIND_CARD);
    EXPECT_EQ(mailTarget.groupFlag, 1);
    EXPECT_NE(waitOpen(WINDOW_GROUP_MAIL), nullptr);
    tick();
    heard();
    // The same button closes the pair when the addressees are open. The sounds differ from an
    // opening: 57 follows the press here, where the delete button's box gave 56.
    on(ABK_GROUP_MAIL);
    EXPECT_EQ(heard(), (std::vector<int>{51, 57}));
    tick(2);
    EXPECT_FALSE(isOpen(WINDOW_GROUP_MAIL));
    EXPECT_FALSE(isOpen(WINDOW_MAIL_WRITE));   // the writer goes with it
}

TEST_F(AddressBook, WriteSetsTheMailTargetByTab)
{
    card(2, 1, "Anna");
    member(0, 777, 2, "Guildy");
    sender(0, 555, "Mini");
    for (int tab : {ADDRESS_TAB_CARDS, ADDRESS_TAB_GUILD, ADDRESS_TAB_MINI_MAIL}) {
        SCOPED_TRACE(tab);
        open();
        chooseTab(tab);
        // Left over as if from a group mail; the write button of a single card has to clear it.
        mailTarget.groupFlag = 1;
        on(addressCardControl(0, ABK_CARD_WRITE));
        EXPECT_NE(waitOpen(WINDOW_MAIL_WRITE), nullptr);
        EXPECT_EQ(mailTarget.kind, tab);
        // The entry is the record's slot, not its place on the page: Anna is the first card shown
        // but lies in slot 2.
        EXPECT_EQ(mailTarget.entry, tab == ADDRESS_TAB_CARDS ? 2 : 0);
        EXPECT_EQ(mailTarget.groupFlag, 0);
        closeAllWindows();
    }
}

TEST_F(AddressBook, UnreadMailBlinksTheHistoryButtonEverySixteenFrames)
{
    card(0, 1, "Anna");
    card(1, 1, "Bert");
    addMail(0, 0, "head", "body");
    WINDOW* w = open();
    int first = addressCardControl(0, ABK_CARD_HISTORY), second = addressCardControl(1, ABK_CARD_HISTORY);
    std::vector<int> seen;
    // Only changes of picture are stored. With a change every 16 frames, 32 frames begun inside a
    // phase give three entries, for example 15 + 16 + 1 frames; a start exactly on a change would
    // give two. Bert has no mail, so his button must hold still throughout.
    for (int f = 0; f < 32; f++) {
        tick();
        if (seen.empty() || seen.back() != graphic(w, first))
            seen.push_back(graphic(w, first));
        EXPECT_EQ(graphic(w, second), 243015) << f;
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()), (std::set<int>{243015, 243017}));
}

TEST_F(AddressBook, HistoryOpensTheReadingWindowOnThatPartner)
{
    card(0, 1, "Anna");
    card(1, 1, "Bert");
    addMail(1, 0, "2026/12/27 10:00", "hello");
    addMail(1, 0, "2026/12/27 11:00", "again");
    // The newest mail lies at index 0 and is marked as read, so the window has to open on index 1
    // instead of simply on the first mail.
    mailBox[charSlotNo][1][0].unread = 0;
    open();
    on(addressCardControl(1, ABK_CARD_HISTORY));
    ASSERT_NE(waitOpen(WINDOW_MAIL_READ), nullptr);
    EXPECT_EQ(mailReadWindow.mailReadKind, ADDRESS_TAB_CARDS);
    EXPECT_EQ(mailReadWindow.mailReadEntry, 1);
    EXPECT_EQ(mailReadWindow.mailReadIndex, 1);   // the older mail, still unread
}

TEST_F(AddressBook, BarShortcutTogglesTheBookAndInvitingFollowsTheAdmitRight)
{
    shortcutMode = SHORTCUTS_STD;
    for (bool open : {true, false}) {
        setKey(plat::VKEY_CONTROL, true);
        // The key is down for a single frame and then cleared, as a trigger left standing could
        // toggle the book again. The loop's own "open" hides the helper of that name: it is the
        // state expected after each press.
        keyState[(int)'T'] = KEY_TRIGGER | KEY_REPEAT;
        tick();
        keyState[(int)'T'] = 0;
        setKey(plat::VKEY_CONTROL, false);
        tick(20);
        EXPECT_EQ(isOpen(WINDOW_ADDRESS_BOOK), open);
    }

    struct Case {
        // Neither the expel nor the master right stands in for the admit right, and without an own
        // title the rights in title 0 do not count.
        int ownTitle, bits, may;
    } cases[] = {{0, GUILD_RIGHT_ADMIT, 1}, {0, GUILD_RIGHT_EXPEL | GUILD_RIGHT_MASTER, 0}, {-1, GUILD_RIGHT_ADMIT, 0}};
    ASSERT_NE(uiHooks.canInviteToGuild, nullptr);
    for (const Case& c : cases) {
        guildInfo.ownTitleIndex = c.ownTitle;
        guildTitles[0].permissionBits = c.bits;
        EXPECT_EQ(uiHooks.canInviteToGuild(), c.may) << c.bits;
    }
}

}   // namespace
