#include "battle/command.h"

#include <cstdio>
#include <cstring>

#include "battle/combatant.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/proc.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

constexpr int SE_CHOOSE = 51;
constexpr int SE_TIME_OUT = 55;
constexpr int SE_MENU = 56;
constexpr int SE_DONE = 57;
constexpr int SE_TICK = 202;
constexpr int SE_X = 320;

constexpr int MENU_X = 341;
constexpr int MENU_HIDDEN_Y = -153;
constexpr int MENU_SLIDE_STEP = 17;
constexpr int MENU_SLIDE_FRAMES = 17;
constexpr int TECH_BUTTON_X = 493, TECH_BUTTON_Y = -106;
constexpr int TECH_BUTTON_PRIO = 212;
constexpr int TECH_BUTTON_PICK = 2;
constexpr int SKILL_LIST_MODE = 3, PET_TECH_MODE = 5, MOUNT_TECH_MODE = 6;
constexpr int TECH_SLOTS = 32;
constexpr uint32_t ACT_SELECTABLE = 0x8;

constexpr int DIGITS_FAR = 22160, DIGITS_NEAR = 22170;
constexpr int NEAR_MS = 10000;
constexpr int DIGIT_X0 = 304, DIGIT_X1 = 336, DIGIT_Y = 240, DIGIT_PRIO = 209;

// Controls of window 26.
enum MenuControl : int {
    MC_ATTACK = 0,
    MC_GUARD = 1,
    MC_SKILL = 2,
    MC_ITEM = 3,
    MC_PET = 4,
    MC_ROW = 5,
    MC_ESCAPE = 6,
    MC_REBIRTH = 7,
    MC_TECH = 8,
    MC_MOUNT_ESCAPE = 9,
    MC_NAME = 10,
    MC_FP = 11,
    MC_TECH_NAME = 12,
    MC_BACKGROUND = 13,
    MC_COUNT = 14,
};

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
constexpr std::array<int, 5> kMenuBackground{244160, 244161, 244162, 244163, 244163};
constexpr int TECH_GRAPHIC_CLOSED = 22683, TECH_GRAPHIC_OPEN = 22684, TECH_GRAPHIC_PICK = 22681;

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
constexpr char kHintRebirthEnd[] =
    "\xBA\xAF\xBD\xC5\xC0\xBB \xC7\xD8\xC1\xA6\xC7\xD5\xB4\xCF\xB4\xD9.";   // 변신을 해제합니다.
