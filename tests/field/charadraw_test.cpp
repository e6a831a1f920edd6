/*
 * Checks what is drawn over a character: speech balloon, name or title, state markers and party
 * gauge. Tests change the character's object table entry, its work area or a global switch, call
 * drawChara, and then look at the queued texts, the display list or the marker sprites in the work
 * area. drawChara also does the upkeep: it creates and removes markers and releases a balloon
 * whose time is up, so a change shows only after a draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/records.h"
#include "core/savedata.h"
#include "field/field.h"
#include "life_fixture.h"
#include "field/handlers.h"
#include "net/handlers_chat.h"
#include "graphics/displist.h"
#include "ui/layout.h"

namespace {

class CharaDrawTest : public LifeTest {
protected:
    // A chat line as "TK" passes it: the speaker's name, two bytes, the message.
    static std::string line(const std::string& name, const std::string& message) { return name + ": " + message; }
    // Shows a line for 5000 milliseconds on the test clock. The length is passed in bytes and
    // includes the name and the two bytes after it.
    static void say(ACTION* t, const std::string& text)
    {
        setCharaSpeech(t, 5000, text.c_str(), 1, 0, (int)text.size());
    }
    // Both lines lie in one buffer, each ending in its own zero byte. These helpers need a balloon
    // with text, and the second one also a text longer than SPEECH_LINE_BYTES.
    static std::string line1(ACTION* t) { return charaWork(t)->speechText; }
    static std::string line2(ACTION* t) { return charaWork(t)->speechText + SPEECH_LINE2_AT; }
};

TEST_F(CharaDrawTest, BalloonSplitsTheMessageAtFortyBytes)
{
    ACTION* t = chara(20, 50, 51, 4, 1, "Bob");
    const std::string han = "\xB0\xA1";   // one two-byte character
    struct Case {
        const char* what;
        std::string message;
        int length;
        // The length counts the message's bytes after the name and a skipped tag, not characters:
        // 39 letters and one two-byte character make 41.
        std::string l1, l2;
    } cases[] = {
        {"short", "hello", 5, "hello", ""},
        {"exactly 40", std::string(40, 'a'), 40, std::string(40, 'a'), ""},
        {"41 plain", std::string(41, 'a'), 41, std::string(40, 'a'), "a"},
        {"two-byte over 39-40", std::string(39, 'a') + han, 41, std::string(39, 'a'), han},
        {"two-byte over 38-39", std::string(38, 'a') + han + "b", 41, std::string(38, 'a') + han, "b"},
        {"tag skipped", "[GM]hi", 2, "hi", ""},
        {"tag that ends the line stays", "[GM]", 4, "[GM]", ""},
        {"longest chat line", std::string(2018, 'x'), 2018, std::string(40, 'x'), std::string(1978, 'x')},
    };
    // A two-byte character is not cut in half. If its first byte would be the 40th, the whole
    // character moves down and line one ends at 39 bytes; if it starts one byte earlier, it just
    // fits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        say(t, line("Bob", c.message));
        ASSERT_NE(charaWork(t)->speechText, nullptr);
        EXPECT_EQ(charaWork(t)->speechLength, c.length);
        EXPECT_EQ(line1(t), c.l1);
        // With 40 bytes or fewer the second line is not read, as only a longer text is sure to
        // have one.
        if (c.length > SPEECH_LINE_BYTES) {
            EXPECT_EQ(line2(t), c.l2);
        }
        EXPECT_NE(entry(20)->flags & OBJFLAG_SPEECH, 0);
    }
}

TEST_F(CharaDrawTest, NothingLeftAfterTheNameGivesAnEmptyBalloon)
{
    ACTION* t = chara(20, 50, 51, 4, 1, "Bob");
    // Name and separator take five bytes for Bob. The texts have 5, 4, 1 and 0 bytes, so the
    // remaining length must stop at zero and not go negative.
    for (const std::string& text : {std::string("Bob: "), std::string("Bob:"), std::string("B"), std::string()}) {
        SCOPED_TRACE(text);
        // An earlier balloon is put up first, so the empty one has to remove existing text.
        say(t, "Bob: earlier");
        say(t, text);
        EXPECT_EQ(charaWork(t)->speechLength, 0);
        EXPECT_EQ(charaWork(t)->speechText, nullptr);
        drawChara(t, -1);   // draws the frame-less balloon without reading text
    }
    // The player's own balloon follows the same rules.
    ACTION* self = own();
    // The name stored with the character decides how much of the line is skipped: 2 + 2 bytes of
    // "Me: yo" leave "yo".
    std::strcpy(self->charaText + CHARA_NAME, "Me");
    setPlayerSpeech(5000, "Me", 1, 0, 2);
    EXPECT_EQ(charaWork(self)->speechText, nullptr);
    setPlayerSpeech(5000, "Me: yo", 1, 0, 6);
    EXPECT_EQ(std::string(charaWork(self)->speechText), "yo");
    // The player's balloon is flagged in playerStatus, where other characters have OBJFLAG_SPEECH
    // in their table entry.
    EXPECT_NE(playerStatus.nameFlags & PLAYER_SPEECH, 0);
}

TEST_F(CharaDrawTest, BalloonEndsOnTheClock)
{
    ACTION* t = chara(20, 50, 51, 4, 1, "Bob");
    say(t, line("Bob", "one line"));
    struct Step {
        uint64_t advance;
        bool shown;
    } steps[] = {{0, true}, {4999, true}, {1, false}, {1000, false}};
    // The advances add up to 0, 4999, 5000 and 6000, so the balloon is still there in the last
    // millisecond and gone at exactly 5000.
    for (const Step& s : steps) {
        host->advance(s.advance);
        resetTexts();
        drawChara(t, -1);
        auto queued = texts();
        bool shown = std::find(queued.begin(), queued.end(), "one line") != queued.end();
        EXPECT_EQ(shown, s.shown) << s.advance;
    }
    EXPECT_EQ(charaWork(t)->speechText, nullptr) << "the text is released";
    // A new line starts a new balloon.
    say(t, line("Bob", "again"));
    resetTexts();
    drawChara(t, -1);
    auto queued = texts();
    EXPECT_NE(std::find(queued.begin(), queued.end(), "again"), queued.end());
}

TEST_F(CharaDrawTest, BalloonTextsGoWithTheirCharacters)
{
    ACTION* a = chara(20, 50, 51, 4, 1, "Bob");
    ACTION* b = chara(21, 50, 52, 4, 1, "Bob");
    say(a, line("Bob", "first"));
    say(a, line("Bob", "second"));   // the first text is released
    say(b, line("Bob", "other"));
    // Removing one speaker must leave the other's text alone, since each character owns its own
    // buffer.
    removeObject(20);
    ASSERT_NE(charaWork(b)->speechText, nullptr);
    // Before the task list drops every task at a scene change.
    releaseAllSpeech();
    EXPECT_EQ(charaWork(b)->speechText, nullptr);
    EXPECT_EQ(charaWork(b)->speechLength, 0);
}

TEST_F(CharaDrawTest, ChatHandlerPutsTheBalloonOverItsSpeaker)
{
    ACTION* t = chara(20, 50, 51, 4, 1, "Bob");
    // The second argument is the speaker's object id, which finds the character. The part up to
    // the bar is taken off before the name is skipped.
    recvTK(0, 20, "P|Bob: from the server", 0, 0);
    ASSERT_NE(charaWork(t)->speechText, nullptr);
    EXPECT_EQ(line1(t), "from the server");
}

TEST_F(CharaDrawTest, NameModes)
{
    ACTION* self = own();
    setPlayerNames("Me", "Own1|Own2|Own3", 10, 0, 0, 0);
    // Mode 3 shows the player's title through this table, by the index in titleInUse; for another
    // character it shows the separate text given at creation.
    std::strcpy(titleTable[2].name, "Chosen");
    playerStatus.titleInUse = 2;
    ACTION* other = chara(20, 50, 51, 4, 1, "Ann", "T1|T2|T3", "Sub");
    ACTION* npc = chara(21, 50, 52, 4, 3, "Npc", "Nt1", "");
    ACTION* monster = chara(22, 50, 53, 4, 9, "Mon", "", "");
    struct Case {
        ACTION* t;
        int mode;
        // Modes 2, 4 and 5 pick the first, second and third part of the text split at the bars,
        // and mode 1 the name. The character of kind 3 shows its first title in modes 1 and 4
        // alike, and the one of kind 9 shows nothing.
        const char* text;   // null: none
    } cases[] = {
        {self, 0, nullptr}, {self, 1, "Me"},   {self, 2, "Own1"},     {self, 3, "Chosen"},
        {self, 4, "Own2"},  {self, 5, "Own3"}, {other, 0, nullptr},   {other, 1, "Ann"},
        {other, 2, "T1"},   {other, 3, "Sub"}, {other, 4, "T2"},      {other, 5, "T3"},
        {npc, 1, "Nt1"},    {npc, 4, "Nt1"},   {monster, 1, nullptr}, {monster, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.t == self    ? "own"
                                            : c.t == other ? "other"
                                                           : "npc")
                                        << " mode " << c.mode);
        f11Mode = c.mode;
        // The list of texts is emptied before each draw, so what is found afterwards comes from
        // this character alone.
        resetTexts();
        drawChara(c.t, -1);
        auto queued = texts();
        if (c.text) {
            ASSERT_EQ(queued.size(), 1u);
            EXPECT_EQ(queued[0], c.text);
        } else {
            EXPECT_TRUE(queued.empty());
        }
    }
    // A chosen title out of range shows nothing.
    playerStatus.titleInUse = -1;
    f11Mode = 3;
    resetTexts();
    drawChara(self, -1);
    EXPECT_TRUE(texts().empty());
}

TEST_F(CharaDrawTest, MarkersFollowTheBits)
{
    ACTION* t = chara(20, 50, 51);
    FIELD_OBJECT* o = entry(20);
    CHARA_WORK* w = charaWork(t);
    struct Case {
        const char* what;
        uint16_t flags, state;
        int value;
        int pose, leader, wait;   // graphic, or 0 for none
    } cases[] = {
        {"pose 5", 0, OBJSTATE_POSE, 5, 110404, 0, 0},
        {"pose 1", 0, OBJSTATE_POSE, 1, 103100, 0, 0},
        {"pose 15", 0, OBJSTATE_POSE, 15, 110414, 0, 0},
        {"pose value 16 has no marker", 0, OBJSTATE_POSE, 16, 0, 0, 0},
        {"pose value -1 has no marker", 0, OBJSTATE_POSE, -1, 0, 0, 0},
        {"leader", OBJFLAG_LEADER, 0, 0, 0, 103100, 0},
        {"leader in a battle", OBJFLAG_LEADER | OBJFLAG_BATTLE, 0, 0, 110401, 0, 0},
        {"battle mark 2 wins", OBJFLAG_BATTLE | OBJFLAG_BATTLE2, 0, 0, 110403, 0, 0},
        {"battle mark 3", OBJFLAG_BATTLE3, 0, 0, 110402, 0, 0},
        {"waiting", 0, OBJSTATE_WAIT, 0, 0, 0, 110414},
        {"waiting in a battle", OBJFLAG_BATTLE, OBJSTATE_WAIT, 0, 110401, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows use the same character, so each one also checks that the markers of the row
        // before are gone, for example after pose 15 when the value becomes 16.
        o->flags = c.flags;
        o->state = c.state;
        o->stateValue = c.value;
        drawChara(t, -1);
        drawChara(t, -1);
        EXPECT_EQ(w->poseMark ? w->poseMark->animNo : 0, c.pose);
        EXPECT_EQ(w->leaderMark ? w->leaderMark->animNo : 0, c.leader);
        EXPECT_EQ(w->waitMark ? w->waitMark->animNo : 0, c.wait);
    }
}

TEST_F(CharaDrawTest, PoseAndWaitingMarkersSitSideBySide)
{
    ACTION* t = chara(20, 50, 51);
    FIELD_OBJECT* o = entry(20);
    o->state = OBJSTATE_POSE | OBJSTATE_WAIT;
    o->stateValue = 3;
    drawChara(t, -1);
    drawChara(t, -1);
    CHARA_WORK* w = charaWork(t);
    ASSERT_NE(w->poseMark, nullptr);
    ASSERT_NE(w->waitMark, nullptr);
    // When both are shown they move 17 pixels to either side of the character's screen point, 34
    // apart, so neither covers the other.
    EXPECT_EQ(w->poseMark->x, t->x - 17);
    EXPECT_EQ(w->waitMark->x, t->x + 17);
}

TEST_F(CharaDrawTest, ShortLivedMarkerEndsAfterSixHundredFrames)
{
    ACTION* t = chara(20, 50, 51);
    FIELD_OBJECT* o = entry(20);
    o->state = OBJSTATE_FLASH | OBJSTATE_FLASH_SOUND;
    int frames = 0;
    // This draw creates the marker, uses up the sound bit and counts as the first frame.
    drawChara(t, -1);
    EXPECT_EQ(o->state & OBJSTATE_FLASH_SOUND, 0) << "the sound is asked for once";
    ASSERT_NE(charaWork(t)->flashMark, nullptr);
    while (charaWork(t)->flashMark && frames < 1000) {
        drawChara(t, -1);
        frames++;
    }
    // Counted above 600 the bit goes; the marker goes the frame after.
    EXPECT_EQ(frames, 601);
    EXPECT_EQ(o->state & OBJSTATE_FLASH, 0);
}

TEST_F(CharaDrawTest, GaugeOnlyWithTheSwitch)
{
    ACTION* member = chara(20, 50, 51);
    entry(20)->flags = OBJFLAG_IN_PARTY;
    member->lp = 5;
    member->maxLp = 10;
    member->fp = 1;
    member->maxFp = 4;
    ACTION* stranger = chara(21, 50, 52);
    // Has a maximum like the member, so the missing party flag is what keeps its gauge away.
    stranger->maxLp = 10;
    struct Case {
        ACTION* t;
        int gaugeSwitch;
        int sprites;
    } cases[] = {{member, 1, 3}, {member, 0, 0}, {stranger, 1, 0}};
    for (const Case& c : cases) {
        showLpFpGauges = c.gaugeSwitch;
        // The list is emptied for each row and its entries are then counted whatever they are, so
        // anything else drawChara queued there would fail the test too.
        dispCount = 0;
        drawChara(c.t, -1);
        int gauge = 0;
        for (int i = 0; i < dispCount; i++)
            gauge++;
        EXPECT_EQ(gauge, c.sprites);
    }
}

}   // namespace
