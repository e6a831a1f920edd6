// The trade window's three panes: the bag (items, pets, the gold keypad), the
// own offer and the partner's offer, each with its tabs, pet scroll, counters
// and background.
#pragma once

// Drag kinds of the own offer's entries.
enum TradeDragKind : int {
    DRAG_TRADE_OFFER_ITEM = 6,
    DRAG_TRADE_OFFER_PET = 7,
};

int handleTradeBagPane(int index, int flags);
int handleTradeOfferPane(int index, int flags);
int handleTradePartnerPane(int index, int flags);

// The panes' state as the window opens (the partner's tab and the tip page kept).
void resetTradePanes();
// The partner pane's pet scroll back to its top.
void resetTradePartnerScroll();
// The keypad's keyboard: while the bag pane shows its gold tab a left press
// gives the hidden number field the focus; off that tab the chat line has it.
void focusTradeKeypad(int flags);
// A drag of an offer entry ends with the window.
void cancelTradeDrags();

int isMouseInBox(int x, int y, int w, int h);
void beginTradeOfferItemDrag(int position);
void beginTradeOfferPetDrag(int position);