constexpr char kHintTechOpen[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                                 "\xBF\xB1\xB4\xCF\xB4\xD9.";   // 스킬 리스트 윈도우를 엽니다.
constexpr char kHintTechClose[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                                  "\xB4\xDD\xBD\xC0\xB4\xCF\xB4\xD9.";   // 스킬 리스트 윈도우를 닫습니다.
constexpr char kHintTechOpenSp[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                                   "\xBF\xB1\xB4\xCF\xB4\xD9. ";
constexpr char kHintTechCloseSp[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xB8\xA6 "
                                    "\xB4\xDD\xBD\xC0\xB4\xCF\xB4\xD9. ";
constexpr char kHintTechBack[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xBF\xA1 "
                                 "\xB5\xB9\xBE\xC6\xBF\xC9\xB4\xCF\xB4\xD9. ";   // 스킬 리스트 윈도우에 돌아옵니다.
constexpr char kPickTarget[] = "\xC7\xEB\xD1\xA1\xD4\xF1\xB6\xD4\xCF\xF3          ";   // 请选择对象 (GBK)

bool watching() { return ownBattlePosition < 0 || ownBattlePosition >= BATTLE_WATCHING; }

ACTION* ownCombatant() { return watching() ? nullptr : pCombatant[ownBattlePosition]; }

int partnerPosition() { return watching() ? -1 : getFrontBackPosition(ownBattlePosition); }

ACTION* partnerCombatant()
{
    int p = partnerPosition();
    return p >= 0 && p < BATTLE_POSITIONS ? pCombatant[p] : nullptr;
}

bool riding()
{
    COMBATANT* c = combatantOf(ownCombatant());
    return c && c->riderSprite;
}

bool transformed()
{
    COMBATANT* c = combatantOf(ownCombatant());
    return c && c->auraTask0;
}

bool leftClick() { return (mouse.events & MOUSE_LEFT_DOWN) != 0; }

bool rightClick() { return (mouse.events & MOUSE_RIGHT_DOWN) != 0; }

void sendf(const char* fmt, unsigned a = 0, unsigned b = 0, unsigned c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, fmt, a, b, c);
    sendBattleCommand(text);
}

// The automatic texts are not sent while only watching.
void sendUnlessWatching(const char* text)
{
    if (!watching())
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
    default: return BTN_ATTACK;
    }
}

void choose(int button, int kind)
{
    closeBattleChoices();
    chosenCommand[button] = 1;
    commandKind = kind;
    resetTargetSelection();
}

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
    CONTROL* c = controlOf(w, index);
    if (c && c->type == CTL_IMAGE && c->data)
        static_cast<CTL_IMAGE_DATA*>(c->data)->graphicNo = graphic;
}

void setText(WINDOW* w, int index, const char* text)
{
    CONTROL* c = controlOf(w, index);
    if (c && c->type == CTL_TEXT && c->data) {
        auto* d = static_cast<CTL_TEXT_DATA*>(c->data);
        if (d->text)
            copyTextFit(d->text, CTL_TEXT_SIZE, text ? text : "");
    }
}

WINDOW* menuWindow() { return findOpenWindow(WINDOW_BATTLE_COMMANDS); }

bool menuShown() { return menuWindow() && battleMenuSlide == SLIDE_SHOWN; }

void openSubWindow(int id, ACTION** opening) { openWindowAnim(id, 1, 0, opening); }

void closeSubWindow(int id, ACTION** opening)
{
    if (*opening) {
        deleteAction(*opening);
        *opening = nullptr;
    }
    if (WINDOW* w = findOpenWindow(id))
        w->flags |= WF_CLOSE;
}

void closeSubWindows()
{
    if (isSkillWindowOpen())
        askSkillWindowClose();
    closeSubWindow(WINDOW_BATTLE_ITEMS, &itemWindowOpening);
    closeSubWindow(WINDOW_BATTLE_PETS, &petWindowOpening);
}

bool subWindowUp(int id, ACTION* opening) { return findOpenWindow(id) || opening; }

// The button's picture for this frame; true when the mouse is over it.
bool showFace(int index, int flags, const BUTTON_FACE& face, bool chosen, const char* hint)
{
    int g = chosen ? face.chosen : (flags & MF_OVER) && battleMenuSlide == SLIDE_SHOWN ? face.over : face.normal;
    setCurGraphic(index, g);
    if ((flags & MF_OVER) && battleMenuSlide == SLIDE_SHOWN && hint)
        setHintText(hint);
    return (flags & MF_OVER) != 0;
}

bool takesClicks() { return battleMenuSlide == SLIDE_SHOWN && !watching(); }

void skillListOf(int mode)
{
    if (mode == MOUNT_TECH_MODE)
        openBattleSkillList(MOUNT_TECH_MODE, onMountTechChosen);
    else
        openBattleSkillList(PET_TECH_MODE, onPetTechChosen);
}

// The remembered tech is kept when it is still allowed, affordable and
// asks for a target.
bool keepRememberedTech(int petRow, ACTION* actor, int actorPosition)
{
    int t = rememberedPetTech;
    if (t < 0 || t >= TECH_SLOTS || !actor || actorPosition < 0)
        return false;
    if (!((unsigned)petTechMask >> t & 1u))
        return false;
    if (actor->fp < petTechFpCost(petRow, t))
        return false;
    return setTargetChoice(actorPosition, petTechTargetFlags(petRow, t)) != 0;
}

void openTechList(int mode)
{
    petMenuState = PETMENU_OPEN;
    rememberedPetTech = -1;
    skillListOf(mode);
}

// The pet's (or mount's) command has gone out.
void petCommandDone(bool mount)
{
    resetTargetSelection();
    playSe(SE_DONE, SE_X);
    battleInputState = INPUT_PET_DONE;
    petCommandCount++;
    rememberedBattlePet = mount ? battlePetSlot : findBattlePet();
    closeBattleMenu();
}

void techChosen(int row, bool mount)
{
    if (row < 0) {
        petMenuState = PETMENU_CLOSED;
        playSe(SE_DONE, SE_X);
        sendUnlessWatching("W|FF");
        petCommandDone(mount);
        return;
    }
    rememberedPetTech = row;
    int petRow = mount ? battlePetSlot : findBattlePet();
    int actor = mount ? ownBattlePosition : partnerPosition();
    if (!setTargetChoice(actor, petTechTargetFlags(petRow, row))) {
        sendf("W|%X|%X", (unsigned)row, (unsigned)petRow);
        petCommandDone(mount);
    }
    playSe(SE_CHOOSE, SE_X);
    petMenuState = PETMENU_CHOSEN;
}

void openDefaultCommand()
{
    int kind;
    if (turnFlags & TURN_ONE_COMMAND) {
        rebirthUsed = 0;
        kind = charCommandCount == 0 ? rememberedFirstKind : rememberedSecondKind;
    } else if (charCommandCount != 0) {
        kind = rememberedSecondKind;
    } else {
        kind = rememberedFirstKind;
        rebirthUsed = 0;
    }
    closeBattleChoices();
    chosenCommand[buttonOf(kind)] = 1;
    commandKind = kind;
    resetTargetSelection();
    switch (kind) {
    case CMD_ATTACK: setTargetChoice(ownBattlePosition, ATTACK_TARGET_FLAGS); break;
    case CMD_SKILL: openBattleSkillList(SKILL_LIST_MODE, onBattleSkillChosen); break;
    case CMD_ITEM: openSubWindow(WINDOW_BATTLE_ITEMS, &itemWindowOpening); break;
    case CMD_PET: openSubWindow(WINDOW_BATTLE_PETS, &petWindowOpening); break;
    default: break;
    }
    battleInputState = INPUT_CHAR_COMMAND;
    targetPickArmed = 0;
    int mode = (turnFlags & TURN_ONE_COMMAND) ? MENU_ONLY_COMMAND
               : charCommandCount == 0        ? MENU_FIRST_COMMAND
                                              : MENU_SECOND_COMMAND;
    openBattleMenu(mode, MENU_X, 0);
    playSe(SE_MENU, SE_X);
    commandSent = 0;
}

void openMountCommand()
{
    ACTION* me = ownCombatant();
    if (turnFlags & TURN_NO_PET_COMMAND) {
        sendBattleCommand("N");
        charCommandCount++;
        if (turnFlags & TURN_MOUNT_SECOND_N) {
            sendBattleCommand("N");
            charCommandCount++;
            procSubNo = BATTLE_AWAIT_ACTION;
        } else {
            turnFlags &= ~TURN_NO_PET_COMMAND;
            rebirthUsed = 0;
        }
        closeBattleMenu();
        commandSent = 0;
        return;
    }
    if (commandKind == CMD_ATTACK && keepRememberedTech(battlePetSlot, me, ownBattlePosition))
        petMenuState = PETMENU_PICK_TARGET;
    else
        openTechList(MOUNT_TECH_MODE);
    techButtonHit = -2;
    closeBattleChoices();
    chosenCommand[buttonOf(commandKind)] = 1;
    if (commandKind > 0)
        resetTargetSelection();
    battleInputState = INPUT_PET_COMMAND;
    openBattleMenu(MENU_MOUNT, MENU_X, 0);
    playSe(SE_MENU, SE_X);
    commandSent = 0;
}

void openNextCommand()
{
    if (riding()) {
        openMountCommand();
        return;
    }
    if (turnFlags & TURN_NO_CHAR_COMMAND) {
        sendUnlessWatching("N");
        charCommandCount++;
        if (turnFlags & TURN_PET_IN_BATTLE) {
            battleInputState = INPUT_PET_TURN;
        } else if (turnFlags & TURN_ONE_COMMAND) {
            sendUnlessWatching("N");
            charCommandCount++;
            procSubNo = BATTLE_AWAIT_ACTION;
        } else {
            turnFlags &= ~TURN_NO_CHAR_COMMAND;
            rebirthUsed = 0;
        }
        closeBattleMenu();
        commandSent = 0;
        return;
    }
    openDefaultCommand();
}

void charCommand()
{
    if (rightClick() && chosenCommand[BTN_ATTACK]) {
        chosenCommand[BTN_ATTACK] = 0;
        resetTargetSelection();
        playSe(SE_DONE, SE_X);
    }
    if (targetPickArmed && leftClick()) {
        int t = pickBattleTarget();
        if (t >= 0) {
            bool sent = true;
            switch (commandKind) {
            case CMD_ATTACK: sendf("H|%X", (unsigned)t); break;
            case CMD_SKILL:
                sendf("S|%X|%X|%X", (unsigned)chosenSkillSlot, (unsigned)chosenSkillLevel, (unsigned)t);
                break;
            case CMD_ITEM: sendf("I|%X|%X", (unsigned)chosenItemSlot, (unsigned)t); break;
            default: sent = false; break;
            }
            if (sent) {
                resetTargetSelection();
                commandSent = 1;
                playSe(SE_DONE, SE_X);
            }
        }
    }
    if (commandSent) {
        charCommandCount++;
        battleInputState = INPUT_CHAR_DONE;
        resetTargetSelection();
        closeBattleMenu();
    }
    targetPickArmed = 1;
}

void charCommandDone()
{
    if (battleMenuSlide != SLIDE_HIDDEN)
        return;
    commandSent = 0;
    int remembered = commandKind == CMD_ROW ? CMD_ATTACK : commandKind;
    if (charCommandCount == 1) {
        rememberedFirstKind = remembered;
        if (turnFlags & TURN_ONE_COMMAND) {
            battleInputState = INPUT_PET_TURN;
        } else {
            battleInputState = INPUT_OPEN_NEXT;
            if (commandKind >= CMD_SKILL && commandKind <= CMD_ROW) {
                secondCommandLock = 1;
                rememberedSecondKind = CMD_ATTACK;
            }
        }
        if (commandKind == CMD_REBIRTH)
            rebirthUsed = 1;
    } else {
        rememberedSecondKind = remembered;
        procSubNo = BATTLE_AWAIT_ACTION;
    }
}

void petTurn()
{
    if (!(turnFlags & TURN_PET_IN_BATTLE)) {
        procSubNo = BATTLE_AWAIT_ACTION;
        return;
    }
    if (turnFlags & TURN_NO_PET_COMMAND) {
        sendUnlessWatching("W|FF");
        petCommandCount++;
        procSubNo = BATTLE_AWAIT_ACTION;
        return;
    }
    if (keepRememberedTech(findBattlePet(), partnerCombatant(), partnerPosition()))
        petMenuState = PETMENU_PICK_TARGET;
    else
        openTechList(PET_TECH_MODE);
    techButtonHit = -2;
    battleInputState = INPUT_PET_COMMAND;
    openBattleMenu(MENU_PET, MENU_X, 0);
    playSe(SE_MENU, SE_X);
}

int techListMode() { return battlePetSlot >= 0 ? MOUNT_TECH_MODE : PET_TECH_MODE; }

void drawTechButton()
{
    bool over = techButtonHit >= 0 && hoverDispNo == techButtonHit;
    int graphic = TECH_GRAPHIC_CLOSED;
    switch (petMenuState) {
    case PETMENU_CLOSED:
        if (rightClick()) {
            skillListOf(techListMode());
            petMenuState = PETMENU_OPEN;
        } else if (over) {
            setHintText(kHintTechOpenSp);
            if (leftClick())
                petMenuState = PETMENU_OPEN;
        }
        break;
    case PETMENU_OPEN:
        graphic = TECH_GRAPHIC_OPEN;
        if (over) {
            setHintText(kHintTechCloseSp);
            if (leftClick()) {
                askSkillWindowClose();
                petMenuState = PETMENU_CLOSED;
                playSe(SE_DONE, SE_X);
            }
        }
        break;
    case PETMENU_PICK_TARGET:
        graphic = TECH_GRAPHIC_PICK;
        if (rightClick()) {
            resetTargetSelection();
            openTechList(techListMode());
        } else if (over) {
            setHintText(kHintTechBack);
            if (leftClick()) {
                resetTargetSelection();
                petMenuState = PETMENU_OPEN;
                rememberedPetTech = -1;
            }
        } else if (rememberedPetTech >= 0) {
            int petRow = battleMenuMode == MENU_MOUNT ? battlePetSlot : findBattlePet();
            char text[64];
            std::snprintf(text, sizeof text, "%-16s", petTechName(petRow, rememberedPetTech));
            addTextFont(TECH_BUTTON_X - 114, TECH_BUTTON_Y - 15, 2, 0, 0, text, 0);
            std::snprintf(text, sizeof text, "%4d", petTechFpCost(petRow, rememberedPetTech));
            addTextFont(TECH_BUTTON_X + 90, TECH_BUTTON_Y - 12, 2, 1, 0, text, 0);
        }
        break;
    default: break;
    }
    techButtonHit = addDispSprite(TECH_BUTTON_X, TECH_BUTTON_Y, TECH_BUTTON_PRIO, graphic, TECH_BUTTON_PICK, nullptr);
}

void petCommand()
{
    if (petMenuState == PETMENU_PICK_TARGET && leftClick()) {
        int t = pickBattleTarget();
        if (t >= 0) {
            sendf("W|%X|%X", (unsigned)rememberedPetTech, (unsigned)t);
            resetTargetSelection();
            commandSent = 1;
            playSe(SE_DONE, SE_X);
        }
    }
    if (petMenuState == PETMENU_CHOSEN)
        petMenuState = PETMENU_PICK_TARGET;
    drawTechButton();
    if (commandSent) {
        bool mount = battleMenuMode == MENU_MOUNT;
        petCommandCount++;
        battleInputState = INPUT_PET_DONE;
        rememberedBattlePet = mount ? battlePetSlot : findBattlePet();
        closeBattleMenu();
    }
}

void petCommandAfter()
{
    if (battleMenuSlide != SLIDE_HIDDEN)
        return;
    if (riding() && petCommandCount < 2) {
        battleInputState = INPUT_OPEN_NEXT;
        commandSent = 0;
        return;
    }
    procSubNo = BATTLE_AWAIT_ACTION;
}

bool anySelectable()
{
    for (int i = 0; i < 20; i++)
        if (pCombatant[i] && (pCombatant[i]->flags & ACT_SELECTABLE))
            return true;
    return false;
}

const char* nameOf(ACTION* t)
{
    const char* second = t->charaText + CHARA_NICK;
    return second[0] ? second : t->charaText + CHARA_NAME;
}

// ---- window 26 ----

int slideBattleMenu(int input)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    if (input == -1) {
        battleMenuOffset = MENU_HIDDEN_Y;
        battleMenuStep = MENU_SLIDE_STEP;
        battleMenuFrames = 0;
        battleMenuSlide = SLIDE_IN;
        skillLevelPending = 0;
        itemReopenPending = 0;
        w->y = battleMenuOffset;
        return 1;
    }
    if (battleMenuSlide == SLIDE_IN) {
        battleMenuOffset += battleMenuStep--;
        if (++battleMenuFrames >= MENU_SLIDE_FRAMES) {
            battleMenuOffset = 0;
            battleMenuSlide = SLIDE_SHOWN;
        }
    } else if (battleMenuSlide == SLIDE_OUT) {
        battleMenuOffset -= ++battleMenuStep;
        if (++battleMenuFrames >= MENU_SLIDE_FRAMES) {
            w->flags |= WF_CLOSE;
            battleMenuSlide = SLIDE_HIDDEN;
        }
    }
    w->y = battleMenuOffset;
    if (battleMenuMode <= MENU_SECOND_COMMAND)
        setCurActive(MC_REBIRTH, true);
    if (battleMenuMode == MENU_SECOND_COMMAND)
        for (int i : {MC_SKILL, MC_ITEM, MC_PET, MC_ROW})
            setCurActive(i, !secondCommandLock);
    if (chosenCommand[BTN_SKILL] && !isSkillWindowOpen() && !skillLevelPending)
        chosenCommand[BTN_SKILL] = 0;
    if (chosenCommand[BTN_ITEM] && !subWindowUp(WINDOW_BATTLE_ITEMS, itemWindowOpening) && !itemReopenPending)
        chosenCommand[BTN_ITEM] = 0;
    if (chosenCommand[BTN_PET] && !subWindowUp(WINDOW_BATTLE_PETS, petWindowOpening))
        chosenCommand[BTN_PET] = 0;
    return 1;
}

int drawBattleMenu(int)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    if (battleMenuMode >= MENU_PET) {
        int petRow = battleMenuMode == MENU_MOUNT ? battlePetSlot : findBattlePet();
        setCurText(MC_TECH_NAME, rememberedPetTech >= 0 ? petTechName(petRow, rememberedPetTech) : "");
    }
    drawWindowControls();
    if (battleMenuSlide != SLIDE_SHOWN || !anySelectable())
        return 1;
    const char* name = nullptr;
    for (int i = 0; i < 20 && !name; i++) {
        ACTION* t = pCombatant[i];
        if (t && (t->flags & ACT_SELECTABLE) && t->dispNo == hoverDispNo)
            name = nameOf(t);
    }
    if (name)
        addTextFont(w->x + 17, w->y + 89, 3, 0, 0, name, 0);
    else
        addTextGbk(w->x + 17, w->y + 89, 3, 0, 0, kPickTarget, 0);
    drawWindowFrame(245380, w->x + 2, w->y + 69, 296, 61, 223, -1, (int)0x80FFFFFF, 74, 54);
    return 1;
}

}   // namespace

