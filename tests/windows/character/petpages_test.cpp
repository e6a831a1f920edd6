/*
 * Drives the three pet pages with simulated clicks, hovers and frames, and checks what they show,
 * play and send. The fixture puts pets in rows 0 and 2, so stepping from pet to pet has empty rows
 * to skip. openPage chooses the row through the shared petWindows.shownRow before it opens the
 * window, and the tests read back petWindows, the controls and the recorded sounds and packets.
 * heard() and sent() hand over what has been recorded since their last call, so each check covers
 * only the steps after the one before it.
 */
#include "pet_support.h"

#include <array>
#include <climits>

#include "core/mapview.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/player.h"
#include "net/hooks.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/hooks.h"
#include "windows/character/petlist.h"
#include "windows/character/petpages.h"

namespace {

constexpr std::array<int, PET_PAGES> kPageIds{WINDOW_PET_STATUS, WINDOW_PET_DETAIL, WINDOW_PET_SKILLS};

class PetPages : public PetWindowTest {
protected:
    // The counter is static because the hook is a lambda without captures, so it outlives a single
    // test and has to be set back to 0 here. The hook also moves the focus to chatInput, which
    // lets a test check both the call and its effect.
    void SetUp() override
    {
        PetWindowTest::SetUp();
        focusCalls = 0;
        uiHooks.setChatInputFocus = [] {
            focusCalls++;
            setFocusEdit(&chatInput);
        };
        addPet(0, 0, "Bongo");
        addPet(2, 1, "Kiki");
    }

    // Page id on petOrder row `row`.
    static WINDOW* openPage(int id, int row)
    {
        // The row has to be set before the window opens, since the page shows whatever pet
        // shownRow points at. The closing heard() throws away the opening sound.
        petWindows.shownRow = row;
        WINDOW* w = openAt(id, 365, 83);
        idle();
        heard();
        return w;
    }

    static inline int focusCalls = 0;
};

TEST_F(PetPages, PageButtonsSwitchPagesInPlace)
{
    for (int from = 0; from < PET_PAGES; from++) {
        for (int to = 0; to < PET_PAGES; to++) {
            // The trace number reads as two digits: 12 means from page 1 to page 2.
            SCOPED_TRACE(from * 10 + to);
            closeAllWindows();
            WINDOW* w = openPage(kPageIds[(size_t)from], 0);
            ASSERT_NE(w, nullptr);
            // The page is moved off its opening place at 365, 83. Finding the other page at 200,
            // 50 then proves that it took over the position and did not open at a fixed one.
            w->x = 200;
            w->y = 50;
            if (from == to) {
                EXPECT_EQ(w->controls[PP_PAGE + to].handler, handleControlDefault) << "its own button does nothing";
                continue;
            }
            click(w, PP_PAGE + to);
            EXPECT_EQ(findOpenWindow(kPageIds[(size_t)from]), nullptr);
            WINDOW* other = findOpenWindow(kPageIds[(size_t)to]);
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->x, 200);
            EXPECT_EQ(other->y, 50);
            EXPECT_EQ(heard(), std::vector<int>{56});
        }
    }
}

TEST_F(PetPages, PreviousAndNextFindTheNextRowWithAPet)
{
    WINDOW* w = openPage(WINDOW_PET_DETAIL, 0);
    ASSERT_NE(w, nullptr);
    // The rows form a ring of five. Next from row 4 wraps to row 0, and previous from row 0 wraps
    // backwards over the empty rows 4 and 3 to row 2. Rows 3 and 4 also serve as starting points,
    // so the step must not depend on the current row having a pet.
    struct Case {
        int from, button, to;
    } cases[] = {
        {4, PP_NEXT, 0}, {0, PP_NEXT, 2}, {2, PP_NEXT, 0}, {0, PP_PREV, 2}, {2, PP_PREV, 0}, {3, PP_PREV, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.button);
        // The step rule alone: a row without a pet would close the page next frame.
        petWindows.shownRow = c.from;
        handle(w, c.button, MF_OVER | MF_LEFT_DOWN);
        EXPECT_EQ(petWindows.shownRow, c.to);
        EXPECT_STREQ(petWindows.nameCopy, c.to == 0 ? "Bongo" : "Kiki");
    }
    // With one pet left, the search from row 0 passes four empty rows and has to end on the row it
    // began with.
    removePet(2);
    petWindows.shownRow = 0;
    click(w, PP_NEXT);
    EXPECT_EQ(petWindows.shownRow, 0) << "the only pet: round to itself";
}

