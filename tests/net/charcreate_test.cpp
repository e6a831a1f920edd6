// Character creation: point caps, attribute exclusions and borrowing, the
// form's check order, the portrait and body numbers, "CreateNewChar".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/charslot.h"
#include "core/proc.h"
#include "net/charcreate.h"
#include "net/charselect.h"
#include "net/net.h"
#include "net/rpc.h"
#include "test_env.h"
#include "ui/edit.h"
#include "ui/mouse.h"

namespace {

// Exercises the character creation form at three levels: the point and attribute rules, the checks
// and numbers derived from the form, and whole frames driven by mouse presses. All of it works on
// the global charCreateState, which SetUp initialises through initCreateForm before each test. The
// helpers write that state directly to reach a wanted starting point, then the tests call the
// form's functions and compare values, pools and return codes. The request test goes one step
// further and decodes the line left in the send buffer.
class CharCreateTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        initCreateForm();
    }
    // Writes the values without applying the form's rules, so a test can set up any split, with a
    // pool that need not add up to a fixed total.
    static void setAttributes(int a0, int a1, int a2, int a3, int pool)
    {
        const int v[4] = {a0, a1, a2, a3};
        for (int j = 0; j < 4; j++)
            charCreateState.newAttributeValues[j] = (int8_t)v[j];
        charCreateState.attributePool = pool;
    }
    // Five values of 6 use up 30 points and 5 + 5 uses up 10 attribute points. With both pools at
    // 0, checkCreateForm has only the name left to refuse.
    static void spendAll()
    {
        for (int i = 0; i < 5; i++)
            charCreateState.newPointValues[i] = 6;
        charCreateState.bonusPool = 0;
        setAttributes(5, 5, 0, 0, 0);
    }
};

TEST_F(CharCreateTest, PointCaps)
{
    EXPECT_EQ(getPointCap(), 15);
    // Twenty tries against a cap of 15: the last five must change nothing. The pool goes from 30
    // to 15, so refused raises cost no points.
    for (int k = 0; k < 20; k++)
        raisePoint(0);
    EXPECT_EQ(charCreateState.newPointValues[0], 15);
    EXPECT_EQ(charCreateState.bonusPool, 15);
    for (int k = 0; k < 20; k++)
        raisePoint(1);
    EXPECT_EQ(charCreateState.newPointValues[1], 15);
    EXPECT_EQ(charCreateState.bonusPool, 0);
    // Values 2 to 4 are still far below the cap here; it is the empty pool that stops them.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(canRaisePoint(i), 0) << i;

    // Value 2 is at 0, so there is nothing to give back.
    EXPECT_EQ(lowerPoint(2), 0);
    EXPECT_EQ(lowerPoint(0), 1);
    EXPECT_EQ(charCreateState.bonusPool, 1);
    // One point is free again. Value 0 stands at 14 and may take it, while value 1 is at 15 and
    // stays blocked by the cap.
    EXPECT_EQ(canRaisePoint(0), 1);
    EXPECT_EQ(canRaisePoint(1), 0);
    // 5 and -1 lie just outside the five values; both calls refuse with 0.
    EXPECT_EQ(raisePoint(5), 0);
    EXPECT_EQ(lowerPoint(-1), 0);
}

TEST_F(CharCreateTest, AttributeExclusionsAndBorrowing)
{
    // Attributes 0 and 2, 1 and 3 exclude each other.
    setAttributes(4, 0, 0, 0, 6);
    EXPECT_EQ(raiseAttribute(2), 0);
    EXPECT_EQ(charCreateState.newAttributeValues[2], 0);
    EXPECT_EQ(charCreateState.attributePool, 6);
    // Attribute 1 is free to rise beside attribute 0, and the point comes from the pool, 6 to 5.
    // From then on attribute 1 holds a point, which shuts out attribute 3 below.
    EXPECT_EQ(raiseAttribute(1), 1);
    EXPECT_EQ(charCreateState.attributePool, 5);
    EXPECT_EQ(raiseAttribute(3), 0);

    // An empty pool lends from the first other attribute holding a point.
    setAttributes(6, 0, 0, 4, 0);
    // Attribute 0 could lend one of its 6 points, but the exclusion refuses the raise all the
    // same.
    EXPECT_EQ(raiseAttribute(1), 0);   // excluded by attribute 3
    setAttributes(10, 0, 0, 0, 0);
    EXPECT_EQ(raiseAttribute(1), 1);
    EXPECT_EQ(charCreateState.newAttributeValues[0], 9);
    EXPECT_EQ(charCreateState.newAttributeValues[1], 1);
    EXPECT_EQ(raiseAttribute(0), 1);   // takes back from attribute 1
    EXPECT_EQ(charCreateState.newAttributeValues[0], 10);
    EXPECT_EQ(charCreateState.newAttributeValues[1], 0);
    EXPECT_EQ(raiseAttribute(0), 0);   // at 10

    setAttributes(0, 0, 0, 0, 0);
    // No pool and no other attribute to borrow from gives -1, unlike the 0 for an exclusion, a
    // full attribute or a bad index.
    EXPECT_EQ(raiseAttribute(2), -1);
    EXPECT_EQ(lowerAttribute(2), 0);
    setAttributes(3, 0, 0, 0, 7);
    EXPECT_EQ(lowerAttribute(0), 1);
    EXPECT_EQ(charCreateState.attributePool, 8);
    EXPECT_EQ(raiseAttribute(4), 0);
}

