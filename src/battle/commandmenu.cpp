/*
 * Runs the battle command menu: a window that slides in from the top, shows its buttons according
 * to the mode it was opened in, and turns mouse input into battle commands. openBattleMenu picks
 * the mode and closeBattleMenu starts the slide out, while slideBattleMenu and drawBattleMenu do
 * the work of each frame. The button handlers draw their own picture and hint, then hand the
 * choice to the functions of command.h. Both sides share commandState, whose chosen flags decide
 * which buttons look pressed. Clicks count only when the slide has finished and the player is not
 * just watching.
 */
#include "battle/commandmenu.h"

#include <array>
#include <cstdio>

#include "battle/combatant.h"
#include "battle/command.h"
#include "battle/hooks.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/status.h"
#include "graphics/font.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

BATTLE_MENU_WINDOW battleMenuWindow;

namespace {

// The hidden height is the sum of the slide's steps: 17 + 16 + ... + 1 = 153. Change the step or
// the frame count and this value has to change with them, or the menu jumps at the end of its
// slide.
constexpr int MENU_HIDDEN_Y = -153;
constexpr int MENU_SLIDE_STEP = 17;
constexpr int MENU_SLIDE_FRAMES = 17;
// With a mount the tech button moves left to 146, ending at 210, because the escape button takes
// the place at 216.
constexpr int TECH_X = 216, TECH_X_MOUNT = 146;
constexpr uint32_t ACT_SELECTABLE = 0x8;
constexpr int PICK_FRAME_GRAPHIC = 245380;

struct BUTTON_FACE {
    int normal, over, chosen;
};
constexpr BUTTON_FACE kAttackFace{244164, 244166, 244165};
constexpr BUTTON_FACE kGuardFace{244176, 244178, 244177};
constexpr BUTTON_FACE kSkillFace{244167, 244169, 244168};
constexpr BUTTON_FACE kItemFace{244179, 244181, 244180};
constexpr BUTTON_FACE kPetFace{244170, 244172, 244171};
constexpr BUTTON_FACE kRowFace{244182, 244184, 244183};
constexpr BUTTON_FACE kEscapeFace{244185, 244187, 244186};
constexpr BUTTON_FACE kRebirthFace{244173, 244175, 244174};
// Indexed by the menu mode, which openBattleMenu checks before it looks here. The last two modes
// share one picture.
constexpr std::array<int, 5> kMenuBackground{244160, 244161, 244162, 244163, 244163};
// Hints (GBK unless Korean).
constexpr char kHintAttack[] = "\xC6\xD5\xCD\xA8\xCE\xEF\xC0\xED\xB9\xA5\xBB\xF7\xA1\xA3     ";   // 普通物理攻击。
constexpr char kHintGuard[] = "\xC6\xD5\xCD\xA8\xCE\xEF\xC0\xED\xB7\xC0\xD3\xF9\xA1\xA3     ";   // 普通物理防御。
constexpr char kHintSkill[] = "\xCA\xB9\xD3\xC3\xBC\xBC\xC4\xDC\xA1\xA3        ";                // 使用技能。
constexpr char kHintItem[] =
    "\xCA\xB9\xD3\xC3\xCE\xEF\xC6\xB7\xA1\xA3                                 ";   // 使用物品。
constexpr char kHintPet[] =
    "\xD5\xD9\xBB\xBD\xB3\xE8\xCE\xEF\xBB\xF2\xCA\xD5\xBB\xD8\xB3\xE8\xCE\xEF\xA1\xA3            ";   // 召唤宠物或收回宠物。
constexpr char kHintRow[] = "\xB1\xE4\xB8\xFC\xB6\xD3\xD0\xCE\xA1\xA3          ";                     // 变更队形。
constexpr char kHintEscape[] = "\xCC\xD3\xC0\xEB\xB4\xCB\xD5\xBD\xB3\xA1\xA1\xA3";            // 逃离此战场。
constexpr char kHintRebirth[] = "\xCA\xB9\xD3\xC3\xBE\xAB\xC1\xE9\xB1\xE4\xC9\xED\xA1\xA3";   // 使用精灵变身。
// This hint and the two tech hints below are Korean, so they go through setHintText and not
// setHintTextGbk.
constexpr char kHintRebirthEnd[] =
    "\xBA\xAF\xBD\xC5\xC0\xBB \xC7\xD8\xC1\xA6\xC7\xD5\xB4\xCF\xB4\xD9.";   // 변신을 해제합니다.
constexpr char kHintTechOpen[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                                 "\xBF\xB1\xB4\xCF\xB4\xD9.";   // 스킬 리스트 윈도우를 엽니다.
constexpr char kHintTechClose[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                                  "\xB4\xDD\xBD\xC0\xB4\xCF\xB4\xD9.";   // 스킬 리스트 윈도우를 닫습니다.
constexpr char kPickTarget[] = "\xC7\xEB\xD1\xA1\xD4\xF1\xB6\xD4\xCF\xF3          ";   // 请选择对象 (GBK)

BATTLE_MENU_WINDOW& menu = battleMenuWindow;
COMMAND_STATE& cmd = commandState;

// Gives null for a missing window or an index out of range, which lets the setters below do
// nothing in those cases.
CONTROL* controlOf(WINDOW* w, int index)
{
    return w && index >= 0 && index < w->controlCount ? &w->controls[index] : nullptr;
}

void setActive(WINDOW* w, int index, bool on)
{
    if (CONTROL* c = controlOf(w, index))
        c->active = on ? CTL_ACTIVE : 0;
}

void setGraphic(WINDOW* w, int index, int graphic)
{
    // The type is checked before the cast because the control's data is untyped; a text control's
    // data must not be written as an image.
    CONTROL* c = controlOf(w, index);
    if (c && c->type == CTL_IMAGE && c->data)
        static_cast<CTL_IMAGE_DATA*>(c->data)->graphicNo = graphic;
}

void setText(WINDOW* w, int index, const char* text)
{
    CONTROL* c = controlOf(w, index);
    if (c && c->type == CTL_TEXT && c->data) {
        auto* d = static_cast<CTL_TEXT_DATA*>(c->data);
        // The copy is limited to CTL_TEXT_SIZE, and a null text empties the control.
        if (d->text)
            copyTextFit(d->text, CTL_TEXT_SIZE, text ? text : "");
    }
}

WINDOW* menuWindow() { return findOpenWindow(WINDOW_BATTLE_COMMANDS); }

// Also asks for the window itself, since the callers outside the button handlers can run when no
// menu is open.
bool menuShown() { return menuWindow() && menu.battleMenuSlide == SLIDE_SHOWN; }

bool takesClicks() { return menu.battleMenuSlide == SLIDE_SHOWN && !watchingBattle(); }

// The button's picture for this frame, and its hint (in the GBK code page
// when gbk) while the shown menu has the mouse over it; true when over.
bool showFace(int index, int flags, const BUTTON_FACE& face, bool chosen, const char* hint, bool gbk)
{
    bool over = (flags & MF_OVER) != 0;
    bool shown = menu.battleMenuSlide == SLIDE_SHOWN;
    // A chosen button keeps its chosen picture even under the mouse. The over picture and the hint
    // wait until the slide has finished.
    setCurGraphic(index, chosen ? face.chosen : over && shown ? face.over : face.normal);
    if (over && shown && hint) {
        if (gbk)
            setHintTextGbk(hint);
        else
            setHintText(hint);
    }
    return over;
}

bool transformed()
{
    // The aura task on the player's own combatant is the sign of the transformation; with no
    // combatant the answer is false.
    COMBATANT* c = combatantOf(ownCombatantTask());
    return c && c->auraTask0;
}

bool anySelectable()
{
    // Looks through all 20 battle positions, empty ones included, hence the null check.
    for (int i = 0; i < 20; i++)
        if (pCombatant[i] && (pCombatant[i]->flags & ACT_SELECTABLE))
            return true;
    return false;
}

// With a mount the row is battlePetSlot; otherwise it is looked up with findBattlePet.
int menuPetRow() { return menu.battleMenuMode == MENU_MOUNT ? battlePetSlot : findBattlePet(); }

// Answers -1 for yes and 0 for no, so test it for non-zero and not for being positive. The pet and
// mount modes lie above MENU_SECOND_COMMAND and are refused, as is a button that is already
// chosen.
int canChoose(int button)
{
    if (!menuShown() || watchingBattle() || menu.battleMenuMode > MENU_SECOND_COMMAND || cmd.secondCommandLock ||
        cmd.chosenCommand[button])
        return 0;
    return -1;
}

}   // namespace

// The window's per-frame update, which works on pCurWindow. An input of -1 puts the menu back to
// the start of its slide in; any other value advances the slide and then brings the buttons and
// chosen flags up to date.
int slideBattleMenu(int input)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    if (input == -1) {
        menu.battleMenuOffset = MENU_HIDDEN_Y;
        menu.battleMenuStep = MENU_SLIDE_STEP;
        menu.battleMenuFrames = 0;
        menu.battleMenuSlide = SLIDE_IN;
        // A reopened menu has no target pick to step back from, so both pending marks are dropped.
        cmd.skillLevelPending = 0;
        cmd.itemReopenPending = 0;
        w->y = menu.battleMenuOffset;
        return 1;
    }
    if (menu.battleMenuSlide == SLIDE_IN) {
        // The step is used before it is lowered, so the menu slows down as it arrives: -153, -136,
        // -120, -105 and so on, reaching 0 on the 17th frame.
        menu.battleMenuOffset += menu.battleMenuStep--;
        if (++menu.battleMenuFrames >= MENU_SLIDE_FRAMES) {
            menu.battleMenuOffset = 0;
            menu.battleMenuSlide = SLIDE_SHOWN;
        }
    } else if (menu.battleMenuSlide == SLIDE_OUT) {
        // The mirror of the slide in: the step is raised first, taking 1, 2, ... 17 off the
        // offset. From 0 that ends at -153, and only then is the window marked for closing.
        menu.battleMenuOffset -= ++menu.battleMenuStep;
        if (++menu.battleMenuFrames >= MENU_SLIDE_FRAMES) {
            w->flags |= WF_CLOSE;
            menu.battleMenuSlide = SLIDE_HIDDEN;
        }
    }
    w->y = menu.battleMenuOffset;
    // onBattleRebirth switches its button off whenever the ability can't be used, so it is
    // switched on again here each frame and the handler decides anew.
    if (menu.battleMenuMode <= MENU_SECOND_COMMAND)
        setCurActive(MC_REBIRTH, true);
    // In the second command's menu the lock takes away skill, item, pet and row, leaving attack,
    // guard and escape.
    if (menu.battleMenuMode == MENU_SECOND_COMMAND)
        for (int i : {MC_SKILL, MC_ITEM, MC_PET, MC_ROW})
            setCurActive(i, !cmd.secondCommandLock);
    // A choice whose window has gone is released so that its button can be pressed again. While a
    // target is being picked the window is closed too, but the pending mark keeps the choice
    // alive.
    if (cmd.chosenCommand[BTN_SKILL] && !battleSkillWindowUp() && !cmd.skillLevelPending)
        cmd.chosenCommand[BTN_SKILL] = 0;
    if (cmd.chosenCommand[BTN_ITEM] && !battleItemWindowUp() && !cmd.itemReopenPending)
        cmd.chosenCommand[BTN_ITEM] = 0;
    // The pet choice has no pending mark, so it lasts only as long as its window.
    if (cmd.chosenCommand[BTN_PET] && !battlePetWindowUp())
        cmd.chosenCommand[BTN_PET] = 0;
    return 1;
}

int drawBattleMenu(int)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    // The tech name is refreshed each frame, so a newly chosen tech shows at once; a remembered
    // tech of -1 gives an empty text.
    if (menu.battleMenuMode >= MENU_PET)
        setCurText(MC_TECH_NAME, cmd.rememberedPetTech >= 0 ? petTechName(menuPetRow(), cmd.rememberedPetTech) : "");
    drawWindowControls();
    // The target panel below appears only while at least one combatant can be selected.
    if (menu.battleMenuSlide != SLIDE_SHOWN || !anySelectable())
        return 1;
    const char* name = nullptr;
    // Stops at the first selectable combatant under the mouse; if there is none, the request to
    // choose a target is drawn instead.
    for (int i = 0; i < 20 && !name; i++) {
        ACTION* t = pCombatant[i];
        if (t && (t->flags & ACT_SELECTABLE) && t->dispNo == hoverDispNo)
            name = shownCombatantName(t);
    }
    if (name)
        addTextFont(w->x + 17, w->y + 89, 3, 0, 0, name, 0);
    else
        addTextGbk(w->x + 17, w->y + 89, 3, 0, 0, kPickTarget, 0);
    drawWindowFrame(PICK_FRAME_GRAPHIC, w->x + 2, w->y + 69, 296, 61, 223, -1, (int)0x80FFFFFF, 74, 54);
    return 1;
}

