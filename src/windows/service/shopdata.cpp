/*
 * Turns the server's request text into the shop's state, then does the arithmetic the window needs
 * while the player chooses, and writes the reply at the end. An opener clears the old data, calls
 * startShop, reads its messages and rows by field number and hands over to openShop; the give mode
 * fills serviceItem in place of the rows. The later functions work on the shared shopState,
 * shopRows and itemTable. The step and limit checks read the stored shopTotal and heldCurrency
 * without recomputing them, so the sums have to be refreshed after a quantity changes and before
 * the next check.
 */
#include "windows/service/shopdata.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/chardata.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/serverwin.h"
#include "core/status.h"
#include "core/tokens.h"
#include "sound/sound.h"
#include "ui/controls.h"
#include "ui/winctl.h"
#include "ui/window.h"
#include "ui/wrap.h"
#include "windows/character/itemslots.h"

SHOP_STATE shopState;

namespace {

constexpr char SEP = '|';
// A text field is read into this many bytes with its terminator.
constexpr int FIELD_SIZE = 768;
constexpr int ROW_NAME_MAX = SHOP_NAME_SIZE - 1;
constexpr int MESSAGE_WIDTH = 20;
constexpr int DESCRIPTION_WIDTH = 32;
constexpr int OPEN_FLAGS = 1;
const char kUnknownName[] = "???";
const char kLineBreak[] = "\r";

// The fixed texts (cp949).
const char kSellFull1[] = "\xA1\xA1\xB1\xD7 \xC0\xCC\xBB\xF3 \xB5\xB7\xC0\xBB";   // 　그 이상 돈을
const char kSellFull2[] = "\xA1\xA1\xB0\xA1\xC1\xFA \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";   // 　가질 수 없습니다
const char kWelcome[] = "\xBE\xEE\xBC\xAD \xBF\xC0\xBD\xCA\xBD\xC3\xBF\xC0. ";   // 어서 오십시오.
const char kWhichAppraise[] =
    "\xBE\xEE\xB6\xB2 \xB0\xCD\xC0\xBB \xB0\xA8\xC1\xA4\xC7\xD5\xB4\xCF\xB1\xEE? ";   // 어떤 것을 감정합니까?
const char kWhichRepair[] =
    "\xBE\xEE\xB6\xB2 \xB0\xCD\xC0\xBB \xBC\xF6\xB8\xAE\xC7\xD5\xB4\xCF\xB1\xEE? ";   // 어떤 것을 수리합니까?
const char kNoGold[] =
    "\xBC\xD2\xC1\xF6\xB1\xDD\xC0\xCC \xC3\xE6\xBA\xD0\xC7\xCF\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9! ";   // 소지금이 충분하지 않습니다!

// The fields of each request, counted from 1.
enum BuyField : int { BUY_SPRITE = 1, BUY_TITLE, BUY_MESSAGE, BUY_ROWS = 6, BUY_ROW_FIELDS = 6 };
// The enumerators count on from the first: SELL_ROWS is 4, so row k starts at field 4 + 10k.
// SELL_ROW_FIELDS is a width and not a position.
enum SellField : int { SELL_SPRITE = 1, SELL_TITLE, SELL_MESSAGE, SELL_ROWS, SELL_ROW_FIELDS = 10 };
// Three messages take fields 3 to 5, hence the jump to 6 for the currency; the rows start at field
// 8.
enum ExchangeField : int {
    EXCHANGE_SPRITE = 1,
    EXCHANGE_TITLE,
    EXCHANGE_MESSAGE,
    EXCHANGE_CURRENCY = 6,
    EXCHANGE_CURRENCY_NAME,
    EXCHANGE_ROWS,
    EXCHANGE_ROW_FIELDS = 5,
};
// Four messages take fields 4 to 7, hence the jump to 8 for the unit price. No rows follow; one
// item fills the remaining fields.
enum GiveField : int {
    GIVE_SPRITE = 1,
    GIVE_TITLE,
    GIVE_VARIANT,
    GIVE_MESSAGE,
    GIVE_UNIT_PRICE = 8,
    GIVE_KIND,
    GIVE_NAME,
    GIVE_DESCRIPTION,
    GIVE_AMOUNT,
    GIVE_GRAPHIC,
    GIVE_QUOTA,
    GIVE_DONE,
};
enum ServiceField : int { SERVICE_SPRITE = 1, SERVICE_TITLE, SERVICE_ROWS, SERVICE_ROW_FIELDS = 7 };

// Field n as text, unescaped; *ended is 1 when the field ended at a separator.
void readField(const char* text, int n, char (&out)[FIELD_SIZE], int* ended = nullptr)
{
    // The field is cut out before it is unescaped, so nothing that unescaping yields can split it.
    // A last field with no separator after it reports 0 in *ended, which readRows takes as the end
    // of the rows.
    int r = getStringToken(text, SEP, n, FIELD_SIZE - 1, out);
    makeStringFromEscaped(out);
    if (ended)
        *ended = r == 0 ? 1 : 0;
}

int readInt(const char* text, int n) { return getIntegerToken(text, SEP, n); }

// A name longer than ROW_NAME_MAX bytes is replaced by the unknown name as a whole and not
// shortened; size only bounds the copy into out.
void readName(const char* text, int n, char* out, int size, int* ended = nullptr)
{
    char buf[FIELD_SIZE];
    readField(text, n, buf, ended);
    copyTextCut(out, std::strlen(buf) > (size_t)ROW_NAME_MAX ? kUnknownName : buf, size);
}

// Field n cut whole-character to size - 1 bytes.
void readCut(const char* text, int n, char* out, int size)
{
    char buf[FIELD_SIZE];
    readField(text, n, buf);
    copyTextCut(out, buf, size);
}

void readDescription(const char* text, int n, char (&lines)[ITEM_TEXT_LINES][TIP_LINE_SIZE])
{
    char buf[FIELD_SIZE];
    readField(text, n, buf);
    for (int i = 0; i < ITEM_TEXT_LINES; i++)
        if (!getWrappedLine(lines[i], TIP_LINE_SIZE, buf, i, DESCRIPTION_WIDTH))
            lines[i][0] = '\0';
}

void setMessageLines(int message, const char* text)
{
    for (int i = 0; i < SHOP_MESSAGE_LINES; i++) {
        auto& line = shopState.serverWindowLines[(size_t)(message * SHOP_MESSAGE_LINES + i)];
        if (!getWrappedLine(line.data(), SHOP_MESSAGE_LINE_SIZE, text, i, MESSAGE_WIDTH))
            line[0] = '\0';
    }
}

void readMessage(const char* text, int n, int message)
{
    char buf[FIELD_SIZE];
    readField(text, n, buf);
    setMessageLines(message, buf);
}

// A fixed message: its lines as given, the rest one carriage return each.
void setFixedMessage(int message, const char* first, const char* second)
{
    const char* lines[SHOP_MESSAGE_LINES] = {first, second ? second : kLineBreak, kLineBreak, kLineBreak};
    for (int i = 0; i < SHOP_MESSAGE_LINES; i++)
        copyTextCut(shopState.serverWindowLines[(size_t)(message * SHOP_MESSAGE_LINES + i)].data(), lines[i],
                    SHOP_MESSAGE_LINE_SIZE);
}

// The state every opener starts from: the rows empty, the mode, the
// picture and the title.
void startShop(const char* text, uint8_t mode, int spriteField, int titleField)
{
    SHOP_STATE& s = shopState;
    s.shopMode = mode;
    s.shopkeeperSprite = readInt(text, spriteField);
    // The title is held to 15 bytes, though its buffer has room for 80.
    readCut(text, titleField, s.serverWindowTitle, SHOP_TITLE_BYTES + 1);
    // Since the lines are blanked and the currency reset here, an opener must set its messages,
    // currencyKind and currencyName after this call.
    for (auto& line : s.serverWindowLines)
        line[0] = '\0';
    // Empty is -1 in both arrays because 0 is a valid row index.
    s.shopSelection.fill(-1);
    s.bagSlotRowMap.fill(-1);
    s.registeredSlots = 0;
    s.currencyKind = -1;
    s.currencyName[0] = '\0';
}

// Must run before readRows, which writes just the rows it finds: after a request of ten rows, one
// of three would otherwise leave seven old rows in use.
void clearRows() { shopRows.fill(SHOP_ROW{}); }

// Reads rows from field first, perRow fields each, while the row's name
// field ends at a separator; fill reads the row's other fields from the
// row's own text (its name field 1), so that the text is walked once. The
// rows read.
template <typename Fill> int readRows(const char* text, int first, int perRow, Fill fill)
{
    int n = 0;
    const char* at = text;
    // Field number first lies behind first - 1 separators, so first = 6 skips five. A null from
    // the skipping ends both loops, and a text that is too short gives no rows.
    for (int k = 1; k < first && at; k++)
        at = skipToSeparator(at, SEP);
    for (; n < SHOP_ROW_COUNT && at; n++) {
        SHOP_ROW row;
        int ended = 0;
        readName(at, 1, row.name, sizeof row.name, &ended);
        // Stopping at the first unfinished name keeps the rows in use together at 0 to n - 1, with
        // no gap.
        if (!ended)
            break;
        row.inUse = 1;
        fill(row, at, 1);
        shopRows[(size_t)n] = row;
        // Moves on by the full row width, whatever fill has read, so perRow must match the
        // request's layout or the following rows are read from the wrong fields.
        for (int k = 0; k < perRow && at; k++)
            at = skipToSeparator(at, SEP);
    }
    return n;
}

// An empty field leaves the row's default second name in place.
void readSecondName(const char* text, int n, SHOP_ROW& row)
{
    char buf[FIELD_SIZE];
    readField(text, n, buf);
    if (buf[0])
        copyTextCut(row.secondName, buf, sizeof row.secondName);
}

bool isBagSlot(int slot) { return slot >= SHOP_BAG_FIRST_SLOT && slot < ITEM_SLOT_COUNT; }

// The first row in use standing for bag slot 8 + i; -1 none.
int rowForBagCell(int cell)
{
    for (int r = 0; r < SHOP_ROW_COUNT; r++)
        if (shopRows[(size_t)r].inUse && shopRows[(size_t)r].bagSlot == SHOP_BAG_FIRST_SLOT + cell)
            return r;
    return -1;
}

// Needs the rows already read, as it looks each cell up in them. With markUnoffered, a cell
// holding an item that has no row gets 20 instead of -1; 20 lies just past the last row index, so
// users of the map must test the upper bound too.
void mapBagCells(bool markUnoffered)
{
    for (int c = 0; c < SHOP_BAG_CELLS; c++) {
        int r = rowForBagCell(c);
        if (r < 0 && markUnoffered && itemTable[SHOP_BAG_FIRST_SLOT + c].used)
            r = SHOP_ROW_NOT_OFFERED;
        shopState.bagSlotRowMap[(size_t)c] = (int8_t)r;
    }
}

ACTION* openShop()
{
    shopState.shopOpenedType = serverWindowState.serverWindowType;
    // Tested before the opening below, so that it counts an older instance and not the new one.
    if (windowSaveTbl[WINDOW_SHOP].window)
        shopState.staleCloses++;
    dropWindowOpening(WINDOW_SHOP);   // a shop still opening opens no more
    ACTION* a = openWindowAnim(WINDOW_SHOP, OPEN_FLAGS, 0, nullptr);
    // The type is given back after a failed opening only if it is still the one noted above; a
    // type set in the meantime is left alone.
    if (!a && serverWindowState.serverWindowType == shopState.shopOpenedType)
        serverWindowState.serverWindowType = NO_SERVER_WINDOW;
    return a;
}

ACTION* openServiceShop(const char* text, uint8_t mode, const char* which)
{
    clearRows();
    startShop(text, mode, SERVICE_SPRITE, SERVICE_TITLE);
    setFixedMessage(0, kWelcome, which);
    setFixedMessage(1, kNoGold, nullptr);
    readRows(text, SERVICE_ROWS, SERVICE_ROW_FIELDS, [&](SHOP_ROW& row, const char* at, int f) {
        row.graphic = readInt(at, f + 1);
        row.price = readInt(at, f + 2);
        row.bagSlot = readInt(at, f + 3);
        row.flags = readInt(at, f + 4);
        readSecondName(at, f + 5, row);
        readDescription(at, f + 6, row.lines);
        // With a limit of 1, registerBagCell sets the quantity to 1, so the total is the plain sum
        // of the chosen rows' prices.
        row.limit = 1;
        row.usable = 1;
    });
    mapBagCells(true);
    // The list shows selection positions here, not rows, so its length is fixed at the full count
    // however many rows were read.
    shopState.shopRowCount = SHOP_ROW_COUNT;
    return openShop();
}

// A sum of server values held within an int.
int clampInt(long long v) { return (int)std::clamp(v, (long long)INT_MIN, (long long)INT_MAX); }

// Rounds up. Integer division drops the fraction toward zero, so only an inexact positive quotient
// needs the extra one: 7 / 5 gives 2, while -7 / 5 stays at -1. b must not be zero; the callers
// check their limits and prices first.
int ceilDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) == (b < 0)))
        q++;
    return clampInt(q);
}