TEST_F(CharCreateTest, FormCheckOrder)
{
    const std::string noName = "\xc7\xeb\xca\xe4\xc8\xeb\xc3\xfb\xd7\xd6!";   // 请输入名字!
    const std::string points =
        "\xc7\xeb\xbd\xab\xc8\xcb\xce\xef\xb5\xe3\xca\xfd\xb7\xd6\xc5\xe4\xcd\xea";   // 请将人物点数分配完
    const std::string attributes =
        "\xc7\xeb\xbd\xab\xc8\xcb\xce\xef\xca\xf4\xd0\xd4\xb7\xd6\xc5\xe4\xcd\xea";   // 请将人物属性分配完
    const std::string taken = "\xb4\xcb\xbd\xc7\xc9\xab\xc3\xfb\xd2\xd1\xbe\xad\xb4\xe6\xd4\xda";   // 此角色名已经存在
    const std::string blank =
        "\xc3\xfb\xd7\xd6\xc4\xda\xbb\xb9\xd3\xd0\xb7\xc7\xb7\xa8\xd7\xd6\xb7\xfb";   // 名字内还有非法字符
    const std::string gm =
        " \xc8\xcb\xce\xef\xc3\xfb\xb2\xbb\xb5\xc3\xb4\xf8\xd3\xd0GM\xd7\xd6\xb7\xfb";   //  人物名不得带有GM字符
    // setCharSlot accepts this name although it contains GM. That lets the "Old GM" case below
    // show that the taken-name check comes before the GM check.
    char oldName[] = "Old GM";
    char record[] = "0|240000";
    ASSERT_EQ(setCharSlot(oldName, record), 0);

    // The rows fix the order of the checks: "Hero" with both pools open is refused for the points,
    // and for the attributes only once the points are spent. "Old" passes because a name is taken
    // only as a whole. "xgMy" shows that GM is found anywhere and in either case, and "G M" is
    // refused for its blank. The literal with \xa1\xa1 is split because a B right behind it would
    // be read as another hex digit.
    struct Case {
        const char* name;
        bool pointsLeft, attributesLeft;
        const std::string* refusal;
    } cases[] = {
        {"", true, true, &noName},
        {"Hero", true, true, &points},
        {"Hero", false, true, &attributes},
        {"Old", false, false, nullptr},
        {"A B", false, false, &blank},
        {"A\xa1\xa1"
         "B",
         false, false, &blank},
        {"xgMy", false, false, &gm},
        {"GMan", false, false, &gm},
        {"ogm", false, false, &gm},
        {"Old GM", false, false, &taken},
        {"\xb0\xa1 ", false, false, &blank},
        {"\xb0\xa1\xb3\xaa", false, false, nullptr},
        {"Hero", false, false, nullptr},
        {"G M", false, false, &blank},
    };
    for (const auto& c : cases) {
        // Each row starts from a fully spent form, so nothing left open by the previous row leaks
        // in.
        spendAll();
        if (c.pointsLeft) {
            // Moves one point from the value back to the pool, so the total stays at 30.
            charCreateState.newPointValues[0]--;
            charCreateState.bonusPool = 1;
        }
        if (c.attributesLeft) {
            charCreateState.newAttributeValues[0]--;
            charCreateState.attributePool = 1;
        }
        const char* r = checkCreateForm(c.name);
        if (!c.refusal) {
            EXPECT_EQ(r, nullptr) << c.name;
        } else {
            // The null check keeps a missing refusal from building a string out of a null pointer;
            // it is reported as "(none)".
            EXPECT_EQ(r ? std::string(r) : std::string("(none)"), *c.refusal) << c.name;
        }
    }
}

TEST_F(CharCreateTest, PortraitAndBody)
{
    // A portrait of -1 marks a row where only the body is compared. The third and fifth bodies
    // differ only through the look: 100008 for look 0 and 100058 for look 2.
    struct Case {
        int face, look, colour, cls, a, b;
        int portrait, body;
    } cases[] = {
        {1, 13, 3, 2, 4, 4, 242799, 106420}, {0, 0, 0, 2, 0, 0, 240000, 105002}, {0, 0, 1, 1, 1, 2, 202832, 105008},
        {0, 0, 1, 0, 1, 2, 31012, 100008},   {0, 2, 1, 0, 0, 0, 39000, 100058},  {1, 0, 0, 1, 0, 0, -1, 106002},
    };
    for (const auto& c : cases) {
        charCreateState.faceSet = c.face;
        charCreateState.lookIndex = c.look;
        charCreateState.lookColour = c.colour;
        charCreateState.newLookClass = c.cls;
        charCreateState.facePartA = c.a;
        charCreateState.facePartB = c.b;
        if (c.portrait >= 0) {
            EXPECT_EQ(getNewCharPortrait(), c.portrait) << c.look << " " << c.cls;
        }
        EXPECT_EQ(getNewCharBody(), c.body) << c.look << " " << c.cls;
    }
}

