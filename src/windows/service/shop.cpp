/*
 * Runs the shop window in six modes: buy, sell, exchange, give, appraise and repair. The
 * registered openers take the request text, and the window's first update lets setUp lay out the
 * controls for shopState.shopMode. Handlers then change quantities in shopRows, the order in
 * shopSelection or the give count, and redraw lines and sums from that shared state. OK fills
 * shopConfirm and raises the panel, whose Yes sends the reply and frees the server window type.
 * The update clears the tooltip key, handlers set it and drawTip reads it, so handlers have to run
 * between the two.
 */
#include "windows/service/shop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/action.h"
#include "core/chardata.h"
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
#include "ui/controls.h"
#include "ui/mouse.h"
#include "ui/textutil.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "windows/character/itemslots.h"
#include "windows/service/servicewin.h"

// What the confirmation panel shows and whom it calls back. fillConfirmation rebuilds it when OK
// is accepted, and handleShopPanel reads it while the panel is up, so later changes to the rows do
// not reach it.
SHOP_CONFIRM shopConfirm;

namespace {

// Texts: cp949, the two marks of the buy and exchange lists GBK.
const char kMarkNoEquip[] = "*\xCF\xD6\xD4\xDA\xCE\xDE\xB7\xA8\xD7\xB0\xB1\xB8";   // *现在无法装备
const char kMarkNoCurrency[] =
    "*\xC4\xE3\xB5\xC4\xCA\xFD\xC1\xBF\xB2\xBB\xB9\xBB\xBC\xD3\xB9\xA4";            // *你的数量不够加工
// The two marks above are drawn with the GBK flag set and this one without it; showMark has to be
// given the flag that fits the text, or the bytes are read in the wrong code page.
const char kMarkNoSale[] = "*\xC6\xC8 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";   // *팔 수 없습니다
const char kDownBuy[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xC7 \xB1\xB8\xC0\xD4\xBC\xF6\xB8\xA6 \xC1\xD9\xC0\xD4\xB4\xCF\xB4\xD9.";   // 이 아이템의 구입수를 줄입니다.
const char kDownSell[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xC7 \xB8\xC5\xB0\xA2\xBC\xF6\xB8\xA6 \xC1\xD9\xC0\xD4\xB4\xCF\xB4\xD9.";   // 이 아이템의 매각수를 줄입니다.
const char kDownItem[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xC1\xD9\xC0\xD4\xB4\xCF\xB4\xD9. ";   // 이 아이템을 줄입니다.
const char kDownGive[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB0\xC7\xB3\xD7\xC1\xD6\xB4\xC2 \xBC\xF6\xB8\xA6 \xC1\xD9\xC0\xD4\xB4\xCF\xB4\xD9. ";   // 이 아이템을 건네주는 수를 줄입니다.
const char kDownNo[] =
    "\xB4\xF5 \xC0\xCC\xBB\xF3 \xC1\xD9\xC0\xCF \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";   // 더 이상 줄일 수 없습니다.
// Differs from kDownNo by the trailing space alone. Buy and sell use the text without it, the
// other four modes this one; kUpNo and kUpNoSp are paired in the same way.
const char kDownNoSp[] =
    "\xB4\xF5 \xC0\xCC\xBB\xF3 \xC1\xD9\xC0\xCF \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 더 이상 줄일 수 없습니다.
const char kUpBuy[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xC7 \xB1\xB8\xC0\xD4\xBC\xF6\xB8\xA6 \xB4\xC3\xB8\xB3\xB4\xCF\xB4\xD9.";   // 이 아이템의 구입수를 늘립니다.
const char kUpSell[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xC7 \xB8\xC5\xB0\xA2\xBC\xF6\xB8\xA6 \xB4\xC3\xB8\xB3\xB4\xCF\xB4\xD9.";   // 이 아이템의 매각수를 늘립니다.
const char kUpItem[] =
    "\xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB4\xC3\xB8\xB3\xB4\xCF\xB4\xD9. ";   // 이 아이템을 늘립니다.
const char kUpGive[] =
    "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB0\xC7\xB3\xD7\xC1\xD6\xB4\xC2 \xBC\xF6\xB8\xA6 \xB4\xC3\xB8\xB3\xB4\xCF\xB4\xD9. ";   // 아이템을 건네주는 수를 늘립니다.
const char kUpNo[] =
    "\xB4\xF5 \xC0\xCC\xBB\xF3 \xB4\xC3\xB8\xB1 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.";   // 더 이상 늘릴 수 없습니다.
const char kUpNoSp[] =
    "\xB4\xF5 \xC0\xCC\xBB\xF3 \xB4\xC3\xB8\xB1 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. ";   // 더 이상 늘릴 수 없습니다.
const char kEntrySell[] =
    "Drag&Drop\xC0\xB8\xB7\xCE, \xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xC7 \xBC\xB1\xC5\xC3\xC0\xBB \xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9.";   // Drag&Drop으로, 이 아이템의 선택을 그만둡니다.
const char kEntryAppraise[] =
    "\xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3\xC0\xB8\xB7\xCE, \xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xC7 \xBC\xB1\xC5\xC3\xC0\xBB \xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9. ";   // 드러그＆드롭으로, 이 아이템의 선택을 그만둡니다.
const char kEntryRepair[] =
    "\xB5\xE5\xB7\xA1\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3\xC0\xB8\xB7\xCE, \xC0\xCC \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xC7 \xBC\xB1\xC5\xC3\xC0\xBB \xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9. ";   // 드래그＆드롭으로, 이 아이템의 선택을 그만둡니다.
const char kBagSell[] =
    "Drag&Drop\xC0\xB8\xB7\xCE \xC6\xC4\xB0\xED \xBD\xCD\xC0\xBA \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xBC\xB1\xC5\xC3\xC7\xD5\xB4\xCF\xB4\xD9.";   // Drag&Drop으로 파고 싶은 아이템을 선택합니다.
const char kBagAppraise[] =
    "\xB5\xE5\xB7\xAF\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3\xC0\xB8\xB7\xCE \xB0\xA8\xC1\xA4\xC7\xCF\xB0\xED \xBD\xCD\xC0\xBA \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xBC\xB1\xC5\xC3\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 드러그＆드롭으로 감정하고 싶은 아이템을 선택합니다.
const char kBagRepair[] =
    "\xB5\xE5\xB7\xA1\xB1\xD7\xA3\xA6\xB5\xE5\xB7\xD3\xC0\xB8\xB7\xCE \xBC\xF6\xB8\xAE\xC7\xCF\xB0\xED \xBD\xCD\xC0\xBA \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xBC\xB1\xC5\xC3\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 드래그＆드롭으로 수리하고 싶은 아이템을 선택합니다.
const char kDropSell[] =
    "\xBF\xA9\xB1\xE2\xBF\xA1 \xB5\xE5\xB7\xD3\xC7\xD8\xBC\xAD, \xC6\xC8\xB0\xED \xBD\xCD\xC0\xBA \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xBC\xB1\xC5\xC3\xC7\xD5\xB4\xCF\xB4\xD9.";   // 여기에 드롭해서, 팔고 싶은 아이템을 선택합니다.
const char kDropAppraise[] =
    "\xBF\xA9\xB1\xE2\xBF\xA1 \xB5\xE5\xB7\xD3 \xC7\xCF\xB4\xC2 \xC0\xCF\xB7\xCE, \xB0\xA8\xC1\xA4\xC7\xCF\xB0\xED \xBD\xCD\xC0\xBA \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xBC\xB1\xC5\xC3\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 여기에 드롭 하는 일로, 감정하고 싶은 아이템을 선택합니다.
const char kDropRepair[] =
    "\xBF\xA9\xB1\xE2\xBF\xA1 \xB5\xE5\xB7\xD3 \xC7\xCF\xB4\xC2 \xC0\xCF\xB7\xCE, \xBC\xF6\xB8\xAE\xC7\xCF\xB0\xED \xBD\xCD\xC0\xBA \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xBC\xB1\xC5\xC3\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 여기에 드롭 하는 일로, 수리하고 싶은 아이템을 선택합니다.
const char kAllSell[] =
    "\xC6\xC8\xB8\xAE\xB4\xC2 \xB0\xCD \xB8\xF0\xB5\xCE\xB8\xA6 \xB5\xEE\xB7\xCF\xC7\xD5\xB4\xCF\xB4\xD9";   // 팔리는 것 모두를 등록합니다
const char kAllAppraise[] =
    "\xB0\xA8\xC1\xA4\xC7\xD2 \xBC\xF6 \xC0\xD6\xB4\xC2 \xB0\xCD \xB8\xF0\xB5\xCE\xB8\xA6 \xB5\xEE\xB7\xCF\xC7\xD5\xB4\xCF\xB4\xD9";   // 감정할 수 있는 것 모두를 등록합니다
const char kAllRepair[] =
    "\xBC\xF6\xB8\xAE\xC7\xD2 \xBC\xF6 \xC0\xD6\xB4\xC2 \xB0\xCD \xB8\xF0\xB5\xCE\xB8\xA6 \xB5\xEE\xB7\xCF\xC7\xD5\xB4\xCF\xB4\xD9";   // 수리할 수 있는 것 모두를 등록합니다
const char kAllNone[] =
    "\xB5\xEE\xB7\xCF\xC7\xD2 \xBC\xF6 \xC0\xD6\xB4\xC2 \xB0\xCD\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";   // 등록할 수 있는 것이 없습니다
const char kOkBuy[] =
    "\xC1\xF6\xC1\xA4\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB1\xB8\xC0\xD4\xC7\xD5\xB4\xCF\xB4\xD9.";   // 지정하고 있는 아이템을 구입합니다.
const char kOkSell[] =
    "\xC1\xF6\xC1\xA4\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xC6\xCB\xB4\xCF\xB4\xD9.";   // 지정하고 있는 아이템을 팝니다.
const char kOkExchange[] =
    "\xC1\xF6\xC1\xA4\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB1\xB3\xC8\xAF\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 지정하고 있는 아이템을 교환합니다.
const char kOkAppraise[] =
    "\xC1\xF6\xC1\xA4\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xB0\xA8\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 지정하고 있는 아이템을 감정합니다.
const char kOkRepair[] =
    "\xC1\xF6\xC1\xA4\xC7\xCF\xB0\xED \xC0\xD6\xB4\xC2 \xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBB \xBC\xF6\xB8\xAE\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 지정하고 있는 아이템을 수리합니다.
const char kCancelBuy[] = "\xB1\xB8\xC0\xD4\xC0\xBB \xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9.";   // 구입을 그만둡니다.
const char kCancelSell[] = "\xC6\xC8\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";   // 팔지 않습니다.
const char kCancelExchange[] =
    "\xB1\xB3\xC8\xAF\xC0\xBB \xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9. ";   // 교환을 그만둡니다.
const char kCancelAppraise[] =
    "\xB0\xA8\xC1\xA4\xC0\xBB \xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9. ";   // 감정을 그만둡니다.
const char kCancelRepair[] =
    "\xBC\xF6\xB8\xAE\xB8\xA6 \xB1\xD7\xB8\xB8\xB5\xD3\xB4\xCF\xB4\xD9. ";   // 수리를 그만둡니다.
const char kHeadBuy[] =
    "\xBC\xD2\xC1\xF6\xB1\xDD           G    \xB1\xB8\xC0\xD4 \xB1\xDD\xBE\xD7           G";   // 소지금           G    구입 금액           G
const char kHeadSell[] =
    "\xBC\xD2\xC1\xF6\xB1\xDD           G    \xB8\xC5\xB0\xA2 \xB1\xDD\xBE\xD7           G";   // 소지금           G    매각 금액           G
// The one header that is a printf format: fillConfirmation puts the currency's name into the
// 24-column field. The other modes' headers are copied as they are.
const char kHeadExchange[] = "%-24s    \xB0\xB3\xB1\xB3\xC8\xAF \xB8\xEE \xB0\xB3";   // %-24s    개교환 몇 개
const char kHeadGive[] =
    "\xBC\xD2\xC1\xF6          \xB0\xB3    \xB0\xC7\xB3\xD7\xC1\xD6\xB4\xC2 \xB0\xB3\xBC\xF6           \xB0\xB3";   // 소지          개    건네주는 개수           개
const char kHeadAppraise[] =
    "\xBC\xD2\xC1\xF6\xB1\xDD           G    \xB0\xA8\xC1\xA4 \xB1\xDD\xBE\xD7           G";   // 소지금           G    감정 금액           G
// Holds a bare percent sign followed by blanks and a G, which printf would take for a conversion
// with a missing argument. It has to go through copyTextCut, as it does in fillConfirmation.
const char kHeadRepair[] =
    "\xBC\xD2\xC1\xF6\xB1\xDD           G    \xBC\xF6\xB8\xAE \xB1\xDD\xBE\xD7%           G";   // 소지금           G    수리 금액%           G
const char kAskBuy[] =
    "\xC0\xCC\xBB\xF3\xC0\xBB \xB1\xB8\xC0\xD4\xC7\xD5\xB4\xCF\xB4\xD9. \xC1\xC1\xBD\xC0\xB4\xCF\xB1\xEE? ";   // 이상을 구입합니다. 좋습니까?
const char kAskSell[] =
    "\xC0\xCC\xBB\xF3\xC0\xBB \xB8\xC5\xB0\xA2\xC7\xD5\xB4\xCF\xB4\xD9. \xC1\xC1\xBD\xC0\xB4\xCF\xB1\xEE? ";   // 이상을 매각합니다. 좋습니까?
const char kAskExchange[] =
    "\xC0\xCC\xBB\xF3\xC0\xBB \xB1\xB3\xC8\xAF\xC7\xD5\xB4\xCF\xB4\xD9. \xC1\xC1\xBD\xC0\xB4\xCF\xB1\xEE? ";   // 이상을 교환합니다. 좋습니까?
const char kAskGive[] =
    "\xC0\xCC\xBB\xF3\xC0\xBB \xB0\xC7\xB3\xD7\xC1\xDD\xB4\xCF\xB4\xD9. \xC1\xC1\xBD\xC0\xB4\xCF\xB1\xEE? ";   // 이상을 건네줍니다. 좋습니까?
const char kAskAppraise[] =
    "\xC0\xCC\xBB\xF3\xC0\xBB \xB0\xA8\xC1\xA4\xC7\xD5\xB4\xCF\xB4\xD9. \xC1\xC1\xBD\xC0\xB4\xCF\xB1\xEE? ";   // 이상을 감정합니다. 좋습니까?
const char kAskRepair[] =
    "\xC0\xCC\xBB\xF3\xC0\xBB \xBC\xF6\xB8\xAE\xC7\xD5\xB4\xCF\xB4\xD9. \xC1\xC1\xBD\xC0\xB4\xCF\xB1\xEE? ";   // 이상을 수리합니다. 좋습니까?
const char kYesBuy[] = "\xB1\xB8\xC0\xD4\xC7\xD5\xB4\xCF\xB4\xD9. ";                           // 구입합니다.
const char kNoBuy[] = "\xB1\xB8\xC0\xD4\xC0\xBB \xC3\xEB\xBC\xD2\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 구입을 취소합니다.
const char kYesSell[] = "\xC6\xCB\xB4\xCF\xB4\xD9.";                                           // 팝니다.
const char kNoSell[] = "\xC6\xC8\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9..";                  // 팔지 않습니다..
const char kYesExchange[] = "\xB1\xB3\xC8\xAF\xC7\xD5\xB4\xCF\xB4\xD9. ";                      // 교환합니다.
const char kNoExchange[] =
    "\xB1\xB3\xC8\xAF\xC0\xBB \xC3\xEB\xBC\xD2\xC7\xD5\xB4\xCF\xB4\xD9. ";          // 교환을 취소합니다.
const char kYesAppraise[] = "\xB0\xA8\xC1\xA4\xC0\xBB \xC7\xD5\xB4\xCF\xB4\xD9.";   // 감정을 합니다.
const char kNoAppraise[] =
    "\xB0\xA8\xC1\xA4\xC0\xBB \xC7\xCF\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";   // 감정을 하지 않습니다.
const char kYesRepair[] = "\xBC\xF6\xB8\xAE\xC7\xD5\xB4\xCF\xB4\xD9. ";              // 수리합니다.
const char kNoRepair[] = "\xBC\xF6\xB8\xAE\xB8\xA6 \xC3\xEB\xBC\xD2\xC7\xD5\xB4\xCF\xB4\xD9. ";   // 수리를 취소합니다.
const char kTimes[] = "\xA1\xBF";                                                                 // ×
// The two ways the panel writes an amount: 3 bundles of 20 units appear as 20 × 3, and 3 pieces
// without a unit count as × 3. drawConfirmEntries takes the second form when unitCount is 0.
const char kCountUnits[] = "%2d \xA1\xBF %2d";                                                    // %2d × %2d
const char kCountPieces[] = "\xA1\xBF %2d";                                                       // × %2d

constexpr int TEXT_LAYER = 3;
constexpr int LINE_FONT = 8;
constexpr uint8_t TITLE_FONT = 8, TITLE_COLOR = 127;
constexpr int DIGIT_SIZE = 3;
constexpr int LINE_STEP = 55;
constexpr int NAME_LINE_BYTES = 20;
constexpr int NAME_TEXT_SIZE = 100;
constexpr int KEEPER_DIR = 5;
constexpr int CELL_PRIO = 223;
constexpr int DRAG_PRIO = 230;
constexpr int PANEL_PRIO = 226;
// A cell is 48 pixels wide and the bag's cells lie 50 apart, starting 2 pixels in. Five columns
// therefore end at 2 + 4 * 50 + 48 = 250, inside the bag area's width of 252.
constexpr int CELL_SIZE = 48, CELL_HALF = 24, CELL_STEP = 50, CELL_INSET = 2;
constexpr int SOURCE_BOX_COLOR = 254;
constexpr int REGISTERED_BOX_COLOR = 256;
constexpr int NOT_OFFERED_MARK = 23040;
constexpr int BAG_COLUMNS = 5;
constexpr int COUNT_DX = -3, COUNT_DY = 7;
constexpr int LIST_DROP_INSET = 3;
constexpr int MESSAGE_X = 298, MESSAGE_Y = 50, MESSAGE_STEP = 10;
constexpr int TIMES_DX = 1, TIMES_DY = 31;
constexpr int FRAME_TILE_W = 74, FRAME_TILE_H = 54;
constexpr int PANEL_FRAME = 245300;
constexpr int PANEL_X = 0, PANEL_Y = 35, PANEL_W = 640, PANEL_H = 383;
constexpr uint32_t HALF_WHITE = 0x80FFFFFF;
constexpr int TIP_PAGE_COUNT = 2;
constexpr int WALK_DISTANCE = 2;

// The three graphics of a button. handleOk and handleRegisterAll also use the held one as the look
// of a button that has nothing to act on.
struct SHOP_LOOK {
    int normal, over, held;
};

// Text and digit colours.
enum ShopColor : int {
    COLOR_PLAIN = 0,
    COLOR_HAN = 1,
    COLOR_MARK = 4,
    COLOR_KOK = 5,
    COLOR_NO_SALE = 6,
    // The price colour of an exchange row that the held currency does not cover, and of a selected
    // row whose quantity is 0.
    COLOR_SHORT = 7,
    COLOR_COUNT = 11,
};
constexpr int DIGIT_OVER_GOLD = 6;
constexpr int DIGIT_CONFIRM = 4;

// Graphics.
constexpr int LIST_BACK = 244381, LIST_BACK_EXCHANGE = 244388;
// The label graphic of a list line. setUp swaps it, together with the list's background, for the
// exchange look in the exchange and give modes.
constexpr int LINE_LABEL = 244382, LINE_LABEL_EXCHANGE = 244389;
constexpr int CONFIRM_CELL = 243139;
constexpr SHOP_LOOK kUp{243090, 243092, 243091};
constexpr SHOP_LOOK kDown{243093, 243095, 243094};
constexpr SHOP_LOOK kPageUp{243030, 243032, 243031};
constexpr SHOP_LOOK kPageDown{243033, 243035, 243034};
constexpr SHOP_LOOK kMinus{243006, 243008, 243007};
constexpr SHOP_LOOK kPlus{243003, 243005, 243004};
constexpr SHOP_LOOK kRegisterAll{243203, 243205, 243204};
constexpr SHOP_LOOK kOk{243048, 243050, 243049};
constexpr SHOP_LOOK kCancel{245320, 245322, 245321};
constexpr SHOP_LOOK kYes{245323, 245325, 245324};
constexpr SHOP_LOOK kNo{245326, 245328, 245327};
constexpr int YES_X = 108, NO_X = 471, ANSWER_Y = 381, ANSWER_W = 66, ANSWER_H = 17;

// The confirmation panel's cells and texts (screen positions).
constexpr int ENTRY_X = 18, ENTRY_DX = 152, ENTRY_Y = 71, ENTRY_DY = 65, ENTRY_ROWS = 5;
constexpr int ENTRY_COUNT_DX = 57, ENTRY_COUNT_DY = 9, ENTRY_NAME_DY = 26;
constexpr int PANEL_LAYER = 4, PANEL_FONT = 12;
constexpr int HEADER_X = 190, HEADER_Y = 377, QUESTION_Y = 393;
// The numbers are drawn at NUMBER_Y + NUMBER_DY, that is at 343 + 35 = 378, one pixel below the
// header text at 377.
constexpr int NUMBER_Y = 343, NUMBER_DY = 35;
constexpr int GOLD_X = 283, TOTAL_X = 433, HELD_X = 354, CURRENCY_X = 450, CURRENCY_X_SHORT = 438;
constexpr int CURRENCY_SHORT_BELOW = 1000;

// The texts of each mode, by ShopMode.
struct MODE_TEXTS {
    // down and up are the hints of the minus and plus buttons; cannotDown and cannotUp replace
    // them when the step is not possible.
    const char* down;
    const char* cannotDown;
    const char* up;
    const char* cannotUp;
    const char* entry;   // sell, appraise, repair
    // bag is the hint over the bag's cells, drop the one over the list's background and all the
    // one of the register-all button. They are shown in the selection modes and left empty for
    // buy, exchange and give.
    const char* bag;
    const char* drop;
    const char* all;
    const char* ok;
    const char* cancel;
    const char* header;
    const char* ask;
    const char* yes;
    const char* no;
};
// Indexed by ShopMode, so the rows have to stand in the order of that enum. The static_assert
// below compares the number of rows alone: two rows swapped would still compile and give one mode
// the texts of another. Give borrows the OK, cancel, yes and no hints of the exchange.
const MODE_TEXTS kModeTexts[] = {
    {kDownBuy, kDownNo, kUpBuy, kUpNo, "", "", "", "", kOkBuy, kCancelBuy, kHeadBuy, kAskBuy, kYesBuy, kNoBuy},
    {kDownSell, kDownNo, kUpSell, kUpNo, kEntrySell, kBagSell, kDropSell, kAllSell, kOkSell, kCancelSell, kHeadSell,
     kAskSell, kYesSell, kNoSell},
    {kDownItem, kDownNoSp, kUpItem, kUpNoSp, "", "", "", "", kOkExchange, kCancelExchange, kHeadExchange, kAskExchange,
     kYesExchange, kNoExchange},
    {kDownGive, kDownNoSp, kUpGive, kUpNoSp, "", "", "", "", kOkExchange, kCancelExchange, kHeadGive, kAskGive,
     kYesExchange, kNoExchange},
    {kDownItem, kDownNoSp, kUpItem, kUpNoSp, kEntryAppraise, kBagAppraise, kDropAppraise, kAllAppraise, kOkAppraise,
     kCancelAppraise, kHeadAppraise, kAskAppraise, kYesAppraise, kNoAppraise},
    {kDownItem, kDownNoSp, kUpItem, kUpNoSp, kEntryRepair, kBagRepair, kDropRepair, kAllRepair, kOkRepair,
     kCancelRepair, kHeadRepair, kAskRepair, kYesRepair, kNoRepair},
};
static_assert(std::size(kModeTexts) == SHOP_REPAIR + 1);

// A mode beyond SHOP_REPAIR falls back to the repair texts instead of reading past the table; a
// negative one becomes a huge size_t and ends there too.
const MODE_TEXTS& modeTexts() { return kModeTexts[std::min<size_t>(shopState.shopMode, SHOP_REPAIR)]; }

int handleShopPanel(int index, int flags);
int handleOk(int index, int flags);
int handleCancel(int index, int flags);
int handleRegisterAll(int index, int flags);
int handleTrack(int index, int flags);
int handleUp(int index, int flags);
int handleDown(int index, int flags);
int handlePageUp(int index, int flags);
int handlePageDown(int index, int flags);
int handleWheel(int index, int flags);
int handleMinus(int index, int flags);
int handlePlus(int index, int flags);
int handleCell(int index, int flags);
int handleBag(int index, int flags);
int handleListBack(int index, int flags);

constexpr CTL_IMAGE_DATA image(int graphicNo) { return {graphicNo, 0, 0, 0, 0, -1}; }

// Filled by control number rather than by position, so the entries do not depend on the order in
// which they are written here. These are the graphics the controls start with; the button handlers
// and setUp change them later.
const std::array<CTL_IMAGE_DATA, SHW_COUNT> kImages = [] {
    std::array<CTL_IMAGE_DATA, SHW_COUNT> t{};
    t[SHW_CLOSE] = image(CLOSE_BUTTON_GRAPHIC);
    t[SHW_OK] = image(kOk.normal);
    t[SHW_CANCEL] = image(kCancel.normal);
    t[SHW_REGISTER_ALL] = image(kRegisterAll.normal);
    t[SHW_THUMB] = image(SCROLL_THUMB_GRAPHIC);
    t[SHW_UP] = image(kUp.normal);
    t[SHW_DOWN] = image(kDown.normal);
    t[SHW_PAGE_UP] = image(kPageUp.normal);
    t[SHW_PAGE_DOWN] = image(kPageDown.normal);
    for (int i = 0; i < SHOP_LINES_SHOWN; i++) {
        t[(size_t)(SHW_MINUS + i)] = image(kMinus.normal);
        t[(size_t)(SHW_PLUS + i)] = image(kPlus.normal);
        t[(size_t)(SHW_LABEL + i)] = image(LINE_LABEL);
    }
    t[SHW_LIST_BACK] = image(LIST_BACK);
    t[SHW_PICTURE] = image(244380);
    return t;
}();

constexpr CTL_TEXT_DESC kTitle{TITLE_COLOR, TITLE_FONT, ""};
constexpr CTL_TEXT_DESC kLineText{0, LINE_FONT, ""};
constexpr CTL_ANIM_DESC kKeeper{0, 0};

// The digit controls do not own their text: they point into buffers of shopState, and setDigits
// and clearDigits write through that pointer. Each buffer has to hold SHOP_NUMBER_TEXT_SIZE bytes,
// and shopState has to stay at its address, which assigning a fresh value in installShopWindow
// respects.
const std::array<CTL_DIGITS_DATA, SHW_COUNT> kDigits = [] {
    std::array<CTL_DIGITS_DATA, SHW_COUNT> t{};
    auto digits = [](const char* text) { return CTL_DIGITS_DATA{text, 0, DIGIT_SIZE, NUMTEXT_RIGHT}; };
    t[SHW_NUMBER_A] = digits(shopState.numberAText);
    t[SHW_NUMBER_B] = digits(shopState.numberBText);
    t[SHW_GOLD] = digits(shopState.goldText);
    for (int i = 0; i < SHOP_LINES_SHOWN; i++) {
        t[(size_t)(SHW_PRICE + i)] = digits(shopState.priceText[(size_t)i].data());
        t[(size_t)(SHW_QUANTITY + i)] = digits(shopState.quantityText[(size_t)i].data());
    }
    return t;
}();

// Lays out the window by control number. The lambdas tie an image or digit control to the entry of
// the same number in kImages or kDigits, so a control added here as one of these needs its entry
// there as well. Positions are relative to the window.
const std::array<CONTROL_DESC, SHW_COUNT> kControls = [] {
    std::array<CONTROL_DESC, SHW_COUNT> t{};
    auto img = [&](int i, int x, int y, int w, int h, ControlHandler handler) {
        t[(size_t)i] = {CTL_IMAGE, x, y, w, h, CTL_ACTIVE, &kImages[(size_t)i], handler};
    };
    auto digits = [&](int i, int x, int y) {
        t[(size_t)i] = {CTL_DIGITS, x, y, 0, 0, CTL_ACTIVE, &kDigits[(size_t)i], nullptr};
    };
    auto text = [&](int i, int x, int y, const CTL_TEXT_DESC* d) {
        t[(size_t)i] = {CTL_TEXT, x, y, 0, 0, CTL_ACTIVE, d, nullptr};
    };
    // Starts without CTL_ACTIVE, unlike the other controls: the panel exists from the beginning
    // but takes no part until handleOk switches it on.
    t[SHW_CONFIRM_PANEL] = {CTL_AREA, 0, 0, PANEL_W, PANEL_H, 0, nullptr, handleShopPanel};
    img(SHW_CLOSE, 528, 9, 11, 11, handleCloseButton);
    img(SHW_OK, 294, 333, 66, 17, handleOk);
    img(SHW_CANCEL, 467, 333, 66, 17, handleCancel);
    img(SHW_REGISTER_ALL, 371, 333, 25, 19, handleRegisterAll);
    text(SHW_TITLE, 412, 44, &kTitle);
    digits(SHW_NUMBER_A, 124, 37);
    digits(SHW_NUMBER_B, 255, 37);
    digits(SHW_GOLD, 389, 30);
    t[SHW_KEEPER] = {CTL_ANIM, 508, 105, 0, 0, CTL_ACTIVE, &kKeeper, nullptr};
    img(SHW_THUMB, 267, 85, 11, 14, nullptr);
    t[SHW_TRACK] = {CTL_TRACKER, 267, 85, 11, 243, CTL_ACTIVE, nullptr, handleTrack};
    img(SHW_UP, 267, 75, 11, 11, handleUp);
    img(SHW_DOWN, 267, 327, 11, 11, handleDown);
    img(SHW_PAGE_UP, 226, 55, 18, 18, handlePageUp);
    img(SHW_PAGE_DOWN, 246, 55, 18, 18, handlePageDown);
    t[SHW_LIST] = {CTL_AREA, 15, 28, 274, 325, CTL_ACTIVE, nullptr, handleWheel};
    for (int i = 0; i < SHOP_LINES_SHOWN; i++) {
        // The controls of one line share this offset. The third line (i = 2) lies 110 pixels below
        // the first, so its minus button stands at y = 200 and its cell at y = 183.
        int dy = LINE_STEP * i;
        text(SHW_NAME1 + i, 154, 90 + dy, &kLineText);
        text(SHW_NAME2 + i, 154, 102 + dy, &kLineText);
        text(SHW_MARK + i, 154, 120 + dy, &kLineText);
        digits(SHW_PRICE + i, 129, 108 + dy);
        digits(SHW_QUANTITY + i, 132, 90 + dy);
        img(SHW_MINUS + i, 80, 90 + dy, 11, 11, handleMinus);
        img(SHW_PLUS + i, 95, 90 + dy, 11, 11, handlePlus);
        t[(size_t)(SHW_CELL + i)] = {CTL_AREA, 27, 73 + dy, CELL_SIZE, CELL_SIZE, CTL_ACTIVE, nullptr, handleCell};
        img(SHW_LABEL + i, 27, 70 + dy, 40, 11, nullptr);
    }
    t[SHW_BAG] = {CTL_AREA, 290, 125, 252, 202, CTL_ACTIVE, nullptr, handleBag};
    img(SHW_LIST_BACK, 15, 28, 274, 325, handleListBack);
    img(SHW_PICTURE, 0, 0, 0, 0, nullptr);
    t[SHW_SIDE] = {CTL_AREA, 552, 5, 18, 80, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();

// Null while no shop window exists, so code that may run outside the window's own handlers
// (closeShop, the drag callback) has to test it.
WINDOW* shopWindow() { return windowSaveTbl[WINDOW_SHOP].window; }

bool leftPressed(int flags) { return (flags & MF_LEFT_DOWN) != 0; }
bool rightPressed(int flags) { return (flags & MF_RIGHT_DOWN) != 0; }
bool over(int flags) { return (flags & MF_OVER) != 0; }

// The highest scroll top that still fills the lines. It is 0 or negative when everything fits (two
// rows fewer than lines give -2), so callers compare it with 0 or clamp it before using it as a
// position.
int scrollMax() { return shopState.shopRowCount - SHOP_LINES_SHOWN; }

// Text and colour can be set apart from each other: a null format leaves the text alone, a
// negative colour leaves the colour alone. A control that is missing or is not a digit control is
// passed over silently.
void setDigits(int index, const char* format, int value, int color)
{
    CONTROL* c = curControlAt(index);
    if (!c || c->type != CTL_DIGITS || !c->data)
        return;
    auto* d = static_cast<CTL_DIGITS_DATA*>(c->data);
    if (format)
        std::snprintf(const_cast<char*>(d->text), SHOP_NUMBER_TEXT_SIZE, format, value);
    if (color >= 0)
        d->color = (uint8_t)color;
}

void clearDigits(int index)
{
    if (CONTROL* c = curControlAt(index); c && c->type == CTL_DIGITS && c->data)
        const_cast<char*>(static_cast<CTL_DIGITS_DATA*>(c->data)->text)[0] = '\0';
}

// Colour and code page are written along with the text, since a control keeps its last ones. A
// mark line that last showed a GBK text goes back to cp949 through the default argument.
void setText(int index, const char* text, int color, bool gbk = false)
{
    setCurText(index, text);
    if (CTL_TEXT_DATA* d = curTextData(index)) {
        d->color = (uint8_t)color;
        d->gbk = gbk ? 1 : 0;
    }
}

// The name a row shows and its colour.
int rowName(const SHOP_ROW& r, char (&out)[NAME_TEXT_SIZE])
{
    // The KOK flag is tested before HAN and shows secondName without a count. For other rows a
    // shownCount above 1 follows the name in brackets: Herb with 3 becomes Herb(3). out is a
    // reference to the whole array, so sizeof gives its 100 bytes and not the size of a pointer.
    if (r.flags & ITEM_FLAG_KOK) {
        std::snprintf(out, sizeof out, "%s", r.secondName);
        return COLOR_KOK;
    }
    if (r.shownCount > 1)
        std::snprintf(out, sizeof out, "%s(%d)", r.name, r.shownCount);
    else
        std::snprintf(out, sizeof out, "%s", r.name);
    return (r.flags & ITEM_FLAG_HAN) ? COLOR_HAN : COLOR_PLAIN;
}

// A name over two lines: a long one breaks at byte 20, or 19 where byte 20
// ends a two-byte character.
void showName(int line, const char* name, int color, const char* shortSecond)
{
    size_t len = std::strlen(name);
    // Up to 20 bytes fit on the first line. The second line is still written, with shortSecond, so
    // that the tail of a longer name shown there before does not stay behind.
    if (len <= (size_t)NAME_LINE_BYTES) {
        setText(SHW_NAME1 + line, name, color);
        setText(SHW_NAME2 + line, shortSecond, color);
        return;
    }
    // Take one ASCII letter followed by twelve two-byte characters, 25 bytes. Offset 20 is the
    // second byte of the tenth of them, so the cut falls at 19: nine characters stay on the first
    // line and three go to the second. A cut at 20 would tear the tenth in two.
    int cut = getCharPosKind(name, NAME_LINE_BYTES) == CHAR_POS_TRAIL ? NAME_LINE_BYTES - 1 : NAME_LINE_BYTES;
    char first[NAME_TEXT_SIZE];
    std::snprintf(first, sizeof first, "%.*s", cut, name);
    setText(SHW_NAME1 + line, first, color);
    setText(SHW_NAME2 + line, name + cut, color);
}

// Empties the price, both name lines and the mark. Quantity and the minus and plus buttons are not
// touched: they belong to the count functions, which is why a scroll has to redraw rows and counts
// together.
void clearLine(int line)
{
    clearDigits(SHW_PRICE + line);
    setText(SHW_NAME1 + line, "", COLOR_PLAIN);
    setText(SHW_NAME2 + line, "", COLOR_PLAIN);
    setCurActive(SHW_MARK + line, false);
}

void showMark(int line, const char* text, int color, bool gbk)
{
    setText(SHW_MARK + line, text, color, gbk);
    setCurActive(SHW_MARK + line, true);
}

// A row on a line: its price and name; the price's colour.
void fillRowLine(int line, const SHOP_ROW& r)
{
    // The colour is left at what the control had last, so the paint step of drawRowLines has to
    // set the price's colour in both of its branches, or a row would inherit that of the row shown
    // here before.
    setDigits(SHW_PRICE + line, "%10d", r.price, -1);
    char name[NAME_TEXT_SIZE];
    int color = rowName(r, name);
    showName(line, name, color, "");
}

// No range check: the result can lie past the end of the list. In the buy and exchange modes it is
// an index into shopRows, in the selection modes a position in shopSelection, and the two wrappers
// below test it accordingly.
int rowAtLine(int line) { return shopState.shopScrollTop + line; }

// The selection entry at a line; -1 none.
int entryAtLine(int line)
{
    int p = rowAtLine(line);
    if (p < 0 || p >= SHOP_ROW_COUNT)
        return -1;
    int e = shopState.shopSelection[(size_t)p];
    return e >= 0 && e < SHOP_ROW_COUNT ? e : -1;
}

// The shop row on a line, -1 none.
int shopRowAtLine(int line)
{
    int r = rowAtLine(line);
    return isShopRow(r) ? r : -1;
}

// Every shown line emptied; a line with a row (rowAt: -1 none) gets its
// price and name, then what paint adds.
template <typename RowAt, typename Paint> void drawRowLines(RowAt rowAt, Paint paint)
{
    for (int i = 0; i < SHOP_LINES_SHOWN; i++) {
        clearLine(i);
        int r = rowAt(i);
        if (r < 0)
            continue;
        const SHOP_ROW& row = shopRows[(size_t)r];
        fillRowLine(i, row);
        paint(i, row);
    }
}

void drawShopRows()
{
    drawRowLines(shopRowAtLine, [](int i, const SHOP_ROW& row) {
        // A row the player cannot use stays in the list and can still be bought; it just gets the
        // mark and the mark's price colour. canBuyMore alone decides whether its quantity may
        // rise.
        if (row.usable == 0) {
            setDigits(SHW_PRICE + i, nullptr, 0, COLOR_MARK);
            showMark(i, kMarkNoEquip, COLOR_MARK, true);
        } else {
            setDigits(SHW_PRICE + i, nullptr, 0, COLOR_PLAIN);
        }
    });
}

void drawExchangeRows()
{
    drawRowLines(shopRowAtLine, [](int i, const SHOP_ROW& row) {
        // Asks whether one more of this row fits on top of what is already chosen. With 10 held
        // and a total of 7, a price of 3 passes (10 < 10 is false) and a price of 4 is marked. The
        // sum is made in 64 bits so that two large numbers cannot overflow.
        if ((long long)shopState.heldCurrency < (long long)row.price + shopState.shopTotal) {
            setDigits(SHW_PRICE + i, nullptr, 0, COLOR_SHORT);
            showMark(i, kMarkNoCurrency, COLOR_MARK, true);
        } else {
            setDigits(SHW_PRICE + i, nullptr, 0, COLOR_PLAIN);
        }
    });
}

void drawSelectedRows()
{
    drawRowLines(entryAtLine, [](int i, const SHOP_ROW& row) {
        // usable decides first: a row marked as not for sale keeps that colour whatever its
        // quantity.
        if (row.usable == 0) {
            setDigits(SHW_PRICE + i, nullptr, 0, COLOR_NO_SALE);
            showMark(i, kMarkNoSale, COLOR_NO_SALE, false);
        } else {
            setDigits(SHW_PRICE + i, nullptr, 0, row.quantity != 0 ? COLOR_PLAIN : COLOR_SHORT);
        }
    });
}

// The give mode has a single line, and its price control shows serviceItem.done instead of a
// price. The carriage return passed as second line takes the place of the empty text the other
// modes use.
void drawGiveLine()
{
    clearLine(0);
    setDigits(SHW_PRICE, "%10d", serviceItem.done, COLOR_PLAIN);
    showName(0, serviceItem.name, COLOR_PLAIN, "\r");
}

// Used by the modes whose buttons come and go with the line. The buy mode leaves its buttons on
// even on an empty line, where handleMinus finds no row and refuses.
void setCounts(int line, bool shown, int quantity, bool buttons)
{
    if (shown)
        setDigits(SHW_QUANTITY + line, "%2d", quantity, -1);
    else
        clearDigits(SHW_QUANTITY + line);
    setCurActive(SHW_MINUS + line, buttons);
    setCurActive(SHW_PLUS + line, buttons);
}

void drawShopCounts()
{
    for (int i = 0; i < SHOP_LINES_SHOWN; i++) {
        int r = rowAtLine(i);
        if (isShopRow(r))
            setDigits(SHW_QUANTITY + i, "%2d", shopRows[(size_t)r].quantity, -1);
        else
            clearDigits(SHW_QUANTITY + i);
    }
}

void drawExchangeCounts()
{
    for (int i = 0; i < SHOP_LINES_SHOWN; i++) {
        int r = rowAtLine(i);
        setCounts(i, isShopRow(r), isShopRow(r) ? shopRows[(size_t)r].quantity : 0, isShopRow(r));
    }
}

void drawSelectedCounts()
{
    for (int i = 0; i < SHOP_LINES_SHOWN; i++) {
        int e = entryAtLine(i);
        const SHOP_ROW* row = e >= 0 ? &shopRows[(size_t)e] : nullptr;
        // A row with a limit of 1 shows its quantity without buttons, as there is nothing to step
        // between 1 and 1.
        setCounts(i, row != nullptr, row ? row->quantity : 0, row && row->limit > 1);
    }
}

// Writes the give count in two places, on the line and in the number above the list, and derives
// the total from it. The product is made in 64 bits and held to the range of int: 3,000,000,000 is
// kept as 2,147,483,647 and does not wrap to a negative total, which would pass the test against
// the player's gold.
void updateGiveCount()
{
    setDigits(SHW_QUANTITY, "%2d", shopState.giveCount, -1);
    setDigits(SHW_NUMBER_A, "%10d", shopState.giveCount, -1);
    shopState.shopTotal = (int)std::clamp((long long)serviceItem.unitPrice * shopState.giveCount, (long long)INT32_MIN,
                                          (long long)INT32_MAX);
}

void showShopTotal(int color) { setDigits(SHW_NUMBER_B, "%10d", shopState.shopTotal, color); }

int totalColor() { return shopState.shopTotal > playerStatus.gold ? DIGIT_OVER_GOLD : COLOR_PLAIN; }

// The sums of the mode and the numbers that show them.
void sumBuy()
{
    // The total is summed before it is shown, because both the text and the choice of colour read
    // shopState.shopTotal.
    sumShopTotal();
    showShopTotal(totalColor());
    countSlotsNeeded();
}

void sumSelected()
{
    sumSelectedTotal();
    showShopTotal(COLOR_PLAIN);
    countSelectedUnits();
}

void sumExchange()
{
    sumExchangeTotal();
    // The two numbers change meaning here: in the exchange mode A is the total and B the currency
    // held, which updateShopWindow fills in, while buying and selling show their total in B.
    setDigits(SHW_NUMBER_A, "%10d", shopState.shopTotal, -1);
    countExchangeUnits();
}

// The full redraw of a selection mode, needed after an entry is added or removed. A changed
// quantity needs less and goes through afterSelectedChange.
void refreshSelection()
{
    drawSelectedRows();
    drawSelectedCounts();
    sumSelected();
}

// The lines refilled after the list moved.
void refillLines()
{
    // Redraws what depends on the scroll position and nothing else: scrolling changes no quantity,
    // so the sums stay valid. The give mode has one fixed line and nothing to refill.
    switch (shopState.shopMode) {
    case SHOP_BUY:
        drawShopRows();
        drawShopCounts();
        break;
    case SHOP_EXCHANGE:
        drawExchangeRows();
        drawExchangeCounts();
        break;
    case SHOP_GIVE: break;
    default:
        drawSelectedRows();
        drawSelectedCounts();
        break;
    }
}

void placeThumb()
{
    if (CONTROL* t = curControlAt(SHW_TRACK))
        setScrollPos(t, scrollMax(), shopState.shopScrollTop);
}

// Takes the new top as given, so the caller has to keep it between 0 and scrollMax.
void scrollTo(int top)
{
    shopState.shopScrollTop = top;
    placeThumb();
    refillLines();
}

void clampScroll()
{
    // After entries leave the list the top may point past its new end: with scrollMax down from 3
    // to 2, a top of 3 becomes 2. The upper bound is raised to at least 0, because std::clamp
    // requires that it is not below the lower one and scrollMax can be negative.
    shopState.shopScrollTop = std::clamp(shopState.shopScrollTop, 0, std::max(scrollMax(), 0));
    placeThumb();
}

// Asks for the closing by a flag and returns with the window still in place, so handlers further
// up the call may go on using it. The type is not freed here; callers that answer the server add
// endShopStep.
void closeShop()
{
    if (WINDOW* w = shopWindow())
        w->flags |= WF_CLOSE;
}

// An answer ends the step at once: the server's next window may come before
// this one is freed.
void endShopStep()
{
    // A request of another type may already be in use; it is left alone, since freeing it would
    // let a third request push it aside.
    if (shopState.shopOpenedType == serverWindowState.serverWindowType)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
}

// Runs on the window's first update. It puts the controls back into a common state, then lets the
// mode switch off or fill what it needs, and ends by raising the locks that closeShopWindow
// releases.
void setUp()
{
    SHOP_STATE& s = shopState;
    s.shopScrollTop = 0;
    // No count from 0 up equals -1, so the first update in the exchange mode sees a change, stores
    // the real count and redraws the rows and the held number with it.
    s.heldCurrency = -1;
    s.capBuzzed = 0;
    s.shopTipCell = -1;
    setCurActive(SHW_CONFIRM_PANEL, false);
    // Everything the give mode switches off is switched on here before the mode is looked at, so
    // the outcome does not depend on which shop was open earlier. The marks start off and come on
    // with showMark.
    for (int i = 0; i < SHOP_LINES_SHOWN; i++) {
        for (int c : {SHW_NAME1, SHW_NAME2, SHW_PRICE, SHW_QUANTITY, SHW_MINUS, SHW_PLUS, SHW_CELL, SHW_LABEL})
            setCurActive(c + i, true);
        setCurActive(SHW_MARK + i, false);
    }
    bool exchangeLook = s.shopMode == SHOP_EXCHANGE || s.shopMode == SHOP_GIVE;
    setCurGraphic(SHW_LIST_BACK, exchangeLook ? LIST_BACK_EXCHANGE : LIST_BACK);
    for (int i = 0; i < SHOP_LINES_SHOWN; i++)
        setCurGraphic(SHW_LABEL + i, exchangeLook ? LINE_LABEL_EXCHANGE : LINE_LABEL);
    setCurActive(SHW_NUMBER_A, exchangeLook);
    setCurActive(SHW_REGISTER_ALL, isSelectionMode());
    switch (s.shopMode) {
    case SHOP_BUY:
        drawShopRows();
        drawShopCounts();
        sumBuy();
        break;
    case SHOP_EXCHANGE:
        drawExchangeRows();
        drawExchangeCounts();
        sumExchange();
        break;
    case SHOP_GIVE:
        // Give uses the first line alone. The others lose their cells and buttons too, so that
        // they are neither drawn nor clicked.
        for (int i = 1; i < SHOP_LINES_SHOWN; i++)
            for (int c :
                 {SHW_NAME1, SHW_NAME2, SHW_MARK, SHW_PRICE, SHW_QUANTITY, SHW_MINUS, SHW_PLUS, SHW_CELL, SHW_LABEL})
                setCurActive(c + i, false);
        drawGiveLine();
        updateGiveCount();
        break;
    default: refreshSelection(); break;
    }
    // -2 is no list position, so the first hover over a line counts as a new row and starts its
    // tooltip on page 0.
    s.shopTipRows.fill(-2);
    s.shopTipKey = SHOP_TIP_NONE;
    s.shopMessage = SHOP_MSG_FIRST;
    s.shopTipPage = 0;
    setText(SHW_TITLE, s.serverWindowTitle, TITLE_COLOR);
    if (CONTROL* k = curControlAt(SHW_KEEPER); k && k->data)
        if (ACTION* a = static_cast<CTL_ANIM_DATA*>(k->data)->task) {
            a->animNo = s.shopkeeperSprite;
            a->dir = KEEPER_DIR;
        }
    placeThumb();
    // Paired with releaseShopLocks in closeShopWindow; a way of closing that skipped that callback
    // would leave the locks raised.
    raiseShopLocks();
}

void showHint(bool can, const char* yes, const char* no) { setHintText(can ? yes : no); }

// The picture of a graphic centred in a cell.
void drawCentred(int cx, int cy, int graphic) { addDispSprite(cx, cy, CELL_PRIO, graphic, 0, nullptr); }

void highlightCell(int x, int y) { addDispBox(x, y, x + CELL_SIZE, y + CELL_SIZE, CELL_PRIO, hoverBlinkColor, 0); }

// A right press turns the tooltip page over.
void turnTipPage(int pages)
{
    // Wraps to the first page: with 2 pages the sequence is 0, 1, 0. With a single page the press
    // changes nothing.
    shopState.shopTipPage++;
    if (shopState.shopTipPage >= pages)
        shopState.shopTipPage = 0;
}

// The "[kok]" / "[han]" hint of an item's names.
void nameHint(const char* name, const char* second, int flags)
{
    // The hint gives the name the list does not show. A KOK row shows secondName, so the first
    // name is hinted; a HAN row shows the first name, so the second is. A KOK row with an empty
    // second name falls through to the HAN test, and a row with neither flag leaves the hint
    // alone.
    char hint[HINT_TEXT_SIZE];
    if (second[0] && (flags & ITEM_FLAG_KOK))
        std::snprintf(hint, sizeof hint, "%s[kok]", name);
    else if (flags & ITEM_FLAG_HAN)
        std::snprintf(hint, sizeof hint, "%s[han]", second);
    else
        return;
    setHintText(hint);
}

void fillConfirmation();

// --- the drag of a list entry ---

void removeDraggedEntry()
{
    // The drag's source index is a position in shopSelection, not a row number, which is what
    // takeOutPosition works with. The clamp follows because the list has become shorter.
    takeOutPosition(getDragSourceIndex());
    refreshSelection();
    clampScroll();
}

// Follows a list entry from the moment it is picked up. During the drag it draws the row's picture
// at the pointer and watches the mouse buttons; at the end it takes the entry out of the list.
void onShopDragEvent(int code, int, int position)
{
    // The position is checked before it indexes the selection, and the row it gives is checked
    // again below: the list may have changed during the drag, and an entry that is gone ends it.
    int e = position >= 0 && position < SHOP_ROW_COUNT ? shopState.shopSelection[(size_t)position] : -1;
    if (code == DRAG_CB_FRAME) {
        if (e < 0 || e >= SHOP_ROW_COUNT || !shopRows[(size_t)e].inUse) {
            cancelDrag();
            return;
        }
        // A single left press restarts the carry as a pick-up by click at the pointer. The second
        // press of a double click is left out, because handleEntryPicture uses it to remove the
        // entry. A right press drops what is carried.
        if ((mouse.events & MOUSE_LEFT_DOWN) && !(mouse.events & MOUSE_LEFT_DOUBLE)) {
            cancelDrag();
            pickUpByClick(SHOP_DRAG_ENTRY, position, mouse.x, mouse.y, onShopDragEvent);
        } else if (mouse.events & MOUSE_RIGHT_DOWN) {
            dropDrag();
        }
        setCursorShape(CURSOR_CLICKABLE, 0);
        DRAW_ATTR a = colorWordAttr(HALF_WHITE);
        addDispSprite(mouse.x, mouse.y, DRAG_PRIO, shopRows[(size_t)e].graphic, 0, &a);
        return;
    }
    // Whether a target took the entry or not, the drag's end removes it from the list; other codes
    // are ignored.
    if (code != DRAG_CB_NOT_TAKEN && code != DRAG_CB_TAKEN)
        return;
    WINDOW* w = shopWindow();
    if (!w)
        return;
    // The control helpers take no window and work on the current one, while this callback may be
    // called when another window is current. The shop is made current for the redraw and the
    // earlier window put back, or the caller would go on with the wrong one.
    WINDOW* prevWindow = pCurWindow;
    pCurWindow = w;
    removeDraggedEntry();
    pCurWindow = prevWindow;
}

bool draggingEntry(int position)
{
    return isDragOn() && getDragSourceKind() == SHOP_DRAG_ENTRY && getDragSourceIndex() == position;
}

// --- handlers ---

int handleOk(int index, int flags)
{
    SHOP_STATE& s = shopState;
    // With nothing chosen the button keeps its pressed look, and a click gives the refusal sound
    // and returns 0. Once something is chosen, a click returns 1 even if it is refused below.
    bool none = s.shopNeedCount <= 0;
    showCurButton(index, flags, none ? kOk.held : kOk.normal, none ? kOk.held : kOk.over, kOk.held, modeTexts().ok);
    if (!over(flags) || !leftPressed(flags))
        return 0;
    if (none) {
        playSe(WSND_REFUSE, WSND_X);
        return 0;
    }
    // Gold is tested where the player pays, and room in the bag for buying alone. Gold comes
    // first, so a player short of both sees the second message. A refusal changes only the
    // message; the quantities stay as they are for the player to lower.
    int refusal = 0;
    if ((s.shopMode == SHOP_BUY || s.shopMode == SHOP_APPRAISE || s.shopMode == SHOP_REPAIR) &&
        playerStatus.gold < s.shopTotal)
        refusal = SHOP_MSG_SECOND;
    else if (s.shopMode == SHOP_BUY && countFreeItemSlots() < s.shopNeedCount)
        refusal = SHOP_MSG_THIRD;
    if (refusal) {
        s.shopMessage = refusal;
        playSe(WSND_REFUSE, WSND_X);
        return 1;
    }
    // The contents have to be ready before the panel goes active, since its handler draws straight
    // from shopConfirm. WDF_FIXED stays on the window until answer clears it.
    fillConfirmation();
    setCurActive(SHW_CONFIRM_PANEL, true);
    pCurWindow->flags |= WDF_FIXED;
    playSe(WSND_PICK, WSND_X);
    return 1;
}

int handleCancel(int index, int flags)
{
    showCurButton(index, flags, kCancel.normal, kCancel.over, kCancel.held, modeTexts().cancel);
    if (!over(flags) || !leftPressed(flags))
        return 0;
    // Leaving is an answer as well: it carries the cancel bit and a bare carriage return, whereas
    // a confirmed order is sent by sendShopReply with a button value of 0 and the order as text.
    sendWN(netSocket, playerGridX, playerGridY, serverWindowState.serverWindowNo, serverWindowState.serverWindowObj,
           SWB_CANCEL, "\r");
    pCurWindow->flags |= WF_CLOSE;
    endShopStep();
    playSe(WSND_CLOSE, WSND_X);
    return 1;
}

bool anythingToRegister()
{
    for (int c = 0; c < SHOP_BAG_CELLS; c++)
        if (isRegistrableCell(c))
            return true;
    return false;
}

int handleRegisterAll(int index, int flags)
{
    // The bag is searched on each call because registering, or a change in the bag, can use up the
    // last cell that qualifies. The result decides the button's look, its hint and whether a click
    // does anything.
    bool any = anythingToRegister();
    showCurButton(index, flags, any ? kRegisterAll.normal : kRegisterAll.held,
                  any ? kRegisterAll.over : kRegisterAll.held, kRegisterAll.held, any ? modeTexts().all : kAllNone);
    if (!over(flags))
        return 0;
    if (leftPressed(flags)) {
        if (!any) {
            playSe(WSND_REFUSE, WSND_X);
        } else {
            // Offers each bag cell in turn without looking at the results, then redraws once at
            // the end instead of after each cell. A drag still under way is cancelled, as its item
            // may just have been registered.
            for (int c = 0; c < SHOP_BAG_CELLS; c++)
                registerBagCell(c, true);
            cancelDrag();
            playSe(WSND_MOVE, WSND_X);
            placeThumb();
            refreshSelection();
        }
    }
    return 1;
}

int handleTrack(int index, int flags) { return trackScrollThumb(index, flags); }

int stepButton(int index, int flags, const SHOP_LOOK& look, int step)
{
    showCurButton(index, flags, look.normal, look.over, look.held, nullptr);
    if (!over(flags))
        return 0;
    if (flags & MF_LEFT_PULSE) {
        int next = shopState.shopScrollTop + step;
        // A step past either end is refused and not clamped: at top 3 of scrollMax 3, one down
        // gives 4 and is turned away. When the whole list fits, both directions fail this test.
        if (shopState.shopMode == SHOP_GIVE || next < 0 || next > scrollMax()) {
            playSe(WSND_REFUSE, WSND_X);
        } else {
            scrollTo(next);
            playSe(WSND_MOVE, WSND_X);
        }
    }
    return 1;
}

int handleUp(int index, int flags) { return stepButton(index, flags, kUp, -1); }
int handleDown(int index, int flags) { return stepButton(index, flags, kDown, 1); }

int pageButton(int index, int flags, const SHOP_LOOK& look, int step)
{
    showCurButton(index, flags, look.normal, look.over, look.held, nullptr);
    if (!over(flags))
        return 0;
    if (leftPressed(flags)) {
        int top = shopState.shopScrollTop;
        // A page may be shorter than the step. If a page were 5 lines, a top of 4 with scrollMax 7
        // would move to 7 and not to 9. It is refused only when the list already stands at that
        // end or has nothing to scroll.
        bool can = shopState.shopMode != SHOP_GIVE && (step < 0 ? top > 0 : scrollMax() > 0 && top < scrollMax());
        if (can) {
            scrollTo(std::max(0, std::min(top + step, scrollMax())));
            playSe(WSND_MOVE, WSND_X);
        } else {
            playSe(WSND_REFUSE, WSND_X);
        }
    }
    return 1;
}

int handlePageUp(int index, int flags) { return pageButton(index, flags, kPageUp, -SHOP_LINES_SHOWN); }
int handlePageDown(int index, int flags) { return pageButton(index, flags, kPageDown, SHOP_LINES_SHOWN); }

int handleWheel(int, int flags)
{
    // The wheel also works while something is being carried, so an entry can be moved to a
    // position that is not in view. The handler returns 0 even after scrolling and leaves the
    // mouse to the controls that share this area.
    if (!(flags & (MF_OVER | MF_DRAG_OVER)) || mouse.wheel == 0 || shopState.shopMode == SHOP_GIVE)
        return 0;
    CONTROL* t = curControlAt(SHW_TRACK);
    if (!t || scrollMax() <= 0)
        return 0;
    shopState.shopScrollTop = scrollByWheel(t, shopState.shopScrollTop, scrollMax(), mouse.wheel);
    refillLines();
    return 0;
}

// --- quantities ---

void afterBuyChange()
{
    drawShopCounts();
    sumBuy();
}

void afterSelectedChange()
{
    drawSelectedCounts();
    sumSelected();
}

void afterExchangeChange()
{
    // Summed first, because drawExchangeRows weighs each price against the held currency and the
    // new total to decide which rows get the mark.
    sumExchange();
    drawExchangeRows();
    drawExchangeCounts();
}

void afterGiveChange()
{
    drawGiveLine();
    updateGiveCount();
}

void setExchangeQuantity(SHOP_ROW& r, int quantity)
{
    r.quantity = quantity;
    // The number of stacks, rounded up: 45 units at a limit of 20 give (45 + 19) / 20 = 3. rowName
    // shows it behind the name when it is above 1. A limit of 0 gives 0 and avoids the division.
    r.shownCount = r.limit > 0 ? (quantity + r.limit - 1) / r.limit : 0;
}

// The count that a minus press at 0 jumps to: the smallest of the quota's rest, shopNeedCount and
// SHOP_GIVE_MAX, and no less than 0. With a quota of 30, 12 done and a need of 10, the rest is 18
// and the result 10, if the cap allows it.
int giveDownReset()
{
    const SERVICE_ITEM& it = serviceItem;
    long long left = (long long)it.quota - it.done;
    return (int)std::max(0LL, std::min({left, (long long)shopState.shopNeedCount, (long long)SHOP_GIVE_MAX}));
}

int handleMinus(int index, int flags)
{
    SHOP_STATE& s = shopState;
    int line = index - SHW_MINUS;
    showCurButton(index, flags, kMinus.normal, kMinus.over, kMinus.held, nullptr);
    if (!over(flags))
        return 0;
    const MODE_TEXTS& t = modeTexts();
    int r = rowAtLine(line), e = entryAtLine(line);
    int step = 0;
    bool can = false;
    // Decided before the click is looked at, because the hint already tells, while the mouse rests
    // on the button, whether the step is possible. The second switch then acts on the same result.
    switch (s.shopMode) {
    case SHOP_BUY: can = isShopRow(r) && shopRows[(size_t)r].quantity > 0; break;
    case SHOP_EXCHANGE:
        step = exchangeStepDown(r);
        can = step > 0;
        break;
    case SHOP_GIVE: can = s.giveCount > 0; break;
    // A selected entry stops at 1 and does not vanish at 0; it leaves the list by a drag or a
    // double click. Bought rows do go down to 0, which means not chosen.
    default: can = e >= 0 && shopRows[(size_t)e].quantity > 1; break;
    }
    showHint(can, t.down, t.cannotDown);
    if (!(flags & MF_LEFT_PULSE))
        return 1;
    playSe(can ? WSND_MOVE : WSND_REFUSE, WSND_X);
    switch (s.shopMode) {
    case SHOP_BUY:
        if (can)
            shopRows[(size_t)r].quantity--;
        // Lowering the quantity may have removed the reason for a refusal, so the first message
        // returns.
        s.shopMessage = SHOP_MSG_FIRST;
        afterBuyChange();
        break;
    case SHOP_EXCHANGE:
        if (can) {
            SHOP_ROW& row = shopRows[(size_t)r];
            setExchangeQuantity(row, row.quantity - step);
        }
        s.shopMessage = SHOP_MSG_FIRST;
        afterExchangeChange();
        break;
    case SHOP_GIVE:
        if (line != 0)
            break;
        // The refused press is not idle here: at 0 the count goes round to the value of
        // giveDownReset, although the hint and the sound say that it cannot be lowered.
        s.giveCount = can ? s.giveCount - 1 : giveDownReset();
        afterGiveChange();
        break;
    default:
        if (can)
            shopRows[(size_t)e].quantity--;
        s.shopMessage = SHOP_MSG_FIRST;
        afterSelectedChange();
        break;
    }
    return 1;
}

// The give rule: 0 allowed, else the message a refusal leaves (1: unchanged).
int giveUpRefusal()
{
    const SERVICE_ITEM& it = serviceItem;
    long long n = shopState.giveCount;
    // In variant 0 the units held have to exceed the count, and done plus the count has to stay
    // under the quota. With amount 9, done 8 and quota 10 a count of 1 may still rise; at 2, 8 + 2
    // reaches the quota and the third message is returned.
    if (shopState.giveVariant == 0) {
        if (it.amount - n > 0 && it.done + n < it.quota && n < SHOP_GIVE_MAX)
            return 0;
        if (it.amount - n <= 0)
            return SHOP_MSG_SECOND;
        if (it.done + n >= it.quota)
            return SHOP_MSG_THIRD;
        // SHOP_GIVE_MAX is the one cause left at this point. It has no message of its own, so 1
        // tells the caller to refuse and keep the text on show.
        return 1;
    }
    // In the other variants done works the opposite way: the count is taken from it and something
    // has to remain. The total of the units chosen so far is also compared with the player's gold.
    // The tests below repeat the conditions one by one, and the first that fails names the
    // message.
    if (n < it.amount && it.done - n > 0 && shopState.shopTotal < playerStatus.gold && n < SHOP_GIVE_MAX)
        return 0;
    if (n >= it.amount)
        return SHOP_MSG_SECOND;
    if (it.done - n <= 0)
        return SHOP_MSG_THIRD;
    if (shopState.shopTotal >= playerStatus.gold)
        return SHOP_MSG_FOURTH;
    return 1;
}

int handlePlus(int index, int flags)
{
    SHOP_STATE& s = shopState;
    int line = index - SHW_PLUS;
    showCurButton(index, flags, kPlus.normal, kPlus.over, kPlus.held, nullptr);
    if (!over(flags))
        return 0;
    const MODE_TEXTS& t = modeTexts();
    int r = rowAtLine(line), e = entryAtLine(line);
    int message = SHOP_MSG_FIRST, step = 0;
    bool can = false;
    switch (s.shopMode) {
    case SHOP_BUY: can = canBuyMore(r); break;
    case SHOP_EXCHANGE:
        // exchangeStepUp returns how many units one press adds, with 0 for a refusal, and may put
        // the reason into message. The step can be more than 1, so it is kept for the change
        // below.
        step = isShopRow(r) ? exchangeStepUp(r, &message) : 0;
        can = step > 0;
        break;
    case SHOP_GIVE: can = line == 0 && giveUpRefusal() == 0; break;
    default: can = canSellMore(rowAtLine(line)); break;
    }
    showHint(can, t.up, t.cannotUp);
    if (!(flags & MF_LEFT_PULSE))
        return 1;
    playSe(can ? WSND_MOVE : WSND_REFUSE, WSND_X);
    switch (s.shopMode) {
    case SHOP_BUY:
        if (can)
            shopRows[(size_t)r].quantity++;
        afterBuyChange();
        break;
    case SHOP_EXCHANGE:
        s.shopMessage = message;
        if (can) {
            SHOP_ROW& row = shopRows[(size_t)r];
            setExchangeQuantity(row, row.quantity + step);
        }
        drawExchangeRows();
        drawExchangeCounts();
        sumExchange();
        break;
    case SHOP_GIVE: {
        if (line != 0)
            break;
        // Tested again at the click, since the reason is needed here and not just a yes or no. A
        // refused press sets the count to 0, the counterpart of a minus press at 0, so holding or
        // repeating the button runs in a circle.
        int refusal = giveUpRefusal();
        if (refusal == 0) {
            s.giveCount++;
            s.shopMessage = SHOP_MSG_FIRST;
        } else {
            if (refusal != 1)
                s.shopMessage = refusal;
            s.giveCount = 0;
        }
        afterGiveChange();
        break;
    }
    default:
        if (can)
            shopRows[(size_t)e].quantity++;
        afterSelectedChange();
        // The added unit is kept; the player is told by sound and by the second message that gold
        // and total together exceed SHOP_GOLD_CAP. The sum is made in 64 bits, because two int
        // amounts may not fit in one.
        if ((long long)playerStatus.gold + s.shopTotal > SHOP_GOLD_CAP) {
            playSe(WSND_REFUSE, WSND_X);
            s.shopMessage = SHOP_MSG_SECOND;
        }
        break;
    }
    return 1;
}

// --- pictures ---

// The cell's tooltip row follows its line: a new one starts on page 0.
void followTipRow(int line, int value)
{
    if (shopState.shopTipRows[(size_t)line] != value) {
        shopState.shopTipPage = 0;
        shopState.shopTipRows[(size_t)line] = value;
    }
}

int handleShopPicture(int line, int flags, int x, int y)
{
    if (over(flags))
        highlightCell(x, y);
    int r = rowAtLine(line);
    if (!isShopRow(r))
        return 0;
    const SHOP_ROW& row = shopRows[(size_t)r];
    int took = 0;
    if (over(flags)) {
        followTipRow(line, r);
        if (rightPressed(flags)) {
            turnTipPage(TIP_PAGE_COUNT);
            took = 1;
        }
        // Tooltip keys share one number range: a bag item uses its slot, a row SHOP_TIP_ROW plus
        // its index and the give item SHOP_TIP_GIVE. drawTip tells them apart by comparing, so
        // these bases have to stay in rising order without overlap.
        shopState.shopTipKey = SHOP_TIP_ROW + r;
    }
    if (row.usable == 0) {
        // The times sign is laid over the picture of a row the player cannot use, next to the text
        // mark that drawShopRows puts on the line.
        clearTextLayer(TEXT_LAYER);
        addText(x + TIMES_DX, y + TIMES_DY, TEXT_LAYER, 0, COLOR_NO_SALE, kTimes, 0, hoverBlinkColor);
    }
    drawCentred(x + CELL_HALF, y + CELL_HALF, row.graphic);
    return took;
}

int handleGivePicture(int flags, int x, int y)
{
    int took = 0;
    if (over(flags)) {
        if (rightPressed(flags)) {
            turnTipPage(TIP_PAGE_COUNT);
            took = 1;
        }
        shopState.shopTipKey = SHOP_TIP_GIVE;
        highlightCell(x, y);
    }
    drawCentred(x + CELL_HALF, y + CELL_HALF, serviceItem.graphic);
    return took;
}

int handleEntryPicture(int line, int flags, int x, int y)
{
    SHOP_STATE& s = shopState;
    int p = rowAtLine(line);
    int e = entryAtLine(line);
    followTipRow(line, p);
    bool dragOver = (flags & MF_DRAG_OVER) != 0;
    int kind = getDragSourceKind();
    // Other kinds of drag have no meaning on the list. Returning here also skips drawing the
    // cell's picture for that call.
    if ((flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) && kind != SHOP_DRAG_ENTRY && kind != DRAG_ITEM)
        return 1;
    // An entry let go on another cell changes places with what is there. Only the row numbers in
    // shopSelection are exchanged, 4 and 9 becoming 9 and 4; the rows, their quantities and the
    // sums stay as they are, so nothing is added up again. The carry is finished even when it ends
    // on its own cell.
    if ((flags & MF_PICKUP_INSIDE) && kind == SHOP_DRAG_ENTRY) {
        int from = getDragSourceIndex();
        if (from != p && from >= 0 && from < SHOP_ROW_COUNT && p >= 0 && p < SHOP_ROW_COUNT) {
            std::swap(s.shopSelection[(size_t)from], s.shopSelection[(size_t)p]);
            drawSelectedRows();
            drawSelectedCounts();
        }
        finishCarry();
        return 1;
    }
    int took = 0;
    if (over(flags) && e >= 0)
        setHintText(modeTexts().entry);
    // The first press of a double click has already begun a drag, so that is cancelled before the
    // entry is taken out. On an empty cell the double click is used up without effect.
    if ((flags & MF_LEFT_DOUBLE) && (flags & (MF_OVER | MF_DRAG_OVER))) {
        cancelDrag();
        if (e >= 0) {
            takeOutPosition(p);
            refreshSelection();
        }
        return 1;
    }
    if (over(flags) && leftPressed(flags) && e >= 0 && !isDragOn()) {
        // The drag remembers the list position p and not the row e, because removing and swapping
        // both work on positions. The entry stays in the list until the drag ends and is boxed
        // meanwhile.
        beginDrag(SHOP_DRAG_ENTRY, p, onShopDragEvent);
        setDragTarget(WINDOW_SHOP, SHW_CELL + line);
        playSe(WSND_MOVE, WSND_X);
        took = 1;
    }
    if (draggingEntry(p))
        addDispBox(x + CELL_INSET, y + CELL_INSET, x + CELL_SIZE - CELL_INSET, y + CELL_SIZE - CELL_INSET, CELL_PRIO,
                   SOURCE_BOX_COLOR, 0);
    if (over(flags) || (dragOver && kind == SHOP_DRAG_ENTRY))
        highlightCell(x, y);
    if (e < 0)
        return took;
    const SHOP_ROW& row = shopRows[(size_t)e];
    if (over(flags)) {
        if (rightPressed(flags)) {
            turnTipPage(TIP_PAGE_COUNT);
            took = 1;
        }
        s.shopTipKey = SHOP_TIP_ROW + e;
        nameHint(row.name, row.secondName, row.flags);
    }
    drawCentred(x + CELL_HALF, y + CELL_HALF, row.graphic);
    return took;
}

int handleCell(int index, int flags)
{
    WINDOW* w = pCurWindow;
    // The cell handlers draw in screen coordinates, so the window's position is added to the
    // control's own.
    const CONTROL& c = w->controls[index];
    int line = index - SHW_CELL;
    int x = w->x + c.x, y = w->y + c.y;
    switch (shopState.shopMode) {
    case SHOP_BUY:
    case SHOP_EXCHANGE: return handleShopPicture(line, flags, x, y);
    case SHOP_GIVE: return line == 0 ? handleGivePicture(flags, x, y) : 0;
    default: return handleEntryPicture(line, flags, x, y);
    }
}

// --- the bag panel ---

struct CELL_BOX {
    int x, y;
};

CELL_BOX bagCellBox(const WINDOW* w, int cell)
{
    const CONTROL& c = w->controls[SHW_BAG];
    // Cells run row by row, five to a row: cell 7 is column 2 of row 1 and lies 102 pixels right
    // of and 52 below the corner of the bag area.
    return {w->x + c.x + CELL_STEP * (cell % BAG_COLUMNS) + CELL_INSET,
            w->y + c.y + CELL_STEP * (cell / BAG_COLUMNS) + CELL_INSET};
}

int hoveredBagCell(const WINDOW* w)
{
    // Tests the same boxes that are drawn, so the gaps between cells belong to none of them and
    // give -1.
    for (int c = 0; c < SHOP_BAG_CELLS; c++) {
        CELL_BOX b = bagCellBox(w, c);
        if (isMouseInRect(b.x, b.y, b.x + CELL_SIZE, b.y + CELL_SIZE, -1))
            return c;
    }
    return -1;
}

void drawItemCount(int cx, int cy, int count)
{
    if (count <= 0)
        return;
    char text[SHOP_NUMBER_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%3d", count);
    addText(cx + COUNT_DX, cy + COUNT_DY, TEXT_LAYER, ITEM_COUNT_FONT, COLOR_COUNT, text, 0, hoverBlinkColor);
}

void drawBagItems(const WINDOW* w)
{
    SHOP_STATE& s = shopState;
    clearTextLayer(TEXT_LAYER);
    addText(0, 0, TEXT_LAYER, ITEM_COUNT_FONT, COLOR_PLAIN, "\r", 0, hoverBlinkColor);
    for (int c = 0; c < SHOP_BAG_CELLS; c++) {
        const ITEM_DATA& it = itemTable[SHOP_BAG_FIRST_SLOT + c];
        if (!it.used)
            continue;
        CELL_BOX b = bagCellBox(w, c);
        int cx = b.x + CELL_HALF, cy = b.y + CELL_HALF;
        if (isSelectionMode()) {
            int r = s.bagSlotRowMap[(size_t)c];
            // In a selection mode an item without a row is not drawn, so the bag shows just what
            // the server's list covers.
            if (r < 0)
                continue;
            // registeredSlots holds one bit for each bag cell: cell 3 is tested with the value 8.
            // A registered item stays visible in the bag and is boxed.
            if (s.registeredSlots & (1 << c))
                addDispBox(cx - CELL_HALF + CELL_INSET, cy - CELL_HALF + CELL_INSET, cx + CELL_HALF - CELL_INSET,
                           cy + CELL_HALF - CELL_INSET, CELL_PRIO, REGISTERED_BOX_COLOR, 0);
            if (r >= SHOP_ROW_COUNT || shopRows[(size_t)r].usable == 0)
                drawCentred(cx, cy, NOT_OFFERED_MARK);
        } else if (itemTypeNumber(it) == s.currencyKind) {
            addDispBox(cx - CELL_HALF + CELL_INSET, cy - CELL_HALF + CELL_INSET, cx + CELL_HALF - CELL_INSET,
                       cy + CELL_HALF - CELL_INSET, CELL_PRIO, SOURCE_BOX_COLOR, 0);
        }
        drawCentred(cx, cy, it.graphicNo);
        drawItemCount(cx, cy, it.count);
    }
}

int handleBag(int, int flags)
{
    WINDOW* w = pCurWindow;
    SHOP_STATE& s = shopState;
    bool dragOver = (flags & MF_DRAG_OVER) != 0;
    // A drag that is not an item gets no reaction from the bag, but the items still have to be
    // drawn, as nothing else draws them.
    if ((flags & (MF_DRAG_OVER | MF_PICKUP_INSIDE)) && getDragSourceKind() != DRAG_ITEM) {
        drawBagItems(w);
        return 1;
    }
    int cell = over(flags) || dragOver ? hoveredBagCell(w) : -1;
    int took = 0;
    if (cell >= 0) {
        const ITEM_DATA& it = itemTable[SHOP_BAG_FIRST_SLOT + cell];
        if (isSelectionMode())
            setHintText(modeTexts().bag);
        if (cell != s.shopTipCell)
            s.shopTipPage = 0;
        s.shopTipCell = cell;
        if (flags & MF_LEFT_DOUBLE) {
            if (isSelectionMode()) {
                // During a drag the double click registers the item if the drag is aimed at the
                // shop or at no window. One aimed at another window is just cancelled.
                int target = isDragOn() ? getDragTargetWindow() : WINDOW_SHOP;
                if (target == WINDOW_SHOP || target == WINDOW_NONE) {
                    if (registerBagCell(cell, true)) {
                        placeThumb();
                        refreshSelection();
                    } else {
                        playSe(WSND_REFUSE, WSND_X);
                    }
                }
                cancelDrag();
            } else {
                playSe(WSND_REFUSE, WSND_X);
            }
            took = 1;
        } else if (over(flags) && leftPressed(flags) && isSelectionMode() && isRegistrableCell(cell) && !isDragOn()) {
            // Items are addressed by inventory slot, so the bag's first slot is added to the cell
            // number; the drop on the list takes it off again. A cell that cannot be registered
            // does not start a drag at all.
            beginItemDrag(SHOP_BAG_FIRST_SLOT + cell, 0);
            setDragTarget(WINDOW_SHOP, SHW_BAG);
            playSe(WSND_MOVE, WSND_X);
            took = 1;
        } else if (over(flags) && rightPressed(flags) && it.used) {
            turnTipPage(std::max(1, (int)it.pageCount));
            took = 1;
        }
        CELL_BOX b = bagCellBox(w, cell);
        highlightCell(b.x, b.y);
        // In the selection modes an item that is not on the list is not drawn either, so it gets
        // no tooltip.
        if (it.used && (!isSelectionMode() || s.bagSlotRowMap[(size_t)cell] >= 0)) {
            s.shopTipKey = SHOP_BAG_FIRST_SLOT + cell;
            nameHint(it.name, it.name2, it.flags);
        }
    }
    if (isDragOn() && getDragSourceKind() == DRAG_ITEM) {
        int slot = getDragSourceIndex();
        // An item drag may start from a slot outside the bag. The range test keeps such a slot
        // from being turned into a negative cell or one past the last, and boxes the source cell
        // only when it is in this bag.
        if (slot >= SHOP_BAG_FIRST_SLOT && slot < ITEM_SLOT_COUNT) {
            CELL_BOX b = bagCellBox(w, slot - SHOP_BAG_FIRST_SLOT);
            addDispBox(b.x + CELL_INSET, b.y + CELL_INSET, b.x + CELL_SIZE - CELL_INSET, b.y + CELL_SIZE - CELL_INSET,
                       CELL_PRIO, SOURCE_BOX_COLOR, 0);
        }
    }
    drawBagItems(w);
    return took;
}

int handleListBack(int index, int flags)
{
    WINDOW* w = pCurWindow;
    if (over(flags) && isSelectionMode())
        setHintText(modeTexts().drop);
    // An item let go anywhere on the list's background is registered, whichever line it falls on.
    // The carry is finished even if the item is refused, so that it does not stay on the pointer.
    if (isSelectionMode() && (flags & MF_PICKUP_INSIDE) && getDragSourceKind() == DRAG_ITEM) {
        int slot = getDragSourceIndex();
        if (slot >= SHOP_BAG_FIRST_SLOT && slot < ITEM_SLOT_COUNT &&
            registerBagCell(slot - SHOP_BAG_FIRST_SLOT, true)) {
            placeThumb();
            refreshSelection();
        }
        finishCarry();
    }
    if (flags & MF_DRAG_OVER) {
        const CONTROL& c = w->controls[index];
        addDispBox(w->x + c.x + LIST_DROP_INSET, w->y + c.y, w->x + c.x + c.w, w->y + c.y + c.h, CELL_PRIO,
                   hoverBlinkColor, 0);
    }
    return 0;
}

// --- the confirmation ---

void fillEntry(SHOP_CONFIRM_ENTRY& e, int graphic, int quantity, int unitCount, int colour, const char* name)
{
    e.graphic = graphic;
    e.quantity = quantity;
    e.unitCount = unitCount;
    e.colour = colour;
    copyTextCut(e.name, name, sizeof e.name);
    e.inUse = 1;
}

void fillConfirmation()
{
    SHOP_STATE& s = shopState;
    SHOP_CONFIRM& c = shopConfirm;
    // Emptied first, because entries are added from the front: those of an earlier, longer order
    // would otherwise remain in use behind the new ones.
    c = SHOP_CONFIRM{};
    c.confirmCallback = sendShopReply;
    const MODE_TEXTS& t = modeTexts();
    c.confirmQuestion = t.ask;
    c.confirmYesHint = t.yes;
    c.confirmNoHint = t.no;
    // The exchange header alone contains a conversion and is printed with the currency's name; the
    // others are copied, so their text is not searched for conversions.
    if (s.shopMode == SHOP_EXCHANGE)
        std::snprintf(c.confirmHeader, sizeof c.confirmHeader, t.header, s.currencyName);
    else
        copyTextCut(c.confirmHeader, t.header, sizeof c.confirmHeader);
    size_t n = 0;
    switch (s.shopMode) {
    case SHOP_BUY:
    case SHOP_EXCHANGE:
        for (const SHOP_ROW& r : shopRows)
            if (r.inUse && r.quantity != 0 && n < c.confirmEntries.size())
                fillEntry(c.confirmEntries[n++], r.graphic, r.quantity, 0, COLOR_PLAIN, r.name);
        break;
    case SHOP_GIVE:
        fillEntry(c.confirmEntries[n++], serviceItem.graphic, s.giveCount, 0, COLOR_PLAIN, serviceItem.name);
        break;
    default:
        for (int8_t e : s.shopSelection) {
            if (e < 0 || e >= SHOP_ROW_COUNT || n >= c.confirmEntries.size())
                continue;
            const SHOP_ROW& r = shopRows[(size_t)e];
            int colour = (r.flags & ITEM_FLAG_HAN) ? COLOR_HAN : COLOR_PLAIN;
            const char* name = r.name;
            int units = 0;
            // Selling alone uses the KOK name and the unit count. A row with a shownCount above 1
            // is a bundle, so unitCount 20 and quantity 3 are shown as 20 × 3; a unit count of 0
            // selects the short form.
            if (s.shopMode == SHOP_SELL) {
                if (r.flags & ITEM_FLAG_KOK) {
                    colour = COLOR_KOK;
                    name = r.secondName;
                }
                units = r.shownCount > 1 ? r.unitCount : 0;
            }
            fillEntry(c.confirmEntries[n++], r.graphic, r.quantity, units, colour, name);
        }
        break;
    }
    auto number = [&](int i, int value, int x) {
        c.confirmNumbers[(size_t)i] = {value, (int16_t)x, (int16_t)NUMBER_Y, 1};
    };
    switch (s.shopMode) {
    case SHOP_EXCHANGE:
        number(0, s.heldCurrency, HELD_X);
        // The number's place depends on its size: a total of 999 is put at x = 438 and one of 1000
        // at x = 450.
        number(1, s.shopTotal, s.shopTotal < CURRENCY_SHORT_BELOW ? CURRENCY_X_SHORT : CURRENCY_X);
        break;
    case SHOP_GIVE:
        number(0, s.shopNeedCount, GOLD_X);
        number(1, s.giveCount, TOTAL_X);
        break;
    default:
        number(0, playerStatus.gold, GOLD_X);
        number(1, s.shopTotal, TOTAL_X);
        break;
    }
}

void answer(WINDOW* w, int value)
{
    // The panel is switched off before the callback runs. That ends it for this pass, since
    // handleShopPanel asks whether it is still active before it goes on to the No button. The
    // window pointer stays usable afterwards because sendShopReply merely requests the closing.
    setCurActive(SHW_CONFIRM_PANEL, false);
    if (shopConfirm.confirmCallback)
        shopConfirm.confirmCallback(value);
    w->flags &= ~(uint32_t)WDF_FIXED;
    playSe(SE_ANSWERED, WSND_X);
}

int answerButton(WINDOW* w, int x, const SHOP_LOOK& look, const char* hint, int value)
{
    int g = look.normal;
    // The two buttons are not controls of their own but parts of the panel, so the mouse is tested
    // here, in screen positions. The click is read straight from the mouse events and not from the
    // handler's flags.
    if (isMouseInRect(x, ANSWER_Y, x + ANSWER_W, ANSWER_Y + ANSWER_H, -1)) {
        g = look.over;
        setHintText(hint);
        if (mouse.events & MOUSE_LEFT_DOWN) {
            g = look.held;
            answer(w, value);
        }
    }
    DRAW_ATTR a = colorWordAttr(COLOR_WORD_NORMAL);
    addDispSpriteRec(x, ANSWER_Y, PANEL_PRIO, g, 0, 1, &a);
    return g;
}

void drawConfirmEntries()
{
    char text[SHOP_CONFIRM_TEXT_SIZE];
    for (int k = 0; k < SHOP_CONFIRM_ENTRIES; k++) {
        // Entries fill a column of five before the next begins: entry 7 is column 1, row 2, at x =
        // 18 + 152 = 170 and y = 71 + 130 = 201. The cell's frame is drawn for unused entries too,
        // so the grid is complete.
        int x = ENTRY_X + ENTRY_DX * (k / ENTRY_ROWS), y = ENTRY_Y + ENTRY_DY * (k % ENTRY_ROWS);
        const SHOP_CONFIRM_ENTRY& e = shopConfirm.confirmEntries[(size_t)k];
        if (e.inUse) {
            addDispSprite(x + CELL_HALF, y, PANEL_PRIO, e.graphic, 0, nullptr);
            if (e.unitCount != 0)
                std::snprintf(text, sizeof text, kCountUnits, e.unitCount, e.quantity);
            else
                std::snprintf(text, sizeof text, kCountPieces, e.quantity);
            addText(x + ENTRY_COUNT_DX, y + ENTRY_COUNT_DY, PANEL_LAYER, PANEL_FONT, COLOR_PLAIN, text, 0,
                    hoverBlinkColor);
            addText(x, y + ENTRY_NAME_DY, PANEL_LAYER, PANEL_FONT, e.colour, e.name, 0, hoverBlinkColor);
        }
        addDispSprite(x + CELL_HALF, y, PANEL_PRIO, CONFIRM_CELL, 0, nullptr);
    }
}

int handleShopPanel(int, int)
{
    WINDOW* w = pCurWindow;
    answerButton(w, YES_X, kYes, shopConfirm.confirmYesHint, 0);
    // A Yes in the same pass has already switched the panel off; this test keeps the No button
    // from answering as well.
    if (isCurActive(SHW_CONFIRM_PANEL))
        answerButton(w, NO_X, kNo, shopConfirm.confirmNoHint, 1);
    drawConfirmEntries();
    addText(HEADER_X, HEADER_Y, PANEL_LAYER, PANEL_FONT, COLOR_PLAIN, shopConfirm.confirmHeader, 0, hoverBlinkColor);
    addText(HEADER_X, QUESTION_Y, PANEL_LAYER, PANEL_FONT, COLOR_PLAIN, shopConfirm.confirmQuestion, 0,
            hoverBlinkColor);
    char text[SHOP_NUMBER_TEXT_SIZE];
    for (const SHOP_CONFIRM_NUMBER& n : shopConfirm.confirmNumbers) {
        if (!n.shown)
            continue;
        std::snprintf(text, sizeof text, "%d", n.value);
        drawNumberText(n.x, n.y + NUMBER_DY, text, DIGIT_SIZE, DIGIT_CONFIRM, NUMTEXT_RIGHT, PANEL_PRIO);
    }
    drawWindowFrame(PANEL_FRAME, PANEL_X, PANEL_Y, PANEL_W, PANEL_H, PANEL_PRIO, (int)HALF_WHITE, (int)HALF_WHITE,
                    FRAME_TILE_W, FRAME_TILE_H);
    // Removes the texts that other controls put on the window's layer. The panel's own texts are
    // on PANEL_LAYER and are not affected.
    clearTextLayer(TEXT_LAYER);
    return 1;
}

void drawTip()
{
    int key = shopState.shopTipKey;
    // Below 0 no handler has set a key since the last update, so there is no tooltip. The
    // remaining ranges are tested from the lowest up, and the base is taken off to get the row
    // index back.
    if (key < 0)
        return;
    if (key < SHOP_TIP_ROW)
        showItemTip(key, shopState.shopTipPage);
    else if (key < SHOP_TIP_GIVE)
        showShopItemTip(key - SHOP_TIP_ROW, shopState.shopTipPage, shopState.shopMode == SHOP_BUY ? 1 : 0);
    else
        showServiceItemTip(shopState.shopTipPage);
}

void drawMessage(const WINDOW* w)
{
    // Message numbers are negative and count from -1: -2 becomes block 1, whose lines start at
    // SHOP_MESSAGE_LINES in the shared array. Values outside the range are drawn as the first or
    // last message, so the index stays inside the array.
    int m = std::clamp(-shopState.shopMessage, 1, SHOP_MESSAGE_TEXTS) - 1;
    itemSlots.escTextColor = 0;
    for (int k = 0; k < SHOP_MESSAGE_LINES; k++) {
        const auto& line = shopState.serverWindowLines[(size_t)(m * SHOP_MESSAGE_LINES + k)];
        if (line[0])
            drawColorText(w->x + MESSAGE_X, w->y + MESSAGE_Y + MESSAGE_STEP * k, TEXT_LAYER, LINE_FONT, COLOR_PLAIN,
                          line.data(), 0, hoverBlinkColor);
    }
}

}   // namespace

void sendShopReply(int answer)
{
    // 0 stands for Yes. A No sends nothing and leaves the shop open with its quantities unchanged.
    if (answer != 0)
        return;
    char text[SHOP_REPLY_TEXT_MAX + 1], escaped[SHOP_REPLY_TEXT_MAX + 1];
    buildShopReply(text, sizeof text);
    // The give reply may use the whole buffer; the other modes are held one byte shorter. Both
    // sizes stay within escaped, which has SHOP_REPLY_TEXT_MAX + 1 bytes.
    int size = shopState.shopMode == SHOP_GIVE ? SHOP_REPLY_TEXT_MAX + 1 : SHOP_REPLY_TEXT_MAX;
    makeEscapeString(text, escaped, size);
    sendWN(netSocket, playerGridX, playerGridY, serverWindowState.serverWindowNo, serverWindowState.serverWindowObj, 0,
           escaped);
    closeShop();
    endShopStep();
}

int updateShopWindow(int input)
{
    SHOP_STATE& s = shopState;
    WINDOW* w = pCurWindow;
    // -1 marks the first call for a new window, before which the controls do not fit the mode. The
    // rest of the function is for the calls that follow.
    if (input == -1) {
        setUp();
        return 1;
    }
    // The shop ends when the player is two cells away, and also when the type in use is no longer
    // the one it was opened for, since its answers would then carry another request's number.
    if (isWalkedAway(WALK_DISTANCE, WALK_DISTANCE) || s.shopOpenedType != serverWindowState.serverWindowType)
        w->flags |= WF_CLOSE;
    bool scrolls = scrollMax() > 0 && s.shopMode != SHOP_GIVE;
    setCurActive(SHW_THUMB, scrolls);
    setCurActive(SHW_TRACK, scrolls);
    if (CONTROL* t = curControlAt(SHW_TRACK); t && t->data && scrolls) {
        // The scroll top is read back from the track only after the thumb was moved. The arrow and
        // page buttons go the other way: they set the top and then place the thumb.
        if (static_cast<CTL_TRACK_DATA*>(t->data)->value & SCROLL_MOVED) {
            s.shopScrollTop = getScrollPos(t, scrollMax());
            refillLines();
        }
    }
    setDigits(SHW_GOLD, "%10d", playerStatus.gold, -1);
    if (s.shopMode == SHOP_BUY)
        setDigits(SHW_NUMBER_B, nullptr, 0, totalColor());
    if (s.shopMode == SHOP_EXCHANGE) {
        int held = countHeldCurrency();
        // The marks on the exchange rows depend on the held currency, so they are redrawn when the
        // count changes, and not on each update.
        if (held != s.heldCurrency) {
            s.heldCurrency = held;
            drawExchangeRows();
            setDigits(SHW_NUMBER_B, "%10d", held, -1);
        }
    }
    // Cleared on each update and set again by the handler under the mouse; without this the last
    // tooltip would stay after the mouse has left.
    s.shopTipKey = SHOP_TIP_NONE;
    if (s.shopMode == SHOP_GIVE) {
        countGiveHeld();
        // Number B means what limits the count: in variant 0 the units the player holds, otherwise
        // shopNeedCount.
        setDigits(SHW_NUMBER_B, "%10d", s.giveVariant == 0 ? serviceItem.amount : s.shopNeedCount, -1);
    }
    return 1;
}

int drawShopWindow(int)
{
    SHOP_STATE& s = shopState;
    WINDOW* w = pCurWindow;
    if (s.shopMode == SHOP_SELL) {
        bool overCap = (long long)playerStatus.gold + s.shopTotal > SHOP_GOLD_CAP;
        // The refusal is heard once as the total crosses the cap.
        if (overCap && !s.capBuzzed)
            playSe(WSND_REFUSE, WSND_X);
        // Follows the state in both directions, so a total that falls back under the cap and
        // crosses it again is heard again. The message, in contrast, is set on each draw while the
        // total is over.
        s.capBuzzed = overCap ? 1 : 0;
        if (overCap)
            s.shopMessage = SHOP_MSG_SECOND;
    }
    // With nothing that could be given, the fourth message replaces whatever a button press has
    // left, on each draw.
    if (s.shopMode == SHOP_GIVE && s.giveVariant == 0 && s.shopNeedCount <= 0)
        s.shopMessage = SHOP_MSG_FOURTH;
    drawTip();
    drawMessage(w);
    drawWindowControls();
    return 1;
}

int closeShopWindow()
{
    // A close counted in staleCloses uses up one count and leaves the type alone, so it cannot
    // free the request of a newer shop. Otherwise the type is freed only while it is still this
    // window's. The locks are released in both cases.
    if (shopState.staleCloses > 0)
        shopState.staleCloses--;
    else if (shopState.shopOpenedType == serverWindowState.serverWindowType)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    releaseShopLocks();
    return 1;
}

void installShopWindow()
{
    // Shared state is emptied by assignment, which keeps the buffers that kDigits points to in
    // place. The openers pass on just the text: openServerWindow has stored the buttons, window
    // number and object in serverWindowState before it calls them, and the replies read them from
    // there.
    shopState = {};
    shopConfirm = {};
    shopRows.fill(SHOP_ROW{});
    serviceItem = {};
    installWindowDesc(WINDOW_SHOP, kControls.data(), SHW_COUNT, updateShopWindow, drawShopWindow, closeShopWindow);
    setServerWindowOpener(SHOP_TYPE_BUY, [](int, int, int, const char* t) { openBuyShop(t); });
    setServerWindowOpener(SHOP_TYPE_SELL, [](int, int, int, const char* t) { openSellShop(t); });
    setServerWindowOpener(SHOP_TYPE_EXCHANGE, [](int, int, int, const char* t) { openExchangeShop(t); });
    setServerWindowOpener(SHOP_TYPE_GIVE, [](int, int, int, const char* t) { openGiveWindow(t); });
    setServerWindowOpener(SHOP_TYPE_APPRAISE, [](int, int, int, const char* t) { openAppraiseShop(t); });
    setServerWindowOpener(SHOP_TYPE_REPAIR, [](int, int, int, const char* t) { openRepairShop(t); });
}
