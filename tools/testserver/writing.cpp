/*
 * Answers a client's steps in the guild monster, message board, user search and guild title
 * windows with demo data, as lines ready to send. An opening step carries the window's two
 * numbers, which changeWriting stores; a reply step then changes the stored state, and the
 * window's text is built afresh from it. That state lives in the file-wide monster, board and
 * search, so an opening has to come before its replies, which would otherwise carry -1 for both
 * numbers. The two title steps keep nothing here. An empty list means there is no line to send,
 * and forgetWriting brings back the starting state.
 */
#include "writing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/tokens.h"
#include "maps.h"
#include "net/rpc.h"
#include "social.h"

namespace ts {

namespace {

// Server window types and the reply bits these windows send.
enum WritingType : int { WN_BOARD = 21, WN_MONSTER = 32, WN_CATEGORIES = 38, WN_RESULTS = 39, WN_PROFILE = 40 };
// Each value is a separate bit so that a window's mask can combine them: a middle board page sends
// 16 + 32 = 48. In a reply exactly one value is matched, so a combined value finds no case.
enum ReplyBit : int { BIT_NONE = 0, BIT_OK = 1, BIT_ROW = 4, BIT_BACK = 16, BIT_NEXT = 32, BIT_DELETE = 64 };
// Bounds the passes in unwrap, because a text that really contains a backslash would still hold
// one after its last layer is gone.
constexpr int UNWRAP_MOST = 4;
constexpr int TITLES = 32;
constexpr int MONSTER_NAME_MOST = 16;
constexpr int MONSTER_MEALS_SHOWN = 5;
// Twelve messages at four a page make at most three pages. The text limit counts bytes, not
// characters.
constexpr int BOARD_PAGE = 4, BOARD_MOST = 12, BOARD_TEXT_MOST = 140;
// 2026/12/27 12:00 UTC: the day the demo's messages were written.
constexpr int DEMO_DAY = 1798372800;
constexpr int HOUR = 3600;
constexpr int OWN_FACE = 240100;
// userAt picks faces from these, 240000 to 241300 in steps of 100.
constexpr int FACE_FIRST = 240000, FACE_STEP = 100, FACES = 14;

// A received text: the line's escapes, then the field escapes of every
// layer the client put on it.
std::string unwrap(const std::string& wire)
{
    // The line's own escapes come off first, as they were put on last. Each pass of the loop then
    // removes one layer of field escapes, and a text without a backslash skips the loop.
    std::string text = decodeStrArg(wire.c_str());
    for (int k = 0; k < UNWRAP_MOST && text.find('\\') != std::string::npos; k++) {
        // makeStringFromEscaped works in place on a C string, so it gets a writable copy with its
        // own terminator.
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back('\0');
        makeStringFromEscaped(buf.data());
        text = buf.data();
    }
    return text;
}

std::string cut(const std::string& text, int most)
{
    // The limit is in bytes, and CP949 characters take one or two, so cp949CutLength chooses the
    // length to keep rather than a plain cut at the limit.
    return text.substr(0, (size_t)cp949CutLength(text.c_str(), std::min((int)text.size(), most)));
}

// "NO|OBJ" of an opening step; false when either is not a number.
bool opening(const std::string& text, int* no, int* obj)
{
    std::vector<std::string> f = splitFields(text);
    // The size test comes first because it guards f[0] and f[1]. Fields after the second are
    // ignored.
    return f.size() >= 2 && decimalNumber(f[0], no) && decimalNumber(f[1], obj);
}

// "BIT TEXT" of a reply step: the bit in wire form, the text unwrapped.
std::pair<int, std::string> replyOf(const std::string& text)
{
    size_t blank = text.find(' ');
    // Without a blank, find gives npos and the whole text becomes the bit, with an empty rest.
    std::string bit = text.substr(0, blank);
    std::string rest = blank == std::string::npos ? "" : text.substr(blank + 1);
    while (!rest.empty() && rest.back() == ' ')
        rest.pop_back();
    // A missing bit becomes -1, which matches no ReplyBit and so ends in the callers' default
    // case.
    return {bit.empty() ? -1 : decodeBase62(bit.c_str()), unwrap(rest)};
}

// Turns a failed parse into -1, so callers can refuse bad text and negative numbers with a single
// test.
int number(const std::string& s)
{
    int v = -1;
    return decimalNumber(s, &v) ? v : -1;
}

Line windowText(const char* name, int type, int mask, int no, int obj, const std::string& text)
{
    return Line{name, {type, mask, no, obj}, true, text};
}

// ---- the guild monster ----
struct Monster {
    int no = -1, obj = -1;
    std::string name = "Moss";
    // Counts every meal, while eaten keeps only the last five: after seven meals the window says 7
    // and lists five slots.
    int meals = 0;
    std::deque<int> eaten;   // the slots of the last meals
};
Monster monster;

// The description, its lines ended by the client's "\n" escape.
constexpr std::array<const char*, 6> kMonsterLines = {
    "Moss sleeps under the old pier.",
    "She wakes when the tide turns and the fishing boats come back in.",
    "Feed her what the guild can spare: fish, wood or ore.",
    "A well fed serpent guards the harbour at night.",
    "\xb9\xd9\xb4\xd9\xc0\xc7 \xbc\xf6\xc8\xa3\xc0\xda",   // 바다의 수호자
    "",
};

Line monsterLine()
{
    std::string text = monster.name + "|";
    // The added "\\n" is a backslash and the letter n, not a line feed, so the whole description
    // stays within one line on the wire.
    for (const char* l : kMonsterLines)
        text += std::string(l) + "\\n";
    text += "Meals: " + std::to_string(monster.meals);
    for (int slot : monster.eaten)
        text += "\\nShe ate the item of bag slot " + std::to_string(slot) + ".";
    return windowText("WN", WN_MONSTER, 0, monster.no, monster.obj, text);
}

std::vector<Line> answerMonster(const std::string& wire)
{
    std::string reply = unwrap(wire);
    // Monster replies begin with a letter and a bar instead of a reply bit, so replyOf is not
    // used. rfind with position 0 tests only the start of the text.
    if (reply.rfind("I|", 0) == 0) {
        int slot = number(reply.substr(2));
        // Refused input returns before the counter, the slots or the name change.
        if (slot < 0)
            return {};
        monster.meals++;
        monster.eaten.push_back(slot);
        if ((int)monster.eaten.size() > MONSTER_MEALS_SHOWN)
            monster.eaten.pop_front();
        return {monsterLine()};
    }
    if (reply.rfind("N|", 0) == 0) {
        std::string name = cut(reply.substr(2), MONSTER_NAME_MOST);
        if (name.empty())
            return {};
        monster.name = name;
        return {monsterLine()};
    }
    return {};
}

// ---- the message board ----
struct BoardMessage {
    // deletable is an int because boardLine writes it out as a number. answerBoard checks it again
    // when a delete arrives.
    int graphic, date, deletable;
    std::string author, text;
};
// Page 1 first, newest first; the harbour master's notices may not be
// deleted, one has no date; Lina's text is 140 bytes (two full lines).
const std::vector<BoardMessage> kBoard = {
    {OWN_FACE, DEMO_DAY - 1 * HOUR, 1, "Arin", "Nets mended for free at the pier this week."},
    {240000, 0, 0, "Harbourmaster", "The harbour closes at midnight. Keep the docks clear."},
    {240100, DEMO_DAY - 3 * HOUR, 1, "Dara", "Looking for two sailors for the morning boat."},
    {240600, DEMO_DAY - 4 * HOUR, 1, "\xc7\xcf\xb4\xc3",
     "\xb9\xd9\xb4\xd9\xb0\xa1 \xc1\xc1\xbe\xc6\xbf\xe4! Fish at dawn."},   // 하늘: 바다가 좋아요!
    {240200, DEMO_DAY - 6 * HOUR, 1, "Eska", "Herbs for sale, ask at the market."},
    {240400, DEMO_DAY - 7 * HOUR, 1, "Bert", "The bank is open from dawn till dusk."},
    {240500, DEMO_DAY - 9 * HOUR, 1, "Mira", "Lost: a blue net near the lighthouse."},
    {240700, DEMO_DAY - 10 * HOUR, 1, "Lina",
     "Painting the harbour at sunset, every evening this week by the old lighthouse. Come and watch, and "
     "bring a stool and a lamp for the way home"},
    {240300, DEMO_DAY - 12 * HOUR, 1, "Ivo", "Trading pearls for iron ore."},
    {240800, DEMO_DAY - 13 * HOUR, 1, "Nora", "Lighthouse keepers meet on the first day of the month."},
    {240900, DEMO_DAY - 15 * HOUR, 1, "Olek", "Party wanted for the fields beyond the gate."},
    {240000, DEMO_DAY - 16 * HOUR, 0, "Harbourmaster", "Boats are late today: wind from the north."},
};
constexpr const char* kBoardTitle = "Harbour Board";

struct Board {
    int no = -1, obj = -1;
    int page = 1;
    // A copy that posts and deletes may change while kBoard stays whole for the next reset. kBoard
    // has to be defined above the board object, since objects in one file are initialised in
    // order.
    std::vector<BoardMessage> messages = kBoard;
    // Rounds up and never goes below 1, so an emptied board still has a page to show: 9 messages
    // give (9 + 3) / 4 = 3 pages.
    int pages() const { return std::max(1, ((int)messages.size() + BOARD_PAGE - 1) / BOARD_PAGE); }
};
Board board;

Line boardLine()
{
    // Offers only the directions that exist: of three pages, the first sends 32, the second 48 and
    // the third 16.
    int mask = (board.page > 1 ? BIT_BACK : 0) | (board.page < board.pages() ? BIT_NEXT : 0);
    std::string text = kBoardTitle;
    size_t first = (size_t)(board.page - 1) * BOARD_PAGE;
    // The second test ends a last page that is not full.
    for (size_t k = first; k < first + BOARD_PAGE && k < board.messages.size(); k++) {
        const BoardMessage& m = board.messages[k];
        text += "|" + std::to_string(m.graphic) + "|" + std::to_string(m.date) + "|" + std::to_string(m.deletable) +
                "|" + m.author + "|" + m.text;
    }
    return windowText("WN", WN_BOARD, mask, board.no, board.obj, text);
}

std::vector<Line> answerBoard(const std::string& text)
{
    auto [bit, reply] = replyOf(text);
    switch (bit) {
    case BIT_OK: {
        std::string written = cut(reply, BOARD_TEXT_MOST);
        if (written.empty())
            return {};
        // New messages go to the front to keep the list newest first. When that makes thirteen,
        // the oldest drops off the end.
        board.messages.insert(board.messages.begin(), {OWN_FACE, DEMO_DAY, 1, "Arin", written});
        if ((int)board.messages.size() > BOARD_MOST)
            board.messages.pop_back();
        board.page = 1;
        break;
    }
    case BIT_DELETE: {
        int k = number(reply);
        // The client sends the row on the page it sees, and the server's page makes it an index:
        // row 1 of page 3 is 2 * 4 + 1 = 9. A negative k wraps around here, but the next test
        // refuses it before at is used.
        size_t at = (size_t)(board.page - 1) * BOARD_PAGE + (size_t)k;
        if (k < 0 || k >= BOARD_PAGE || at >= board.messages.size() || !board.messages[at].deletable)
            break;   // the same page again
        board.messages.erase(board.messages.begin() + (long)at);
        // Deleting the only message of the last page removes that page: from 9 messages on page 3
        // to 8, the board falls back to page 2.
        board.page = std::min(board.page, board.pages());
        break;
    }
    // Paging past either end stays on that page and sends it again.
    case BIT_NEXT: board.page = std::min(board.page + 1, board.pages()); break;
    case BIT_BACK: board.page = std::max(board.page - 1, 1); break;
    default: return {};
    }
    return {boardLine()};
}

// ---- the user search ----
struct SearchUser {
    const char* name;
    int level;
    const char *title, *nickname, *guild;
    int saleId;
    const char* saleText;
    int buyId;
    const char* buyText;
    int aboutId;
    const char *aboutText, *comment;
};
// Nora and Olek are the senders of the demo's mini mails (3001, 3002).
constexpr std::array<SearchUser, 3> kKnownUsers = {{
    {"Nora", 28, "Keeper", "Lamp", "Lighthouse", 14, "Pearls", -1, "", 22, "Trading by the sea",
     "Mini mail me about pearls."},
    {"Olek", 45, "Scout", "Wolf", "Northern Road", 12, "Old maps", 13, "Potions", 23,
     "Looking for a party to the fields", "I know every road north of the harbour."},
    {"\xb9\xd9\xb4\xd9", 33, "Diver", "Pearl", "", 11, "Knives", 14, "Ore", 21, "Diving for pearls",
     "\xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4!"},   // 바다: 안녕하세요!
}};
constexpr std::array<const char*, 11> kUserNames = {"Aldo", "Brin", "Cora", "Dov",  "Elin", "Finn",
                                                    "Gala", "Hugo", "Ines", "Joss", "Kira"};
constexpr std::array<const char*, 4> kSaleTexts = {"Knives", "Armour", "Potions", "Ore"};
constexpr std::array<const char*, 4> kAboutTexts = {"Fishing at dawn", "Trading", "Adventure", "Boats"};
// The demo's categories: the sale and buy lists' ids 11-14, About's 21-24.
constexpr int SALE_FIRST_ID = 11, ABOUT_FIRST_ID = 21, CATEGORIES = 4;
enum SearchKind : int { KIND_SALE = 0, KIND_BUY = 1, KIND_ABOUT = 2 };
// Search flags of the sale and buy records (bit 0 sale, bit 1 buy) and of
// the About records: record 0 is never shown, 2 only for sale, 3 only for
// buying, About's 2 not at all.
constexpr const char* kSearchFlags = "3|3|1|2|1|1|0|1";

// The full record of a found user, built on demand by userAt. It adds the id and face to what
// SearchUser holds, and owns its strings because generated names have no literal behind them.
struct User {
    int id;
    std::string name;
    int level;
    std::string title, nickname, guild;
    int face;
    int saleId;
    std::string saleText;
    int buyId;
    std::string buyText;
    int aboutId;
    std::string aboutText, comment;
};

// Works out user k from k alone, so no table is kept and a profile request gets the same user the
// result list showed. The first three come from kKnownUsers, the rest are generated.
User userAt(int k)
{
    int id = SEARCH_USER_FIRST + k;
    // The offset of 8 gives Nora (k = 0) face 240800 and Olek (k = 1) face 240900, the same as on
    // their board messages.
    int face = FACE_FIRST + FACE_STEP * ((k + 8) % FACES);
    if (k < (int)kKnownUsers.size()) {
        const SearchUser& u = kKnownUsers[(size_t)k];
        return {id,       u.name,     u.level, u.title,   u.nickname, u.guild,     face,
                u.saleId, u.saleText, u.buyId, u.buyText, u.aboutId,  u.aboutText, u.comment};
    }
    int n = k - (int)kKnownUsers.size();
    size_t c = (size_t)k % CATEGORIES;
    // The names repeat after eleven users, so k is appended to keep them apart: k = 3 is Aldo3 and
    // k = 14 is Aldo14.
    std::string name = std::string(kUserNames[(size_t)n % kUserNames.size()]) + std::to_string(k);
    return {id,
            name,
            10 + (k * 7) % 60,
            "Sailor",
            "Gull",
            "Tidewatch",
            face,
            SALE_FIRST_ID + (int)c,
            kSaleTexts[c],
            SALE_FIRST_ID + (int)((c + 1) % CATEGORIES),
            kSaleTexts[(c + 1) % CATEGORIES],
            ABOUT_FIRST_ID + (int)c,
            kAboutTexts[c],
            "Ask me at the harbour."};
}

struct Search {
    int no = -1, obj = -1;
    // record counts from 0 within the kind's list, and -1 means none is chosen, which leaves the
    // results empty.
    int kind = KIND_SALE, record = -1, page = 1;
    std::string keyword;
};
Search search;

const std::string& entryText(const User& u, int kind)
{
    // Returns a reference into u, valid only as long as u lives. A kind other than sale or buy,
    // even -1, reads the About text.
    return kind == KIND_SALE ? u.saleText : kind == KIND_BUY ? u.buyText : u.aboutText;
}

std::vector<User> found()
{
    std::vector<User> out;
    if (search.record < 0)
        return out;
    for (int k = 0; k < SEARCH_USERS; k++) {
        User u = userAt(k);
        // The keyword may match part of the name or of the text for the current kind. Bytes are
        // compared, so upper and lower case differ.
        if (search.keyword.empty() || u.name.find(search.keyword) != std::string::npos ||
            entryText(u, search.kind).find(search.keyword) != std::string::npos)
            out.push_back(u);
    }
    return out;
}

int resultPages(size_t users) { return std::max(1, (int)((users + SEARCH_PAGE_ROWS - 1) / SEARCH_PAGE_ROWS)); }

Line resultsLine()
{
    std::vector<User> users = found();
    // The clamped page is stored back, so answerSearch may step past either end: going back from
    // page 1 gives 0, which becomes 1 here.
    search.page = std::clamp(search.page, 1, resultPages(users.size()));
    std::string text = std::to_string(search.kind) + "|" + std::to_string(search.record);
    size_t first = (size_t)(search.page - 1) * SEARCH_PAGE_ROWS;
    for (size_t k = first; k < first + SEARCH_PAGE_ROWS && k < users.size(); k++) {
        const User& u = users[k];
        text +=
            "|" + std::to_string(u.id) + "|" + std::to_string(u.level) + "|" + u.name + "|" + entryText(u, search.kind);
    }
    // The result window takes the number after the category window's, and the profile window the
    // one after that, so all three have numbers of their own.
    return windowText("PRW", WN_RESULTS, 0, search.no + 1, search.obj, text);
}

Line profileLine(const User& u)
{
    std::string text = std::to_string(u.id) + "|" + u.name + "|" + std::to_string(u.level) + "|" + u.title + "|" +
                       u.nickname + "|" + u.guild + "|" + std::to_string(u.face) + "|" + std::to_string(u.saleId) +
                       "|" + u.saleText + "|" + std::to_string(u.buyId) + "|" + u.buyText + "|" +
                       std::to_string(u.aboutId) + "|" + u.aboutText + "|" + u.comment;
    return windowText("PRW", WN_PROFILE, 0, search.no + 2, search.obj, text);
}

// The record of a category id in its list, -1 for none.
int recordOf(int kind, int id)
{
    int first = kind == KIND_ABOUT ? ABOUT_FIRST_ID : SALE_FIRST_ID;
    // Sale and buy share the ids 11 to 14, and About has 21 to 24: id 13 for sale is record 2, id
    // 22 for About is record 1. The kind is checked too, since a failed parse arrives as -1.
    return kind >= KIND_SALE && kind <= KIND_ABOUT && id >= first && id < first + CATEGORIES ? id - first : -1;
}

std::vector<Line> answerSearch(const std::string& text)
{
    auto [bit, reply] = replyOf(text);
    std::vector<std::string> f = splitFields(reply);
    // Makes f[0] to f[2] exist however short the reply is; a missing number then reads as -1.
    f.resize(3);
    switch (bit) {
    case BIT_NONE:
        search.kind = number(f[0]);
        // Here the client sends a category id, which recordOf translates. The search and paging
        // replies below send the record itself.
        search.record = recordOf(search.kind, number(f[1]));
        search.keyword.clear();
        search.page = 1;
        return {resultsLine()};
    case BIT_OK:
    case BIT_NEXT:
    case BIT_BACK:
        search.kind = number(f[0]);
        search.record = number(f[1]) < CATEGORIES ? number(f[1]) : -1;
        search.keyword = f[2];
        // A new search starts at page 1. Paging moves from the page stored here, as the reply
        // carries no page number.
        search.page = bit == BIT_OK ? 1 : search.page + (bit == BIT_NEXT ? 1 : -1);
        return {resultsLine()};
    case BIT_ROW: {
        // Reverses the id userAt gives out. The row is found by user id, so the current keyword
        // and page do not matter.
        int k = number(f[0]) - SEARCH_USER_FIRST;
        if (k < 0 || k >= SEARCH_USERS)
            return {};
        return {profileLine(userAt(k))};
    }
    default: return {};
    }
}

// ---- the guild master's changes ----
// The first n words of a step's text, missing ones empty.
std::vector<std::string> blankWords(const std::string& text, size_t n)
{
    std::vector<std::string> w;
    // Running up to and including the size gives an empty text one empty word. Blanks in a row
    // give empty words too, so later words keep their positions.
    for (size_t at = 0; at <= text.size();) {
        size_t blank = std::min(text.find(' ', at), text.size());
        w.push_back(text.substr(at, blank - at));
        at = blank + 1;
    }
    w.resize(n);
    return w;
}

std::vector<Line> answerRetitle(const std::string& text)
{
    std::vector<std::string> w = blankWords(text, 3);
    int key = decodeBase62(w[0].c_str()), title = decodeBase62(w[1].c_str());
    if (title < 0 || title >= TITLES)
        return {};
    // The key becomes a roster index counted from ROSTER_FIRST_KEY. An empty record from
    // guildMemberText means no answer.
    std::string record = guildMemberText(key - ROSTER_FIRST_KEY, title);
    if (record.empty())
        return {};
    return {Line{"GMI", {key}, true, record}};
}

std::vector<Line> answerTitleChange(const std::string& text)
{
    std::vector<std::string> w = blankWords(text, 3);
    int title = decodeBase62(w[0].c_str()), bits = decodeBase62(w[1].c_str());
    if (title < 0 || title >= TITLES || bits < 0)
        return {};
    // The name goes back as the client escaped it.
    return {Line{
        "GT", {}, true, "1|" + std::to_string(title) + "|" + std::to_string(bits) + "|" + decodeStrArg(w[2].c_str())}};
}

}   // namespace

// Lists the same steps changeWriting handles, so a new step has to be added to both.
bool isWritingStep(const std::string& op)
{
    return op == "monster" || op == "monsterreply" || op == "board" || op == "boardreply" || op == "search" ||
           op == "searchreply" || op == "retitle" || op == "titlechange";
}

std::vector<Line> changeWriting(const std::string& op, const std::string& text)
{
    // Replies and title steps are taken first because their text is not in the "NO|OBJ" form that
    // opening expects below.
    if (op == "monsterreply")
        return answerMonster(text);
    if (op == "boardreply")
        return answerBoard(text);
    if (op == "searchreply")
        return answerSearch(text);
    if (op == "retitle")
        return answerRetitle(text);
    if (op == "titlechange")
        return answerTitleChange(text);
    int no = 0, obj = 0;
    if (!opening(text, &no, &obj))
        return {};
    // Opening again replaces only the window's numbers, so the monster's name and meals stay.
    if (op == "monster") {
        monster.no = no;
        monster.obj = obj;
        return {monsterLine()};
    }
    if (op == "board") {
        board.no = no;
        board.obj = obj;
        // Posts and deletions also outlast a reopening; just the page goes back to the first.
        board.page = 1;
        return {boardLine()};
    }
    if (op == "search") {
        // Unlike the other two windows, the search starts over: the old keyword, record and page
        // are dropped before the new numbers go in.
        search = Search{};
        search.no = no;
        search.obj = obj;
        return {windowText("PRW", WN_CATEGORIES, 0, no, obj, kSearchFlags)};
    }
    return {};
}

void forgetWriting()
{
    monster = Monster{};
    // A fresh Board copies kBoard again, which brings back deleted messages and removes posted
    // ones.
    board = Board{};
    search = Search{};
}

}   // namespace ts
