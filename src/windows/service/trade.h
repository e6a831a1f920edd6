// The trade window (43): the player's bag, the own offer and the partner's
// offer in three panes; showing the offer slides it over the bag and reveals
// the partner's pane, withdrawing slides it back; confirm, and the close
// that cancels the trade unless the server ended it.
#pragma once

#include <cstdint>

#include "ui/edit.h"
#include "ui/editline.h"

enum TradeControl : int {
    TRW_GOLD_FOCUS = 0,
    TRW_CLOSE = 1,
    TRW_SHOW = 2,
    TRW_CONFIRM = 3,
    TRW_WITHDRAW = 4,
    TRW_KEYPAD = 5,
    TRW_OFFER_THUMB = 6,
    TRW_OFFER_TRACK = 7,
    TRW_OFFER_PANE = 8,
    TRW_BAG_THUMB = 9,
    TRW_BAG_TRACK = 10,
    TRW_BAG_PANE = 11,
    TRW_PARTNER_THUMB = 12,
    TRW_PARTNER_TRACK = 13,
    TRW_PARTNER_PANE = 14,
    TRW_PARTNER_NAME = 15,
    TRW_ARROW = 16,
    TRW_OWN_NAME = 17,
    TRW_BACKGROUND = 18,
    TRW_SIDE = 19,
    TRW_COUNT = 20,
};

// The layouts and the slides between them.
enum TradeSlide : uint8_t {
    TRADE_SLIDE_EDITING = 0,
    TRADE_SLIDE_TO_SHOWN = 1,
    TRADE_SLIDE_BACK = 2,
    TRADE_SLIDE_SHOWN = 3,
};

// What the tooltip shows: an own item slot, a partner item, an own pet slot
// or a partner pet (base plus index); none below 0.
enum TradeTipBase : int {
    TRADE_TIP_NONE = -1,
    TRADE_TIP_PARTNER_ITEM = 200,
    TRADE_TIP_OWN_PET = 300,
    TRADE_TIP_PARTNER_PET = 500,
};

// The panes and their tabs.
enum TradePaneNo : uint8_t {
    TRADE_PANE_BAG = 0,
    TRADE_PANE_OFFER = 1,
    TRADE_PANE_PARTNER = 2,
    TRADE_PANE_NONE = 255,
};
enum TradeTab : uint8_t {
    TRADE_TAB_ITEMS = 0,
    TRADE_TAB_PETS = 1,
    TRADE_TAB_GOLD = 2,
};

struct TRADE_STATE {
    uint8_t tradeSlideState = TRADE_SLIDE_EDITING;
    int8_t tradeSlideStep = 0;
    int tradeTipKey = TRADE_TIP_NONE;
    int8_t tradeTipPage = 0;
    uint8_t tradeTipPane = TRADE_PANE_NONE;
    int tradeTipCell[3] = {-1, -1, -1};
    uint8_t tradeBagTab = TRADE_TAB_ITEMS;
    uint8_t tradeOfferTab = TRADE_TAB_ITEMS;
    uint8_t tradePartnerTab = TRADE_TAB_ITEMS;
    int tradeBagPetScroll = 0;
    int tradeOfferPetScroll = 0;
    int tradePartnerPetScroll = 0;
    // The time of the last confirm press that went out.
    uint32_t tradeConfirmTick = 0;
    // A new trade came while one was open: the window starts over.
    uint8_t tradeRestart = 0;
    // The hidden number field that takes the keypad's typed digits.
    EDIT_FIELD tradeGoldField{};
    EDIT_LINE_DESC tradeGoldEdit{};
};
extern TRADE_STATE tradeState;

// Starts a trade with the partner: both sides afresh, the own side from the
// bag and pets, the window opened.
void startTrade(const char* partnerName);
// The server ended the trade: the window closes without a reply.
void closeTradeWindowByServer();
// The players who may be asked, in the list window; the chosen row sends "TRS".
void askTradeRequest(const char* list);
void chooseTradePartner(int row, const char* name);

// The panes' place and colour word (alpha in the top byte); a pane's scroll
// bar moves and hides with it.
void placeTradePane(int pane, int x, int y);
void showTradePane(int pane, bool shown);
void setTradePaneColour(int pane, uint32_t colour);
uint32_t tradePaneColour(int pane);
// A colour word at half its alpha.
constexpr uint32_t halfAlphaColour(uint32_t colour) { return ((colour >> 25) << 24) | (colour & 0x00FFFFFF); }

int updateTradeWindow(int input);
int drawTradeWindow(int input);
int onTradeWindowClose();

// Starts the trade window's state afresh, installs window 43 and fills the
// net hooks of the trade lines.
void installTradeWindow();
