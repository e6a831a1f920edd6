/*
 * Teaches one of the player's pets a skill in three server steps and a closing confirmation. Each
 * step's request is read into skillShop and the offer, pet or slot table, and a fill then puts
 * those tables on the controls of the one open window. A click on an offer or a pet sends its
 * index and sets the type to SKILL_SHOP_WAITING until the server's next step arrives. A click on a
 * slot sends nothing yet: it raises the confirmation, whose Yes sends the slot and ends the
 * window. Later steps read the choices kept by earlier ones, so the order is offers, pet, slot.
 */
#include "windows/service/skillshoppets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/records.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "sound/sound.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "windows/character/petpanel.h"
#include "windows/service/servicewin.h"

namespace {

// Texts: cp949 but for the question, GBK.
const char kHintOffer[] = "\xC0\xCC \xBD\xBA\xC5\xB3\xC0\xBB \xC6\xEA\xBF\xA1 \xB1\xE2\xBE\xEF\xC7\xCF\xB0\xD4 "
                          "\xC7\xD5\xB4\xCF\xB4\xD9.";   // 이 스킬을 펫에 기억하게 합니다.
const char kHintPet[] = "\xC0\xCC \xC6\xEA\xBF\xA1 \xBD\xBA\xC5\xB3\xC0\xBB \xB1\xE2\xBE\xEF\xC7\xCF\xB0\xD4 "
                        "\xC7\xD5\xB4\xCF\xB4\xD9.";   // 이 펫에 스킬을 기억하게 합니다.
const char kHintSlot[] = "\xC0\xCC \xBD\xBD\xB7\xD4\xBF\xA1 \xBD\xBA\xC5\xB3\xC0\xBB \xB1\xE2\xBE\xEF\xC7\xCF\xB0\xD4 "
                         "\xC7\xD5\xB4\xCF\xB4\xD9.";    // 이 슬롯에 스킬을 기억하게 합니다.
const char kAskOffer[] = "\xA1\xB8%s\xA1\xB9\xB8\xA6";   // 「%s」를
const char kAskPet[] = "\xA1\xB8%s\xA1\xB9\xC0\xC7";     // 「%s」의
// A name of the full sixteen bytes, used for its width and not drawn.
const char kAskPetWidth[] = "\xA1\xB8"
                            "1234567890123456\xA1\xB9\xC0\xC7";                  // 「1234567890123456」의
const char kAskSlot[] = "\xA1\xB8%s\xA1\xB9\xC0\xC7 \xC0\xA7\xC4\xA1\xBF\xA1";   // 「%s」의 위치에
const char kAskFreeSlot[] =
    "\xA1\xB8\xBA\xF3\xBD\xBD\xB7\xD4\xA1\xB9\xC0\xC7 \xC0\xA7\xC4\xA1\xBF\xA1";   // 「빈슬롯」의 위치에
const char kAskTeach[] = "\xB1\xE2\xBE\xEF\xC7\xCF\xB0\xD4 \xC7\xD5\xB4\xCF\xB4\xD9. ";   // 기억하게 합니다.
const char kAskGold[] = "\xBC\xD2\xC1\xF6\xB1\xDD\xA1\xA1 %7dG";                          // 소지금　 %7dG
const char kAskPrice[] = "\xB1\xB8\xC0\xD4 \xB1\xDD\xBE\xD7 %7dG";                        // 구입 금액 %7dG
const char kAskSure[] = "\xC8\xB7\xB6\xA8\xC2\xF0?";                                      // 确定吗? (GBK)
const char kTooLong[] = "???";

// The steps' fields.
constexpr int PET_TITLE_BYTES = 15, SLOT_TITLE_BYTES = 20;
constexpr int PET_BLOCK_ROWS = 4, PET_BLOCK_WIDTH = 20;
constexpr int SLOT_BLOCK_ROWS = 5, SLOT_BLOCK_WIDTH = 21;
// The fields follow the step's text blocks, which start at field 3: three blocks put the offers at
// field 6, a single block puts the pet step's level at 4. Offer n starts at 6 + 4n with name,
// number, price and description, so offer 2 is read from field 14.
constexpr int OFFER_FIRST = 6, OFFER_FIELDS = 4;
constexpr int PET_MIN_LEVEL = 4, PET_FIRST = 5, PET_FIELDS = 3;
// Three blocks instead of one move the level from field 4 to 6, and the required kind takes a
// field of its own. Pet 2 therefore starts at 8 + 5 * 2 = 18 here, but at 5 + 3 * 2 = 11 without
// kinds.
constexpr int KINDS_MIN_LEVEL = 6, KINDS_REQUIRED = 7, KINDS_PET_FIRST = 8, KINDS_PET_FIELDS = 5;
constexpr int SLOT_FIRST = 4, SLOT_FIELDS = 3;
// One byte less than the name arrays of the records (17 and 25), which leaves room for the closing
// zero.
constexpr int NAME_BYTES = 16, OFFER_NAME_BYTES = 24;
constexpr int DESC_TEXT_SIZE = 511;

constexpr int TEXT_LAYER = 3;
constexpr int ROW_PRIO = 223;
constexpr int MARK_INSET = 2, MARK_COLOR = 254;
constexpr int PRICE_SHORT_COLOR = 6;

// The graphics of a button. The held one comes last although its number lies between the other
// two, as in 243100, 243102, 243101 for a pet row; swapping the fields would swap the looks.
struct LOOK {
    int normal, over, held;
};
constexpr LOOK kPetRow{243100, 243102, 243101};
constexpr LOOK kSlotRow{243127, 243129, 243128};
constexpr LOOK kYes{245323, 245325, 245324};
constexpr LOOK kNo{245326, 245328, 245327};

// The confirmation (screen positions).
constexpr int CONFIRM_FRAME = 245300;
constexpr int CONFIRM_X = 160, CONFIRM_Y = 110, CONFIRM_W = 320, CONFIRM_H = 240;
constexpr int CONFIRM_PRIO = 226;
constexpr uint32_t HALF_WHITE = 0x80FFFFFF;
constexpr int FRAME_TILE_W = 74, FRAME_TILE_H = 54;
constexpr int CONFIRM_LAYER = 4, CONFIRM_FONT = 0;
// The middle of the frame: 160 + 320 / 2.
constexpr int CENTRE_X = 320;
constexpr int OFFER_Y = 130, PET_Y = 154, SLOT_Y = 178, TEACH_Y = 198;
constexpr int MONEY_X = 245, GOLD_Y = 230, PRICE_Y = 250;
constexpr int SURE_X = 252, SURE_Y = 282;
// The two answers stand evenly about the middle: Yes ends at 240 + 66 = 306 and No begins at 334,
// each 14 pixels from 320.
constexpr int YES_X = 240, NO_X = 334, ANSWER_Y = 310, ANSWER_W = 66, ANSWER_H = 17;

bool over(int flags) { return (flags & MF_OVER) != 0; }
bool leftPressed(int flags) { return over(flags) && (flags & MF_LEFT_DOWN); }
// The slot step has one mode for both of its types, so this is false there and the kind texts stay
// empty.
bool withKinds() { return skillShop.mode == SSM_PET_OFFERS_KINDS || skillShop.mode == SSM_PET_CHOICE_KINDS; }

// Takes raw indices such as a scroll position plus a row, or the -1 of no choice, and gives null
// for whatever names no offer. Callers rely on that instead of testing ranges themselves.
const SKILL_OFFER* offerAt(int a)
{
    if (a < 0 || a >= SKILL_OFFER_COUNT || !skillOffers[(size_t)a].present)
        return nullptr;
    return &skillOffers[(size_t)a];
}

int chosenPrice()
{
    const SKILL_OFFER* o = offerAt(skillShop.chosenOffer);
    return o ? o->price : 0;
}

// The index is a compacted one, not a row. COMPACT_NONE (255) lies past the five pets, so a row
// without a pet gives null here without a test of its own.
const SHOP_PET* shopPetAt(int b)
{
    if (b < 0 || b >= SHOP_PET_COUNT || !shopPets[(size_t)b].present)
        return nullptr;
    return &shopPets[(size_t)b];
}

// The chosen pet's slot count, within the ten slots.
int chosenPetSlots()
{
    const SHOP_PET* p = shopPetAt(skillShop.chosenPet);
    // The count comes from the server, while petSlots has ten entries: a count of 12 becomes 10
    // and -1 becomes 0, so callers can use it as the end of a loop.
    return p ? std::clamp(p->slotCount, 0, PET_SLOT_ROWS) : 0;
}

const char* familyName(int family)
{
    // A pet without a kind carries -1 and ends up here as an empty text.
    if (family < 0 || family >= PET_FAMILY_COUNT || !petFamilyNames[family])
        return "";
    return petFamilyNames[family];
}

bool anyPetInUse()
{
    return std::any_of(std::begin(petTable), std::end(petTable), [](const PET_DATA& p) { return p.used != 0; });
}

void readOffers(const char* text)
{
    skillOffers.fill(SKILL_OFFER{});
    int n = 0;
    char desc[DESC_TEXT_SIZE + 1];
    for (; n < SKILL_OFFER_COUNT; n++) {
        int f = OFFER_FIRST + OFFER_FIELDS * n;
        // The first missing name field ends the list, so the offers in use lie together from index
        // 0 and n is their count for the scroll range.
        if (!fieldExists(text, '|', f))
            break;
        SKILL_OFFER& o = skillOffers[(size_t)n];
        o.present = 1;
        readSkillShopField(text, f, o.name, OFFER_NAME_BYTES, kTooLong);
        o.number = getIntegerToken(text, '|', f + 1);
        o.price = getIntegerToken(text, '|', f + 2);
        readSkillShopField(text, f + 3, desc, DESC_TEXT_SIZE - 1);
        wrapSkillShopRows(o.description, desc);
    }
    skillShop.leftCount = n;
}

// Reads both layouts of the pet list. skillShop.minLevel has to be set before the call, because
// eligibility is worked out here and not when the rows are drawn.
void readPets(const char* text, int first, int fields, bool kinds)
{
    shopPets.fill(SHOP_PET{});
    for (int n = 0; n < SHOP_PET_COUNT; n++) {
        int f = first + fields * n;
        if (!fieldExists(text, '|', f))
            break;
        SHOP_PET& p = shopPets[(size_t)n];
        p.present = 1;
        readSkillShopField(text, f, p.name, NAME_BYTES, kTooLong);
        p.level = getIntegerToken(text, '|', f + 1);
        p.slotCount = getIntegerToken(text, '|', f + 2);
        p.eligible = p.level >= skillShop.minLevel ? 1 : 0;
        p.kind = kinds ? getIntegerToken(text, '|', f + 3) : -1;
        // The layout without kinds has no such field; 1 keeps onPetRow from switching to the third
        // text.
        p.able = kinds ? (getIntegerToken(text, '|', f + 4) == 1 ? 1 : 0) : 1;
    }
}

void readSlots(const char* text)
{
    petSlots.fill(PET_SLOT{});
    char desc[DESC_TEXT_SIZE + 1];
    // Reads all ten slots without stopping at an empty one, since a free slot may lie before a
    // filled one. An empty name is what marks a slot as free.
    for (int n = 0; n < PET_SLOT_ROWS; n++) {
        int f = SLOT_FIRST + SLOT_FIELDS * n;
        PET_SLOT& s = petSlots[(size_t)n];
        readSkillShopField(text, f, s.name, NAME_BYTES, kTooLong);
        s.present = s.name[0] ? 1 : 0;
        s.number = getIntegerToken(text, '|', f + 1);
        readSkillShopField(text, f + 2, desc, DESC_TEXT_SIZE - 1);
        wrapSkillShopRows(s.description, desc);
    }
}

// The player's pet at a right row (its petOrder position), null none.
const PET_DATA* ownPetAt(int row)
{
    // The compacted index just tells whether the row has a record; the record itself is taken by
    // the uncompacted index in petOrder.
    if (compactPetIndex(row) == COMPACT_NONE)
        return nullptr;
    return &petTable[petOrder[row].index];
}

// The right rows 0-4 of the pets, 5-9 hidden; name and kind by row.
template <typename Row> void showPetRows(Row row)
{
    showRightRows(0, SKILL_SHOP_KIND_ROWS, true);
    showRightRows(SKILL_SHOP_KIND_ROWS, SKILL_SHOP_RIGHT_ROWS, false);
    for (int i = 0; i < SKILL_SHOP_KIND_ROWS; i++) {
        // These defaults stand for an empty row: the callback leaves them alone when it finds no
        // pet, and the row is then shown blank.
        const char* name = "";
        int family = -1;
        row(i, name, family);
        setSkillShopText(SSW_R_NAME + i, name);
        setSkillShopText(SSW_R_KIND + i, withKinds() ? familyName(family) : "", true);
        // The slot step writes its numbers into the same rows, so they are emptied here or they
        // would stay beside the pets' names after a step back.
        skillShop.levelText[(size_t)i][0] = '\0';
        skillShop.sizeText[(size_t)i][0] = '\0';
    }
}

void drawRowBox(const WINDOW* w, int index, int inset, int color)
{
    const CONTROL& c = w->controls[index];
    // Controls are placed relative to the window, the box is drawn in screen positions.
    int x = w->x + c.x, y = w->y + c.y;
    addDispBox(x + inset, y + inset, x + c.w - inset, y + c.h - inset, ROW_PRIO, color, 0);
}

// A centred text of the confirmation.
void centred(int y, const char* text, int width)
{
    addText(CENTRE_X - width / 2, y, CONFIRM_LAYER, CONFIRM_FONT, 0, text, 0, 0);
}

// Draws an answer and reads the mouse in one call, as the answers have no controls of their own.
// It is true in the run that sees the button go down, and the sprite is drawn in either case.
bool answerButton(int x, const LOOK& look)
{
    int g = look.normal;
    bool pressed = false;
    if (isMouseInRect(x, ANSWER_Y, x + ANSWER_W, ANSWER_Y + ANSWER_H, -1)) {
        g = look.over;
        if (mouse.events & MOUSE_LEFT_DOWN) {
            g = look.held;
            pressed = true;
        }
    }
    addDispSprite(x, ANSWER_Y, CONFIRM_PRIO, g, 0, nullptr);
    return pressed;
}

void drawConfirmation()
{
    drawWindowFrame(CONFIRM_FRAME, CONFIRM_X, CONFIRM_Y, CONFIRM_W, CONFIRM_H, CONFIRM_PRIO, (int)HALF_WHITE,
                    (int)HALF_WHITE, FRAME_TILE_W, FRAME_TILE_H);
    char text[128];
    const SKILL_OFFER* o = offerAt(skillShop.chosenOffer);
    std::snprintf(text, sizeof text, kAskOffer, o ? o->name : "");
    centred(OFFER_Y, text, getTextWidth(text, CONFIRM_FONT));
    const SHOP_PET* p = shopPetAt(skillShop.chosenPet);
    std::snprintf(text, sizeof text, kAskPet, p ? p->name : "");
    // Centred by the width of a sixteen-byte name instead of its own, so this line starts at the
    // same x whatever the pet is called.
    centred(PET_Y, text, getTextWidth(kAskPetWidth, CONFIRM_FONT));
    int s = skillShop.chosenSlot;
    // A slot without a skill has no name to show and gets the fixed text for a free one.
    if (s >= 0 && s < PET_SLOT_ROWS && petSlots[(size_t)s].present)
        std::snprintf(text, sizeof text, kAskSlot, petSlots[(size_t)s].name);
    else
        copyTextCut(text, kAskFreeSlot, sizeof text);
    centred(SLOT_Y, text, getTextWidth(text, CONFIRM_FONT));
    centred(TEACH_Y, kAskTeach, getTextWidth(kAskTeach, CONFIRM_FONT));
    std::snprintf(text, sizeof text, kAskGold, playerStatus.gold);
    addText(MONEY_X, GOLD_Y, CONFIRM_LAYER, CONFIRM_FONT, 0, text, 0, 0);
    std::snprintf(text, sizeof text, kAskPrice, chosenPrice());
    addText(MONEY_X, PRICE_Y, CONFIRM_LAYER, CONFIRM_FONT, 0, text, 0, 0);
    // The other lines are cp949; these bytes are GBK and would come out as wrong characters
    // through addText.
    addTextGbk(SURE_X, SURE_Y, CONFIRM_LAYER, CONFIRM_FONT, 0, kAskSure, 0);
}

// Undoes what onSlotRow set up: the area goes off and the window can be moved again. chosenSlot is
// left as it is, because handleSkillConfirm sends it after this call.
void endConfirmation(WINDOW* w)
{
    setCurActive(SSW_CONFIRM, false);
    w->flags &= ~(uint32_t)WDF_FIXED;
    playSe(SE_ANSWERED, WSND_X);
}

// The refill of the open window, or nothing while it is closed.
void refill(void (*fill)())
{
    // A mark left standing would make a later offers step refill the open window where it should
    // open a fresh one.
    skillShop.reuse = SSR_NONE;
    withSkillShopWindow(fill);
}

}   // namespace

