// The address book over the busy field in detail view, filled as the test
// server fills it after the log-in: the name cards with their guild and
// status texts, the guild of 150 members with titles, the mini-mail senders
// and unread mail from two friends, so the history buttons blink. One frame
// a run drawn to the back buffer in mode 1, on the guild roster sorted by
// level (the per-frame sort of the roster runs in it) and on the name cards;
// each against a plain copy of the pixels it writes. Then the field alone
// with the window closed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/addresssort.h"
#include "core/guild.h"
#include "core/mail.h"
#include "core/records.h"
#include "core/socialdata.h"
#include "field_scene.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "plain_copy.h"
#include "social_scene.h"
#include "platform/headless.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/social/addressbook.h"

namespace {

plat::HeadlessBackend host;

constexpr int MAP_NO = 7;
constexpr int GUILD_MEMBERS = 150;
constexpr int CARDS_SENT = 7;
constexpr int SENDERS_SENT = 2;
constexpr int SORT_KEY = ADDRESS_SORT_LEVEL;
constexpr int GFX_FRAME_CARD = 244192, GFX_FRAME_MEMBER = 244200;
constexpr int OPENING_FRAMES = 60;
using scene::fastest;

const std::string kScripts = VELLORIN_SOURCE_DIR "/tools/testserver/";

void bookFrame() { scene::drawFieldFrame(nullptr); }

WINDOW* book() { return findOpenWindow(WINDOW_ADDRESS_BOOK); }

// One frame with the left button pressed on control i of the book.
void pressOn(int i) { social::pressOn(WINDOW_ADDRESS_BOOK, i, bookFrame); }

int usedCards()
{
    int n = 0;
    for (const ADDRESS_DATA& a : addressBook)
        n += a.used != 0;
    return n;
}

int usedSenders()
{
    int n = 0;
    for (const MINI_MAIL_SENDER& s : miniMailSenders)
        n += s.used != 0;
    return n;
}

// The busy field, the demo character and its friends, guild and mail sent
// as the test server sends them.
bool setUp()
{
    if (!social::prepareSocialField(&host, "vellorin-bench-address", MAP_NO, kScripts))
        return false;
    return guildInfo.guildMemberCount == GUILD_MEMBERS && usedCards() == CARDS_SENT && usedSenders() == SENDERS_SENT &&
           isAddressMailUnread(0) && isAddressMailUnread(1);
}

bool prepare()
{
    static const bool ok = setUp();
    return ok;
}

// The book open in detail view on a tab with the sort key, as its buttons
// set them.
bool prepareBook(int tab)
{
    if (!prepare())
        return false;
    if (!book()) {
        addressBookView = ADDRESS_VIEW_DETAIL;
        openWindow(WINDOW_ADDRESS_BOOK);
        for (int f = 0; f < OPENING_FRAMES && !book(); f++)
            bookFrame();
        bookFrame();
    }
    if (!book())
        return false;
    if (addressBookWindow.addressTab != tab)
        pressOn(ABK_TAB + tab);
    for (int n = 0; n < ADDRESS_SORT_KEYS && addressSortKey != SORT_KEY; n++)
        pressOn(ABK_SORT_NEXT);
    return addressBookWindow.addressTab == tab && addressSortKey == SORT_KEY &&
           addressBookWindow.addressViewMode == ADDRESS_VIEW_DETAIL;
}

// A shown card's face and its texts: name, level, third line, title.
struct CARD_SHOWN {
    int face = 0;
    std::vector<std::string> texts;
};

std::string field(const char* text, size_t size) { return std::string(text, strnlen(text, size - 1)); }

CARD_SHOWN cardShown(int tab, int m)
{
    CARD_SHOWN c;
    char level[16];
    if (tab == ADDRESS_TAB_GUILD) {
        const GUILD_MEMBER& g = guildMembers[m];
        std::snprintf(level, sizeof level, "%3d", g.memberValueD);
        c = {g.memberValueE,
             {field(g.memberName, sizeof g.memberName), level, guildMemberTitleName(m),
              field(g.memberText, sizeof g.memberText)}};
    } else {
        const ADDRESS_DATA& a = addressBook[m];
        std::snprintf(level, sizeof level, "%3d", a.valueA5);
        c = {a.valueA7,
             {field(a.name, sizeof a.name), level, field(a.status1, sizeof a.status1), field(a.text2, sizeof a.text2)}};
    }
    return c;
}

// The three cards of the shown page drawn: their frames, their faces and
// every text they hold.
bool cardsDrawn(int tab)
{
    int frame = tab == ADDRESS_TAB_GUILD ? GFX_FRAME_MEMBER : GFX_FRAME_CARD;
    if (scene::spritesDrawn(frame) != ADDRESS_CARDS_SHOWN)
        return false;
    std::map<int, int> faces;
    std::vector<std::string> drawn = social::textsDrawn();
    for (int k = 0; k < ADDRESS_CARDS_SHOWN; k++) {
        int m = addressViewOrder[addressBookWindow.detailFirst + k];
        CARD_SHOWN c = cardShown(tab, m);
        faces[c.face]++;
        for (const std::string& t : c.texts)
            if (!t.empty() && std::find(drawn.begin(), drawn.end(), t) == drawn.end())
                return false;
    }
    for (const auto& [face, n] : faces)
        if (scene::spritesDrawn(face) != n)
            return false;
    return true;
}

// A tab's frame and the reference beside it: a plain copy of as many
// pixels as the frame writes.
struct TAB_SCENE {
    bool (*ready)();
    long pixels = 0;
};

// The book on a tab, after two frames (the view read, everything into the
// caches) with the three cards drawn.
template <int TAB> bool bookDrawn()
{
    if (!prepareBook(TAB))
        return false;
    bookFrame();
    bookFrame();
    return cardsDrawn(TAB);
}
TAB_SCENE guildScene{bookDrawn<ADDRESS_TAB_GUILD>}, cardScene{bookDrawn<ADDRESS_TAB_CARDS>};

void measureTab(benchmark::State& state, TAB_SCENE& s)
{
    s.pixels = scene::measureFrames(state, s.ready, bookFrame, 0);
}

void copyTabPixels(benchmark::State& state, TAB_SCENE& s)
{
    if (s.pixels == 0)
        s.pixels = scene::framePixels(s.ready, bookFrame);
    runPlainCopy(state, s.pixels);
}

void guildRosterOverTheField(benchmark::State& state) { measureTab(state, guildScene); }
void plainCopyGuild(benchmark::State& state) { copyTabPixels(state, guildScene); }
void nameCardsOverTheField(benchmark::State& state) { measureTab(state, cardScene); }
void plainCopyCards(benchmark::State& state) { copyTabPixels(state, cardScene); }
BENCHMARK(guildRosterOverTheField)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(plainCopyGuild)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(nameCardsOverTheField)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(plainCopyCards)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The same field and HUD with the book closed: what the frames above spend
// on the field itself.
bool prepareFieldAlone()
{
    if (!prepare())
        return false;
    if (WINDOW* w = book())
        w->flags |= WF_CLOSE;
    bookFrame();
    bookFrame();
    return !book();
}

void fieldUnderTheBook(benchmark::State& state) { scene::measureFrames(state, prepareFieldAlone, bookFrame, 0); }
BENCHMARK(fieldUnderTheBook)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

}   // namespace

#include "bench_main.h"
