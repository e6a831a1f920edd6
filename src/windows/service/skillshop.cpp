/*
 * Runs the server-driven window in which the player learns or forgets a skill and walks through
 * the steps of teaching one to a pet. An opener cuts the server's text at '|' into skillShop and
 * opens the window; the set-up call then fills the controls from that state, and a click sends the
 * answer back. The opener has to finish parsing before the window opens, since set-up reads
 * nothing but the stored state. The pet steps are delegated to functions declared elsewhere, which
 * use the shared helpers near the end. Both lists go through one set of scrolling routines, and
 * serverWindowState.serverWindowType decides whether the open step is still current.
 */
#include "windows/service/skillshop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/records.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/wrap.h"
#include "windows/character/itemslots.h"
#include "windows/character/skills.h"
#include "windows/service/servicewin.h"
#include "windows/service/skillshoppets.h"

// The digit controls and the two list descriptors hold pointers into this object, so its members
// are rewritten in place and their addresses stay good for the whole run.
SKILL_SHOP skillShop;
std::array<SKILL_OFFER, SKILL_OFFER_COUNT> skillOffers;
std::array<SHOP_PET, SHOP_PET_COUNT> shopPets;
std::array<PET_SLOT, PET_SLOT_ROWS> petSlots;

namespace {

// Texts: the hints cp949, the left panel's GBK.
const char kHintLearn[] =
    "\xC0\xCC \xBD\xBA\xC5\xB3\xC0\xBB \xB1\xE2\xBE\xEF\xC7\xD5\xB4\xCF\xB4\xD9.";   // 이 스킬을 기억합니다.
const char kHintForget[] =
    "\xC0\xCC \xBD\xBA\xC5\xB3\xC0\xBB \xC0\xD8\xBD\xC0\xB4\xCF\xB4\xD9.";   // 이 스킬을 잊습니다.
const char kHintKeepUnlearnt[] = "\xC0\xCC \xBD\xBA\xC5\xB3\xC0\xBB \xB1\xE2\xBE\xEF\xC7\xCF\xC1\xF6 "
                                 "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9..";   // 이 스킬을 기억하지 않습니다..
const char kHintKeepSkill[] =
    "\xC0\xCC \xBD\xBA\xC5\xB3\xC0\xBB \xC0\xD8\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";   // 이 스킬을 잊지 않습니다.
const char kHintNoPetSkill[] =
    "\xBD\xBA\xC5\xB3\xC0\xBB \xC6\xEA\xBF\xA1 \xB1\xE2\xBE\xEF\xC7\xCF\xB0\xD4 "
    "\xC7\xCF\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9..";   // 스킬을 펫에 기억하게 하지 않습니다..
const char kHintBack[] = "\xBE\xD5\xC0\xB8\xB7\xCE \xB5\xB9\xBE\xC6\xB0\xA9\xB4\xCF\xB4\xD9.";   // 앞으로 돌아갑니다.
// A printf format as well as a GBK text: fillSkillLearn puts the slot count into %2d and shows the
// result with the GBK flag set.
const char kRequiredSlots[] = "\xCB\xF9\xD0\xE8\xB5\xC4\xBC\xBC\xC4\xDC\xD7\xD6\xB6\xCE\xCA\xFD"
                              "\xA3\xBA%2d \xC0\xB8";   // 所需的技能字段数：%2d 栏
// One entry for each learn row. The empty strings are blank lines that keep the spacing, so the
// array length must go on matching SKILL_LEARN_ROWS.
const char* const kForgetWarning[SKILL_LEARN_ROWS] = {
    "\xC7\xEB\xD1\xA1\xD4\xF1",                                                           // 请选择
    "\xCF\xEB\xD2\xC5\xCD\xFC\xB5\xC4\xBC\xBC\xC4\xDC",                                   // 想遗忘的技能
    "",                                                                                   //
    "******\xD7\xA2\xD2\xE2\xA1\xA1******",                                               // ******注意　******
    "",                                                                                   //
    "\xA1\xA1\xD2\xBB\xB5\xA9\xD2\xC5\xCD\xFC\xBC\xBC\xC4\xDC\xBA\xF3",                   // 　一旦遗忘技能后
    "\xA1\xA1\xBE\xCD\xB2\xBB\xC4\xDC\xD4\xDA\xBB\xD6\xB8\xB4\xD4\xAD\xD7\xB4\xC1\xCB",   // 　就不能在恢复原状了
    "\xA1\xA1\xC7\xEB\xCC\xD8\xB1\xF0\xD7\xA2\xD2\xE2",                                   // 　请特别注意
};

constexpr int TEXT_LAYER = 3;
constexpr int TEXT_FONT = 8;
constexpr int TITLE_COLOR = 127;
constexpr int DIGIT_SIZE = 3;
constexpr int PICTURE_DIR = 5;
constexpr int WALK_DISTANCE = 2;
constexpr int OPEN_FLAGS = 1;
constexpr int PANEL_X = 297, PANEL_Y = 52, PANEL_STEP = 10;
// The right list's rows: the player's skills and his free slots; a server
// capacity past this is not listed.
constexpr int RIGHT_ROWS_MAX = 255;

// The learn step's fields.
enum LearnField : int {
    // Fields 1 to 3 are the picture, the title and the single text block, which readSkillShopStep
    // takes, so the learn step's own fields start at 4.
    LEARN_NAME = 4,
    LEARN_TEXT = 5,
    LEARN_SLOTS = 6,
    LEARN_PRICE = 7,
};
constexpr int PLAYER_TITLE_BYTES = 20;
constexpr int PLAYER_BLOCK_WIDTH = 21;
constexpr int LEARN_NAME_BYTES = 79;
constexpr int LEARN_ROW_BYTES = 32;
constexpr int LONG_TEXT_SIZE = 511;
// Entry i begins at field 4 + 3 * i with its name, followed by its level and size; entry 2
// therefore occupies fields 10, 11 and 12.
constexpr int FORGET_FIRST = 4, FORGET_FIELDS = 3;
constexpr int FORGET_NAME_BYTES = 20;

// The answers.
constexpr int REPLY_BUTTON = 0;
// Sent as the button number with an empty text, unlike the numbers below, which travel as text
// under REPLY_BUTTON.
constexpr int REPLY_BACK = SWB_CANCEL;
// The learn step answers 1 or 2. The forget step answers the chosen entry's index plus 1, or 99 to
// keep everything, so entry numbers must stay below 99.
constexpr int REPLY_LEARN = 1, REPLY_NO_LEARN = 2, REPLY_NO_FORGET = 99;

// The three graphics of a button. In the looks below the over graphic is normal + 2 and the held
// one normal + 1, so the initializers do not run in ascending order.
struct LOOK {
    int normal, over, held;
};
constexpr LOOK kOk{243048, 243050, 243049};
constexpr LOOK kCancel{245320, 245322, 245321};
constexpr LOOK kBack{245332, 245334, 245333};
constexpr LOOK kUp{243090, 243092, 243091};
constexpr LOOK kDown{243093, 243095, 243094};
constexpr LOOK kPageUp{243030, 243032, 243031};
constexpr LOOK kPageDown{243033, 243035, 243034};
constexpr LOOK kForgetRow{243103, 243105, 243104};
constexpr int BACKDROP_PLAYER = 244384, BACKDROP_PET = 244385;
constexpr int LEFT_FRAME = 244386, CORNER = 244383;
// A row button of the learning list draws nothing.
constexpr int NO_GRAPHIC = 0;

// The modes whose cancel button goes back a step. They are the ones handled by the default branch
// of handleCancel, so a new mode has to be placed consistently in both.
bool isBackMode(int mode) { return mode == SSM_PET_CHOICE || mode == SSM_PET_SLOT || mode == SSM_PET_CHOICE_KINDS; }
bool over(int flags) { return (flags & MF_OVER) != 0; }
// The button flag alone is not enough: a press counts when the pointer is over the control as
// well.
bool leftPressed(int flags) { return over(flags) && (flags & MF_LEFT_DOWN); }
bool closing(const WINDOW* w) { return (w->flags & WF_CLOSE) != 0; }

int handleOk(int index, int flags);
int handleCancel(int index, int flags);
int handleUp(int index, int flags);
int handleDown(int index, int flags);
int handlePageUp(int index, int flags);
int handlePageDown(int index, int flags);
int handleWheel(int index, int flags);
int handleRightRow(int index, int flags);
int handleLeftRow(int index, int flags);
int handleNothing(int, int) { return 0; }

constexpr CTL_IMAGE_DATA image(int graphicNo) { return {graphicNo, 0, 0, 0, 0, -1}; }

// Indexed by control number, like kControls, whose image entries point at the element with their
// own number. A control added there as an image needs its graphic here too, or it points at a
// zeroed record.
const std::array<CTL_IMAGE_DATA, SSW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, SSW_COUNT> t{};
    t[SSW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC);
    t[SSW_OK] = image(kOk.normal);
    t[SSW_CANCEL] = image(kCancel.normal);
    for (int thumb : {SSW_R_THUMB, SSW_L_THUMB})
        t[(size_t)thumb] = image(SCROLL_THUMB_GRAPHIC);
    for (int b : {SSW_R_UP, SSW_L_UP})
        t[(size_t)b] = image(kUp.normal);
    for (int b : {SSW_R_DOWN, SSW_L_DOWN})
        t[(size_t)b] = image(kDown.normal);
    for (int b : {SSW_R_PAGE_UP, SSW_L_PAGE_UP})
        t[(size_t)b] = image(kPageUp.normal);
    for (int b : {SSW_R_PAGE_DOWN, SSW_L_PAGE_DOWN})
        t[(size_t)b] = image(kPageDown.normal);
    // The rows are image controls although they begin blank, because onForgetRow later gives them
    // the graphics of kForgetRow.
    for (int i = 0; i < SKILL_SHOP_RIGHT_ROWS; i++)
        t[(size_t)(SSW_R_ROW + i)] = image(NO_GRAPHIC);
    for (int i = 0; i < SKILL_SHOP_LEFT_ROWS; i++)
        t[(size_t)(SSW_L_FRAME + i)] = image(LEFT_FRAME);
    // Just the starting graphic; layOutPlayerStep and layOutPetStep swap it to suit the step.
    t[SSW_BACKDROP] = image(BACKDROP_PLAYER);
    t[SSW_CORNER] = image(CORNER);
    return t;
}();