const SkillShopDescRows* offerDescription(int offer)
{
    const SKILL_OFFER* o = offerAt(offer);
    return o ? &o->description : nullptr;
}

// --- the steps ---

void openPetSkillOffers(const char* text)
{
    text = text ? text : "";
    SKILL_SHOP& s = skillShop;
    bool kinds = serverWindowState.serverWindowType == SST_PET_OFFERS_KINDS;
    readSkillShopStep(text, PET_TITLE_BYTES, SKILL_SHOP_BLOCKS, PET_BLOCK_ROWS, PET_BLOCK_WIDTH);
    s.mode = kinds ? SSM_PET_OFFERS_KINDS : SSM_PET_OFFERS;
    readOffers(text);
    // After Cancel or Back the window is still open and is filled again in place; in the other
    // cases a fresh one is opened.
    if (skillShopWindow() && s.reuse != SSR_NONE) {
        s.reuse = SSR_NONE;
        withSkillShopWindow([] {
            // The fill is passed as a plain function pointer, so the lambda can't capture s and
            // goes through the global.
            SKILL_SHOP& shop = skillShop;
            // The scroll position is kept over a refill, but the new list may be shorter: with 8
            // offers the last position is 3, with 4 offers it is 0.
            shop.leftScroll = std::clamp(shop.leftScroll, 0, std::max(shop.leftCount - SKILL_SHOP_LEFT_ROWS, 0));
            shop.rightScroll = 0;
            shop.describe = SSD_FIRST;
            showSkillShopHeader();
            fillPetSkillOffers();
            placeScrollBars();
        });
        return;
    }
    openSkillShopWindow();
}

