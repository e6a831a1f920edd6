/*
 * Runs the window in which two players show each other items, pets and gold and then confirm the
 * exchange. startTrade fills tradeData and opens the window, whose first update calls setUp. The
 * buttons send the player's step to the server and change tradeOwnState at once; slide, called
 * from the update, follows that state, moving the offer pane between left and right while the bag
 * and the partner's pane fade in or out. Closing gives the slot locks back and, when the player
 * closed it, cancels the trade. The network side calls in through netHooks.
 */
#include "windows/service/trade.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "core/mapview.h"
#include "core/proc.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tradedata.h"
#include "graphics/displist.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/actionmenu.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/mouse.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "windows/character/amount.h"
#include "windows/character/itemslots.h"
#include "windows/character/petpanel.h"
#include "windows/service/servicewin.h"
#include "windows/service/tradepanes.h"

namespace {

// Texts (cp949).
const char kHintShow[] =
    "\xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xB8\xA6 \xBB\xF3\xB4\xEB\xBF\xA1\xB0\xD4 \xB0\xF8\xB0\xB3\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 트레이드를 상대에게 공개합니다.
const char kHintWithdraw[] =
    "\xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xC0\xC7 \xB0\xF8\xB0\xB3\xB8\xA6 \xC3\xEB\xBC\xD2\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 트레이드의 공개를 취소합니다.
const char kHintConfirm[] =
    "\xC6\xAE\xB7\xB9\xC0\xCC\xB5\xE5\xB8\xA6 \xC8\xAE\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 트레이드를 확정합니다.
const char kArrow[] = "\xA2\xA2";                                                            // ⇔

constexpr int LIST_FIELD = 1024;
constexpr int TROC_CANCEL = 0, TROC_CONFIRM = 1;
constexpr int PANE_Y = 28;
constexpr int PANE_LEFT_X = 15, PANE_RIGHT_X = 287;
constexpr int PANE_W = 273, PANE_H = 280;
constexpr int THUMB_DX = 252, THUMB_DY = 37;
constexpr int THUMB_W = 11, THUMB_H = 14, TRACK_H = 183;
// The step shrinks by one with each move, so the pane slows down. The way is 287 - 15 = 272 pixels
// and 23 + 22 + ... + 1 = 276 covers it; starting at 22 would add up to 253, and the pane would
// not arrive.
constexpr int SLIDE_FIRST_STEP = 23;
constexpr int ALPHA_STEP = 10;
// The top byte is the alpha. Both are white, so a fade between them changes nothing but the alpha.
constexpr uint32_t OPAQUE = 0xFFFFFFFF, CLEAR = 0x00FFFFFF;
constexpr int WALK_DISTANCE = 1;
constexpr int DETAIL_RIGHT_X = 413, DETAIL_MOUSE_SPLIT = 320;
constexpr int NAME_FONT = 1, NAME_COLOR = 10;
// The hidden number field lies above the window.
constexpr int GOLD_FIELD_Y = -100, GOLD_FIELD_BYTES = 10;
constexpr int GOLD_FIELD_LAYER = 3, GOLD_FIELD_FONT = 12, GOLD_FIELD_COLOR = 127;

// The held graphic comes last although its number is the middle one, as in 244361, 244363, 244362.
struct BUTTON_LOOK {
    int normal, over, held;
};
constexpr BUTTON_LOOK kShow{244361, 244363, 244362};
constexpr BUTTON_LOOK kWithdraw{243042, 243044, 243043};
constexpr BUTTON_LOOK kConfirm{244364, 244366, 244365};
constexpr int BACKGROUND = 244360;

// The three panes: their image control, scroll bar and first place.
struct PANE_CONTROLS {
    int pane, thumb, track;
};
// Indexed by the TRADE_PANE_ values, so the order of the rows matters. The handlers and first
// positions in kControls follow the same order.
constexpr std::array<PANE_CONTROLS, 3> kPanes{{
    {TRW_BAG_PANE, TRW_BAG_THUMB, TRW_BAG_TRACK},
    {TRW_OFFER_PANE, TRW_OFFER_THUMB, TRW_OFFER_TRACK},
    {TRW_PARTNER_PANE, TRW_PARTNER_THUMB, TRW_PARTNER_TRACK},
}};

// Declared ahead because the control table below names them before they are defined.
int pressTradeShow(int index, int flags);
int pressTradeConfirm(int index, int flags);
int pressTradeWithdraw(int index, int flags);
int focusTradeGoldEntry(int index, int flags);

constexpr CTL_IMAGE_DATA image(int graphicNo, uint32_t attr = OPAQUE) { return {graphicNo, 0, 0, 0, 0, (int)attr}; }

const std::array<CTL_IMAGE_DATA, TRW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, TRW_COUNT> t{};
    t[TRW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC);
    t[TRW_SHOW] = image(kShow.normal);
    t[TRW_CONFIRM] = image(kConfirm.normal);
    t[TRW_WITHDRAW] = image(kWithdraw.normal);
    // The panes start with graphic 0; their image data is still needed, since its attribute word
    // holds the colour that slide fades.
    for (const PANE_CONTROLS& p : kPanes) {
        t[(size_t)p.thumb] = image(SCROLL_THUMB_GRAPHIC);
        t[(size_t)p.pane] = image(0);
    }
    t[TRW_BACKGROUND] = image(BACKGROUND);
    return t;
}();

