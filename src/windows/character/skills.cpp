/*
 * Runs one window that serves as skill, ability and recipe list and as the battle's chooser of
 * skills, abilities and techniques; skillWindowMode says which. An opener stores the mode and
 * callback, and the first update runs that mode's set-up, which resets the scroll, shows its
 * controls and gives the rows their handler. The row handlers draw their row, note the hovered one
 * and act on a press; battle choices go out through a callback before the window is asked to
 * close. Ability and recipe lists hold a skill session or work step that has to be released before
 * the mode changes to one without it.
 */
#include "windows/character/skills.h"

#include <cstdio>
#include <cstring>

#include "battle/combatant.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/records.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/chatlog.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "ui/wrap.h"
#include "windows/character/petlist.h"
#include "windows/character/petpages.h"
#include "windows/character/skilluse.h"
#include "windows/character/status.h"

SKILL_WINDOW skillWindow;

namespace {

constexpr int TEXT_FONT = 12;
constexpr uint8_t TITLE_COLOR = 127;
constexpr int ROW_STEP = 16;
constexpr int ROW_LAYER = 3;
constexpr int ROW_PRIO = 223;
constexpr uint32_t ROW_COLOR = 0xFFFFFFFF;
// A dragged row gets a higher text layer and priority than the rows in the list (5 over 3, 230
// over 223) and a colour word with half the alpha.
constexpr int DRAG_LAYER = 5;
constexpr int DRAG_PRIO = 230;
constexpr uint32_t DRAG_COLOR = 0x80FFFFFF;
// drawRowBase puts the icon at x + 105, y + 8, so with these offsets the icon's point lies 2 right
// of the mouse at the same height.
constexpr int DRAG_DX = 103, DRAG_DY = 8;
constexpr int CURSOR_CLICKABLE = 1;

// Name colours of the rows.
constexpr int COLOR_BRIGHT = 0;
constexpr int COLOR_FP_SHORT = 6;
constexpr int COLOR_GREY = 7;
constexpr int CHAT_COLOR = 4, CHAT_SIZE = 3;
constexpr int DIGIT_SIZE = 0;

// Description lines of the hovered row, from the window's corner.
constexpr int DESC_X = 23, DESC_Y = 208, DESC_STEP = 12;
constexpr int ABILITY_DESC_LINES = 4, ABILITY_DESC_WIDTH = 26;
constexpr int RECIPE_DESC_LINES = 2, RECIPE_DESC_WIDTH = 28;

// A skill of this kind cannot be used in battle with a full bag.
constexpr int KIND_NEEDS_BAG_SLOT = 72;

constexpr int BACK_LIST = 244260, BACK_RECIPES = 244261, BACK_ABILITIES = 244262, BACK_TECHS = 244264;

// Row icons by category (0-5) and state: skill, ability and recipe rows.
using IconRow = std::array<int, 3>;
// Categories 1 and 2 share their icons, as do 0 and 5. iconCategory falls back to row 0, so that
// row has to stay usable for an unknown category.
constexpr std::array<std::array<IconRow, 3>, 6> kIcons{{
    {{{243103, 243104, 243105}, {243115, 243116, 243117}, {243127, 243128, 243129}}},
    {{{243109, 243110, 243111}, {243121, 243122, 243123}, {243133, 243134, 243135}}},
    {{{243109, 243110, 243111}, {243121, 243122, 243123}, {243133, 243134, 243135}}},
    {{{243112, 243113, 243114}, {243124, 243125, 243126}, {243136, 243137, 243138}}},
    {{{243106, 243107, 243108}, {243118, 243119, 243120}, {243130, 243131, 243132}}},
    {{{243103, 243104, 243105}, {243115, 243116, 243117}, {243127, 243128, 243129}}},
}};
enum IconKind : int { ICON_SKILL = 0, ICON_ABILITY = 1, ICON_RECIPE = 2 };
constexpr IconRow kTechIcons{243127, 243128, 243129};

constexpr BUTTON_LOOK kBackLook{243057, 243059, 243058};
constexpr BUTTON_LOOK kPassLook{245374, 245376, 245375};

// Two encodings are in use here: the hints in GBK go through setHintTextGbk, the Korean ones
// through setHintText or showCurButton. A text moved to the other call would show wrong
// characters.
const char kJobless[] = "\xB9\xAB\xC1\xF7";                     // 무직
const char kSkillText[] = "\xBD\xBA\xC5\xB3";                   // 스킬
const char kLevelText[] = "\xB7\xB9\xC7\xEC\xA1\xC8\xB8\xA3";   // 레헤″르
const char kHintBackToSkills[] = "\xBD\xBA\xC5\xB3 \xB8\xAE\xBD\xBA\xC6\xAE \xC0\xA9\xB5\xB5\xBF\xEC\xBF\xA1 "
                                 "\xB5\xB9\xBE\xC6\xBF\xC9\xB4\xCF\xB4\xD9. ";   // 스킬 리스트 윈도우에 돌아옵니다.
const char kHintBackToAbilities[] = "\xBE\xEE\xBA\xF4\xB8\xAE\xC6\xBC \xC0\xA9\xB5\xE5\xBF\xEC\xBF\xA1 "
                                    "\xB5\xB9\xBE\xC6\xBF\xC9\xB4\xCF\xB4\xD9. ";   // 어빌리티 윈드우에 돌아옵니다.
// 打开这个技能的技能窗口。 and eleven blanks (GBK)
const char kHintOpenSkill[] = "\xB4\xF2\xBF\xAA\xD5\xE2\xB8\xF6\xBC\xBC\xC4\xDC\xB5\xC4\xBC\xBC\xC4\xDC\xB4\xB0"
                              "\xBF\xDA\xA1\xA3           ";
const char kChatNeedsBagSlot[] = "\xBC\xD2\xC1\xF6\xC7\xB0\xC0\xCC \xB0\xA1\xB5\xE6\xC7\xD1 \xB8\xF0\xBE\xC6 "
                                 "\xB5\xCE\xBE\xEE \xBB\xE7\xBF\xEB\xC7\xD2 \xBC\xF6 "
                                 "\xBE\xF8\xB4\xD9. ";   // 소지품이 가득한 모아 두어 사용할 수 없다.
const char kHintAbilityWeak[] =
    "\xB4\xC9\xB7\xC2 \xBA\xCE\xC1\xB7\xC0\xBB \xC0\xA7\xC7\xD8, \xC0\xCC "
    "\xBE\xC6\xBA\xF1\xB8\xAE\xC6\xBC\xB4\xC2 \xBB\xE7\xBF\xEB\xC7\xD2 \xBC\xF6 "
    "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 능력 부족을 위해, 이 아비리티는 사용할 수 없습니다.
const char kHintAbilityFp[] =
    "FP\xBA\xCE\xC1\xB7\xC0\xBB \xC0\xA7\xC7\xD8, \xC0\xCC "
    "\xBE\xC6\xBA\xF1\xB8\xAE\xC6\xBC\xB4\xC2 \xBB\xE7\xBF\xEB\xC7\xD2 \xBC\xF6 "
    "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // FP부족을 위해, 이 아비리티는 사용할 수 없습니다.
}   // namespace

