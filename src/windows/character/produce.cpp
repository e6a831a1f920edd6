/*
 * Runs the production window, where the player crafts from a recipe, repairs, appraises or
 * engraves an item, or inserts a gem. It is a state machine whose sub-mode is kept in
 * skillUse.produceMode. A set-up empties the slots, the player fills them by drag or double-click,
 * and the execute button checks FP and starts a timed wait; once the deadline passes,
 * updateProduceWindow sends the request. Engraving has no wait and sends when the name passes its
 * check. Replies come in through refreshCraftResult and refreshItemSkillResult. Items placed are
 * marked and locked in the bag, so they must be released again through releaseMaterial.
 */
#include "windows/character/produce.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/chardata.h"
#include "core/draw_attr.h"
#include "core/keystate.h"
#include "core/tokens.h"
#include "field/player.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/graphicnumber.h"
#include "net/loginwidgets.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/character/amount.h"
#include "windows/character/craftcheck.h"
#include "windows/character/items.h"
#include "windows/character/itemslots.h"
#include "windows/character/skilluse.h"
#include "windows/character/targetskill.h"
#include "windows/character/workresult.h"

PRODUCE_WINDOW produceWindow;

namespace {

constexpr int SE_FAILURE = 58;
constexpr int BOX_PRIO = 226;
// Offset of the stack count from the top left corner of its bag cell.
constexpr int COUNT_X = 21, COUNT_Y = 31;
constexpr int TEXT_COLOR = 127;
constexpr int NAME_LAYER = 3;
constexpr int NAME_FONT = 12;
constexpr int NAME_X = 20, NAME_Y = 57;   // where text 9 stands
constexpr int LINE_SIZE = 96;

constexpr int SECOND_MS = 1000;
constexpr int WORK_RANDOM_SPAN = 6;
constexpr int WORK_TIME_STEP = 3;
constexpr int WORK_TIME_BASE = 5;
constexpr int DECORATE_MS = 8000;
constexpr int64_t WORK_MS_MAX = 3600 * 1000;
constexpr int FULL_PERCENT = 100;
// FP needed per level of the item for repairing and appraising; engraving and the gem insertion
// have the fixed costs below.
constexpr int ITEM_SKILL_FP_STEP = 10;
constexpr int ENGRAVE_FP = 10;
constexpr int DECORATE_FP = 100;
constexpr int NOT_ENGRAVABLE_TYPE = 47;
constexpr int REPAIR_CLASS_A_LAST = 6, REPAIR_CLASS_B_LAST = 14;

constexpr int BACKGROUND_OWN = 244280;   // crafting and the gem insertion
constexpr int BACKGROUND_ITEM = 244281;
constexpr int PANEL_CHOOSE = 244282;
constexpr int PANEL_WORK = 244286;
constexpr int EXECUTE = 243051, EXECUTE_OVER = 243053, EXECUTE_HELD = 243052;
constexpr int ENGRAVE = 244418, ENGRAVE_OVER = 244420, ENGRAVE_HELD = 244419;
constexpr int AGAIN = 244273, AGAIN_OVER = 244275, AGAIN_HELD = 244274;
constexpr int CLOSE = 243045, CLOSE_OVER = 243047, CLOSE_HELD = 243046;
constexpr int BOX_FRAME = 245300;
constexpr int BOX_X = 115, BOX_Y = 155, BOX_W = 410, BOX_H = 150;
constexpr int BOX_TILE_W = 74, BOX_TILE_H = 54;
constexpr int BOX_TEXT_X = 145, BOX_TEXT_Y = 185, BOX_TEXT_STEP = 20;
constexpr int BOX_TEXT_LAYER = 4;
constexpr int OK_X = 320, OK_Y = 277;
// The clickable part of OK in screen coordinates, 66 by 17 pixels around the point where the
// sprite is placed. It does not follow from the box's position, so moving the box means changing
// these too.
constexpr int OK_LEFT = 287, OK_TOP = 268, OK_RIGHT = 353, OK_BOTTOM = 285;
constexpr int OK_GRAPHIC = 243048, OK_OVER = 243050, OK_HELD = 243049;

// The figure: its direction, and the actions of the two animation sets.
constexpr int FIGURE_DIR = 5;
constexpr int DRAW_FLAG_FIGURE = 4;
struct FIGURE_ACTIONS {
    int idle, working, success, failure;
};
// The two sets number the same four phases differently; showFigure chooses between them by the
// player's graphic.
constexpr FIGURE_ACTIONS kActions{0, 6, 5, 10};
constexpr FIGURE_ACTIONS kActionsAlt{0, 16, 18, 15};
struct GRAPHIC_RANGE {
    int first, last;
    bool holds(int g) const { return g >= first && g <= last; }
};
// The player graphics drawn with the figure's own palette.
constexpr GRAPHIC_RANGE kPalette{110350, 110373};

const char kHintBag[] = "\xB5\xE5\xB7\xA1\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3\xC0\xB8\xB7\xCE, "
                        "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xBC\xB1\xC5\xC3\xC7\xD2 \xBC\xF6\xB0\xA1 "
                        "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 드래그＆드롭으로, 아이템을 선택할 수가 있습니다.
const char kHintSlot[] =
    "\xBF\xA9\xB1\xE2\xBF\xA1 \xB5\xE5\xB7\xD3 \xC7\xCF\xB4\xC2 \xB0\xCD\xC0\xB8\xB7\xCE, "
    "\xBC\xD2\xC0\xE7\xB7\xCE\xBC\xAD \xBC\xB1\xC5\xC3\xB5\xCB\xB4\xCF\xB4\xD9. ";   // 여기에 드롭 하는 것으로, 소재로서 선택됩니다.
const char kHintExecute[] = "\xBD\xC7\xC7\xE0\xC7\xD5\xB4\xCF\xB4\xD9. ";                  // 실행합니다.
const char kHintNoFp[] = "FP\xB0\xA1 \xBA\xCE\xC1\xB7\xC7\xD5\xB4\xCF\xB4\xD9. ";          // FP가 부족합니다.
const char kHintAgain[] = "\xB4\xD9\xBD\xC3 \xBD\xC7\xC7\xE0\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 다시 실행합니다.
// These bytes are GBK, unlike the Korean hints around them, so the hint goes through
// showCurButtonGbk.
const char kHintClose[] = "\xB9\xD8\xB1\xD5\xD5\xE2\xB8\xF6\xB4\xB0\xBF\xDA\xA1\xA3";   // 关闭这个窗口。 (GBK)
// The literal is split because 0 is a hex digit and would otherwise be read as part of the last
// \xA1 escape.
const char kLineStart[] = "?\xA1\xA1\xA1\xA1"
                          "000";                                                            // ?　　000
const char kEngraveItem[] = "\xB0\xA2\xC0\xCE \xC7\xCF\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB";   // 각인 하는 아이템
const char kAppraiseItem[] = "\xB0\xA8\xC1\xA4\xC7\xCF\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB";   // 감정하는 아이템
const char kRepairItem[] = "\xBC\xF6\xB8\xAE\xC7\xCF\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB";     // 수리하는 아이템
const char kChooseItem[] = "\xA1\xA1(\xC0\xBB)\xB8\xA6 \xBC\xB1\xC5\xC3\xC7\xD8 "
                           "\xC1\xD6\xBC\xBC\xBF\xE4. ";   // 　(을)를 선택해 주세요.
const char kDecorate[] = "\xC0\xE5\xBD\xC4";               // 장식
const char kFpLine[] = "                     FP%3d";
// The 10 is written out in the text, so it has to change together with ENGRAVE_FP.
const char kFpEngrave[] = "                     FP 10";
const char kCannotNow[] = "\xC7\xF6\xC0\xE7 \xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xBF\xA1";   // 현재 이 아이템에
const char kCannotEngrave[] = "\xA1\xA1\xB0\xA2\xC0\xCE \xC7\xCF\xB4\xC2 \xC0\xCF\xC0\xBA \xC7\xD2 \xBC\xF6 "
                              "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 　각인 하는 일은 할 수 없습니다.
const char kEnterName[] =
    "\xC0\xCC\xB8\xA7\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xD8 \xC1\xD6\xBC\xBC\xBF\xE4. ";   // 이름을 입력해 주세요.
const char kWorkCraft[] =
    "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA6\xA1\xA1\xC0\xDB\xBC\xBA\xC1\xDF \xA1\xA6";   // 　　　…　작성중 …
const char kWorkAppraise[] =
    "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA6\xA1\xA1\xB0\xA8\xC1\xA4\xC1\xDF \xA1\xA6";   // 　　　…　감정중 …
const char kWorkRepair[] = "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA6\xA1\xA1\xBC\xF6\xB8\xAE\xC1\xDF"
                           "\xA1\xA1\xA1\xA6";   // 　　　…　수리중　…
const char kWorkDecorate[] =
    "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA6\xA1\xA1\xC0\xE5\xBD\xC4\xC1\xDF \xA1\xA6";   // 　　　…　장식중 …
const char kCraftDone[] =
    "\xA1\xA1\xC0\xC7 \xC0\xDB\xBC\xBA\xBF\xA1 \xBC\xBA\xB0\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 　의 작성에 성공했습니다.
const char kCraftFailed[] =
    "\xA1\xA1\xC0\xC7 \xC0\xDB\xBC\xBA\xBF\xA1 \xBD\xC7\xC6\xD0\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 　의 작성에 실패했습니다.
const char kAppraiseDone[] =
    "\xA1\xA1\xC0\xC7 \xB0\xA8\xC1\xA4\xBF\xA1 \xBC\xBA\xB0\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 　의 감정에 성공했습니다.
const char kAppraiseFailed[] =
    "\xA1\xA1\xC0\xC7 \xB0\xA8\xC1\xA4\xBF\xA1 \xBD\xC7\xC6\xD0\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 　의 감정에 실패했습니다.
const char kRepairDone[] =
    "\xA1\xA1\xC0\xC7 \xBC\xF6\xB8\xAE\xBF\xA1 \xBC\xBA\xB0\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 　의 수리에 성공했습니다.
const char kRepairFailed[] =
    "\xA1\xA1\xC0\xC7 \xBC\xF6\xB8\xAE\xBF\xA1 \xBD\xC7\xC6\xD0\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 　의 수리에 실패했습니다.
const char kEngraveDone[] = "\xA1\xA1(\xC0\xBB)\xB8\xA6 \xB0\xA2\xC0\xCE \xC7\xDF\xB4\xD9. ";   // 　(을)를 각인 했다.
const char kEngraveFailed[] =
    "\xA1\xA1\xC0\xC7 \xB0\xA2\xC0\xCE\xBF\xA1 \xBD\xC7\xC6\xD0\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 　의 각인에 실패했습니다.
const char kLevelUp[] = "\xB7\xB9\xBA\xA7\xBE\xF7! ";                                                 // 레벨업!
const char kSkillExp[] = "\xBD\xBA\xC5\xB3 \xB0\xE6\xC7\xE8\xC4\xA1 %+d";   // 스킬 경험치 %+d
// GBK again: showOutcome sets the line's gbk flag along with this text.
const char kSoulLost[] = "\xB5\xF4\xBB\xEA\xC1\xCB! ";                      // 掉魂了! (GBK)
// The order must match the gains array in showOutcome. DEX stands in a literal of its own because
// D is a hex digit and would be taken into the escape before it.
constexpr std::array<const char*, 3> kGains{
    "\xA1\xA1STM %+d",   // 　STM %+d
    "\xA1\xA1"
    "DEX %+d",           // 　DEX %+d
    "\xA1\xA1INT %+d",   // 　INT %+d
};
// The message boxes of the name check: a reserved character, only blanks.
constexpr std::array<std::array<const char*, 2>, 2> kBoxLines{{
    {"\xA1\xCD \xB3\xAA | \xB0\xA1 \xC6\xF7\xC7\xD4\xB5\xC7\xBE\xEE \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9. ",   // ￥ 나 | 가 포함되어 있습니다.
     "\xA1\xCD \xB3\xAA | \xB4\xC2 \xB0\xA2\xC0\xCE\xBF\xA1 \xBB\xE7\xBF\xEB\xC7\xD2 \xBC\xF6 "
     "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. "},   // ￥ 나 | 는 각인에 사용할 수 없습니다.
    {"\xB0\xF8\xB9\xE9 \xC0\xCC\xBF\xDC\xC0\xC7 \xB9\xAE\xC0\xDA\xB0\xA1 \xC6\xF7\xC7\xD4\xB5\xC7\xBE\xEE "
     "\xC0\xD6\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9",   // 공백 이외의 문자가 포함되어 있지 않습니다
     "\xB0\xA2\xC0\xCE\xB8\xED\xC0\xBB \xB0\xF8\xB9\xE9\xC0\xB8\xB7\xCE \xC7\xD2 \xBC\xF6 "
     "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. "},   // 각인명을 공백으로 할 수 없습니다.
}};

// What each item skill shows: the item line, the work line, the result lines.
struct ITEM_SKILL_TEXTS {
    int kind;
    const char* item;
    const char* working;
    const char* done;
    const char* failed;
};
// Searched by kind, so the order is free. Crafting and the gem insertion have no entry, and
// itemSkillTexts returns null for them.
constexpr std::array<ITEM_SKILL_TEXTS, 4> kItemSkills{{
    {PRODUCE_KIND_REPAIR_A, kRepairItem, kWorkRepair, kRepairDone, kRepairFailed},
    {PRODUCE_KIND_REPAIR_B, kRepairItem, kWorkRepair, kRepairDone, kRepairFailed},
    {PRODUCE_KIND_APPRAISE, kAppraiseItem, kWorkAppraise, kAppraiseDone, kAppraiseFailed},
    {PRODUCE_KIND_ENGRAVE, kEngraveItem,
     "\xA1\xA1\xA1\xA1\xA1\xA1\xA1\xA6\xA1\xA1\xB0\xA2\xC0\xCE\xC1\xDF \xA1\xA6",   // 　　　…　각인중 …
     kEngraveDone, kEngraveFailed},
}};

// The controls each sub-mode shows among those it switches; the others
// (close, figure, texts, panel, background, title bar) always stand.
constexpr uint32_t bit(int i) { return 1u << i; }
// The six material slots by number. They must be the controls from PRW_SLOT on, so a change in the
// control numbering has to be repeated here.
constexpr uint32_t SLOTS = bit(13) | bit(14) | bit(15) | bit(16) | bit(17) | bit(18);
// The controls showControls may turn on or off. The message boxes are left out on purpose of the
// masks' working: they stay up until OK is pressed, whatever the sub-mode does.
constexpr uint32_t SWITCHED = SLOTS | bit(PRW_NAME_LINE) | bit(PRW_NAME_EDIT) | bit(PRW_ENGRAVE) | bit(PRW_TARGET) |
                              bit(PRW_RESULT) | bit(PRW_RESULT_2) | bit(PRW_SLOT_FRAME) | bit(PRW_EXECUTE) |
                              bit(PRW_AGAIN) | bit(PRW_CLOSE_BUTTON) | bit(PRW_BAG);
constexpr uint32_t CHOOSING = SLOTS | bit(PRW_SLOT_FRAME) | bit(PRW_EXECUTE) | bit(PRW_BAG);
constexpr uint32_t WORKING = SLOTS | bit(PRW_RESULT) | bit(PRW_SLOT_FRAME) | bit(PRW_BAG);
constexpr uint32_t ITEM_WORKING = bit(PRW_TARGET) | bit(PRW_RESULT_2) | bit(PRW_BAG);
constexpr uint32_t DONE = bit(PRW_AGAIN) | bit(PRW_CLOSE_BUTTON);
// Indexed by the sub-mode, so the entries must keep the order of its values. No entry has both the
// execute and the again button, which stand at the same place.
constexpr std::array<uint32_t, PRODUCE_STEP_COUNT> kShown{
    CHOOSING,       WORKING,
    WORKING | DONE, bit(PRW_TARGET) | bit(PRW_EXECUTE) | bit(PRW_BAG),
    ITEM_WORKING,   ITEM_WORKING | DONE,
    CHOOSING,       WORKING,
    WORKING,
};

PRODUCE_WINDOW& pw = produceWindow;

// Runs window code on w as the window manager's current window.
class AsCurrent {
public:
    // The setCur... helpers work on pCurWindow. A reply can arrive while another window, or none,
    // is current, so the old value is kept and put back when the scope ends.
    explicit AsCurrent(WINDOW* w)
        : prev_(pCurWindow)
    {
        pCurWindow = w;
    }
    ~AsCurrent() { pCurWindow = prev_; }
    AsCurrent(const AsCurrent&) = delete;
    AsCurrent& operator=(const AsCurrent&) = delete;

private:
    WINDOW* prev_;
};

// Returns a reference, so that mode() = ... changes the sub-mode in the shared skill state.
uint8_t& mode() { return skillUse.produceMode; }

int& work(int k) { return windowSaveTbl[WINDOW_PRODUCTION].work[k]; }

const SKILL_DATA* skill()
{
    int s = skillUse.produceSkill;
    return s >= 0 && s < SKILL_COUNT ? &skillTable[s] : nullptr;
}

// 0 stands for no valid skill selected.
int kind() { return skill() ? skillKindCode(*skill()) : 0; }

bool engraving() { return kind() == PRODUCE_KIND_ENGRAVE; }

const ITEM_SKILL_TEXTS* itemSkillTexts()
{
    for (const ITEM_SKILL_TEXTS& t : kItemSkills)
        if (t.kind == kind())
            return &t;
    return nullptr;
}

// Null when the skill or the recipe number is out of range. A non-null result therefore also means
// that skill() is non-null, which onProduceExecute relies on.
const RECIPE* recipe()
{
    int p = skillUse.produceRecipe;
    return skill() && p >= 0 && p < RECIPE_COUNT ? &skill()->recipes[p] : nullptr;
}

bool isBagSlot(int slot) { return slot >= EQUIP_SLOT_COUNT && slot < ITEM_SLOT_COUNT; }

// A single item (count 0) counts as one.
int itemCount(const ITEM_DATA& it) { return it.count > 0 ? it.count : 1; }

bool locked(int slot) { return isOwnItemSlot(slot) && itemSlotLock[slot] != 0; }

// The gbk flag is written on each call, not just when it is set: a line that last showed GBK text
// would otherwise keep the flag and garble the next Korean text.
void setLine(int index, const char* text, bool gbk = false)
{
    setCurText(index, text);
    if (CTL_TEXT_DATA* d = curTextData(index))
        d->gbk = gbk ? 1 : 0;
}

// Used to blank the lines a set-up leaves over. If first is already past PRW_TEXT_LAST, nothing is
// written.
void setLines(int first, const char* text)
{
    for (int i = first; i <= PRW_TEXT_LAST; i++)
        setLine(i, text);
}

void setLook(int background, int panel)
{
    setCurGraphic(PRW_BACKGROUND, background);
    setCurGraphic(PRW_PANEL, panel);
}

bool nameFocused() { return pFocusEdit == &pw.engraveField; }

// Gives the focus away only if the engraving field holds it, so releasing a target does not take
// the focus from some other edit field.
void returnFocusToChat()
{
    if (nameFocused() && uiHooks.setChatInputFocus)
        uiHooks.setChatInputFocus();
}

// Only raises the close flag; callers return right after it and do no more work on the window.
void closeSelf(WINDOW* w)
{
    w->flags |= WF_CLOSE;
    playSe(WSND_CLOSE, WSND_X);
}

// --- the slots

void markUsed(int slot)
{
    // The mark and the lock go together: the mark keeps an item from filling two places here, the
    // lock makes the bag refuse to pick it up. There is no range check, so the slot must be valid.
    pw.usedAsMaterial[(size_t)slot] = 1;
    lockItemSlot(slot);
}

void unmarkUsed(int slot)
{
    // An empty material slot or target passes -1, so this test lets releaseMaterial be called on
    // empty slots.
    if (!isOwnItemSlot(slot))
        return;
    pw.usedAsMaterial[(size_t)slot] = 0;
    unlockItemSlot(slot);
}

// Material slot k must be empty by now, or the item it held would stay marked and locked with
// nothing left to release it. Row -1 marks the additive and fills no ingredient; for the gem
// insertion row is the place, equipment or gem.
void placeMaterial(int k, int slot, int row)
{
    pw.materialSlots[(size_t)k] = {slot, row, itemTable[slot].graphicNo};
    markUsed(slot);
    if (row >= 0 && row < RECIPE_INGREDIENT_COUNT)
        pw.ingredientDone[(size_t)row] = 1;
}

void releaseAll()
{
    // The bound is inclusive because TARGET_SLOT follows the material slots, so the target is
    // released as well.
    for (int k = 0; k <= TARGET_SLOT; k++)
        releaseMaterial(k);
}

int firstEmptySlot()
{
    for (int k = 0; k < MATERIAL_SLOT_COUNT; k++)
        if (pw.materialSlots[(size_t)k].slot < 0)
            return k;
    return -1;
}

// An occupied slot with a negative row holds the additive. The slot named by except is ignored,
// because its item is about to be replaced.
bool holdsAdditive(int except)
{
    for (int k = 0; k < MATERIAL_SLOT_COUNT; k++) {
        const MATERIAL_SLOT& m = pw.materialSlots[(size_t)k];
        if (k != except && m.slot >= 0 && m.row < 0)
            return true;
    }
    return false;
}

bool takesAdditive() { return kind() != PRODUCE_KIND_NO_ADDITIVE_A && kind() != PRODUCE_KIND_NO_ADDITIVE_B; }

// An item already used in this window is refused, so one stack cannot serve for two ingredients.
bool takeable(int slot) { return isBagSlot(slot) && itemTable[slot].used && !pw.usedAsMaterial[(size_t)slot]; }

// The row the crafting rules give the item at slot (-1 the additive), with
// material slot except counted as empty; false when refused.
bool craftRowFor(int slot, int except, int* row)
{
    if (!takeable(slot) || !isItemIdentified(itemTable[slot]))
        return false;
    const ITEM_DATA& it = itemTable[slot];
    // Where additives are accepted, a gem counts as the additive before the recipe is looked at,
    // and only one may be in the slots.
    if (takesAdditive() && isGemKind(itemTypeNumber(it))) {
        *row = -1;
        return !holdsAdditive(except);
    }
    const RECIPE* r = recipe();
    if (!r)
        return false;
    // The ingredient held by the slot being replaced counts as open again. If slot 3 holds row 2,
    // another stack that suits row 2 can be dropped on slot 3 although that row is marked as
    // filled.
    int freed = except >= 0 ? pw.materialSlots[(size_t)except].row : -1;
    for (int i = 0; i < RECIPE_INGREDIENT_COUNT; i++) {
        const RECIPE_INGREDIENT& g = r->ingredients[(size_t)i];
        bool open = !pw.ingredientDone[(size_t)i] || i == freed;
        // One stack must cover the whole amount; stacks are not added up. A single item with count
        // 0 counts as one, so it suits an amount of 1 but not of 2.
        if (open && g.id == itemKey(it) && g.amount <= itemCount(it)) {
            *row = i;
            return true;
        }
    }
    return false;
}

// The place of the gem insertion the item goes to, -1 none.
int decoratePlaceFor(int slot)
{
    // Says only where the item belongs. Whether that place is still free is for the callers to
    // test, since dropOnSlot empties a slot first.
    if (!takeable(slot) || !isMaterialItem(slot))
        return -1;
    return isGemKind(itemTypeNumber(itemTable[slot])) ? PLACE_GEM : PLACE_EQUIPMENT;
}

bool fitsItemSkill(int slot)
{
    if (!isOwnItemSlot(slot) || !itemTable[slot].used || !skill())
        return false;
    const ITEM_DATA& it = itemTable[slot];
    // Rebirth raises the limit by one: with skill level 4, items up to level 5 are accepted while
    // rebirthOn is set.
    int level = skillLevel(*skill()) + (rebirthOn ? 1 : 0);
    // An item with either flag can be engraved only if it also carries ITEM_FLAG_ENGRAVED.
    // Engraving has no level limit, but it refuses stacks and unidentified items.
    bool named = it.flags & (ITEM_FLAG_HAN | ITEM_FLAG_KOK);
    switch (kind()) {
    case PRODUCE_KIND_APPRAISE: return !isItemIdentified(it) && itemLevel(it) <= level;
    case PRODUCE_KIND_REPAIR_A:
    case PRODUCE_KIND_REPAIR_B: {
        int wanted = kind() == PRODUCE_KIND_REPAIR_A ? 1 : 2;
        return isItemIdentified(it) && repairClass(itemTypeNumber(it)) == wanted && itemLevel(it) <= level;
    }
    case PRODUCE_KIND_ENGRAVE:
        return isItemIdentified(it) && it.count <= 0 && itemTypeNumber(it) != NOT_ENGRAVABLE_TYPE &&
               !(named && !(it.flags & ITEM_FLAG_ENGRAVED));
    default: return false;
    }
}

// The previous target must have been released first, because its number is overwritten here. The
// graphic is kept separately for drawing.
void setTarget(int slot)
{
    pw.produceTarget = slot;
    pw.targetGraphic = itemTable[slot].graphicNo;
    markUsed(slot);
    // The edit line is positioned relative to the window, so it can only be set up while a window
    // is current.
    if (engraving() && pCurWindow) {
        pw.engraveEdit.text[0] = '\0';
        placeEditField(&pw.engraveEdit, pCurWindow->x, pCurWindow->y, EDIT_LINE_SET_UP);
    }
}

// A double-click on a bag item: into the slots by the sub-mode's rules.
void takeByDoubleClick(int slot)
{
    switch (mode()) {
    case PRODUCE_CRAFT: {
        // Refused both when the slots are full and when the item suits no open ingredient; nothing
        // in the slots changes then.
        int k = firstEmptySlot(), row = -1;
        if (k >= 0 && craftRowFor(slot, -1, &row))
            placeMaterial(k, slot, row);
        else
            playSe(WSND_REFUSE, WSND_X);
        break;
    }
    case PRODUCE_ITEM_SKILL:
        // The old target goes before the new item is tested, so double-clicking an unsuitable item
        // leaves the target empty.
        releaseMaterial(TARGET_SLOT);
        if (fitsItemSkill(slot))
            setTarget(slot);
        else
            playSe(WSND_REFUSE, WSND_X);
        break;
    case PRODUCE_DECORATE: {
        int place = decoratePlaceFor(slot);
        // An item that belongs nowhere, or whose place is already filled, is ignored without a
        // sound.
        if (place < 0 || pw.ingredientDone[(size_t)place])
            break;
        int k = firstEmptySlot();
        if (k >= 0)
            placeMaterial(k, slot, place);
        else
            playSe(WSND_REFUSE, WSND_X);
        break;
    }
    default: break;
    }
}

// An item let go on material slot k.
void dropOnSlot(int k, int slot)
{
    if (mode() == PRODUCE_DECORATE) {
        if (!isBagSlot(slot) || !isMaterialItem(slot))
            return;
        // Released first so that the place this slot held is open for the new item. If the item
        // still finds no place, the slot stays empty.
        releaseMaterial(k);
        int place = decoratePlaceFor(slot);
        if (place >= 0 && !pw.ingredientDone[(size_t)place])
            placeMaterial(k, slot, place);
        return;
    }
    int row = -1;
    // Here the order is the other way round: craftRowFor treats slot k as empty while testing, so
    // a refused item leaves the old one where it is.
    if (!craftRowFor(slot, k, &row))
        return;
    releaseMaterial(k);
    placeMaterial(k, slot, row);
}

// The slots that no longer fit their items are released.
void checkMaterials()
{
    // Called on every update, because the bag can change while the player is choosing. The working
    // and result sub-modes match none of the branches, so the slots are left alone once work has
    // begun.
    if (mode() == PRODUCE_CRAFT) {
        const RECIPE* r = recipe();
        for (int k = 0; k < MATERIAL_SLOT_COUNT; k++) {
            const MATERIAL_SLOT& m = pw.materialSlots[(size_t)k];
            if (m.slot < 0)
                continue;
            const ITEM_DATA& it = itemTable[m.slot];
            bool fits = it.used != 0;
            if (m.row < 0)
                fits = fits && takesAdditive() && isGemKind(itemTypeNumber(it));
            else
                fits = fits && r && itemKey(it) == r->ingredients[(size_t)m.row].id &&
                       itemCount(it) >= r->ingredients[(size_t)m.row].amount;
            if (!fits)
                releaseMaterial(k);
        }
    } else if (mode() == PRODUCE_DECORATE) {
        // One entry per place, so PLACE_EQUIPMENT and PLACE_GEM must be 0 and 1. The first slot
        // with a gem or an equipment keeps it; a second one of the same sort is released.
        std::array<bool, 2> seen{};
        for (int k = 0; k < MATERIAL_SLOT_COUNT; k++) {
            MATERIAL_SLOT& m = pw.materialSlots[(size_t)k];
            if (m.slot < 0)
                continue;
            int place = isGemKind(itemTypeNumber(itemTable[m.slot])) ? PLACE_GEM : PLACE_EQUIPMENT;
            if (!itemTable[m.slot].used || !isMaterialItem(m.slot) || seen[(size_t)place]) {
                releaseMaterial(k);
                continue;
            }
            seen[(size_t)place] = true;
            m.row = place;
        }
        // Rebuilt from what was kept: releasing a duplicate in the loop clears the flag of its
        // place even though an earlier slot still fills it.
        pw.ingredientDone[PLACE_EQUIPMENT] = seen[PLACE_EQUIPMENT];
        pw.ingredientDone[PLACE_GEM] = seen[PLACE_GEM];
    } else if (mode() == PRODUCE_ITEM_SKILL && pw.produceTarget >= 0 && !fitsItemSkill(pw.produceTarget)) {
        releaseMaterial(TARGET_SLOT);
    }
}

// --- the set-ups, the work and the results

void showFigure(WINDOW* w)
{
    const CONTROL& c = w->controls[PRW_FIGURE];
    auto* d = static_cast<CTL_ANIM_DATA*>(c.data);
    // The figure's animation task may not exist, and then there is nothing to set.
    if (!d || !d->task)
        return;
    ACTION* t = d->task;
    int g = playerStatus.graphicNo;
    t->animNo = workSprite(replaceSpriteNo(g), 0);
    t->dir = FIGURE_DIR;
    bool alt = usesSecondWorkSet(g);
    const FIGURE_ACTIONS& a = alt ? kActionsAlt : kActions;
    switch (pw.figurePhase) {
    case FIGURE_WORKING: t->action = a.working; break;
    case FIGURE_SUCCESS: t->action = a.success; break;
    case FIGURE_FAILURE: t->action = a.failure; break;
    default: t->action = a.idle; break;
    }
    // The success and failure movements are played once; idle and working repeat.
    d->playOnce = pw.figurePhase == FIGURE_SUCCESS || pw.figurePhase == FIGURE_FAILURE;
    t->attrFlagMask = kPalette.holds(g) ? DRAW_FLAG_FIGURE : 0;
    t->attrFlagBits = kPalette.holds(g) ? DRAW_FLAG_FIGURE : 0;
}

void beginSetup()
{
    // Must come before the tables are cleared. The slot numbers in them are needed to unlock the
    // bag items, which would otherwise stay locked.
    releaseAll();
    pw.materialSlots = {};
    pw.ingredientDone = {};
    pw.usedAsMaterial = {};
    work(PRW_WORK_HOVER) = -1;
    work(PRW_WORK_TIP_PAGE) = 0;
    pw.produceResultGraphic = -1;
    pw.figurePhase = FIGURE_IDLE;
    for (int i : {PRW_NAME_LINE, PRW_NAME_EDIT, PRW_ENGRAVE})
        setCurActive(i, false);
}

// The ingredients of the recipe, from the fifth row to the first, one line
// after another.
void setupCraft()
{
    beginSetup();
    const RECIPE* r = recipe();
    int line = PRW_TEXT;
    for (int row = RECIPE_INGREDIENT_COUNT - 1; row >= 0; row--) {
        // Without a recipe every row is read as unused and the text lines stay blank.
        const RECIPE_INGREDIENT& g = r ? r->ingredients[(size_t)row] : RECIPE_INGREDIENT{-1, 0, {}};
        // Unused rows count as filled from the start, so the execute button waits only for real
        // ingredients. With a recipe using rows 0 and 1, rows 2 to 4 are set here; row 1 is
        // printed on the first line and row 0 on the second. Without a recipe no row is set and
        // the button stays hidden.
        pw.ingredientDone[(size_t)row] = g.id < 0 && r ? 1 : 0;
        if (g.id < 0)
            continue;
        char text[LINE_SIZE];
        // The name is cut to its array, padded to 24 columns and followed by the amount in 3. The
        // explicit length keeps the read inside the array even if the name has no terminator.
        std::snprintf(text, sizeof text, "%-24.*s%3d", (int)strnlen(g.name, sizeof g.name - 1), g.name, g.amount);
        setLine(line++, text);
    }
    setLines(line, "");
    setLook(BACKGROUND_OWN, PANEL_CHOOSE);
    mode() = PRODUCE_CRAFT;
}

void setupItemSkill()
{
    beginSetup();
    const ITEM_SKILL_TEXTS* t = itemSkillTexts();
    // A skill without an entry in the table gets a blank line rather than a null pointer.
    setLine(PRW_TEXT, t ? t->item : "");
    setLine(PRW_TEXT + 1, kChooseItem);
    setLines(PRW_TEXT + 2, "");
    setLook(BACKGROUND_ITEM, PANEL_CHOOSE);
    mode() = PRODUCE_ITEM_SKILL;
}

void setupDecorate()
{
    beginSetup();
    char text[LINE_SIZE];
    std::snprintf(text, sizeof text, kFpLine, DECORATE_FP);
    setLine(PRW_TEXT, kDecorate);
    setLine(PRW_TEXT + 1, text);
    setLines(PRW_TEXT + 2, "");
    setLook(BACKGROUND_OWN, PANEL_WORK);
    mode() = PRODUCE_DECORATE;
}

// (rand() mod 6 + 3 × value + 5) seconds, for decoration a fixed time; the
// rebirth level shortens it.
uint32_t workTime(int value, int fixedMs)
{
    // Calculated in 64 bits so that a large recipe time cannot overflow before it is clamped.
    int64_t ms = fixedMs;
    // For value 10 and a roll of 2 this is (2 + 30 + 5) seconds, 37000 ms. If the rebirth
    // percentage were 80, the wait would be 29600 ms.
    if (fixedMs == 0)
        ms = ((int64_t)(plat::random() % WORK_RANDOM_SPAN) + WORK_TIME_STEP * (int64_t)value + WORK_TIME_BASE) *
             SECOND_MS;
    if (rebirthOn)
        ms = ms * rebirthTimePercent(playerStatus.rebirthValue) / FULL_PERCENT;
    // Held between 0 and one hour, which also keeps the deadline well inside the range the signed
    // comparison in updateProduceWindow can handle.
    return (uint32_t)std::clamp<int64_t>(ms, 0, WORK_MS_MAX);
}

void startWork(const char* text, uint32_t ms, uint8_t next)
{
    setLine(PRW_TEXT, text);
    setLines(PRW_TEXT + 1, "");
    setCurGraphic(PRW_PANEL, PANEL_WORK);
    pw.figurePhase = FIGURE_WORKING;
    // The deadline is set before the sub-mode changes to a working one, since the update compares
    // against it as soon as working() is true.
    pw.produceDeadline = plat::getTickCount() + ms;
    mode() = next;
}

void startCraftWork()
{
    const RECIPE* r = recipe();
    startWork(kWorkCraft, workTime(r ? recipeTime(*r) : 0, 0), PRODUCE_CRAFT_WORKING);
}

void startItemSkillWork()
{
    const ITEM_SKILL_TEXTS* t = itemSkillTexts();
    // The item's level takes the part a recipe's time has in crafting, so higher items take
    // longer.
    int level = pw.produceTarget >= 0 ? itemLevel(itemTable[pw.produceTarget]) : 0;
    startWork(t ? t->working : "", workTime(level, 0), PRODUCE_ITEM_WORKING);
}

// The 8 seconds replace the random formula, but the rebirth percentage still applies to them.
void startDecorateWork() { startWork(kWorkDecorate, workTime(0, DECORATE_MS), PRODUCE_DECORATE_WORKING); }

int tuSkill() { return rebirthSkillIndex(skillUse.produceSkill); }

// Adds "|" and the slot number. If the buffer is nearly full the text is cut, never written past
// the end.
void appendSlot(char* text, size_t size, int slot)
{
    size_t n = std::strlen(text);
    if (n < size)
        std::snprintf(text + n, size - n, "|%d", slot);
}

// The work time is over: the request of the sub-mode.
void sendWork()
{
    char text[LINE_SIZE] = "";
    switch (mode()) {
    case PRODUCE_CRAFT_WORKING:
        std::snprintf(text, sizeof text, "%d", skillUse.produceRecipeId);
        // Two passes, so the additive is sent last wherever it lies. Recipe id 31 with the
        // additive from bag slot 12 in the first place and ingredients from 9 and 15 after it
        // gives "31|9|15|12".
        for (bool rows : {true, false})
            for (const MATERIAL_SLOT& m : pw.materialSlots)
                if (m.slot >= 0 && (m.row >= 0) == rows)
                    appendSlot(text, sizeof text, m.slot);
        sendTU(netSocket, tuSkill(), skillUse.produceValue, -1, text);
        // Leaving the working sub-mode at once is what keeps the next update from sending the
        // request again.
        mode() = PRODUCE_CRAFT_RESULT;
        break;
    case PRODUCE_ITEM_WORKING:
        // The item travels as the target argument, so the text stays empty.
        sendTU(netSocket, tuSkill(), skillUse.produceValue, pw.produceTarget, "");
        mode() = PRODUCE_ITEM_RESULT;
        break;
    case PRODUCE_DECORATE_WORKING: {
        int equipment = -1, gem = -1;
        // Sorted by item type, not by position, so the player may use any two slots. A missing
        // part is sent as -1.
        for (const MATERIAL_SLOT& m : pw.materialSlots)
            if (m.slot >= 0 && isGemKind(itemTypeNumber(itemTable[m.slot])))
                gem = m.slot;
            else if (m.slot >= 0)
                equipment = m.slot;
        // Kept now for the title of the result, because showProduceResult releases the slots
        // before it builds that line.
        copyTextCut(pw.decoratedName, equipment >= 0 ? itemTable[equipment].name : "", sizeof pw.decoratedName);
        std::snprintf(text, sizeof text, "%d|%d", equipment, gem);
        sendTU(netSocket, tuSkill(), skillUse.produceValue, -1, text);
        mode() = PRODUCE_DECORATE_SENT;
        break;
    }
    default: break;
    }
}

// Texts 9-11, the sound and the figure of a result.
void showOutcome(const WORK_RESULT& r)
{
    char text[LINE_SIZE];
    playSe(r.success ? WSND_CLOSE : SE_FAILURE, WSND_X);
    // A level-up takes the place of the experience line, so the amount gained is not shown then.
    if (r.levelUp)
        copyTextCut(text, kLevelUp, sizeof text);
    else
        std::snprintf(text, sizeof text, kSkillExp, r.skillExp);
    setLine(PRW_TEXT + 2, text);
    text[0] = '\0';
    const std::array<int, 3> gains{r.stmGain, r.dexGain, r.intGain};
    for (size_t i = 0; i < gains.size(); i++) {
        size_t n = std::strlen(text);
        // Zero gains are left out and the rest are joined on one line: STM 1, DEX 0, INT 2 reads
        // "STM +1" followed by "INT +2".
        if (gains[i] != 0 && n < sizeof text)
            std::snprintf(text + n, sizeof text - n, kGains[i], gains[i]);
    }
    setLine(PRW_TEXT + 3, text);
    // The gbk argument follows the same condition as the text, so the empty line clears the flag.
    setLine(PRW_TEXT + 4, r.soulLost ? kSoulLost : "", r.soulLost != 0);
    pw.figurePhase = r.success ? FIGURE_SUCCESS : FIGURE_FAILURE;
}

void showProduceResult()
{
    // Only the six material slots are released; neither crafting nor the gem insertion uses the
    // target.
    for (int k = 0; k < MATERIAL_SLOT_COUNT; k++)
        releaseMaterial(k);
    const RECIPE* r = recipe();
    // The gem insertion has no recipe and shows the name saved when the request was sent.
    const char* title = kind() == PRODUCE_KIND_DECORATE ? pw.decoratedName : r ? r->name : "";
    char name[sizeof(RECIPE::name)];
    copyTextCut(name, title, sizeof name);
    setLine(PRW_TEXT, name);
    setLine(PRW_TEXT + 1, craftResult.success ? kCraftDone : kCraftFailed);
    showOutcome(craftResult);
    pw.produceResultGraphic = craftResult.success ? craftResult.itemGraphic : -1;
    setLook(BACKGROUND_OWN, PANEL_CHOOSE);
    // The gem insertion ends in this sub-mode too, so later code has to tell the two apart by
    // kind().
    mode() = PRODUCE_CRAFT_RESULT;
}

void showItemSkillOutcome()
{
    int t = pw.produceTarget;
    char name[sizeof(ITEM_DATA::name)] = "";
    int graphic = -1;
    // Name and graphic are taken before the release below, which sets produceTarget to -1. With no
    // target, the line and the picture stay empty.
    if (t >= 0) {
        copyTextCut(name, itemTable[t].name, sizeof name);
        graphic = itemTable[t].graphicNo;
    }
    bool success = itemSkillResult.success != 0;
    // After a failure, and after engraving, the item stays the target and remains locked until the
    // next set-up or the closing of the window.
    if (success && !engraving())
        releaseMaterial(TARGET_SLOT);
    const ITEM_SKILL_TEXTS* texts = itemSkillTexts();
    setLine(PRW_TEXT, name);
    setLine(PRW_TEXT + 1, texts ? (success ? texts->done : texts->failed) : "");
    showOutcome(itemSkillResult);
    pw.produceResultGraphic = success ? graphic : -1;
    setLook(BACKGROUND_ITEM, PANEL_CHOOSE);
    mode() = PRODUCE_ITEM_RESULT;
}

// --- the engraving name

// Not only blanks (" " and the full-width "　").
bool hasNonBlank(const char* text)
{
    // Read as unsigned, since 0xA1 would never equal a negative plain char. Looking at p[1] is
    // within the text because p[0] is not the terminator. An empty text returns false.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        if (*p == ' ') {
            p++;
        } else if (p[0] == 0xA1 && p[1] == 0xA1) {
            p += 2;
        } else {
            return true;
        }
    }
    return false;
}