bool isCurrency(const ITEM_DATA& it) { return it.used && itemTypeNumber(it) == shopState.currencyKind; }

// The currency walked with an amount: the slots it empties, what is left
// before the partial slot, and that slot (-1 none).
struct CURRENCY_WALK {
    int emptied = 0;
    long long left = 0;
    int partial = -1;
};

// Spends the amount slot by slot in bag order. With stacks of 30, 50 and 40, an amount of 60
// empties the first and stops at the second with 30 left. An amount of 80 empties two and stops at
// the third with 0 left, so the partial slot may be one the payment does not touch.
CURRENCY_WALK walkCurrency(long long amount)
{
    CURRENCY_WALK w;
    w.left = amount;
    for (int s = SHOP_BAG_FIRST_SLOT; s < ITEM_SLOT_COUNT; s++) {
        const ITEM_DATA& it = itemTable[s];
        if (!isCurrency(it))
            continue;
        if (w.left - it.count < 0) {
            w.partial = s;
            return w;
        }
        w.left -= it.count;
        w.emptied++;
    }
    return w;
}

int shownCountSum()
{
    int sum = 0;
    for (const SHOP_ROW& r : shopRows)
        sum = clampInt((long long)sum + r.shownCount);
    return sum;
}

// The price is widened before multiplying, so a product beyond 32 bits survives until the sum is
// clamped.
long long priceTimesQuantity(const SHOP_ROW& r) { return (long long)r.price * r.quantity; }