// ---- button handlers ----

int onBattleAttack(int index, int flags)
{
    bool over = showFace(index, flags, kAttackFace, chosenCommand[BTN_ATTACK], kHintAttack);
    if (!takesClicks() || !(flags & MF_LEFT_DOWN))
        return over;
    choose(BTN_ATTACK, CMD_ATTACK);
    setTargetChoice(ownBattlePosition, ATTACK_TARGET_FLAGS);
    playSe(SE_CHOOSE, SE_X);
    targetPickArmed = 0;
    return 1;
}

int onBattleGuard(int index, int flags)
{
    bool over = showFace(index, flags, kGuardFace, chosenCommand[BTN_GUARD], kHintGuard);
    if (!takesClicks() || !(flags & MF_LEFT_DOWN))
        return over;
    choose(BTN_GUARD, CMD_ATTACK);
    sendBattleCommand("G");
    commandSent = 1;
    playSe(SE_DONE, SE_X);
    return 1;
}

int onBattleSkillButton(int index, int flags)
{
    bool over = showFace(index, flags, kSkillFace, chosenCommand[BTN_SKILL] || secondCommandLock, kHintSkill);
    if (!takesClicks() || secondCommandLock)
        return over;
    if (!chosenCommand[BTN_SKILL]) {
        if (!(flags & MF_LEFT_DOWN))
            return over;
        choose(BTN_SKILL, CMD_SKILL);
        playSe(SE_CHOOSE, SE_X);
        targetPickArmed = 0;
        openBattleSkillList(SKILL_LIST_MODE, onBattleSkillChosen);
        return 1;
    }
    if (!(flags & MF_RIGHT_DOWN))
        return over;
    if (skillLevelPending) {
        openBattleSkillList(SKILL_LIST_MODE, onBattleSkillChosen);
        skillLevelPending = 0;
        resetTargetSelection();
    } else if (!isSkillWindowOpen()) {
        openBattleSkillList(SKILL_LIST_MODE, onBattleSkillChosen);
    } else if (askSkillWindowClose()) {
        chosenCommand[BTN_SKILL] = 0;
    }
    return 1;
}