void showBox(int box)
{
    setCurActive(box, true);
    // The field gives up the focus, so typing no longer goes into the name while the box is shown.
    returnFocusToChat();
    playSe(WSND_REFUSE, WSND_X);
}

void sendEngraving()
{
    // Twice the field's size, room for each byte to become two when escaped.
    char escaped[2 * EDIT_TEXT_SIZE];
    makeEscapeString(pw.engraveField.text, escaped, (int)sizeof escaped);
    sendTU(netSocket, tuSkill(), skillUse.produceValue, pw.produceTarget, escaped);
    // No working sub-mode comes between: engraving goes straight to the result step, and the
    // outcome texts follow with the reply.
    mode() = PRODUCE_ITEM_RESULT;
    returnFocusToChat();
    // Text, length and cursor are reset together; clearing only the text would leave the cursor
    // pointing past its end.
    pw.engraveField.text[0] = '\0';
    pw.engraveField.length = 0;
    pw.engraveField.cursor = 0;
    playSe(WSND_MOVE, WSND_X);
}

void checkEngraveName()
{
    const char* name = pw.engraveField.text;
    bool reserved = checkReservedChar(name) != 0;
    // True only for a text made of blanks; an empty name is a separate case below.
    bool blanks = name[0] && !hasNonBlank(name);
    bool engraved = pw.produceTarget >= 0 && (itemTable[pw.produceTarget].flags & ITEM_FLAG_ENGRAVED);
    // An item that is already engraved may be sent with an empty name, since an empty text does
    // not count as blanks here. The reserved characters are tested first in this case.
    if (engraved) {
        if (reserved)
            showBox(PRW_BOX_RESERVED);
        else if (blanks)
            showBox(PRW_BOX_BLANK);
        else
            sendEngraving();
        return;
    }
    // An item not yet engraved needs a name; with an empty one the button does nothing.
    if (!name[0])
        return;
    if (blanks)
        showBox(PRW_BOX_BLANK);
    else if (reserved)
        showBox(PRW_BOX_RESERVED);
    else
        sendEngraving();
}

