/*
 * Works the pet list window through clicks and checks the lines it sends, the effects it plays and
 * what its rows show. A button turns petTable into a KS line with the wanted state of all five
 * pets, so one click can also change a pet other than the one pressed. Rows lead to the status
 * page or, by a right press, start a drag that ends in an MP line. The page and the drag share
 * petWindows with the hooks that the HUD and the network code call.
 */
#include "pet_support.h"

#include <array>

#include "core/keystate.h"
#include "core/status.h"
#include "net/hooks.h"
#include "field/player.h"
#include "platform/keys.h"
#include "ui/hooks.h"
#include "ui/hud.h"
#include "ui/mouse.h"
#include "ui/controls.h"
#include "windows/character/itemslots.h"
#include "windows/character/petlist.h"

namespace {

// Marks a slot without a pet. It cannot be 0, which is the state of a pet that is doing nothing.
constexpr int NONE = -1;

class PetList : public PetWindowTest {
protected:
    void SetUp() override
    {
        PetWindowTest::SetUp();
        w = openAt(WINDOW_PET_LIST, 3, 85);
        ASSERT_NE(w, nullptr);
    }

    // Pets in the slots whose state is not NONE, every one ready for the field.
    static void setPets(const std::array<int, 5>& states)
    {
        // addPet replaces the whole record, so nothing is carried over from the case before. The
        // ready value is what allows a pet at rest to have its field button.
        for (int s = 0; s < 5; s++) {
            if (states[(size_t)s] == NONE) {
                removePet(s);
                continue;
            }
            addPet(s, states[(size_t)s]).valueK10[5] = PET_FIELD_READY;
        }
    }

