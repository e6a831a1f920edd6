/*
 * Turns the server's menu requests into a window with a title, a picture, wrapped text and up to
 * three clickable labels, and lays out the healer's list on the shared dialog box. An opener
 * splits the request at its bars and hands the parts to openServerMenu, which fills the one shared
 * menu state and starts the opening effect. The window callbacks then read that state each frame
 * until a label is clicked, the player walks away or another server window type comes into use. A
 * clicked label sends its code to the server unless the code is zero. The healer's entries are
 * kept apart, and its answer goes through the message windows' reply.
 */
#include "windows/service/npcmenu.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/gamedata.h"
#include "core/mapview.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/dialogs.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/wrap.h"
#include "windows/service/msgbox.h"
#include "windows/service/servicewin.h"

SERVER_MENU serverMenu;
// Filled by readHealerEntries when the request arrives and read again every frame by
// drawHealerDetails, so it has to stay as it is while the healer's box is open.
HEALER_STATE healer;

namespace {

constexpr int TEXT_LAYER = 3;
constexpr int TITLE_FONT = 1;
constexpr int TITLE_SHIFT = 6;
constexpr int MENU_FONT = 12;
constexpr int MENU_PRIO = 223;
constexpr int PICTURE_DIR = 5;
constexpr int ROW_X = 87, ROW_Y = 40, ROW_STEP = 13;
// A label is 12 high in a step of 14, which leaves a gap of 2 between neighbours. Drawing, hit
// test and area height all use these values and have to agree.
constexpr int LABEL_STEP = 14, LABEL_H = 12, LABEL_HOVER_MARGIN = 2;
constexpr int MENU_TEXT_SIZE = 256;   // the text field, 255 bytes (256 for type 30)
constexpr int CODE_TEXT_SIZE = 15;

enum MenuType : int {
    MENU_SHOP = 5,
    MENU_SKILLS = 16,
    MENU_EXCHANGE = 27,
    MENU_HAND_OVER = 30,
};
constexpr int HEALER_TYPE = 19;

// Type 5's offer flags and the codes its labels send.
enum ShopOffer : int {
    OFFER_BUY = 1,
    OFFER_SELL = 2,
};
// An answer carries the label's code and not its position: a shop that only sells from the
// player's side has "sell" as row 0, yet sends 2. CODE_NONE closes the menu with nothing sent.
enum MenuCode : int {
    CODE_NONE = 0,
    CODE_FIRST = 1,
    CODE_SECOND = 2,
    CODE_LEAVE = 3,
};

// Labels (GBK unless noted) and hints (cp949).
const char kBuy[] = "\xC2\xF2";                                      // 买
const char kSell[] = "\xC2\xF4";                                     // 卖
const char kNoThanks[] = "\xB2\xBB\xD3\xC3\xC1\xCB";                 // 不用了
const char kLearn[] = "\xCF\xEB\xD1\xA7\xCF\xB0\xBC\xBC\xC4\xDC";    // 想学习技能
const char kForget[] = "\xCF\xEB\xD2\xC5\xCD\xFC\xBC\xBC\xC4\xDC";   // 想遗忘技能
const char kTrade[] = "\xBD\xBB\xD2\xD7";                            // 交易
const char kHandOver[] =
    "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB0\xC7\xB3\xD7\xC1\xD8\xB4\xD9";   // 아이템을 건네준다 (cp949)
const char kReceive[] = "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB9\xDE\xB4\xC2\xB4\xD9";   // 아이템을 받는다 (cp949)
const char kHintBuy[] = "\xC0\xCC \xB0\xA1\xB0\xD4\xC0\xC7 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB "
                        "\xBB\xF0\xB4\xCF\xB4\xD9.";   // 이 가게의 아이템을 삽니다.
const char kHintSell[] = "\xC0\xCC \xB0\xA1\xB0\xD4\xBF\xA1 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB "
                         "\xC6\xCB\xB4\xCF\xB4\xD9.";   // 이 가게에 아이템을 팝니다.
const char kHintStopTrade[] =
    "\xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xB8\xA6 \xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9.";   // 트레이드를 그만둡니다.
const char kHintLearn[] = "\xBD\xBA\xC5\xB3 \xB8\xB6\xBD\xBA\xC5\xCD\xB7\xCE\xBA\xCE\xC5\xCD \xBD\xBA\xC5\xB3\xC0\xBB "
                          "\xB9\xE8\xBF\xF3\xB4\xCF\xB4\xD9.";   // 스킬 마스터로부터 스킬을 배웁니다.
const char kHintForget[] =
    "\xC0\xDA\xBD\xC5\xC0\xCC \xB1\xE2\xBE\xEF\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 "
    "\xBD\xBA\xC5\xB3\xC0\xBB \xC0\xD8\xBD\xC0\xB4\xCF\xB4\xD9.";   // 자신이 기억하고 있는 스킬을 잊습니다.
const char kHintNoLearn[] =
    "\xBD\xBA\xC5\xB3\xC0\xBB \xB9\xE8\xBF\xEC\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";   // 스킬을 배우지 않습니다.
const char kHintExchange[] = "\xC0\xCC \xB0\xA1\xB0\xD4\xC0\xC7 \xBE\xC6\xC0\xCC\xC5\xDB\xB0\xFA "
                             "\xB1\xB3\xC8\xAF\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 이 가게의 아이템과 교환합니다.
const char kHintNoExchange[] = "\xBE\xC6\xC0\xCC\xC5\xDB \xB1\xB3\xC8\xAF\xC0\xBB "
                               "\xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9. ";   // 아이템 교환을 그만둡니다.

// The healer's texts (cp949).
const char kHealerHead[] = "         \xC4\xA1\xB7\xE1\xC7\xCF\xB4\xC2 \xB4\xEB\xBB\xF3\xC0\xBB "
                           "\xBC\xB1\xC5\xC3\xC7\xD8 \xC1\xD6\xBC\xBC\xBF\xE4";   // 치료하는 대상을 선택해 주세요
const char kHealerColumns[] = "   Health   LV        Name             Gold";
const char kHealerAll[] = "           \xC1\xA4\xB8\xAE\xC7\xD8 \xC4\xA1\xB7\xE1\xC7\xD1\xB4\xD9";   // 정리해 치료한다
const char kHintCancelHeal[] =
    "\xC4\xA1\xB7\xE1\xB8\xA6 \xC3\xEB\xBC\xD2\xC7\xD5\xB4\xCF\xB4\xD9. ";    // 치료를 취소합니다.
const char kGoldFormat[] = "               \xBC\xD2\xC1\xF6\xB1\xDD %7d G";   // 소지금 %7d G
const char kHintHealAll[] =
    "\xBB\xF3\xC3\xB3\xB8\xA6 \xC0\xD4\xB0\xED \xC0\xD6\xB4\xC2 \xC4\xB3\xB8\xAF\xC5\xCD "
    "\xB8\xF0\xB5\xCE \xC4\xA1\xB7\xE1\xB9\xDE\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 상처를 입고 있는 캐릭터 모두 치료받습니다.
const char kHintNoneHurt[] =
    "\xBB\xF3\xC3\xB3\xB8\xA6 \xC0\xD4\xB0\xED \xC0\xD6\xB4\xC2 \xC4\xB3\xB8\xAF\xC5\xCD\xB4\xC2 "
    "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 상처를 입고 있는 캐릭터는 없습니다.
const char kHintHealOne[] = "\xC0\xCC \xC4\xB3\xB8\xAF\xC5\xCD\xC0\xC7 \xBB\xF3\xC3\xB3\xB8\xA6 "
                            "\xC4\xA1\xB7\xE1\xB9\xDE\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 이 캐릭터의 상처를 치료받습니다.
const char kHintNotHurt[] =
    "\xC0\xCC \xC4\xB3\xB8\xAF\xC5\xCD\xB4\xC2 \xBB\xF3\xC3\xB3\xB8\xA6 \xC0\xD4\xB0\xED "
    "\xC0\xD6\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 이 캐릭터는 상처를 입고 있지 않습니다.

constexpr int HEALER_X = 96, HEALER_Y = 108, HEALER_W = 448, HEALER_H = 240;
constexpr int HEALER_ROWS = 11;
// Passed to the box as its line height and also used as the step of the costs and injury pictures,
// so that these stay level with their rows.
constexpr int HEALER_ROW_H = 16;
constexpr int HEALER_FIRST_ROW = 2;   // entry i is row 2 + i
// The row after the last member. It has to stay below HEALER_ROWS, since openHealer writes to it
// as an index.
constexpr int HEALER_ALL_ROW = HEALER_FIRST_ROW + HEALER_MEMBERS;
constexpr int HEALER_COST_X = 336, HEALER_COST_Y = 52;
constexpr int HEALER_INJURY_X = 68, HEALER_INJURY_Y = 60;
constexpr int HEALER_GOLD_X = 16, HEALER_GOLD_Y = 180;
constexpr int INJURY_PICTURE = 22520;   // + the health grade, 0-4
constexpr int INJURY_GRADES = 5;
constexpr int HEALER_PRIO = 223;

constexpr CTL_TEXT_DESC kTitle{0, TITLE_FONT, ""};
constexpr CTL_ANIM_DESC kPicture{0, 0};

// The position in this array is the control's number, so the order has to follow the NM_ values.
// The title's x and the label area's height are placeholders that updateServerMenu sets once the
// texts are known.
const std::array<CONTROL_DESC, NM_COUNT> kControls{{
    {CTL_TEXT, 0, 10, 0, 0, CTL_ACTIVE, &kTitle, nullptr},
    {CTL_ANIM, 40, 135, 0, 0, CTL_ACTIVE, &kPicture, nullptr},
    {CTL_AREA, 99, 142, 108, 0, CTL_ACTIVE, nullptr, handleServerMenuLabels},
}};

bool closing(const WINDOW* w) { return (w->flags & WF_CLOSE) != 0; }

void closeMenu(WINDOW* w)
{
    w->flags |= WF_CLOSE;
    playSe(WSND_CLOSE, WSND_X);
}

// Field n of the request text, unescaped, in at most size - 1 bytes.
void textField(const char* text, int n, char* out, int size)
{
    // The field is cut out before it is unescaped, so a bar that the unescaping produces is text
    // and cannot split the request. The size limit therefore applies to the escaped form.
    getStringToken(text, '|', n, size - 1, out);
    makeStringFromEscaped(out);
}

// The picture, the title and the text of a menu request.
struct MENU_REQUEST {
    int picture = 0;
    char title[MENU_TITLE_SIZE] = {};
    // One byte more than MENU_TEXT_SIZE, because type 30 reads up to 256 bytes and still needs the
    // terminator.
    char text[MENU_TEXT_SIZE + 1] = {};
};

// Picture and title are fields 1 and 2 in all four menus, while the text's field differs, so the
// caller names it. textSize excludes the terminator and may be at most MENU_TEXT_SIZE.
MENU_REQUEST readMenuRequest(const char* s, int textNo, int textSize)
{
    MENU_REQUEST r;
    r.picture = getIntegerToken(s, '|', 1);
    textField(s, 2, r.title, sizeof r.title);
    textField(s, textNo, r.text, textSize + 1);
    return r;
}

void openShopMenu(int, int, int, const char* s)
{
    MENU_REQUEST r = readMenuRequest(s, 3, MENU_TEXT_SIZE - 1);
    int offer = getIntegerToken(s, '|', 4);   // missing: -1, both
    std::array<MENU_LABEL, MENU_LABELS_MAX> labels{};
    int n = 0;
    if (offer & OFFER_BUY)
        labels[(size_t)n++] = {kBuy, 1, kHintBuy, CODE_FIRST};
    if (offer & OFFER_SELL)
        labels[(size_t)n++] = {kSell, 1, kHintSell, CODE_SECOND};
    // The refusal's code depends on how many offers precede it. With both offers (3, or -1 with
    // every bit set) n is 2 and refusing sends nothing; with a single offer, or none, it sends 3.
    labels[(size_t)n] = {kNoThanks, 1, kHintStopTrade, n == 2 ? CODE_NONE : CODE_LEAVE};
    openServerMenu(r.title, r.picture, r.text, labels.data(), n + 1);
}

void openSkillMenu(int, int, int, const char* s)
{
    MENU_REQUEST r = readMenuRequest(s, 3, MENU_TEXT_SIZE - 1);
    const MENU_LABEL labels[] = {
        {kLearn, 1, kHintLearn, CODE_FIRST},
        {kForget, 1, kHintForget, CODE_SECOND},
        {kNoThanks, 1, kHintNoLearn, CODE_NONE},
    };
    openServerMenu(r.title, r.picture, r.text, labels, 3);
}

void openExchangeMenu(int, int, int, const char* s)
{
    MENU_REQUEST r = readMenuRequest(s, 3, MENU_TEXT_SIZE - 1);
    const MENU_LABEL labels[] = {
        {kTrade, 1, kHintExchange, CODE_FIRST},
        {kNoThanks, 1, kHintNoExchange, CODE_NONE},
    };
    openServerMenu(r.title, r.picture, r.text, labels, 2);
}

// Field 3 picks the wording of the first label here, which moves the text to field 4. Unlike in
// the exchange menu, refusing is reported too, with code 2.
void openHandOverMenu(int, int, int, const char* s)
{
    MENU_REQUEST r = readMenuRequest(s, 4, MENU_TEXT_SIZE);
    // Only an explicit 0 means handing over; a missing field reads as -1 and gives the receiving
    // label.
    bool handOver = getIntegerToken(s, '|', 3) == 0;
    // The first label is cp949, so its gbk mark is 0 and drawMenuTexts sends it through addText
    // instead of addTextGbk.
    const MENU_LABEL labels[] = {
        {handOver ? kHandOver : kReceive, 0, kHintExchange, CODE_FIRST},
        {kNoThanks, 1, kHintNoExchange, CODE_SECOND},
    };
    openServerMenu(r.title, r.picture, r.text, labels, 2);
}

void drawMenuTexts(const WINDOW* w)
{
    for (int i = 0; i < MENU_ROWS; i++)
        addText(w->x + ROW_X, w->y + ROW_Y + ROW_STEP * i, TEXT_LAYER, MENU_FONT, 0, serverMenu.rows[(size_t)i].data(),
                0, hoverBlinkColor);
    const CONTROL& area = w->controls[NM_LABELS];
    for (int i = 0; i < serverMenu.labelCount; i++) {
        const MENU_LABEL& l = serverMenu.labels[(size_t)i];
        // The same origin as in handleServerMenuLabels: label 2 lies 28 below the area's top in
        // both. Changing one alone would separate the text from its click area.
        int x = w->x + area.x, y = w->y + area.y + LABEL_STEP * i;
        if (l.gbk)
            addTextGbk(x, y, TEXT_LAYER, MENU_FONT, 0, l.text, 0);
        else
            addText(x, y, TEXT_LAYER, MENU_FONT, 0, l.text, 0, hoverBlinkColor);
    }
}

// A sum of server values, held within an int.
int addClamped(int a, int b) { return (int)std::clamp((int64_t)a + b, (int64_t)INT_MIN, (int64_t)INT_MAX); }

// Each member takes four fields: level, health, name and cost. Member 0 uses fields 1 to 4, member
// 1 fields 5 to 8. The first negative level, which a missing field also gives, ends the list, and
// the entries after it keep their cleared values.
void readHealerEntries(const char* s)
{
    healer = HEALER_STATE{};
    int costs = 0;
    for (int i = 0; i < HEALER_MEMBERS; i++) {
        int level = getIntegerToken(s, '|', 4 * i + 1);
        if (level < 0)
            break;
        HEALER_ENTRY& e = healer.healerEntries[(size_t)i];
        e.level = level;
        e.health = getIntegerToken(s, '|', 4 * i + 2);
        char name[MENU_TEXT_SIZE];
        textField(s, 4 * i + 3, name, sizeof name);
        // A name that is too long is replaced as a whole by question marks, not cut, which also
        // avoids splitting a two-byte character.
        copyTextCut(e.name, std::strlen(name) > HEALER_NAME_MAX ? "???" : name, sizeof e.name);
        e.cost = getIntegerToken(s, '|', 4 * i + 4);
        healer.healerHealthSum = addClamped(healer.healerHealthSum, e.health);
        costs = addClamped(costs, e.cost);
    }
    // The extra entry behind the members stands for "heal all". Its level of 1 is no real level;
    // it keeps drawHealerDetails from skipping the entry, so the total cost appears on its row.
    HEALER_ENTRY& all = healer.healerEntries[HEALER_MEMBERS];
    all.level = 1;
    all.cost = costs;
}

// The box's per-frame callback. It adds what the plain text rows cannot hold: costs, injury
// pictures, the player's gold and the hints. Returning 0 keeps the box open.
int drawHealerDetails(WINDOW* w, int hoverButton, int hoverRow, int)
{
    if (hoverButton)
        setHintText(kHintCancelHeal);
    char text[32];
    for (int i = 0; i < HEALER_ENTRIES; i++) {
        const HEALER_ENTRY& e = healer.healerEntries[(size_t)i];
        if (e.level == 0)
            continue;
        std::snprintf(text, sizeof text, "%7d G", e.cost);
        addText(w->x + HEALER_COST_X, w->y + HEALER_COST_Y + HEALER_ROW_H * i, TEXT_LAYER, 0, 0, text, 0,
                hoverBlinkColor);
        // The "heal all" entry has a cost but no injury picture. The grade is clamped to 0-4, so
        // the graphic stays within 22520 to 22524.
        if (i < HEALER_MEMBERS)
            addDispSprite(w->x + HEALER_INJURY_X, w->y + HEALER_INJURY_Y + HEALER_ROW_H * i, HEALER_PRIO,
                          INJURY_PICTURE + std::clamp(getHealthGrade(e.health), 0, INJURY_GRADES - 1), 0, nullptr);
    }
    std::snprintf(text, sizeof text, kGoldFormat, playerStatus.gold);
    addText(w->x + HEALER_GOLD_X, w->y + HEALER_GOLD_Y, TEXT_LAYER, 0, 0, text, 0, hoverBlinkColor);
    // hoverRow counts from the top of the box, headings included, so row 2 is entry 0. With no row
    // hovered it is -1 and neither branch applies.
    if (hoverRow == HEALER_ALL_ROW) {
        setHintText(healer.healerHealthSum != 0 ? kHintHealAll : kHintNoneHurt);
    } else if (hoverRow >= HEALER_FIRST_ROW && hoverRow < HEALER_ALL_ROW) {
        const HEALER_ENTRY& e = healer.healerEntries[(size_t)(hoverRow - HEALER_FIRST_ROW)];
        if (e.level != 0)
            setHintText(e.health != 0 ? kHintHealOne : kHintNotHurt);
    }
    return 0;
}

}   // namespace