constexpr CTL_TEXT_DESC kTitle{TITLE_COLOR, TEXT_FONT, ""};
constexpr CTL_TEXT_DESC kText{0, TEXT_FONT, ""};
constexpr CTL_ANIM_DESC kPicture{0, 0};

// The elements point at the text buffers inside skillShop, so changing a shown number means
// rewriting its buffer, which is what setSkillShopDigits does.
const std::array<CTL_DIGITS_DATA, SSW_COUNT> kDigits = [] {
    std::array<CTL_DIGITS_DATA, SSW_COUNT> t{};
    auto digits = [](const SkillShopNumber& text) {
        return CTL_DIGITS_DATA{text.data(), 0, DIGIT_SIZE, NUMTEXT_RIGHT};
    };
    SKILL_SHOP& s = skillShop;
    t[SSW_PRICE] = digits(s.priceText);
    t[SSW_GOLD] = digits(s.goldText);
    for (size_t i = 0; i < SKILL_SHOP_RIGHT_ROWS; i++) {
        t[SSW_R_LEVEL + i] = digits(s.levelText[i]);
        t[SSW_R_SIZE + i] = digits(s.sizeText[i]);
    }
    for (size_t i = 0; i < SKILL_SHOP_LEFT_ROWS; i++) {
        t[SSW_L_NUMBER + i] = digits(s.numberText[i]);
        t[SSW_L_PRICE + i] = digits(s.offerPriceText[i]);
    }
    return t;
}();

