/*
 * Drives the player's own profile window and its category list with clicks, typed text and frames,
 * and checks what is drawn, sent and sounded. Edits go to the working copy editProfile; saving
 * puts it into the stored profile of the current slot and sends a "PRS" line, while the public
 * switch sends "PRO". The category list writes into the same working copy, into the entry whose
 * number is categoryChoiceKind. Reading sent() or played() also empties it, so an expectation
 * covers what happened since the last reading.
 */
#include <string>
#include <vector>

#include "char_support.h"
#include "core/charslot.h"
#include "core/socialdata.h"
#include "ui/hooks.h"
#include "windows/character/profile.h"
#include "windows/character/profilecategory.h"

namespace {

const std::string kUnset = "\xB9\xCC\xBC\xB3\xC1\xA4";     // 미설정
const std::string kPrivate = "\xBA\xF1\xB0\xF8\xB0\xB3";   // 비공개

class Profile : public CharWindowTest {
protected:
    void SetUp() override
    {
        CharWindowTest::SetUp();
        // Slot 1 rather than 0, so that code which always used the first stored profile would be
        // noticed: stored() reads slot 1, and the first test also checks that slot 0 stays
        // private.
        charSlotNo = 1;
        // Entering the world sets the profiles to their defaults.
        prepareFieldWindows();
        // The field's chat bar, which takes the keyboard back.
        ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
        w = openAt(WINDOW_OWN_PROFILE, 15, 97);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->controlCount, PFW_COUNT);
    }

    // Types text into edit line i (0-2 entries, 3 the note) and gives the
    // focus back to the chat line.
    void typeInto(int i, const char* text, int erase = 0)
    {
        click(w, PFW_ENTRY_EDIT + i);
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // failed but runs on.
        ASSERT_EQ(pFocusEdit, &profileWindow.profileField[(size_t)i]);
        // The default text is six bytes long, so an erase of 6 empties it whether a call takes a
        // byte or a whole two-byte character.
        for (int k = 0; k < erase; k++)
            deleteCharBack();
        typeString(text);
        frame();
        // The edit field and the text control take turns: the text is hidden while its field has
        // the focus. The focus must leave and one more frame must run before a test can read the
        // typed text from the control.
        uiHooks.setChatInputFocus();
        frame();
    }

    static PROFILE& stored() { return storedProfiles[1]; }

    WINDOW* w = nullptr;
};

TEST_F(Profile, MadePublicItSendsTheStoredProfileMadePrivateOnlyTheFlag)
{
    frame();
    EXPECT_EQ(graphic(w, PFW_PUBLIC), 246035);
    hover(w, PFW_PUBLIC);
    EXPECT_STREQ(hintText, "\xB9\xAB\xBF\xAA\xB8\xF6\xC8\xCB\xD0\xC5\xCF\xA2\xA1\xA3");   // 公开个人信息。
    // Edits not saved yet stay out of what is sent.
    typeInto(0, "sword", 6);
    click(w, PFW_PUBLIC);
    // The three entries go out as pairs of category id and text, followed by the note. An entry
    // with category 0 is private, so its text is replaced by the private word on the line.
    EXPECT_EQ(sent(), (std::vector<std::string>{"PRO 1", "PRS 0 " + kPrivate + " 0 " + kPrivate + " 0 " + kPrivate +
                                                             " " + kUnset}));
    EXPECT_EQ(played(), std::vector<int>{51});
    EXPECT_EQ(stored().isPublic, 1);
    EXPECT_EQ(storedProfiles[0].isPublic, 0);
    frame();
    EXPECT_EQ(graphic(w, PFW_PUBLIC), 0);

    click(w, PFW_PUBLIC);
    EXPECT_EQ(sent(), std::vector<std::string>{"PRO 0"});
    EXPECT_EQ(stored().isPublic, 0);
}