// Reaching the cap exactly is allowed: with 900000 gold and a total of 60000, adding 40000 passes
// and 40001 does not. The answer is only as fresh as shopTotal.
bool overGoldCap(long long add) { return (long long)playerStatus.gold + shopState.shopTotal + add > SHOP_GOLD_CAP; }

}   // namespace

ACTION* openBuyShop(const char* text)
{
    text = text ? text : "";
    clearRows();
    startShop(text, SHOP_BUY, BUY_SPRITE, BUY_TITLE);
    for (int m = 0; m < 3; m++)
        readMessage(text, BUY_MESSAGE + m, m);
    // The list shows the rows themselves in this mode, so its length is the number read. The limit
    // is the pieces that fit one slot, as countSlotsNeeded uses it.
    shopState.shopRowCount = readRows(text, BUY_ROWS, BUY_ROW_FIELDS, [&](SHOP_ROW& row, const char* at, int f) {
        row.graphic = readInt(at, f + 1);
        row.price = readInt(at, f + 2);
        readDescription(at, f + 3, row.lines);
        row.usable = (uint8_t)readInt(at, f + 4);
        row.limit = readInt(at, f + 5);
    });
    return openShop();
}

ACTION* openSellShop(const char* text)
{
    text = text ? text : "";
    clearRows();
    startShop(text, SHOP_SELL, SELL_SPRITE, SELL_TITLE);
    readMessage(text, SELL_MESSAGE, 0);
    setFixedMessage(1, kSellFull1, kSellFull2);
    readRows(text, SELL_ROWS, SELL_ROW_FIELDS, [&](SHOP_ROW& row, const char* at, int f) {
        row.shownCount = readInt(at, f + 1);
        row.graphic = readInt(at, f + 2);
        row.price = readInt(at, f + 3);
        row.bagSlot = readInt(at, f + 4);
        row.flags = readInt(at, f + 5);
        readSecondName(at, f + 6, row);
        readDescription(at, f + 7, row.lines);
        // The whole count is the limit; none (or none read) cannot be sold.
        int count = readInt(at, f + 8);
        row.usable = count > 0 ? 1 : 0;
        row.limit = count;
        row.unitCount = readInt(at, f + 9);
    });
    mapBagCells(false);
    shopState.shopRowCount = SHOP_ROW_COUNT;
    return openShop();
}

