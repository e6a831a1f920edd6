// The face editor and the picture message from their "WN" lines: face
// numbers taken apart and put together per family, the selectors, the
// answer, and the picture message's rows and replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/status.h"
#include "service_fixture.h"
#include "windows/service/faceedit.h"
#include "windows/service/msgbox.h"
#include "windows/service/servicewin.h"

namespace {

// Checks the arithmetic of face numbers by itself, then plays the face editor and the picture
// message through the window manager. Each window test raises its request with wn, runs frames
// until the window stands, clicks its controls and compares the collected lines with the expected
// reply. The windows' state is global, so loops that reopen a window close everything and free the
// request first. Reading the collected lines or sounds empties them, which is why a bare sent or
// heardService comes before the step under test.
constexpr int NO = 72, OBJ = 902;

class FaceEditorTest : public ServiceTest {
protected:
    static WINDOW* editor() { return findOpenWindow(WINDOW_NPC_TALK); }

    static void press(const WINDOW* w, int control)
    {
        // Control positions count from the window's corner, so both are added; 5 more pixels put
        // the click inside the control and not on its edge.
        const CONTROL& c = w->controls[control];
        at(w->x + c.x + 5, w->y + c.y + 5, MOUSE_LEFT_DOWN);
    }

    static WINDOW* openEditor(int face)
    {
        // The face must be in the player's status before the request arrives, because the editor
        // starts from it.
        playerStatus.valueD16 = face;
        wn(36, 1, NO, OBJ, "5|Barber|Pick a new face and press OK");
        return openAndRun(WINDOW_NPC_TALK);
    }
};

TEST(FaceNumbers, AFaceTakenApartPutsBackTogetherInItsOwnFamilyOrAnother)
{
    // The offset from the family's own base is variant * 25 + eyes * 5 + nose: 240369 is 240300 +
    // 2 * 25 + 3 * 5 + 4. The base kept is the 240000s one whatever the family, so 202936, with
    // offset 36 = 25 + 10 + 1, has base 240100.
    struct Case {
        int face;
        FACE_PARTS parts;   // base, family, variant, eyes, nose
    } cases[] = {
        {240369, {240300, 2, 2, 3, 4}},   // the 240000s
        {241527, {241500, 2, 1, 0, 2}},   // their second range
        {202936, {240100, 1, 1, 2, 1}},   // the 200000s
        {35023, {240100, 0, 1, 2, 3}},    // the 30000s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        FACE_PARTS p = splitFaceNumber(c.face);
        EXPECT_EQ(p.base, c.parts.base);
        EXPECT_EQ(p.family, c.parts.family);
        EXPECT_EQ(p.variant, c.parts.variant);
        EXPECT_EQ(p.eyes, c.parts.eyes);
        EXPECT_EQ(p.nose, c.parts.nose);
        // Composing must undo the split exactly, or OK without a change would send another face.
        EXPECT_EQ(composeFaceNumber(p), c.face);
    }
    // One face in each family, and a family that is none.
    struct Other {
        // The other parts stay those of 240369, offset 69, so family 1 gives 203100 + 69. A family
        // outside 0 to 2 gives the bare base, without the offset.
        int family, face;
    } others[] = {{0, 48034}, {1, 203169}, {2, 240369}, {3, 240300}, {-1, 240300}};
    for (const Other& o : others) {
        FACE_PARTS p = splitFaceNumber(240369);
        p.family = o.family;
        EXPECT_EQ(composeFaceNumber(p), o.face) << o.family;
    }
    // Numbers from outside the ranges keep their parts in range.
    for (int face : {-7, 0, 2147483647, -2147483647 - 1}) {
        // C++ division and remainder keep the sign, so a negative number could give negative parts
        // if nothing held them in range. The composed number is not compared; the call only has to
        // return.
        FACE_PARTS p = splitFaceNumber(face);
        EXPECT_TRUE(p.variant >= 0 && p.variant < 4 && p.eyes >= 0 && p.eyes < 5 && p.nose >= 0 && p.nose < 5) << face;
        composeFaceNumber(p);
    }
}

TEST_F(FaceEditorTest, TheSelectorsWrapTheFacesChangeAtOnceAndOkSendsTheComposedNumber)
{
    // Eyes and nose start at their highest value, so the first press up must wrap to 0 and not run
    // on to 5.
    WINDOW* w = openEditor(241524);   // family 2, eyes 4, nose 4: no family 0
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(faceEditor.minFamily, 1);
    EXPECT_EQ(graphic(w, FE_FACE), 241524);
    struct Step {
        int control;
        int family, eyes, nose;
    } steps[] = {
        {FE_EYES_UP, 2, 0, 4},   {FE_NOSE_UP, 2, 0, 0},     {FE_NOSE_DOWN, 2, 0, 4},
        {FE_FAMILY_UP, 1, 0, 4}, {FE_FAMILY_DOWN, 2, 0, 4}, {FE_FAMILY_DOWN, 1, 0, 4},
    };
    // The steps build on each other: family up from 2 wraps to 1, down from 1 wraps to 2, and down
    // again gives 1.
    for (const Step& s : steps) {
        press(w, s.control);
        EXPECT_EQ(faceEditor.face.family, s.family) << s.control;
        EXPECT_EQ(faceEditor.face.eyes, s.eyes) << s.control;
        EXPECT_EQ(faceEditor.face.nose, s.nose) << s.control;
        EXPECT_EQ(graphic(w, FE_FACE), composeFaceNumber(faceEditor.face)) << s.control;
    }
    sent();
    press(w, FE_OK);
    std::string face = std::to_string(composeFaceNumber(faceEditor.face));
    EXPECT_EQ(sent(), std::vector<std::string>{reply(NO, OBJ, 1, face.c_str())});
    tick();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
    EXPECT_EQ(faceEditor.type, NO_SERVER_WINDOW);
}

TEST_F(FaceEditorTest, TheEditorClosesWithoutAnAnswerWhenThePlayerWalksOffOrTheServerMovesOn)
{
    struct Case {
        const char* what;
        void (*leave)();
    } cases[] = {
        {"walked two cells", [] { standOn(42, 30); }},
        {"the server closed it", [] { wn(36, -1, NO, OBJ); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        resetServerWindow();
        // The first case leaves the player on 42, 30, so the start cell is set again before the
        // editor opens; the two cells are counted from here.
        standOn(40, 30);
        WINDOW* w = openEditor(35023);
        ASSERT_NE(w, nullptr);
        // 35023 is itself of family 0, so the selector may go down to 0, unlike the 241500 base
        // above.
        EXPECT_EQ(faceEditor.minFamily, 0);
        EXPECT_STREQ(text(w, FE_ROW), "Pick a new face and press OK");
        sent();
        heardService();
        c.leave();
        tick();
        tick();
        EXPECT_EQ(editor(), nullptr);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
    }
}

TEST_F(FaceEditorTest, APictureMessageShowsItsPictureBesideItsTextAndEachButtonSendsTheNumber)
{
    // A row holds 46 bytes and 14 of them are blanks beside the picture, so 32 of the 40 letters
    // go on row 3 and 8 on row 4. The local name hides the fixture's text helper in this test.
    std::string text = "24001|" + std::string(40, 'w') + " and more";
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        closeAllWindows();
        resetServerWindow();
        wn(37, 1 | 2, NO, OBJ, text.c_str());
        WINDOW* w = openAndRun(WINDOW_SERVER_DIALOG_2);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dialogBoxWindow.dialogBox.lineCount, 11);
        for (int r = 0; r < 3; r++)
            EXPECT_EQ(dialogBoxWindow.rows[(size_t)r][0], '\0') << r;
        EXPECT_EQ(std::string(dialogBoxWindow.rows[3].data()), std::string(14, ' ') + std::string(32, 'w'));
        EXPECT_EQ(std::string(dialogBoxWindow.rows[4].data()),
                  std::string(14, ' ') + std::string(8, 'w') + " and more");
        // This one stops the test on failure, because the data pointer is followed further down.
        ASSERT_TRUE(active(w, DB_PICTURE));
        EXPECT_FALSE(active(w, DB_PICTURE + 1));
        EXPECT_EQ(w->controls[DB_PICTURE].x, 86);
        EXPECT_EQ(w->controls[DB_PICTURE].y, 98);
        EXPECT_EQ(static_cast<CTL_ANIM_DATA*>(w->controls[DB_PICTURE].data)->task->animNo, 24001);
        sent();
        heardService();
        // Buttons are bits in the reply but controls count from 0: bit 1 is the first control, bit
        // 2 the second.
        const CONTROL& c = w->controls[DB_BUTTON + (button == 1 ? 0 : 1)];
        at(w->x + c.x + 5, w->y + c.y + 5, MOUSE_LEFT_DOWN);
        EXPECT_EQ(sent(), std::vector<std::string>{reply(NO, OBJ, button, "24001")});
        EXPECT_EQ(heardService(), (std::vector<int>{57, 79}));
        EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW);
    }
}

}   // namespace