constexpr CTL_TEXT_DESC kNameText{NAME_COLOR, NAME_FONT, ""};

const std::array<CONTROL_DESC, TRW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, TRW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto text = [&](int i, int x, int y) { t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, &kNameText, nullptr}; };
    t[TRW_GOLD_FOCUS] = {CTL_EDIT, 0, 0, 567, 339, CTL_ACTIVE, nullptr, focusTradeGoldEntry};
    img(TRW_CLOSE, 547, 9, 11, 11, handleCloseButton);
    // Show covers x 476 to 525 and overlaps both Confirm (446 to 495) and Withdraw (502 to 551),
    // so setButtons has either Show or the other two active.
    img(TRW_SHOW, 476, 309, 49, 17, pressTradeShow);
    img(TRW_CONFIRM, 446, 309, 49, 17, pressTradeConfirm);
    img(TRW_WITHDRAW, 502, 309, 49, 17, pressTradeWithdraw);
    // The bag pane runs the keypad over this area.
    t[TRW_KEYPAD] = {CTL_AREA, 376, 136, 106, 85, CTL_ACTIVE, nullptr, [](int, int) { return 0; }};
    const ControlHandler handlers[3] = {handleTradeBagPane, handleTradeOfferPane, handleTradePartnerPane};
    // The bag's first x is 297, but setUp moves the pane and its scroll bar to 287 in the opening
    // run.
    const int firstX[3] = {PANE_RIGHT_X + 10, PANE_LEFT_X, PANE_LEFT_X};
    for (size_t k = 0; k < kPanes.size(); k++) {
        const PANE_CONTROLS& p = kPanes[k];
        int x = firstX[k];
        img(p.thumb, x + THUMB_DX, PANE_Y + THUMB_DY, THUMB_W, THUMB_H, nullptr);
        t[(size_t)p.track] = {CTL_TRACKER, x + THUMB_DX, PANE_Y + THUMB_DY, THUMB_W,
                              TRACK_H,     CTL_ACTIVE,   nullptr,           trackScrollThumb};
        img(p.pane, x, PANE_Y, PANE_W, PANE_H, handlers[k]);
    }
    text(TRW_PARTNER_NAME, 133, 310);
    text(TRW_ARROW, 281, 310);
    text(TRW_OWN_NAME, 317, 310);
    img(TRW_BACKGROUND, 0, 0, 0, 0, nullptr);
    t[TRW_SIDE] = {CTL_AREA, 571, 7, 18, 78, CTL_ACTIVE, nullptr, nullptr};
    return t;
}();

WINDOW* tradeWindow() { return windowSaveTbl[WINDOW_TRADE].window; }

bool over(int flags) { return (flags & MF_OVER) != 0; }
bool leftPressed(int flags) { return (flags & MF_LEFT_DOWN) != 0; }