int onBattleItemButton(int index, int flags)
{
    bool over = showFace(index, flags, kItemFace, chosenCommand[BTN_ITEM] || secondCommandLock, kHintItem);
    if (!takesClicks() || secondCommandLock)
        return over;
    if (!chosenCommand[BTN_ITEM]) {
        if (!(flags & MF_LEFT_DOWN))
            return over;
        choose(BTN_ITEM, CMD_ITEM);
        playSe(SE_CHOOSE, SE_X);
        targetPickArmed = 0;
        openSubWindow(WINDOW_BATTLE_ITEMS, &itemWindowOpening);
        return 1;
    }
    if ((flags & MF_RIGHT_DOWN) && itemReopenPending) {
        openSubWindow(WINDOW_BATTLE_ITEMS, &itemWindowOpening);
        itemReopenPending = 0;
        resetTargetSelection();
        return 1;
    }
    return over;
}

int onBattlePetButton(int index, int flags)
{
    bool over = showFace(index, flags, kPetFace, chosenCommand[BTN_PET] || secondCommandLock, kHintPet);
    if (!takesClicks() || secondCommandLock)
        return over;
    if (!chosenCommand[BTN_PET]) {
        if (!(flags & MF_LEFT_DOWN))
            return over;
        choose(BTN_PET, CMD_PET);
        playSe(SE_CHOOSE, SE_X);
        openSubWindow(WINDOW_BATTLE_PETS, &petWindowOpening);
        return 1;
    }
    if (flags & MF_RIGHT_DOWN) {
        if (WINDOW* w = findOpenWindow(WINDOW_BATTLE_PETS))
            w->flags |= WF_CLOSE;
        return 1;
    }
    return over;
}