TEST_F(CharCreateTest, CreateNewCharArgumentOrder)
{
    ASSERT_EQ(initNetwork(), 1);
    // Set by hand: no server is running, and the request is read from the send buffer.
    netConnected = 1;
    charSlotNo = 1;
    std::strcpy(charCreateState.newCharName, "Hero");
    // In base 62 with the digits 0-9, a-z, A-Z this is q1Q: 26 * 3844 + 1 * 62 + 52 = 100058.
    charCreateState.newCharBody = 100058;
    charSelectState.chosenLookGraphic = 31012;
    const int points[5] = {10, 8, 6, 4, 2};
    for (int i = 0; i < 5; i++)
        charCreateState.newPointValues[i] = (int8_t)points[i];
    setAttributes(7, 0, 0, 3, 0);
    fillCreateValues();
    // Empties the buffer so that it holds just the line of this request.
    sendLen = 0;
    requestNewCharFromForm();
    ASSERT_GT(sendLen, 1);
    // The last byte in the buffer ends the line and is left out before decoding.
    std::string line(sendBuf, (size_t)sendLen - 1);
    std::vector<char> out(3 * RPC_WORK_SIZE);
    int n = decodeLine(line.c_str(), out.data());
    ASSERT_GT(n, 0);
    // Numbers go in base 62: q1Q is 100058, 84c 31012, a 10.
    EXPECT_EQ(std::string(out.data(), strnlen(out.data(), (size_t)n)),
              "CreateNewChar 1 Hero q1Q 84c a 8 6 4 2 7 0 0 3 ");
    closeNetwork();
}

}   // namespace

namespace {

// One frame of the form with a left press at (x, y).
int pressAt(int x, int y)
{
    mouse.x = x;
    mouse.y = y;
    mouse.events = MOUSE_LEFT_DOWN;
    int r = runCreateForm();
    // Cleared after the frame, so the press counts once and is not seen by the next frame.
    mouse.events = 0;
    return r;
}

TEST_F(CharCreateTest, HiddenButtonsIgnoreTheMouse)
{
    // Attribute 2's plus button at (518, 335).
    setAttributes(4, 0, 0, 0, 6);
    // Four pixels in from the button's corner. Attribute 0 holds points and excludes attribute 2,
    // so the press does nothing; the same press works below once attribute 0 is at 0.
    pressAt(522, 339);
    EXPECT_EQ(charCreateState.newAttributeValues[2], 0);
    setAttributes(0, 0, 0, 0, 10);
    pressAt(522, 339);
    EXPECT_EQ(charCreateState.newAttributeValues[2], 1);
    EXPECT_EQ(charCreateState.attributePool, 9);

    // Value 0's plus button at (518, 199), disabled at the cap.
    charCreateState.newPointValues[0] = 15;
    charCreateState.newPointValues[1] = 15;
    charCreateState.bonusPool = 0;
    pressAt(522, 203);
    EXPECT_EQ(charCreateState.newPointValues[0], 15);
    pressAt(508, 203);   // minus
    EXPECT_EQ(charCreateState.newPointValues[0], 14);
    EXPECT_EQ(charCreateState.bonusPool, 1);

    // Face part A wraps back from 0 to 4; the class keeps to 1-2 in face set 1.
    pressAt(410, 135);
    EXPECT_EQ(charCreateState.facePartA, 4);
    charCreateState.faceSet = 1;
    charCreateState.newLookClass = 1;
    // A step back from class 1 goes to 2, because class 0 is skipped in this face set; the step
    // forward from 2 then returns to 1.
    pressAt(460, 155);
    EXPECT_EQ(charCreateState.newLookClass, 2);
    pressAt(536, 155);
    EXPECT_EQ(charCreateState.newLookClass, 1);
}

TEST_F(CharCreateTest, OkOpensTheFirstRefusal)
{
    spendAll();
    pressAt(455, 376);
    EXPECT_EQ(charCreateState.formState, FORM_MESSAGE);   // no name
    // Puts the form back into editing by hand, in place of closing the message.
    charCreateState.formState = FORM_EDIT;
    std::strcpy(charCreateState.createNameField.text, "Hero");
    pressAt(455, 376);
    EXPECT_EQ(charCreateState.formState, FORM_CONFIRM);
    EXPECT_EQ(pressAt(375, 376), 0);   // back ignored while confirming
}

}   // namespace
