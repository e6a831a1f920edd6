/*
 * Presses shortcut keys by writing to keyState and checks what the handler asks for. Requests that
 * leave the shortcut code go through uiHooks, and the fixture replaces those hooks with ones that
 * append a line of text to a shared list. Windows that the handler opens itself show up as an
 * opening effect in the action list instead. The tests compare both traces, so the list and the
 * actions have to be emptied between cases.
 */
#include "window_support.h"

#include <string>
#include <vector>

#include "core/keystate.h"
#include "core/proc.h"
#include "core/mapview.h"
#include "core/socialdata.h"
#include "core/status.h"
#include "platform/keys.h"
#include "ui/chatlog.h"
#include "ui/hooks.h"
#include "ui/shortcuts.h"
#include "ui/winfx.h"

namespace {

// What the keys asked of the floors above (their hooks stand in here; the
// battle's answers are played for real in battle_commands_test).
std::vector<std::string> asked;

// Writes to a namespace variable, which lets the hook lambdas do without captures.
void note(const char* what) { asked.push_back(what); }

class Shortcuts : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        asked.clear();
        host->setTime(100000);
        // The player's cell appears in the requests that carry a position, such as "send 0 10 10
        // 0".
        playerGridX = 10;
        playerGridY = 10;
        uiHooks.chooseBattleSkill = [] { note("battle skill"); };
        uiHooks.chooseBattleItem = [] { note("battle item"); };
        uiHooks.chooseBattlePet = [] { note("battle pet"); };
        uiHooks.openSkillWindow = [] { note("skill window"); };
        uiHooks.growChatHeight = [] { note("taller"); };
        uiHooks.shrinkChatHeight = [] { note("shorter"); };
        uiHooks.growChatWidth = [] { note("wider"); };
        uiHooks.shrinkChatWidth = [] { note("narrower"); };
        uiHooks.toggleChatBar = [] { note("chat bar"); };
        uiHooks.stepChatScroll = [](int step) {
            // Only the direction is recorded, not the size of the step.
            note(step > 0 ? "older" : "newer");
            return 1;
        };
        uiHooks.sendHudRequest = [](int r, int a, int b, int c) {
            asked.push_back("send " + std::to_string(r) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                            std::to_string(c));
            return 1;
        };
        // Another player stands on the cell in front; the own figure is there.
        uiHooks.fieldObjectAt = [](int, int, int) { return 1; };
        uiHooks.getPlayerChara = [] { return &ownChara; };
    }

    // One frame with the key down (and the modifier held).
    static void hit(int modifier, int vk)
    {
        // A modifier of 0 stands for none. The modifier is held while the key itself is freshly
        // pressed, which is the state of the frame in which the key goes down.
        if (modifier)
            keyState[modifier] = KEY_HOLD;
        keyState[vk] = KEY_TRIGGER | KEY_REPEAT;
        handleShortcutKeys();
        // The states are cleared again so that the next hit does not see this key as still down.
        keyState[modifier] = 0;
        keyState[vk] = 0;
    }

    // Returns the first action that is not marked deleted, whatever it does. It tells an opening
    // effect apart only if the list held nothing else before the key.
    static ACTION* openingEffects()
    {
        for (ACTION* a = pActTop->next; a && a != pActBtm; a = a->next)
            if (!a->deleted)
                return a;
        return nullptr;
    }

    static inline ACTION ownChara{};
};

// One row: the layout and process in force, the key, and the two kinds of trace expected from it.
struct KeyCase {
    int mode;
    int proc;
    int modifier, vk;
    const char* asked;   // null: nothing
    bool opens;          // an opening effect started
};

