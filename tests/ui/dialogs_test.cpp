/*
 * Tests the two list windows, the character selection and the confirm box by calling their control
 * handlers directly, without going through mouse hit testing. A test opens a window, waits for its
 * opening effect, presses a control through handle() and then looks at the recorded callback
 * calls, the WF_CLOSE flag and the sounds played. The callbacks append to the globals picks and
 * confirmCalls, and their preset return value decides whether the window closes. Because closing a
 * window can itself call back, windows left from an earlier round are closed before picks is
 * cleared.
 */
#include <cstring>
#include <string>
#include <vector>

#include "core/keystate.h"
#include "dialog_support.h"
#include "platform/keys.h"
#include "ui/dialogs.h"
#include "ui/hooks.h"
#include "ui/winsys.h"

namespace {

// Every row callback in these tests records here, in call order, so a test can check both what was
// reported and that nothing else was.
std::vector<std::pair<int, std::string>> picks;

// A null text is stored as "(null)", which keeps it apart from an empty name and avoids building a
// std::string from null.
void notePick(int row, const char* text) { picks.emplace_back(row, text ? text : "(null)"); }

// What recordList2 returns: 0 keeps the second list open after a press, 1 lets it close.
int list2Answer;
int recordList2(int row, const char* text)
{
    notePick(row, text);
    return list2Answer;
}
// Adds 100 to the row so that a call to this callback cannot be mistaken for one to recordList2.
int recordOther(int row, const char*)
{
    picks.emplace_back(100 + row, "other");
    return 1;
}

class Dialogs : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        picks.clear();
        list2Answer = 0;
    }
};