// --- drawing

struct CELL_RECT {
    int left, top;
    bool holds(int x, int y) const
    {
        // The right and bottom edges are left out, so a point on the border does not count for the
        // cell it only touches.
        return x >= left && x < left + ITEM_CELL_SIZE && y >= top && y < top + ITEM_CELL_SIZE;
    }
};

CELL_RECT bagCell(const WINDOW* w, const CONTROL& c, int i)
{
    // The remainder gives the column and the quotient the row, so cell BAG_COLUMNS is the first of
    // the second row.
    return {w->x + c.x + (i % BAG_COLUMNS) * ITEM_CELL_STEP, w->y + c.y + (i / BAG_COLUMNS) * ITEM_CELL_STEP};
}

void drawHoverBox(int index, int flags, int color)
{
    const WINDOW* w = pCurWindow;
    const CONTROL& c = w->controls[index];
    if (flags & MF_OVER)
        addDispBox(w->x + c.x - 1, w->y + c.y - 1, w->x + c.x + c.w + 1, w->y + c.y + c.h + 1, ITEM_CELL_PRIO, color,
                   0);
}

void drawItemAt(int x, int y, int graphic, bool half)
{
    DRAW_ATTR a = colorWordAttr(half ? COLOR_WORD_HALF_ALPHA : COLOR_WORD_NORMAL);
    // Items are positioned by the middle of the cell, while callers pass its top left corner.
    addDispSprite(x + ITEM_CELL_HALF, y + ITEM_CELL_HALF, ITEM_CELL_PRIO, graphic, 0, &a);
}