int onBattleFormation(int index, int flags)
{
    bool over = showFace(index, flags, kRowFace, chosenCommand[BTN_ROW] || secondCommandLock, kHintRow);
    if (!takesClicks() || secondCommandLock || !(flags & MF_LEFT_DOWN))
        return over;
    choose(BTN_ROW, CMD_ROW);
    sendBattleCommand("P");
    commandSent = 1;
    playSe(SE_DONE, SE_X);
    return 1;
}

int onBattleEscape(int index, int flags)
{
    bool over = showFace(index, flags, kEscapeFace, chosenCommand[BTN_ESCAPE], kHintEscape);
    if (!takesClicks() || !(flags & MF_LEFT_DOWN))
        return over;
    choose(BTN_ESCAPE, CMD_ATTACK);
    sendBattleCommand("E");
    commandSent = 1;
    playSe(SE_DONE, SE_X);
    return 1;
}

int onBattleRebirth(int index, int flags)
{
    if (rebirthUsed || !hasRebirthAbility() || playerStatus.rebirthTimeLeft <= 0) {
        setCurGraphic(index, kRebirthFace.chosen);
        setCurActive(index, false);
        return 0;
    }
    bool on = transformed();
    bool over = showFace(index, flags, kRebirthFace, chosenCommand[BTN_REBIRTH], on ? kHintRebirthEnd : kHintRebirth);
    if (!takesClicks() || !(flags & MF_LEFT_DOWN))
        return over;
    choose(BTN_REBIRTH, CMD_REBIRTH);
    sendBattleCommand(on ? "R|0" : "R|1");
    commandSent = 1;
    playSe(SE_DONE, SE_X);
    return 1;
}