// The position in this table is the control number. Other code depends on how those numbers are
// ordered: showScrollBar switches a range of them, and listOf tells the two lists apart by
// comparing with SSW_L_THUMB.
const std::array<CONTROL_DESC, SSW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, SSW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto area = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_AREA, x, y, w, h, CTL_ACTIVE, nullptr, handler};
    };
    auto digits = [&](int i, int x, int y) {
        t[(size_t)i] = {CTL_DIGITS, x, y, 0, 0, CTL_ACTIVE, &kDigits[(size_t)i], nullptr};
    };
    auto text = [&](int i, int x, int y, const CTL_TEXT_DESC* d) {
        t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, d, nullptr};
    };
    // The 0 in place of CTL_ACTIVE leaves this area off at the start, and setUp switches it off
    // again for a new step. Its rectangle contains those of the other controls.
    t[SSW_CONFIRM] = {CTL_AREA, 0, 0, 640, 383, 0, nullptr, handleSkillConfirm};
    img(SSW_CLOSE, 528, 9, 11, 11, handleCloseButton);
    img(SSW_OK, 203, 326, 66, 17, handleOk);
    img(SSW_CANCEL, 467, 326, 66, 17, handleCancel);
    text(SSW_TITLE, 412, 44, &kTitle);
    text(SSW_SLOTS, 78, 52, &kText);
    digits(SSW_PRICE, 262, 37);
    digits(SSW_GOLD, 389, 30);
    t[SSW_PICTURE] = {CTL_ANIM, 508, 105, 0, 0, CTL_ACTIVE, &kPicture, nullptr};
    img(SSW_R_THUMB, 513, 145, 11, 14, nullptr);
    t[SSW_R_TRACK] = {CTL_TRACKER, 513, 145, 11, 137, CTL_ACTIVE, nullptr, trackScrollThumb};
    img(SSW_R_UP, 513, 134, 11, 11, handleUp);
    img(SSW_R_DOWN, 513, 282, 11, 11, handleDown);
    img(SSW_R_PAGE_UP, 472, 300, 18, 18, handlePageUp);
    img(SSW_R_PAGE_DOWN, 498, 300, 18, 18, handlePageDown);
    area(SSW_R_WHEEL, 286, 27, 273, 280, handleWheel);
    area(SSW_R_MARKER, 513, 145, 11, 137, handleNothing);
    img(SSW_L_THUMB, 269, 85, 11, 14, nullptr);
    t[SSW_L_TRACK] = {CTL_TRACKER, 269, 85, 11, 244, CTL_ACTIVE, nullptr, trackScrollThumb};
    img(SSW_L_UP, 269, 75, 11, 11, handleUp);
    img(SSW_L_DOWN, 269, 329, 11, 11, handleDown);
    img(SSW_L_PAGE_UP, 226, 55, 18, 18, handlePageUp);
    img(SSW_L_PAGE_DOWN, 246, 55, 18, 18, handlePageDown);
    area(SSW_L_WHEEL, 17, 28, 274, 325, handleWheel);
    text(SSW_TEXT, 33, 87, &kText);
    // The first text row stands apart at y 87; the rest follow from y 127 in steps of 20, so row 3
    // is at 167.
    for (int i = 1; i < SKILL_SHOP_TEXT_ROWS; i++)
        text(SSW_TEXT + i, 33, 127 + 20 * (i - 1), &kText);
    // Rows are 16 pixels apart: row 2 has dy 32, which puts its name at y 167 and its button at y
    // 165.
    for (int i = 0; i < SKILL_SHOP_RIGHT_ROWS; i++) {
        int dy = 16 * i;
        text(SSW_R_NAME + i, 296, 135 + dy, &kText);
        // Kind texts have control numbers for SKILL_SHOP_KIND_ROWS rows, so rows beyond that go
        // without one.
        if (i < SKILL_SHOP_KIND_ROWS)
            text(SSW_R_KIND + i, 446, 135 + dy, &kText);
        digits(SSW_R_LEVEL + i, 454, 136 + dy);
        digits(SSW_R_SIZE + i, 492, 136 + dy);
        img(SSW_R_ROW + i, 290, 133 + dy, 207, 16, handleRightRow);
    }
    // Offers are 55 pixels apart, the height of their frame, so the frames touch: row 0 covers y
    // 70 to 124 and row 1 starts at 125.
    for (int i = 0; i < SKILL_SHOP_LEFT_ROWS; i++) {
        int dy = 55 * i;
        text(SSW_L_NAME + i, 41, 82 + dy, &kText);
        digits(SSW_L_NUMBER + i, 239, 83 + dy);
        digits(SSW_L_PRICE + i, 233, 108 + dy);
        area(SSW_L_STRIP + i, 37, 80 + dy, 207, 16, handleNothing);
        img(SSW_L_FRAME + i, 27, 70 + dy, 241, 55, handleLeftRow);
    }
    img(SSW_BACKDROP, 17, 28, 0, 0, handleNothing);
    img(SSW_CORNER, 0, 0, 0, 0, handleNothing);
    area(SSW_SIDE, 552, 5, 18, 80, handleTitleBar);
    return t;
}();

// The two lists: their scroll bars, rows shown and positions.
struct LIST {
    // Control numbers, with the number of rows visible at once. The numbers from thumb up to, but
    // not including, wheel must be the parts of the scroll bar, because showScrollBar switches
    // them as one range.
    int thumb, track, wheel, shown;
    int* position;
    // A callback rather than a stored number, since the row count changes with the step and with
    // the player's skills.
    int (*count)();
    // Rewrites the visible rows from *position, so the position has to be stored before this is
    // called.
    void (*refill)();
};

int rightCount() { return skillShop.rightRows; }
int leftCount() { return skillShop.leftCount; }

void showOwnSkillRows();
void showForgetRows();

// Scrolling knows nothing about what the rows hold; the current mode picks the routine that
// rewrites them. Modes without a case leave the rows as they are.
void refillRight()
{
    switch (skillShop.mode) {
    case SSM_LEARN: showOwnSkillRows(); break;
    case SSM_FORGET: showForgetRows(); break;
    case SSM_PET_SLOT: showSlotRows(); break;
    default: break;
    }
}

const LIST kRight{SSW_R_THUMB, SSW_R_TRACK, SSW_R_WHEEL, SKILL_SHOP_RIGHT_ROWS, &skillShop.rightScroll,
                  rightCount,  refillRight};
const LIST kLeft{SSW_L_THUMB,           SSW_L_TRACK, SSW_L_WHEEL,  SKILL_SHOP_LEFT_ROWS,
                 &skillShop.leftScroll, leftCount,   showOfferRows};

