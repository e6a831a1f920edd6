// The mail reading window as the game installs it, run by the window
// manager: the mail it opens on for each kind of partner, stepping through
// the ten slots, what it shows of a mail, the read mark and the mail file,
// the partner's face, and the hud's new-mail icon that opens it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/charslot.h"
#include "core/guild.h"
#include "core/mail.h"
#include "core/records.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "ui/hud.h"
#include "draw_order.h"
#include "windows/character/char_support.h"
#include "windows/social/mailread.h"

namespace {

// Each test puts mails into the global boxes of an address card, a guild member or a mini-mail
// sender, opens the window on that partner and lets a frame draw. It then reads the result from
// the controls' text, the queued sprites, the unread marks in memory or the saved file. The three
// kinds keep their mails in different arrays, which unreadOf and entryOf hide from the tests. The
// newest mail is in slot 0, and a frame must pass after a press before the texts are read.
constexpr int CARD = 5, MEMBER = 7, MEMBER_KEY = 70, SENDER = 3;

class MailRead : public CharWindowTest {
protected:
    void SetUp() override
    {
        CharWindowTest::SetUp();
        initSaveData();
        // The tests read mailBox[0], guildMailBox[0] and data/0/mail.dat, all of which depend on
        // this slot number.
        charSlotNo = 0;
        for (int i = 0; i < ADDRESS_COUNT; i++)
            addressBookOrder[i] = i;
        addressBook[CARD].used = 1;
        // Face numbers are 240000 plus the partner's index, and 240099 for the player, so a face
        // taken from the wrong record shows up as a wrong number.
        addressBook[CARD].valueA7 = 240005;
        std::strcpy(addressBook[CARD].name, "Card");
        guildMembers[MEMBER].used = 1;
        guildMembers[MEMBER].memberKey = MEMBER_KEY;
        guildMembers[MEMBER].memberValueE = 240007;
        std::strcpy(guildMembers[MEMBER].memberName, "Member");
        miniMailSenders[SENDER].used = 1;
        miniMailSenders[SENDER].number2 = 240003;
        std::strcpy(miniMailSenders[SENDER].name, "Sender");
        playerStatus.valueD16 = 240099;
    }

    // Fills the partner's ten mails (received, read, body "mail i"); the
    // guild member gets its box.
    static void fillBox(int kind)
    {
        // A new mail goes into slot 0 and moves the others down, so filling from 9 to 0 leaves
        // "mail i" in slot i.
        for (int i = MAIL_BOX_SIZE - 1; i >= 0; i--) {
            std::string body = "mail " + std::to_string(i);
            if (kind == MAIL_KIND_CARD)
                addMail(CARD, 0, "2026/12/27 18:00", body.c_str());
            else if (kind == MAIL_KIND_GUILD)
                addGuildMail(MEMBER_KEY, 0, "2026/12/27 18:00", body.c_str());
            else
                pushMiniMail(SENDER, 0, "2026/12/27 18:00", body.c_str());
        }
        // All are marked read, so a test starts with none unread and sets only the marks it wants.
        for (int i = 0; i < MAIL_BOX_SIZE; i++)
            *unreadOf(kind, i) = 0;
    }

    // Points into the live box, so tests can both set and check the mark. For a guild member the
    // box is looked up by key and must already have been made by a first mail.
    static uint8_t* unreadOf(int kind, int i)
    {
        if (kind == MAIL_KIND_CARD)
            return &mailBox[0][CARD][i].unread;
        if (kind == MAIL_KIND_GUILD)
            return &guildMailBox[0][getGuildMailBoxIndex(MEMBER_KEY)].mails[i].unread;
        return &miniMailHistory[SENDER][i].unread;
    }

    // The window takes the member's index, 7, whereas the mail functions take the key, 70.
    static int entryOf(int kind) { return kind == MAIL_KIND_CARD ? CARD : kind == MAIL_KIND_GUILD ? MEMBER : SENDER; }

