// The mail writing window in group mode over the busy field, with the
// group-mail addressees beside it and the address book open, filled as the
// test server fills them after the log-in: the book on the name cards in
// detail view, the addressees on the guild's 150 members with the online
// ones chosen, and a mail of four lines typed into the text field. One frame
// a run drawn to the back buffer in mode 1 against a plain copy of the
// pixels it writes; then the field alone with the windows closed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/addresssort.h"
#include "core/guild.h"
#include "core/mail.h"
#include "field_scene.h"
#include "plain_copy.h"
#include "platform/headless.h"
#include "social_scene.h"
#include "ui/edit.h"
#include "ui/layout.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/social/addressbook.h"
#include "windows/social/groupmail.h"
#include "windows/social/mailwrite.h"

namespace {

plat::HeadlessBackend host;

constexpr int MAP_NO = 7;
constexpr int GUILD_MEMBERS = 150;
constexpr int OPENING_FRAMES = 60;
constexpr int GFX_BOOK_BACKDROP = 244190, GFX_MAIL_BACKDROP = 244230, GFX_GROUP_BACKDROP = 244245;
constexpr int GFX_CHOSEN = 244257;
using scene::fastest;

const std::string kScripts = VELLORIN_SOURCE_DIR "/tools/testserver/";

// The mail's lines, each within the field's 28 bytes a line.
const std::array<const char*, 4> kMailLines{
    "Tidewatch, hear me:",
    "the boats leave at dawn.",
    "\xbe\xc8\xb3\xe7\xc7\xcf\xbc\xbc\xbf\xe4, bring nets",   // 안녕하세요
    "and meet me at the well.",
};
const char kGroupName[] = "\xB1\xD7\xB7\xEC \xB8\xDE\xC0\xCF";      // 그룹 메일
const char kMembersTitle[] = "\xB1\xE6\xB5\xE5 \xB8\xE2\xB9\xF6";   // 길드 멤버

void mailFrame() { scene::drawFieldFrame(nullptr); }

bool isOpen(int id) { return findOpenWindow(id) != nullptr; }

// The frames of a window's opening animation: the task list runs it.
void waitOpen(int id)
{
    for (int f = 0; f < OPENING_FRAMES && !isOpen(id); f++) {
        runAction();
        mailFrame();
    }
    mailFrame();
}

std::string mailText()
{
    std::string t;
    for (const char* line : kMailLines) {
        if (!t.empty())
            t.push_back('\r');
        t.append(line);
    }
    return t;
}

bool setUp()
{
    return social::prepareSocialField(&host, "vellorin-bench-mail", MAP_NO, kScripts) &&
           guildInfo.guildMemberCount == GUILD_MEMBERS;
}

bool prepare()
{
    static const bool ok = setUp();
    return ok;
}

int chosenCount()
{
    const GROUP_MAIL_WINDOW& g = groupMailWindow;
    return (int)std::count(g.groupMailChosen.begin(), g.groupMailChosen.begin() + g.groupMailCount, 1);
}

// The book open on the name cards in detail view; its group-mail button
// opens the writing window in group mode with the addressees beside it,
// whose group buttons step to the guild members and whose choose-all picks
// the online ones; then the mail typed, line by line.
bool prepareMail()
{
    if (!prepare())
        return false;
    if (!isOpen(WINDOW_ADDRESS_BOOK)) {
        addressBookView = ADDRESS_VIEW_DETAIL;
        openWindow(WINDOW_ADDRESS_BOOK);
        waitOpen(WINDOW_ADDRESS_BOOK);
    }
    if (!isOpen(WINDOW_GROUP_MAIL)) {
        social::pressOn(WINDOW_ADDRESS_BOOK, ABK_GROUP_MAIL, mailFrame);
        waitOpen(WINDOW_MAIL_WRITE);
        waitOpen(WINDOW_GROUP_MAIL);
    }
    for (int n = 0; n < GROUP_MAIL_GROUPS && groupMailWindow.groupMailGroup != GROUP_MAIL_MEMBERS; n++)
        social::pressOn(WINDOW_GROUP_MAIL, GPM_GROUP_NEXT, mailFrame);
    if (chosenCount() == 0)
        social::pressOn(WINDOW_GROUP_MAIL, GPM_CHOOSE_ALL, mailFrame);
    EDIT_FIELD& e = mailWriteWindow.mailEdit;
    if (e.text[0] == '\0' && pFocusEdit == &e) {
        for (size_t k = 0; k < kMailLines.size(); k++) {
            if (k > 0)
                enterEditLine();
            typeString(kMailLines[k]);
        }
    }
    return addressBookWindow.addressTab == ADDRESS_TAB_CARDS && mailTarget.groupFlag == 1 &&
           groupMailWindow.groupMailGroup == GROUP_MAIL_MEMBERS && groupMailWindow.groupMailCount == GUILD_MEMBERS &&
           chosenCount() > 0 && pFocusEdit == &e && mailText() == e.text;
}

bool drawn(const std::vector<std::string>& texts, const std::string& t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// The three windows drawn: their backdrops; the writing window's group name
// and every line of the mail; the addressees' group, the names of the rows
// on show and the chosen marks of their chosen ones.
bool windowsDrawn()
{
    if (scene::spritesDrawn(GFX_BOOK_BACKDROP) != 1 || scene::spritesDrawn(GFX_MAIL_BACKDROP) != 1 ||
        scene::spritesDrawn(GFX_GROUP_BACKDROP) != 1)
        return false;
    std::vector<std::string> texts = social::textsDrawn();
    if (!drawn(texts, kGroupName) || !drawn(texts, kMembersTitle))
        return false;
    for (const char* line : kMailLines)
        if (!drawn(texts, line))
            return false;
    const GROUP_MAIL_WINDOW& g = groupMailWindow;
    int chosenShown = 0;
    for (int r = 0; r < GROUP_MAIL_ROWS; r++) {
        int who = groupMailRecipient(g.groupMailTop + r);
        if (who < 0)
            return false;
        const char* name = guildMembers[who].memberName;
        if (!drawn(texts, std::string(name, strnlen(name, sizeof guildMembers[who].memberName - 1))))
            return false;
        chosenShown += g.groupMailChosen[(size_t)(g.groupMailTop + r)] == 1;
    }
    return scene::spritesDrawn(GFX_CHOSEN) == chosenShown;
}

// The scene after two frames (the view read, everything into the caches)
// with the three windows drawn.
bool mailDrawn()
{
    if (!prepareMail())
        return false;
    mailFrame();
    mailFrame();
    return windowsDrawn();
}

long mailPixels = 0;

void groupMailOverTheField(benchmark::State& state)
{
    mailPixels = scene::measureFrames(state, mailDrawn, mailFrame, 0);
    state.counters["chosen"] = chosenCount();
}

void plainCopyMail(benchmark::State& state)
{
    if (mailPixels == 0)
        mailPixels = scene::framePixels(mailDrawn, mailFrame);
    runPlainCopy(state, mailPixels);
}
BENCHMARK(groupMailOverTheField)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(plainCopyMail)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// The same field and HUD with the three windows closed: what the frames
// above spend on the field itself.
bool prepareFieldAlone()
{
    if (!prepare())
        return false;
    for (int id : {WINDOW_MAIL_WRITE, WINDOW_GROUP_MAIL, WINDOW_ADDRESS_BOOK})
        if (WINDOW* w = findOpenWindow(id))
            w->flags |= WF_CLOSE;
    mailFrame();
    mailFrame();
    return !isOpen(WINDOW_MAIL_WRITE) && !isOpen(WINDOW_GROUP_MAIL) && !isOpen(WINDOW_ADDRESS_BOOK);
}

void fieldUnderTheMail(benchmark::State& state) { scene::measureFrames(state, prepareFieldAlone, mailFrame, 0); }
BENCHMARK(fieldUnderTheMail)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

}   // namespace

#include "bench_main.h"
