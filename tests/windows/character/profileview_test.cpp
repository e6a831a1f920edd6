// The profile view (62, "PRW" type 40) with its paid mini mail, the
// mini-mail compose window (63) and the profile display (64) that "PRD"
// opens through the dispatcher.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/profiles.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "graphics/graphicnumber.h"
#include "profile_fixture.h"
#include "ui/edit.h"
#include "windows/character/profilesearch.h"
#include "windows/character/profileview.h"

namespace {

// The 1250 inside this text is the mini mail cost that SetUp stores, so the two must change
// together. The space at the end is part of the comparison.
const std::string kCostHint = "\xB9\xCC\xB4\xCF \xB8\xDE\xC0\xCF\xC0\xBB \xBC\xDB\xBD\xC5\xC7\xCF\xB7\xC1\xB8\xE9 "
                              "1250G \xB0\xC9\xB8\xB3\xB4\xCF\xB4\xD9. ";   // 미니 메일을 송신하려면 1250G 걸립니다.

class ProfileView : public ProfileWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the category lists are filled over it. Gold and cost
        // are both 1250, so a test that changes neither can just afford one mail.
        ProfileWindowTest::SetUp();
        fillList(categoryTable.saleList, 10, 100, "s");
        fillList(categoryTable.aboutList, 10, 500, "a");
        categoryTable.saleCount = categoryTable.aboutCount = 10;
        categoryTable.miniMailCost = 1250;
        playerStatus.gold = 1250;
    }

    static std::string note()
    {
        // Four blocks of 28 letters plus a short fifth, 116 bytes, with a letter of its own for
        // each block, so a wrongly split or shifted line shows up by its letters.
        return std::string(28, 'a') + std::string(28, 'b') + std::string(28, 'c') + std::string(28, 'd') + "eeee";
    }

    // A failed assertion in here leaves only this helper, not the test that called it; the caller
    // runs on with the failure recorded.
    static void view(int id = 12)
    {
        // The fields run id, name, level, second title, nickname, guild, face picture, then three
        // pairs of category number and text, then the note. The -1 stands for an entry without a
        // category.
        prw(40, std::to_string(id) +
                    "|Bob|30|Knight|Bobby|Harbour|240123|102|sells swords|-1|buys nothing|501|about me|" + note());
        tick(3);
        ASSERT_NE(openAndRun(WINDOW_PROFILE_VIEW), nullptr);
    }

    // Needs gold of at least the cost, or the mail button is refused. The sound of the button is
    // drained here, so a later played() hears only what happens in the compose window.
    static WINDOW* compose()
    {
        view();
        on(WINDOW_PROFILE_VIEW, PVW_MAIL);
        played();
        return openAndRun(WINDOW_MINI_MAIL_WRITE);
    }
};

TEST_F(ProfileView, TheViewShowsTheServersProfileAndItsCategoryPictures)
{
    // The results are opened first because the highlight is tested on them: Bob's id 12 in the
    // second row is the id view() shows by default, while Ann's 11 is not.
    prw(39, "0|1|11|0|Ann|x|12|0|Bob|y");
    ASSERT_NE(openAndRun(WINDOW_PROFILE_RESULTS), nullptr);
    view();
    EXPECT_EQ(viewedProfile.profileId, 12);
    struct Text {
        int control;
        std::string text;
    };
    const Text texts[] = {
        {PVW_NAME, "Bob"},
        {PVW_LEVEL, "30"},
        {PVW_NICKNAME, "Bobby"},
        {PVW_TITLE2, "Knight"},
        {PVW_GUILD, "Harbour"},
        {PVW_ENTRY_TEXT, "sells swords"},
        {PVW_ENTRY_TEXT + 1, "buys nothing"},
        {PVW_ENTRY_TEXT + 2, "about me"},
        {PVW_NOTE, std::string(28, 'a')},
        {PVW_NOTE + 3, std::string(28, 'd')},   // the fifth line is not shown
    };
    for (const Text& t : texts)
        EXPECT_EQ(textOf(WINDOW_PROFILE_VIEW, t.control), t.text) << t.control;
    // The buy entry without a category keeps the unset picture.
    const std::array<int, 3> pictures{246102, PROFILE_PICTURE_UNSET, 246101};
    // The expected picture follows the position in the filled list: 102 in the list filled from
    // 100 gives 246102, and 501 in the one filled from 500 gives 246101.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(graphicOf(WINDOW_PROFILE_VIEW, PVW_CATEGORY + i), pictures[(size_t)i]) << i;
    EXPECT_EQ(graphicOf(WINDOW_PROFILE_VIEW, PVW_FACE), 240123);

    on(WINDOW_PROFILE_VIEW, PVW_MAIL, 0);
    EXPECT_EQ(graphicOf(WINDOW_PROFILE_VIEW, PVW_MAIL), 244253);
    EXPECT_EQ(std::string(hintText), kCostHint);
    // The result row of the user on show.
    tick();
    EXPECT_EQ(graphicOf(WINDOW_PROFILE_RESULTS, SRW_ROW + 1), 246058);
    EXPECT_EQ(graphicOf(WINDOW_PROFILE_RESULTS, SRW_ROW), 246060);
}