// Works because the right list's controls are numbered below SSW_L_THUMB and the left list's from
// there on. It lets both lists share the button and wheel handlers.
const LIST& listOf(int index) { return index < SSW_L_THUMB ? kRight : kLeft; }
// The highest position the first visible row can take: 13 rows with 10 shown give 3. A list that
// fits gives 0, which the callers read as nothing to scroll.
int scrollMax(const LIST& l) { return std::max(l.count() - l.shown, 0); }

void placeThumb(const LIST& l)
{
    if (CONTROL* t = curControlAt(l.track))
        setScrollPos(t, scrollMax(l), *l.position);
}

// Stores the position as given, so the caller clamps it first, as stepList does.
void scrollTo(const LIST& l, int position)
{
    *l.position = position;
    placeThumb(l);
    l.refill();
}

void showScrollBar(const LIST& l, bool on)
{
    // The range stops short of the wheel area, which therefore keeps its own state; handleWheel
    // itself checks whether there is anything to scroll.
    for (int c = l.thumb; c < l.wheel; c++)
        setCurActive(c, on);
    // The right list has one more control, numbered outside the range above, that has to follow
    // its scroll bar.
    if (&l == &kRight)
        setCurActive(SSW_R_MARKER, on);
}

// --- the player's modes ---

struct SLOT_USE {
    // count is the number of skills and sum the slots they take up: skills of 1, 1 and 3 slots
    // give count 3 and sum 5.
    int count = 0;
    int sum = 0;
};

SLOT_USE countSlotUse()
{
    SLOT_USE u;
    for (int p = 0; p < SKILL_COUNT; p++) {
        int k = skillAtPosition(p);
        if (k < 0)
            continue;
        u.count++;
        u.sum += skillSlotCount(skillTable[k]);
    }
    return u;
}

// Slot usage shown, rightRows = the skills and one row per free slot.
void showSlotUse()
{
    // With 10 slots and three skills using 5 of them, the text reads " 5/10", 5 slots are free and
    // the list gets 3 + 5 = 8 rows.
    SLOT_USE u = countSlotUse();
    int capacity = playerStatus.valueD17;
    char text[32];
    std::snprintf(text, sizeof text, "%2d/%2d", u.sum, capacity);
    setSkillShopText(SSW_SLOTS, text);
    setCurActive(SSW_SLOTS, true);
    // The subtraction is done in long long so that an extreme capacity cannot overflow. Skills
    // that exceed the capacity give 0 free rows, not a negative number that would hide some of
    // them.
    long long free = std::max(0LL, (long long)capacity - u.sum);
    skillShop.rightRows = (int)std::min<long long>(u.count + free, RIGHT_ROWS_MAX);
    showScrollBar(kRight, skillShop.rightRows > SKILL_SHOP_RIGHT_ROWS);
}

void setRightRow(int row, const char* name, int level, int size)
{
    SKILL_SHOP& s = skillShop;
    setSkillShopText(SSW_R_NAME + row, name);
    // INT32_MIN as the level marks a row without numbers. Its buffers are emptied directly,
    // because formatting would print a value; other levels, 0 included, are printed.
    if (level == INT32_MIN) {
        s.levelText[(size_t)row][0] = '\0';
        s.sizeText[(size_t)row][0] = '\0';
        return;
    }
    setSkillShopDigits(SSW_R_LEVEL + row, s.levelText[(size_t)row], "%2d", level);
    setSkillShopDigits(SSW_R_SIZE + row, s.sizeText[(size_t)row], "%2d", size);
}

void clearRightRow(int row) { setRightRow(row, "", INT32_MIN, 0); }

void showOwnSkillRows()
{
    for (int i = 0; i < SKILL_SHOP_RIGHT_ROWS; i++) {
        int r = skillShop.rightScroll + i;
        // A free slot counts as a row, so it stays active although its texts are blank; rows past
        // rightRows are switched off.
        setCurActive(SSW_R_ROW + i, r < skillShop.rightRows);
        // Removes the graphic that a forget step may have left on the row.
        setCurGraphic(SSW_R_ROW + i, NO_GRAPHIC);
        int k = skillAtPosition(r);
        if (k >= 0) {
            const SKILL_DATA& d = skillTable[k];
            setRightRow(i, d.name, skillLevel(d), skillSlotCount(d));
        } else {
            clearRightRow(i);
        }
    }
}

// The forgetting entry of a right row, -1 none.
int forgetEntryAt(int row)
{
    // The server's entries follow the skill table with its nameless records left out, so the row's
    // position is converted to that numbering before the lookup.
    int c = compactSkillIndex(skillShop.rightScroll + row);
    if (c >= SKILL_FORGET_ENTRIES)
        return -1;
    // A negative level means that the server sent no usable entry for this skill.
    return skillShop.forgetEntries[(size_t)c].level >= 0 ? c : -1;
}

void showForgetRows()
{
    for (int i = 0; i < SKILL_SHOP_RIGHT_ROWS; i++) {
        setCurActive(SSW_R_ROW + i, skillShop.rightScroll + i < skillShop.rightRows);
        int c = forgetEntryAt(i);
        if (c < 0) {
            clearRightRow(i);
            continue;
        }
        // Name, level and size come from the server's entry here, not from the local skill table
        // that the learn step shows.
        const SKILL_FORGET_ENTRY& e = skillShop.forgetEntries[(size_t)c];
        setRightRow(i, e.name, e.level, e.size);
    }
}

void layOutPlayerStep()
{
    setCurGraphic(SSW_BACKDROP, BACKDROP_PLAYER);
    showRightRows(0, SKILL_SHOP_RIGHT_ROWS, true);
    // Has to follow showRightRows, which switches the kind texts on together with their rows; the
    // player's steps do not use them.
    for (int i = 0; i < SKILL_SHOP_KIND_ROWS; i++)
        setCurActive(SSW_R_KIND + i, false);
    showLeftList(false);
    for (int i = 0; i < SKILL_SHOP_TEXT_ROWS; i++)
        setCurActive(SSW_TEXT + i, true);
}