// Title, text rows and label entries are copied, but a label's text and hint remain pointers, so
// those strings must outlive the menu. The openers pass constants.
void openServerMenu(const char* title, int picture, const char* text, const MENU_LABEL* labels, int labelCount)
{
    // An open menu closes; one still opening opens no more.
    if (WINDOW* old = windowSaveTbl[WINDOW_NPC_MENU].window)
        old->flags |= WF_CLOSE;
    // The old window may still run while serverMenu already holds the new request. Its close flag
    // makes handleServerMenuLabels ignore clicks, so a new label cannot be chosen through it.
    dropWindowOpening(WINDOW_NPC_MENU);
    SERVER_MENU& m = serverMenu;
    m = SERVER_MENU{};
    // Remembers which server window type this menu belongs to. Drawing and closing compare it with
    // the type in use to notice that the server has moved on.
    m.type = serverWindowState.serverWindowType;
    m.picture = picture;
    copyTextCut(m.title, title ? title : "", sizeof m.title);
    // Each row asks for wrapped line i of the same text; whatever wraps beyond MENU_ROWS is not
    // shown.
    for (int i = 0; i < MENU_ROWS; i++)
        getWrappedLine(m.rows[(size_t)i].data(), MENU_ROW_SIZE, text ? text : "", i, MENU_ROW_BYTES);
    m.labelCount = std::clamp(labelCount, 0, MENU_LABELS_MAX);
    for (int i = 0; labels && i < m.labelCount; i++)
        m.labels[(size_t)i] = labels[i];
    openWindowAnim(WINDOW_NPC_MENU, 1, OPEN_FX_BAR, nullptr);
}