// 使用此一等级的技能。 (GBK)
const char kSkillUseLevelHint[] = "\xCA\xB9\xD3\xC3\xB4\xCB\xD2\xBB\xB5\xC8\xBC\xB6\xB5\xC4\xBC\xBC\xC4\xDC\xA1\xA3 ";

namespace {

const char kHintPass[] =
    "\xC0\xCC \xC5\xCF\xC0\xBB \xC6\xD0\xBD\xBA\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 턴을 패스합니다.

// Guards skillTable: a skill number that comes from the server's order or from window state is
// tested with this before it is used as an index.
bool isSkillIndex(int skill) { return skill >= 0 && skill < SKILL_COUNT; }

void playMove() { playSe(WSND_MOVE, WSND_X); }
void playRefuse() { playSe(WSND_REFUSE, WSND_X); }

int clampTo(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Runs the set-ups on a window that need not be the one being run.
struct CurWindowScope {
    WINDOW* prev;
    explicit CurWindowScope(WINDOW* w)
        : prev(pCurWindow)
    {
        pCurWindow = w;
    }
    // Restores the window before on each way out of a set-up. Copying is ruled out because a copy
    // would restore it a second time, at the wrong moment.
    ~CurWindowScope() { pCurWindow = prev; }
    CurWindowScope(const CurWindowScope&) = delete;
    CurWindowScope& operator=(const CurWindowScope&) = delete;
};

int presentSkillCount()
{
    int n = 0;
    for (const ORDER_ENTRY& e : skillOrder)
        if (e.used)
            n++;
    return n;
}

// The skillOrder position of a present skill, -1 none.
int positionOfSkill(int skill)
{
    // The test for skill >= 0 matters because skillAtPosition gives -1 for an empty position;
    // without it a search for -1 would find the first gap.
    for (int p = 0; p < SKILL_COUNT; p++)
        if (skillAtPosition(p) == skill && skill >= 0)
            return p;
    return -1;
}

// The caller must pass a valid skill number, as the table is indexed without a check.
bool listedInBattle(int skill)
{
    int c = skillTable[skill].category;
    return c == SKILL_CAT_BATTLE || c == SKILL_CAT_RIDING;
}

int battleSkillAt(int listPos)
{
    // The list holds skillOrder positions, not skill numbers. Its unused tail is -1, which
    // skillAtPosition turns into -1 again, so rows past the end count as empty.
    if (listPos < 0 || listPos >= (int)skillWindow.battleSkillList.size())
        return -1;
    return skillAtPosition(skillWindow.battleSkillList[(size_t)listPos]);
}

// The recipes up to the first negative id.
int recipeCount(int skill)
{
    if (!isSkillIndex(skill))
        return 0;
    int n = 0;
    // The table's end is tested before the id is read, so a full list without a negative id stops
    // at RECIPE_COUNT.
    while (n < RECIPE_COUNT && recipeId(skillTable[skill].recipes[n]) >= 0)
        n++;
    return n;
}

// Null stands for an empty row: a bad skill number, a row out of range (such as hovered row -1) or
// an ability without a name. Callers rely on this instead of testing the three themselves.
const SKILL_TECH* abilityOf(int skill, int row)
{
    if (!isSkillIndex(skill) || row < 0 || row >= SKILL_TECH_COUNT)
        return nullptr;
    const SKILL_TECH& t = skillTable[skill].techs[row];
    return t.name[0] ? &t : nullptr;
}

// The technique's own cost is passed through skillFpCost with the skill, so the drawing and the
// press test have to use this same value or they would disagree.
int abilityCost(int skill, const SKILL_TECH& t) { return skillFpCost(skillTable[skill], techFpCost(t)); }

const ACTION* fighterAt(int position)
{
    return position >= 0 && position < BATTLE_POSITIONS ? pCombatant[(size_t)position] : nullptr;
}

// A missing combatant counts as 0 FP, so anything that costs FP is then out of reach.
int combatantFp(const ACTION* t) { return t ? t->fp : 0; }

// The combatant whose FP a technique mode spends: the pet's (5) or the own (6).
const ACTION* actingCombatant(int mode)
{
    return fighterAt(mode == SKM_PET_TECHS ? getFrontBackPosition(ownBattlePosition) : ownBattlePosition);
}

const PET_DATA* techPet(int mode)
{
    // The techniques are read from a pet record in both modes: the pet in battle, or the one in
    // battlePetSlot for the own combatant. The FP, however, come from actingCombatant. Null when
    // the slot is out of range or unused.
    int pet = mode == SKM_PET_TECHS ? findBattlePet() : battlePetSlot;
    return pet >= 0 && pet < PET_SLOT_COUNT && petTable[pet].used ? &petTable[pet] : nullptr;
}

// The range test comes first because shifting a 32-bit value by 32 or more is undefined; a bit
// outside counts as not set. Mask 5 has bits 0 and 2, so bit 1 gives false.
bool maskBit(int mask, int bit) { return bit >= 0 && bit < 32 && ((unsigned)mask >> bit & 1u); }

int iconCategory(int skill)
{
    int c = isSkillIndex(skill) ? skillTable[skill].category : 0;
    return c >= 0 && c < (int)kIcons.size() ? c : 0;
}

// The state is clamped to the three icons of a row, so an unexpected state cannot index past them.
int iconOf(const IconRow& icons, int state) { return icons[(size_t)clampTo(state, 0, 2)]; }

// The common part of a row: a new text chain, the name and the icon.
void drawRowBase(int x, int y, int layer, int color, const char* name, int icon, int prio, uint32_t colorWord)
{
    clearTextLayer(layer);
    addTextFont(0, 0, layer, TEXT_FONT, 0, "", 0);
    addTextFont(x + 7, y + 2, layer, TEXT_FONT, color, name, 0);
    DRAW_ATTR a = defaultDrawAttr();
    // Copies the word's bytes as they lie in memory, so the colour field may not be larger than
    // the four bytes of colorWord.
    std::memcpy(a.color, &colorWord, sizeof a.color);
    addDispSprite(x + 105, y + 8, prio, icon, 0, &a);
}

void drawNumber(int x, int y, const char* fmt, int value, int color, int prio)
{
    char text[16];
    std::snprintf(text, sizeof text, fmt, value);
    drawNumberText(x, y + 3, text, DIGIT_SIZE, color, 0, prio);
}

// Two values are always handed to the format; one with a single place, such as "%5d", ignores the
// second, and callers then pass 0.
void setNumberText(int index, const char* fmt, int a, int b)
{
    char text[32];
    std::snprintf(text, sizeof text, fmt, a, b);
    setCurText(index, text);
}

void queueDescription(const char* text, int lines, int width)
{
    // Null text is the usual case of no hovered row and draws nothing.
    if (!pCurWindow || !text)
        return;
    char line[128];
    for (int i = 0; i < lines; i++)
        if (getWrappedLine(line, sizeof line, text, i, width))
            addTextFont(pCurWindow->x + DESC_X, pCurWindow->y + DESC_Y + DESC_STEP * i, ROW_LAYER, TEXT_FONT, 0, line,
                        0);
}

CONTROL* track() { return curControlAt(SKW_TRACK); }

// Carries the list's top over to the thumb. The other direction, from thumb to list, happens in
// drawSkillWindow while the thumb is dragged.
void moveThumb()
{
    if (CONTROL* t = track())
        setScrollPos(t, skillWindow.skillListMax, skillWindow.skillListTop);
}

// The start of every set-up: the mode, the list at its top, controls 1-16
// hidden, the background and the rows' handler.
void beginMode(int mode, int background, ControlHandler rows)
{
    SKILL_WINDOW& s = skillWindow;
    s.skillWindowMode = mode;
    // Callers that want another top have to set it after beginMode, and those with a scroll bar
    // also set skillListMax and then call moveThumb.
    s.skillListTop = 0;
    for (int i = SKW_JOB; i <= SKW_WHEEL; i++)
        setCurActive(i, false);
    setCurGraphic(SKW_BACKGROUND, background);
    // Without a handler, as for a technique list with no pet, the rows keep the one they had.
    if (!rows || !pCurWindow)
        return;
    for (int r = 0; r < SKILL_ROWS_SHOWN; r++)
        if (SKW_ROW + r < pCurWindow->controlCount)
            pCurWindow->controls[SKW_ROW + r].handler = rows;
}

void show(std::initializer_list<int> controls)
{
    for (int i : controls)
        setCurActive(i, true);
}

void showScroll()
{
    // Goes by number, so the thumb, track, arrows and page buttons have to stay neighbours in the
    // control enum.
    for (int i = SKW_THUMB; i <= SKW_PAGE_DOWN; i++)
        setCurActive(i, true);
}

// The top that keeps the list position of p in the last row.
int topFor(int p) { return p - (SKILL_ROWS_SHOWN - 1) > 0 ? p - (SKILL_ROWS_SHOWN - 1) : 0; }
// The largest top that still fills the window: three entries more than rows give 3, and a list
// that fits gives 0, which hides the thumb.
int maxFor(int count) { return count - SKILL_ROWS_SHOWN > 0 ? count - SKILL_ROWS_SHOWN : 0; }

int namedTechCount(const PET_DATA* pet)
{
    int n = 0;
    if (pet)
        for (int k = 0; k < PET_TECH_COUNT; k++)
            if (petTechOfRow(*pet, k) >= 0)
                n++;
    return n;
}

void setupTechList(WINDOW* w, int mode)
{
    if (!w)
        return;
    // The setCur calls below act on pCurWindow, which may be another window when the battle code
    // calls this.
    CurWindowScope scope(w);
    const PET_DATA* pet = techPet(mode);
    beginMode(mode, BACK_TECHS, pet ? (mode == SKM_PET_TECHS ? onPetTechSelectRow : onBattlerTechRow) : nullptr);
    show({SKW_NAME, SKW_WHEEL});
    showScroll();
    if (mode == SKM_PET_TECHS)
        setCurText(SKW_NAME, pet ? petShownName(*pet) : "");
    else
        setCurText(SKW_NAME, fighterAt(ownBattlePosition) ? fighterAt(ownBattlePosition)->name : "");
    if (pet)
        show({SKW_FP, SKW_PASS});
    skillWindow.skillListMax = maxFor(namedTechCount(pet));
    moveThumb();
}

// What the open mode holds: an ability list a skill use, a recipe list a
// work step and the row lock too.
void releaseModeHolds()
{
    // Reads the mode that is still open, so it has to run before skillWindowMode changes. For
    // recipes the work step and lock go before the session they belong to.
    switch (skillWindow.skillWindowMode) {
    case SKM_ABILITIES: endSkillSession(); break;
    case SKM_RECIPES:
        endSkillWork();
        lowerSkillRowLock();
        endSkillSession();
        break;
    default: break;
    }
}

ACTION* openInMode(int mode)
{
    if (WINDOW* w = windowSaveTbl[WINDOW_SKILLS].window) {
        // Takes back a close request still pending on the open window.
        w->flags &= ~WF_CLOSE;
        // The open one closes for the new one: what its mode holds goes now.
        releaseModeHolds();
    }
    // Set after the release above, which needs the old mode. The first update of the window reads
    // this one to choose its set-up.
    skillWindow.skillWindowMode = mode;
    skillWindow.opening = openWindowAnim(WINDOW_SKILLS, 1, 0, &skillWindow.opening);
    return skillWindow.opening;
}

void requestClose()
{
    // Raises a flag and no more, so the handler that calls this can still use the window until it
    // returns.
    if (pCurWindow)
        pCurWindow->flags |= WF_CLOSE;
}

// The skill row under a drag: drawn at the mouse; a right press puts it
// down where the mouse is, a left press drops it.
void dragSkillRow(int code, int, int position)
{
    if (code != DRAG_CB_FRAME)
        return;
    if (mouse.events & MOUSE_RIGHT_DOWN) {
        // The drag has to end before the same row is picked up again by click, now at the mouse's
        // place.
        cancelDrag();
        pickUpByClick(DRAG_SKILL_ROW, position, mouse.x, mouse.y, dragSkillRow);
    } else if (mouse.events & MOUSE_LEFT_DOWN) {
        dropDrag();
    }
    setCursorShape(CURSOR_CLICKABLE, 0);
    drawSkillRow(mouse.x - DRAG_DX, mouse.y - DRAG_DY, SKR_HOVERED, position, 1, DRAG_LAYER, DRAG_PRIO, DRAG_COLOR);
}

// A press counts only with the mouse over the control; the flag alone is not enough.
bool leftPress(int flags) { return (flags & MF_OVER) && (flags & MF_LEFT_DOWN); }

void drawTechRow(int x, int y, int state, int position, int layer, int prio, uint32_t colorWord, int mode)
{
    const PET_DATA* pet = techPet(mode);
    // position is the shown row and t the technique's index in the pet's table. The two can
    // differ: petTechMask goes by row, the table by t.
    int t = pet ? petTechOfRow(*pet, position) : -1;
    if (t < 0)
        return;
    const PET_TECH& tech = pet->techs[t];
    int color = COLOR_BRIGHT;
    if (tech.valueT7 > combatantFp(actingCombatant(mode)))
        color = COLOR_FP_SHORT;
    // Tested last so that grey wins: a technique that costs 20 with 10 FP left is drawn as short
    // of FP, but grey when its mask bit is clear too.
    if (!maskBit(petTechMask, position))
        color = COLOR_GREY;
    drawRowBase(x, y, layer, color, tech.name, iconOf(kTechIcons, state), prio, colorWord);
    drawNumber(x + 186, y, "%3d", tech.valueT7, color, prio);
}

int onTechRow(int index, int flags, int mode)
{
    int k = index - SKW_ROW;
    const PET_DATA* pet = techPet(mode);
    int t = pet ? petTechOfRow(*pet, k) : -1;
    if (t < 0)
        return 0;
    bool maskOk = maskBit(petTechMask, k);
    // The same two tests as in drawTechRow and onPassTurn; a change to one has to be made in the
    // others, or the colour, the press and the pass button disagree.
    bool fpOk = combatantFp(actingCombatant(mode)) >= pet->techs[t].valueT7;
    drawRowAtControl(index, skillRowState(flags, maskOk && fpOk),
                     mode == SKM_PET_TECHS ? drawPetTechRow : drawBattlerTechRow, k);
    if (!(flags & MF_OVER))
        return 0;
    setHintTextGbk(kSkillUseLevelHint);
    // Holds the technique's index here, not the row, because hoveredTechText looks the text up
    // with it.
    skillWindow.hoveredSkillRow = t;
    if (!(flags & MF_LEFT_DOWN))
        return 1;
    // The callback gets the technique's index before the close is asked for. A masked technique
    // sounds the refusal; one that is just short of FP ignores the press silently.
    if (maskOk && fpOk) {
        if (skillWindow.techResultCallback)
            skillWindow.techResultCallback(t);
        requestClose();
        playMove();
    } else if (!maskOk) {
        playRefuse();
    }
    return 1;
}

const char* hoveredTechText(int mode)
{
    const PET_DATA* pet = techPet(mode);
    // The index is tested again here, since it is -1 whenever no row was under the mouse in this
    // round.
    int t = skillWindow.hoveredSkillRow;
    return pet && t >= 0 && t < PET_TECH_COUNT ? pet->techs[t].text : nullptr;
}

constexpr CTL_IMAGE_DATA kCloseImage = charImage(243001);
constexpr CTL_IMAGE_DATA kBackImage = charImage(kBackLook.normal);
constexpr CTL_IMAGE_DATA kRebirthImage = charImage(243066);
constexpr CTL_IMAGE_DATA kPassImage = charImage(kPassLook.normal);
constexpr CTL_IMAGE_DATA kThumbImage = charImage(SCROLL_THUMB_GRAPHIC);
constexpr CTL_IMAGE_DATA kUpImage = charImage(kScrollUpLook.normal);
constexpr CTL_IMAGE_DATA kDownImage = charImage(kScrollDownLook.normal);
constexpr CTL_IMAGE_DATA kPageUpImage = charImage(kPageUpLook.normal);
constexpr CTL_IMAGE_DATA kPageDownImage = charImage(kPageDownLook.normal);
constexpr CTL_IMAGE_DATA kBackgroundImage = charImage(BACK_LIST);
constexpr CTL_IMAGE_DATA kPanelImage = charImage(244263, (int)0x80FFFFFF);   // half alpha
constexpr CTL_TEXT_DESC kJobText{TITLE_COLOR, TEXT_FONT, kJobless};
constexpr CTL_TEXT_DESC kNameText{TITLE_COLOR, TEXT_FONT, kSkillText};
constexpr CTL_TEXT_DESC kSlotsText{0, TEXT_FONT, "10/10"};
constexpr CTL_TEXT_DESC kExpText{0, TEXT_FONT, "Exp"};
constexpr CTL_TEXT_DESC kFpText{0, TEXT_FONT, "Fp"};
constexpr CTL_TEXT_DESC kLevelTextDesc{TITLE_COLOR, TEXT_FONT, kLevelText};

// Some controls share a place, such as back and pass at 16, 28, or the rebirth button over the
// page buttons. That works because a mode shows just its own set; they start active here and
// beginMode hides them.
const std::array<CONTROL_DESC, SKW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, SKW_COUNT> t{};
    auto set = [&](int i, int type, int x, int y, int w, int h, const void* data, ControlHandler handler) {
        t[(size_t)i] = {type, x, y, w, h, CTL_ACTIVE, data, handler};
    };
    set(SKW_CLOSE, CTL_IMAGE, 222, 9, 11, 11, &kCloseImage, handleCloseButton);
    set(SKW_JOB, CTL_TEXT, 82, 13, 0, 0, &kJobText, nullptr);
    set(SKW_NAME, CTL_TEXT, 87, 13, 0, 0, &kNameText, nullptr);
    set(SKW_SLOTS, CTL_TEXT, 66, 32, 0, 0, &kSlotsText, nullptr);
    set(SKW_BACK, CTL_IMAGE, 16, 28, 50, 15, &kBackImage, onSkillWindowBack);
    set(SKW_EXP, CTL_TEXT, 103, 31, 0, 0, &kExpText, nullptr);
    set(SKW_REBIRTH, CTL_IMAGE, 184, 28, 50, 15, &kRebirthImage, toggleRebirth);
    set(SKW_FP, CTL_TEXT, 95, 31, 0, 0, &kFpText, nullptr);
    set(SKW_PASS, CTL_IMAGE, 16, 28, 49, 17, &kPassImage, onPassTurn);
    set(SKW_LEVEL, CTL_TEXT, 190, 13, 0, 0, &kLevelTextDesc, nullptr);
    set(SKW_THUMB, CTL_IMAGE, 223, 57, 0, 14, &kThumbImage, nullptr);
    set(SKW_TRACK, CTL_TRACKER, 223, 57, 11, 140, nullptr, onSkillThumb);
    set(SKW_UP, CTL_IMAGE, 223, 47, 11, 11, &kUpImage, onSkillScrollArrow);
    set(SKW_DOWN, CTL_IMAGE, 223, 196, 11, 11, &kDownImage, onSkillScrollArrow);
    set(SKW_PAGE_UP, CTL_IMAGE, 195, 28, 18, 18, &kPageUpImage, onSkillPage);
    set(SKW_PAGE_DOWN, CTL_IMAGE, 215, 28, 18, 18, &kPageDownImage, onSkillPage);
    set(SKW_WHEEL, CTL_AREA, 0, 0, 241, 258, nullptr, onSkillWheel);
    // Row r starts at 46 + 16r: 46, 62, 78 and so on. onSkillRow is the starting handler, which
    // beginMode replaces for the other modes.
    for (int r = 0; r < SKILL_ROWS_SHOWN; r++)
        set(SKW_ROW + r, CTL_AREA, 14, 46 + ROW_STEP * r, 207, ROW_STEP, nullptr, onSkillRow);
    set(SKW_BACKGROUND, CTL_IMAGE, 0, 0, 0, 0, &kBackgroundImage, nullptr);
    set(SKW_PANEL, CTL_IMAGE, 12, 27, 0, 0, &kPanelImage, nullptr);
    set(SKW_SIDE, CTL_AREA, 243, 5, 18, 79, nullptr, handleTitleBar);
    return t;
}();

}   // namespace