void fillSkillLearn()
{
    SKILL_SHOP& s = skillShop;
    layOutPlayerStep();
    setCurActive(SSW_OK, true);
    // Sets rightRows, which showOwnSkillRows below needs to decide which rows are active.
    showSlotUse();
    setSkillShopText(SSW_TEXT, s.learnName);
    for (int i = 0; i < SKILL_LEARN_ROWS; i++)
        setSkillShopText(SSW_TEXT + 1 + i, s.learnRows[(size_t)i].data());
    char text[64];
    std::snprintf(text, sizeof text, kRequiredSlots, s.learnSlots);
    // This row comes from a GBK constant, so it sets the flag that the rows with the server's
    // texts leave alone.
    setSkillShopText(SSW_TEXT + 1 + SKILL_LEARN_ROWS, text, true);
    setSkillShopDigits(SSW_PRICE, s.priceText, "%10d", s.learnPrice);
    showOwnSkillRows();
}

void fillSkillForget()
{
    SKILL_SHOP& s = skillShop;
    layOutPlayerStep();
    // Forgetting has no OK button: a click on a skill row is the answer.
    setCurActive(SSW_OK, false);
    showSlotUse();
    // The warning fills the middle rows, so the first and last text rows, which layOutPlayerStep
    // has just switched on, go off again.
    setCurActive(SSW_TEXT, false);
    for (int i = 0; i < SKILL_LEARN_ROWS; i++)
        setSkillShopText(SSW_TEXT + 1 + i, kForgetWarning[i], true);
    setCurActive(SSW_TEXT + 1 + SKILL_LEARN_ROWS, false);
    setSkillShopDigits(SSW_PRICE, s.priceText, "%10d", 0);
    showForgetRows();
}

void setUp()
{
    SKILL_SHOP& s = skillShop;
    setCurActive(SSW_CONFIRM, false);
    showSkillShopHeader();
    // Must come before the filling, because the fill routines start at these positions; a leftover
    // scroll would open the new list partway down.
    s.rightScroll = s.leftScroll = 0;
    switch (s.mode) {
    case SSM_LEARN: fillSkillLearn(); break;
    case SSM_FORGET: fillSkillForget(); break;
    case SSM_PET_OFFERS:
    case SSM_PET_OFFERS_KINDS: fillPetSkillOffers(); break;
    default: break;
    }
    // Comes after the filling, because the thumb's place depends on the row counts that the
    // filling works out.
    placeScrollBars();
    s.describe = SSD_FIRST;
}

// --- handlers ---

int handleOk(int index, int flags)
{
    showCurButton(index, flags, kOk.normal, kOk.over, kOk.held, kHintLearn);
    // Drawing the button comes first for any mode, but just the learn step lets it answer. The
    // return value is 1 while the pointer is over the button, pressed or not.
    if (!leftPressed(flags) || skillShop.mode != SSM_LEARN)
        return over(flags) ? 1 : 0;
    sendSkillShopNumber(REPLY_LEARN);
    endSkillShopStep(pCurWindow);
    playSe(SE_ANSWERED, WSND_X);
    return 1;
}

const char* cancelHint(int mode)
{
    switch (mode) {
    case SSM_LEARN: return kHintKeepUnlearnt;
    case SSM_FORGET: return kHintKeepSkill;
    case SSM_PET_OFFERS:
    case SSM_PET_OFFERS_KINDS: return kHintNoPetSkill;
    default: return kHintBack;
    }
}

int handleCancel(int index, int flags)
{
    SKILL_SHOP& s = skillShop;
    const LOOK& look = isBackMode(s.mode) ? kBack : kCancel;
    showCurButton(index, flags, look.normal, look.over, look.held, cancelHint(s.mode));
    if (!leftPressed(flags))
        return over(flags) ? 1 : 0;
    // Learning and forgetting send a refusal and close, leaving the offers closes without a reply,
    // and the remaining modes ask the server for the previous step.
    switch (s.mode) {
    case SSM_LEARN:
        sendSkillShopNumber(REPLY_NO_LEARN);
        endSkillShopStep(pCurWindow);
        break;
    case SSM_FORGET:
        sendSkillShopNumber(REPLY_NO_FORGET);
        endSkillShopStep(pCurWindow);
        break;
    case SSM_PET_OFFERS:
    case SSM_PET_OFFERS_KINDS: endSkillShopStep(pCurWindow); break;
    default:
        sendSkillShopReply(REPLY_BACK, nullptr);
        // The window stays open here. updateSkillShop accepts this waiting type, where another
        // type that differs from openType would make it close the window.
        serverWindowState.serverWindowType = SKILL_SHOP_WAITING;
        break;
    }
    // If the step is closing, closeSkillShop resets this to SSR_NONE; after a back reply it can
    // stay set while the window waits.
    s.reuse = SSR_REFILL;
    playSe(WSND_CLOSE, WSND_X);
    return 1;
}