ACTION* openExchangeShop(const char* text)
{
    text = text ? text : "";
    clearRows();
    startShop(text, SHOP_EXCHANGE, EXCHANGE_SPRITE, EXCHANGE_TITLE);
    for (int m = 0; m < 3; m++)
        readMessage(text, EXCHANGE_MESSAGE + m, m);
    // Decides which items isCurrency accepts, and with that what countHeldCurrency and
    // walkCurrency see.
    shopState.currencyKind = readInt(text, EXCHANGE_CURRENCY);
    readCut(text, EXCHANGE_CURRENCY_NAME, shopState.currencyName, sizeof shopState.currencyName);
    shopState.shopRowCount =
        readRows(text, EXCHANGE_ROWS, EXCHANGE_ROW_FIELDS, [&](SHOP_ROW& row, const char* at, int f) {
            row.graphic = readInt(at, f + 1);
            row.price = readInt(at, f + 2);
            // Held to at least 1 because the exchange steps divide by it.
            row.limit = std::max(readInt(at, f + 3), 1);
            readDescription(at, f + 4, row.lines);
            row.usable = 1;
            row.shownCount = 0;
        });
    return openShop();
}

ACTION* openGiveWindow(const char* text)
{
    text = text ? text : "";
    SHOP_STATE& s = shopState;
    // This mode works on serviceItem and leaves shopRows as they were; buildShopReply returns
    // before it reaches the rows.
    serviceItem = SERVICE_ITEM{};
    startShop(text, SHOP_GIVE, GIVE_SPRITE, GIVE_TITLE);
    s.giveVariant = readInt(text, GIVE_VARIANT);
    for (int m = 0; m < SHOP_MESSAGE_TEXTS; m++)
        readMessage(text, GIVE_MESSAGE + m, m);
    serviceItem.unitPrice = readInt(text, GIVE_UNIT_PRICE);
    serviceItem.kind = readInt(text, GIVE_KIND);
    readName(text, GIVE_NAME, serviceItem.name, sizeof serviceItem.name);
    readDescription(text, GIVE_DESCRIPTION, serviceItem.lines);
    serviceItem.amount = readInt(text, GIVE_AMOUNT);
    serviceItem.graphic = readInt(text, GIVE_GRAPHIC);
    serviceItem.quota = readInt(text, GIVE_QUOTA);
    serviceItem.done = readInt(text, GIVE_DONE);
    s.giveCount = 0;
    // Lets countHeldCurrency count the pieces of the wanted item the player holds.
    s.currencyKind = serviceItem.kind;
    return openShop();
}