// A change of the hovered cell or slot turns the tooltip back to its first page.
void noteHover(int key)
{
    // Bag cells use their own index as the key and the slots PRW_HOVER_SLOT + k, so the two ranges
    // must not overlap or the page would carry over from one to the other.
    if (work(PRW_WORK_HOVER) != key)
        work(PRW_WORK_TIP_PAGE) = 0;
    work(PRW_WORK_HOVER) = key;
}

bool draggingFrom(int kind, int first, int last)
{
    return getDragSourceKind() == kind && getDragSourceIndex() >= first && getDragSourceIndex() <= last;
}

// A slot being dragged: carried on a click, put back on a right click;
// ending anywhere but on a material slot empties it.
void onSlotDrag(int code, int, int k)
{
    if (code == DRAG_CB_NOT_TAKEN || code == DRAG_CB_FINISHED || code == DRAG_CB_TAKEN) {
        // onMaterialSlot sets the flag when the drag ends on a slot. Without it the item counts as
        // dragged out and goes back to the bag. The flag is cleared for the next drag.
        if (!pw.slotDragLanded)
            releaseMaterial(k);
        pw.slotDragLanded = false;
        return;
    }
    if (code != DRAG_CB_FRAME)
        return;
    // The target can be released while it is being dragged, for example when it no longer fits;
    // there is nothing left to carry then.
    if (k == TARGET_SLOT && pw.produceTarget < 0) {
        dropDrag();
        return;
    }
    if (mouse.events & MOUSE_LEFT_DOWN) {
        cancelDrag();
        pickUpByClick(DRAG_MATERIAL_SLOT, k, mouse.x, mouse.y, onSlotDrag);
    } else if (mouse.events & MOUSE_RIGHT_DOWN) {
        dropDrag();
    }
    setCursorShape(CURSOR_CLICKABLE, 0);
    // The target has a picture of its own. Other numbers are clamped to the six slots so that the
    // array index stays valid.
    int graphic = k == TARGET_SLOT ? pw.targetGraphic : pw.materialSlots[(size_t)std::clamp(k, 0, 5)].graphic;
    DRAW_ATTR a = colorWordAttr(COLOR_WORD_HALF_ALPHA);
    addDispSprite(mouse.x, mouse.y, TIP_PRIO, graphic, 0, &a);
}

