// The mail writing windows as the game installs them, run by the window
// manager: the lines each kind of mail sends and the copies kept, the
// refusals, the pet mail button by the player's state, the text kept per
// partner, the focus given back after the chat line had it, and the pet
// mail's item lock on every way out.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/charslot.h"
#include "core/gamedata.h"
#include "core/guild.h"
#include "core/mail.h"
#include "core/proc.h"
#include "core/records.h"
#include "core/socialdata.h"
#include "core/tokens.h"
#include "field/player.h"
#include "net/rpc.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "windows/character/item_fixture.h"
#include "windows/character/itemslots.h"
#include "windows/social/groupmail.h"
#include "windows/social/mailread.h"
#include "windows/social/mailwrite.h"

namespace {

// The tests open the writer on a partner, type into the shared edit field and press the window's
// buttons. They then check the exact protocol line, the sound, the copy kept in the mail box and
// the window's state. Partner, pet choice and item are in mailTarget, and a text kept after
// closing is in savedMailTarget. Both are global, so cases close their windows or clear the state
// between rounds. Pet mail also locks an item slot, and mailTarget.itemSlot and itemSlotLock must
// change together.
constexpr int CARD = 3, MEMBER = 4, SENDER = 2;
// Guild lines and guild mail boxes use this key, while the window is opened with the member's
// index.
constexpr int MEMBER_KEY = 901;
constexpr int SLOT = 12;
constexpr int FIELD_WARP = 251;

class MailWrite : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        windowSaveTbl[WINDOW_ITEMS].x = 0;
        windowSaveTbl[WINDOW_ITEMS].y = 200;
        card(CARD, "Anna");
        member(MEMBER, MEMBER_KEY, 2, "Guildy");
        // The bar in the name makes the mini mail's line show whether the name is escaped.
        sender(SENDER, 444, "Mi|ni");
    }

    // The record is reset first, so nothing from an earlier case stays in it; a name too long is
    // cut to the field.
    static void card(int i, const char* name, int server = 1)
    {
        ADDRESS_DATA& a = addressBook[i];
        a = ADDRESS_DATA{};
        a.used = 1;
        a.online = (int16_t)server;
        std::snprintf(a.name, sizeof a.name, "%s", name);
    }
    static void member(int i, int key, int title, const char* name)
    {
        GUILD_MEMBER& m = guildMembers[i];
        m = GUILD_MEMBER{};
        m.used = 1;
        m.memberKey = key;
        // The title number ties the member to guildTitles, and mail to a whole title is addressed
        // as 1024 plus this number.
        m.memberNo = title;
        m.memberValueC = 1;
        std::snprintf(m.memberName, sizeof m.memberName, "%s", name);
    }
    static void sender(int i, int id, const char* name)
    {
        MINI_MAIL_SENDER& s = miniMailSenders[i];
        s = MINI_MAIL_SENDER{};
        s.used = 1;
        s.senderId = id;
        std::snprintf(s.name, sizeof s.name, "%s", name);
    }
    // A pet in slot i that may carry mail (or not).
    static void pet(int i, bool mail, const char* name = "Pochi")
    {
        PET_DATA& p = petTable[i];
        p = PET_DATA{};
        p.used = 1;
        p.techs[0].used = 1;
        // Technique 8903 is what lets a pet carry mail; with 100 the pet exists but is not
        // counted.
        p.techs[0].valueT2 = (int16_t)(mail ? 8903 : 100);
        std::snprintf(p.name, sizeof p.name, "%s", name);
        // The window finds its pets through petOrder, so the order must be rebuilt after each
        // change to petTable.
        makePetOrder(petTable, petOrder, PET_SLOT_COUNT);
    }

    // With a group the second window must also have arrived before the test goes on. Sounds and
    // lines of the opening are dropped, so a test reads only its own.
    static WINDOW* openWriter(int kind, int entry, int group = 0)
    {
        openMailWriteWindow(kind, entry, group);
        tick(2);   // an open one closes first
        WINDOW* w = arrive(WINDOW_MAIL_WRITE);
        if (group)
            arrive(WINDOW_GROUP_MAIL);
        tick();
        heard();
        sent();
        return w;
    }

    // One frame with the mouse on control i of window id.
    static void on(int id, int i, int events = MOUSE_LEFT_DOWN)
    {
        WINDOW* w = findOpenWindow(id);
        // The ASSERT leaves only this helper; the test runs on without the press.
        ASSERT_NE(w, nullptr) << id;
        const CONTROL& c = w->controls[i];
        at(w->x + c.x + 1, w->y + c.y + 1, events);
        // The pointer is parked off the screen so that later frames do not hover over the control.
        mouse.x = mouse.y = -100;
    }
    static bool isOpen(int id) { return findOpenWindow(id) != nullptr; }
    // Whole frames until the window is open (bounded).
    static WINDOW* arrive(int id)
    {
        // Thirty frames at most, so a window that never opens gives null instead of hanging the
        // test.
        for (int f = 0; f < 30 && !findOpenWindow(id); f++)
            tick();
        return findOpenWindow(id);
    }
    static const char* label(const WINDOW* w, int i) { return static_cast<CTL_TEXT_DATA*>(w->controls[i].data)->text; }
    static bool shown(int id, int i) { return active(findOpenWindow(id), i); }
    // Reads the edit buffer itself, which keeps its text even while another field has the
    // keyboard.
    static std::string typed() { return mailWriteWindow.mailEdit.text; }

    // The text as it goes on the line: escaped, then as the protocol writes it.
    static std::string onLine(const char* escaped)
    {
        // The encoded argument's last character is cut off, as the expected lines are built from
        // the bare text.
        std::string arg = encodeStrArg(escaped);
        return arg.substr(0, arg.size() - 1);
    }

    // Goes the way the player does, through the pet mail button of an open writer, which is shown
    // only when a pet can carry mail. It therefore puts such a pet in slot 1 first, replacing what
    // was there.
    static WINDOW* openPetMail(int kind = MAIL_KIND_CARD, int entry = CARD)
    {
        pet(1, true, "Pochi");
        openWriter(kind, entry);
        on(WINDOW_MAIL_WRITE, MWW_PET_MAIL);
        WINDOW* w = arrive(WINDOW_PET_MAIL);
        tick(2);
        heard();
        return w;
    }

    // An item carried onto the pet mail's slot and let go there.
    static void dropOnSlot(int slot)
    {
        WINDOW* w = findOpenWindow(WINDOW_PET_MAIL);
        ASSERT_NE(w, nullptr);
        // The drag is started directly instead of with the mouse, then the slot is given the drop
        // event. Cancelling afterwards leaves no drag behind, even when the slot refused the item.
        ASSERT_EQ(beginItemDrag(slot, 1), 1);
        handle(w, PMW_ITEM_SLOT, MF_OVER | MF_PICKUP_INSIDE);
        cancelDrag();
    }
};