// Turns a place in the player's order into a skill number. It gives -1 for a place out of range,
// an unused one or one that names an invalid skill, so callers need to test just the sign before
// indexing skillTable.
int skillAtPosition(int position)
{
    if (position < 0 || position >= SKILL_COUNT || !skillOrder[position].used)
        return -1;
    int skill = skillOrder[position].index;
    if (!isSkillIndex(skill)) {
        // Logged once, because the rows ask again each time they are handled.
        logOnce("skill window: position %d names skill %d", position, skill);
        return -1;
    }
    return skill;
}

int skillLevelTargetFlags(int skill, int row)
{
    // An empty ability row has no targets and gives 0.
    const SKILL_TECH* t = abilityOf(skill, row);
    return t ? techTargetFlags(*t) : 0;
}

int hasRebirthAbility() { return playerStatus.rebirthValue != 0 ? 1 : 0; }

ACTION* openSkillWindow()
{
    // Drops a callback left from battle, as this list is opened for no caller.
    skillWindow.skillResultCallback = nullptr;
    return openInMode(SKM_SKILLS);
}

ACTION* openSkillSelect(SkillChoiceCallback callback)
{
    skillWindow.skillResultCallback = callback;
    return openInMode(SKM_BATTLE_SKILLS);
}

ACTION* openSkillLevelSelect(int skill, SkillChoiceCallback callback)
{
    // Stored before opening, since the first update passes this skill to setupAbilitySelect.
    skillWindow.skillWindowSkill = skill;
    skillWindow.skillResultCallback = callback;
    return openInMode(SKM_ABILITY_SELECT);
}

