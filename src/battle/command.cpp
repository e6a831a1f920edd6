/*
 * Takes the player's commands for one battle turn and sends them as short texts such as "H|..." or
 * "W|...". startCommandInput resets the turn, then updateCommandInput runs one handler per frame,
 * chosen by battleInputState: open a menu, wait for a choice, wait for the menu to slide away,
 * then go on to the next command or the pet. Menu buttons and list callbacks only change
 * commandState or send a text; the handlers pick the result up from there. The countdown runs
 * beside them and sends fallback texts when time is up. Input ends when procSubNo becomes
 * BATTLE_AWAIT_ACTION.
 */
#include "battle/command.h"

#include <cstdio>
#include <cstring>

#include "battle/combatant.h"
#include "battle/commandmenu.h"
#include "battle/hooks.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/proc.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winsys.h"

namespace {

constexpr int SE_CHOOSE = 51;
constexpr int SE_TIME_OUT = 55;
constexpr int SE_MENU = 56;
constexpr int SE_DONE = 57;
constexpr int SE_TICK = 202;
constexpr int SE_X = 320;

constexpr int MENU_X = 341;
constexpr int TECH_BUTTON_X = 493, TECH_BUTTON_Y = -106;
constexpr int TECH_BUTTON_PRIO = 212;
constexpr int TECH_BUTTON_PICK = 2;
constexpr int TECH_SLOTS = 32;
constexpr int OPEN_FX = 1;

constexpr int DIGITS_FAR = 22160, DIGITS_NEAR = 22170;
constexpr int NEAR_MS = 10000;
constexpr int DIGIT_X0 = 304, DIGIT_X1 = 336, DIGIT_Y = 240, DIGIT_PRIO = 209;

constexpr int TECH_GRAPHIC_CLOSED = 22683, TECH_GRAPHIC_OPEN = 22684, TECH_GRAPHIC_PICK = 22681;

constexpr char kHintTechOpen[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                                 "\xBF\xB1\xB4\xCF\xB4\xD9. ";   // 스킬 리스트 윈도우를 엽니다.
constexpr char kHintTechClose[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                                  "\xB4\xDD\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 스킬 리스트 윈도우를 닫습니다.
constexpr char kHintTechBack[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xBF\xA1 "
                                 "\xB5\xB9\xBE\xC6\xBF\xC9\xB4\xCF\xB4\xD9. ";   // 스킬 리스트 윈도우에 돌아옵니다.

int partnerPosition() { return watchingBattle() ? -1 : getFrontBackPosition(ownBattlePosition); }

// False while only watching, because there is no own figure then. Code behind this test may
// therefore send without asking watchingBattle again.
bool riding()
{
    COMBATANT* c = combatantOf(ownCombatantTask());
    return c && c->riderSprite;
}

bool leftClick() { return (mouse.events & MOUSE_LEFT_DOWN) != 0; }

bool rightClick() { return (mouse.events & MOUSE_RIGHT_DOWN) != 0; }

void sendf(const char* fmt, unsigned a = 0, unsigned b = 0, unsigned c = 0)
{
    // The longest format, three hex numbers of up to eight digits behind "S", needs 28 characters
    // and the end mark, so 64 is ample. Formats with fewer places ignore the spare arguments.
    char text[64];
    std::snprintf(text, sizeof text, fmt, a, b, c);
    sendBattleCommand(text);
}

// The automatic texts are not sent while only watching.
void sendUnlessWatching(const char* text)
{
    if (!watchingBattle())
        sendBattleCommand(text);
}

int buttonOf(int kind)
{
    switch (kind) {
    case CMD_SKILL: return BTN_SKILL;
    case CMD_ITEM: return BTN_ITEM;
    case CMD_PET: return BTN_PET;
    case CMD_ROW: return BTN_ROW;
    case CMD_REBIRTH: return BTN_REBIRTH;
    // A kind without a button of its own falls back to the attack button.
    default: return BTN_ATTACK;
    }
}

void closeSubWindow(int id, ACTION*& opening)
{
    // The running open effect is deleted first; left alone, it could still bring up the window
    // after the close. A window that is already up is only flagged to close.
    if (opening) {
        deleteAction(opening);
        opening = nullptr;
    }
    if (WINDOW* w = findOpenWindow(id))
        w->flags |= WF_CLOSE;
}

void skillListOf(bool mount)
{
    ACTION* (*open)(TechChoiceCallback) = mount ? battleHooks.openBattlerSkillSelect : battleHooks.openPetSkillSelect;
    // The callback goes with the list, so a choice comes back knowing whether it was made for the
    // mount or the pet. A hook that is not set opens nothing.
    if (open)
        open(mount ? onMountTechChosen : onPetTechChosen);
}

// The remembered tech is kept when it is still allowed, affordable and
// asks for a target.
bool keepRememberedTech(int petRow, ACTION* actor, int actorPosition)
{
    int t = commandState.rememberedPetTech;
    if (t < 0 || t >= TECH_SLOTS || !actor || actorPosition < 0)
        return false;
    // The mask is indexed by the place in the list, not by the tech number: a tech at list
    // position 2 needs bit 0x4. The shift binds tighter than the &.
    int position = petTechListPosition(petRow, t);
    if (position < 0 || !((unsigned)petTechMask >> position & 1u))
        return false;
    if (actor->fp < petTechFpCost(petRow, t))
        return false;
    // More than a test: on success the target choice is already set up, so callers go straight to
    // PETMENU_PICK_TARGET.
    return setTargetChoice(actorPosition, petTechTargetFlags(petRow, t)) != 0;
}

void openTechList(bool mount)
{
    commandState.petMenuState = PETMENU_OPEN;
    commandState.rememberedPetTech = -1;
    skillListOf(mount);
}

// The pet's (or mount's) command has gone out.
void petCommandDone(bool mount)
{
    resetTargetSelection();
    playSe(SE_DONE, SE_X);
    commandState.battleInputState = INPUT_PET_DONE;
    commandState.petCommandCount++;
    // startCommandInput compares this with the pet of the next turn and forgets the remembered
    // tech if they differ.
    commandState.rememberedBattlePet = mount ? battlePetSlot : findBattlePet();
    closeBattleMenu();
}

void techChosen(int row, bool mount)
{
    // A negative row means no tech: the fixed text "W|FF" goes out and the pet's command counts as
    // given.
    if (row < 0) {
        commandState.petMenuState = PETMENU_CLOSED;
        playSe(SE_DONE, SE_X);
        sendUnlessWatching("W|FF");
        petCommandDone(mount);
        return;
    }
    commandState.rememberedPetTech = row;
    int petRow = mount ? battlePetSlot : findBattlePet();
    int actor = mount ? ownBattlePosition : partnerPosition();
    // A tech that asks for no target is sent at once. Otherwise the choice stays open and
    // petCommand sends it when a target is clicked.
    if (!setTargetChoice(actor, petTechTargetFlags(petRow, row))) {
        sendf("W|%X|%X", (unsigned)row, (unsigned)petRow);
        petCommandDone(mount);
    }
    playSe(SE_CHOOSE, SE_X);
    // Not PICK_TARGET yet: petCommand moves on from CHOSEN only after its own click test, so the
    // click that chose the tech cannot also choose a target.
    commandState.petMenuState = PETMENU_CHOSEN;
}

void openDefaultCommand()
{
    int kind;
    // Each of the two commands of a turn has its own remembered kind, picked by how many have been
    // given. rebirthUsed is cleared before the first command, and on every opening in a
    // one-command turn.
    if (turnFlags & TURN_ONE_COMMAND) {
        commandState.rebirthUsed = 0;
        kind =
            commandState.charCommandCount == 0 ? commandState.rememberedFirstKind : commandState.rememberedSecondKind;
    } else if (commandState.charCommandCount != 0) {
        kind = commandState.rememberedSecondKind;
    } else {
        kind = commandState.rememberedFirstKind;
        commandState.rebirthUsed = 0;
    }
    // Must come before the switch: choosing a button closes the lists and windows and resets the
    // target choice, which would undo what the switch opens.
    chooseCommandButton(buttonOf(kind), kind);
    switch (kind) {
    case CMD_ATTACK: setTargetChoice(ownBattlePosition, ATTACK_TARGET_FLAGS); break;
    case CMD_SKILL: openSkillCommandList(); break;
    case CMD_ITEM: openBattleItemWindow(); break;
    case CMD_PET: openBattlePetWindow(); break;
    default: break;
    }
    commandState.battleInputState = INPUT_CHAR_COMMAND;
    // Keeps a click made in this frame from counting as a target; charCommand arms the pick at its
    // end.
    commandState.targetPickArmed = 0;
    int mode = (turnFlags & TURN_ONE_COMMAND)       ? MENU_ONLY_COMMAND
               : commandState.charCommandCount == 0 ? MENU_FIRST_COMMAND
                                                    : MENU_SECOND_COMMAND;
    openBattleMenu(mode, MENU_X, 0);
    playSe(SE_MENU, SE_X);
    commandState.commandSent = 0;
}

void openMountCommand()
{
    ACTION* me = ownCombatantTask();
    // The mount may not be commanded: "N" stands in for the command, without opening a menu.
    if (turnFlags & TURN_NO_PET_COMMAND) {
        sendBattleCommand("N");
        commandState.charCommandCount++;
        if (turnFlags & TURN_MOUNT_SECOND_N) {
            sendBattleCommand("N");
            commandState.charCommandCount++;
            procSubNo = BATTLE_AWAIT_ACTION;
        } else {
            // The input state is still INPUT_OPEN_NEXT, so the next frame comes back here. With
            // the flag cleared it opens the mount's menu instead of sending "N" again.
            turnFlags &= ~TURN_NO_PET_COMMAND;
            commandState.rebirthUsed = 0;
        }
        closeBattleMenu();
        commandState.commandSent = 0;
        return;
    }
    // The remembered tech is kept only while the last kind was an attack, which is what
    // onMountTechChosen records.
    if (commandState.commandKind == CMD_ATTACK && keepRememberedTech(battlePetSlot, me, ownBattlePosition))
        commandState.petMenuState = PETMENU_PICK_TARGET;
    else
        openTechList(true);
    // No hit number yet. drawTechButton compares only values from 0 up, so the button cannot count
    // as hovered before it has been drawn once.
    commandState.techButtonHit = -2;
    closeBattleChoices();
    commandState.chosenCommand[buttonOf(commandState.commandKind)] = 1;
    if (commandState.commandKind > 0)
        resetTargetSelection();
    commandState.battleInputState = INPUT_PET_COMMAND;
    openBattleMenu(MENU_MOUNT, MENU_X, 0);
    playSe(SE_MENU, SE_X);
    commandState.commandSent = 0;
}

void openNextCommand()
{
    if (riding()) {
        openMountCommand();
        return;
    }
    if (turnFlags & TURN_NO_CHAR_COMMAND) {
        sendUnlessWatching("N");
        commandState.charCommandCount++;
        // Three ways on after the first "N": with a pet in battle it is the pet's turn, in a
        // one-command turn a second "N" ends the input, and otherwise the second command is still
        // open.
        if (turnFlags & TURN_PET_IN_BATTLE) {
            commandState.battleInputState = INPUT_PET_TURN;
        } else if (turnFlags & TURN_ONE_COMMAND) {
            sendUnlessWatching("N");
            commandState.charCommandCount++;
            procSubNo = BATTLE_AWAIT_ACTION;
        } else {
            // The next frame opens the menu as the second command, since charCommandCount is now
            // 1. openDefaultCommand clears rebirthUsed only at count 0 or in a one-command turn,
            // so it is done here.
            turnFlags &= ~TURN_NO_CHAR_COMMAND;
            commandState.rebirthUsed = 0;
        }
        closeBattleMenu();
        commandState.commandSent = 0;
        return;
    }
    openDefaultCommand();
}

void charCommand()
{
    // A right click takes back the chosen attack along with its target choice; nothing has been
    // sent at this point.
    if (rightClick() && commandState.chosenCommand[BTN_ATTACK]) {
        commandState.chosenCommand[BTN_ATTACK] = 0;
        resetTargetSelection();
        playSe(SE_DONE, SE_X);
    }
    if (commandState.targetPickArmed && leftClick()) {
        int t = pickBattleTarget();
        // A click that hits no target changes nothing, and the pick stays armed for the next one.
        if (t >= 0) {
            bool sent = true;
            switch (commandState.commandKind) {
            case CMD_ATTACK: sendf("H|%X", (unsigned)t); break;
            case CMD_SKILL:
                sendf("S|%X|%X|%X", (unsigned)commandState.chosenSkillSlot, (unsigned)commandState.chosenSkillLevel,
                      (unsigned)t);
                break;
            case CMD_ITEM: sendf("I|%X|%X", (unsigned)commandState.chosenItemSlot, (unsigned)t); break;
            // The other kinds are not sent with a target, so a click on a figure leaves them as
            // they are.
            default: sent = false; break;
            }
            if (sent) {
                resetTargetSelection();
                commandState.commandSent = 1;
                playSe(SE_DONE, SE_X);
            }
        }
    }
    // Also reached without a target click: giveCommandAtOnce sets commandSent from a menu button,
    // and the counting and closing happen here for both.
    if (commandState.commandSent) {
        commandState.charCommandCount++;
        commandState.battleInputState = INPUT_CHAR_DONE;
        resetTargetSelection();
        closeBattleMenu();
    }
    // Armed at the very end, so the click that opened the menu or chose the command has passed
    // before a target can be picked.
    commandState.targetPickArmed = 1;
}

void charCommandDone()
{
    // Waits until the menu has slid out of sight, since the next state may open it again in
    // another mode.
    if (battleMenuWindow.battleMenuSlide != SLIDE_HIDDEN)
        return;
    commandState.commandSent = 0;
    // A change of row is not offered again as the default; attack is remembered in its place.
    int remembered = commandState.commandKind == CMD_ROW ? CMD_ATTACK : commandState.commandKind;
    if (commandState.charCommandCount == 1) {
        commandState.rememberedFirstKind = remembered;
        if (turnFlags & TURN_ONE_COMMAND) {
            commandState.battleInputState = INPUT_PET_TURN;
        } else {
            commandState.battleInputState = INPUT_OPEN_NEXT;
            // A range test, so it depends on the order of the CMD_ values. A first command from
            // this range sets the lock and makes attack the default for the second.
            if (commandState.commandKind >= CMD_SKILL && commandState.commandKind <= CMD_ROW) {
                commandState.secondCommandLock = 1;
                commandState.rememberedSecondKind = CMD_ATTACK;
            }
        }
        if (commandState.commandKind == CMD_REBIRTH)
            commandState.rebirthUsed = 1;
    } else {
        commandState.rememberedSecondKind = remembered;
        procSubNo = BATTLE_AWAIT_ACTION;
    }
}

void petTurn()
{
    // Without a pet in battle nothing is left to ask, and the input ends.
    if (!(turnFlags & TURN_PET_IN_BATTLE)) {
        procSubNo = BATTLE_AWAIT_ACTION;
        return;
    }
    if (turnFlags & TURN_NO_PET_COMMAND) {
        sendUnlessWatching("W|FF");
        commandState.petCommandCount++;
        procSubNo = BATTLE_AWAIT_ACTION;
        return;
    }
    // With a usable remembered tech the player goes straight to picking a target; otherwise the
    // list opens and the old choice is forgotten.
    if (keepRememberedTech(findBattlePet(), partnerCombatantTask(), partnerPosition()))
        commandState.petMenuState = PETMENU_PICK_TARGET;
    else
        openTechList(false);
    commandState.techButtonHit = -2;
    commandState.battleInputState = INPUT_PET_COMMAND;
    openBattleMenu(MENU_PET, MENU_X, 0);
    playSe(SE_MENU, SE_X);
}

bool techListOfMount() { return battlePetSlot >= 0; }

void drawTechButton()
{
    // techButtonHit is the number the button got when it was last drawn, so hovering is judged
    // against the previous frame's picture.
    bool over = commandState.techButtonHit >= 0 && hoverDispNo == commandState.techButtonHit;
    // The picture follows the state found on entry. A click that changes the state shows its new
    // picture one frame later.
    int graphic = TECH_GRAPHIC_CLOSED;
    switch (commandState.petMenuState) {
    case PETMENU_CLOSED:
        if (rightClick()) {
            skillListOf(techListOfMount());
            commandState.petMenuState = PETMENU_OPEN;
        } else if (over) {
            setHintText(kHintTechOpen);
            if (leftClick())
                commandState.petMenuState = PETMENU_OPEN;
        }
        break;
    case PETMENU_OPEN:
        graphic = TECH_GRAPHIC_OPEN;
        if (over) {
            setHintText(kHintTechClose);
            if (leftClick()) {
                closeBattleSkillWindow();
                commandState.petMenuState = PETMENU_CLOSED;
                playSe(SE_DONE, SE_X);
            }
        }
        break;
    case PETMENU_PICK_TARGET:
        graphic = TECH_GRAPHIC_PICK;
        if (rightClick()) {
            resetTargetSelection();
            openTechList(techListOfMount());
        } else if (over) {
            setHintText(kHintTechBack);
            if (leftClick()) {
                resetTargetSelection();
                commandState.petMenuState = PETMENU_OPEN;
                commandState.rememberedPetTech = -1;
            }
        } else if (commandState.rememberedPetTech >= 0) {
            // While a target is being picked and the mouse is off the button, the name and FP cost
            // of the chosen tech are written beside it, read from the mount's row or the pet's row
            // depending on the menu mode.
            int petRow = battleMenuWindow.battleMenuMode == MENU_MOUNT ? battlePetSlot : findBattlePet();
            char text[64];
            std::snprintf(text, sizeof text, "%-16s", petTechName(petRow, commandState.rememberedPetTech));
            addTextFont(TECH_BUTTON_X - 114, TECH_BUTTON_Y - 15, 2, 0, 0, text, 0);
            std::snprintf(text, sizeof text, "%4d", petTechFpCost(petRow, commandState.rememberedPetTech));
            addTextFont(TECH_BUTTON_X + 90, TECH_BUTTON_Y - 12, 2, 1, 0, text, 0);
        }
        break;
    default: break;
    }
    commandState.techButtonHit =
        addDispSprite(TECH_BUTTON_X, TECH_BUTTON_Y, TECH_BUTTON_PRIO, graphic, TECH_BUTTON_PICK, nullptr);
}

void petCommand()
{
    // Tested before CHOSEN becomes PICK_TARGET below; the other way round, a tech click could pick
    // a target in the same frame.
    if (commandState.petMenuState == PETMENU_PICK_TARGET && leftClick()) {
        int t = pickBattleTarget();
        if (t >= 0) {
            sendf("W|%X|%X", (unsigned)commandState.rememberedPetTech, (unsigned)t);
            resetTargetSelection();
            commandState.commandSent = 1;
            playSe(SE_DONE, SE_X);
        }
    }
    if (commandState.petMenuState == PETMENU_CHOSEN)
        commandState.petMenuState = PETMENU_PICK_TARGET;
    drawTechButton();
    // The menu mode tells mount from pet and has to be read before the menu is closed.
    if (commandState.commandSent) {
        bool mount = battleMenuWindow.battleMenuMode == MENU_MOUNT;
        commandState.petCommandCount++;
        commandState.battleInputState = INPUT_PET_DONE;
        commandState.rememberedBattlePet = mount ? battlePetSlot : findBattlePet();
        closeBattleMenu();
    }
}

void petCommandAfter()
{
    if (battleMenuWindow.battleMenuSlide != SLIDE_HIDDEN)
        return;
    // A rider gives two commands through the mount's menu: after the first the menu opens again,
    // after the second the input ends.
    if (riding() && commandState.petCommandCount < 2) {
        commandState.battleInputState = INPUT_OPEN_NEXT;
        commandState.commandSent = 0;
        return;
    }
    procSubNo = BATTLE_AWAIT_ACTION;
}

}   // namespace

// Both ends of the range mean there is no own figure. ownCombatantTask uses this test before it
// takes the position as an index.
bool watchingBattle() { return ownBattlePosition < 0 || ownBattlePosition >= BATTLE_WATCHING; }

ACTION* ownCombatantTask() { return watchingBattle() ? nullptr : pCombatant[ownBattlePosition]; }

ACTION* partnerCombatantTask()
{
    int p = partnerPosition();
    return p >= 0 && p < BATTLE_POSITIONS ? pCombatant[p] : nullptr;
}

const char* shownCombatantName(ACTION* t)
{
    // The second name is shown when it is not empty, otherwise the plain name. t must not be null.
    const char* second = t->charaText + CHARA_NICK;
    return second[0] ? second : t->charaText + CHARA_NAME;
}

void sendBattleCommand(const char* text) { sendB(netSocket, text); }

void chooseCommandButton(int button, int kind)
{
    // Clears every button mark and closes the sub windows first, so exactly one button is marked
    // afterwards.
    closeBattleChoices();
    commandState.chosenCommand[button] = 1;
    commandState.commandKind = kind;
    resetTargetSelection();
}

void giveCommandAtOnce(int button, int kind, const char* text)
{
    chooseCommandButton(button, kind);
    sendBattleCommand(text);
    // Only the mark is set here. charCommand sees it, counts the command and closes the menu, so a
    // caller must not count it as well.
    commandState.commandSent = 1;
    playSe(SE_DONE, SE_X);
}

void chooseAttackCommand()
{
    chooseCommandButton(BTN_ATTACK, CMD_ATTACK);
    setTargetChoice(ownBattlePosition, ATTACK_TARGET_FLAGS);
    playSe(SE_CHOOSE, SE_X);
    // The click on the button itself must not be taken for a target.
    commandState.targetPickArmed = 0;
}

void chooseSkillCommand()
{
    chooseCommandButton(BTN_SKILL, CMD_SKILL);
    playSe(SE_CHOOSE, SE_X);
    commandState.targetPickArmed = 0;
    openSkillCommandList();
}

void chooseItemCommand()
{
    chooseCommandButton(BTN_ITEM, CMD_ITEM);
    playSe(SE_CHOOSE, SE_X);
    commandState.targetPickArmed = 0;
    openBattleItemWindow();
}

void choosePetCommand()
{
    chooseCommandButton(BTN_PET, CMD_PET);
    playSe(SE_CHOOSE, SE_X);
    openBattlePetWindow();
}

void openSkillCommandList()
{
    if (battleHooks.openSkillSelect)
        battleHooks.openSkillSelect(onBattleSkillChosen);
}

void openSkillLevelList(int skill)
{
    if (battleHooks.openSkillLevelSelect)
        battleHooks.openSkillLevelSelect(skill, onBattleSkillChosen);
}

void openTechListOf(bool mount) { skillListOf(mount); }

// Without the hook the window counts as not up.
bool battleSkillWindowUp() { return battleHooks.isSkillWindowUp && battleHooks.isSkillWindowUp(); }

void closeBattleSkillWindow()
{
    if (battleHooks.closeSkillWindow)
        battleHooks.closeSkillWindow();
}

// The cell holds the effect while it runs; the effect clears it when the
// window opens.
void openBattleItemWindow()
{
    commandState.itemWindowOpening = openWindowAnim(WINDOW_BATTLE_ITEMS, OPEN_FX, 0, &commandState.itemWindowOpening);
}

void openBattlePetWindow()
{
    commandState.petWindowOpening = openWindowAnim(WINDOW_BATTLE_PETS, OPEN_FX, 0, &commandState.petWindowOpening);
}

void closeBattleSubWindows()
{
    closeBattleSkillWindow();
    closeSubWindow(WINDOW_BATTLE_ITEMS, commandState.itemWindowOpening);
    closeSubWindow(WINDOW_BATTLE_PETS, commandState.petWindowOpening);
}

// Counts as up while the opening effect still runs, before the window itself exists.
bool battleItemWindowUp() { return findOpenWindow(WINDOW_BATTLE_ITEMS) || commandState.itemWindowOpening; }

bool battlePetWindowUp() { return findOpenWindow(WINDOW_BATTLE_PETS) || commandState.petWindowOpening; }

void closeBattleChoices()
{
    commandState.chosenCommand.fill(0);
    closeBattleSubWindows();
}

void startCommandInput()
{
    commandState.countdownOn = 1;
    // The deadline is one point in time for the whole turn, so all commands of the turn share the
    // same allowance.
    commandState.commandDeadline = plat::getTickCount() + COMMAND_TIME_MS;
    commandState.lastCountdownSecond = 0;
    commandState.battleInputState = INPUT_OPEN_NEXT;
    commandState.charCommandCount = 0;
    commandState.petCommandCount = 0;
    clearCommandedMarks();
    markCommandedCombatants();
    commandState.techButtonHit = -2;
    commandState.secondCommandLock = 0;
    // The remembered tech number belongs to one pet's list and means nothing for another pet.
    if (findBattlePet() != commandState.rememberedBattlePet)
        commandState.rememberedPetTech = -1;
}

void updateCommandInput()
{
    if (isTargetUnderMouse())
        setCursorShape(CURSOR_TARGET, 0);
    switch (commandState.battleInputState) {
    case INPUT_OPEN_NEXT: openNextCommand(); break;
    case INPUT_CHAR_COMMAND: charCommand(); break;
    case INPUT_CHAR_DONE: charCommandDone(); break;
    case INPUT_PET_TURN: petTurn(); break;
    case INPUT_PET_COMMAND: petCommand(); break;
    case INPUT_PET_DONE: petCommandAfter(); break;
    default: break;
    }
    // The countdown stays away only when all three flags are set together; with one or two of them
    // it still runs.
    constexpr int noCommands = TURN_NO_CHAR_COMMAND | TURN_NO_PET_COMMAND | TURN_ONE_COMMAND;
    if ((turnFlags & noCommands) != noCommands)
        updateCommandCountdown();
}

void updateCommandCountdown()
{
    if (!commandState.countdownOn)
        return;
    // Taken as a signed difference, so a deadline passed 200 ms ago gives -200 and counts as time
    // up.
    int r = (int)(commandState.commandDeadline - plat::getTickCount());
    if (r <= 0) {
        r = 0;
        // Lets the time-out branch run once. This call still draws a last 0; later calls return at
        // the top.
        commandState.countdownOn = 0;
        resetTargetSelection();
        closeBattleMenu();
        bool finish = false;
        bool charMissing = !(turnFlags & TURN_NO_CHAR_COMMAND);
        if (riding()) {
            sendUnlessWatching("W|FF");
            finish = true;
        } else if (turnFlags & TURN_PET_IN_BATTLE) {
            // Fills in only what is missing: "N" if the character gave no command and was allowed
            // one, "W|FF" if the pet gave none.
            bool sentN = false;
            if (commandState.charCommandCount == 0 && charMissing) {
                sendUnlessWatching("N");
                sentN = true;
            }
            if (commandState.petCommandCount == 0) {
                sendUnlessWatching("W|FF");
                finish = true;
            } else {
                finish = sentN;
            }
        } else if (charMissing && commandState.charCommandCount == 0) {
            // One "N" for each command still owed: two when none was given, one in the branch
            // below when the first has already gone out.
            sendUnlessWatching("N");
            sendUnlessWatching("N");
            finish = true;
        } else if (charMissing && commandState.charCommandCount == 1) {
            sendUnlessWatching("N");
            finish = true;
        }
        // When nothing had to be filled in, the state is left alone and no time-out sound is
        // played.
        if (finish) {
            playSe(SE_TIME_OUT, SE_X);
            procSubNo = BATTLE_AWAIT_ACTION;
        }
    }
    int second = r / 1000;
    int base = DIGITS_FAR;
    // Below ten seconds the other digit pictures are used and a tick sounds whenever the whole
    // second changes: 10000 ms still shows a plain 10, 9999 ms shows 9 with a tick.
    if (r < NEAR_MS) {
        base = DIGITS_NEAR;
        if (second != commandState.lastCountdownSecond)
            playSe(SE_TICK, SE_X);
    }
    commandState.lastCountdownSecond = second;
    char digits[16];
    // The width of 2 puts a blank before a single digit, and the loop skips blanks. 23 seconds
    // draws 22162 and 22163; 7 seconds draws only 22177, at the right-hand place.
    std::snprintf(digits, sizeof digits, "%2d", second % 100);
    const int xs[2] = {DIGIT_X0, DIGIT_X1};
    for (int i = 0; i < 2; i++)
        if (digits[i] >= '0' && digits[i] <= '9')
            addDispSprite(xs[i], DIGIT_Y, DIGIT_PRIO, base + digits[i] - '0', 0, nullptr);
    if (turnCounterOn) {
        char turn[32];
        // turnNumber counts from 0 and is shown from 1.
        std::snprintf(turn, sizeof turn, "Turn %2d", turnNumber + 1);
        addTextColor(288, 180, 1, 4, turn, 0);
    }
}

void onBattleSkillChosen(int slot, int level)
{
    // A negative slot means nothing was chosen, and the command stays open as it was.
    if (slot < 0)
        return;
    commandState.chosenSkillSlot = slot;
    commandState.chosenSkillLevel = level;
    // Without the hook the flags are 0.
    int flags = battleHooks.skillLevelTargetFlags ? battleHooks.skillLevelTargetFlags(slot, level) : 0;
    // When a target is needed, slot and level stay stored and charCommand sends them with the
    // click on a figure.
    if (setTargetChoice(ownBattlePosition, flags)) {
        commandState.skillLevelPending = 1;
        return;
    }
    // Without a target to pick, the skill goes out at once with the player's own position. The
    // lines below then do what charCommand does after a send: count it, enter the done state and
    // close the menu.
    sendf("S|%X|%X|%X", (unsigned)slot, (unsigned)level, (unsigned)ownBattlePosition);
    resetTargetSelection();
    playSe(SE_DONE, SE_X);
    commandState.battleInputState = INPUT_CHAR_DONE;
    commandState.charCommandCount++;
    playSe(SE_CHOOSE, SE_X);
    closeBattleMenu();
}

void onPetTechChosen(int tech) { techChosen(tech, false); }

void onMountTechChosen(int tech)
{
    // Marks the kind as attack, which is what openMountCommand looks for when it decides whether
    // to keep the remembered tech.
    commandState.commandKind = CMD_ATTACK;
    techChosen(tech, true);
}