// A comma goes out as \c and a bar as \z. The mini mail's fields are escaped one by one and then
// the whole: Mi|ni becomes Mi\zni and then Mi\yzni. Mail to titles 2 and 5 sends one line for each
// title, 1026 and 1029, though three members get it.
TEST_F(MailWrite, EachKindSendsItsLineAndKeepsItsCopy)
{
    guildTitles[2].permissionBits = GUILD_RIGHT_ADMIT;
    guildTitles[5].permissionBits = GUILD_RIGHT_FEED;
    member(7, 902, 5, "Second");
    member(8, 903, 5, "Third");
    struct Case {
        int kind, entry, group, groupShown;
        const char* typed;
        std::vector<std::string> lines;
    } cases[] = {
        {MAIL_KIND_CARD, CARD, 0, 0, "hi, you", {line("MSG", {CARD}, onLine("hi\\c you").c_str()) + "0 "}},
        {MAIL_KIND_GUILD, MEMBER, 0, 0, "a|b", {line("GML", {MEMBER_KEY}, onLine("a\\zb").c_str()) + "0 "}},
        // The sender's name and the text escaped each, then the whole once more.
        {MAIL_KIND_MINI, SENDER, 0, 0, "a|b", {line("PRM", {}, onLine("444\\zMi\\yzni\\za\\yzb").c_str()) + "0 "}},
        {MAIL_KIND_CARD,
         0,
         1,
         GROUP_MAIL_TITLES,
         "all",
         {line("GML", {1024 + 2}, "all") + "0 ", line("GML", {1024 + 5}, "all") + "0 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.group);
        // The boxes are emptied so that entry 0 can only be the copy made by this case.
        clearAllMail();
        clearAllGuildMail();
        miniMailHistory[SENDER][0] = MINI_MAIL_ENTRY{};
        openWriter(c.kind, c.entry, c.group);
        if (c.group) {
            buildGroupMailList(c.groupShown);
            // After the list is built each row is marked chosen directly, in place of presses on
            // the group window.
            groupMailWindow.groupMailChosen = {};
            groupMailWindow.groupMailChosen.fill(1);
        }
        typeString(c.typed);
        on(WINDOW_MAIL_WRITE, MWW_SEND);
        EXPECT_EQ(sent(), c.lines);
        EXPECT_EQ(heard(), std::vector<int>{78});
        tick(2);
        EXPECT_FALSE(isOpen(WINDOW_MAIL_WRITE));
        EXPECT_FALSE(isOpen(WINDOW_GROUP_MAIL));
        // The copy: the text unescaped, marked sent, dated.
        std::vector<const char*> copies;
        std::vector<const char*> dates;
        if (c.group) {
            // One line went out for each title, but a copy is kept for each member who has it: 901
            // with title 2, 902 and 903 with title 5.
            for (int key : {MEMBER_KEY, 902, 903}) {
                const MAIL_DATA& m = guildMailBox[charSlotNo][getGuildMailBoxIndex(key)].mails[0];
                copies.push_back(m.body);
                dates.push_back(m.header);
                EXPECT_EQ(m.sent, 1);
            }
        } else if (c.kind == MAIL_KIND_CARD) {
            copies.push_back(mailBox[charSlotNo][CARD][0].body);
            dates.push_back(mailBox[charSlotNo][CARD][0].header);
        } else if (c.kind == MAIL_KIND_GUILD) {
            copies.push_back(guildMailBox[charSlotNo][getGuildMailBoxIndex(MEMBER_KEY)].mails[0].body);
            dates.push_back(guildMailBox[charSlotNo][getGuildMailBoxIndex(MEMBER_KEY)].mails[0].header);
        } else {
            copies.push_back(miniMailHistory[SENDER][0].text);
            dates.push_back(miniMailHistory[SENDER][0].date);
        }
        for (size_t i = 0; i < copies.size(); i++) {
            EXPECT_STREQ(copies[i], c.typed);
            int y = 0, mo = 0, d = 0, h = 0, mi = 0;
            EXPECT_EQ(std::sscanf(dates[i], "%4d/%2d/%2d %2d:%2d", &y, &mo, &d, &h, &mi), 5) << dates[i];
            // Five numbers would also be read from a date without leading zeros; the length of 16
            // demands the full form, such as 2026/01/02 03:04.
            EXPECT_EQ(std::strlen(dates[i]), 16u);
        }
    }
}

// A backslash is the worst case, as two rounds of escaping turn it into \yy, three bytes for one.
// With 270 typed the line carries 810 bytes for the text alone, and none may be lost, while the
// kept copy has the plain backslashes.
TEST_F(MailWrite, FullMiniMailOfEscapedBytesGoesOutWhole)
{
    openWriter(MAIL_KIND_MINI, SENDER);
    typeString(std::string(EDIT_TEXT_MAX, '\\').c_str());
    // The count comes from what the field accepted, since it may hold fewer than were typed.
    size_t n = typed().size();
    ASSERT_GE(n, 270u);
    std::string twice = "444\\zMi\\yzni\\z";
    for (size_t i = 0; i < n; i++)
        twice += "\\yy";
    on(WINDOW_MAIL_WRITE, MWW_SEND);
    EXPECT_EQ(sent(), std::vector<std::string>{line("PRM", {}, onLine(twice.c_str()).c_str()) + "0 "});
    EXPECT_EQ(std::string(miniMailHistory[SENDER][0].text), std::string(n, '\\'));
}

TEST_F(MailWrite, EmptyTextOrGroupIsRefusedAndTheWindowStays)
{
    struct Case {
        int group;
        const char* typed;
        bool chooseAll;
    } cases[] = {
        {0, "", false},        // no text
        {1, "hello", true},    // the group lists no one
        {1, "hello", false},   // listed but none chosen
        {1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + std::to_string(c.group) + std::to_string(c.chooseAll));
        // A text kept for this partner would come back at the opening and spoil the empty cases.
        savedMailTarget = MAIL_TARGET{};
        for (ADDRESS_DATA& a : addressBook)
            a = ADDRESS_DATA{};
        // Only the "none chosen" case gets a card. With chooseAll the book is empty, so choosing
        // all still chooses no one.
        if (c.group && !c.chooseAll)
            card(CARD, "Anna");
        openWriter(MAIL_KIND_CARD, CARD, c.group);
        if (c.chooseAll)
            on(WINDOW_GROUP_MAIL, GPM_CHOOSE_ALL);
        heard();
        typeString(c.typed);
        on(WINDOW_MAIL_WRITE, MWW_SEND);
        EXPECT_EQ(heard(), std::vector<int>{55});
        EXPECT_TRUE(sent().empty());
        tick(2);
        EXPECT_TRUE(isOpen(WINDOW_MAIL_WRITE));
        // A refusal must not cost the player the text: the window stays and the field is
        // unchanged.
        EXPECT_EQ(typed(), c.typed);
        closeAllWindows();
    }
}

TEST_F(MailWrite, PetMailButtonIsHiddenByTheStateTheKindOrAGroup)
{
    pet(1, true);
    struct Case {
        const char* what;
        int kind, group, proc, subState, stateFlags;
        bool shown;
    } cases[] = {
        {"card", MAIL_KIND_CARD, 0, PROC_FIELD, 0, 0, true},
        {"member", MAIL_KIND_GUILD, 0, PROC_FIELD, 0, 0, true},
        {"battle", MAIL_KIND_CARD, 0, PROC_BATTLE, 0, 0, false},
        {"warping", MAIL_KIND_CARD, 0, PROC_FIELD, FIELD_WARP, 0, false},
        {"flag 0x80", MAIL_KIND_CARD, 0, PROC_FIELD, 0, PLAYER_CARRIED, false},
        {"mini-mail sender", MAIL_KIND_MINI, 0, PROC_FIELD, 0, 0, false},
        {"group", MAIL_KIND_CARD, 1, PROC_FIELD, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openWriter(c.kind, c.kind == MAIL_KIND_CARD ? CARD : c.kind == MAIL_KIND_GUILD ? MEMBER : SENDER, c.group);
        // The state changes while the window is already open, so the button must follow it on the
        // next frame and not only at the opening.
        procNo = c.proc;
        procSubNo = c.subState;
        playerStatus.stateFlags = (int16_t)c.stateFlags;
        tick();
        EXPECT_EQ(shown(WINDOW_MAIL_WRITE, MWW_PET_MAIL), c.shown);
        // The state is put back before the windows close, so the next case opens in the field
        // again.
        procNo = PROC_FIELD;
        procSubNo = 0;
        playerStatus.stateFlags = 0;
        closeAllWindows();
    }
    // No pet that may carry mail hides it too.
    pet(1, false);
    openWriter(MAIL_KIND_CARD, CARD);
    EXPECT_FALSE(shown(WINDOW_MAIL_WRITE, MWW_PET_MAIL));
}

TEST_F(MailWrite, ClosedTextComesBackOnlyForTheSamePartner)
{
    card(5, "Bert");
    struct Case {
        const char* what;
        // Kind, entry and group must all match for the text to return. Entry 3 as a guild member
        // is a different partner from card 3, and so is a group opened with the same number.
        int kind, entry, group;
        const char* shown;
    } cases[] = {
        {"same card", MAIL_KIND_CARD, CARD, 0, "draft"},
        {"another card", MAIL_KIND_CARD, 5, 0, ""},
        {"a member of the same number", MAIL_KIND_GUILD, CARD, 0, ""},
        {"a group", MAIL_KIND_CARD, CARD, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round writes and closes a draft for the card, then opens the row's partner.
        openWriter(MAIL_KIND_CARD, CARD);
        typeString("draft");
        on(WINDOW_MAIL_WRITE, MWW_CLOSE);
        tick(2);
        ASSERT_FALSE(isOpen(WINDOW_MAIL_WRITE));
        openWriter(c.kind, c.entry, c.group);
        EXPECT_EQ(typed(), c.shown);
        closeAllWindows();
    }

    // Another partner's press while the window is open keeps the text for
    // the partner it was written to.
    openWriter(MAIL_KIND_CARD, CARD);
    typeString("for Anna");
    openWriter(MAIL_KIND_CARD, 5);
    EXPECT_EQ(typed(), "");
    // The kept text still belongs to card 3 although the window now shows card 5; saving it after
    // the switch would have given it to the wrong partner.
    EXPECT_EQ(savedMailTarget.entry, CARD);
    EXPECT_STREQ(savedMailTarget.text, "for Anna");

    // The pet mail starts empty; back to the normal mail the text is the
    // pet mail's, for the same partner.
    closeAllWindows();
    openPetMail();
    EXPECT_EQ(typed(), "");
    typeString("by pet");
    on(WINDOW_PET_MAIL, PMW_NORMAL_MAIL);
    EXPECT_NE(arrive(WINDOW_MAIL_WRITE), nullptr);
    tick(2);
    EXPECT_FALSE(isOpen(WINDOW_PET_MAIL));
    EXPECT_EQ(typed(), "by pet");
}

TEST_F(MailWrite, ClickAfterTheChatTookTheFocusKeepsTheText)
{
    WINDOW* chat = openWindow(WINDOW_CHAT_BAR);
    ASSERT_NE(chat, nullptr);
    chat->x = 0;
    chat->y = 420;
    openWriter(MAIL_KIND_CARD, CARD);
    ASSERT_EQ(pFocusEdit, &mailWriteWindow.mailEdit);
    typeString("half a mail");
    ASSERT_NE(uiHooks.setChatInputFocus, nullptr);
    // The focus is moved through the hook, which leaves the mail window open without the keyboard.
    uiHooks.setChatInputFocus();
    ASSERT_EQ(pFocusEdit, &chatInput);
    typeString("x");   // into the chat line
    on(WINDOW_MAIL_WRITE, MWW_TEXT);
    EXPECT_EQ(heard(), std::vector<int>{51});
    EXPECT_EQ(pFocusEdit, &mailWriteWindow.mailEdit);
    // Two pointers make up the focus, the edit buffer and the control that draws it, and the click
    // has to move both.
    EXPECT_EQ(pFocusEditCtl, findOpenWindow(WINDOW_MAIL_WRITE)->controls[MWW_TEXT].data);
    EXPECT_EQ(typed(), "half a mail");
    typeString(" more");
    EXPECT_EQ(typed(), "half a mail more");
    // A click while it has the focus changes nothing and plays nothing.
    on(WINDOW_MAIL_WRITE, MWW_TEXT);
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(typed(), "half a mail more");
}

// Each way that closes the window must free the item, and taking the item back must free it with
// the window still open. Lock and itemSlot are checked together: 0 goes with -1, and 1 with the
// slot.
TEST_F(MailWrite, PetMailItemLockOnEveryWayOut)
{
    // Put once for all rounds: no way out removes the item from the table, so each round can drop
    // the same slot again.
    putItem(SLOT, "Gem", 7001, 3, 0x01);
    struct Case {
        const char* way;
        int lockAfter;
        bool petMailOpen;
    } cases[] = {
        {"send", 0, false},  {"take back", 0, true}, {"close button", 0, false}, {"normal mail", 0, false},
        {"reply", 0, false}, {"walk away", 1, true}, {"log-out", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        std::string way = c.way;
        openPetMail();
        dropOnSlot(SLOT);
        ASSERT_EQ(mailTarget.itemSlot, SLOT);
        ASSERT_EQ(itemSlotLock[SLOT], 1);
        heard();
        if (way == "send") {
            typeString("take this");
            on(WINDOW_PET_MAIL, PMW_SEND);
            // The numbers are the card, the pet's slot in petTable and the item's slot. The text
            // comes last.
            EXPECT_EQ(sent(),
                      std::vector<std::string>{line("PMSG", {CARD, 1, SLOT}, onLine("take this").c_str()) + "0 "});
        } else if (way == "take back") {
            // Pressing the filled slot picks the item up again, so the drag must start from the
            // original bag slot.
            WINDOW* w = findOpenWindow(WINDOW_PET_MAIL);
            const CONTROL& slot = w->controls[PMW_ITEM_SLOT];   // below the text area's edge
            at(w->x + slot.x + 25, w->y + slot.y + 25, MOUSE_LEFT_DOWN);
            EXPECT_EQ(getDragSourceIndex(), SLOT);
            cancelDrag();
        } else if (way == "close button") {
            on(WINDOW_PET_MAIL, PMW_CLOSE);
        } else if (way == "normal mail") {
            on(WINDOW_PET_MAIL, PMW_NORMAL_MAIL);
        } else if (way == "reply") {
            // Replying opens the normal writer, which takes the place of the pet mail and so must
            // give up its item.
            openMailReadWindow(MAIL_KIND_CARD, CARD);
            arrive(WINDOW_MAIL_READ);
            tick();
            on(WINDOW_MAIL_READ, MRW_REPLY);
            arrive(WINDOW_MAIL_WRITE);
        } else if (way == "walk away") {
            // Distance does not close this window, so the item stays in it and locked until the
            // windows are closed below.
            playerGridX += 20;
        } else {
            procNo = PROC_LOGOUT;
            // Run while procNo is the log-out, so the windows are closed by the change of state
            // and not by a button.
            resetWindowsForProc();
            procNo = PROC_FIELD;
        }
        tick(2);
        EXPECT_EQ(itemSlotLock[SLOT], c.lockAfter);
        EXPECT_EQ(mailTarget.itemSlot, c.lockAfter ? SLOT : -1);
        EXPECT_EQ(isOpen(WINDOW_PET_MAIL), c.petMailOpen);
        closeAllWindows();
        // Closing all windows frees the lock in the walking case too, where it was still held.
        EXPECT_EQ(itemSlotLock[SLOT], 0);
        sent();
    }
}

TEST_F(MailWrite, PetMailItemFollowsASwapOfItsSlot)
{
    putItem(SLOT, "Gem", 7001, 3, 0x01);
    openPetMail();
    dropOnSlot(SLOT);
    ASSERT_EQ(itemSlotLock[SLOT], 1);
    // The table entries and the references are swapped together, as when the player moves the
    // item. The mail must then name slot 14 and hold that slot's lock; the lock on the old slot
    // would otherwise be the one freed at closing.
    std::swap(itemTable[SLOT], itemTable[SLOT + 2]);
    swapItemSlotRefs(SLOT, SLOT + 2);
    EXPECT_EQ(mailTarget.itemSlot, SLOT + 2);
    EXPECT_EQ(itemSlotLock[SLOT + 2], 1);
    on(WINDOW_PET_MAIL, PMW_CLOSE);
    tick(2);
    EXPECT_TRUE(locksClear());
}

TEST_F(MailWrite, PetSlotTakesOnlyTradableBagItems)
{
    putItem(2, "Helm", 7002, 0, 0x01);       // equipment
    putItem(SLOT, "Bound", 7003, 0, 0x00);   // may not be traded
    putItem(SLOT + 1, "Gem", 7004, 5, 0x01);
    openPetMail();
    // Both refusals play 55 and leave neither a slot number nor a lock behind.
    for (int slot : {2, SLOT}) {
        dropOnSlot(slot);
        EXPECT_EQ(heard(), std::vector<int>{55}) << slot;
        EXPECT_EQ(mailTarget.itemSlot, -1);
        EXPECT_TRUE(locksClear());
    }
    dropOnSlot(SLOT + 1);
    // An accepted item makes no sound; it shows as its picture in the slot on the next frame.
    EXPECT_TRUE(heard().empty());
    tick();
    WINDOW* w = findOpenWindow(WINDOW_PET_MAIL);
    bool onSlot = false;
    for (const DISP_ENTRY& e : queued(7004))
        onSlot = onSlot || (e.x == w->x + 176 && e.y == w->y + 224);
    EXPECT_TRUE(onSlot);
}

TEST_F(MailWrite, PetChoiceWrapsAndIsNoneWhenThePetsGrowFewer)
{
    pet(0, true, "First");
    pet(1, true, "Pochi");
    WINDOW* w = openPetMail();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(mailWriteWindow.mailPetCount, 2);
    // The choice is a position among the pets that can carry mail, not a petTable slot. With two
    // pets, previous from 0 goes to 1 and next from 1 comes back to 0.
    EXPECT_EQ(mailTarget.petChoice, 0);
    on(WINDOW_PET_MAIL, PMW_PREV_PET);
    EXPECT_EQ(mailTarget.petChoice, 1);
    tick();
    EXPECT_STREQ(label(w, PMW_PET_NAME), "Pochi");
    on(WINDOW_PET_MAIL, PMW_NEXT_PET);
    EXPECT_EQ(mailTarget.petChoice, 0);
    on(WINDOW_PET_MAIL, PMW_PREV_PET);
    heard();

    // Pet 0 leaves: one pet is left and the choice of the second is none.
    petTable[0] = PET_DATA{};
    makePetOrder(petTable, petOrder, PET_SLOT_COUNT);
    tick();
    EXPECT_EQ(mailWriteWindow.mailPetCount, 1);
    // Position 1 is past the end of a list of one, so the choice becomes none instead of sliding
    // to the other pet. Sending is refused until the player chooses again, and next from none
    // gives position 0.
    EXPECT_EQ(mailTarget.petChoice, -1);
    EXPECT_STREQ(label(w, PMW_PET_NAME), "");
    typeString("hello");
    on(WINDOW_PET_MAIL, PMW_SEND);
    EXPECT_EQ(heard(), std::vector<int>{55});
    EXPECT_TRUE(sent().empty());
    on(WINDOW_PET_MAIL, PMW_NEXT_PET);
    EXPECT_EQ(mailTarget.petChoice, 0);
    // A pet in the field may not carry it.
    petTable[1].state = 3;
    heard();
    on(WINDOW_PET_MAIL, PMW_SEND);
    EXPECT_EQ(heard(), std::vector<int>{55});
    petTable[1].state = 0;
    on(WINDOW_PET_MAIL, PMW_SEND);
    // Position 0 is now the pet in petTable slot 1, so the line says 1. The last number is -1
    // because no item was dropped.
    EXPECT_EQ(sent(), std::vector<std::string>{line("PMSG", {CARD, 1, -1}, "hello") + "0 "});

    // A member's pet mail; an order naming the pet in every row counts it once.
    openPetMail(MAIL_KIND_GUILD, MEMBER);
    // Each row of the order points at the pet in slot 1, yet it may be listed only once, or the
    // arrows would step through copies of it.
    for (ORDER_ENTRY& o : petOrder)
        o = {1, 1, 0};
    tick();
    EXPECT_EQ(mailWriteWindow.mailPetCount, 1);
    typeString("a|b");
    on(WINDOW_PET_MAIL, PMW_SEND);
    // A guild member's pet mail has its own line name and carries the member's key where the
    // card's line has the card number.
    EXPECT_EQ(sent(), std::vector<std::string>{line("PGML", {MEMBER_KEY, 1, -1}, onLine("a\\zb").c_str()) + "0 "});
    tick(2);
    EXPECT_FALSE(isOpen(WINDOW_PET_MAIL));

    // Without a pet the window closes itself.
    openPetMail(MAIL_KIND_GUILD, MEMBER);
    // The last pet goes away while the window is open, and rebuilding the order lets the window
    // notice it.
    petTable[1] = PET_DATA{};
    makePetOrder(petTable, petOrder, PET_SLOT_COUNT);
    tick(2);
    EXPECT_FALSE(isOpen(WINDOW_PET_MAIL));
}

}   // namespace