// A control of the open trade window, which during its opening run is in the
// open windows' table but not yet in the saved one.
CONTROL* controlOf(int index)
{
    WINDOW* w = findOpenWindow(WINDOW_TRADE);
    return w && index >= 0 && index < w->controlCount ? &w->controls[index] : nullptr;
}

bool validPane(int pane) { return pane >= 0 && pane < (int)kPanes.size(); }

void setButtons(bool editing)
{
    setCurActive(TRW_SHOW, editing);
    setCurActive(TRW_CONFIRM, !editing);
    setCurActive(TRW_WITHDRAW, !editing);
}

int paneX(int pane)
{
    const CONTROL* c = controlOf(kPanes[(size_t)pane].pane);
    return c ? c->x : 0;
}

// The pane's alpha moved by delta within 0-255.
void fadePane(int pane, int delta)
{
    uint32_t c = tradePaneColour(pane);
    // Worked out as a signed number so that it can drop below 0 and be cut there: alpha 5 less 10
    // becomes 0, where an unsigned value would wrap round to a large one.
    int alpha = (int)(c >> 24) + delta;
    alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
    setTradePaneColour(pane, ((uint32_t)alpha << 24) | (c & 0x00FFFFFF));
}

void moveOfferPane(int dx) { placeTradePane(TRADE_PANE_OFFER, paneX(TRADE_PANE_OFFER) + dx, PANE_Y); }

// One step of the pane movement per update. The own state is looked at in the two resting phases
// alone, so a change that comes during a move is taken up after the pane has arrived.
void slide()
{
    TRADE_STATE& s = tradeState;
    switch (s.tradeSlideState) {
    case TRADE_SLIDE_EDITING:
        // Shown and confirmed both count as past editing.
        if (tradeData.tradeOwnState > TRADE_EDITING) {
            s.tradeSlideState = TRADE_SLIDE_TO_SHOWN;
            // The partner's pane comes in at the left, the place the offer pane is leaving, and
            // starts clear so that it can fade in.
            placeTradePane(TRADE_PANE_PARTNER, PANE_LEFT_X, PANE_Y);
            showTradePane(TRADE_PANE_PARTNER, true);
            setTradePaneColour(TRADE_PANE_PARTNER, CLEAR);
            s.tradeSlideStep = SLIDE_FIRST_STEP;
        }
        break;
    case TRADE_SLIDE_TO_SHOWN:
        // Tested before moving, so the pane doesn't overshoot. After twenty moves (23 down to 4)
        // it stands at 15 + 270 = 285, and 285 + 3 passes 287, so the next update ends the slide.
        if (paneX(TRADE_PANE_OFFER) + s.tradeSlideStep >= PANE_RIGHT_X) {
            // The fades have made twenty steps of 10 by now, so the partner's alpha is 200 and the
            // bag's 55. The end values are set outright, and the bag is hidden.
            setTradePaneColour(TRADE_PANE_PARTNER, OPAQUE);
            placeTradePane(TRADE_PANE_OFFER, PANE_RIGHT_X, PANE_Y);
            showTradePane(TRADE_PANE_BAG, false);
            // The buttons change at the end of the slide, so Confirm and Withdraw can't be pressed
            // while the panes still move.
            setButtons(false);
            s.tradeSlideState = TRADE_SLIDE_SHOWN;
        } else {
            moveOfferPane(s.tradeSlideStep);
            s.tradeSlideStep--;
            fadePane(TRADE_PANE_BAG, -ALPHA_STEP);
            fadePane(TRADE_PANE_PARTNER, ALPHA_STEP);
        }
        break;
    case TRADE_SLIDE_SHOWN:
        if (tradeData.tradeOwnState <= TRADE_EDITING) {
            s.tradeSlideState = TRADE_SLIDE_BACK;
            placeTradePane(TRADE_PANE_BAG, PANE_RIGHT_X, PANE_Y);
            showTradePane(TRADE_PANE_BAG, true);
            setTradePaneColour(TRADE_PANE_BAG, CLEAR);
            s.tradeSlideStep = SLIDE_FIRST_STEP;
        }
        break;
    case TRADE_SLIDE_BACK:
        // The same way back: the pane reaches 287 - 270 = 17, and 17 - 3 passes 15.
        if (paneX(TRADE_PANE_OFFER) - s.tradeSlideStep <= PANE_LEFT_X) {
            setTradePaneColour(TRADE_PANE_BAG, OPAQUE);
            placeTradePane(TRADE_PANE_OFFER, PANE_LEFT_X, PANE_Y);
            showTradePane(TRADE_PANE_PARTNER, false);
            setButtons(true);
            s.tradeSlideState = TRADE_SLIDE_EDITING;
        } else {
            moveOfferPane(-s.tradeSlideStep);
            s.tradeSlideStep--;
            fadePane(TRADE_PANE_BAG, ALPHA_STEP);
            fadePane(TRADE_PANE_PARTNER, -ALPHA_STEP);
        }
        break;
    default: break;
    }
}

