// Mail, group mail and the guild's titles written in the real client
// against demo.script (its social and writing lines: six name cards, Dara
// entry 0 and online; the player master of guild 7001, whose titles are 0
// Master, 1 Officer held by members 2001-2003, 2 Member, 3 Recruit). The
// address book's write button on Dara's card opens the mail window; a
// first part of the text is typed, the chat line takes the focus, a click
// into the text area gives it back with the text kept, the rest is typed
// and sent as "MSG". The group-mail button opens the mail window with the
// addressees beside it; the titles' group, the Officer chosen, a text sent
// as one "GML" to title 1. On the roster the guild detail button opens
// the guild's titles; the Member title renamed and given the feeding
// right goes out as one "GT". After the client has ended, mail.dat and
// guildmail.dat hold the copies kept. Every step is judged on the screen,
// every line the client sends is read back from the server's log as
// written.
#include "address_book.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/mail.h"
#include "core/records.h"

namespace {

using namespace road;

// The mail writing window at (383, 81): its top (title bar, buttons,
// partner), its text area's first line, a point inside the text area, its
// send button.
constexpr int WRITE_X0 = 383, WRITE_Y0 = 81;
constexpr Box WRITE_TOP = {WRITE_X0, WRITE_Y0, WRITE_X0 + 232, WRITE_Y0 + 60};
constexpr Box TEXT_LINE_0 = {WRITE_X0 + 20, WRITE_Y0 + 68, WRITE_X0 + 194, WRITE_Y0 + 84};
constexpr int TEXT_X = WRITE_X0 + 100, TEXT_Y = WRITE_Y0 + 150;
constexpr int SEND_X = WRITE_X0 + 179, SEND_Y = WRITE_Y0 + 37;

// The chat bar's input line at the bottom right, above the bottom bar.
constexpr Box CHAT_LINE = {366, 430, 518, 452};
constexpr int CHAT_X = 440, CHAT_Y = 441;

// The group-mail button above the cards, and the addressees' window at
// (68, 84): its whole, its rows, the previous group's arrow, row k's check.
constexpr int GROUP_BUTTON_X = at(BOOK_X, 228), GROUP_BUTTON_Y = at(BOOK_Y, 54);
constexpr int GROUP_X = 68, GROUP_Y = 84;
constexpr Box GROUP_WINDOW = {GROUP_X, GROUP_Y, GROUP_X + 280, GROUP_Y + 317};
constexpr Box GROUP_ROWS = {GROUP_X + 16, GROUP_Y + 86, GROUP_X + 236, GROUP_Y + 289};
constexpr int GROUP_PREV_X = at(GROUP_X, 120), GROUP_PREV_Y = at(GROUP_Y, 39);
constexpr int checkX() { return GROUP_X + 223; }
constexpr int checkY(int k) { return GROUP_Y + 100 + 29 * k; }
constexpr Box checkBox(int k) { return {GROUP_X + 214, GROUP_Y + 91 + 29 * k, GROUP_X + 233, GROUP_Y + 110 + 29 * k}; }

// The guild detail button on the roster, and the guild detail window at
// (100, 60): its whole, title row r's name and its permission box of
// column c, the change-titles button.
constexpr int DETAIL_BUTTON_X = at(BOOK_X, 279), DETAIL_BUTTON_Y = at(BOOK_Y, 53);
constexpr int DETAIL_X = 100, DETAIL_Y = 60;
constexpr Box DETAIL_WINDOW = {DETAIL_X, DETAIL_Y, DETAIL_X + 317, DETAIL_Y + 325};
constexpr Box titleName(int r)
{
    return {DETAIL_X + 36, DETAIL_Y + 162 + 19 * r, DETAIL_X + 184, DETAIL_Y + 178 + 19 * r};
}
constexpr int titleNameX() { return DETAIL_X + 110; }
constexpr int titleNameY(int r) { return DETAIL_Y + 170 + 19 * r; }
constexpr int bitX(int c) { return DETAIL_X + 208 + 19 * c; }
constexpr int bitY(int r) { return DETAIL_Y + 170 + 19 * r; }
constexpr Box bitBox(int r, int c) { return {bitX(c) - 7, bitY(r) - 7, bitX(c) + 8, bitY(r) + 8}; }
constexpr Box CHANGE_TITLES = {DETAIL_X + 265, DETAIL_Y + 296, DETAIL_X + 322, DETAIL_Y + 313};
constexpr int CHANGE_TITLES_X = at(DETAIL_X, 293), CHANGE_TITLES_Y = at(DETAIL_Y, 304);

// Dara's card; the Officer title, second of the titles listed (those with
// rights: Master, Officer) and the keys of its three holders; the Member
// title, third row of the detail window, and the feeding right's column.
constexpr int DARA = 0;
constexpr int OFFICER_ROW = 1;
constexpr int kOfficerKeys[] = {2001, 2002, 2003};
constexpr int MEMBER_TITLE = 2, FEED_COLUMN = 2;

// The mail to Dara, typed in two parts around the chat line's turn (the
// second with a two-byte character, 가), and as it goes out: the field
// escapes (',' \c, '|' \z) inside the line's ('\' \\, ' ' \S).
constexpr const char* kFirstPart = "Nets at dawn,";
constexpr const char* kSecondPart = " ok|\xea\xb0\x80";   // typed as UTF-8
constexpr const char* kDaraMail = "Nets at dawn, ok|\xb0\xa1";
constexpr const char* kDaraLine = "RECV MSG 0 Nets\\Sat\\Sdawn\\\\c\\Sok\\\\z\xb0\xa1 0 \n";
// The group mail to the Officers: title 1 is address 1024 + 1, gx.
constexpr const char* kCrewMail = "Crew, meet at six";
constexpr const char* kCrewLine = "RECV GML gx Crew\\\\c\\Smeet\\Sat\\Ssix 0 \n";
// The Member title renamed, with the feeding right (4).
constexpr const char* kNewTitle = "Deck hand";
constexpr const char* kTitleLine = "RECV GT 2 4 Deck\\Shand \n";

constexpr size_t MAIL_FILE_SIZE = 2 * ADDRESS_COUNT * MAIL_BOX_SIZE * sizeof(MAIL_DATA);
constexpr size_t GUILD_MAIL_FILE_SIZE = 2 * GUILD_BOX_COUNT * sizeof(GUILD_MAIL_DATA);

class MailAndGuild : public AddressBookScreen {
protected:
    void SetUp() override
    {
        shots = "mailguild";
        AddressBookScreen::SetUp();
    }
    // Types the text into the client's window, as UTF-8.
    static void typeText(const std::string& text)
    {
        setenv("LC_ALL", "C.UTF-8", 1);
        x11::xdo("search --onlyvisible --name Vellorin windowfocus --sync type --delay 80 '" + text + "'");
        unsetenv("LC_ALL");
    }
    static void keys(const std::string& key, int times)
    {
        x11::xdo("search --onlyvisible --name Vellorin windowfocus --sync key --repeat " + std::to_string(times) +
                 " --delay 80 " + key);
    }
    // Grabs until the box differs from before and two grabs in a row show
    // the same: the typed text drawn (a blinking caret may come and go).
    bool typedShows(const x11::Image& before, const Box& box, x11::Image& shot, const std::string& name)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x11::Image last = x11::grabScreen();
        return shows(SCREEN_WAIT_MS, shot, name, [&](const x11::Image& s) {
            bool done = changed(before, s, box) > 40 && changed(last, s, box) == 0;
            last = s;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return done;
        });
    }
    // The pixels that typing changed from empty to typed still show in
    // shot, in percent of them.
    int keptShare(const x11::Image& empty, const x11::Image& typed, const x11::Image& shot, const Box& box) const
    {
        int drawn = changed(empty, typed, box);
        int kept = pixelsIn(box, [&](int x, int y) {
            return empty.pixel(x, y) != typed.pixel(x, y) && shot.pixel(x, y) == typed.pixel(x, y);
        });
        return drawn ? kept * 100 / drawn : 0;
    }
    // Presses send and waits for the server's line holding what; a second
    // one, had the client sent it, would be there a second later.
    bool sendUntil(const std::string& what)
    {
        size_t before = count(what);
        clickAt(SEND_X, SEND_Y);
        moveTo(AWAY_X, AWAY_Y);
        bool sent = waitFor(LOG_WAIT_MS, [&] { return count(what) > before; });
        // Time for a second line, if the client sent one.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return sent;
    }
};