ACTION* openAppraiseShop(const char* text) { return openServiceShop(text ? text : "", SHOP_APPRAISE, kWhichAppraise); }

ACTION* openRepairShop(const char* text) { return openServiceShop(text ? text : "", SHOP_REPAIR, kWhichRepair); }

bool isSelectionMode()
{
    uint8_t m = shopState.shopMode;
    return m == SHOP_SELL || m == SHOP_APPRAISE || m == SHOP_REPAIR;
}

bool isShopRow(int row) { return row >= 0 && row < SHOP_ROW_COUNT && shopRows[(size_t)row].inUse; }

void sumShopTotal()
{
    long long sum = 0;
    for (const SHOP_ROW& r : shopRows)
        if (r.inUse)
            sum += priceTimesQuantity(r);
    shopState.shopTotal = clampInt(sum);
}

// Rounds up row by row, as different goods do not share a slot: 7 pieces at 3 to a slot need 3
// slots. A limit of 0 or less counts as 2 to a slot, so 7 pieces then need 4.
void countSlotsNeeded()
{
    long long sum = 0;
    for (const SHOP_ROW& r : shopRows) {
        if (!r.inUse)
            continue;
        int l = r.limit > 0 ? r.limit : 2;
        sum += ceilDiv(r.quantity, l);
    }
    shopState.shopNeedCount = clampInt(sum);
}