TEST_F(PetPages, APageWhosePetGoesClosesByItselfAndTheListStays)
{
    WINDOW* list = openAt(WINDOW_PET_LIST, 3, 85);
    ASSERT_NE(openPage(WINDOW_PET_STATUS, 2), nullptr);
    // The flag only asks for the closing, which the following frames carry out. The page must live
    // on its pet and not on the list window it was opened beside.
    list->flags |= WF_CLOSE;
    idle();
    idle();
    EXPECT_NE(findOpenWindow(WINDOW_PET_STATUS), nullptr) << "closing the list leaves the page";
    removePet(2);
    netHooks.markPetListChanged();
    idle();
    idle();
    EXPECT_EQ(findOpenWindow(WINDOW_PET_STATUS), nullptr);
    // The sound record was last emptied when the page opened, so this single 57 covers the closing
    // of both windows.
    EXPECT_EQ(heard(), std::vector<int>{57});
}

TEST_F(PetPages, StatButtonsShowUntilAStatReachesHalfTheTotal)
{
    WINDOW* w = openPage(WINDOW_PET_DETAIL, 0);
    ASSERT_NE(w, nullptr);
    // A button hides once twice its stat reaches the total. With 13 and 12 the total is 25: 13 is
    // over half and hides, while 12 is under 12.5 and stays, which a half rounded down to 12 would
    // get wrong. Five times INT_MAX needs a wide sum, since in 32 bits it would wrap to 2147483643
    // and hide all five buttons.
    struct Case {
        int points;
        std::array<int, 5> stats;
        std::array<bool, 5> shown;
    } cases[] = {
        {0, {10, 10, 10, 10, 10}, {false, false, false, false, false}},
        {2, {10, 10, 10, 10, 10}, {true, true, true, true, true}},
        {2, {26, 0, 0, 0, 0}, {false, true, true, true, true}},
        {1, {13, 12, 0, 0, 0}, {false, true, true, true, true}},
        {5, {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        petTable[0].points = c.points;
        for (int k = 0; k < 5; k++)
            petTable[0].valueP1[k] = c.stats[(size_t)k];
        idle();
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(active(w, PDT_STAT_BUTTON + k), c.shown[(size_t)k]) << k;
    }
    petTable[0].points = 2;
    // The last case left every stat at INT_MAX. A 0 here is far below half, so button 1 is sure to
    // be there for the click.
    petTable[0].valueP1[1] = 0;
    idle();
    click(w, PDT_STAT_BUTTON + 1);
    EXPECT_EQ(sent(), std::vector<std::string>{line("PLVUP", {0, 1})});
    EXPECT_EQ(heard(), std::vector<int>{78});
}

TEST_F(PetPages, RenamingSendsTheEscapedNameAndGivesTheCursorBack)
{
    WINDOW* w = openPage(WINDOW_PET_STATUS, 0);
    ASSERT_NE(w, nullptr);
    idle();
    EXPECT_FALSE(active(w, PP_RENAME)) << "nothing to rename yet";
    click(w, PP_EDIT);
    ASSERT_EQ(pFocusEdit, &petWindows.nameField);
    EXPECT_STREQ(petWindows.nameField.text, "Bongo");
    // Editing starts with the current name in the field, so it has to be emptied before the new
    // one is typed.
    while (petWindows.nameField.length > 0)
        deleteCharBack();
    typeString("A|b");
    // The typed text reaches nameCopy during a frame, not while typing.
    idle();
    EXPECT_STREQ(petWindows.nameCopy, "A|b");
    EXPECT_FALSE(active(w, PST_NAME)) << "the field shows the name while it is edited";
    EXPECT_TRUE(active(w, PP_RENAME));
    click(w, PP_RENAME);
    char escaped[16];
    makeEscapeString("A|b", escaped, sizeof escaped);
    // Guards the check below: if escaping left the text unchanged, the packet could not show
    // whether the name was escaped.
    EXPECT_STRNE(escaped, "A|b");
    EXPECT_EQ(sent(), std::vector<std::string>{std::string("KN ") + encodeIntArg(0) + encodeStrArg(escaped)});
    EXPECT_EQ(heard(), std::vector<int>{78});
    EXPECT_EQ(focusCalls, 1);
    EXPECT_EQ(pFocusEdit, &chatInput);

    // A name typed for one pet is not carried to the next.
    click(w, PP_EDIT);
    typeString("Zed");
    click(w, PP_NEXT);
    idle();
    EXPECT_STREQ(petWindows.nameCopy, "Kiki");
    EXPECT_STREQ(petWindows.nameField.text, "Kiki");

    // An empty name asks for the plain name back.
    std::strcpy(petTable[2].nickname, "Kay");
    netHooks.markPetListChanged();
    idle();
    EXPECT_STREQ(petWindows.nameCopy, "Kay");
    // The loop ends only if deleteCharBack still works on nameField, so editing has to survive
    // both the step to the next pet and the change of the list.
    while (petWindows.nameField.length > 0)
        deleteCharBack();
    idle();
    click(w, PP_RENAME);
    EXPECT_EQ(sent(), std::vector<std::string>{std::string("KN ") + encodeIntArg(2) + encodeStrArg("")});
    // The plain name is back without any answer from the server, because the test delivers none.
    EXPECT_STREQ(petWindows.nameCopy, "Kiki");
}

TEST_F(PetPages, ReleaseSendsThePlayersCellUnlessHeIsCarried)
{
    WINDOW* w = openPage(WINDOW_PET_DETAIL, 2);
    ASSERT_NE(w, nullptr);
    playerGridX = 31;
    playerGridY = 47;
    click(w, PP_RELEASE);
    // The cell comes first, x before y, and the pet's number last.
    EXPECT_EQ(sent(), std::vector<std::string>{line("DP", {31, 47, 2})});
    EXPECT_EQ(heard(), std::vector<int>{79});
    playerStatus.stateFlags = PLAYER_CARRIED;
    click(w, PP_RELEASE);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PetPages, TheStatusPageShowsTheRecord)
{
    PET_DATA& p = petTable[0];
    p.valueK7 = 1234;
    // A value of -1 is shown as a dash. Both halves of the text are padded to eight characters.
    p.valueK8 = -1;
    p.health = 60;
    p.valueK21 = 3;
    p.graphicNo = 101000;
    WINDOW* w = openPage(WINDOW_PET_STATUS, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(text(w, PST_EXP), "    1234/       -");
    EXPECT_STREQ(text(w, PST_FAMILY), "Fly");
    EXPECT_EQ(graphic(w, PST_HEALTH), 243223);
    EXPECT_STREQ(text(w, PST_PAGE_NO), "1/5");
    auto* figure = static_cast<CTL_ANIM_DATA*>(w->controls[PST_FIGURE].data)->task;
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->animNo, 101000);
    EXPECT_EQ(figure->dir, 5);
    // There are eight directions. The left button counts up from the starting 5 and wraps from 7
    // to 0, and the right button counts down and wraps from 0 back to 7.
    struct Case {
        int buttons, direction;
    } turns[] = {{MOUSE_HELD_LEFT, 6}, {MOUSE_HELD_LEFT, 7}, {MOUSE_HELD_LEFT, 0}, {MOUSE_HELD_RIGHT, 7}};
    for (const Case& c : turns) {
        mouse.pulses = c.buttons;
        hover(w, PST_TURN);
        EXPECT_EQ(petWindows.direction, c.direction);
    }
    // The hovers change petWindows.direction, and the figure is checked only after a frame has
    // passed it on.
    idle();
    EXPECT_EQ(figure->dir, 7);
}

TEST_F(PetPages, TechniquesAreDraggedOntoAnotherRow)
{
    PET_DATA& p = petTable[0];
    p.valueK20 = 3;
    for (int t = 0; t < 3; t++) {
        p.techs[t].used = 1;
        std::snprintf(p.techs[t].name, sizeof p.techs[t].name, "tech%d", t);
        p.techs[t].valueT5 = 7 + t;
    }
    std::strcpy(p.techs[1].text, "a text that wraps at twenty-six bytes");
    // The row order is built from the used flags, so the techniques have to be filled in first.
    makePetTechOrder(p.techs, p.techOrder, 10);
    WINDOW* w = openPage(WINDOW_PET_SKILLS, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(active(w, PSK_ROW + 2));
    EXPECT_FALSE(active(w, PSK_ROW + 3)) << "three technique slots";
    EXPECT_STREQ(text(w, PSK_TECH_NAME + 1), "tech1");
    EXPECT_STREQ(petWindows.techNumbers[1].data(), "  8");
    EXPECT_FALSE(active(w, PSK_TECH_NAME + 3));
    hover(w, PSK_ROW + 1);
    EXPECT_TRUE(active(w, PSK_TEXT));
    EXPECT_STREQ(text(w, PSK_TEXT), "a text that wraps at twent");
    EXPECT_STREQ(text(w, PSK_TEXT + 1), "y-six bytes");
    idle();
    EXPECT_FALSE(active(w, PSK_TEXT));

    click(w, PSK_ROW + 1, MOUSE_RIGHT_DOWN);
    EXPECT_EQ(petWindows.techDragOn, 1);
    EXPECT_EQ(heard(), std::vector<int>{51});
    // The first right click picks technique 1 up and the second one drops it. The packet names pet
    // 0, the dragged technique 1 and the target 2.
    click(w, PSK_ROW + 2, MOUSE_RIGHT_DOWN);
    EXPECT_EQ(sent(), std::vector<std::string>{line("PSSW", {0, 1, 2})});
    EXPECT_EQ(petWindows.techDragOn, 0);
    EXPECT_EQ(getDragSourceKind(), 0);

    // A drag cancelled elsewhere is forgotten too.
    click(w, PSK_ROW, MOUSE_RIGHT_DOWN);
    EXPECT_EQ(petWindows.techDragOn, 1);
    cancelDrag();
    // cancelDrag ends the drag from outside the page, and the page drops its own flag in the next
    // frame.
    idle();
    EXPECT_EQ(petWindows.techDragOn, 0);

    heard();
    mouse.pulses = MOUSE_HELD_LEFT;
    hover(w, PSK_DOWN);
    EXPECT_EQ(heard(), std::vector<int>{55}) << "the list does not scroll";
    EXPECT_EQ(graphic(w, PSK_DOWN), 243094);
}

TEST_F(PetPages, BadTechniqueIndexesShowNothing)
{
    PET_DATA& p = petTable[0];
    p.valueK20 = 99;
    p.techs[0].used = 1;
    // 12 and -3 lie outside the ten technique rows. They must be caught before they are used to
    // index techs, or the page would read past the array.
    p.techOrder[0].index = 12;
    p.techOrder[1].index = -3;
    WINDOW* w = openPage(WINDOW_PET_SKILLS, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(active(w, PSK_TECH_NAME));
    EXPECT_FALSE(active(w, PSK_TECH_NAME + 1));
    EXPECT_TRUE(active(w, PSK_ROW + 9)) << "the slot count is held to ten rows";
    // Rows run from 0 to 9, so 10 is the first one out of range.
    EXPECT_EQ(petTechOfRow(p, 10), -1);
    petOrder[0].index = 9;
    idle();
    idle();
    EXPECT_EQ(findOpenWindow(WINDOW_PET_SKILLS), nullptr) << "a row naming no pet shows none";
}

}   // namespace