// A material slot (0-5) or the target (6): hover, tooltip, drag and drawing.
int runSlot(int index, int flags, int k, bool choosing)
{
    const WINDOW* w = pCurWindow;
    const CONTROL& c = w->controls[index];
    int slot = k == TARGET_SLOT ? pw.produceTarget : pw.materialSlots[(size_t)k].slot;
    // The picture remembered when the item was placed, not the one now in itemTable.
    int graphic = k == TARGET_SLOT ? pw.targetGraphic : pw.materialSlots[(size_t)k].graphic;
    int took = 0;
    if (flags & MF_OVER) {
        if (choosing)
            setHintText(kHintSlot);
        if (slot >= 0) {
            work(PRW_WORK_TIP_SLOT) = slot;
            noteHover(PRW_HOVER_SLOT + k);
        }
        // Items can be picked up only while choosing. The tooltip and its page change with the
        // right button work in the other steps too.
        if (choosing && slot >= 0 && (flags & MF_LEFT_DOWN)) {
            beginDrag(DRAG_MATERIAL_SLOT, k, onSlotDrag);
            playSe(WSND_MOVE, WSND_X);
            took = 1;
        } else if (flags & MF_RIGHT_DOWN) {
            work(PRW_WORK_TIP_PAGE) = work(PRW_WORK_TIP_PAGE) ? 0 : 1;
            took = 1;
        }
    }
    int x = w->x + c.x, y = w->y + c.y;
    if (flags & (MF_OVER | MF_DRAG_OVER))
        addDispBox(x, y, x + ITEM_CELL_SIZE, y + ITEM_CELL_SIZE, ITEM_CELL_PRIO, hoverBlinkColor, 0);
    if (choosing && isDragOn() && draggingFrom(DRAG_MATERIAL_SLOT, k, k))
        addDispBox(x + 2, y + 2, x + ITEM_CELL_SIZE - 2, y + ITEM_CELL_SIZE - 2, ITEM_CELL_PRIO, ITEM_SOURCE_BOX_COLOR,
                   0);
    if (slot >= 0)
        drawItemAt(x, y, graphic, false);
    return took;
}