    // Points at the window opened in SetUp and is not valid once the windows are closed; a test
    // that closes them fetches its own pointers.
    WINDOW* w = nullptr;
};

TEST_F(PetList, StandbyHoldsThreeAndBattleOnePet)
{
    // States are 0 at rest, 1 standby, 2 battle and 3 field. Battle and standby pets together may
    // number three: with 2, 1, 1, 0, 0 a standby press on pet 3 sends 2, 0, 1, 1, 0, so the first
    // standby pet gives way and the battle pet stays. A new battle pet sends the old one to rest.
    struct Case {
        std::array<int, 5> states;
        int button, pet;
        std::string sends;   // empty: nothing
        std::vector<int> sounds;
        const char* why;
    } cases[] = {
        {{2, 1, 0, 0, 0}, PL_STANDBY, 2, ks(2, 1, 1, 0, 0), {51}, "two busy: nobody gives way"},
        {{2, 1, 1, 0, 0}, PL_STANDBY, 3, ks(2, 0, 1, 1, 0), {51}, "three busy: the first standby pet gives way"},
        {{1, 1, 1, 0, NONE}, PL_STANDBY, 3, ks(0, 1, 1, 1, 0), {51}, "three standing by"},
        {{2, 1, 1, 0, 0}, PL_STANDBY, 0, ks(1, 1, 1, 0, 0), {51}, "the battle pet stands by: no more busy"},
        {{2, 1, 1, 1, 0}, PL_STANDBY, 4, ks(2, 0, 1, 1, 1), {51}, "the server's four: the first still gives way"},
        {{0, 1, 0, 0, 0}, PL_STANDBY, 1, ks(0, 0, 0, 0, 0), {}, "standby off, silently"},
        {{3, 0, 0, 0, 0}, PL_STANDBY, 0, "", {}, "a field pet does not stand by"},
        {{2, 0, 0, 0, 0}, PL_BATTLE, 1, ks(0, 2, 0, 0, 0), {51}, "one battle pet"},
        {{2, 1, 0, 0, 0}, PL_BATTLE, 1, ks(0, 2, 0, 0, 0), {51}, "standby to battle"},
        {{2, 0, 0, 0, 0}, PL_BATTLE, 0, ks(0, 0, 0, 0, 0), {51}, "battle off"},
        {{1, 3, 0, 0, 0}, PL_BATTLE, 1, "", {}, "a field pet does not fight"},
        {{0, 0, 0, 0, 0}, PL_FIELD, 0, ks(3, 0, 0, 0, 0), {51}, "to the field"},
        {{3, 0, 0, 0, 0}, PL_FIELD, 0, ks(0, 0, 0, 0, 0), {51}, "back from the field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        setPets(c.states);
        idle();
        // Drops effects left from earlier frames, so only those of the click are compared.
        heard();
        // The buttons of one kind are numbered in a run, one per pet, so the kind plus the slot
        // gives the control.
        click(w, c.button + c.pet);
        std::vector<std::string> expected;
        if (!c.sends.empty())
            expected.push_back(c.sends);
        EXPECT_EQ(sent(), expected);
        EXPECT_EQ(heard(), c.sounds);
    }
}

TEST_F(PetList, OnePetWalksAndOnlyOneThatKnowsHow)
{
    // Three pets, of which only 0 and 1 get the technique; pet 2 serves below as the one that
    // cannot walk.
    setPets({0, 0, 0, NONE, NONE});
    giveWalking(0);
    giveWalking(1);
    struct Case {
        int walker;   // the pet whose walking flag is set, NONE for none
        int button, pet;
        std::string sends;
        const char* why;
    } cases[] = {
        {0, PL_WALK, 1, "", "a second walker sends nothing"},
        {0, PL_WALK, 0, ks(0, 0, 0, 0, 0), "walking ends: no walk bit"},
        {NONE, PL_WALK, 1, ks(0, PET_WALK_BIT, 0, 0, 0), "walking starts"},
        {0, PL_STANDBY, 1, ks(PET_WALK_BIT, 1, 0, 0, 0), "the walker keeps walking"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Sets the flag on the walker alone; with NONE no slot matches and nobody walks.
        for (int s = 0; s < 3; s++)
            petTable[s].marked = s == c.walker;
        idle();
        click(w, c.button + c.pet);
        std::vector<std::string> expected;
        if (!c.sends.empty())
            expected.push_back(c.sends);
        EXPECT_EQ(sent(), expected);
    }
    idle();
    // Pet 0 is still walking from the last case, so the button of pet 1 is there even though a
    // press on it would send nothing.
    EXPECT_TRUE(active(w, PL_WALK + 1));
    EXPECT_FALSE(active(w, PL_WALK + 2)) << "no walking technique, no Walk button";
    // Only the used mark is cleared; the technique's value stays, which shows that the mark is
    // what counts.
    petTable[1].techs[0].used = 0;
    idle();
    EXPECT_FALSE(active(w, PL_WALK + 1)) << "a technique not in use does not count";
    // Slots run from 0 to 4, and an index outside them answers 0.
    EXPECT_EQ(canPetWalk(5), 0);
    EXPECT_EQ(canPetWalk(-1), 0);
}

// The value must be exactly 100: 99 and 101 both hide the button. A pet already in the field keeps
// it whatever the value, since it is needed to call the pet back.
TEST_F(PetList, TheFieldButtonWantsTheFullValueAndAPlayerOnFoot)
{
    struct Case {
        int value, state;
        bool shown;
    } cases[] = {{100, 0, true}, {99, 0, false}, {99, 3, true}, {101, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value * 10 + c.state);
        addPet(0, c.state).valueK10[5] = c.value;
        idle();
        EXPECT_EQ(active(w, PL_FIELD), c.shown);
    }
    addPet(0, 0).valueK10[5] = 100;
    // The button is still there while the player is carried, but the press stops after its sound
    // and no line goes out.
    playerStatus.stateFlags = PLAYER_CARRIED;
    idle();
    heard();
    click(w, PL_FIELD);
    EXPECT_TRUE(sent().empty()) << "carried: only the sound";
    EXPECT_EQ(heard(), std::vector<int>{51});
}

TEST_F(PetList, RowsShowTheirPetsAndBadValuesShowNothing)
{
    PET_DATA& p = addPet(1, 3, "Bongo");
    // The nickname is expected in the row instead of "Bongo".
    std::strcpy(p.nickname, "Bo");
    p.valueK21 = 1;
    addPet(2, 0).valueK21 = 10;
    idle();
    EXPECT_STREQ(text(w, petListText(1, PLT_NAME)), "Bo");
    EXPECT_EQ(static_cast<CTL_TEXT_DATA*>(w->controls[petListText(1, PLT_NAME)].data)->color, 7)
        << "the field state's colour";
    // Numbers are padded on the left, the level to three places and each life value to six. addPet
    // gives slot 1 level 10 + 1 = 11.
    EXPECT_STREQ(text(w, petListText(1, PLT_LEVEL)), " 11");
    EXPECT_STREQ(text(w, petListText(1, PLT_LP)), "   100/   100");
    EXPECT_STREQ(text(w, petListText(1, PLT_FAMILY)), "\xC1\xFA\xCF\xB5");   // 龙系
    EXPECT_EQ(static_cast<CTL_TEXT_DATA*>(w->controls[petListText(1, PLT_FAMILY)].data)->gbk, 1);
    EXPECT_STREQ(text(w, petListText(2, PLT_FAMILY)), "") << "family 10 has no name";
    EXPECT_EQ(graphic(w, PL_FIELD + 1), 243087);
    EXPECT_EQ(graphic(w, PL_STANDBY + 1), 243082);
    for (int t = 0; t < PLT_COUNT; t++)
        EXPECT_FALSE(active(w, petListText(0, t))) << "row 0 holds no pet";
    EXPECT_FALSE(active(w, PL_STANDBY));
    EXPECT_FALSE(active(w, PL_BATTLE));

    // Bars: a tenth of the value in segments, never more than ten.
    struct Case {
        int value;
        std::vector<int> shown;
    } cases[] = {
        {9, {}},
        {10, {243154}},
        {35, {243151, 243152, 243153}},
        {100, {243151, 243152, 243152, 243152, 243152, 243152, 243152, 243152, 243152, 243153}},
        {2500, {243151, 243152, 243152, 243152, 243152, 243152, 243152, 243152, 243152, 243153}},
        {-40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The reference taken at the top still points at slot 1, as filling slot 2 writes another
        // record of the table.
        p.valueK16[0] = c.value;
        idle();
        std::vector<int> shown;
        for (int s = 0; s < PET_BAR_SEGMENTS; s++)
            if (active(w, petListBar(1, 0) + s))
                shown.push_back(graphic(w, petListBar(1, 0) + s));
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(PetList, ARowOpensTheStatusPageOrShowsItsPetThere)
{
    addPet(0, 0);
    addPet(2, 0);
    // A direction other than the default, so that opening the page can be seen to reset it.
    petWindows.direction = 2;
    hover(w, PL_ROW + 2);
    EXPECT_STREQ(hintText, "\xC0\xCC \xC6\xEA\xC0\xC7 \xBB\xF3\xC5\xC2 \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                           "\xBF\xB1\xB4\xCF\xB4\xD9.");
    click(w, PL_ROW + 1);
    EXPECT_EQ(waitOpen(WINDOW_PET_STATUS), nullptr) << "a row without a pet opens nothing";
    click(w, PL_ROW + 2);
    WINDOW* page = waitOpen(WINDOW_PET_STATUS);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(petWindows.shownRow, 2);
    EXPECT_EQ(petWindows.direction, PET_FIGURE_DIRECTION);
    // With the page already open, a row press only changes the row shown: the same window pointer
    // must come back.
    click(w, PL_ROW);
    idle();
    EXPECT_EQ(findOpenWindow(WINDOW_PET_STATUS), page) << "the open page shows the other pet";
    EXPECT_EQ(petWindows.shownRow, 0);

    // The HUD's hints choose the row through the hook.
    ASSERT_NE(uiHooks.setPetWindowRow, nullptr);
    uiHooks.setPetWindowRow(4, 5);
    EXPECT_EQ(petWindows.shownRow, 4);
    // A refused row drops the whole call. The direction sent with it is ignored too, so 5 remains
    // below and not 1.
    uiHooks.setPetWindowRow(7, 1);
    uiHooks.setPetWindowRow(-1, 1);
    EXPECT_EQ(petWindows.shownRow, 4) << "rows outside 0-4 are dropped";
    EXPECT_EQ(petWindows.direction, 5);
}

TEST_F(PetList, APetRowDraggedOntoAnotherMovesThePet)
{
    addPet(0, 0, "Bongo");
    addPet(2, 0, "Kiki");
    idle();
    // A right press picks the row up, and the drag goes on after the button is released;
    // listDragRow is -1 when nothing is dragged.
    click(w, PL_ROW, MOUSE_RIGHT_DOWN);
    EXPECT_EQ(heard(), std::vector<int>{51});
    EXPECT_EQ(petWindows.listDragRow, 0);
    idle();
    EXPECT_EQ(graphic(w, PL_ROW_BACK), 244452) << "the dragged row";
    EXPECT_EQ(graphic(w, PL_ROW_BACK + 2), 243140);
    // The row goes with the mouse, its background at the mouse.
    dispCount = 0;
    // The display list was emptied just before, so the search below sees only this frame. The
    // dragged background is recognised by its place at the mouse and its alpha of 0x80.
    mouse.x = 400;
    mouse.y = 300;
    frame();
    bool drawn = false;
    for (int i = 0; i < dispCount; i++)
        drawn |= dispList[i].x == 400 && dispList[i].y == 300 && dispList[i].attr.color[3] == 0x80;
    EXPECT_TRUE(drawn);
    // The second right press lets the row go. MP names the slot it came from and the slot under
    // the mouse.
    click(w, PL_ROW + 2, MOUSE_RIGHT_DOWN);
    EXPECT_EQ(sent(), std::vector<std::string>{line("MP", {0, 2})});
    idle();
    EXPECT_EQ(petWindows.listDragRow, -1);
    EXPECT_EQ(graphic(w, PL_ROW_BACK), 243140);

    // Anything but a pet let go on a row is taken and does nothing.
    ASSERT_EQ(pickUpByClick(DRAG_ITEM, 9, w->x + 20, w->y + 30, nullptr), 1);
    frame();
    EXPECT_TRUE(sent().empty());
    // Source kind 0 means nothing is held: the row accepted the item, which ends the drag without
    // a line.
    EXPECT_EQ(getDragSourceKind(), 0);
}

TEST_F(PetList, TheBottomBarAndTheKeysOpenTheListAndTheAlbum)
{
    // Closes the list from SetUp as well, so w must not be used in this test.
    closeAllWindows();
    buildFieldHud();
    WINDOW* bar = findOpenWindow(WINDOW_BOTTOM_BAR);
    ASSERT_NE(bar, nullptr);
    click(bar, barButtonControl(BAR_PETS));
    WINDOW* list = waitOpen(WINDOW_PET_LIST);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->controlCount, PL_COUNT);
    click(bar, barButtonControl(BAR_ALBUM));
    ASSERT_NE(waitOpen(WINDOW_ALBUM_LIST), nullptr);
    EXPECT_EQ(findOpenWindow(WINDOW_ALBUM_LIST)->controlCount, 71);

    closeAllWindows();
    buildFieldHud();
    // Each key gets its own frame with Ctrl held and is cleared before the next one, so the two
    // presses do not merge.
    for (int key : {(int)'R', (int)'Y'}) {
        keyState[plat::VKEY_CONTROL] = KEY_HOLD;
        keyState[key] = KEY_TRIGGER | KEY_HOLD;
        frame();
        keyState[key] = 0;
        keyState[plat::VKEY_CONTROL] = 0;
    }
    EXPECT_NE(waitOpen(WINDOW_PET_LIST), nullptr);
    EXPECT_NE(waitOpen(WINDOW_ALBUM_LIST), nullptr);
}

TEST_F(PetList, ThePetMessagesMarkTheListChangedAndWorldEntryStartsAfresh)
{
    ASSERT_NE(netHooks.markPetListChanged, nullptr);
    netHooks.markPetListChanged();
    EXPECT_EQ(petWindows.petListChanged, 1);
    // Both values are moved off their defaults first, so the reset has something to undo.
    petWindows.shownRow = 3;
    petWindows.direction = 1;
    ASSERT_NE(uiHooks.resetWindowOwnedStates, nullptr);
    uiHooks.resetWindowOwnedStates();
    EXPECT_EQ(petWindows.shownRow, 0);
    EXPECT_EQ(petWindows.direction, PET_FIGURE_DIRECTION);
}

}   // namespace