// Puts the window in its starting order, both in the opening run and when startTrade restarts a
// window that is still open. It therefore sets positions, colours and buttons itself and doesn't
// count on the control table's values.
void setUp()
{
    TRADE_STATE& s = tradeState;
    tradeData.tradePartnerState = TRADE_EDITING;
    tradeData.tradeOwnState = TRADE_EDITING;
    s.tradeSlideState = TRADE_SLIDE_EDITING;
    placeTradePane(TRADE_PANE_BAG, PANE_RIGHT_X, PANE_Y);
    placeTradePane(TRADE_PANE_OFFER, PANE_LEFT_X, PANE_Y);
    placeTradePane(TRADE_PANE_PARTNER, PANE_LEFT_X, PANE_Y);
    for (int p = 0; p < (int)kPanes.size(); p++) {
        // The partner's pane shares its place with the offer pane, so it stays hidden until the
        // offer is shown.
        showTradePane(p, p != TRADE_PANE_PARTNER);
        setTradePaneColour(p, OPAQUE);
    }
    setButtons(true);
    resetTradePanes();
    // The own offer starts empty; the locks of an earlier one went with its close.
    tradeData.tradeItemOffered.fill(0);
    tradeData.tradePetOffered.fill(0);
    // -1 marks an empty offer position, as 0 is a valid index; the two arrays above hold flags and
    // are cleared to 0.
    tradeData.tradeOfferItems.fill(-1);
    tradeData.tradeOfferPets.fill(-1);
    char text[CTL_TEXT_SIZE];
    // The partner's name is padded on the left and the own one on the right, so that both stand
    // close to the arrow between them.
    std::snprintf(text, sizeof text, "%16s", tradeData.tradePartnerName);
    setCurText(TRW_PARTNER_NAME, text);
    setCurText(TRW_ARROW, kArrow);
    std::snprintf(text, sizeof text, "%-16s", playerStatus.name);
    setCurText(TRW_OWN_NAME, text);
    setServerWindowOrigin(playerGridX, playerGridY);
}

// Every offer position emptied, which gives the slot locks back.
void releaseOwnOffer()
{
    for (int p = 0; p < TRADE_ITEM_COUNT; p++)
        removeTradeOfferItem(p);
    for (int p = 0; p < TRADE_PET_COUNT; p++)
        removeTradeOfferPet(p);
    cancelTradeDrags();
}

// Limits how often a confirmation or its withdrawal is sent. The time counts from the later of the
// last action request and the last confirmation, and a press in time starts both anew. A press
// that comes too early changes neither, so repeated clicks don't lengthen the wait.
bool confirmWaitOver()
{
    uint32_t now = plat::getTickCount();
    uint32_t last =
        lastActionRequestTick > tradeState.tradeConfirmTick ? lastActionRequestTick : tradeState.tradeConfirmTick;
    // A press at exactly the interval is still too early. The sum is made in 64 bits, where it
    // can't overflow.
    if ((int64_t)last + ACTION_REQUEST_INTERVAL_MS >= (int64_t)now)
        return false;
    lastActionRequestTick = now;
    tradeState.tradeConfirmTick = now;
    return true;
}