ACTION* openPetSkillSelect(TechChoiceCallback callback)
{
    // Techniques have a callback of their own: it takes one index, with -1 for a passed turn,
    // while the skill callback takes a skill and an ability row.
    skillWindow.techResultCallback = callback;
    return openInMode(SKM_PET_TECHS);
}

ACTION* openBattlerSkillSelect(TechChoiceCallback callback)
{
    skillWindow.techResultCallback = callback;
    return openInMode(SKM_OWN_TECHS);
}

int closeSkillSelect()
{
    WINDOW* w = windowSaveTbl[WINDOW_SKILLS].window;
    if (!w)
        return 0;
    // Returns 1 when the whole window is asked to close. The ability chooser steps back to the
    // skill list instead and returns 0, as do a missing window and the ability and recipe lists,
    // which are left alone.
    switch (skillWindow.skillWindowMode) {
    case SKM_SKILLS:
    case SKM_BATTLE_SKILLS:
    case SKM_PET_TECHS:
    case SKM_OWN_TECHS: w->flags |= WF_CLOSE; return 1;
    case SKM_ABILITY_SELECT: setupBattleSkillList(w, skillWindow.skillWindowSkill); return 0;
    default: return 0;
    }
}

// The window counts as up while its opening action is still held, so the time between the request
// and the window is covered too.
int isSkillWindowUp() { return windowSaveTbl[WINDOW_SKILLS].window || skillWindow.opening ? 1 : 0; }