void showPetChoice(const char* text)
{
    text = text ? text : "";
    // Returns before anything is read, so a late step leaves the mode and the tables untouched.
    if (!skillShopWindow())
        return;
    SKILL_SHOP& s = skillShop;
    bool kinds = serverWindowState.serverWindowType == SST_PET_CHOICE_KINDS;
    readSkillShopStep(text, PET_TITLE_BYTES, kinds ? SKILL_SHOP_BLOCKS : 1, PET_BLOCK_ROWS, PET_BLOCK_WIDTH);
    s.mode = kinds ? SSM_PET_CHOICE_KINDS : SSM_PET_CHOICE;
    // Has to come before readPets, which compares each pet's level with it.
    s.minLevel = getIntegerToken(text, '|', kinds ? KINDS_MIN_LEVEL : PET_MIN_LEVEL);
    // -1 lets onPetRow accept pets of whatever kind.
    s.requiredKind = kinds ? getIntegerToken(text, '|', KINDS_REQUIRED) : -1;
    readPets(text, kinds ? KINDS_PET_FIRST : PET_FIRST, kinds ? KINDS_PET_FIELDS : PET_FIELDS, kinds);
    refill([] {
        showSkillShopHeader();
        fillPetChoice();
    });
}

void showPetSlots(const char* text)
{
    text = text ? text : "";
    if (!skillShopWindow())
        return;
    readSkillShopStep(text, SLOT_TITLE_BYTES, 1, SLOT_BLOCK_ROWS, SLOT_BLOCK_WIDTH);
    skillShop.mode = SSM_PET_SLOT;
    readSlots(text);
    refill([] {
        showSkillShopHeader();
        // Reset before the fill, because showSlotRows counts its rows from this position.
        skillShop.rightScroll = 0;
        fillPetSlots();
    });
}

