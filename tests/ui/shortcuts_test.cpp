#include "window_support.h"

#include <vector>

#include "core/keystate.h"
#include "core/proc.h"
#include "core/socialdata.h"
#include "platform/keys.h"
#include "ui/shortcuts.h"
#include "ui/winfx.h"
#include "ui/winhooks.h"

namespace {

std::vector<int> asked;

int recordAction(int action, int arg)
{
    asked.push_back(action * 100 + arg);
    return 1;
}

class Shortcuts : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        asked.clear();
        runShortcutAction = recordAction;
    }

    // One frame with the key down (and the modifier held).
    static void hit(int modifier, int vk)
    {
        if (modifier)
            keyState[modifier] = KEY_HOLD;
        keyState[vk] = KEY_TRIGGER | KEY_REPEAT;
        handleShortcutKeys();
        keyState[modifier] = 0;
        keyState[vk] = 0;
    }

    static ACTION* openingEffects()
    {
        for (ACTION* a = pActTop->next; a && a != pActBtm; a = a->next)
            if (!a->deleted)
                return a;
        return nullptr;
    }
};

struct KeyCase {
    int mode;
    int proc;
    int modifier, vk;
    int asked;    // action * 100 + arg, -1 none
    bool opens;   // an opening effect started
};

TEST_F(Shortcuts, KeysByLayoutAndProcess)
{
    using namespace plat;
    const KeyCase cases[] = {
        {SHORTCUTS_STD, PROC_BATTLE, VKEY_CONTROL, 'E', SC_BATTLE_ITEM * 100, false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_CONTROL, 'E', -1, true},
        {SHORTCUTS_ALT, PROC_BATTLE, VKEY_CONTROL, 'A', SC_BATTLE_PET * 100, false},
        {SHORTCUTS_STD, PROC_BATTLE, VKEY_CONTROL, 'A', -1, false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_CONTROL, 'J', SC_REQUEST * 100, false},
        {SHORTCUTS_STD, PROC_BATTLE, VKEY_CONTROL, 'J', -1, false},
        {SHORTCUTS_ALT, PROC_FIELD, VKEY_CONTROL, 'T', SC_PERFORM_GESTURE * 100 + 15, false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_CONTROL, VKEY_OEM_4, SC_TOGGLE_PERMISSION * 100 + 5, false},
        {SHORTCUTS_STD, PROC_FIELD, VKEY_SHIFT, VKEY_UP, SC_CHAT_SCROLL_UP * 100, false},
        {SHORTCUTS_STD, PROC_FIELD, 0, VKEY_ESCAPE, -1, true},
        {2, PROC_FIELD, 0, VKEY_ESCAPE, -1, false},
        {2, PROC_FIELD, 0, VKEY_HOME, -1, false},
        {2, PROC_FIELD, VKEY_CONTROL, 'J', -1, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.modifier << "+" << c.vk);
        endAction();
        initAction();
        asked.clear();
        shortcutMode = c.mode;
        setProc(c.proc);
        hit(c.modifier, c.vk);
        EXPECT_EQ(asked.empty() ? -1 : asked.front(), c.asked);
        EXPECT_EQ(openingEffects() != nullptr, c.opens);
    }
}

TEST_F(Shortcuts, TheCharacterKeyClosesEveryCharacterWindow)
{
    openWindow(WINDOW_CHAR_STATUS);
    openWindow(WINDOW_OWN_PROFILE);
    hit(plat::VKEY_CONTROL, 'Q');
    EXPECT_TRUE(findOpenWindow(WINDOW_CHAR_STATUS)->flags & WF_CLOSE);
    EXPECT_TRUE(findOpenWindow(WINDOW_OWN_PROFILE)->flags & WF_CLOSE);
    EXPECT_EQ(openingEffects(), nullptr);
    frame();
    hit(plat::VKEY_CONTROL, 'Q');
    ACTION* fx = openingEffects();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(static_cast<const OPEN_FX_WORK*>(fx->yobi)->id, WINDOW_CHAR_DETAIL);
}

TEST_F(Shortcuts, ChatRangeWrapsAndShiftEscClosesTheGroups)
{
    chatRange = 5;
    hit(plat::VKEY_SHIFT, plat::VKEY_RIGHT);
    EXPECT_EQ(chatRange, 1);
    EXPECT_EQ(chatRangeShowTime, CHAT_RANGE_SHOW_FRAMES);
    hit(plat::VKEY_SHIFT, plat::VKEY_LEFT);
    EXPECT_EQ(chatRange, 5);

    for (int id : {WINDOW_ITEMS, WINDOW_LOCATION_BAR, WINDOW_BOTTOM_BAR})
        openWindow(id);
    hit(plat::VKEY_SHIFT, plat::VKEY_ESCAPE);
    EXPECT_FALSE(isOpen(WINDOW_ITEMS) || isOpen(WINDOW_LOCATION_BAR));
    EXPECT_TRUE(isOpen(WINDOW_BOTTOM_BAR));
}

}   // namespace