int onBattleAttack(int index, int flags)
{
    bool over = showFace(index, flags, kAttackFace, cmd.chosenCommand[BTN_ATTACK], kHintAttack, true);
    // Every handler draws its face before this test, so the picture stays right even when clicks
    // are refused.
    if (!takesClicks() || !(flags & MF_LEFT_DOWN))
        return over;
    chooseAttackCommand();
    return 1;
}

int onBattleGuard(int index, int flags)
{
    bool over = showFace(index, flags, kGuardFace, cmd.chosenCommand[BTN_GUARD], kHintGuard, true);
    if (!takesClicks() || !(flags & MF_LEFT_DOWN))
        return over;
    // Guard is sent under the attack kind; the text "G" tells them apart.
    giveCommandAtOnce(BTN_GUARD, CMD_ATTACK, "G");
    return 1;
}

int onBattleSkillButton(int index, int flags)
{
    // The lock shows the button as chosen too, although its flag may be clear.
    bool over =
        showFace(index, flags, kSkillFace, cmd.chosenCommand[BTN_SKILL] || cmd.secondCommandLock, kHintSkill, true);
    if (!takesClicks() || cmd.secondCommandLock)
        return over;
    // A left click makes the choice. Once it is made, only a right click does something here: it
    // goes one step back.
    if (!cmd.chosenCommand[BTN_SKILL]) {
        if (!(flags & MF_LEFT_DOWN))
            return over;
        chooseSkillCommand();
        return 1;
    }
    if (!(flags & MF_RIGHT_DOWN))
        return over;
    // The target was being picked, so the level list of the same skill comes back. The mark is
    // cleared and the half-made target selection is reset with it.
    if (cmd.skillLevelPending) {
        openSkillLevelList(cmd.chosenSkillSlot);
        cmd.skillLevelPending = 0;
        resetTargetSelection();
    } else if (!battleSkillWindowUp()) {
        openSkillCommandList();
    } else if (battleHooks.closeSkillSelect && battleHooks.closeSkillSelect()) {
        cmd.chosenCommand[BTN_SKILL] = 0;
    }
    return 1;
}