void sumSelectedTotal()
{
    long long sum = 0;
    for (int8_t e : shopState.shopSelection)
        if (e >= 0 && e < SHOP_ROW_COUNT)
            sum += priceTimesQuantity(shopRows[(size_t)e]);
    shopState.shopTotal = clampInt(sum);
}

// Writes the same shopNeedCount as countSlotsNeeded, countExchangeUnits and countGiveHeld, so its
// meaning depends on which of them ran last.
void countSelectedUnits()
{
    long long sum = 0;
    for (int8_t e : shopState.shopSelection)
        if (e >= 0 && e < SHOP_ROW_COUNT)
            sum += shopRows[(size_t)e].quantity;
    shopState.shopNeedCount = clampInt(sum);
}

void sumExchangeTotal() { sumShopTotal(); }

void countExchangeUnits()
{
    long long sum = 0;
    for (const SHOP_ROW& r : shopRows)
        if (r.inUse)
            sum += r.quantity;
    shopState.shopNeedCount = clampInt(sum);
}

int countHeldCurrency()
{
    long long sum = 0;
    for (const ITEM_DATA& it : itemTable)
        if (isCurrency(it))
            sum += it.count;
    return clampInt(sum);
}

// Variant 0 shows the amount the server sent; the others count the items held now.
void countGiveHeld()
{
    if (shopState.giveVariant == 0)
        shopState.shopNeedCount = serviceItem.amount;
    else
        shopState.shopNeedCount = countHeldCurrency();
}

bool isRegistrableCell(int cell)
{
    if (cell < 0 || cell >= SHOP_BAG_CELLS)
        return false;
    int r = shopState.bagSlotRowMap[(size_t)cell];
    // The upper bound turns away SHOP_ROW_NOT_OFFERED, and the bit test keeps a cell from being
    // registered twice.
    return r >= 0 && r < SHOP_ROW_COUNT && !(shopState.registeredSlots & (1 << cell)) && shopRows[(size_t)r].usable;
}