TEST_F(Profile, TheSaveButtonShowsWhileTheWorkingCopyDiffers)
{
    frame();
    EXPECT_FALSE(active(w, PFW_SAVE));
    EXPECT_STREQ(text(w, PFW_ENTRY_TEXT), kUnset.c_str());
    EXPECT_EQ(textColor(w, PFW_ENTRY_TEXT), 7);   // private
    EXPECT_EQ(graphic(w, PFW_PICTURE), 246000);

    // A picture alone is no change.
    editProfile.entries[2].picture = 246123;
    frame();
    EXPECT_FALSE(active(w, PFW_SAVE));
    EXPECT_EQ(graphic(w, PFW_PICTURE + 2), 246123);

    // Typing shows in the field, then in the text, marked changed.
    click(w, PFW_ENTRY_EDIT + 1);
    typeString("x");
    frame();
    EXPECT_FALSE(active(w, PFW_ENTRY_TEXT + 1));
    EXPECT_EQ(profileWindow.profileField[1].x, 15 + 97);
    uiHooks.setChatInputFocus();
    frame();
    EXPECT_TRUE(active(w, PFW_ENTRY_TEXT + 1));
    EXPECT_EQ(std::string(text(w, PFW_ENTRY_TEXT + 1)), kUnset + "x");
    EXPECT_EQ(textColor(w, PFW_ENTRY_TEXT + 1), 6);
    ASSERT_TRUE(active(w, PFW_SAVE));

    // The note is wrapped at 28 bytes; an emptied entry is saved as unset.
    typeInto(3, "", 6);
    typeInto(3, "0123456789012345678901234567abc\rnext");
    // The 31 bytes before the \r fill one row of 28 and leave "abc" for the second; the \r then
    // starts the third row although the second has room left.
    EXPECT_STREQ(text(w, PFW_NOTE_TEXT), "0123456789012345678901234567");
    EXPECT_STREQ(text(w, PFW_NOTE_TEXT + 1), "abc");
    EXPECT_STREQ(text(w, PFW_NOTE_TEXT + 2), "next");
    EXPECT_STREQ(text(w, PFW_NOTE_TEXT + 3), "");
    EXPECT_EQ(textColor(w, PFW_NOTE_TEXT), 6);
    typeInto(0, "", 6);
    editProfile.entries[0].categoryId = 4;
    click(w, PFW_SAVE);
    // Entry 0 has category 4, so its own text is sent, the unset word in place of the emptied one.
    // Entry 1 still has category 0: its typed text is stored but goes out as the private word. The
    // note is sent as typed, with its \r and without the breaks of the wrapping.
    EXPECT_EQ(sent(), (std::vector<std::string>{"PRS 4 " + kUnset + " 0 " + kPrivate + " 0 " + kPrivate +
                                                " 0123456789012345678901234567abc\rnext"}));
    EXPECT_EQ(played(), std::vector<int>{51});
    EXPECT_EQ(stored().entries[0].categoryId, 4);
    // The picture does not count as a change, but a save caused by other edits stores it too.
    EXPECT_EQ(stored().entries[2].picture, 246123);
    EXPECT_EQ(std::string(stored().entries[1].text), kUnset + "x");
    EXPECT_EQ(isProfileChanged(), 0);
    frame();
    EXPECT_FALSE(active(w, PFW_SAVE));
    // Saved and private: every text in the private colour.
    EXPECT_EQ(textColor(w, PFW_ENTRY_TEXT), 7);
    EXPECT_EQ(textColor(w, PFW_NOTE_TEXT), 7);
    // Public: a shown entry and the note in colour 0, a private entry in 7.
    stored().isPublic = 1;
    frame();
    EXPECT_EQ(textColor(w, PFW_ENTRY_TEXT), 0);
    EXPECT_EQ(textColor(w, PFW_ENTRY_TEXT + 1), 7);
    EXPECT_EQ(textColor(w, PFW_NOTE_TEXT), 0);
}

TEST_F(Profile, TheCategoryChoiceSetsTheEntryOfItsKind)
{
    for (int i = 0; i < 12; i++) {
        CATEGORY& c = categoryTable.buyList[i];
        c.used = 1;
        c.id = 100 + i;
        c.picture = 246100 + i;
        std::snprintf(c.name, sizeof c.name, "buy%d", i);
    }
    // The records are in buyList, yet their number goes into saleCount: kind 1 takes its length
    // from there, as the scroll limit below shows.
    categoryTable.saleCount = 12;
    categoryTable.buyList[3].used = 0;

    click(w, PFW_CATEGORY + 1);
    EXPECT_EQ(played(), std::vector<int>{56});
    EXPECT_EQ(categoryChoiceKind, 1);
    WINDOW* list = waitOpen(WINDOW_PROFILE_CATEGORY);
    ASSERT_NE(list, nullptr);
    frame();
    // While the list is open, the button of its kind has a picture of its own; the other kinds
    // keep the plain one.
    EXPECT_EQ(graphic(w, PFW_CATEGORY + 1), 243034);
    EXPECT_EQ(graphic(w, PFW_CATEGORY), 243033);
    EXPECT_EQ(graphic(list, PCW_TITLE), 246663);
    EXPECT_STREQ(text(list, PCW_ROW_TEXT + 2), "buy2");
    EXPECT_STREQ(text(list, PCW_ROW_TEXT + 3), "");

    click(list, PCW_ROW + 2);
    EXPECT_EQ(editProfile.entries[1].categoryId, 102);
    EXPECT_EQ(editProfile.entries[1].picture, 246102);
    EXPECT_EQ(editProfile.entries[0].categoryId, 0);
    hover(list, PCW_ROW + 2);
    EXPECT_EQ(graphic(list, PCW_ROW + 2), 244483);   // the chosen one, also under the mouse
    hover(list, PCW_ROW + 4);
    EXPECT_EQ(graphic(list, PCW_ROW + 4), 244484);
    // A free record takes nothing.
    click(list, PCW_ROW + 3);
    EXPECT_EQ(editProfile.entries[1].categoryId, 102);
    frame();
    EXPECT_TRUE(active(w, PFW_SAVE));
    EXPECT_EQ(graphic(w, PFW_PICTURE + 1), 246102);

    // Twelve categories: two positions past the top; reaching the last
    // sounds as a refusal.
    struct Case {
        // With ten rows shown, the last position is 12 - 10 = 2. A page down from 0 would go to 10
        // and is held at 2. The page buttons sound 51 in both directions, also when the step is
        // cut short.
        int from, button, to, sound;
    } cases[] = {
        {0, PCW_DOWN, 1, 51}, {1, PCW_DOWN, 2, 55},      {2, PCW_DOWN, 2, 55},    {2, PCW_UP, 1, 51},
        {0, PCW_UP, 0, 55},   {0, PCW_PAGE_DOWN, 2, 51}, {2, PCW_PAGE_UP, 0, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.button);
        // The start position is written directly, so no case depends on where the one before it
        // ended.
        profileCategoryWindow.categoryChoiceScroll = c.from;
        if (c.button == PCW_UP || c.button == PCW_DOWN)
            pulse(list, c.button);
        else
            click(list, c.button);
        EXPECT_EQ(profileCategoryWindow.categoryChoiceScroll, c.to);
        EXPECT_EQ(played(), std::vector<int>{c.sound});
    }

    // Closing the profile window takes the list along.
    click(w, PFW_CLOSE);
    frame();
    frame();
    EXPECT_FALSE(isOpen(WINDOW_OWN_PROFILE));
    EXPECT_FALSE(isOpen(WINDOW_PROFILE_CATEGORY));
}