int onBattleItemButton(int index, int flags)
{
    bool over =
        showFace(index, flags, kItemFace, cmd.chosenCommand[BTN_ITEM] || cmd.secondCommandLock, kHintItem, true);
    if (!takesClicks() || cmd.secondCommandLock)
        return over;
    if (!cmd.chosenCommand[BTN_ITEM]) {
        if (!(flags & MF_LEFT_DOWN))
            return over;
        chooseItemCommand();
        return 1;
    }
    // Like the skill button's step back: while the item's target is being picked, a right click
    // reopens the item window and drops the selection.
    if ((flags & MF_RIGHT_DOWN) && cmd.itemReopenPending) {
        openBattleItemWindow();
        cmd.itemReopenPending = 0;
        resetTargetSelection();
        return 1;
    }
    return over;
}

int onBattlePetButton(int index, int flags)
{
    bool over = showFace(index, flags, kPetFace, cmd.chosenCommand[BTN_PET] || cmd.secondCommandLock, kHintPet, true);
    if (!takesClicks() || cmd.secondCommandLock)
        return over;
    if (!cmd.chosenCommand[BTN_PET]) {
        if (!(flags & MF_LEFT_DOWN))
            return over;
        choosePetCommand();
        return 1;
    }
    if (flags & MF_RIGHT_DOWN) {
        // Only marks the window for closing. The chosen flag is released by slideBattleMenu once
        // the window is no longer up.
        if (WINDOW* w = findOpenWindow(WINDOW_BATTLE_PETS))
            w->flags |= WF_CLOSE;
        return 1;
    }
    return over;
}