void partnerBackToShown()
{
    // The partner confirmed an offer that is now withdrawn, so that confirmation lapses. The
    // partner's own offer stays shown, and a partner still editing isn't touched.
    if (tradeData.tradePartnerState == TRADE_CONFIRMED)
        tradeData.tradePartnerState = TRADE_SHOWN;
}

int pressTradeShow(int index, int flags)
{
    showCurButton(index, flags, kShow.normal, kShow.over, kShow.held, kHintShow);
    if (!over(flags) || !leftPressed(flags))
        return 0;
    char items[LIST_FIELD + 1], pets[LIST_FIELD + 1];
    // The lists are built from the offer as it stands at the click and go out together with the
    // gold.
    buildTradeOfferLists(items, sizeof items, pets, sizeof pets);
    sendTROP(netSocket, items, pets, tradeData.tradeOwnGold);
    // Set without waiting for an answer; slide sees it in a following update and starts the move.
    tradeData.tradeOwnState = TRADE_SHOWN;
    resetTradePartnerScroll();
    playSe(WSND_MOVE, WSND_X);
    return 1;
}

int pressTradeWithdraw(int index, int flags)
{
    showCurButton(index, flags, kWithdraw.normal, kWithdraw.over, kWithdraw.held, kHintWithdraw);
    if (!over(flags) || !leftPressed(flags))
        return 0;
    sendTRCL(netSocket);
    // Takes the offer back to editing, which sends the panes back and brings the Show button up
    // again once they arrive.
    tradeData.tradeOwnState = TRADE_EDITING;
    partnerBackToShown();
    playSe(WSND_MOVE, WSND_X);
    tradeState.tradeSlideStep = SLIDE_FIRST_STEP;
    return 1;
}

int pressTradeConfirm(int index, int flags)
{
    bool confirmed = tradeData.tradeOwnState == TRADE_CONFIRMED;
    // A confirmed trade keeps the held graphic with and without the mouse over it, so the button
    // looks pressed in.
    int normal = confirmed ? kConfirm.held : kConfirm.normal;
    showCurButton(index, flags, normal, confirmed ? kConfirm.held : kConfirm.over, kConfirm.held, kHintConfirm);
    if (!over(flags) || !leftPressed(flags))
        return 0;
    // Confirming needs both offers on view: the own one shown and not yet confirmed, the partner's
    // past editing. If the partner hasn't shown anything yet, the click ends in the refusal sound
    // below.
    if (tradeData.tradeOwnState == TRADE_SHOWN && tradeData.tradePartnerState > TRADE_EDITING) {
        // A click within the waiting time has no effect and makes no sound.
        if (confirmWaitOver()) {
            sendTROC(netSocket, TROC_CONFIRM);
            tradeData.tradeOwnState = TRADE_CONFIRMED;
            playSe(WSND_PICK, WSND_X);
        }
    } else if (confirmed) {
        if (confirmWaitOver()) {
            // A second click on Confirm doesn't step back to shown: it withdraws the whole offer,
            // as the Withdraw button does.
            sendTRCL(netSocket);
            tradeData.tradeOwnState = TRADE_EDITING;
            partnerBackToShown();
            playSe(WSND_PICK, WSND_X);
        }
    } else {
        playSe(WSND_REFUSE, WSND_X);
    }
    return 1;
}

int focusTradeGoldEntry(int, int flags)
{
    focusTradeKeypad(flags);
    return 0;
}

void drawTip()
{
    const TRADE_STATE& s = tradeState;
    // One number tells both the kind of tip and the index in it: an own item is its plain index,
    // and the other kinds add a base, so TRADE_TIP_OWN_PET + 2 is the player's pet 2. The pet
    // ranges are 100 wide.
    int key = s.tradeTipKey;
    // The pet panel goes to the half of the screen away from the mouse: a mouse at x 100 puts it
    // at 413, one at 400 puts it at 0.
    int detailX = mouse.x < DETAIL_MOUSE_SPLIT ? DETAIL_RIGHT_X : 0;
    if (key >= 0 && key < TRADE_TIP_PARTNER_ITEM)
        showItemTip(key, s.tradeTipPage);
    else if (key >= TRADE_TIP_PARTNER_ITEM && key < TRADE_TIP_OWN_PET)
        showTradeItemTip(PARTNER_SIDE, key - TRADE_TIP_PARTNER_ITEM, s.tradeTipPage);
    else if (key >= TRADE_TIP_OWN_PET && key < TRADE_TIP_OWN_PET + 100)
        showPetDetail(detailX, 0, key - TRADE_TIP_OWN_PET);
    else if (key >= TRADE_TIP_PARTNER_PET && key < TRADE_TIP_PARTNER_PET + 100)
        showTradePetDetail(detailX, 0, PARTNER_SIDE, key - TRADE_TIP_PARTNER_PET);
}

}   // namespace