    // Opens the window on the partner and draws one frame.
    static WINDOW* open(int kind)
    {
        // The frame after the opening fills the texts and marks the shown mail read. The opening
        // sounds are dropped; a window that did not open comes back as null.
        openMailReadWindow(kind, entryOf(kind));
        WINDOW* w = waitOpen(WINDOW_MAIL_READ);
        if (w)
            frame();
        played();
        return w;
    }

    static std::string number(WINDOW* w) { return text(w, MRW_NUMBER); }

    // The sprites queued at the face's place and priority in the last frame.
    static std::vector<int> faceSprites(WINDOW* w)
    {
        std::vector<int> out;
        for (int i = 0; i < dispCount; i++) {
            const DISP_ENTRY& d = dispList[i];
            // Place, palette flag and priority pick out the face layer without looking at the
            // picture number. The result is in queue order: the frame 245042, then the face.
            if (d.x == w->x + 202 && d.y == w->y + 216 && (d.attr.drawFlags & DRAW_BASE_PALETTE) &&
                dispSortKeys[i].prio == 223)
                out.push_back(d.bmpNo);
        }
        return out;
    }
};

// The oldest unread mail is the unread one with the highest index: marks on 0 to 3 open index 3,
// shown as " 4/10", and marks on 0 and 9 open "10/10". With none unread the newest is shown.
TEST_F(MailRead, OpensOnTheOldestUnreadMailOfEachKind)
{
    struct Case {
        int kind;
        std::vector<int> unread;
        const char* shown;
    } cases[] = {
        {MAIL_KIND_CARD, {0, 1, 2, 3}, " 4/10"}, {MAIL_KIND_CARD, {}, " 1/10"},
        {MAIL_KIND_CARD, {0, 9}, "10/10"},       {MAIL_KIND_GUILD, {1, 4}, " 5/10"},
        {MAIL_KIND_MINI, {0, 1, 2, 3}, " 4/10"}, {MAIL_KIND_MINI, {}, " 1/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + (int)c.unread.size());
        // Ten new mails push out the ten of an earlier case of the same kind.
        fillBox(c.kind);
        for (int i : c.unread)
            *unreadOf(c.kind, i) = 1;
        WINDOW* w = open(c.kind);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(number(w), c.shown);
        std::string body = "mail " + std::to_string(mailReadWindow.mailReadIndex);
        EXPECT_EQ(text(w, MRW_LINE), body);
        closeWindowGroup(WG_OWN);
    }
}

// No guild mail was added, so the member's key has no box. The window must still open, with the
// name but no header, text or face.
TEST_F(MailRead, GuildMemberWithoutBoxShowsOnlyTheName)
{
    WINDOW* w = open(MAIL_KIND_GUILD);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(number(w), " 1/10");
    EXPECT_STREQ(text(w, MRW_NAME), "Member");
    EXPECT_STREQ(text(w, MRW_HEADER), "");
    for (int i = 0; i < MAIL_READ_LINES; i++)
        EXPECT_STREQ(text(w, MRW_LINE + i), "");
    hover(w, MRW_BACKDROP);
    EXPECT_TRUE(faceSprites(w).empty());
}

// From slot 0, previous goes to slot 9, and next from slot 9 comes back to 0.
TEST_F(MailRead, PreviousAndNextWrapThroughTheTenSlots)
{
    fillBox(MAIL_KIND_CARD);
    WINDOW* w = open(MAIL_KIND_CARD);
    ASSERT_NE(w, nullptr);
    struct Step {
        int control;
        const char* shown;
    } steps[] = {
        {MRW_PREV, "10/10"}, {MRW_PREV, " 9/10"}, {MRW_NEXT, "10/10"}, {MRW_NEXT, " 1/10"}, {MRW_NEXT, " 2/10"},
    };
    for (const Step& s : steps) {
        click(w, s.control);
        EXPECT_EQ(played(), std::vector<int>{51});
        frame();
        EXPECT_EQ(number(w), s.shown);
    }
    // The pressed graphic on the press, the hovered one after.
    click(w, MRW_PREV);
    EXPECT_EQ(graphic(w, MRW_PREV), 243031);
    hover(w, MRW_PREV);
    EXPECT_EQ(graphic(w, MRW_PREV), 243032);
}

// The header is shown from behind its first slash: "a/b/c" gives "b/c", and one without a slash
// gives nothing. Received mail is drawn in colour 4, sent mail in colour 0.
TEST_F(MailRead, ShowsHeaderBodyNameAndColourOfTheMail)
{
    struct Case {
        int kind, sent;
        const char* header;
        const char* body;
        const char* shownHeader;
        const char* name;
        int color;
    } cases[] = {
        {MAIL_KIND_CARD, 0, "2026/12/27 18:00", "hello", "12/27 18:00", "Card", 4},
        {MAIL_KIND_CARD, 1, "2026/12/27 18:00", "mine", "12/27 18:00", "Card", 0},
        {MAIL_KIND_GUILD, 0, "no slash here", "guild", "", "Member", 4},
        {MAIL_KIND_MINI, 1, "a/b/c", "mini", "b/c", "Sender", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        if (c.kind == MAIL_KIND_CARD)
            addMail(CARD, c.sent, c.header, c.body);
        else if (c.kind == MAIL_KIND_GUILD)
            addGuildMail(MEMBER_KEY, c.sent, c.header, c.body);
        else
            pushMiniMail(SENDER, c.sent, c.header, c.body);
        // Opens on the mail just added, in slot 0. The card's earlier mail was marked read when
        // shown, so it does not draw the second opening to itself.
        WINDOW* w = open(c.kind);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(text(w, MRW_HEADER), c.shownHeader);
        EXPECT_STREQ(text(w, MRW_LINE), c.body);
        EXPECT_STREQ(text(w, MRW_NAME), c.name);
        for (int i = 0; i < MAIL_READ_LINES; i++)
            EXPECT_EQ(textColor(w, MRW_LINE + i), c.color) << i;
        closeWindowGroup(WG_OWN);
    }
}

// The letter and 13 characters take 1 + 26 = 27 columns, and another would need 29. The nine lines
// after it hold 14 characters each, 28 columns, so 279 of the 299 bytes are shown.
TEST_F(MailRead, LongBodyShowsItsFirstTenLinesWrappedWhole)
{
    // 299 bytes: one letter, then two-byte characters; 28 columns a line.
    std::string body = "a";
    for (int i = 0; i < 149; i++)
        body += "\xB0\xA1";
    addMail(CARD, 0, "h", body.c_str());
    WINDOW* w = open(MAIL_KIND_CARD);
    ASSERT_NE(w, nullptr);
    std::string first = "a";
    for (int i = 0; i < 13; i++)
        first += "\xB0\xA1";
    EXPECT_EQ(text(w, MRW_LINE), first);   // 27 columns: the next character does not fit
    for (int i = 1; i < MAIL_READ_LINES; i++)
        EXPECT_EQ(std::strlen(text(w, MRW_LINE + i)), 28u) << i;
}

TEST_F(MailRead, ShownMailIsMarkedReadAndTheNextOpeningWritesIt)
{
    fillBox(MAIL_KIND_CARD);
    for (int i = 0; i < 4; i++)
        *unreadOf(MAIL_KIND_CARD, i) = 1;
    WINDOW* w = open(MAIL_KIND_CARD);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(mailBox[0][CARD][3].unread, 0);
    EXPECT_EQ(mailBox[0][CARD][2].unread, 1);
    // The file is the mailBox array as it lies in memory, so a card's mails start at its index
    // times ten records. The byte read at each record's start is the unread mark.
    const size_t at = (size_t)CARD * MAIL_BOX_SIZE * sizeof(MAIL_DATA);
    std::string file = readFile("data/0/mail.dat");
    ASSERT_EQ(file.size(), sizeof mailBox);
    EXPECT_EQ(file[at + 3 * sizeof(MAIL_DATA)], 1);   // written on opening, before it was shown

    click(w, MRW_CLOSE);
    frame();
    ASSERT_EQ(findOpenWindow(WINDOW_MAIL_READ), nullptr);
    w = open(MAIL_KIND_CARD);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(number(w), " 3/10");
    // The second opening saves what the first one marked: mail 3 is now read in the file, while
    // mail 2, only now shown, is still unread there.
    file = readFile("data/0/mail.dat");
    EXPECT_EQ(file[at + 3 * sizeof(MAIL_DATA)], 0);
    EXPECT_EQ(file[at + 2 * sizeof(MAIL_DATA)], 1);
}

TEST_F(MailRead, HoveringShowsThePartnersOrOwnFaceOnItsFrame)
{
    struct Case {
        int kind, sent;
        std::vector<int> sprites;
    } cases[] = {
        {MAIL_KIND_CARD, 0, {245042, 240005}},
        {MAIL_KIND_CARD, 1, {245042, 240099}},
        {MAIL_KIND_GUILD, 0, {245042, 240007}},
        {MAIL_KIND_MINI, 0, {245042, 240003}},
    };
    GraphicsByNumber named;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.sent);
        if (c.kind == MAIL_KIND_CARD)
            addMail(CARD, c.sent, "h", "b");
        else if (c.kind == MAIL_KIND_GUILD)
            addGuildMail(MEMBER_KEY, c.sent, "h", "b");
        else
            pushMiniMail(SENDER, c.sent, "h", "b");
        WINDOW* w = open(c.kind);
        ASSERT_NE(w, nullptr);
        // The queue is emptied so that only sprites from the hover that follows are counted.
        dispCount = 0;
        hover(w, MRW_BACKDROP);
        EXPECT_EQ(faceSprites(w), c.sprites);
        // An empty slot shows nothing.
        click(w, MRW_PREV);
        // Previous from slot 0 went round to slot 9, which no case fills, so there is no sender to
        // draw.
        dispCount = 0;
        hover(w, MRW_BACKDROP);
        EXPECT_TRUE(faceSprites(w).empty());
        closeWindowGroup(WG_OWN);
    }
}

TEST_F(MailRead, ReplyOpensTheWritingWindow)
{
    addMail(CARD, 0, "h", "b");
    WINDOW* w = open(MAIL_KIND_CARD);
    ASSERT_NE(w, nullptr);
    click(w, MRW_REPLY);
    std::vector<int> sounds = played();   // the opening's own sound besides
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 51), sounds.end());
    EXPECT_NE(waitOpen(WINDOW_MAIL_WRITE), nullptr);
}