int onBattleFormation(int index, int flags)
{
    bool over = showFace(index, flags, kRowFace, cmd.chosenCommand[BTN_ROW] || cmd.secondCommandLock, kHintRow, true);
    if (!takesClicks() || cmd.secondCommandLock || !(flags & MF_LEFT_DOWN))
        return over;
    giveCommandAtOnce(BTN_ROW, CMD_ROW, "P");
    return 1;
}

// Serves both the escape button of the command menu and the one of the mount menu; index tells
// which control gets the picture, and both share the BTN_ESCAPE flag.
int onBattleEscape(int index, int flags)
{
    bool over = showFace(index, flags, kEscapeFace, cmd.chosenCommand[BTN_ESCAPE], kHintEscape, true);
    if (!takesClicks() || !(flags & MF_LEFT_DOWN))
        return over;
    giveCommandAtOnce(BTN_ESCAPE, CMD_ATTACK, "E");
    return 1;
}

int onBattleRebirth(int index, int flags)
{
    // Without the ability, with no time left or after use, the button takes its chosen picture and
    // is switched off, and no click is read.
    if (cmd.rebirthUsed || !battleHooks.hasRebirthAbility || !battleHooks.hasRebirthAbility() ||
        playerStatus.rebirthTimeLeft <= 0) {
        setCurGraphic(index, kRebirthFace.chosen);
        setCurActive(index, false);
        return 0;
    }
    bool on = transformed();
    // The hint to end the transformation is Korean and the other one GBK, hence !on as the code
    // page flag.
    bool over =
        showFace(index, flags, kRebirthFace, cmd.chosenCommand[BTN_REBIRTH], on ? kHintRebirthEnd : kHintRebirth, !on);
    if (!takesClicks() || !(flags & MF_LEFT_DOWN))
        return over;
    // The command toggles: "R|0" when already transformed, "R|1" when not.
    giveCommandAtOnce(BTN_REBIRTH, CMD_REBIRTH, on ? "R|0" : "R|1");
    return 1;
}