void closeSkillWindowNow()
{
    // The opening action goes first; left running, it could still bring up the window after this
    // call.
    if (skillWindow.opening) {
        deleteAction(skillWindow.opening);
        skillWindow.opening = nullptr;
    }
    if (WINDOW* w = windowSaveTbl[WINDOW_SKILLS].window)
        w->flags |= WF_CLOSE;
}

void setupSkillList(WINDOW* w, int skill)
{
    if (!w)
        return;
    // Makes w current for the calls below and puts the former window back on return.
    CurWindowScope scope(w);
    beginMode(SKM_SKILLS, BACK_LIST, onSkillRow);
    show({SKW_JOB, SKW_SLOTS, SKW_WHEEL});
    showScroll();
    SKILL_WINDOW& s = skillWindow;
    int p = positionOfSkill(skill);
    // Keeps the given skill in view, which is how the way back from its abilities finds it again.
    // A skill that is not present, such as -1, leaves the list at its top.
    s.skillListTop = p >= 0 ? topFor(p) : 0;
    s.skillListMax = maxFor(presentSkillCount());
    moveThumb();
}

void setupAbilityList(WINDOW* w, int position)
{
    if (!w)
        return;
    CurWindowScope scope(w);
    beginMode(SKM_ABILITIES, BACK_ABILITIES, onAbilityRow);
    show({SKW_NAME, SKW_BACK, SKW_EXP, SKW_LEVEL});
    int skill = skillAtPosition(position);
    // With position -1 the skill stays as it was, which the way back from the recipes relies on.
    // This list has no scroll controls.
    if (skill >= 0)
        skillWindow.skillWindowSkill = skill;
}

void setupRecipeList(WINDOW* w, int row)
{
    if (!w)
        return;
    CurWindowScope scope(w);
    beginMode(SKM_RECIPES, BACK_RECIPES, onRecipeRow);
    show({SKW_NAME, SKW_BACK, SKW_LEVEL, SKW_WHEEL});
    showScroll();
    // A negative row keeps the ability chosen before; its name becomes the title of the recipe
    // list.
    if (row >= 0)
        skillWindow.recipeAbilityRow = row;
    skillWindow.skillListMax = maxFor(recipeCount(skillWindow.skillWindowSkill));
    moveThumb();
}

void setupBattleSkillList(WINDOW* w, int skill)
{
    if (!w)
        return;
    CurWindowScope scope(w);
    beginMode(SKM_BATTLE_SKILLS, BACK_LIST, onBattleSkillRow);
    show({SKW_JOB, SKW_SLOTS, SKW_WHEEL});
    showScroll();
    SKILL_WINDOW& s = skillWindow;
    // Clears what an earlier, longer list left, so the rows after the new end read as empty.
    s.battleSkillList.fill(-1);
    int n = 0, at = -1;
    for (int p = 0; p < SKILL_COUNT; p++) {
        int k = skillAtPosition(p);
        if (k < 0 || !listedInBattle(k))
            continue;
        // Remembers the place in the filtered list, not in skillOrder. With battle, production and
        // riding skills at positions 0, 1 and 2 the list is 0, 2, and the riding skill is at 1.
        if (k == skill)
            at = n;
        // The cast holds positions up to 127, so SKILL_COUNT may not pass 128, and the list needs
        // room for SKILL_COUNT entries.
        s.battleSkillList[(size_t)n++] = (int8_t)p;
    }
    s.skillListTop = at >= 0 ? topFor(at) : 0;
    s.skillListMax = maxFor(n);
    moveThumb();
}

void setupAbilitySelect(WINDOW* w, int value, int flag)
{
    if (!w)
        return;
    CurWindowScope scope(w);
    beginMode(SKM_ABILITY_SELECT, BACK_ABILITIES, onAbilitySelectRow);
    show({SKW_NAME, SKW_BACK, SKW_EXP, SKW_LEVEL});
    // With flag set, value is a skill number; otherwise it is a skillOrder position, and one that
    // holds no skill leaves the current choice.
    if (flag)
        skillWindow.skillWindowSkill = value;
    else if (value >= 0 && skillAtPosition(value) >= 0)
        skillWindow.skillWindowSkill = skillAtPosition(value);
}

void setupPetTechList(WINDOW* w) { setupTechList(w, SKM_PET_TECHS); }

void setupBattlerTechList(WINDOW* w) { setupTechList(w, SKM_OWN_TECHS); }

void drawSkillRow(int x, int y, int state, int position, int bright, int layer, int prio, uint32_t colorWord)
{
    int skill = skillAtPosition(position);
    if (skill < 0)
        return;
    const SKILL_DATA& s = skillTable[skill];
    // bright changes the colour of the texts only; the icon follows state.
    int color = bright ? COLOR_BRIGHT : COLOR_GREY;
    drawRowBase(x, y, layer, color, s.name, iconOf(kIcons[(size_t)iconCategory(skill)][ICON_SKILL], state), prio,
                colorWord);
    drawNumber(x + 155, y, "%2d", skillLevel(s), color, prio);
    drawNumber(x + 193, y, "%2d", skillSlotCount(s), color, prio);
}