// Only items (and, for the material slots, other material slots) land.
int landingFlags(int flags, bool slotsLand)
{
    int kindDrag = getDragSourceKind();
    bool lands = kindDrag == DRAG_ITEM || (slotsLand && kindDrag == DRAG_MATERIAL_SLOT);
    // Taking the flags away means a foreign drag neither lights up the slot nor drops anything
    // into it. The target passes slotsLand as false and so takes items only.
    return lands ? flags : flags & ~(MF_DRAG_OVER | MF_PICKUP_INSIDE);
}

CONTROL_DESC image(int x, int y, int w, int h, const CTL_IMAGE_DATA* data, ControlHandler handler)
{
    return {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, data, handler};
}

constexpr CTL_IMAGE_DATA imageData(int graphic) { return {graphic, 0, 0, 0, 0, -1}; }

constexpr CTL_IMAGE_DATA kImgClose = imageData(CLOSE_BUTTON_GRAPHIC);
constexpr CTL_IMAGE_DATA kImgEngrave = imageData(ENGRAVE);
constexpr CTL_IMAGE_DATA kImgPanel = imageData(PANEL_CHOOSE);
constexpr CTL_IMAGE_DATA kImgTarget = imageData(243139);
constexpr CTL_IMAGE_DATA kImgResult = imageData(244284);
constexpr CTL_IMAGE_DATA kImgSlotFrame = imageData(244283);
constexpr CTL_IMAGE_DATA kImgExecute = imageData(EXECUTE);
constexpr CTL_IMAGE_DATA kImgAgain = imageData(AGAIN);
constexpr CTL_IMAGE_DATA kImgCloseButton = imageData(CLOSE);
constexpr CTL_IMAGE_DATA kImgBackground = imageData(BACKGROUND_OWN);
constexpr CTL_ANIM_DESC kFigure{110358, 0};
constexpr CTL_TEXT_DESC kLine{TEXT_COLOR, 0, kLineStart};
// Two columns of three: slots 0-2 on the left, 3-5 on the right, so slot 4 is at (243, 125).
constexpr std::array<int, MATERIAL_SLOT_COUNT> kSlotX{190, 190, 190, 243, 243, 243};
constexpr std::array<int, MATERIAL_SLOT_COUNT> kSlotY{75, 125, 175, 75, 125, 175};

const std::array<CONTROL_DESC, PRW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, PRW_COUNT> t{};
    t[PRW_BOX_RESERVED] = {CTL_AREA, 0, 0, 330, 110, 0, nullptr, onProduceMessageBox};
    t[PRW_BOX_BLANK] = {CTL_AREA, 0, 0, 330, 110, 0, nullptr, onProduceMessageBox};
    t[PRW_CLOSE] = image(543, 8, 11, 11, &kImgClose, handleCloseButton);
    t[PRW_FIGURE] = {CTL_ANIM, 103, 225, 0, 0, CTL_ACTIVE, &kFigure, nullptr};
    t[PRW_NAME_LINE] = {CTL_AREA, 20, 57, 150, 12, 0, nullptr, onEngraveLine};
    t[PRW_NAME_EDIT] = {CTL_EDIT, 20, 53, 0, 0, 0, nullptr, nullptr};
    t[PRW_ENGRAVE] = image(190, 54, 49, 17, &kImgEngrave, onProduceExecute);
    // image() makes controls active, so this one is switched off again; showControls turns it on
    // for engraving.
    t[PRW_ENGRAVE].active = 0;
    // Lines are 14 pixels apart, which puts the third at y = 57, the same place as NAME_Y where
    // the engraving name is drawn.
    for (int i = PRW_TEXT; i <= PRW_TEXT_LAST; i++)
        t[(size_t)i] = {CTL_TEXT, 20, 29 + 14 * (i - PRW_TEXT), 0, 0, CTL_ACTIVE, &kLine, nullptr};
    t[PRW_PANEL] = image(20, 29, 0, 0, &kImgPanel, nullptr);
    for (int k = 0; k < MATERIAL_SLOT_COUNT; k++)
        t[(size_t)(PRW_SLOT + k)] = {CTL_AREA,       kSlotX[(size_t)k], kSlotY[(size_t)k], ITEM_CELL_SIZE,
                                     ITEM_CELL_SIZE, CTL_ACTIVE,        nullptr,           onMaterialSlot};
    t[PRW_TARGET] = image(231, 175, ITEM_CELL_SIZE, ITEM_CELL_SIZE, &kImgTarget, onTargetSlot);
    t[PRW_RESULT] = image(190, 27, 0, 0, &kImgResult, onProduceResult);
    t[PRW_RESULT_2] = image(231, 45, 0, 0, &kImgResult, onProduceResult);
    t[PRW_SLOT_FRAME] = image(188, 73, 0, 0, &kImgSlotFrame, nullptr);
    t[PRW_EXECUTE] = image(21, 209, 49, 17, &kImgExecute, onProduceExecute);
    t[PRW_AGAIN] = image(21, 209, 49, 17, &kImgAgain, onProduceAgain);
    t[PRW_CLOSE_BUTTON] = image(126, 209, 49, 17, &kImgCloseButton, onProduceClose);
    t[PRW_BAG] = {CTL_AREA, 307, 28, 248, 204, CTL_ACTIVE, nullptr, onProduceBag};
    t[PRW_BACKGROUND] = image(0, 0, 0, 0, &kImgBackground, nullptr);
    t[PRW_SIDE] = {CTL_AREA, 566, 5, 18, 79, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();

// The controls of the sub-mode; engraving shows its name line and button
// in place of the execute button.
void showControls()
{
    // An unknown sub-mode falls back to crafting, which keeps the index inside kShown.
    uint8_t m = mode() < PRODUCE_STEP_COUNT ? mode() : (uint8_t)PRODUCE_CRAFT;
    uint32_t shown = kShown[m];
    if (engraving()) {
        // The edit control replaces the name line only while the field has the focus; once the
        // focus goes back to the chat, the next update shows the line again.
        if (m == PRODUCE_ITEM_SKILL)
            shown = (shown & ~bit(PRW_EXECUTE)) | bit(PRW_ENGRAVE) | bit(nameFocused() ? PRW_NAME_EDIT : PRW_NAME_LINE);
        shown &= ~bit(PRW_RESULT_2);
    }
    // bit() shifts a 32-bit value, so the control numbers must stay below 32.
    for (int i = 0; i < PRW_COUNT; i++)
        if (SWITCHED & bit(i))
            setCurActive(i, (shown & bit(i)) != 0);
}

// The recipe may have moved in a new list; gone, the window closes.
bool followRecipe()
{
    // A gem insertion has no recipe but ends in PRODUCE_CRAFT_RESULT, where the update still asks
    // this. Without the test its window would close as soon as the result is shown.
    if (kind() == PRODUCE_KIND_DECORATE)
        return true;
    const SKILL_DATA* s = skill();
    if (!s)
        return false;
    int p = skillUse.produceRecipe;
    // Compared by id, not by position, because a new list can put a different recipe at the same
    // number.
    if (p >= 0 && p < RECIPE_COUNT && recipeId(s->recipes[(size_t)p]) == skillUse.produceRecipeId)
        return true;
    // The list ends at the first negative id. When the recipe is found elsewhere, produceRecipe is
    // moved so that recipe() follows it.
    for (int i = 0; i < RECIPE_COUNT && recipeId(s->recipes[(size_t)i]) >= 0; i++) {
        if (recipeId(s->recipes[(size_t)i]) == skillUse.produceRecipeId) {
            skillUse.produceRecipe = i;
            return true;
        }
    }
    return false;
}

bool working()
{
    return mode() == PRODUCE_CRAFT_WORKING || mode() == PRODUCE_ITEM_WORKING || mode() == PRODUCE_DECORATE_WORKING;
}

}   // namespace

void refreshCraftResult()
{
    // If the window was closed before the reply came, the result is not shown.
    if (WINDOW* w = windowSaveTbl[WINDOW_PRODUCTION].window) {
        AsCurrent current(w);
        showProduceResult();
    }
}

void refreshItemSkillResult()
{
    if (WINDOW* w = windowSaveTbl[WINDOW_PRODUCTION].window) {
        AsCurrent current(w);
        showItemSkillOutcome();
    }
}

// The parameter is a place in this window, a material slot or TARGET_SLOT, and not a bag slot.
// Empty places are accepted, so callers need not check first.
void releaseMaterial(int slot)
{
    if (slot == TARGET_SLOT) {
        unmarkUsed(pw.produceTarget);
        pw.produceTarget = -1;
        pw.targetGraphic = 0;
        // The engraving name belongs to the target, so typing ends when the target goes.
        returnFocusToChat();
        return;
    }
    if (slot < 0 || slot >= MATERIAL_SLOT_COUNT)
        return;
    MATERIAL_SLOT& m = pw.materialSlots[(size_t)slot];
    unmarkUsed(m.slot);
    // The ingredient becomes open again only if the slot really held an item for it. The additive
    // has a negative row and changes nothing here. This must be done before the slot is reset
    // below.
    if (m.slot >= 0 && m.row >= 0 && m.row < RECIPE_INGREDIENT_COUNT)
        pw.ingredientDone[(size_t)m.row] = 0;
    m = {};
}