TEST_F(ProfileView, GoldBelowTheCostRefusesTheComposeWindow)
{
    struct Case {
        int gold, cost;
        bool opens;
        int sound;
    };
    // Gold equal to the cost is enough and one less is not. A free mail opens with no gold at all,
    // but -5 is still below a cost of 0, so the comparison has to be a signed one.
    const Case cases[] = {{1249, 1250, false, 55}, {1250, 1250, true, 51}, {0, 0, true, 51}, {-5, 0, false, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        playerStatus.gold = c.gold;
        categoryTable.miniMailCost = c.cost;
        // The id differs from case to case (1270 for the second, 20 for the third), so a target
        // left over from an earlier case cannot pass the check below.
        view(20 + c.gold);
        on(WINDOW_PROFILE_VIEW, PVW_MAIL);
        tick();
        EXPECT_EQ(isOpen(WINDOW_MINI_MAIL_WRITE), c.opens);
        EXPECT_EQ(played(), std::vector<int>{c.sound});
        if (c.opens) {
            EXPECT_EQ(profileViewWindow.miniMailTargetId, 20 + c.gold);
            EXPECT_STREQ(profileViewWindow.miniMailTargetName, "Bob");
        }
        // The next case judges isOpen from a clean start, so the windows are closed and given a
        // tick before it begins.
        closeAllWindows();
        tick();
    }
}

TEST_F(ProfileView, TheCostShowsInDigitPicturesFromTheUnitsLeftwards)
{
    constexpr int D = 245520;
    struct Case {
        int cost;
        std::array<int, MINI_MAIL_COST_PLACES> places;   // x 80, 72, ... 24
    };
    // The units come first: 1250 reads 0, 5, 2, 1 and the places beyond hold no picture. A cost of
    // 0 still shows one zero, and 12345678 fills all eight places.
    const Case cases[] = {
        {1250, {D + 0, D + 5, D + 2, D + 1, 0, 0, 0, 0}},
        {0, {D + 0, 0, 0, 0, 0, 0, 0, 0}},
        {7, {D + 7, 0, 0, 0, 0, 0, 0, 0}},
        {12345678, {D + 8, D + 7, D + 6, D + 5, D + 4, D + 3, D + 2, D + 1}},
    };
    playerStatus.gold = 99999999;
    ASSERT_NE(compose(), nullptr);
    for (int p = 0; p < MINI_MAIL_COST_PLACES; p++)
        EXPECT_EQ(control(WINDOW_MINI_MAIL_WRITE, MMW_DIGIT + p).x, 80 - 8 * p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        // The cost changes while the window stays open, so the digits have to be worked out again
        // on the tick and not just once at opening.
        categoryTable.miniMailCost = c.cost;
        tick();
        for (int p = 0; p < MINI_MAIL_COST_PLACES; p++)
            EXPECT_EQ(graphicOf(WINDOW_MINI_MAIL_WRITE, MMW_DIGIT + p), c.places[(size_t)p]) << p;
    }
}

// The text typed survives the chat line taking the focus; the mail goes out
// escaped twice and is kept only for a sender with a card.
TEST_F(ProfileView, AMiniMailKeepsItsTextOverFocusChangesAndIsSentOnce)
{
    struct Case {
        bool card;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.card);
        // Both tables are global and outlive a round; without clearing them the round without a
        // card would find the card and the mail of the round before.
        std::memset(miniMailSenders, 0, sizeof miniMailSenders);
        std::memset(miniMailHistory, 0, sizeof miniMailHistory);
        if (c.card) {
            // Slot 3 gets the id 12 that compose() addresses, and the sent mail is looked for in
            // history slot 3, since card and history share the slot number.
            miniMailSenders[3].used = 1;
            miniMailSenders[3].senderId = 12;
        }
        ASSERT_NE(compose(), nullptr);
        // In the second round this also shows that the text of the mail sent before is gone.
        // Sending the empty text gives the refusing sound and no packet.
        EXPECT_STREQ(profileViewWindow.miniMailEdit.text, "");
        on(WINDOW_MINI_MAIL_WRITE, MMW_SEND);
        EXPECT_EQ(played(), std::vector<int>{55});
        EXPECT_EQ(sent(), std::vector<std::string>{});

        on(WINDOW_MINI_MAIL_WRITE, MMW_TEXT_AREA);
        EXPECT_EQ(played(), std::vector<int>{51});
        ASSERT_EQ(pFocusEdit, &profileViewWindow.miniMailEdit);
        typeString("hi|you");
        tick();
        uiHooks.setChatInputFocus();
        tick();
        ASSERT_NE(pFocusEdit, &profileViewWindow.miniMailEdit);
        on(WINDOW_MINI_MAIL_WRITE, MMW_TEXT_AREA);
        ASSERT_EQ(pFocusEdit, &profileViewWindow.miniMailEdit);
        EXPECT_STREQ(profileViewWindow.miniMailEdit.text, "hi|you");
        // Typing goes on at the end of the text kept from before, and the carriage return becomes
        // part of the mail.
        typeString("\rbye");
        tick();
        played();

        on(WINDOW_MINI_MAIL_WRITE, MMW_SEND);
        const std::string mail = "hi|you\rbye";
        char name[256], body[1024];
        escapeString("Bob", name, sizeof name);
        escapeString(mail.c_str(), body, sizeof body);
        // Name and body are escaped one by one before the separators are joined in, so the | typed
        // in "hi|you" cannot be taken for a field border.
        const std::string text = std::string("12|") + name + "|" + body + "|0";
        EXPECT_EQ(sent(), std::vector<std::string>{reply(NO, OBJ, 8, onLine(text.c_str()).c_str())});
        EXPECT_EQ(played(), std::vector<int>{78});
        tick(3);
        EXPECT_FALSE(isOpen(WINDOW_MINI_MAIL_WRITE));
        EXPECT_FALSE(isOpen(WINDOW_PROFILE_VIEW));
        // With a card the unescaped text is kept, marked as sent and not unread; without one the
        // slot stays as cleared.
        EXPECT_EQ(std::string(miniMailHistory[3][0].text), c.card ? mail : "");
        EXPECT_EQ(miniMailHistory[3][0].sent, c.card ? 1 : 0);
        EXPECT_EQ(miniMailHistory[3][0].unread, 0);
    }
}