TEST_F(Shortcuts, KeysByLayoutAndProcess)
{
    using namespace plat;
    // The same key can mean different things: Ctrl+E is the item in battle under the standard
    // layout and the skill under the other, and in the field it opens a window. Layout 2 answers
    // to none of the keys tried with it.
    const KeyCase cases[] = {
        {SHORTCUTS_STD, PROC_BATTLE, VKEY_CONTROL, 'E', "battle item", false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_CONTROL, 'E', nullptr, true},
        {SHORTCUTS_ALT, PROC_BATTLE, VKEY_CONTROL, 'A', "battle pet", false},
        {SHORTCUTS_STD, PROC_BATTLE, VKEY_CONTROL, 'A', nullptr, false},
        {SHORTCUTS_STD, PROC_BATTLE, VKEY_CONTROL, 'W', "battle skill", false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_CONTROL, 'W', "skill window", false},
        {SHORTCUTS_ALT, PROC_BATTLE, VKEY_CONTROL, 'E', "battle skill", false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_CONTROL, 'J', "send 0 10 10 0", false},   // duel
        {SHORTCUTS_STD, PROC_BATTLE, VKEY_CONTROL, 'J', nullptr, false},
        {SHORTCUTS_ALT, PROC_FIELD, VKEY_CONTROL, 'T', "send 7 10 10 3", false},         // the "moving" gesture
        {SHORTCUTS_STD, PROC_FIELD, VKEY_CONTROL, VKEY_OEM_4, "send 6 64 0 0", false},   // guild permission
        {SHORTCUTS_STD, PROC_FIELD, VKEY_CONTROL, VKEY_UP, "taller", false},
        {SHORTCUTS_ALT, PROC_FIELD, VKEY_CONTROL, VKEY_RIGHT, "narrower", false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_CONTROL, VKEY_HOME, "chat bar", false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_SHIFT, VKEY_UP, "older", false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_SHIFT, VKEY_DOWN, "newer", false},
        {SHORTCUTS_STD, PROC_FIELD, 0, VKEY_ESCAPE, nullptr, true},
        {2, PROC_FIELD, 0, VKEY_ESCAPE, nullptr, false},
        {2, PROC_FIELD, 0, VKEY_HOME, nullptr, false},
        {2, PROC_FIELD, VKEY_CONTROL, 'J', nullptr, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.modifier << "+" << c.vk);
        // Starts a new action list, so that an effect from the row before is not taken for one of
        // this row.
        endAction();
        initAction();
        asked.clear();
        // The guild permission row sends a value of 64, so the flags start from a known state in
        // every row.
        playerStatus.permissionFlags = 0;
        host->advance(1000);   // past the requests' and the gestures' 500 ms
        shortcutMode = c.mode;
        setProc(c.proc);
        hit(c.modifier, c.vk);
        // Compares the whole list, so a second, unwanted request fails the row as well.
        EXPECT_EQ(asked, c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
        EXPECT_EQ(openingEffects() != nullptr, c.opens);
    }
}

TEST_F(Shortcuts, HomeClearsTheChatLog)
{
    // Static for the hook's lambda, and reset for a repeated run.
    static int cleared;
    cleared = 0;
    uiHooks.chatLinesClearedHook = [] { cleared++; };
    addChatLine("one", 0, 0);
    addChatLine("two", 0, 0);
    hit(0, plat::VKEY_HOME);
    EXPECT_EQ(chatLineCount, 0);
    EXPECT_EQ(chatLog[0].text[0], 0);
    EXPECT_EQ(cleared, 1);
}

TEST_F(Shortcuts, TheCharacterKeyClosesEveryCharacterWindow)
{
    // With two of the character windows open, the key closes both and opens nothing. WF_CLOSE only
    // marks a window, so both can still be found right after the key.
    openWindow(WINDOW_CHAR_DETAILS);
    openWindow(WINDOW_OWN_PROFILE);
    hit(plat::VKEY_CONTROL, 'Q');
    EXPECT_TRUE(findOpenWindow(WINDOW_CHAR_DETAILS)->flags & WF_CLOSE);
    EXPECT_TRUE(findOpenWindow(WINDOW_OWN_PROFILE)->flags & WF_CLOSE);
    EXPECT_EQ(openingEffects(), nullptr);
    // Lets the marked windows go. With none of them open, the same key now starts the opening of
    // the status window.
    frame();
    hit(plat::VKEY_CONTROL, 'Q');
    ACTION* fx = openingEffects();
    ASSERT_NE(fx, nullptr);
    // The effect carries the number of the window it will open in its work area.
    EXPECT_EQ(static_cast<const OPEN_FX_WORK*>(fx->yobi)->id, WINDOW_CHAR_STATUS);
}

TEST_F(Shortcuts, ChatRangeWrapsAndShiftEscClosesTheGroups)
{
    // The range runs from 1 to 5 and wraps at both ends: right from 5 gives 1, left from 1 gives
    // 5. A change also starts the counter for showing the range.
    chatRange = 5;
    hit(plat::VKEY_SHIFT, plat::VKEY_RIGHT);
    EXPECT_EQ(chatRange, 1);
    EXPECT_EQ(chatRangeShowTime, CHAT_RANGE_SHOW_FRAMES);
    hit(plat::VKEY_SHIFT, plat::VKEY_LEFT);
    EXPECT_EQ(chatRange, 5);

    // The bottom bar is opened with the others to show that Shift+Esc leaves it alone.
    for (int id : {WINDOW_ITEMS, WINDOW_LOCATION_BAR, WINDOW_BOTTOM_BAR})
        openWindow(id);
    hit(plat::VKEY_SHIFT, plat::VKEY_ESCAPE);
    EXPECT_FALSE(isOpen(WINDOW_ITEMS) || isOpen(WINDOW_LOCATION_BAR));
    EXPECT_TRUE(isOpen(WINDOW_BOTTOM_BAR));
}

}   // namespace