TEST_F(MailRead, NewMailIconOpensOnTheFirstUnreadMail)
{
    fillBox(MAIL_KIND_MINI);
    *unreadOf(MAIL_KIND_MINI, 6) = 1;
    *unreadOf(MAIL_KIND_MINI, 2) = 1;
    WINDOW* panel = openWindow(WINDOW_STATUS_LARGE);
    ASSERT_NE(panel, nullptr);
    // The update sets mailIconOn from the unread marks, so it must run before the icon is pressed.
    update(panel);
    ASSERT_EQ(hudWindows.mailIconOn, 1);
    EXPECT_EQ(handle(panel, SP_MAIL, MF_OVER | MF_LEFT_DOWN), 1);
    WINDOW* w = waitOpen(WINDOW_MAIL_READ);
    ASSERT_NE(w, nullptr);
    frame();
    // The press names no partner; the icon itself has to find the kind, the sender and the mail.
    // Of the unread mails 6 and 2 it takes the older, 6, shown as " 7/10".
    EXPECT_EQ(mailReadWindow.mailReadKind, MAIL_KIND_MINI);
    EXPECT_EQ(mailReadWindow.mailReadEntry, SENDER);
    EXPECT_EQ(number(w), " 7/10");
    EXPECT_STREQ(text(w, MRW_NAME), "Sender");
    EXPECT_EQ(miniMailHistory[SENDER][6].unread, 0);
}

}   // namespace