void placeTradePane(int pane, int x, int y)
{
    if (!validPane(pane))
        return;
    const PANE_CONTROLS& p = kPanes[(size_t)pane];
    CONTROL* c = controlOf(p.pane);
    CONTROL* thumb = controlOf(p.thumb);
    CONTROL* track = controlOf(p.track);
    if (!c || !thumb || !track)
        return;
    // The thumb's distance from the top of its track is the scroll position. It is taken before
    // the move and added back after it, so a thumb 40 pixels down stays 40 pixels down.
    int dy = thumb->y - track->y;
    c->x = x;
    c->y = y;
    track->x = thumb->x = x + THUMB_DX;
    track->y = y + THUMB_DY;
    thumb->y = track->y + dy;
}

void showTradePane(int pane, bool shown)
{
    if (!validPane(pane))
        return;
    const PANE_CONTROLS& p = kPanes[(size_t)pane];
    // The scroll bar goes with its pane; left active, it would still take the mouse for a list
    // that isn't shown.
    for (int i : {p.pane, p.thumb, p.track})
        if (CONTROL* c = controlOf(i))
            c->active = shown ? CTL_ACTIVE : 0;
}

void setTradePaneColour(int pane, uint32_t colour)
{
    if (!validPane(pane))
        return;
    if (CONTROL* c = controlOf(kPanes[(size_t)pane].pane); c && c->data)
        static_cast<CTL_IMAGE_DATA*>(c->data)->attrWord = (int)colour;
}

uint32_t tradePaneColour(int pane)
{
    if (!validPane(pane))
        return OPAQUE;
    const CONTROL* c = controlOf(kPanes[(size_t)pane].pane);
    // Opaque stands in when the window or its image data isn't there, and setTradePaneColour does
    // nothing in that case, so reading and writing back does no harm.
    return c && c->data ? (uint32_t) static_cast<const CTL_IMAGE_DATA*>(c->data)->attrWord : OPAQUE;
}

void startTrade(const char* partnerName)
{
    clearTradeSide(PARTNER_SIDE);
    clearTradeSide(OWN_TRADE_SIDE);
    tradeData.tradePartnerState = TRADE_EDITING;
    tradeData.tradeOwnState = TRADE_EDITING;
    copyItemsToTradeView(OWN_TRADE_SIDE);
    copyPetsToTradeView(OWN_TRADE_SIDE);
    char* name = tradeData.tradePartnerName;
    // A name that is missing or too long is replaced as a whole, not cut.
    if (!partnerName || std::strlen(partnerName) > TRADE_NAME_MAX)
        std::snprintf(name, sizeof tradeData.tradePartnerName, "???");
    else
        std::snprintf(name, sizeof tradeData.tradePartnerName, "%s", partnerName);
    // Left set from an earlier trade, this would make updateTradeWindow close the new window.
    tradeData.tradeClosedByServer = 0;
    // A trade still open gives its offer back and starts over in the open
    // window (closing it here would free it under the window manager).
    if (tradeWindow()) {
        // The locks have to be given back here, because setUp merely overwrites the offer arrays
        // and would lose track of which slots were locked.
        releaseOwnOffer();
        // The next update sees the mark and runs setUp in place of its normal work.
        tradeState.tradeRestart = 1;
        return;
    }
    openWindowAnim(WINDOW_TRADE, 1, 0, nullptr);
}