int onBattleTechButton(int index, int flags)
{
    bool open = isSkillWindowOpen() != 0;
    if ((flags & MF_OVER) && battleMenuSlide == SLIDE_SHOWN)
        setHintText(open ? kHintTechClose : kHintTechOpen);
    (void)index;
    if (!takesClicks() || !(flags & (MF_LEFT_DOWN | MF_RIGHT_DOWN)))
        return (flags & MF_OVER) != 0;
    if (open) {
        askSkillWindowClose();
        return 1;
    }
    resetTargetSelection();
    petMenuState = PETMENU_OPEN;
    rememberedPetTech = -1;
    skillListOf(battleMenuMode == MENU_MOUNT ? MOUNT_TECH_MODE : PET_TECH_MODE);
    return 1;
}

namespace {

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

void installBattleMenu()
{
    installWindowDesc(WINDOW_BATTLE_COMMANDS, kMenuControls.data(), MC_COUNT, slideBattleMenu, drawBattleMenu, nullptr);
}

void sendBattleCommand(const char* text) { sendB(netSocket, text); }

void openBattleMenu(int mode, int x, int)
{
    if (mode < MENU_ONLY_COMMAND || mode > MENU_MOUNT)
        return;
    battleMenuMode = (uint8_t)mode;
    WINDOW* w = menuWindow();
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
    w->y = battleMenuOffset;
    setGraphic(w, MC_BACKGROUND, kMenuBackground[mode]);
    bool commands = mode <= MENU_SECOND_COMMAND;
    for (int i = MC_ATTACK; i <= MC_REBIRTH; i++)
        setActive(w, i, commands);
    for (int i = MC_TECH; i <= MC_TECH_NAME; i++)
        setActive(w, i, !commands);
    if (commands)
        return;
    if (CONTROL* tech = controlOf(w, MC_TECH))
        tech->x = mode == MENU_MOUNT ? 146 : 216;
    setActive(w, MC_MOUNT_ESCAPE, mode == MENU_MOUNT);
    ACTION* who = mode == MENU_MOUNT ? ownCombatant() : partnerCombatant();
    char fp[32] = "";
    if (who)
        std::snprintf(fp, sizeof fp, "%4d/%4d", who->fp, who->maxFp);
    setText(w, MC_NAME, who ? nameOf(who) : "");
    setText(w, MC_FP, fp);
}

void closeBattleMenu()
{
    if (menuWindow()) {
        if (battleMenuSlide != SLIDE_OUT && battleMenuSlide != SLIDE_HIDDEN) {
            battleMenuSlide = SLIDE_OUT;
            battleMenuStep = 0;
            battleMenuFrames = 0;
        }
    } else {
        battleMenuSlide = SLIDE_HIDDEN;
    }
    closeSubWindows();
}

void closeBattleChoices()
{
    chosenCommand.fill(0);
    closeSubWindows();
}

void startCommandInput()
{
    countdownOn = 1;
    commandDeadline = plat::getTickCount() + COMMAND_TIME_MS;
    lastCountdownSecond = 0;
    battleInputState = INPUT_OPEN_NEXT;
    charCommandCount = 0;
    petCommandCount = 0;
    clearCommandedMarks();
    markCommandedCombatants();
    techButtonHit = -2;
    secondCommandLock = 0;
    if (findBattlePet() != rememberedBattlePet)
        rememberedPetTech = -1;
}

void updateCommandInput()
{
    if (isTargetUnderMouse())
        setCursorShape(CURSOR_TARGET, 0);
    switch (battleInputState) {
    case INPUT_OPEN_NEXT: openNextCommand(); break;
    case INPUT_CHAR_COMMAND: charCommand(); break;
    case INPUT_CHAR_DONE: charCommandDone(); break;
    case INPUT_PET_TURN: petTurn(); break;
    case INPUT_PET_COMMAND: petCommand(); break;
    case INPUT_PET_DONE: petCommandAfter(); break;
    default: break;
    }
    constexpr int noCommands = TURN_NO_CHAR_COMMAND | TURN_NO_PET_COMMAND | TURN_ONE_COMMAND;
    if ((turnFlags & noCommands) != noCommands)
        updateCommandCountdown();
}

void updateCommandCountdown()
{
    if (!countdownOn)
        return;
    int r = (int)(commandDeadline - plat::getTickCount());
    if (r <= 0) {
        r = 0;
        countdownOn = 0;
        resetTargetSelection();
        closeBattleMenu();
        bool finish = false;
        bool charMissing = !(turnFlags & TURN_NO_CHAR_COMMAND);
        if (riding()) {
            sendUnlessWatching("W|FF");
            finish = true;
        } else if (turnFlags & TURN_PET_IN_BATTLE) {
            bool sentN = false;
            if (charCommandCount == 0 && charMissing) {
                sendUnlessWatching("N");
                sentN = true;
            }
            if (petCommandCount == 0) {
                sendUnlessWatching("W|FF");
                finish = true;
            } else {
                finish = sentN;
            }
        } else if (charMissing && charCommandCount == 0) {
            sendUnlessWatching("N");
            sendUnlessWatching("N");
            finish = true;
        } else if (charMissing && charCommandCount == 1) {
            sendUnlessWatching("N");
            finish = true;
        }
        if (finish) {
            playSe(SE_TIME_OUT, SE_X);
            procSubNo = BATTLE_AWAIT_ACTION;
        }
    }
    int second = r / 1000;
    int base = DIGITS_FAR;
    if (r < NEAR_MS) {
        base = DIGITS_NEAR;
        if (second != lastCountdownSecond)
            playSe(SE_TICK, SE_X);
    }
    lastCountdownSecond = second;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%2d", second % 100);
    const int xs[2] = {DIGIT_X0, DIGIT_X1};
    for (int i = 0; i < 2; i++)
        if (digits[i] >= '0' && digits[i] <= '9')
            addDispSprite(xs[i], DIGIT_Y, DIGIT_PRIO, base + digits[i] - '0', 0, nullptr);
    if (turnCounterOn) {
        char turn[32];
        std::snprintf(turn, sizeof turn, "Turn %2d", turnNumber + 1);
        addTextColor(288, 180, 1, 4, turn, 0);
    }
}

void onBattleSkillChosen(int slot, int level)
{
    if (slot < 0)
        return;
    chosenSkillSlot = slot;
    chosenSkillLevel = level;
    if (setTargetChoice(ownBattlePosition, skillLevelTargetFlags(slot, level))) {
        skillLevelPending = 1;
        return;
    }
    sendf("S|%X|%X|%X", (unsigned)slot, (unsigned)level, (unsigned)ownBattlePosition);
    resetTargetSelection();
    playSe(SE_DONE, SE_X);
    battleInputState = INPUT_CHAR_DONE;
    charCommandCount++;
    playSe(SE_CHOOSE, SE_X);
    closeBattleMenu();
}

void onPetTechChosen(int row, int) { techChosen(row, false); }

void onMountTechChosen(int row, int)
{
    commandKind = CMD_ATTACK;
    techChosen(row, true);
}

namespace {

int canChoose(int button)
{
    if (!menuShown() || watching() || battleMenuMode > MENU_SECOND_COMMAND || secondCommandLock ||
        chosenCommand[button])
        return 0;
    return -1;
}

}   // namespace

int canChooseBattleSkill() { return canChoose(BTN_SKILL); }

int canChooseBattleItem() { return canChoose(BTN_ITEM); }

int canChooseBattlePet() { return canChoose(BTN_PET); }

void chooseBattleSkill()
{
    if (!canChooseBattleSkill())
        return;
    choose(BTN_SKILL, CMD_SKILL);
    playSe(SE_CHOOSE, SE_X);
    targetPickArmed = 0;
    openBattleSkillList(SKILL_LIST_MODE, onBattleSkillChosen);
}

void chooseBattleItem()
{
    if (!canChooseBattleItem())
        return;
    choose(BTN_ITEM, CMD_ITEM);
    playSe(SE_CHOOSE, SE_X);
    targetPickArmed = 0;
    openSubWindow(WINDOW_BATTLE_ITEMS, &itemWindowOpening);
}

void chooseBattlePet()
{
    if (!canChooseBattlePet())
        return;
    choose(BTN_PET, CMD_PET);
    playSe(SE_CHOOSE, SE_X);
    openSubWindow(WINDOW_BATTLE_PETS, &petWindowOpening);
}