// Sends the code as escaped decimal text, with 0 in the button's place. A row outside the labels,
// such as the -1 passed after walking away, sends nothing.
void onMenuChoice(int row)
{
    if (row < 0 || row >= serverMenu.labelCount)
        return;
    int code = serverMenu.labels[(size_t)row].code;
    if (code == CODE_NONE)
        return;
    char text[CODE_TEXT_SIZE], escaped[CODE_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%d", code);
    makeEscapeString(text, escaped, sizeof escaped);
    sendWN(netSocket, playerGridX, playerGridY, serverWindowState.serverWindowNo, serverWindowState.serverWindowObj, 0,
           escaped);
}

int updateServerMenu(int input)
{
    WINDOW* w = pCurWindow;
    // The setup call, when the controls exist but hold only the descriptor's values. Everything
    // that depends on the request is applied here.
    if (input == -1) {
        setCurText(NM_TITLE, serverMenu.title);
        // Centres the title and shifts it by 6: a title 100 wide in a window 300 wide starts at
        // 106.
        if (CONTROL* t = curControlAt(NM_TITLE))
            t->x = ((w->w - getTextWidth(serverMenu.title, TITLE_FONT)) >> 1) + TITLE_SHIFT;
        // The picture belongs to the animation control's own task, so graphic and direction are
        // set there, provided the control has one.
        if (CONTROL* p = curControlAt(NM_PICTURE); p && p->data)
            if (ACTION* a = static_cast<CTL_ANIM_DATA*>(p->data)->task) {
                a->animNo = serverMenu.picture;
                a->dir = PICTURE_DIR;
            }
        // The gap below the last label is left out: three labels give 3 * 14 - 2 = 40, the last
        // one covering 28 to 40.
        w->controls[NM_LABELS].h = serverMenu.labelCount * LABEL_STEP - 2;
        // Set only once the new window is set up, so a former window that closes during the
        // opening does not clear the server window type in closeServerMenu.
        serverMenu.active = 1;
        return 1;
    }
    // The test for closing keeps the sound from being repeated on the frames until the window is
    // gone.
    if (!closing(w) && isWalkedAway(DIALOG_WALK_DISTANCE, DIALOG_WALK_DISTANCE)) {
        closeMenu(w);
        onMenuChoice(-1);
    }
    return 1;
}

int drawServerMenu(int input)
{
    WINDOW* w = pCurWindow;
    if (!closing(w) && serverWindowState.serverWindowType != serverMenu.type)
        closeMenu(w);
    drawMenuTexts(w);
    return drawFramedWindow(input);
}

int closeServerMenu()
{
    // The type is cleared only while it is still this menu's. If another type has taken over, that
    // window owns the value and clearing it would close that one.
    if (serverMenu.active == 1 && serverWindowState.serverWindowType == serverMenu.type)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    return 1;
}

int handleServerMenuLabels(int index, int flags)
{
    WINDOW* w = pCurWindow;
    // Once a label has been clicked the close flag is set, so further presses before the window
    // disappears send no second answer.
    if (!(flags & MF_OVER) || closing(w))
        return 0;
    const CONTROL& area = w->controls[index];
    for (int i = 0; i < serverMenu.labelCount; i++) {
        int x0 = w->x + area.x, y0 = w->y + area.y + LABEL_STEP * i;
        if (isMouseInRect(x0, y0, x0 + area.w, y0 + LABEL_H, -1) != 1)
            continue;
        addDispBox(x0 - LABEL_HOVER_MARGIN, y0 - LABEL_HOVER_MARGIN, x0 + area.w + LABEL_HOVER_MARGIN,
                   y0 + LABEL_H + LABEL_HOVER_MARGIN, MENU_PRIO, hoverBlinkColor, 0);
        setHintText(serverMenu.labels[(size_t)i].hint);
        if (flags & MF_LEFT_DOWN) {
            onMenuChoice(i);
            playSe(SE_ANSWERED, WSND_X);
            w->flags |= WF_CLOSE;
            // The step ends now: the server's next window may come before this one is freed.
            if (serverWindowState.serverWindowType == serverMenu.type)
                serverWindowState.serverWindowType = NO_SERVER_WINDOW;
        }
        break;
    }
    return 1;
}

void openHealer(int x, int y, int width, int height, int frameGraphic, int, int windowNo, int objectId,
                const char* text)
{
    // The dialog box is shared, so pictures added for an earlier box have to go before this one
    // opens.
    clearDialogPictures();
    // onMessageReply serves several windows, so the request's window number and object are stored
    // here for it.
    messageWindow = MESSAGE_WINDOW{};
    messageWindow.type = serverWindowState.serverWindowType;
    messageWindow.windowNo = windowNo;
    messageWindow.objectId = objectId;
    messageWindow.numberLine = HEALER_FIRST_ROW;
    readHealerEntries(text ? text : "");

    // Starts out zeroed, so the rows of absent members stay empty strings.
    std::array<DialogRow, HEALER_ROWS> rows{};
    copyTextCut(rows[0].data(), kHealerHead, DIALOG_ROW_SIZE);
    copyTextCut(rows[1].data(), kHealerColumns, DIALOG_ROW_SIZE);
    for (int i = 0; i < HEALER_MEMBERS; i++) {
        const HEALER_ENTRY& e = healer.healerEntries[(size_t)i];
        if (e.level != 0)
            std::snprintf(rows[(size_t)(HEALER_FIRST_ROW + i)].data(), DIALOG_ROW_SIZE, "           %3d  %-16s",
                          e.level, e.name);
    }
    copyTextCut(rows[HEALER_ALL_ROW].data(), kHealerAll, DIALOG_ROW_SIZE);

    DIALOG_BOX b;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    b.frameGraphic = frameGraphic;
    b.buttons = SWB_CANCEL;
    b.lineCount = HEALER_ROWS;
    b.lineHeight = HEALER_ROW_H;
    // Leaves the two heading rows out of the choice; the members and "heal all" can be chosen.
    b.firstChoiceLine = HEALER_FIRST_ROW;
    b.inputMax = getDialogLineBytes(width);
    b.onReply = onMessageReply;
    b.onFrame = drawHealerDetails;
    openDialogBox(b, rows.data());
}

// Clears both states and registers one opener per server window type. The healer has no window of
// its own here and relies on the dialog box being installed as well.
void installServerMenuWindow()
{
    serverMenu = {};
    healer = {};
    installWindowDesc(WINDOW_NPC_MENU, kControls.data(), NM_COUNT, updateServerMenu, drawServerMenu, closeServerMenu);
    setServerWindowOpener(MENU_SHOP, openShopMenu);
    setServerWindowOpener(MENU_SKILLS, openSkillMenu);
    setServerWindowOpener(MENU_EXCHANGE, openExchangeMenu);
    setServerWindowOpener(MENU_HAND_OVER, openHandOverMenu);
    // Adapts the opener's signature: the request brings no position or size, so the fixed healer
    // rectangle and the standard frame are supplied.
    setServerWindowOpener(HEALER_TYPE, [](int b, int n, int o, const char* t) {
        openHealer(HEALER_X, HEALER_Y, HEALER_W, HEALER_H, DIALOG_FRAME, b, n, o, t);
    });
}