TEST_F(Profile, AListOfTenOrFewerCategoriesDoesNotScroll)
{
    struct Case {
        int count, button, sound;
    };
    // Eight records would give a limit of 8 - 10 = -2, which must count as 0; ten records fit
    // exactly and give 0 as well. The page buttons still sound 51 though nothing moves, while the
    // arrows refuse with 55.
    const Case cases[] = {
        {8, PCW_DOWN, 55},    {8, PCW_UP, 55},    {8, PCW_PAGE_DOWN, 51},
        {8, PCW_PAGE_UP, 51}, {10, PCW_DOWN, 55}, {10, PCW_PAGE_DOWN, 51},
    };
    categoryChoiceKind = 1;
    WINDOW* list = openAt(WINDOW_PROFILE_CATEGORY, 38, 95);
    ASSERT_NE(list, nullptr);
    // Drops what was heard while the list opened, so the first case sees only its own sound.
    played();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 100 + c.button);
        categoryTable.saleCount = c.count;
        profileCategoryWindow.categoryChoiceScroll = 0;
        if (c.button == PCW_UP || c.button == PCW_DOWN)
            pulse(list, c.button);
        else
            click(list, c.button);
        EXPECT_EQ(profileCategoryWindow.categoryChoiceScroll, 0);
        EXPECT_EQ(played(), std::vector<int>{c.sound});
    }
}

TEST_F(Profile, BadCategoryDataStaysWithinTheLists)
{
    // A count far past the list, names without their end, a bad kind.
    for (int i = 0; i < CATEGORY_COUNT; i++) {
        CATEGORY& c = categoryTable.aboutList[i];
        c.used = 1;
        c.id = i + 1;
        // Fills the whole array and leaves no terminator, so reading the name as a plain C string
        // would run on into the next fields.
        std::memset(c.name, 'n', sizeof c.name);
    }
    categoryTable.aboutCount = 5000;
    categoryChoiceKind = 2;
    WINDOW* list = openAt(WINDOW_PROFILE_CATEGORY, 38, 95);
    ASSERT_NE(list, nullptr);
    // One page moves ten rows. With twelve more, the steps add up to 130 positions, and the scroll
    // has to stop at the array's last full page, not at the count of 5000.
    click(list, PCW_PAGE_DOWN);
    EXPECT_EQ(profileCategoryWindow.categoryChoiceScroll, 10);
    for (int i = 0; i < 12; i++)
        click(list, PCW_PAGE_DOWN);
    EXPECT_EQ(profileCategoryWindow.categoryChoiceScroll, CATEGORY_COUNT - CATEGORY_ROWS_SHOWN);
    EXPECT_EQ(std::strlen(text(list, PCW_ROW_TEXT + 9)), 255u);
    // At the last position, row 9 is record CATEGORY_COUNT - 1. Ids were given as index + 1, so
    // the entry receives CATEGORY_COUNT.
    click(list, PCW_ROW + 9);
    EXPECT_EQ(editProfile.entries[2].categoryId, CATEGORY_COUNT);

    // There are three kinds, 0 to 2. A kind outside them must still draw a title and leave a log
    // entry, not index past the lists.
    categoryChoiceKind = 7;
    frame();
    EXPECT_EQ(graphic(list, PCW_TITLE), 246662);
    EXPECT_EQ(loggedAbout("profile category"), 1);
    // An empty list does not scroll.
    categoryTable.saleCount = 0;
    // Back to a valid kind, so the empty count is what stops the scroll here; kind 0 reads
    // saleCount too.
    categoryChoiceKind = 0;
    profileCategoryWindow.categoryChoiceScroll = 0;
    pulse(list, PCW_DOWN);
    EXPECT_EQ(profileCategoryWindow.categoryChoiceScroll, 0);
}

}   // namespace