// Refusals come before the first write, so a refused cell leaves selection, quantity and bits
// unchanged. The totals are not updated here.
int registerBagCell(int cell, bool capMessage)
{
    SHOP_STATE& s = shopState;
    if (!isRegistrableCell(cell))
        return 0;
    auto free = std::find(s.shopSelection.begin(), s.shopSelection.end(), (int8_t)-1);
    if (free == s.shopSelection.end())
        return 0;
    int r = s.bagSlotRowMap[(size_t)cell];
    SHOP_ROW& row = shopRows[(size_t)r];
    if (s.shopMode == SHOP_SELL && overGoldCap(row.price)) {
        if (capMessage) {
            playSe(WSND_REFUSE, WSND_X);
            s.shopMessage = SHOP_MSG_SECOND;
        }
        return 0;
    }
    *free = (int8_t)r;
    // A cell enters with its whole limit, so a stack of 12 for sale starts at 12.
    row.quantity = row.limit > 0 ? row.limit : 1;
    s.registeredSlots |= 1 << cell;
    return 1;
}

void takeOutPosition(int position)
{
    SHOP_STATE& s = shopState;
    if (position < 0 || position >= SHOP_ROW_COUNT)
        return;
    int e = s.shopSelection[(size_t)position];
    if (e < 0 || e >= SHOP_ROW_COUNT)
        return;
    SHOP_ROW& row = shopRows[(size_t)e];
    row.quantity = 0;
    // Clears the bit registerBagCell set: bag slot 11 is cell 3, so bit 3. Without this the cell
    // could not be registered again.
    if (isBagSlot(row.bagSlot))
        s.registeredSlots &= ~(1 << (row.bagSlot - SHOP_BAG_FIRST_SLOT));
    // The position stays as a gap and later entries do not move up; registerBagCell fills the
    // first gap next time.
    s.shopSelection[(size_t)position] = -1;
    s.shopMessage = SHOP_MSG_FIRST;
}

bool canBuyMore(int row) { return isShopRow(row) && shopRows[(size_t)row].quantity < SHOP_BUY_MAX; }

bool canSellMore(int position)
{
    if (position < 0 || position >= SHOP_ROW_COUNT)
        return false;
    int e = shopState.shopSelection[(size_t)position];
    if (e < 0 || e >= SHOP_ROW_COUNT)
        return false;
    const SHOP_ROW& r = shopRows[(size_t)e];
    return r.quantity < r.limit && !overGoldCap(r.price);
}

int exchangeStepUp(int row, int* message)
{
    *message = SHOP_MSG_FIRST;
    if (!isShopRow(row))
        return 0;
    const SHOP_ROW& r = shopRows[(size_t)row];
    // The rule divides by the price: a free or unread price takes no step.
    if (r.price <= 0 || r.limit <= 0)
        return 0;
    const long long P = r.price, Q = r.quantity, S = r.limit, C = r.shownCount;
    const long long T = shopState.shopTotal, H = shopState.heldCurrency;
    if (H < P + T) {
        *message = SHOP_MSG_SECOND;
        return 0;
    }
    // Walks the payment as it would stand with one more piece. The slots it empties count as room
    // beside the free ones, less those the rows already claim.
    CURRENCY_WALK w = walkCurrency(P + T);
    long long room = (long long)w.emptied + countFreeItemSlots() - shownCountSum();
    // One more piece needs a slot only when it begins a new stack: with stacks of 5 and one slot
    // claimed, the fifth piece fits and the sixth needs a second slot.
    if (ceilDiv(Q + 1, S) > C)
        room--;
    if (room >= 0)
        return 1;
    long long lacking = -room, x = 0;
    // With no partial slot, the payment already empties every currency slot in the bag, so buying
    // more cannot free another.
    if (w.partial < 0) {
        *message = SHOP_MSG_THIRD;
        return 0;
    }
    for (int s = w.partial; s < ITEM_SLOT_COUNT; s++) {
        const ITEM_DATA& it = itemTable[s];
        if (!isCurrency(it))
            continue;
        long long n = ceilDiv(it.count - w.left, P) + 1;
        if (H < P * n + T) {
            *message = SHOP_MSG_THIRD;
            return 0;
        }
        x += n;
        if (ceilDiv(Q + x, S) - C <= lacking)
            return clampInt(x);
        lacking++;
    }
    *message = SHOP_MSG_THIRD;
    return 0;
}