// --- the fills ---

void fillPetSkillOffers()
{
    // Nothing counts as chosen in this step, so the price is 0 whatever chosenOffer still holds.
    layOutPetStep(0);
    showPetRows([](int i, const char*& name, int& family) {
        if (const PET_DATA* p = ownPetAt(i)) {
            name = p->nickname[0] ? p->nickname : p->name;
            family = p->valueK21;
        }
    });
    // The pets are just listed here. showPetRows has switched their buttons on, so they are
    // switched off after it.
    for (int i = 0; i < SKILL_SHOP_KIND_ROWS; i++)
        setCurActive(SSW_R_ROW + i, false);
    showOfferRows();
}

void fillPetChoice()
{
    layOutPetStep(chosenPrice());
    showPetRows([](int i, const char*& name, int& family) {
        // A row is a position in the player's own pet order, while the server lists pets by
        // compacted index. With records 0 and 2 in use, record 2 is found at index 1. Name and
        // kind come from the server's list.
        if (const SHOP_PET* p = shopPetAt(compactPetIndex(i))) {
            name = p->name;
            family = p->kind;
        }
    });
    showOfferRows();
}

void fillPetSlots()
{
    layOutPetStep(chosenPrice());
    int n = chosenPetSlots();
    // Counts within the pet's own slots alone, which gives a text such as " 3/10".
    int filled =
        (int)std::count_if(petSlots.begin(), petSlots.begin() + n, [](const PET_SLOT& s) { return s.present; });
    char text[32];
    std::snprintf(text, sizeof text, "%2d/%2d", filled, n);
    setSkillShopText(SSW_SLOTS, text);
    showRightRows(0, SKILL_SHOP_RIGHT_ROWS, true);
    // showRightRows has just shown the kinds as well; slots have none. showSlotRows must also
    // follow it, to hide the rows past the pet's last slot.
    for (int i = 0; i < SKILL_SHOP_KIND_ROWS; i++)
        setCurActive(SSW_R_KIND + i, false);
    showSlotRows();
    showOfferRows();
}