TEST_F(ProfileView, PrdThroughTheDispatcherOpensTheDisplayAndRefreshesIt)
{
    view();
    // Builds the server line argument by argument in the order name, level, second title,
    // nickname, guild, face, three category and text pairs, note. There is no profile id among
    // them.
    auto prd = [](const char* name, int picture) {
        std::string m = "PRD ";
        m += encodeStrArg(name);
        m += encodeIntArg(44);
        for (const char* t : {"second", "nick", "guild"})
            m += encodeStrArg(t);
        m += encodeIntArg(picture);
        for (int i = 0; i < 3; i++) {
            // The first two entries number into the list filled from 100 and the third into the
            // one filled from 500, hence the pictures 246103 and 246102 expected below.
            m += encodeIntArg(i == 2 ? 502 : 103);
            m += encodeStrArg(("entry" + std::to_string(i)).c_str());
        }
        m += encodeStrArg("a note");
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(m.c_str(), out.data(), (int)out.size());
        ASSERT_GT(n, 0);
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), (size_t)n).c_str()), 0);
    };
    prd("Dora", 240200);
    tick();
    ASSERT_TRUE(isOpen(WINDOW_PROFILE_DISPLAY));
    const std::pair<int, std::string> texts[] = {
        {PVW_NAME, "Dora"},   {PVW_LEVEL, "44"},          {PVW_NICKNAME, "nick"},         {PVW_TITLE2, "second"},
        {PVW_GUILD, "guild"}, {PVW_ENTRY_TEXT, "entry0"}, {PVW_ENTRY_TEXT + 2, "entry2"}, {PVW_NOTE, "a note"},
    };
    for (const auto& [control, text] : texts)
        EXPECT_EQ(textOf(WINDOW_PROFILE_DISPLAY, control), text) << control;
    // Compared through replaceGraphicNo, so the test holds whatever number that function gives for
    // 240200.
    EXPECT_EQ(graphicOf(WINDOW_PROFILE_DISPLAY, PVW_FACE), replaceGraphicNo(240200));
    EXPECT_EQ(graphicOf(WINDOW_PROFILE_DISPLAY, PVW_CATEGORY), 246103);
    EXPECT_EQ(graphicOf(WINDOW_PROFILE_DISPLAY, PVW_CATEGORY + 2), 246102);
    EXPECT_FALSE(activeOf(WINDOW_PROFILE_DISPLAY, PVW_MAIL));
    // The view keeps its own profile.
    EXPECT_EQ(textOf(WINDOW_PROFILE_VIEW, PVW_NAME), "Bob");

    prd("Eli", 240200);
    tick();
    EXPECT_EQ(textOf(WINDOW_PROFILE_DISPLAY, PVW_NAME), "Eli");
    int shown = 0;
    // Slots of the table can be null. Counting by id shows that the second message refreshed the
    // open display and did not put another one beside it.
    for (WINDOW* w : openWindowTbl)
        shown += w && w->id == WINDOW_PROFILE_DISPLAY ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(viewedProfile.profileId, 12);
}

}   // namespace