int onForgetRow(int index, int flags)
{
    // Row controls are numbered consecutively, so the difference is the visible row, to which
    // forgetEntryAt adds the scroll position.
    int c = forgetEntryAt(index - SSW_R_ROW);
    if (c < 0) {
        // A row without an entry shows the held graphic and ignores the mouse.
        setCurGraphic(index, kForgetRow.held);
        return 0;
    }
    showCurButton(index, flags, kForgetRow.normal, kForgetRow.over, kForgetRow.held, kHintForget);
    if (!leftPressed(flags))
        return over(flags) ? 1 : 0;
    // The answer counts from 1: the entry with index 4 is sent as 5.
    sendSkillShopNumber(c + 1);
    endSkillShopStep(pCurWindow);
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int handleRightRow(int index, int flags)
{
    switch (skillShop.mode) {
    case SSM_FORGET: return onForgetRow(index, flags);
    case SSM_PET_CHOICE:
    case SSM_PET_CHOICE_KINDS: return onPetRow(index, flags);
    case SSM_PET_SLOT: return onSlotRow(index, flags);
    default: return 0;
    }
}

int handleLeftRow(int index, int flags)
{
    // Offers can be chosen in the offer modes. In the later pet steps the same rows go to
    // markChosenOffer instead.
    switch (skillShop.mode) {
    case SSM_PET_OFFERS:
    case SSM_PET_OFFERS_KINDS: return onOfferRow(index, flags);
    case SSM_PET_CHOICE:
    case SSM_PET_CHOICE_KINDS:
    case SSM_PET_SLOT: return markChosenOffer(index, flags);
    default: return 0;
    }
}

// Moves a list by step: sound 51 when it moved, 55 at its end.
void stepList(const LIST& l, int step)
{
    int max = scrollMax(l);
    // Clamping lets a page step stop at the end: from 7 with a step of 10 and a maximum of 12 it
    // goes to 12. The refusing sound is kept for a list that is already there.
    int next = std::clamp(*l.position + step, 0, max);
    if (next == *l.position) {
        playSe(WSND_REFUSE, WSND_X);
        return;
    }
    scrollTo(l, next);
    playSe(WSND_MOVE, WSND_X);
}

int scrollButton(int index, int flags, const LOOK& look, int direction, bool page)
{
    showCurButton(index, flags, look.normal, look.over, look.held, nullptr);
    if (!over(flags))
        return 0;
    const LIST& l = listOf(index);
    // Page buttons react to MF_LEFT_DOWN and move by the number of visible rows; arrows react to
    // MF_LEFT_PULSE and move by one.
    if (page ? (flags & MF_LEFT_DOWN) != 0 : (flags & MF_LEFT_PULSE) != 0)
        stepList(l, direction * (page ? l.shown : 1));
    return 1;
}

int handleUp(int index, int flags) { return scrollButton(index, flags, kUp, -1, false); }
int handleDown(int index, int flags) { return scrollButton(index, flags, kDown, 1, false); }
int handlePageUp(int index, int flags) { return scrollButton(index, flags, kPageUp, -1, true); }
int handlePageDown(int index, int flags) { return scrollButton(index, flags, kPageDown, 1, true); }

int handleWheel(int index, int flags)
{
    const LIST& l = listOf(index);
    CONTROL* t = curControlAt(l.track);
    // The wheel area can be active while the scroll bar is hidden, so a list that fits is turned
    // away here.
    if (!(flags & MF_OVER) || mouse.wheel == 0 || !t || scrollMax(l) <= 0)
        return 0;
    *l.position = scrollByWheel(t, *l.position, scrollMax(l), mouse.wheel);
    l.refill();
    return 0;
}

// A dragged thumb sets its list's position.
void followThumb(const LIST& l)
{
    CONTROL* t = curControlAt(l.track);
    if (!t || t->active != CTL_ACTIVE || !t->data || scrollMax(l) <= 0)
        return;
    // The thumb is read while it is being dragged. At other times the stored position leads, and
    // reading the thumb back could shift the list by its rounding to pixels.
    if (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_DRAGGING) {
        *l.position = std::clamp(getScrollPos(t, scrollMax(l)), 0, scrollMax(l));
        l.refill();
    }
}

void drawDescription(const WINDOW* w)
{
    const SKILL_SHOP& s = skillShop;
    itemSlots.escTextColor = 0;
    auto row = [&](int i, const char* text) {
        // The height comes from the row number, so an empty row leaves a gap instead of pulling up
        // the next one: row 3 is drawn 82 pixels below the window's top.
        if (text[0])
            drawColorText(w->x + PANEL_X, w->y + PANEL_Y + PANEL_STEP * i, TEXT_LAYER, TEXT_FONT, 0, text, 0, 0);
    };
    // From 0 up, describe is an offer's number. If that offer has no description the panel stays
    // blank; the step's own text is not used instead.
    if (s.describe >= 0) {
        if (const SkillShopDescRows* d = offerDescription(s.describe))
            for (int i = 0; i < SKILL_SHOP_DESC_ROWS; i++)
                row(i, (*d)[(size_t)i].data());
        return;
    }
    // Negative values choose a text block: -1 is block 0 and -2 is block 1. The clamp keeps a
    // value beyond the last block on the last one.
    int block = std::clamp(-s.describe, 1, SKILL_SHOP_BLOCKS) - 1;
    for (int i = 0; i < SKILL_SHOP_PANEL_ROWS; i++)
        row(i, s.blocks[(size_t)block][(size_t)i].data());
}

// Makes a window the current one for the helpers that work on pCurWindow and puts the previous one
// back on leaving the scope. Copying is ruled out, since a copy would restore it a second time.
struct WindowScope {
    WINDOW* prev;
    explicit WindowScope(WINDOW* w)
        : prev(pCurWindow)
    {
        pCurWindow = w;
    }
    ~WindowScope() { pCurWindow = prev; }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;
};

void readForgetEntries(const char* text)
{
    for (int i = 0; i < SKILL_FORGET_ENTRIES; i++) {
        SKILL_FORGET_ENTRY& e = skillShop.forgetEntries[(size_t)i];
        // Cleared first, so a skill named by an earlier message does not survive in an entry that
        // the new one leaves empty.
        e = SKILL_FORGET_ENTRY{};
        int f = FORGET_FIRST + FORGET_FIELDS * i;
        readSkillShopField(text, f, e.name, FORGET_NAME_BYTES);
        // A nameless entry keeps its default values and its place in the array. Closing the gap
        // would shift later entries away from the index that forgetEntryAt looks up and that is
        // sent as the answer.
        if (!e.name[0])
            continue;
        e.level = getIntegerToken(text, '|', f + 1);
        e.size = getIntegerToken(text, '|', f + 2);
    }
}

}   // namespace

// --- shared with the pet steps ---

WINDOW* skillShopWindow() { return windowSaveTbl[WINDOW_SKILL_SHOP].window; }

// For filling the window from outside its own hooks. Without an open window it returns false and
// does not run fill, so the caller can tell that nothing was shown.
bool withSkillShopWindow(void (*fill)())
{
    WINDOW* w = skillShopWindow();
    if (!w)
        return false;
    WindowScope scope(w);
    fill();
    return true;
}

// Reads up to 511 bytes, unescapes them and then cuts to max, so out needs room for max + 1 bytes.
// The length is judged after unescaping, as an escape takes more bytes than the character it
// stands for. When tooLong is given, it replaces an overlong text instead of letting it be cut.
void readSkillShopField(const char* text, int n, char* out, int max, const char* tooLong)
{
    char field[LONG_TEXT_SIZE + 1];
    getStringToken(text, '|', n, LONG_TEXT_SIZE, field);
    makeStringFromEscaped(field);
    if (tooLong && std::strlen(field) > (size_t)max)
        copyTextCut(out, tooLong, max + 1);
    else
        copyTextCut(out, field, max + 1);
}