TEST_F(MailAndGuild, MailGroupMailAndGuildTitles)
{
    x11::Image town, shot, cards;
    if (!inTown(town))
        return;

    // The bottom bar's button opens the book on the name cards.
    clickAt(BOOK_BUTTON_X, BOOK_BUTTON_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(windowOpens(town, BOOK_LEFT, cards, "mailguild-1-book", true)) << "the address book did not open";

    // Dara's write button opens the mail window on her name.
    x11::Image book = x11::grabScreen();
    clickAt(WRITE_X, cardY(DARA_CARD));
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(windowOpens(book, WRITE_TOP, shot, "mailguild-2-write", true)) << "the mail window did not open";
    x11::Image empty = shot;

    // The first part typed shows on the text's first line.
    typeText(kFirstPart);
    x11::Image typed;
    ASSERT_TRUE(typedShows(empty, TEXT_LINE_0, typed, "mailguild-3-first-part")) << "the typed text does not show";

    // The chat line takes the focus: its caret shows there, and the mail's
    // text, drawn only while its line holds the focus, goes. A click into
    // the text area gives the focus back, the text still there.
    x11::Image beforeChat = x11::grabScreen();
    clickAt(CHAT_X, CHAT_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "mailguild-4-chat-line", [&](const x11::Image& s) {
        return changed(beforeChat, s, CHAT_LINE) > 0 && keptShare(empty, typed, s, TEXT_LINE_0) < 20;
    })) << "the chat line did not take the focus";
    clickAt(TEXT_X, TEXT_Y);
    moveTo(AWAY_X, AWAY_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "mailguild-5-text-kept",
                      [&](const x11::Image& s) { return keptShare(empty, typed, s, TEXT_LINE_0) >= 80; }))
        << "the click into the text area lost the text: " << keptShare(empty, typed, shot, TEXT_LINE_0) << "% kept";

    // The rest typed after it; the whole shows.
    typeText(kSecondPart);
    x11::Image whole;
    ASSERT_TRUE(typedShows(typed, TEXT_LINE_0, whole, "mailguild-6-whole-text")) << "the second part does not show";
    EXPECT_GE(keptShare(empty, typed, whole, TEXT_LINE_0), 80) << "the first part went";

    // Send: one "MSG" to Dara's card with the text escaped; the window
    // closes.
    ASSERT_TRUE(sendUntil("RECV MSG ")) << readAll(dir / "server.log");
    EXPECT_EQ(count("RECV MSG "), 1u) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(kDaraLine)) << readAll(dir / "server.log");
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "mailguild-7-sent", [&](const x11::Image& s) {
        return mostlyChanged(whole, s, WRITE_TOP, 60);
    })) << "the mail window did not close";

    // The group-mail button opens the mail window with the addressees'
    // window beside it, on the name cards.
    book = x11::grabScreen();
    ASSERT_FALSE(mostlyChanged(cards, book, BOOK_LEFT, 60)) << "the address book closed";
    clickAt(GROUP_BUTTON_X, GROUP_BUTTON_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(windowOpens(book, GROUP_WINDOW, shot, "mailguild-9-group", true)) << "no addressees' window";
    EXPECT_TRUE(mostlyChanged(book, shot, WRITE_TOP, 60)) << "no mail window beside it";

    // The previous group of the cards is the titles': fewer rows.
    x11::Image group = shot;
    ASSERT_TRUE(clickChanges(GROUP_PREV_X, GROUP_PREV_Y, group, GROUP_ROWS, shot, "mailguild-10-titles"));
    // The Officer chosen: its check changes.
    x11::Image titles = shot;
    ASSERT_TRUE(
        clickChanges(checkX(), checkY(OFFICER_ROW), titles, checkBox(OFFICER_ROW), shot, "mailguild-11-officer"));
    EXPECT_EQ(changed(titles, shot, checkBox(0)), 0) << "the Master was chosen too";

    // The text typed into the mail window, after a click into its text
    // area; sent as one "GML" to title 1.
    x11::Image chosen = shot;
    clickAt(TEXT_X, TEXT_Y);
    moveTo(AWAY_X, AWAY_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    typeText(kCrewMail);
    ASSERT_TRUE(typedShows(chosen, TEXT_LINE_0, shot, "mailguild-12-crew-text")) << "the group mail's text";
    ASSERT_TRUE(sendUntil("RECV GML ")) << readAll(dir / "server.log");
    EXPECT_EQ(count("RECV GML "), 1u) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(kCrewLine)) << readAll(dir / "server.log");
    EXPECT_EQ(count("RECV MSG "), 1u) << readAll(dir / "server.log");
    x11::Image crew = shot;
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "mailguild-13-group-sent", [&](const x11::Image& s) {
        return mostlyChanged(crew, s, GROUP_WINDOW, 60) && mostlyChanged(crew, s, WRITE_TOP, 60);
    })) << "the writing windows did not close";

    // The roster's tab, then its guild detail button: the guild's titles.
    book = x11::grabScreen();
    ASSERT_FALSE(mostlyChanged(cards, book, BOOK_LEFT, 60)) << "the address book closed";
    ASSERT_TRUE(clickChanges(TAB_ROSTER_X, TAB_Y, book, CARDS, shot, "mailguild-15-roster"));
    x11::Image roster = shot;
    clickAt(DETAIL_BUTTON_X, DETAIL_BUTTON_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(windowOpens(roster, DETAIL_WINDOW, shot, "mailguild-16-detail", true)) << "no guild detail window";
    x11::Image detail = shot;

    // The Member title's name replaced by typing; its feeding right's box
    // turns on.
    clickAt(titleNameX(), titleNameY(MEMBER_TITLE));
    moveTo(AWAY_X, AWAY_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    keys("BackSpace", 8);
    typeText(kNewTitle);
    ASSERT_TRUE(typedShows(detail, titleName(MEMBER_TITLE), shot, "mailguild-17-title-name")) << "the new name";
    x11::Image named = shot;
    ASSERT_TRUE(clickChanges(bitX(FEED_COLUMN), bitY(MEMBER_TITLE), named, bitBox(MEMBER_TITLE, FEED_COLUMN), shot,
                             "mailguild-18-feed-right"));
    EXPECT_EQ(changed(named, shot, bitBox(MEMBER_TITLE, FEED_COLUMN - 1)), 0) << "another right changed";

    // The change button sends one "GT" of the Member title; the server's
    // answer makes it the guild's: the name no longer in the changed
    // colour, the button gone.
    x11::Image changedRight = shot;
    clickAt(CHANGE_TITLES_X, CHANGE_TITLES_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("RECV GT ") > 0; })) << readAll(dir / "server.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(count("RECV GT "), 1u) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas(kTitleLine)) << readAll(dir / "server.log");
    EXPECT_TRUE(settles(DETAIL_WINDOW, shot, "mailguild-19-titles-sent", [&](const x11::Image& s) {
        return changed(changedRight, s, titleName(MEMBER_TITLE)) > 0 && changed(changedRight, s, CHANGE_TITLES) > 0;
    })) << "the title did not become the guild's";

    // The client ended, mail.dat holds the mail to Dara as sent, and
    // guildmail.dat the group mail in each Officer's box and no other.
    x11::stop(client);
    client = 0;
    std::string bytes, where;
    ASSERT_TRUE(readSaveFile("mail.dat", MAIL_FILE_SIZE, bytes, where))
        << "no one mail.dat of the full size: " << where;
    EXPECT_EQ(where, "data/0/mail.dat ");
    std::vector<MAIL_DATA> mails(MAIL_FILE_SIZE / sizeof(MAIL_DATA));
    std::memcpy(mails.data(), bytes.data(), bytes.size());
    int toDara = 0;
    for (int box = 0; box < 2; box++)
        for (int i = 0; i < MAIL_BOX_SIZE; i++) {
            const MAIL_DATA& m = mails[((size_t)box * ADDRESS_COUNT + DARA) * MAIL_BOX_SIZE + i];
            if (std::strcmp(m.body, kDaraMail) != 0)
                continue;
            toDara++;
            EXPECT_EQ(m.sent, 1);
            EXPECT_EQ(m.unread, 0);
            EXPECT_EQ(std::strlen(m.header), 16u) << m.header;
        }
    EXPECT_EQ(toDara, 1) << "copies of the mail to Dara";

    bytes.clear();
    where.clear();
    ASSERT_TRUE(readSaveFile("guildmail.dat", GUILD_MAIL_FILE_SIZE, bytes, where))
        << "no one guildmail.dat of the full size: " << where;
    std::vector<GUILD_MAIL_DATA> boxes(GUILD_MAIL_FILE_SIZE / sizeof(GUILD_MAIL_DATA));
    std::memcpy(boxes.data(), bytes.data(), bytes.size());
    std::vector<int> holders;
    for (const GUILD_MAIL_DATA& b : boxes) {
        if (!b.used)
            continue;
        for (const MAIL_DATA& m : b.mails)
            if (std::strcmp(m.body, kCrewMail) == 0) {
                holders.push_back(b.memberKey);
                EXPECT_EQ(m.sent, 1);
            }
    }
    std::sort(holders.begin(), holders.end());
    EXPECT_EQ(holders, std::vector<int>(std::begin(kOfficerKeys), std::end(kOfficerKeys)));
}

}   // namespace
