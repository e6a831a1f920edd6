// A battle played in the real client against battle.script: a step on the
// town map meets the encounter, the battle fades in, the player clicks a
// monster and the menu's buttons as a person does, the turns play back with
// their strikes and numbers, and after the escape the result window shows
// over the field. The server's log holds the exact commands the client sent.
#include "battle_window.h"

namespace {

using namespace road;

class BattleWindow : public BattleScreen {
protected:
    const char* script() const override { return "battle.script"; }
};

TEST_F(BattleWindow, TheEncounterFiveTurnsAndTheResultOverTheField)
{
    meetTheEncounter("battle");
    if (HasFatalFailure())
        return;
    x11::Image shot;

    // Turn 1: the menu slides in; a click on Slime attacks it.
    ASSERT_TRUE(menuShown(MENU_WAIT_MS, shot, false)) << x11::keepImage(shot, "battle-menu-timeout");
    long encounterToMenu = msSince(encounter);
    x11::keepImage(shot, "battle-3-menu");
    EXPECT_TRUE(mostlyChanged(field, shot, figureAt(PLAYER_X, PLAYER_Y), 50)) << "no player on its home";
    x11::Image beforeClick = x11::grabScreen();
    long clickToCommand = 0;
    ASSERT_TRUE(commandByClick(SLIME_X, SLIME_Y - 36, 0, &clickToCommand)) << readAll(dir / "server.log");
    EXPECT_TRUE(commandsWere({"H|A"})) << readAll(dir / "server.log");
    auto turn = Clock::now();

    // The playback: the player runs to Slime, strikes, and the number of
    // the hit hops over Slime's head. Every grab is judged for each step,
    // so that a grab that comes late misses none of them.
    bool left = false, struck = false, numbered = false;
    long commandToLeave = -1, commandToNumber = -1;
    grabUntil(MENU_WAIT_MS, shot, [&](const x11::Image& s) {
        if (!left && mostlyChanged(beforeClick, s, figureAt(PLAYER_X, PLAYER_Y), 50)) {
            left = true;
            commandToLeave = msSince(turn);
        }
        if (!struck && mostlyChanged(beforeClick, s, BESIDE_SLIME, 40)) {
            struck = true;
            x11::keepImage(s, "battle-4-strike");
        }
        if (!numbered && newColours(beforeClick, s, numberOver(SLIME_X, SLIME_Y)) > 30) {
            numbered = true;
            commandToNumber = msSince(turn);
            x11::keepImage(s, "battle-5-number");
        }
        return left && struck && numbered;
    });
    ASSERT_TRUE(left) << x11::keepImage(shot, "battle-leave-timeout");
    ASSERT_TRUE(struck) << x11::keepImage(shot, "battle-strike-timeout");
    ASSERT_TRUE(numbered) << x11::keepImage(shot, "battle-number-timeout");

    // Turn 2: the guard button; Slime leaves its place to strike the
    // guarding player.
    ASSERT_TRUE(menuShown(MENU_WAIT_MS, shot, true)) << x11::keepImage(shot, "battle-menu2-timeout");
    long turnTime = msSince(turn);
    x11::Image turn2 = shot;
    long ms = 0;
    ASSERT_TRUE(commandByClick(GUARD_X, GUARD_Y, 1, &ms)) << readAll(dir / "server.log");
    EXPECT_TRUE(grabUntil(MENU_WAIT_MS, shot, [&](const x11::Image& s) {
        return mostlyChanged(turn2, s, figureAt(SLIME_X, SLIME_Y), 50);
    })) << "Slime did not attack";
    x11::keepImage(shot, "battle-6-guard");

    // Turns 3 and 4: attacks on Bat; the second fells it.
    for (size_t done : {2u, 3u}) {
        ASSERT_TRUE(menuShown(MENU_WAIT_MS, shot, true)) << x11::keepImage(shot, "battle-menu-timeout");
        ASSERT_TRUE(commandByClick(BAT_X, BAT_Y - 36, done, &ms)) << readAll(dir / "server.log");
    }
    ASSERT_TRUE(menuShown(MENU_WAIT_MS, shot, true)) << x11::keepImage(shot, "battle-menu5-timeout");
    x11::keepImage(shot, "battle-7-fallen");
    // A figure lies flat: its standing box is mostly empty.
    EXPECT_TRUE(mostlyChanged(beforeClick, shot, figureAt(BAT_X, BAT_Y), 30)) << "Bat did not fall";

    // Turn 5: the escape; then the end and the result.
    ASSERT_TRUE(commandByClick(ESCAPE_X, ESCAPE_Y, 4, &ms)) << readAll(dir / "server.log");
    EXPECT_TRUE(commandsWere({"H|A", "G", "H|B", "H|B", "E"})) << readAll(dir / "server.log");
    resultOverTheField("battle-8-result", "battle-9-field", 5);
    if (HasFatalFailure())
        return;

    std::printf("TIMING walk click to EN %ld ms; EN to the menu %ld ms; click to \"B H|A\" %ld ms; "
                "command to the player leaving %ld ms, to the number %ld ms; a turn %ld ms; "
                "escape to EO %ld ms, EO to the result window %ld ms\n",
                walkToEncounter, encounterToMenu, clickToCommand, commandToLeave, commandToNumber, turnTime,
                commandToEnd, endToResult);
}

}   // namespace