void readSkillShopStep(const char* text, int titleMax, int blockCount, int rows, int width)
{
    SKILL_SHOP& s = skillShop;
    // Remembers which server type this step belongs to. Updating, ending and closing compare
    // against it, so serverWindowType must already hold the new step's type when this runs.
    s.openType = serverWindowState.serverWindowType;
    // Both lists count as empty until the step fills them, which keeps counts from the previous
    // step out of the scrolling.
    s.rightRows = 0;
    s.leftCount = 0;
    s.picture = getIntegerToken(text, '|', 1);
    readSkillShopField(text, 2, s.title, std::min(titleMax, SKILL_SHOP_TITLE_SIZE - 1));
    // Clears every row, because the loops below write just the blocks and rows asked for, and
    // older text would show through in the rest.
    s.blocks = {};
    char field[LONG_TEXT_SIZE + 1];
    // Block b is field 3 + b. The limits on blocks and rows keep a caller's larger numbers inside
    // the arrays.
    for (int b = 0; b < std::min(blockCount, SKILL_SHOP_BLOCKS); b++) {
        readSkillShopField(text, 3 + b, field, LONG_TEXT_SIZE - 1);
        for (int i = 0; i < std::min(rows, SKILL_SHOP_BLOCK_ROWS); i++)
            getWrappedLine(s.blocks[(size_t)b][(size_t)i].data(), SKILL_SHOP_ROW_SIZE, field, i, width);
    }
}

// The wrap width is one less than the row's buffer, which leaves a byte for the terminator.
void wrapSkillShopRows(SkillShopDescRows& rows, const char* text)
{
    for (int i = 0; i < SKILL_SHOP_DESC_ROWS; i++)
        getWrappedLine(rows[(size_t)i].data(), SKILL_SHOP_DESC_SIZE, text, i, SKILL_SHOP_DESC_SIZE - 1);
}

void openSkillShopWindow()
{
    // Tells closeSkillShop that the window now open is making way for a new step, whose server
    // type it must leave alone.
    if (skillShopWindow())
        skillShop.reuse = SSR_REPLACE;
    ACTION* a = openWindowAnim(WINDOW_SKILL_SHOP, OPEN_FLAGS, 0, nullptr);
    // If no window came up, the type is released, since no window will be there to do it on
    // closing.
    if (!a && serverWindowState.serverWindowType == skillShop.openType)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
}

void sendSkillShopReply(int button, const char* text)
{
    // Limits the escaped answer, terminator included, to 64 bytes. A null text is sent as an empty
    // one.
    char escaped[64];
    makeEscapeString(text ? text : "", escaped, sizeof escaped);
    sendWN(netSocket, playerGridX, playerGridY, serverWindowState.serverWindowNo, serverWindowState.serverWindowObj,
           button, escaped);
}

void sendSkillShopNumber(int number)
{
    // The longest int, -2147483648, takes 12 bytes with its terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    sendSkillShopReply(REPLY_BUTTON, text);
}

// The buffer is written even if the control cannot be found, and an overlong number is cut to its
// size. A negative color leaves the control's colour unchanged.
void setSkillShopDigits(int index, SkillShopNumber& text, const char* format, int value, int color)
{
    std::snprintf(text.data(), text.size(), format, value);
    if (CONTROL* c = curControlAt(index); c && c->type == CTL_DIGITS && c->data && color >= 0)
        static_cast<CTL_DIGITS_DATA*>(c->data)->color = (uint8_t)color;
}

// The flag is written for either encoding, because steps share the text controls and a GBK row may
// hold a server text next.
void setSkillShopText(int index, const char* text, bool gbk)
{
    setCurText(index, text);
    if (CTL_TEXT_DATA* d = curTextData(index))
        d->gbk = gbk ? 1 : 0;
}

void showSkillShopHeader()
{
    setCurText(SSW_TITLE, skillShop.title);
    // The picture is changed through its running animation; if the control has none, this part is
    // skipped.
    if (CONTROL* p = curControlAt(SSW_PICTURE); p && p->data)
        if (ACTION* a = static_cast<CTL_ANIM_DATA*>(p->data)->task) {
            a->animNo = skillShop.picture;
            a->dir = PICTURE_DIR;
        }
}

void layOutPetStep(int price)
{
    setCurGraphic(SSW_BACKDROP, BACKDROP_PET);
    setCurActive(SSW_OK, false);
    setSkillShopText(SSW_SLOTS, "");
    // Hides the right bar whatever the list length; a step that needs it has to switch it on after
    // this call.
    showScrollBar(kRight, false);
    for (int i = 0; i < SKILL_SHOP_TEXT_ROWS; i++)
        setCurActive(SSW_TEXT + i, false);
    setSkillShopDigits(SSW_PRICE, skillShop.priceText, "%10d", price);
    showLeftList(true);
    // showLeftList switches the bar off but not on, so the decision is made here, from the number
    // of offers.
    showScrollBar(kLeft, skillShop.leftCount > SKILL_SHOP_LEFT_ROWS);
}

// Works on rows from up to, but not including, to, so a step can show its first rows and hide the
// rest with two calls.
void showRightRows(int from, int to, bool on)
{
    for (int i = from; i < to; i++) {
        for (int c : {SSW_R_NAME, SSW_R_LEVEL, SSW_R_SIZE, SSW_R_ROW})
            setCurActive(c + i, on);
        if (i < SKILL_SHOP_KIND_ROWS)
            setCurActive(SSW_R_KIND + i, on);
        // Hidden rows are emptied too, so old texts do not reappear when the row is switched on
        // for another step.
        if (!on)
            clearRightRow(i);
    }
}

void showLeftList(bool on)
{
    for (int i = 0; i < SKILL_SHOP_LEFT_ROWS; i++)
        for (int c : {SSW_L_NAME, SSW_L_NUMBER, SSW_L_PRICE, SSW_L_STRIP, SSW_L_FRAME})
            setCurActive(c + i, on);
    setCurActive(SSW_L_WHEEL, on);
    if (!on)
        showScrollBar(kLeft, false);
}

void placeScrollBars()
{
    placeThumb(kRight);
    placeThumb(kLeft);
}

void endSkillShopStep(WINDOW* w)
{
    if (w)
        w->flags |= WF_CLOSE;
    // The type is released if it still belongs to this step; one that the server has since set for
    // another window is left in place.
    if (serverWindowState.serverWindowType == skillShop.openType)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
}