void showOfferRows()
{
    SKILL_SHOP& s = skillShop;
    for (int i = 0; i < SKILL_SHOP_LEFT_ROWS; i++) {
        const SKILL_OFFER* o = offerAt(s.leftScroll + i);
        setSkillShopText(SSW_L_NAME + i, o ? o->name : "");
        if (!o) {
            s.numberText[(size_t)i][0] = '\0';
            s.offerPriceText[(size_t)i][0] = '\0';
            continue;
        }
        setSkillShopDigits(SSW_L_NUMBER + i, s.numberText[(size_t)i], "%5d", o->number);
        // The normal colour 0 is passed outright: with the default of -1 a row would keep the
        // colour of an offer that was too dear.
        setSkillShopDigits(SSW_L_PRICE + i, s.offerPriceText[(size_t)i], "%10d", o->price,
                           playerStatus.gold < o->price ? PRICE_SHORT_COLOR : 0);
    }
}

void showSlotRows()
{
    SKILL_SHOP& s = skillShop;
    int n = chosenPetSlots();
    for (int i = 0; i < SKILL_SHOP_RIGHT_ROWS; i++) {
        int slot = s.rightScroll + i;
        // Rows past the pet's slot count vanish, while a free slot within it stays as a blank row
        // that can be chosen.
        bool on = slot < n;
        for (int c : {SSW_R_NAME, SSW_R_SIZE, SSW_R_ROW})
            setCurActive(c + i, on);
        s.levelText[(size_t)i][0] = '\0';
        const PET_SLOT* p = on ? &petSlots[(size_t)slot] : nullptr;
        setSkillShopText(SSW_R_NAME + i, p && p->present ? p->name : "");
        if (p && p->present)
            setSkillShopDigits(SSW_R_SIZE + i, s.sizeText[(size_t)i], "%3d", p->number);
        else
            s.sizeText[(size_t)i][0] = '\0';
    }
}