void fixMaterialSlots(int a, int b)
{
    if (!windowSaveTbl[WINDOW_PRODUCTION].window || !isOwnItemSlot(a) || !isOwnItemSlot(b) || a == b)
        return;
    for (int k = 0; k < MATERIAL_SLOT_COUNT; k++) {
        MATERIAL_SLOT& m = pw.materialSlots[(size_t)k];
        if (m.slot != a && m.slot != b)
            continue;
        // Items a and b have changed places, so the material follows its item to the other slot. A
        // material that would land in an equipment slot is released instead.
        int other = m.slot == a ? b : a;
        if (other < EQUIP_SLOT_COUNT)
            releaseMaterial(k);
        else
            m.slot = other;
    }
    if (pw.produceTarget == a || pw.produceTarget == b) {
        pw.produceTarget = pw.produceTarget == a ? b : a;
        // The picture is read at the new place, so itemTable must already hold the exchanged items
        // when this is called.
        pw.targetGraphic = itemTable[pw.produceTarget].graphicNo;
    }
    // Exchanged after the loop, because a release in it still clears the mark under the old
    // number.
    std::swap(pw.usedAsMaterial[(size_t)a], pw.usedAsMaterial[(size_t)b]);
}

int repairClass(int type)
{
    // Types 0-6 give 1 and 7-14 give 2; everything else, negative numbers included, gives 0 and
    // suits neither repair skill.
    if (type >= 0 && type <= REPAIR_CLASS_A_LAST)
        return 1;
    return type > REPAIR_CLASS_A_LAST && type <= REPAIR_CLASS_B_LAST ? 2 : 0;
}

int updateProduceWindow(int input)
{
    WINDOW* w = pCurWindow;
    // Input -1 is the opening call. The sub-mode was chosen before it and selects the set-up; any
    // other value opens as crafting.
    if (input == -1) {
        skillUse.produceOpening = nullptr;
        work(PRW_WORK_TIP_SLOT) = -1;
        switch (mode()) {
        case PRODUCE_ITEM_SKILL: setupItemSkill(); break;
        case PRODUCE_DECORATE: setupDecorate(); break;
        default: setupCraft(); break;
        }
        setCurActive(PRW_BOX_RESERVED, false);
        setCurActive(PRW_BOX_BLANK, false);
        showControls();
        showFigure(w);
        return 1;
    }
    // The comparison covers the crafting steps, which depend on a recipe. The item skills and the
    // choosing and working steps of the gem insertion do not.
    if (mode() <= PRODUCE_CRAFT_RESULT && !followRecipe()) {
        closeSelf(w);
        return 1;
    }
    if (uiHooks.walkedAway && uiHooks.walkedAway(1, 1)) {
        closeSelf(w);
        return 1;
    }
    // The signed difference stays right when the tick counter wraps: at tick 0x10 with deadline
    // 0xFFFFFFF0 it is 32, so the time is up.
    if (working() && (int32_t)(plat::getTickCount() - pw.produceDeadline) >= 0)
        sendWork();
    checkMaterials();
    if (mode() == PRODUCE_ITEM_SKILL && engraving()) {
        // Written again on each update because onProduceExecute replaces these lines once a target
        // is set; after the target is taken away the prompt has to come back.
        setLine(PRW_TEXT, kEngraveItem);
        setLine(PRW_TEXT + 1, kChooseItem);
    }
    showControls();
    showFigure(w);
    if (nameFocused())
        placeEditField(&pw.engraveEdit, w->x, w->y, EDIT_LINE_MOVE);
    // Cleared here and set again by the slot or bag cell under the mouse, so the tooltip
    // disappears once nothing is hovered.
    work(PRW_WORK_TIP_SLOT) = -1;
    return 1;
}

int drawProduceWindow(int)
{
    WINDOW* w = pCurWindow;
    showFigure(w);
    if (work(PRW_WORK_TIP_SLOT) >= 0)
        showItemTip(work(PRW_WORK_TIP_SLOT), work(PRW_WORK_TIP_PAGE));
    // While the field has no focus the name is drawn as plain text at the same place, so it does
    // not vanish between typing and sending.
    if (pw.produceTarget >= 0 && !nameFocused() && pw.engraveField.text[0])
        addText(w->x + NAME_X, w->y + NAME_Y, NAME_LAYER, NAME_FONT, TEXT_COLOR, pw.engraveField.text, 0, 0);
    drawWindowControls();
    return 1;
}

int closeProduceWindow()
{
    if (isAmountPopupOpenFor(WINDOW_PRODUCTION, -1))
        closeAmountPopup();
    endSkillSession();
    endSkillWork();
    // The counters are lowered only above zero, so an extra close cannot make them negative.
    if (skillUse.skillRowLock > 0)
        skillUse.skillRowLock--;
    // Unlocks whatever still lies in the slots; without this the items would stay blocked in the
    // bag after the window is gone.
    releaseAll();
    if (skillUse.workPoseCount > 0)
        skillUse.workPoseCount--;
    int pose = getPlayerState();
    // The pose is reset only when no other work still counts on it and the player is really in one
    // of the working poses.
    if (skillUse.workPoseCount == 0 && pose >= POSE_CRAFT && pose <= POSE_REPAIR)
        sendPlayerState(POSE_NONE);
    return 1;
}

int onProduceBag(int index, int flags)
{
    WINDOW* w = pCurWindow;
    const CONTROL& c = w->controls[index];
    int took = 0;
    // A drag from a material slot does not land in the bag as a move. Its own callback empties the
    // slot when it ends, which is how an item is put back.
    if ((flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) && getDragSourceKind() != DRAG_ITEM) {
        flags &= ~(MF_DRAG_OVER | MF_PICKUP_INSIDE);
        took = 1;
    }
    if (flags & MF_PICKUP_INSIDE) {
        for (int i = 0; i < BAG_CELLS; i++) {
            // A locked cell accepts no drop. Letting go on the cell the item came from sends no
            // request, but the carrying still ends.
            if (locked(EQUIP_SLOT_COUNT + i) || !bagCell(w, c, i).holds(getDragStartX(), getDragStartY()))
                continue;
            if (getDragSourceIndex() != EQUIP_SLOT_COUNT + i)
                requestItemMove(WINDOW_PRODUCTION, index, getDragSourceIndex(), EQUIP_SLOT_COUNT + i);
            break;
        }
        finishCarry();
        took = 1;
    }

    int hover = -1;
    if (flags & (MF_OVER | MF_DRAG_OVER)) {
        // Locked cells are skipped, so an item in use cannot be hovered, dragged or
        // double-clicked.
        for (int i = 0; i < BAG_CELLS && hover < 0; i++)
            if (!locked(EQUIP_SLOT_COUNT + i) && bagCell(w, c, i).holds(mouse.x, mouse.y))
                hover = i;
        bool storageDrag = draggingFrom(DRAG_ITEM, STORAGE_SLOT_BASE, STORAGE_SLOT_BASE + STORAGE_SLOT_COUNT - 1);
        // While a storage item is dragged, a cell whose item has ITEM_FLAG_NO_SERVER is not
        // offered as a place to drop it.
        if (hover >= 0 && storageDrag && (itemTable[EQUIP_SLOT_COUNT + hover].flags & ITEM_FLAG_NO_SERVER))
            hover = -1;
        setHintText(kHintBag);
    }
    int slot = hover >= 0 ? EQUIP_SLOT_COUNT + hover : -1;
    bool item = slot >= 0 && itemTable[slot].used;
    if (item)
        noteHover(hover);
    int target = getDragTargetWindow();
    if ((flags & MF_LEFT_DOUBLE) && item && (target == WINDOW_PRODUCTION || target == WINDOW_NONE)) {
        // The press of the first click starts an item drag further down, so it is cancelled before
        // the item goes into a slot.
        cancelDrag();
        takeByDoubleClick(slot);
        took = 1;
    } else if ((flags & MF_OVER) && item) {
        if (flags & MF_LEFT_DOWN) {
            beginItemDrag(slot, 1);
            playSe(WSND_MOVE, WSND_X);
            took = 1;
        } else if (flags & MF_RIGHT_DOWN) {
            int& page = work(PRW_WORK_TIP_PAGE);
            // Steps through the pages and wraps: with 3 pages 0, 1, 2, 0. With a count of 0 or 1
            // it stays at 0.
            page = page + 1 >= itemTable[slot].pageCount ? 0 : page + 1;
            took = 1;
        }
    }

    if (draggingFrom(DRAG_ITEM, EQUIP_SLOT_COUNT, ITEM_SLOT_COUNT - 1)) {
        CELL_RECT r = bagCell(w, c, getDragSourceIndex() - EQUIP_SLOT_COUNT);
        addDispBox(r.left + 1, r.top + 2, r.left + 47, r.top + 46, ITEM_CELL_PRIO, ITEM_SOURCE_BOX_COLOR, 0);
    }
    if (hover >= 0) {
        CELL_RECT r = bagCell(w, c, hover);
        addDispBox(r.left + 1, r.top, r.left + ITEM_CELL_SIZE + 1, r.top + ITEM_CELL_SIZE, ITEM_CELL_PRIO,
                   hoverBlinkColor, 0);
        if (item)
            work(PRW_WORK_TIP_SLOT) = slot;
    }
    clearTextLayer(ITEM_COUNT_LAYER);
    addText(0, 0, ITEM_COUNT_LAYER, 0, 0, "", 0, 0);
    for (int i = 0; i < BAG_CELLS; i++) {
        int s = EQUIP_SLOT_COUNT + i;
        if (!itemTable[s].used)
            continue;
        CELL_RECT r = bagCell(w, c, i);
        if (locked(s))
            addDispBox(r.left, r.top, r.left + ITEM_CELL_SIZE, r.top + ITEM_CELL_SIZE, ITEM_CELL_PRIO,
                       ITEM_LOCKED_BOX_COLOR, 0);
        drawItemAt(r.left, r.top, itemTable[s].graphicNo, locked(s));
        // Single items have count 0 and show no number.
        if (itemTable[s].count > 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%3d", itemTable[s].count);
            addText(r.left + COUNT_X, r.top + COUNT_Y, ITEM_COUNT_LAYER, ITEM_COUNT_FONT, ITEM_COUNT_COLOR, text, 0, 0);
        }
    }
    return took;
}