// --- the records' compacted indexes ---

int compactSkillIndex(int position)
{
    // Turns a list position into the server's numbering, which skips nameless records. If table
    // entries 1 and 3 have no name, the skill at index 4 has two gaps before it and becomes 2.
    int k = skillAtPosition(position);
    if (k < 0 || !skillTable[k].name[0])
        return COMPACT_NONE;
    int empty = 0;
    for (int j = 0; j < k; j++)
        if (!skillTable[j].name[0])
            empty++;
    return k - empty;
}

int compactPetIndex(int position)
{
    if (position < 0 || position >= PET_SLOT_COUNT || !petOrder[position].used)
        return COMPACT_NONE;
    // The same idea for pets, with petOrder giving the table index. With pets in table slots 0, 2
    // and 3, the one in slot 3 has a single unused slot before it and becomes 2.
    int p = petOrder[position].index;
    if (p < 0 || p >= PET_SLOT_COUNT || !petTable[p].used) {
        // An order entry outside the table is logged as bad data; one that names an unused pet is
        // passed over quietly. The range test comes first above, so the table is not read with a
        // bad index.
        if (p < 0 || p >= PET_SLOT_COUNT)
            logOnce("skill shop: pet order %d names pet %d", position, p);
        return COMPACT_NONE;
    }
    int unused = 0;
    for (int j = 0; j < p; j++)
        if (!petTable[j].used)
            unused++;
    return p - unused;
}

// --- the player's openers ---

void openSkillLearn(const char* text)
{
    // A null message is parsed like an empty one, so the token readers get a string in either
    // case.
    text = text ? text : "";
    SKILL_SHOP& s = skillShop;
    readSkillShopStep(text, PLAYER_TITLE_BYTES, 1, SKILL_SHOP_BLOCK_ROWS, PLAYER_BLOCK_WIDTH);
    s.mode = SSM_LEARN;
    readSkillShopField(text, LEARN_NAME, s.learnName, LEARN_NAME_BYTES);
    char field[LONG_TEXT_SIZE + 1];
    readSkillShopField(text, LEARN_TEXT, field, LONG_TEXT_SIZE - 1);
    for (int i = 0; i < SKILL_LEARN_ROWS; i++)
        getWrappedLine(s.learnRows[(size_t)i].data(), SKILL_LEARN_ROW_SIZE, field, i, LEARN_ROW_BYTES);
    s.learnSlots = getIntegerToken(text, '|', LEARN_SLOTS);
    s.learnPrice = getIntegerToken(text, '|', LEARN_PRICE);
    // Opening comes last, because setUp fills the controls from the mode and fields stored above.
    openSkillShopWindow();
}

void openSkillForget(const char* text)
{
    text = text ? text : "";
    readSkillShopStep(text, PLAYER_TITLE_BYTES, 1, SKILL_SHOP_BLOCK_ROWS, PLAYER_BLOCK_WIDTH);
    skillShop.mode = SSM_FORGET;
    // Follows the common fields; the entries must be in place before the window opens, as the rows
    // are built from them.
    readForgetEntries(text);
    openSkillShopWindow();
}

// --- hooks ---

int updateSkillShop(int input)
{
    WINDOW* w = pCurWindow;
    SKILL_SHOP& s = skillShop;
    // An input of -1 is the set-up call; other values are the regular updates below.
    if (input == -1) {
        setUp();
        return 1;
    }
    int type = serverWindowState.serverWindowType;
    // Closes the window when the player walks too far off or the server has moved on to another
    // type. The waiting type is exempt, so the window survives between a back reply and the next
    // step.
    if (!closing(w) &&
        (isWalkedAway(WALK_DISTANCE, WALK_DISTANCE) || (type != SKILL_SHOP_WAITING && type != s.openType)))
        w->flags |= WF_CLOSE;
    setSkillShopDigits(SSW_GOLD, s.goldText, "%10d", playerStatus.gold);
    // An offer's description lasts until the next update unless something selects it again after
    // this. Negative values, which choose a text block, are left standing.
    if (s.describe >= 0)
        s.describe = SSD_FIRST;
    return 1;
}

int drawSkillShop(int)
{
    WINDOW* w = pCurWindow;
    // Runs before the drawing, so the rows already match a dragged thumb in the same frame.
    for (const LIST* l : {&kRight, &kLeft})
        followThumb(*l);
    drawDescription(w);
    drawWindowControls();
    return 1;
}

int closeSkillShop()
{
    SKILL_SHOP& s = skillShop;
    // Comparing the types is not enough: when a new step replaces this window, readSkillShopStep
    // has already stored the new type in openType, so the two match and the new step would lose
    // its type.
    if (s.reuse != SSR_REPLACE && s.openType == serverWindowState.serverWindowType)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    s.reuse = SSR_NONE;
    return 1;
}

void installSkillShopWindow()
{
    // Assigned in place, which keeps the pointers held by the control tables and list descriptors
    // valid.
    skillShop = {};
    skillOffers.fill(SKILL_OFFER{});
    shopPets.fill(SHOP_PET{});
    petSlots.fill(PET_SLOT{});
    installWindowDesc(WINDOW_SKILL_SHOP, kControls.data(), SSW_COUNT, updateSkillShop, drawSkillShop, closeSkillShop);
    // The openers get three numbers besides the text and ignore them, since the text carries the
    // step's data and the type is read from serverWindowState.
    setServerWindowOpener(SST_LEARN, [](int, int, int, const char* t) { openSkillLearn(t); });
    setServerWindowOpener(SST_FORGET, [](int, int, int, const char* t) { openSkillForget(t); });
    // The two types share an opener, which can tell them apart by serverWindowType; the pairs
    // below work the same way.
    for (int type : {SST_PET_OFFERS, SST_PET_OFFERS_KINDS})
        setServerWindowOpener(type, [](int, int, int, const char* t) { openPetSkillOffers(t); });
    for (int type : {SST_PET_CHOICE, SST_PET_CHOICE_KINDS})
        setServerWindowOpener(type, [](int, int, int, const char* t) { showPetChoice(t); });
    for (int type : {SST_PET_SLOT, SST_PET_SLOT_KINDS})
        setServerWindowOpener(type, [](int, int, int, const char* t) { showPetSlots(t); });
}