TEST_F(Dialogs, ListTextNeedsItsSeparatorsAndKeepsTen)
{
    std::string twelve;
    for (int i = 0; i < 12; i++)
        twelve += "n" + std::to_string(i) + "|";
    const std::string longName = "abcdefghijklmnopqrstuvwxyz|";
    // 15 ASCII bytes and a two-byte character: the character does not fit.
    const std::string splitName = "abcdefghijklmno\xB0\xA1|";
    // Only a name followed by a bar counts, so "ann|bob|cid" has two entries. At most ten are
    // kept, and a name is cut to 16 bytes, or to 15 when the sixteenth would split a character.
    struct Case {
        std::string text;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {"ann|bob|cid", 2, "ann", "bob"},
        {"ann|bob|cid|", 3, "ann", "cid"},
        {twelve, 10, "n0", "n9"},
        {"", 0, "", ""},
        {longName, 1, "abcdefghijklmnop", "abcdefghijklmnop"},
        {splitName, 1, "abcdefghijklmno", "abcdefghijklmno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        closeAllWindows();
        openListSelect(c.text.c_str(), notePick);
        WINDOW* w = waitOpen(WINDOW_LIST_SELECT);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(listSelectWindow.listSelCount, c.count);
        EXPECT_STREQ(listSelectWindow.listSelEntries[0].data(), c.first);
        // An empty list has no last entry, and count - 1 would index before the array.
        if (c.count > 0) {
            EXPECT_STREQ(listSelectWindow.listSelEntries[c.count - 1].data(), c.last);
        }
        EXPECT_STREQ(text(w, LS_ROW_TEXT), c.first);
        // The scroll controls are switched on only when there are more entries than visible rows.
        for (int i = LS_THUMB; i <= LS_PAGE_DOWN; i++)
            EXPECT_EQ(active(w, i), c.count > LIST_ROWS) << i;
    }
}

TEST_F(Dialogs, PagingStopsAtTheLastFullPage)
{
    // Five rows are visible, so the last top is the number of entries kept less 5: 7 gives 2, and
    // 12 is first cut to 10 and gives 5. A press that moves the list plays 51; one that cannot
    // move it plays 55.
    struct Case {
        int count;
        std::vector<int> tops;   // after each page down
        std::vector<int> sounds;
    } cases[] = {
        {7, {2, 2}, {51, 55}},
        {12, {5, 5}, {51, 55}},
        {6, {1, 1}, {51, 55}},
        {3, {0}, {55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        closeAllWindows();
        std::string t;
        for (int i = 0; i < c.count; i++)
            t.append("p").append(std::to_string(i)).append("|");
        openListSelect(t.c_str(), notePick);
        WINDOW* w = waitOpen(WINDOW_LIST_SELECT);
        ASSERT_NE(w, nullptr);
        // Called only to reset the record, so that sounds from before the press are not counted.
        played();
        for (size_t k = 0; k < c.tops.size(); k++) {
            EXPECT_EQ(handle(w, LS_PAGE_DOWN, MF_OVER | MF_LEFT_DOWN), 1);
            EXPECT_EQ(listSelectWindow.listSelTop, c.tops[k]);
            EXPECT_EQ(played(), std::vector<int>{c.sounds[k]});
            // The first visible row must show the entry at the new top, which proves the texts
            // were refreshed along with the index.
            EXPECT_STREQ(text(w, LS_ROW_TEXT), listSelectWindow.listSelEntries[c.tops[k]].data());
        }
    }
}

TEST_F(Dialogs, ListRowAnswersOnceAndWalkingAwayCloses)
{
    openListSelect("ann|bob|cid|", notePick);
    WINDOW* w = waitOpen(WINDOW_LIST_SELECT);
    ASSERT_NE(w, nullptr);
    // A press on a visible row beyond the entries is not handled and must not reach the callback,
    // as the exact content of picks below confirms.
    EXPECT_EQ(handle(w, LS_ROW_AREA + 3, MF_LEFT_DOWN), 0);   // no fourth entry
    played();
    EXPECT_EQ(handle(w, LS_ROW_AREA + 1, MF_OVER | MF_LEFT_DOWN), 1);
    EXPECT_EQ(picks, (std::vector<std::pair<int, std::string>>{{1, "bob"}}));
    EXPECT_TRUE(w->flags & WF_CLOSE);
    EXPECT_EQ(played(), std::vector<int>{57});

    // Static, so the lambda can read it without a capture. It keeps its value between runs, which
    // is why it is set to 0 separately.
    static int away;
    away = 0;
    // Reports walking away only when asked about a distance of 1 in both directions, so the test
    // also fixes the arguments the list passes.
    uiHooks.walkedAway = [](int dx, int dy) { return dx == 1 && dy == 1 ? away : 0; };
    picks.clear();
    // Gives the window marked for closing a frame to go before the list is opened again.
    frame();
    openListSelect("ann|bob|", notePick);
    ASSERT_NE(waitOpen(WINDOW_LIST_SELECT), nullptr);
    frame();
    EXPECT_TRUE(findOpenWindow(WINDOW_LIST_SELECT) != nullptr);
    away = 1;
    frame();
    frame();
    EXPECT_FALSE(findOpenWindow(WINDOW_LIST_SELECT) != nullptr);
    // Closing by walking away is not an answer: the callback hears nothing.
    EXPECT_TRUE(picks.empty());
}

TEST_F(Dialogs, SecondListAnswersOneRowPressPerOpening)
{
    const char* rows[] = {"r0", "r1", "r2"};
    const uint8_t colors[] = {1, 2, 3};
    // The count of 3 is passed separately and limits both arrays; the row after it must come out
    // as an empty text.
    openListSelect2(rows, colors, 3, recordList2);
    WINDOW* w = waitOpen(WINDOW_LIST_SELECT_2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(static_cast<CTL_TEXT_DATA*>(w->controls[LS_ROW_TEXT + 2].data)->color, 3);
    EXPECT_STREQ(text(w, LS_ROW_TEXT + 3), "");
    // The callback returns 0 here, so the window stays open, but the press has disarmed it. The
    // later presses on row 0 and on cancel return 1 without calling back.
    EXPECT_EQ(handle(w, LS_ROW_AREA + 2, MF_LEFT_DOWN), 1);
    EXPECT_EQ(handle(w, LS_ROW_AREA + 0, MF_LEFT_DOWN), 1);   // deaf now
    EXPECT_EQ(handle(w, LS_CANCEL, MF_LEFT_DOWN), 1);
    EXPECT_FALSE(w->flags & WF_CLOSE);
    EXPECT_EQ(listSelect2Window.list2Armed, 0);
    frame();
    ASSERT_TRUE(findOpenWindow(WINDOW_LIST_SELECT_2));
    closeAllWindows();
    // Two calls in all: the row press, then -1 with a null text when the window closes. Users of
    // this list have to expect that closing call even after an answer.
    EXPECT_EQ(picks, (std::vector<std::pair<int, std::string>>{{2, "r2"}, {-1, "(null)"}}));

    // Reopened while open: the old callback hears the close, the new one the press.
    picks.clear();
    openListSelect2(rows, colors, 3, recordList2);
    ASSERT_NE(waitOpen(WINDOW_LIST_SELECT_2), nullptr);
    // The second opening brings a new callback while the first window is still up. The -1 for the
    // old window must go to recordList2, not to recordOther.
    openListSelect2(rows, colors, 2, recordOther);
    frame();
    w = waitOpen(WINDOW_LIST_SELECT_2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(picks, (std::vector<std::pair<int, std::string>>{{-1, "(null)"}}));
    played();
    EXPECT_EQ(handle(w, LS_ROW_AREA + 1, MF_LEFT_DOWN), 1);
    EXPECT_EQ(picks.back(), (std::pair<int, std::string>{101, "other"}));
    // recordOther returns 1, so this press closes the window, unlike the one answered with 0
    // above.
    EXPECT_TRUE(w->flags & WF_CLOSE);
    EXPECT_EQ(played(), std::vector<int>{57});
}

TEST_F(Dialogs, SecondListCancelAndANullCallback)
{
    const char* rows[] = {"r0"};
    // With an answer of 1, cancel reports -2 and marks the window for closing; the frame then
    // closes it, which adds the usual -1.
    list2Answer = 1;
    // The colours may be null.
    openListSelect2(rows, nullptr, 1, recordList2);
    WINDOW* w = waitOpen(WINDOW_LIST_SELECT_2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(handle(w, LS_CANCEL, MF_LEFT_DOWN), 1);
    EXPECT_TRUE(w->flags & WF_CLOSE);
    frame();
    EXPECT_EQ(picks, (std::vector<std::pair<int, std::string>>{{-2, "(null)"}, {-1, "(null)"}}));

    openListSelect2(rows, nullptr, 1, nullptr);
    w = waitOpen(WINDOW_LIST_SELECT_2);
    ASSERT_NE(w, nullptr);
    // Without a callback the press is still handled, but nothing answers it, so the window neither
    // closes nor is disarmed.
    EXPECT_EQ(handle(w, LS_ROW_AREA, MF_LEFT_DOWN), 1);
    EXPECT_FALSE(w->flags & WF_CLOSE);
    EXPECT_EQ(listSelect2Window.list2Armed, 1);
}

// What recordChar returns, with the same meaning as list2Answer: nonzero closes the window.
int charAnswer;
int recordChar(int code, const char* name)
{
    notePick(code, name);
    return charAnswer;
}

TEST_F(Dialogs, CharacterRowsAndTheirOneShotPress)
{
    // The row with a null name is an empty slot: it keeps its place but shows no name and no icon,
    // so Pet is still reported as row 2.
    CHAR_SEL_ROW rows[] = {
        {"Hero", 12, 80, 100, 5, 30, 0, 6},
        {nullptr, 0, 0, 0, 0, 0, 0, 0},
        {"Pet", 3, 1, 2, 3, 4, 0, 2},
    };
    // Both answers must give the same calls; only the closing differs.
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        // The close comes first because it may report -1 for the previous round's window, which
        // picks.clear() then removes.
        closeAllWindows();
        picks.clear();
        charAnswer = answer;
        openCharacterSelect(rows, 3, recordChar);
        WINDOW* w = waitOpen(WINDOW_CHAR_SELECT_LIST);
        ASSERT_NE(w, nullptr);
        // Name, level and values are padded with spaces on the left, so a change of the format
        // widths shows up here.
        EXPECT_STREQ(text(w, CSEL_NAME), "           Hero");
        EXPECT_EQ(static_cast<CTL_TEXT_DATA*>(w->controls[CSEL_NAME].data)->color, 6);
        EXPECT_STREQ(text(w, CSEL_LEVEL), "        12");
        EXPECT_STREQ(text(w, CSEL_VALUES), "                                80/   100      5/    30");
        EXPECT_TRUE(active(w, CSEL_ICON));
        EXPECT_FALSE(active(w, CSEL_ICON + 1));   // the empty row has no icon
        EXPECT_STREQ(text(w, CSEL_NAME + 1), "");
        EXPECT_FALSE(active(w, CSEL_ICON + 3));   // past the count
        // An area past the count of 3 does not take the press, and this one leaves the window
        // armed for the next.
        EXPECT_EQ(handle(w, CSEL_AREA + 3, MF_LEFT_DOWN), 0);
        played();
        EXPECT_EQ(handle(w, CSEL_AREA + 2, MF_LEFT_DOWN), 1);
        EXPECT_EQ(played(), std::vector<int>{78});
        EXPECT_EQ(bool(w->flags & WF_CLOSE), answer != 0);
        // The button returns 1 but adds no entry to picks, since the row press has already used up
        // the window's one answer.
        EXPECT_EQ(handle(w, CSEL_FIRST, MF_LEFT_DOWN), 1);   // no longer armed
        closeAllWindows();
        EXPECT_EQ(picks, (std::vector<std::pair<int, std::string>>{{2, "Pet"}, {-1, "(null)"}}));
    }
}

TEST_F(Dialogs, CharacterButtonsAnswerTheirCodes)
{
    CHAR_SEL_ROW row{"A", 1, 1, 1, 1, 1, 0, 0};
    charAnswer = 1;
    for (int button : {CSEL_FIRST, CSEL_SECOND}) {
        closeAllWindows();
        picks.clear();
        openCharacterSelect(&row, 1, recordChar);
        WINDOW* w = waitOpen(WINDOW_CHAR_SELECT_LIST);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(handle(w, button, MF_LEFT_DOWN), 1);
        EXPECT_TRUE(w->flags & WF_CLOSE);
        // The two buttons differ only in the code they report; both close the window because
        // charAnswer is 1.
        EXPECT_EQ(picks.front().first, button == CSEL_FIRST ? DLG_CANCEL : DLG_BACK);
    }
}

TEST_F(Dialogs, ConfirmLinesAreCentredCutAndCounted)
{
    // The indents fit centring in 16 columns at width 3, (16 - 10) / 2 = 3 and (16 - 3) / 2 = 6
    // rounded down, and in 34 columns at width 6, (34 - 2) / 2 = 16. A line of 20 bytes is wider
    // than the 16 and gets no indent. The empty line is dropped, not kept as a gap.
    struct Case {
        const char* what;
        std::string message;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"10 bytes", "0123456789", 3, {"   0123456789"}},
        {"20 bytes", "01234567890123456789", 3, {"01234567890123456789"}},
        {"blank line gone", "one\n\ntwo", 3, {"      one", "      two"}},
        {"wider box", "ab", 6, {std::string(16, ' ') + "ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeAllWindows();
        std::snprintf(confirmWindow.confirmText, sizeof confirmWindow.confirmText, "%s", c.message.c_str());
        confirmWindow.confirmWidth = c.width;
        // One bit per button: 3 turns on the first two, and the loop below checks that the rest
        // are off.
        confirmWindow.confirmButtonMask = 3;
        WINDOW* w = openWindow(WINDOW_CONFIRM);
        ASSERT_NE(w, nullptr);
        // Lines past the message must be empty, or text of the previous case would still show.
        for (int k = 0; k < CFM_BUTTON - CFM_LINE; k++)
            EXPECT_EQ(text(w, CFM_LINE + k), k < (int)c.lines.size() ? c.lines[k] : std::string()) << k;
        for (int k = 0; k < CONFIRM_BUTTONS; k++)
            EXPECT_EQ(active(w, CFM_BUTTON + k), k < 2) << k;
    }

    // Twelve lines: ten are laid out, the rest dropped. A line of 1023
    // bytes of two-byte characters is cut to its text on a character boundary.
    closeAllWindows();
    std::string twelve;
    for (int i = 0; i < 12; i++)
        twelve += "L" + std::to_string(i) + "\n";
    std::snprintf(confirmWindow.confirmText, sizeof confirmWindow.confirmText, "%s", twelve.c_str());
    WINDOW* w = openWindow(WINDOW_CONFIRM);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(std::strstr(text(w, CFM_LINE + 9), "L9"), nullptr);
    EXPECT_STREQ(text(w, CFM_LINE + 10), "");
    closeAllWindows();
    std::string wide;
    // 511 two-byte characters make 1022 bytes, and the x brings the line to 1023, with the
    // terminator written right after it.
    while (wide.size() < 1022)
        wide += "\xB0\xA1";
    wide += "x";
    std::memcpy(confirmWindow.confirmText, wide.data(), wide.size());
    confirmWindow.confirmText[wide.size()] = 0;
    w = openWindow(WINDOW_CONFIRM);
    ASSERT_NE(w, nullptr);
    size_t n = std::strlen(text(w, CFM_LINE));
    EXPECT_LE(n, 255u);
    // An odd length would mean that the cut had split a character, since the line starts with
    // two-byte characters only.
    EXPECT_EQ(n % 2, 0u);
    EXPECT_EQ(std::string(text(w, CFM_LINE)), wide.substr(0, n));
}

std::vector<int> confirmCalls;
// Records the control index it is given and returns 1.
int noteConfirm(int index, int)
{
    confirmCalls.push_back(index);
    return 1;
}

TEST_F(Dialogs, DeleteButtonActsOnlyWithCtrl)
{
    std::snprintf(confirmWindow.confirmText, sizeof confirmWindow.confirmText, "Delete?");
    confirmWindow.confirmButtonMask = 3;
    confirmWindow.confirmWidth = 3;
    confirmWindow.confirmButtonCallback[0] = noteConfirm;
    confirmWindow.confirmButtonCallback[1] = noteConfirm;
    confirmCalls.clear();
    WINDOW* w = openWindow(WINDOW_CONFIRM);
    ASSERT_NE(w, nullptr);
    played();
    // Without Ctrl the first button only changes its image under the mouse. A press on it returns
    // 0, with no close, no callback and no sound.
    EXPECT_EQ(handle(w, CFM_BUTTON, MF_OVER), 0);
    EXPECT_EQ(graphic(w, CFM_BUTTON), 245325);
    EXPECT_EQ(handle(w, CFM_BUTTON, MF_OVER | MF_LEFT_DOWN), 0);
    EXPECT_FALSE(w->flags & WF_CLOSE);
    EXPECT_TRUE(confirmCalls.empty());
    EXPECT_TRUE(played().empty());
    // The handler reads Ctrl from keyState at the moment of the press, so holding it for this one
    // call is enough.
    keyState[plat::VKEY_CONTROL] = KEY_HOLD;
    EXPECT_EQ(handle(w, CFM_BUTTON, MF_OVER | MF_LEFT_DOWN), 1);
    keyState[plat::VKEY_CONTROL] = 0;
    EXPECT_TRUE(w->flags & WF_CLOSE);
    // The callback gets the control's index in the window, CFM_BUTTON, and not the button's number
    // from 0.
    EXPECT_EQ(confirmCalls, std::vector<int>{CFM_BUTTON});
    EXPECT_EQ(played(), std::vector<int>{51});
    // The second button needs no Ctrl: its press is handled with the key already released, and it
    // sounds 55 where the first sounds 51.
    EXPECT_EQ(handle(w, CFM_BUTTON + 1, MF_LEFT_DOWN), 1);
    EXPECT_EQ(played(), std::vector<int>{55});
}

}   // namespace