void closeTradeWindowByServer()
{
    // Set before the window is looked up. updateTradeWindow closes a window that isn't in the
    // saved table yet, and onTradeWindowClose sees that no cancel has to be sent back.
    tradeData.tradeClosedByServer = 1;
    if (WINDOW* w = tradeWindow()) {
        w->flags |= WF_CLOSE;
        playSe(WSND_CLOSE, WSND_X);
    }
}

void chooseTradePartner(int row, const char* name)
{
    // The trade starts on this side as soon as the row is sent, without waiting for a reply.
    sendTRS(netSocket, row);
    startTrade(name);
}

void askTradeRequest(const char* list) { openListSelect(list, chooseTradePartner); }

int updateTradeWindow(int input)
{
    WINDOW* w = pCurWindow;
    // -1 is the opening run. Both cases return before slide, so the panes rest for that update.
    if (input == -1 || tradeState.tradeRestart) {
        tradeState.tradeRestart = 0;
        setUp();
        return 1;
    }
    if (isWalkedAway(WALK_DISTANCE, WALK_DISTANCE) || tradeData.tradeClosedByServer) {
        // Sounds once, in the update that first sets the flag.
        if (!(w->flags & WF_CLOSE))
            playSe(WSND_CLOSE, WSND_X);
        w->flags |= WF_CLOSE;
    }
    slide();
    // Cleared with each normal update, so a tip lasts just as long as something sets the key
    // again.
    tradeState.tradeTipKey = TRADE_TIP_NONE;
    return 1;
}

int drawTradeWindow(int)
{
    drawTip();
    // A confirmed side's pane is drawn at half its alpha.
    const bool halved[2] = {tradeData.tradeOwnState == TRADE_CONFIRMED, tradeData.tradePartnerState == TRADE_CONFIRMED};
    const int panes[2] = {TRADE_PANE_OFFER, TRADE_PANE_PARTNER};
    uint32_t kept[2] = {};
    for (int k = 0; k < 2; k++) {
        // The colours are kept and put back after drawing, because slide reads the alpha from the
        // same place. Halving it for good would go on with each draw, from 255 to about 128, then
        // 64.
        kept[k] = tradePaneColour(panes[k]);
        if (halved[k])
            setTradePaneColour(panes[k], halfAlphaColour(kept[k]));
    }
    drawWindowControls();
    for (int k = 0; k < 2; k++)
        setTradePaneColour(panes[k], kept[k]);
    return 1;
}

int onTradeWindowClose()
{
    closeAmountPopupOf(WINDOW_TRADE);
    // The player's own close cancels the trade; a log-out, a dropped link or
    // a battle ends it on the server's side.
    if (!tradeData.tradeClosedByServer && !loggingOut && !inBattle && !netBroken && procNo == PROC_FIELD)
        sendTROC(netSocket, TROC_CANCEL);
    // Runs whoever closed the window, so no item or pet stays locked after the trade.
    releaseOwnOffer();
    playSe(WSND_CLOSE, WSND_X);
    // Cleared last, as the test for the cancel message above needs it.
    tradeData.tradeClosedByServer = 0;
    return 1;
}

void installTradeWindow()
{
    // The reset comes first because it would wipe the edit line filled in below, whose field
    // pointer leads into the same tradeState.
    tradeState = {};
    EDIT_LINE_DESC& e = tradeState.tradeGoldEdit;
    e.field = &tradeState.tradeGoldField;
    e.y = GOLD_FIELD_Y;
    e.layer = GOLD_FIELD_LAYER;
    e.font = GOLD_FIELD_FONT;
    e.color = GOLD_FIELD_COLOR;
    e.lineCount = 1;
    e.bytesPerLine = GOLD_FIELD_BYTES;
    installWindowDesc(WINDOW_TRADE, kControls.data(), TRW_COUNT, updateTradeWindow, drawTradeWindow,
                      onTradeWindowClose);
    // Incoming trade messages reach the window through these pointers, so the network code needn't
    // know it.
    netHooks.startTrade = startTrade;
    netHooks.closeTradeWindowByServer = closeTradeWindowByServer;
    netHooks.askTradeRequest = askTradeRequest;
    netHooks.copyPetToTradeView = copyPetToTradeView;
}