// --- the rows ---

int onOfferRow(int index, int flags)
{
    SKILL_SHOP& s = skillShop;
    // The handler gets the control's index: control 100 with the list scrolled by 2 is offer 2 +
    // 100 - 99 = 3.
    int a = s.leftScroll + index - SSW_L_FRAME;
    const SKILL_OFFER* o = offerAt(a);
    if (!o || !over(flags))
        return 0;
    drawRowBox(pCurWindow, index, 0, hoverBlinkColor);
    // A refused click puts the second or third text in the panel. Without this test the next run
    // would replace it with the offer's description at once; it now stays until the mouse reaches
    // another offer.
    if (!((s.describe == SSD_SECOND || s.describe == SSD_THIRD) && a == s.lastHover))
        s.describe = a;
    s.lastHover = a;
    setHintText(kHintOffer);
    if (!leftPressed(flags))
        return 1;
    // Both refusals are decided here and send nothing, so the window stays in this step.
    if (playerStatus.gold < o->price) {
        s.describe = SSD_SECOND;
        playSe(WSND_REFUSE, WSND_X);
    } else if (!anyPetInUse()) {
        s.describe = SSD_THIRD;
        playSe(WSND_REFUSE, WSND_X);
    } else {
        // Kept for the later steps, which take the price, the mark and the confirmation's text
        // from it.
        s.chosenOffer = a;
        sendSkillShopNumber(a);
        serverWindowState.serverWindowType = SKILL_SHOP_WAITING;
        playSe(WSND_CLOSE, WSND_X);
    }
    return 1;
}