int exchangeStepDown(int row)
{
    if (!isShopRow(row))
        return 0;
    const SHOP_ROW& r = shopRows[(size_t)row];
    if (r.quantity <= 0 || r.limit <= 0)
        return 0;
    const long long P = r.price, Q = r.quantity, S = r.limit, C = r.shownCount;
    const long long T = shopState.shopTotal, F = countFreeItemSlots(), R = shownCountSum();
    // Taking a piece back also lowers the payment, so a currency slot that was to be emptied may
    // stay occupied. One piece is taken only if the room still suffices after that.
    if (walkCurrency(T - P).emptied + F - R >= 0)
        return 1;
    // Otherwise the row's last stack goes as a whole, which frees its slot: with stacks of 5, 12
    // pieces lose 2 and 10 lose 5.
    long long m = Q % S;
    if (m == 0)
        m = S;
    // R includes this row's old claim C, so C is replaced by the slots the reduced quantity needs.
    if (walkCurrency(T - P * m).emptied + F >= ceilDiv(Q - m, S) - C + R)
        return clampInt(m);
    return 0;
}

void buildShopReply(char* out, int size)
{
    out[0] = '\0';
    if (size <= 0)
        return;
    int limit = std::min(size - 1, SHOP_REPLY_TEXT_MAX);
    int len = 0;
    // A piece goes in whole or not at all, so the length limit never cuts through a number.
    auto add = [&](const char* piece) {
        int n = (int)std::strlen(piece) + (len > 0 ? 1 : 0);
        if (len + n > limit)
            return;
        std::snprintf(out + len, (size_t)(size - len), "%s%s", len > 0 ? "|" : "", piece);
        len += n;
    };
    char piece[32];
    // The count is sent even when it is 0.
    if (shopState.shopMode == SHOP_GIVE) {
        std::snprintf(piece, sizeof piece, "%d", shopState.giveCount);
        add(piece);
        return;
    }
    for (int i = 0; i < SHOP_ROW_COUNT; i++) {
        const SHOP_ROW& r = shopRows[(size_t)i];
        if (!r.inUse || r.quantity == 0)
            continue;
        // Buy and exchange name the row, sell names the bag slot: 3 of row 2 and 1 of row 5 give
        // "2|3|5|1". Appraise and repair send slots alone, such as "8|11".
        switch (shopState.shopMode) {
        case SHOP_BUY:
        case SHOP_EXCHANGE: std::snprintf(piece, sizeof piece, "%d|%d", i, r.quantity); break;
        case SHOP_SELL: std::snprintf(piece, sizeof piece, "%d|%d", r.bagSlot, r.quantity); break;
        default: std::snprintf(piece, sizeof piece, "%d", r.bagSlot); break;
        }
        add(piece);
    }
}

// The flag pairs this with releaseShopLocks, so repeated calls lock each slot once. Buy mode takes
// no locks.
void raiseShopLocks()
{
    if (shopState.locksHeld || shopState.shopMode == SHOP_BUY)
        return;
    for (int s = 0; s < ITEM_SLOT_COUNT; s++)
        lockItemSlot(s);
    shopState.locksHeld = 1;
}

void releaseShopLocks()
{
    // Asks the flag and not the mode, so locks are still lowered if a newer request has changed
    // shopMode since they were raised.
    if (!shopState.locksHeld)
        return;
    for (int s = 0; s < ITEM_SLOT_COUNT; s++)
        unlockItemSlot(s);
    shopState.locksHeld = 0;
}
