// The address book and the mail reading window played in the real client
// against demo.script (its social lines: six name cards and a seventh, a
// guild of 150, three unread mails from Dara, two from Eska, a mini mail
// each from Nora and Olek). The new-mail icon blinks after the log-in; the
// bottom bar's button opens the book; the three tabs, the two views and
// the sort key change what it shows and give back the same cards; Dara's
// history button opens her mails, read one by one, and the icon opens the
// rest until it stops blinking; Bert's card is deleted through the
// confirmation (Yes only with Ctrl held); a right click on Dara's card asks
// for her profile. After the client has ended, mail.dat holds the mails
// read. Every step is judged on the screen, every line the client sends is
// read back from the server's log as written.
#include "address_book.h"

#include <algorithm>
#include <cstring>

#include "core/mail.h"
#include "core/records.h"

namespace {

using namespace road;

// The status panel's new-mail icon.
constexpr Box MAIL_ICON = {51, 41, 87, 61};
constexpr int MAIL_ICON_X = 69, MAIL_ICON_Y = 51;

// The view's and the sort key's arrows.
constexpr int VIEW_NEXT_X = at(BOOK_X, 133), VIEW_Y = at(BOOK_Y, 39);
constexpr int SORT_PREV_X = at(BOOK_X, 28), SORT_NEXT_X = at(BOOK_X, 133), SORT_Y = at(BOOK_Y, 58);
// A card's place, and a point of its frame beside its buttons.
constexpr int CARD_H = 87;
constexpr int cardTop(int k) { return CARDS.y1 + CARD_H * k; }
constexpr int FRAME_X = at(BOOK_X, 100);
constexpr int frameY(int k) { return BOOK_Y + 85 + 87 * k; }

// The mail reading window at (383, 71): its whole, its ten body lines, its
// number and header, its previous button.
constexpr int MAIL_X = 383, MAIL_Y = 71;
constexpr Box MAIL_WINDOW = {MAIL_X, MAIL_Y, 640, MAIL_Y + 223};
constexpr Box MAIL_TEXT = {MAIL_X + 20, MAIL_Y + 48, MAIL_X + 230, MAIL_Y + 176};
constexpr Box MAIL_LINE_0 = {MAIL_X + 24, MAIL_Y + 51, MAIL_X + 200, MAIL_Y + 64};
constexpr Box MAIL_FOOT = {MAIL_X + 34, MAIL_Y + 178, MAIL_X + 230, MAIL_Y + 200};
constexpr int MAIL_PREV_X = at(MAIL_X, 24), MAIL_PREV_Y = at(MAIL_Y, 189);

constexpr size_t MAIL_FILE_SIZE = 2 * ADDRESS_COUNT * MAIL_BOX_SIZE * sizeof(MAIL_DATA);

// The confirmation box at (209, 159) and its Yes.
constexpr Box CONFIRM = {209, 159, 431, 321};
constexpr int YES_X = 287, YES_Y = 297;

// The demo's mails: Dara's three and Eska's two, newest first.
constexpr int DARA = 0, ESKA = 1, BERT = 3;
constexpr const char* kDaraHeaders[] = {"2026/12/22 07:05", "2026/12/21 18:40", "2026/12/20 09:15"};
constexpr const char* kEskaHeaders[] = {"2026/12/23 16:55", "2026/12/21 12:30"};

class AddressBook : public AddressBookScreen {
protected:
    void SetUp() override
    {
        shots = "address";
        TownPeople::SetUp();
    }
    static void rightClickAt(int x, int y)
    {
        x11::xdo("search --onlyvisible --name Vellorin mousemove --window %1 " + std::to_string(x) + " " +
                 std::to_string(y) + " click 3");
    }
    // A left click with Ctrl held, as a person holds it.
    static void ctrlClickAt(int x, int y)
    {
        moveTo(x, y);
        auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
        x11::xdo("search --onlyvisible --name Vellorin windowfocus --sync keydown ctrl");
        pause();
        x11::xdo("click 1");
        pause();
        x11::xdo("keyup ctrl");
        moveTo(AWAY_X, AWAY_Y);
    }
    std::vector<uint32_t> lookOf(const x11::Image& s, const Box& box) const
    {
        std::vector<uint32_t> px;
        pixelsIn(box, [&](int x, int y) {
            px.push_back(s.pixel(x, y));
            return false;
        });
        return px;
    }
    // Pixels of card from in before that differ from card to in after: 0
    // when the card moved there.
    int cardMoved(const x11::Image& before, const x11::Image& after, int from, int to) const
    {
        Box card{CARDS.x1, cardTop(from), CARDS.x2, cardTop(from) + CARD_H};
        int dy = cardTop(to) - cardTop(from);
        return pixelsIn(card, [&](int x, int y) { return before.pixel(x, y) != after.pixel(x, y + dy); });
    }
    // The icon blinks: its look changes and comes back. Its two looks, and
    // the longest either held.
    bool iconBlinks(std::vector<uint32_t>& a, std::vector<uint32_t>& b, Clock::duration& held)
    {
        x11::Image shot;
        a = lookOf(x11::grabScreen(), MAIL_ICON);
        b.clear();
        auto changedAt = Clock::now();
        held = {};
        return shows(SCREEN_WAIT_MS, shot, "address-1-mail-icon", [&](const x11::Image& s) {
            std::vector<uint32_t> look = lookOf(s, MAIL_ICON);
            if (b.empty() && look != a) {
                b = look;
                changedAt = Clock::now();
            } else if (!b.empty() && look != b) {
                held = Clock::now() - changedAt;
                return look == a;
            }
            return false;
        });
    }
    // The icon holds one of its looks three times as long as a blink held
    // it, four seconds at least: it no longer blinks.
    bool iconStill(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, Clock::duration blink)
    {
        x11::Image shot;
        std::vector<uint32_t> held;
        auto since = Clock::now();
        auto enough = std::max<Clock::duration>(std::chrono::seconds(4), 3 * blink);
        return shows(SCREEN_WAIT_MS, shot, "address-9-no-mail-icon", [&](const x11::Image& s) {
            std::vector<uint32_t> look = lookOf(s, MAIL_ICON);
            if (look != held || (look != a && look != b)) {
                held = look;
                since = Clock::now();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return Clock::now() - since > enough;
        });
    }
    // One more mail read in the open reading window: its previous button
    // shows the next newer mail, whose text and number differ.
    bool newerMail(x11::Image& shot, const std::string& name)
    {
        x11::Image before = x11::grabScreen();
        return clickChanges(MAIL_PREV_X, MAIL_PREV_Y, before, MAIL_TEXT, shot, name) &&
               changed(before, shot, MAIL_FOOT) > 0;
    }
    // The icon opens the reading window on the next partner with unread
    // mail: the window's text changes and holds still.
    bool nextByIcon(x11::Image& shot, const std::string& name)
    {
        x11::Image before = x11::grabScreen();
        return clickChanges(MAIL_ICON_X, MAIL_ICON_Y, before, MAIL_TEXT, shot, name);
    }
    // The client's mail.dat (in its save slot's folder under data/): its
    // two characters' boxes of sixty cards; the file's path in where.
    bool readMailFile(std::vector<MAIL_DATA>& mails, std::string& where)
    {
        std::string bytes;
        if (!readSaveFile("mail.dat", MAIL_FILE_SIZE, bytes, where))
            return false;
        mails.resize(MAIL_FILE_SIZE / sizeof(MAIL_DATA));
        std::memcpy(mails.data(), bytes.data(), bytes.size());
        return true;
    }
};

TEST_F(AddressBook, TabsViewsSortMailDeleteAndProfile)
{
    x11::Image town, shot, cards;
    if (!inTown(town))
        return;

    // The new-mail icon blinks on the status panel.
    std::vector<uint32_t> iconA, iconB;
    Clock::duration blink{};
    ASSERT_TRUE(iconBlinks(iconA, iconB, blink)) << "the new-mail icon does not blink";

    // The bottom bar's button opens the book on the name cards.
    clickAt(BOOK_BUTTON_X, BOOK_BUTTON_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(windowOpens(town, BOOK_LEFT, cards, "address-2-book", true)) << "the address book did not open";

    // The roster and the mini-mail book show other pages; the name cards'
    // tab shows the same cards again.
    ASSERT_TRUE(clickChanges(TAB_ROSTER_X, TAB_Y, cards, CARDS, shot, "address-3-roster"));
    x11::Image roster = shot;
    ASSERT_TRUE(clickChanges(TAB_MINI_X, TAB_Y, roster, CARDS, shot, "address-3-mini-mail"));
    clickAt(TAB_CARDS_X, TAB_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(showsAgain(cards, BOOK_LEFT, shot, "address-3-cards-again")) << "the name cards did not come back";

    // The list view shows rows where the cards stood; the detail view the
    // same cards again.
    ASSERT_TRUE(clickChanges(VIEW_NEXT_X, VIEW_Y, cards, CARDS, shot, "address-4-list"));
    clickAt(VIEW_NEXT_X, VIEW_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(showsAgain(cards, BOOK_LEFT, shot, "address-4-detail-again")) << "the detail view did not come back";

    // The next sort key (the guild texts) orders the cards otherwise, Mira's
    // empty one first and Bert's second; the previous one (the names) gives
    // back the first order.
    x11::keepImage(cards, "address-5-sort-before");
    ASSERT_TRUE(clickChanges(SORT_NEXT_X, SORT_Y, cards, CARDS, shot, "address-5-sort-after"));
    EXPECT_GT(changedShare(cards, shot, CARDS), 5) << "the cards' order did not change";
    EXPECT_EQ(cardMoved(cards, shot, BERT_CARD, 1), 0) << "Bert's card did not follow Mira's empty guild text";
    clickAt(SORT_PREV_X, SORT_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(showsAgain(cards, BOOK_LEFT, shot, "address-5-sort-back")) << "the name order did not come back";

    // Dara's history button opens her mails on the oldest unread one; the
    // previous button shows the two newer ones.
    x11::Image book = x11::grabScreen();
    clickAt(HISTORY_X, cardY(DARA_CARD));
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(windowOpens(book, MAIL_WINDOW, shot, "address-6-dara-3", true)) << "the mail window did not open";
    int plain = 0;
    mainColour(shot, MAIL_LINE_0, &plain);
    EXPECT_LT(plain, 97) << "no text on the mail's first line";
    ASSERT_TRUE(newerMail(shot, "address-6-dara-2")) << "the second mail did not show";
    ASSERT_TRUE(newerMail(shot, "address-6-dara-1")) << "the newest mail did not show";

    // The icon opens Eska's oldest unread mail, the previous button her
    // newer one; then Nora's and Olek's mini mail, one press each.
    ASSERT_TRUE(nextByIcon(shot, "address-7-eska-2")) << "the icon did not open Eska's mail";
    ASSERT_TRUE(newerMail(shot, "address-7-eska-1")) << "Eska's newer mail did not show";
    ASSERT_TRUE(nextByIcon(shot, "address-8-nora")) << "the icon did not open the first mini mail";
    ASSERT_TRUE(nextByIcon(shot, "address-8-olek")) << "the icon did not open the second mini mail";
    ASSERT_TRUE(iconStill(iconA, iconB, blink)) << "the new-mail icon still blinks";

    // Bert's delete button asks (the confirmation closes the book and the
    // reading window); Yes without Ctrl does nothing, with Ctrl it sends
    // "DAB" of his card. The book opened again shows his card gone.
    x11::Image beforeDelete = x11::grabScreen();
    clickAt(DELETE_X, cardY(BERT_CARD));
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(windowOpens(beforeDelete, CONFIRM, shot, "address-10-confirm", true)) << "no confirmation";
    clickAt(YES_X, YES_Y);
    moveTo(AWAY_X, AWAY_Y);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(count("RECV DAB "), 0u) << readAll(dir / "server.log");
    EXPECT_EQ(changed(shot, x11::grabScreen(), CONFIRM), 0) << "the confirmation closed without Ctrl";
    x11::Image asking = x11::grabScreen();
    ctrlClickAt(YES_X, YES_Y);
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("RECV DAB ") > 0; })) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas("RECV DAB " + std::to_string(BERT) + " \n")) << readAll(dir / "server.log");
    ASSERT_TRUE(shows(SCREEN_WAIT_MS, shot, "address-11-answered", [&](const x11::Image& s) {
        return mostlyChanged(asking, s, CONFIRM, 60);
    })) << "the confirmation did not close";
    x11::Image field = x11::grabScreen();
    clickAt(BOOK_BUTTON_X, BOOK_BUTTON_Y);
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(windowOpens(field, BOOK_LEFT, shot, "address-12-book-again", true)) << "the book did not open";
    EXPECT_EQ(cardMoved(cards, shot, DARA_CARD, 0), 0) << "Dara's card is not the first";
    EXPECT_EQ(cardMoved(cards, shot, DARA_CARD + 1, 1), 0) << "Eska's card is not the second";

    // A right click on the first card's frame (Dara now) asks for her
    // profile.
    rightClickAt(FRAME_X, frameY(0));
    moveTo(AWAY_X, AWAY_Y);
    ASSERT_TRUE(waitFor(LOG_WAIT_MS, [&] { return count("RECV PRD ") > 0; })) << readAll(dir / "server.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(count("RECV PRD "), 1u) << readAll(dir / "server.log");
    EXPECT_TRUE(logHas("RECV PRD 0 " + std::to_string(DARA) + " \n")) << readAll(dir / "server.log");
    EXPECT_EQ(count("RECV DAB "), 1u) << readAll(dir / "server.log");

    // The client ended, its mail.dat holds Dara's and Eska's mails read.
    x11::stop(client);
    client = 0;
    std::vector<MAIL_DATA> mails;
    std::string where;
    ASSERT_TRUE(readMailFile(mails, where)) << "not one mail.dat of the full size: " << where;
    EXPECT_EQ(where, "data/0/mail.dat ");
    auto mail = [&](int box, int entry, int i) -> const MAIL_DATA& {
        return mails[((size_t)box * ADDRESS_COUNT + entry) * MAIL_BOX_SIZE + i];
    };
    int box = mail(1, DARA, 0).header[0] ? 1 : 0;
    for (int i = 0; i < 3; i++) {
        EXPECT_STREQ(mail(box, DARA, i).header, kDaraHeaders[i]);
        EXPECT_EQ(mail(box, DARA, i).unread, 0) << "Dara's mail " << i;
        EXPECT_EQ(mail(box, DARA, i).sent, 0);
    }
    for (int i = 0; i < 2; i++) {
        EXPECT_STREQ(mail(box, ESKA, i).header, kEskaHeaders[i]);
        EXPECT_EQ(mail(box, ESKA, i).unread, 0) << "Eska's mail " << i;
    }
    EXPECT_EQ(mail(box, DARA, 3).header[0], 0);
}

}   // namespace