// Either mouse button opens or closes the tech list, and the picture never changes.
int onBattleTechButton(int, int flags)
{
    bool open = battleSkillWindowUp();
    if ((flags & MF_OVER) && menu.battleMenuSlide == SLIDE_SHOWN)
        setHintText(open ? kHintTechClose : kHintTechOpen);
    if (!takesClicks() || !(flags & (MF_LEFT_DOWN | MF_RIGHT_DOWN)))
        return (flags & MF_OVER) != 0;
    if (open) {
        closeBattleSkillWindow();
        return 1;
    }
    // Opening the list starts the pet's choice over: the target selection is reset and the
    // remembered tech forgotten, which also empties the name drawn in the menu.
    resetTargetSelection();
    cmd.petMenuState = PETMENU_OPEN;
    cmd.rememberedPetTech = -1;
    openTechListOf(menu.battleMenuMode == MENU_MOUNT);
    return 1;
}

namespace {

// The first pictures of the controls, in the order of the MC_ indices. The three zeros belong to
// the text controls, which use kEmptyText instead.
constexpr std::array<CTL_IMAGE_DATA, MC_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, MC_COUNT> a{};
    const std::array<int, MC_COUNT> g{kAttackFace.normal,
                                      kGuardFace.normal,
                                      kSkillFace.normal,
                                      kItemFace.normal,
                                      kPetFace.normal,
                                      kRowFace.normal,
                                      kEscapeFace.normal,
                                      kRebirthFace.normal,
                                      kSkillFace.normal,
                                      kEscapeFace.normal,
                                      0,
                                      0,
                                      0,
                                      kMenuBackground[0]};
    for (int i = 0; i < MC_COUNT; i++)
        a[i] = CTL_IMAGE_DATA{g[i], 0, 0, 0, 0, -1};
    return a;
}();
constexpr CTL_TEXT_DESC kEmptyText{0, 0, ""};

// The rows must follow the MC_ indices, because controls are reached by index and openBattleMenu
// switches them in ranges. The tech and mount rows and the texts start inactive.
constexpr std::array<CONTROL_DESC, MC_COUNT> kMenuControls{{
    {CTL_IMAGE, 13, 20, 64, 20, CTL_ACTIVE, &kImages[MC_ATTACK], onBattleAttack},
    {CTL_IMAGE, 13, 45, 64, 20, CTL_ACTIVE, &kImages[MC_GUARD], onBattleGuard},
    {CTL_IMAGE, 83, 20, 64, 20, CTL_ACTIVE, &kImages[MC_SKILL], onBattleSkillButton},
    {CTL_IMAGE, 83, 45, 64, 20, CTL_ACTIVE, &kImages[MC_ITEM], onBattleItemButton},
    {CTL_IMAGE, 153, 20, 64, 20, CTL_ACTIVE, &kImages[MC_PET], onBattlePetButton},
    {CTL_IMAGE, 153, 45, 64, 20, CTL_ACTIVE, &kImages[MC_ROW], onBattleFormation},
    {CTL_IMAGE, 223, 45, 64, 20, CTL_ACTIVE, &kImages[MC_ESCAPE], onBattleEscape},
    {CTL_IMAGE, 223, 20, 64, 20, CTL_ACTIVE, &kImages[MC_REBIRTH], onBattleRebirth},
    {CTL_IMAGE, 216, 46, 64, 20, 0, &kImages[MC_TECH], onBattleTechButton},
    {CTL_IMAGE, 216, 46, 64, 20, 0, &kImages[MC_MOUNT_ESCAPE], onBattleEscape},
    {CTL_TEXT, 20, 24, 0, 0, 0, &kEmptyText, nullptr},
    {CTL_TEXT, 215, 24, 0, 0, 0, &kEmptyText, nullptr},
    {CTL_TEXT, 20, 48, 0, 0, 0, &kEmptyText, nullptr},
    {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kImages[MC_BACKGROUND], nullptr},
}};

}   // namespace