void drawAbilityRow(int x, int y, int state, int row, int layer, int prio, uint32_t colorWord)
{
    // Rows from ABILITY_ROW_BATTLE up mean the same abilities drawn for battle: ABILITY_ROW_BATTLE
    // + 2 is ability 2 with its cost compared to the FP left. Outside battle no FP are compared.
    bool battle = row >= ABILITY_ROW_BATTLE;
    int r = battle ? row - ABILITY_ROW_BATTLE : row;
    int skill = skillWindow.skillWindowSkill;
    const SKILL_TECH* t = abilityOf(skill, r);
    if (!t)
        return;
    int cost = abilityCost(skill, *t);
    int color = isTechUsable(*t) ? COLOR_BRIGHT : COLOR_GREY;
    // Set after the usable test, so here the colour for missing FP wins over grey, the reverse of
    // the technique rows.
    if (battle && combatantFp(fighterAt(ownBattlePosition)) < cost)
        color = COLOR_FP_SHORT;
    int cat = iconCategory(skill);
    drawRowBase(x, y, layer, color, t->name, iconOf(kIcons[(size_t)cat][ICON_ABILITY], state), prio, colorWord);
    drawNumber(x + 155, y, "%2d", techLevel(*t), color, prio);
    // Production and item skills show question marks in place of a cost.
    if (cat == SKILL_CAT_PRODUCTION || cat == SKILL_CAT_ITEM_SKILL)
        addTextFont(x + 189, y + 3, layer, TEXT_FONT, color, "???", 0);
    else
        drawNumber(x + 186, y, "%3d", cost, color, prio);
}

void drawRecipeRow(int x, int y, int state, int position, int layer, int prio, uint32_t colorWord)
{
    int skill = skillWindow.skillWindowSkill;
    // Tested against recipeCount rather than the array size, so entries behind the first negative
    // id are not drawn.
    if (position < 0 || position >= recipeCount(skill))
        return;
    const RECIPE& r = skillTable[skill].recipes[position];
    int color = isRecipeMakeable(r) ? COLOR_BRIGHT : COLOR_GREY;
    drawRowBase(x, y, layer, color, r.name, iconOf(kIcons[(size_t)iconCategory(skill)][ICON_RECIPE], state), prio,
                colorWord);
    drawNumber(x + 186, y, "%3d", skillFpCost(skillTable[skill], recipeFpCost(r)), color, prio);
}

void drawPetTechRow(int x, int y, int state, int position, int layer, int prio, uint32_t colorWord)
{
    drawTechRow(x, y, state, position, layer, prio, colorWord, SKM_PET_TECHS);
}

void drawBattlerTechRow(int x, int y, int state, int position, int layer, int prio, uint32_t colorWord)
{
    drawTechRow(x, y, state, position, layer, prio, colorWord, SKM_OWN_TECHS);
}

int skillRowState(int flags, bool pressable)
{
    // A row that cannot be used shows as hovered even under a press, so it does not look as if it
    // took the click.
    if (pressable && leftPress(flags))
        return SKR_PRESSED;
    return (flags & MF_OVER) ? SKR_HOVERED : SKR_NORMAL;
}

void drawRowAtControl(int index, int state,
                      void (*draw)(int x, int y, int state, int item, int layer, int prio, uint32_t colorWord),
                      int item)
{
    // Control places are relative to the window, so its corner is added. A missing control or
    // window draws nothing.
    const CONTROL* c = curControlAt(index);
    if (c && pCurWindow && draw)
        draw(pCurWindow->x + c->x, pCurWindow->y + c->y, state, item, ROW_LAYER, ROW_PRIO, ROW_COLOR);
}

int updateSkillWindow(int input)
{
    WINDOW* w = pCurWindow;
    SKILL_WINDOW& s = skillWindow;
    // -1 marks a window opened afresh, and the mode stored by the opener picks the set-up.
    if (input == -1) {
        s.skillListTop = 0;
        switch (s.skillWindowMode) {
        case SKM_BATTLE_SKILLS: setupBattleSkillList(w, -1); break;
        case SKM_ABILITY_SELECT: setupAbilitySelect(w, s.skillWindowSkill, 1); break;
        case SKM_PET_TECHS: setupPetTechList(w); break;
        case SKM_OWN_TECHS: setupBattlerTechList(w); break;
        // An ability or recipe list is never opened into (it holds a skill
        // use the opening did not take): the skill list.
        default: setupSkillList(w, -1); break;
        }
    }
    // Cleared on each update and set again by the row under the mouse; drawSkillWindow reads it
    // for the description, so none is shown once the mouse has left the rows.
    s.hoveredSkillRow = -1;
    int mode = s.skillWindowMode;
    // The skill can vanish while a list of its abilities or recipes is open. An entry without a
    // name counts as gone.
    bool gone = !isSkillIndex(s.skillWindowSkill) || !skillTable[s.skillWindowSkill].name[0];
    if ((mode == SKM_ABILITIES || mode == SKM_RECIPES || mode == SKM_ABILITY_SELECT) && gone) {
        // Has to come before setupSkillList, which changes the mode that tells what is held.
        releaseModeHolds();
        setupSkillList(w, 0);
    }
    // A recipe list of the other rebirth state asks for its recipes.
    requestRecipeRefresh();
    // None of the set-ups shows this button, so it is switched on here for the ability list and
    // off elsewhere.
    setCurActive(SKW_REBIRTH, s.skillWindowMode == SKM_ABILITIES);
    // Switched on again at each update because onPassTurn hides it as long as a technique can be
    // used; this gives it a fresh test when FP or the mask change.
    setCurActive(SKW_PASS, s.skillWindowMode == SKM_PET_TECHS || s.skillWindowMode == SKM_OWN_TECHS);
    return 1;
}