int onMaterialSlot(int index, int flags)
{
    int k = index - PRW_SLOT;
    if (k < 0 || k >= MATERIAL_SLOT_COUNT)
        return 0;
    bool choosing = mode() == PRODUCE_CRAFT || mode() == PRODUCE_DECORATE;
    flags = landingFlags(flags, true);
    int took = 0;
    if (choosing && (flags & MF_PICKUP_INSIDE)) {
        int source = getDragSourceIndex();
        if (getDragSourceKind() == DRAG_ITEM) {
            dropOnSlot(k, source);
        } else if (source >= 0 && source < MATERIAL_SLOT_COUNT) {
            // Two slots exchange their whole contents, row included, so the list of filled
            // ingredients stays right without a change.
            std::swap(pw.materialSlots[(size_t)k], pw.materialSlots[(size_t)source]);
            // Must be set before finishCarry, since onSlotDrag releases the dragged slot if it
            // finds the flag unset when the drag ends.
            pw.slotDragLanded = true;
        }
        finishCarry();
        took = 1;
    }
    return runSlot(index, flags, k, choosing) | took;
}

int onTargetSlot(int index, int flags)
{
    bool choosing = mode() == PRODUCE_ITEM_SKILL;
    flags = landingFlags(flags, false);
    int took = 0;
    if (choosing && (flags & MF_PICKUP_INSIDE)) {
        int source = getDragSourceIndex();
        // Only a used bag slot is accepted. Whether the skill suits the item is not tested here;
        // checkMaterials releases an unsuitable target on the next update.
        if (isBagSlot(source) && itemTable[source].used) {
            releaseMaterial(TARGET_SLOT);
            setTarget(source);
        }
        finishCarry();
        took = 1;
    }
    return runSlot(index, flags, TARGET_SLOT, choosing) | took;
}

int onProduceExecute(int index, int flags)
{
    int fp = playerStatus.fp;
    bool fpOk = false, ready = false;
    switch (mode()) {
    case PRODUCE_CRAFT: {
        const RECIPE* r = recipe();
        // Unused rows were marked by setupCraft, so this asks only for the real ingredients.
        bool filled = std::all_of(pw.ingredientDone.begin(), pw.ingredientDone.end(), [](uint8_t d) { return d; });
        if (!filled || !r) {
            // Hides the button for now. showControls turns it on at the next update, so the
            // question is asked again when the slots have changed.
            setCurActive(index, false);
            return 0;
        }
        fpOk = fp >= skillFpCost(*skill(), recipeFpCost(*r));
        ready = fpOk;
        break;
    }
    case PRODUCE_ITEM_SKILL: {
        if (pw.produceTarget < 0) {
            setCurActive(index, false);
            setLine(PRW_TEXT + 2, "");
            return 0;
        }
        if (engraving()) {
            fpOk = fp >= ENGRAVE_FP;
        } else {
            // An item of level 4 costs 40 FP.
            int cost = ITEM_SKILL_FP_STEP * itemLevel(itemTable[pw.produceTarget]);
            char text[LINE_SIZE];
            std::snprintf(text, sizeof text, kFpLine, cost);
            setLine(PRW_TEXT + 2, text);
            fpOk = fp >= cost;
        }
        // Checked again because the target can stop fitting, and a dropped item has not been
        // tested at all yet.
        ready = fpOk && fitsItemSkill(pw.produceTarget);
        break;
    }
    case PRODUCE_DECORATE:
        if (!pw.ingredientDone[PLACE_EQUIPMENT] || !pw.ingredientDone[PLACE_GEM]) {
            setCurActive(index, false);
            return 0;
        }
        fpOk = fp >= DECORATE_FP;
        ready = fpOk;
        break;
    default: return 0;
    }

    // If there is enough FP but the item does not fit, no hint is given, as neither text would be
    // true.
    const char* hint = ready ? kHintExecute : !fpOk ? kHintNoFp : nullptr;
    if (index == PRW_ENGRAVE) {
        if (ready)
            showCurButton(index, flags, ENGRAVE, ENGRAVE_OVER, ENGRAVE_HELD, hint);
        else
            showCurButton(index, flags, ENGRAVE_HELD, ENGRAVE_HELD, ENGRAVE_HELD, hint);
        setLine(PRW_TEXT, ready ? kEnterName : kCannotNow);
        setLine(PRW_TEXT + 1, ready ? kFpEngrave : kCannotEngrave);
    } else if (ready) {
        showCurButton(index, flags, EXECUTE, EXECUTE_OVER, EXECUTE_HELD, hint);
    } else {
        showCurButton(index, flags, EXECUTE_HELD, EXECUTE_HELD, EXECUTE_HELD, hint);
    }

    // Enter works as a click for the item skills, engraving included, so a typed name can be
    // confirmed from the keyboard. Crafting and the gem insertion need the mouse.
    bool enter = mode() == PRODUCE_ITEM_SKILL && (keyState[plat::VKEY_RETURN] & KEY_TRIGGER);
    if (!(flags & MF_LEFT_DOWN) && !enter)
        return (flags & MF_OVER) ? 1 : 0;
    if (!ready) {
        playSe(WSND_REFUSE, WSND_X);
        return 1;
    }
    switch (mode()) {
    case PRODUCE_CRAFT: startCraftWork(); break;
    case PRODUCE_DECORATE: startDecorateWork(); break;
    default:
        if (engraving()) {
            checkEngraveName();
            // checkEngraveName sends or refuses and plays its own sound, so neither the timed work
            // nor the sound below may follow.
            return 1;
        }
        startItemSkillWork();
        returnFocusToChat();
        break;
    }
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int onProduceAgain(int index, int flags)
{
    showCurButton(index, flags, AGAIN, AGAIN_OVER, AGAIN_HELD, kHintAgain);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    if (mode() == PRODUCE_CRAFT_RESULT) {
        // Crafting and the gem insertion share this result step, and the kind decides which set-up
        // starts over.
        if (kind() == PRODUCE_KIND_DECORATE)
            setupDecorate();
        else
            setupCraft();
    } else if (mode() == PRODUCE_ITEM_RESULT) {
        setupItemSkill();
    }
    playSe(WSND_MOVE, WSND_X);
    return 0;
}

int onProduceClose(int index, int flags)
{
    showCurButtonGbk(index, flags, CLOSE, CLOSE_OVER, CLOSE_HELD, kHintClose);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    closeSelf(pCurWindow);
    return 1;
}

int onEngraveLine(int index, int flags)
{
    // A name can be typed only once there is an item to engrave.
    if (pw.produceTarget < 0)
        return 0;
    drawHoverBox(index, flags, hoverBlinkColor);
    if (!(flags & MF_LEFT_DOWN))
        return 0;
    WINDOW* w = pCurWindow;
    setCurActive(PRW_NAME_LINE, false);
    setCurActive(PRW_NAME_EDIT, true);
    placeEditField(&pw.engraveEdit, w->x, w->y, EDIT_LINE_REPLACE);
    // showControls reads the focus to choose between the line and the edit control, so without
    // this the next update would switch back to the line.
    setFocusEdit(&pw.engraveField);
    if (CONTROL* c = curControlAt(PRW_NAME_EDIT); c && c->data) {
        auto* d = static_cast<CTL_EDIT_DATA*>(c->data);
        // The control is tied to the window's lasting field, so the text survives when the control
        // is hidden.
        d->field = &pw.engraveField;
        pFocusEditCtl = d;
    }
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int onProduceMessageBox(int index, int)
{
    const auto& lines = kBoxLines[index == PRW_BOX_RESERVED ? 0 : 1];
    drawWindowFrame(BOX_FRAME, BOX_X, BOX_Y, BOX_W, BOX_H, BOX_PRIO, -1, (int)COLOR_WORD_HALF_ALPHA, BOX_TILE_W,
                    BOX_TILE_H);
    for (size_t i = 0; i < lines.size(); i++)
        addText(BOX_TEXT_X, BOX_TEXT_Y + BOX_TEXT_STEP * (int)i, BOX_TEXT_LAYER, 0, 0, lines[i], 0, hoverBlinkColor);
    // Tested against the mouse directly and not through the control's flags, because the box
    // stands at a fixed place on the screen wherever the window is.
    bool onOk = mouse.x >= OK_LEFT && mouse.x < OK_RIGHT && mouse.y >= OK_TOP && mouse.y < OK_BOTTOM;
    bool pressed = onOk && (mouse.events & MOUSE_LEFT_DOWN);
    addDispSprite(OK_X, OK_Y, BOX_PRIO, pressed ? OK_HELD : onOk ? OK_OVER : OK_GRAPHIC, 0, nullptr);
    if (pressed) {
        setCurActive(index, false);
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

int onProduceResult(int index, int)
{
    const WINDOW* w = pCurWindow;
    const CONTROL& c = w->controls[index];
    // Both result controls use this handler and draw at their own position; -1 means there is
    // nothing to show.
    if (pw.produceResultGraphic >= 0)
        drawItemAt(w->x + c.x, w->y + c.y, pw.produceResultGraphic, false);
    return 0;
}

void installProduceWindow()
{
    produceWindow = {};
    // Set after the reset above, which would wipe it. The edit line points at the field inside the
    // same object, so produceWindow must stay where it is.
    produceWindow.engraveEdit = {&produceWindow.engraveField, NAME_X, NAME_Y, NAME_LAYER, NAME_FONT, TEXT_COLOR, "", 1,
                                 ENGRAVE_NAME_BYTES,          0,      0};
    installWindowDesc(WINDOW_PRODUCTION, kControls.data(), PRW_COUNT, updateProduceWindow, drawProduceWindow,
                      closeProduceWindow);
}