void installBattleMenuWindow()
{
    battleMenuWindow = {};
    installWindowDesc(WINDOW_BATTLE_COMMANDS, kMenuControls.data(), MC_COUNT, slideBattleMenu, drawBattleMenu, nullptr);
}

void openBattleMenu(int mode, int x, int)
{
    // The mode also indexes kMenuBackground, so an unknown one is refused before anything changes.
    if (mode < MENU_ONLY_COMMAND || mode > MENU_MOUNT)
        return;
    menu.battleMenuMode = (uint8_t)mode;
    WINDOW* w = menuWindow();
    // A menu that is still open, perhaps sliding out, is used again: its close mark is removed and
    // the slide restarted. slideBattleMenu works on pCurWindow, so that is swapped for the call
    // and then put back.
    if (w) {
        w->flags &= ~WF_CLOSE;
        WINDOW* prev = pCurWindow;
        pCurWindow = w;
        slideBattleMenu(-1);
        pCurWindow = prev;
    } else {
        w = openWindow(WINDOW_BATTLE_COMMANDS);
        if (!w)
            return;
    }
    w->x = x;
    w->y = menu.battleMenuOffset;
    setGraphic(w, MC_BACKGROUND, kMenuBackground[mode]);
    bool commands = mode <= MENU_SECOND_COMMAND;
    // The command buttons and the pet or mount controls are two index ranges, and just one of them
    // is active at a time.
    for (int i = MC_ATTACK; i <= MC_REBIRTH; i++)
        setActive(w, i, commands);
    for (int i = MC_TECH; i <= MC_TECH_NAME; i++)
        setActive(w, i, !commands);
    if (commands)
        return;
    if (CONTROL* tech = controlOf(w, MC_TECH))
        tech->x = mode == MENU_MOUNT ? TECH_X_MOUNT : TECH_X;
    // The range above switched this button on as well; it stays on only for a mount.
    setActive(w, MC_MOUNT_ESCAPE, mode == MENU_MOUNT);
    ACTION* who = mode == MENU_MOUNT ? ownCombatantTask() : partnerCombatantTask();
    char fp[32] = "";
    if (who)
        std::snprintf(fp, sizeof fp, "%4d/%4d", who->fp, who->maxFp);
    setText(w, MC_NAME, who ? shownCombatantName(who) : "");
    setText(w, MC_FP, fp);
}

void closeBattleMenu()
{
    if (menuWindow()) {
        // A repeated call must not restart a slide out that is already running. The step starts at
        // 0 because this slide counts it up.
        if (menu.battleMenuSlide != SLIDE_OUT && menu.battleMenuSlide != SLIDE_HIDDEN) {
            menu.battleMenuSlide = SLIDE_OUT;
            menu.battleMenuStep = 0;
            menu.battleMenuFrames = 0;
        }
    } else {
        menu.battleMenuSlide = SLIDE_HIDDEN;
    }
    // The item and pet windows are closed on every call, even when the menu itself is already
    // gone.
    closeBattleSubWindows();
}

int canChooseBattleSkill() { return canChoose(BTN_SKILL); }

int canChooseBattleItem() { return canChoose(BTN_ITEM); }

int canChooseBattlePet() { return canChoose(BTN_PET); }

// This and the two functions below choose a command without a click on its button, so they make
// the handler's checks themselves through canChoose.
void chooseBattleSkill()
{
    if (canChooseBattleSkill())
        chooseSkillCommand();
}

void chooseBattleItem()
{
    if (canChooseBattleItem())
        chooseItemCommand();
}

void chooseBattlePet()
{
    if (canChooseBattlePet())
        choosePetCommand();
}