int drawSkillWindow(int)
{
    SKILL_WINDOW& s = skillWindow;
    int mode = s.skillWindowMode;
    bool listed = mode == SKM_SKILLS || mode == SKM_RECIPES || mode == SKM_BATTLE_SKILLS || mode == SKM_PET_TECHS;
    setCurActive(SKW_THUMB, listed && s.skillListMax >= 1);
    CONTROL* t = track();
    // While the thumb is dragged the list follows it; at other times the list leads and moveThumb
    // places the thumb.
    if (t && t->data && (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_DRAGGING))
        s.skillListTop = getScrollPos(t, s.skillListMax);
    const int skill = s.skillWindowSkill;
    switch (mode) {
    case SKM_SKILLS:
    case SKM_BATTLE_SKILLS: {
        if (mode == SKM_SKILLS) {
            // Worked out again on each draw, as skills can come and go while the list is open. The
            // top is then pulled back so the window does not stay scrolled past the end.
            s.skillListMax = maxFor(presentSkillCount());
            if (s.skillListTop > s.skillListMax)
                s.skillListTop = s.skillListMax;
        }
        setCurText(SKW_JOB, ownCaption);
        int slots = 0;
        for (int p = 0; p < SKILL_COUNT; p++) {
            int k = skillAtPosition(p);
            // In battle only the slots of the skills listed there are added up.
            if (k >= 0 && (mode == SKM_SKILLS || listedInBattle(k)))
                slots += skillSlotCount(skillTable[k]);
        }
        setNumberText(SKW_SLOTS, "%2d/%2d", slots, playerStatus.valueD17);
        break;
    }
    case SKM_ABILITIES:
    case SKM_ABILITY_SELECT:
        if (!isSkillIndex(skill))
            break;
        {
            const SKILL_DATA& d = skillTable[skill];
            setCurText(SKW_NAME, d.name);
            // At the highest level there is no next value: 500 points show as " 500/ -- ".
            if (skillLevel(d) < skillMaxLevel(d))
                setNumberText(SKW_EXP, "%4d/%4d", skillExp(d), skillNextExp(d));
            else
                setNumberText(SKW_EXP, "%4d/ -- ", skillExp(d), 0);
            setNumberText(SKW_LEVEL, "%2d/%2d", skillLevel(d), skillMaxLevel(d));
            if (const SKILL_TECH* h = abilityOf(skill, s.hoveredSkillRow))
                queueDescription(h->text, ABILITY_DESC_LINES, ABILITY_DESC_WIDTH);
        }
        break;
    case SKM_RECIPES:
        if (!isSkillIndex(skill))
            break;
        // The recipes can change while the list is open, so the range and top are corrected as for
        // the skills.
        s.skillListMax = maxFor(recipeCount(skill));
        if (s.skillListTop > s.skillListMax)
            s.skillListTop = s.skillListMax;
        if (const SKILL_TECH* a = abilityOf(skill, s.recipeAbilityRow))
            setCurText(SKW_NAME, a->name);
        setNumberText(SKW_LEVEL, "%5d", skillLevel(skillTable[skill]), 0);
        // The hovered row is checked against the current count, since it indexes the recipes
        // directly.
        if (s.hoveredSkillRow >= 0 && s.hoveredSkillRow < recipeCount(skill))
            queueDescription(skillTable[skill].recipes[s.hoveredSkillRow].text, RECIPE_DESC_LINES, RECIPE_DESC_WIDTH);
        break;
    case SKM_PET_TECHS:
    case SKM_OWN_TECHS: {
        const ACTION* c = actingCombatant(mode);
        // Without a combatant both numbers are 0.
        setNumberText(SKW_FP, "%4d/%4d", c ? c->fp : 0, c ? c->maxFp : 0);
        queueDescription(hoveredTechText(mode), ABILITY_DESC_LINES, ABILITY_DESC_WIDTH);
        break;
    }
    default: break;
    }
    // Comes last so that the controls are drawn with the texts set above.
    drawWindowControls();
    return 1;
}

int closeSkillWindow()
{
    // Covers a close from the ability or recipe list, where neither the back button nor openInMode
    // has released the holds.
    releaseModeHolds();
    return 1;
}

int onSkillWindowBack(int index, int flags)
{
    SKILL_WINDOW& s = skillWindow;
    // Kept in a local, because the set-ups below change skillWindowMode.
    int mode = s.skillWindowMode;
    showCurButton(index, flags, kBackLook.normal, kBackLook.over, kBackLook.held,
                  mode == SKM_RECIPES ? kHintBackToAbilities : kHintBackToSkills);
    if (!leftPress(flags))
        return 0;
    WINDOW* w = pCurWindow;
    switch (mode) {
    case SKM_ABILITIES:
        // The list comes back with the skill in view, and the session ends because the skill list
        // holds none.
        setupSkillList(w, s.skillWindowSkill);
        endSkillSession();
        break;
    case SKM_RECIPES:
        // -1 keeps the skill. The work step and row lock are given up but the session stays, as
        // the ability list still needs it; releaseModeHolds would end that as well.
        setupAbilityList(w, -1);
        endSkillWork();
        lowerSkillRowLock();
        break;
    case SKM_ABILITY_SELECT: setupBattleSkillList(w, s.skillWindowSkill); break;
    default: break;
    }
    playMove();
    return 1;
}

int onSkillScrollArrow(int index, int flags)
{
    const BUTTON_LOOK& b = index == SKW_UP ? kScrollUpLook : kScrollDownLook;
    showCurButton(index, flags, b.normal, b.over, b.held, nullptr);
    // The arrows act on each left pulse, while the page buttons below take a single press.
    if (!(flags & MF_LEFT_PULSE))
        return 0;
    SKILL_WINDOW& s = skillWindow;
    bool up = index == SKW_UP;
    // Tested before the step, so the top stays between 0 and skillListMax; at either end the
    // refusal sounds and the list stays put.
    if (up ? s.skillListTop > 0 : s.skillListTop < s.skillListMax) {
        s.skillListTop += up ? -1 : 1;
        playMove();
    } else {
        playRefuse();
    }
    moveThumb();
    return 1;
}

int onSkillPage(int index, int flags)
{
    const BUTTON_LOOK& b = index == SKW_PAGE_UP ? kPageUpLook : kPageDownLook;
    showCurButton(index, flags, b.normal, b.over, b.held, nullptr);
    if (!leftPress(flags))
        return 0;
    SKILL_WINDOW& s = skillWindow;
    bool up = index == SKW_PAGE_UP;
    if (up ? s.skillListTop > 0 : s.skillListTop < s.skillListMax)
        playMove();
    else
        playRefuse();
    // A step past the end lands on the end: from top 1 with a maximum of 2, a page down gives 2.
    // The sound above counts such a short step as a move.
    s.skillListTop = clampTo(s.skillListTop + (up ? -SKILL_ROWS_SHOWN : SKILL_ROWS_SHOWN), 0, s.skillListMax);
    moveThumb();
    return 1;
}

int onSkillThumb(int index, int flags) { return trackScrollThumb(index, flags); }

int onSkillWheel(int, int flags)
{
    wheelScroll(SKW_TRACK, flags, skillWindow.skillListMax, &skillWindow.skillListTop);
    // The area spans the whole window, so it returns 0 rather than claim the mouse from the rows
    // and buttons.
    return 0;
}