int markChosenOffer(int index, int)
{
    // Worked out from the scroll position, so the mark moves with its offer when the list scrolls.
    int a = skillShop.leftScroll + index - SSW_L_FRAME;
    if (a == skillShop.chosenOffer && offerAt(a))
        drawRowBox(pCurWindow, index, MARK_INSET, MARK_COLOR);
    return 0;
}

int onPetRow(int index, int flags)
{
    SKILL_SHOP& s = skillShop;
    int b = compactPetIndex(index - SSW_R_ROW);
    const SHOP_PET* p = shopPetAt(b);
    // A missing pet or one below the required level keeps the held look and takes no click.
    if (!p || !p->eligible) {
        setCurGraphic(index, kPetRow.held);
        return 0;
    }
    // A pet of the wrong kind is refused as well, but pointing at it brings up the second text to
    // say why.
    if (s.requiredKind >= 0 && p->kind != s.requiredKind) {
        if (over(flags))
            s.describe = SSD_SECOND;
        setCurGraphic(index, kPetRow.held);
        return 0;
    }
    showCurButton(index, flags, kPetRow.normal, kPetRow.over, kPetRow.held, kHintPet);
    if (!over(flags))
        return 0;
    if (!p->able)
        s.describe = SSD_THIRD;
    if (flags & MF_LEFT_DOWN) {
        // The compacted index is both what the server gets and what chosenPetSlots and the
        // confirmation look up later.
        s.chosenPet = b;
        sendSkillShopNumber(b);
        serverWindowState.serverWindowType = SKILL_SHOP_WAITING;
        playSe(WSND_MOVE, WSND_X);
    }
    return 1;
}

int onSlotRow(int index, int flags)
{
    int slot = skillShop.rightScroll + index - SSW_R_ROW;
    if (slot >= chosenPetSlots())
        return 0;
    showCurButton(index, flags, kSlotRow.normal, kSlotRow.over, kSlotRow.held, kHintSlot);
    if (!over(flags))
        return 0;
    if (flags & MF_LEFT_DOWN) {
        WINDOW* w = pCurWindow;
        skillShop.chosenSlot = slot;
        setCurActive(SSW_CONFIRM, true);
        // The area covers the screen wherever the window stands; the window stays put.
        if (CONTROL* c = curControlAt(SSW_CONFIRM)) {
            // Control positions count from the window, so the negated window position is the
            // screen's corner: for a window at (50, 30) the area goes to (-50, -30). It is set
            // once, so a window that moved would take the area along, hence the fixed flag.
            c->x = -w->x;
            c->y = -w->y;
        }
        w->flags |= WDF_FIXED;
        playSe(WSND_PICK, WSND_X);
    }
    return 1;
}

// Runs while the confirmation is up. Yes takes the confirmation down, sends the slot and ends the
// step; No just takes it down, which leaves the slot list open for another choice.
int handleSkillConfirm(int, int)
{
    WINDOW* w = pCurWindow;
    drawConfirmation();
    if (answerButton(YES_X, kYes)) {
        endConfirmation(w);
        sendSkillShopNumber(skillShop.chosenSlot);
        endSkillShopStep(w);
        return 1;
    }
    if (isCurActive(SSW_CONFIRM) && answerButton(NO_X, kNo))
        endConfirmation(w);
    return 1;
}