int onSkillRow(int index, int flags)
{
    SKILL_WINDOW& s = skillWindow;
    // Control SKW_ROW shows the position at the list's top; with the top at 3, the second row is
    // position 4.
    int p = s.skillListTop + index - SKW_ROW;
    int skill = skillAtPosition(p);
    if (skill < 0)
        return 0;
    bool carried = (flags & MF_PICKUP_INSIDE) != 0;
    int state = (flags & MF_DRAG_OVER) ? SKR_HOVERED : skillRowState(flags);
    if (const CONTROL* c = curControlAt(index); c && pCurWindow)
        drawSkillRow(pCurWindow->x + c->x, pCurWindow->y + c->y, state, p, 1, ROW_LAYER, ROW_PRIO, ROW_COLOR);
    if (flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) {
        // Only a skill row let go here does something: the two swap places.
        if (getDragSourceKind() != DRAG_SKILL_ROW)
            return 1;
        if (carried) {
            int from = getDragSourceIndex();
            int moved = skillAtPosition(from);
            // Nothing is sent for a row put back on itself, for a source that holds no skill any
            // more, or while an earlier swap is unanswered.
            if (from != p && moved >= 0 && !skillSwapPending) {
                // Sends the two skill numbers, not their positions. The order is not changed here.
                sendSKSW(netSocket, moved, skill);
                skillSwapPending = 1;
            }
            // Ends the carry whether or not a swap was sent, so the row does not stay on the
            // mouse.
            finishCarry();
        }
        return 1;
    }
    if (!(flags & MF_OVER))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        // The position is turned into the skill by the set-up. The session begun next is ended by
        // the back button, by a reopening in another mode or by the close.
        setupAbilityList(pCurWindow, p);
        beginSkillSession();
        cancelDrag();
        return 1;
    }
    // A row cannot be dragged while skillRowLock is raised.
    if ((flags & MF_RIGHT_DOWN) && skillUse.skillRowLock == 0) {
        if (beginDrag(DRAG_SKILL_ROW, p, dragSkillRow))
            playMove();
        return 1;
    }
    setHintTextGbk(kHintOpenSkill);
    s.hoveredSkillRow = p;
    return 1;
}

int onBattleSkillRow(int index, int flags)
{
    SKILL_WINDOW& s = skillWindow;
    int listPos = s.skillListTop + index - SKW_ROW;
    int skill = battleSkillAt(listPos);
    if (skill < 0)
        return 0;
    // listPos is the place in the filtered list, p the place in skillOrder; drawing and the
    // ability chooser take p, while the mask below goes by skill number.
    int p = s.battleSkillList[(size_t)listPos];
    bool usable = maskBit(skillMask, skill);
    if (const CONTROL* c = curControlAt(index); c && pCurWindow)
        drawSkillRow(pCurWindow->x + c->x, pCurWindow->y + c->y, skillRowState(flags, usable), p, usable ? 1 : 0,
                     ROW_LAYER, ROW_PRIO, ROW_COLOR);
    if (!(flags & MF_OVER))
        return 0;
    s.hoveredSkillRow = p;
    if (usable)
        setHintTextGbk(kHintOpenSkill);
    if (!(flags & MF_LEFT_DOWN))
        return 1;
    if (usable) {
        setupAbilitySelect(pCurWindow, p, 0);
        playMove();
        return 1;
    }
    // Explains one reason for a refusal. The skill mask alone decides whether the skill can be
    // used; the free slots are not tested for a usable one.
    if (skillKindCode(skillTable[skill]) == KIND_NEEDS_BAG_SLOT && countFreeItemSlots() == 0)
        addChatLine(kChatNeedsBagSlot, CHAT_COLOR, CHAT_SIZE);
    playRefuse();
    return 1;
}

int onAbilitySelectRow(int index, int flags)
{
    SKILL_WINDOW& s = skillWindow;
    int r = index - SKW_ROW;
    const SKILL_TECH* t = abilityOf(s.skillWindowSkill, r);
    if (!t)
        return 0;
    // Compared with the own combatant's FP, after the skill's adjustment of the cost, as the row
    // shows it.
    bool fpOk = combatantFp(fighterAt(ownBattlePosition)) >= abilityCost(s.skillWindowSkill, *t);
    bool usable = isTechUsable(*t) && fpOk;
    // The offset makes drawAbilityRow colour the row for battle, while r itself stays the plain
    // ability row for the hint and callback.
    drawRowAtControl(index, skillRowState(flags, usable), drawAbilityRow, r + ABILITY_ROW_BATTLE);
    if (!(flags & MF_OVER))
        return 0;
    s.hoveredSkillRow = r;
    // When an ability is both unusable and too dear, the first reason is the one shown.
    if (!isTechUsable(*t))
        setHintText(kHintAbilityWeak);
    else if (!fpOk)
        setHintText(kHintAbilityFp);
    else
        setHintTextGbk(kSkillUseLevelHint);
    if (!(flags & MF_LEFT_DOWN))
        return 1;
    if (!usable) {
        playRefuse();
        return 1;
    }
    // Hands over the skill and the ability row before asking to close; a window opened without a
    // callback just closes.
    if (s.skillResultCallback)
        s.skillResultCallback(s.skillWindowSkill, r);
    requestClose();
    playMove();
    return 1;
}

int onPetTechSelectRow(int index, int flags) { return onTechRow(index, flags, SKM_PET_TECHS); }

int onBattlerTechRow(int index, int flags) { return onTechRow(index, flags, SKM_OWN_TECHS); }

int onPassTurn(int index, int flags)
{
    int mode = skillWindow.skillWindowMode;
    const PET_DATA* pet = techPet(mode);
    int fp = combatantFp(actingCombatant(mode));
    int named = 0, blocked = 0;
    for (int k = 0; pet && k < PET_TECH_COUNT; k++) {
        int t = petTechOfRow(*pet, k);
        if (t < 0)
            continue;
        named++;
        if (pet->techs[t].valueT7 > fp || !maskBit(petTechMask, k))
            blocked++;
    }
    // A single usable technique takes the button away: 5 named with 3 blocked hides it, 5 with 5
    // blocked shows it. Without a pet both counts are 0, so the turn can still be passed.
    if (named > blocked) {
        setCurActive(index, false);
        return 0;
    }
    showCurButton(index, flags, kPassLook.normal, kPassLook.over, kPassLook.held, kHintPass);
    if (!leftPress(flags))
        return 0;
    if (skillWindow.techResultCallback)
        skillWindow.techResultCallback(-1);
    requestClose();
    playMove();
    return 1;
}

void installSkillWindow()
{
    skillWindow = {};
    // -1 marks an empty entry; 0 would stand for the first position of skillOrder.
    skillWindow.battleSkillList.fill(-1);
    skillUse = {};
    installWindowDesc(WINDOW_SKILLS, kControls.data(), SKW_COUNT, updateSkillWindow, drawSkillWindow, closeSkillWindow);
    // Wrapped in a lambda, which drops the action that openSkillWindow returns.
    uiHooks.openSkillWindow = [] { openSkillWindow(); };
    uiHooks.requestRecipeRefresh = requestRecipeRefresh;
    // The battle code opens, steps back and closes the window through these hooks, so they have to
    // be set before a battle asks for a choice.
    battleHooks.openSkillSelect = openSkillSelect;
    battleHooks.openSkillLevelSelect = openSkillLevelSelect;
    battleHooks.openPetSkillSelect = openPetSkillSelect;
    battleHooks.openBattlerSkillSelect = openBattlerSkillSelect;
    battleHooks.closeSkillSelect = closeSkillSelect;
    battleHooks.isSkillWindowUp = isSkillWindowUp;
    battleHooks.closeSkillWindow = closeSkillWindowNow;
    battleHooks.skillLevelTargetFlags = skillLevelTargetFlags;
    battleHooks.hasRebirthAbility = hasRebirthAbility;
}
