/*
 * Plays battle texts holding a RID command on the fixture's figures and compares the queued codes,
 * the drawn jumps and the figures left standing. A pair reaches the battle by two routes: played
 * as its own action it puts 217 or 218 on the body, while directly behind an attack or damage
 * command, with one of its two figures fallen, it is taken into that action and the body's queue
 * ends with 219. The tests work on shared globals such as pCombatant, actionSlots and
 * battleMovieText, so a case needs a new SetUp to start from fresh figures.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/ridepair.h"
#include "playback_fixture.h"

namespace {

using Codes = std::vector<int>;

// A full "RID": a rider and a mount, with their status flags.
std::string fullPair(int r, int m, unsigned riderFlags, unsigned mountFlags)
{
    char b[160];
    // The numbers are written in hexadecimal, as the command's fields are read: 50 turns up as lp
    // 0x50 and 32 as maxFp 0x32 in the tests below. At eight digits for each of the four arguments
    // the text takes 96 characters, so it fits b uncut.
    std::snprintf(b, sizeof b, "RID|0|%X|%X|0|rider|186A0|0|5|50|64|20|32|%X|mount|18894|3|28|28|A|A|%X|", r, m,
                  riderFlags, mountFlags);
    return b;
}

// 10 strikes 0 in close combat: a strong hit of 5.
constexpr char kAttackOnZero[] = "SKL|0|0|0|A|0|2|5|FF|";

class Riding : public PlaybackTest {
protected:
    // The frames until the first action has read its command.
    static void queueOnly(const std::string& text)
    {
        play(text);
        // One frame makes the task, one lets its start delay pass and one runs stage 0, which
        // reads the fields and queues the codes that the tests compare.
        for (int i = 0; i < 3; i++)
            frame();
    }
    // A rider overlay on the figure, as the status list gives a mounted one.
    static ACTION* giveOverlay(int position)
    {
        ACTION* o = GetAction(2, 0);
        // The figure holds the overlay from here on and lets go of it when the jump ends, so a
        // test must see that riderSprite is still set before it reads the returned pointer.
        combatantOf(pCombatant[position])->riderSprite = o;
        return o;
    }
    static RIDING_PAIR* pairOfPosition(int position) { return pairData(ridingPairOf(pCombatant[position])); }
    // Reads a queue straight from a figure, where codes() goes by position. The rider and mount of
    // a pair taken by an attack need this, as they stand in no position until the body has got
    // down.
    static Codes queued(ACTION* t)
    {
        COMBATANT* c = combatantOf(t);
        Codes out;
        // codeWrite is the index of the last code and not a count, hence the <=: for {7, 11, 10}
        // it is 2.
        for (int i = 0; c && i <= c->codeWrite; i++)
            out.push_back(c->codes[i]);
        return out;
    }
    static std::string nameOf(int position)
    {
        ACTION* t = pCombatant[position];
        return t ? t->charaText + CHARA_NAME : "";
    }
};

struct OwnCase {
    std::string text;
    bool mountFallen;        // the figure at position 1
    Codes body;              // queued on position 0
    Codes atMount;           // queued on position 1
    const char* nameAfter;   // of position 0 once played; null: unchanged
    int lpAfter;
};

TEST_F(Riding, TheCommandOnItsOwnMountsReseatsOrGetsOff)
{
    // For RID|1 the field after the two positions picks the course: with 80000 a new rider's name
    // and values follow, with 0 the rider gets off. A seat can only be taken where a mount stands,
    // so naming the empty position 5 queues nothing and leaves lp at 100.
    const OwnCase cases[] = {
        // two new bodies: the rider mounts
        {"M|" + fullPair(0, 1, 0, 0), false, {217}, {}, "rider", 0x50},
        // a new rider takes the seat
        {"M|RID|1|0|1|80000|newrider|186A0|0|7|30|40|10|20|0|", false, {217, 38}, {}, "newrider", 0x30},
        // ... but not without a mount
        {"M|RID|1|0|5|80000|newrider|186A0|0|7|30|40|10|20|0|", false, {}, {}, nullptr, 100},
        // getting off: the mount left behind nods
        {"M|RID|1|0|1|0|", false, {218, 66, 56, 56}, {66, 63}, nullptr, 100},
        {"M|RID|1|0|1|0|", true, {218, 66, 56, 56}, {}, nullptr, 100},
    };
    for (const OwnCase& k : cases) {
        SCOPED_TRACE(k.text);
        // The framework has run SetUp once already and runs TearDown once more after the loop, so
        // the fixture must stand two of either in a row.
        SetUp();
        if (k.mountFallen)
            combatantOf(pCombatant[1])->statusFlags |= CST_FALLEN;
        queueOnly(k.text);
        EXPECT_EQ(codes(0), k.body);
        EXPECT_EQ(codes(1), k.atMount);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(nameOf(0), k.nameAfter ? k.nameAfter : "");
        EXPECT_EQ(pCombatant[0]->lp, k.lpAfter);
        EXPECT_EQ(ridingPairOf(pCombatant[0]), nullptr);   // the pair is let go on landing
        TearDown();
    }
}

TEST_F(Riding, MountingHandsTheRidersFlagsAndMarksToTheBody)
{
    queueOnly("M|" + fullPair(0, 1, 0x1000408, 0));
    // Both pointers are kept from before the mount-up, because the body has to stay the same
    // object with new values.
    ACTION* body = pCombatant[0];
    ACTION* mountFigure = pCombatant[1];
    EXPECT_GT(playToEnd(), 0);
    COMBATANT* c = combatantOf(body);
    EXPECT_EQ(c->statusFlags, 0x1000408u);
    EXPECT_NE(c->companionTask, nullptr);   // its marks are shown again (0x400)
    EXPECT_EQ(c->sideFlags & ~SIDE_KNOWN, 0u);
    EXPECT_EQ(body->maxFp, 0x32);
    EXPECT_EQ(posX(body), (float)c->homeX);
    EXPECT_EQ(posY(body), (float)c->homeY);
    EXPECT_EQ(pCombatant[0], body);
    EXPECT_EQ(pCombatant[1], mountFigure);   // no new position: nobody goes
}

struct JumpCase {
    std::string text;
    int code;
};

TEST_F(Riding, TheOverlayJumpsAlongItsArcWhileTheFigureIsNotDrawn)
{
    const JumpCase cases[] = {
        {"M|" + fullPair(0, 1, 0, 0), 217},
        {"M|RID|1|0|1|0|", 218},
    };
    for (const JumpCase& k : cases) {
        SCOPED_TRACE(k.code);
        SetUp();
        ACTION* body = pCombatant[0];
        ACTION* o = giveOverlay(0);
        int graphic = body->animNo;
        play(k.text);
        for (int i = 0; i < 10 && body->state != k.code; i++)
            frame();
        ASSERT_EQ(body->state, k.code);
        EXPECT_EQ(o->state, 1);   // held by the code
        int frames = 0, top = 0;
        std::vector<int> heights;
        while (body->state == k.code && frames < 100) {
            EXPECT_EQ(body->graphicNo, -1);
            frame();
            frames++;
            if (combatantOf(body)->riderSprite)
                heights.push_back(o->y - groundY(o));
        }
        // Height is y minus the ground's y, so up is negative and the top of the arc is the
        // minimum, with 0 standing for the ground.
        for (int h : heights)
            top = std::min(top, h);
        // up from the ground to 225 over it at the 16th frame, down at the 31st
        EXPECT_EQ(frames, 31);
        ASSERT_GE(heights.size(), 16u);
        EXPECT_EQ(heights[0], 0);
        EXPECT_EQ(heights[15], -225);
        EXPECT_EQ(top, -225);
        EXPECT_EQ(combatantOf(body)->riderSprite, nullptr);
        EXPECT_EQ(body->animNo, graphic);
        EXPECT_GT(playToEnd(), 0);
        TearDown();
    }
}

// A mount-up from away from the pair point: the overlay turns toward the
// point on its first frame and lands on it, and the figure runs there.
TEST_F(Riding, TheMountUpJumpHeadsForThePairPoint)
{
    ACTION* body = pCombatant[0];
    COMBATANT* c = combatantOf(body);
    const float homeX = (float)c->homeX, homeY = (float)c->homeY;
    // One start has a smaller x than the home point and one a larger, so the overlay has to turn
    // both ways. The second round goes on in the same battle, since mounting leaves the body in
    // position 0 with its home unchanged.
    for (float dx : {-60.0f, 90.0f}) {
        SCOPED_TRACE(dx);
        posX(body) = homeX + dx;
        posY(body) = homeY + 30.0f;
        play("M|" + fullPair(0, 1, 0, 0));
        for (int i = 0; i < 10 && body->state != CODE_MOUNT; i++)
            frame();
        ASSERT_EQ(body->state, CODE_MOUNT);
        float lastX = 0, lastY = 0;
        int frames = 0;
        while (body->state == CODE_MOUNT && frames < 100) {
            frame();
            frames++;
            if (ACTION* o = c->riderSprite) {
                lastX = posX(o);
                lastY = posY(o);
            }
        }
        EXPECT_EQ(frames, 31);
        EXPECT_EQ(lastX, homeX);
        EXPECT_EQ(lastY, homeY);
        EXPECT_EQ(posX(body), homeX);
        EXPECT_EQ(posY(body), homeY);
        EXPECT_GT(playToEnd(), 0);
    }
}

TEST_F(Riding, GettingDownTheRiderSlidesFromTheSeatOfTheMount)
{
    ACTION* body = pCombatant[0];
    COMBATANT* c = combatantOf(body);
    ACTION* o = giveOverlay(0);
    queueOnly(std::string("M|") + kAttackOnZero + fullPair(0, 1, 0, 2));
    // Set only after queueOnly, since the pair does not exist until the attack has taken it.
    pairOfPosition(0)->mount->frameOffY = -20;   // the seat, 20 over the ground
    // the fallen pair does not walk home: 11 is passed over at once
    int homeFrames = 0;
    for (int i = 0; i < 300 && body->state != 219; i++) {
        frame();
        homeFrames += body->state == CODE_RETURN_HOME ? 1 : 0;
    }
    ASSERT_EQ(body->state, 219);
    EXPECT_LE(homeFrames, 1);
    std::vector<int> heights;
    int frames = 0;
    while (pCombatant[0] == body && frames < 100) {
        frame();
        frames++;
        // The check for the body is repeated after the frame, because that frame may have put the
        // rider in its place; c and o must not be read then. This is why 11 frames give ten
        // heights.
        if (pCombatant[0] == body && c->riderSprite) {
            EXPECT_EQ(o->state, 1);
            heights.push_back(o->y - groundY(o));
        }
    }
    EXPECT_EQ(frames, 11);
    // Three frames at the seat, then the slide gains speed: the steps down are 1, 2, 2, 2, 2, 3
    // and 4, which reaches -4, and in the 11th frame the body gives up its position.
    EXPECT_EQ(heights, (std::vector<int>{-20, -20, -20, -19, -17, -15, -13, -11, -8, -4}));
    EXPECT_GT(playToEnd(), 0);
}

TEST_F(Riding, MountingIntoANewPositionTakesThePlayersPositionAlong)
{
    for (int own : {0, 11}) {
        SCOPED_TRACE(own);
        SetUp();
        ownBattlePosition = own;
        ACTION* body = pCombatant[0];
        play("M|" + fullPair(0, 1, 0, 0));
        for (int i = 0; i < 10 && body->state != 217; i++)
            frame();
        ASSERT_EQ(body->state, 217);
        COMBATANT* c = combatantOf(body);
        // Overwrites the target of the entry that 217 is working from, to name a new position.
        // Waiting until 217 runs makes argRead point at that entry.
        c->args[c->argRead].target = 5;
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(pCombatant[5], body);
        EXPECT_EQ(pCombatant[0], nullptr);
        EXPECT_EQ(pCombatant[1], nullptr);   // the mount's old figure went
        EXPECT_EQ(c->position, 5);
        EXPECT_EQ(body->prio, 52);
        EXPECT_EQ(c->homeX, battleFormation[battleFormationMap[5]].homeX);
        EXPECT_EQ(ownBattlePosition, own == 0 ? 5 : own);
        TearDown();
    }
}

struct TakeCase {
    unsigned riderFlags, mountFlags;
    Codes rider, mount;
    float riderSpeed, mountSpeed;
};

TEST_F(Riding, AnAttackTakesThePairWithAFallenFigureAndTheBodyGetsDown)
{
    // The codes follow the fallen state, not the role: the figure with flag 2 gets 11, 38, 44 and
    // speed 4, the other gets 7, 11, 10 and speed 5, whichever of them rides.
    const TakeCase cases[] = {
        {0, 2, {7, 11, 10}, {11, 38, 44}, 5.0f, 4.0f},
        {2, 0, {11, 38, 44}, {7, 11, 10}, 4.0f, 5.0f},
    };
    for (const TakeCase& k : cases) {
        SCOPED_TRACE(k.mountFlags);
        SetUp();
        ACTION* body = pCombatant[0];
        ACTION* oldMount = pCombatant[1];
        queueOnly(std::string("M|") + kAttackOnZero + fullPair(0, 1, k.riderFlags, k.mountFlags) + "ESC|B|0|");
        // one action for both, and its read position behind the pair
        ASSERT_NE(actionSlots[0], nullptr);
        MOVIE_ACTION* m = movieOf(actionSlots[0]);
        // The attack alone involves 0 and 10; taking the pair adds the mount's position 1, which
        // gives 0x403.
        EXPECT_EQ(m->w[MW_POSITION_MASK], (1 << 0) | (1 << 1) | (1 << 10));
        EXPECT_EQ(m->w[MW_STAGE], STAGE_WAIT);
        EXPECT_EQ(std::strncmp(battleMovieText + m->w[MW_READ], "ESC", 3), 0);
        EXPECT_EQ(codes(0), (Codes{0, 160, 11, 219}));
        RIDING_PAIR* p = pairOfPosition(0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(queued(p->rider), k.rider);
        EXPECT_EQ(queued(p->mount), k.mount);
        EXPECT_EQ(speedOf(p->rider), k.riderSpeed);
        EXPECT_EQ(speedOf(p->mount), k.mountSpeed);
        EXPECT_EQ(isRidingPairFallen(body), 1);
        // Kept here because the pair is let go when the body gets down, while the two figures live
        // on in positions 0 and 1.
        ACTION* rider = p->rider;
        ACTION* mount = p->mount;
        // the body gets down: rider and mount take their places, the body goes
        for (int i = 0; i < 300 && pCombatant[0] == body; i++)
            frame();
        ASSERT_EQ(pCombatant[0], rider);
        EXPECT_EQ(pCombatant[1], mount);
        EXPECT_NE(mount, oldMount);
        EXPECT_EQ(nameOf(0), "rider");
        EXPECT_EQ(nameOf(1), "mount");
        for (ACTION* t : {rider, mount}) {
            EXPECT_EQ(t->func, &runCombatant);
            EXPECT_EQ(t->flags & ACT_NO_SPRITE, 0u);
        }
        EXPECT_EQ(posX(mount), posX(rider));   // both start where the body stood
        EXPECT_GT(playToEnd(), 0);
        TearDown();
    }
}

TEST_F(Riding, ACombinedAttackTakesThePairToo)
{
    queueOnly("M|CMB|0|A|1|5|FF|" + fullPair(0, 1, 0, 2));
    Codes body = codes(0);
    ASSERT_FALSE(body.empty());
    // Just the last code is compared: whatever the attack queues before it, 219 must close the
    // queue.
    EXPECT_EQ(body.back(), 219);
    EXPECT_EQ(actionSlots[1], nullptr);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(nameOf(0), "rider");
}

TEST_F(Riding, StatusDamageTakesThePairToo)
{
    queueOnly("M|PSN|0|0|0|0|1E|" + fullPair(0, 1, 0, 2));
    Codes body = codes(0);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back(), 219);
    EXPECT_EQ(actionSlots[1], nullptr);
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(nameOf(0), "rider");
}

TEST_F(Riding, APairWithoutAFallenFigurePlaysOnItsOwnAfterTheAttack)
{
    queueOnly(std::string("M|") + kAttackOnZero + fullPair(0, 1, 0, 0));
    EXPECT_EQ(codes(0), (Codes{0, 160, 11}));
    // Mask 0x401 lacks the mount's bit 1, since a pair with nobody fallen stays in the text and
    // mounts later through 217.
    EXPECT_EQ(movieOf(actionSlots[0])->w[MW_POSITION_MASK], (1 << 0) | (1 << 10));
    ACTION* oldMount = pCombatant[1];
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(nameOf(0), "rider");   // mounted by 217
    EXPECT_EQ(pCombatant[1], oldMount);
}

TEST_F(Riding, PairsInARowAreAllTakenAndOneOnAnEmptyPlaceIsSkipped)
{
    // rider 5 holds nobody; rider 11, left alone by the attack, gets down
    // at once onto a mount at the empty 12
    ACTION* body11 = pCombatant[11];
    queueOnly(std::string("M|") + kAttackOnZero + fullPair(5, 6, 0, 2) + fullPair(0, 1, 0, 2) + fullPair(11, 12, 0, 2));
    MOVIE_ACTION* m = movieOf(actionSlots[0]);
    EXPECT_EQ(m->w[MW_STAGE], STAGE_WAIT);       // advanced once, not twice
    // The bits of 5 and 6 are in the mask although nobody rides there, as the mask follows the
    // positions named in the text and not the figures present.
    EXPECT_EQ(m->w[MW_POSITION_MASK], 0x1c63);   // 0, 1, 5, 6, 10, 11, 12
    EXPECT_EQ(codes(0), (Codes{0, 160, 11, 219}));
    EXPECT_NE(pCombatant[11], body11);
    EXPECT_EQ(nameOf(11), "rider");
    EXPECT_EQ(nameOf(12), "mount");
    EXPECT_EQ(codes(11), (Codes{7, 11, 10}));
    EXPECT_EQ(actionSlots[1], nullptr);   // nothing left for a task of its own
    EXPECT_GT(playToEnd(), 0);
    EXPECT_EQ(nameOf(0), "rider");
}

TEST_F(Riding, TheBodysOverlayShowsTheRiderWhenItHasOne)
{
    ACTION* body = pCombatant[0];
    ACTION* o = giveOverlay(0);
    body->offX = 7;
    queueOnly(std::string("M|") + kAttackOnZero + fullPair(0, 1, 0, 2));
    EXPECT_STREQ(o->charaText + CHARA_NAME, "rider");
    EXPECT_EQ(o->lp, 0x50);
    EXPECT_EQ(o->maxFp, 0x32);
    EXPECT_EQ(o->x, body->x + 7);
}

TEST_F(Riding, ABadOrEmptyPairEndsAndTheNextCommandPlays)
{
    const std::string bad[] = {
        fullPair(5, 6, 0, 0),                                                      // nobody rides at 5
        "RID|1|5|1|0|",                                                            // nobody gets off at 5
        "RID|0|0|1|0|rider|186A0|",                                                // cut short
        "RID|0|1E|1|0|rider|186A0|0|5|50|64|20|32|0|mount|18894|3|28|28|A|A|0|",   // position 30
        "RID|0|FF|1|0|rider|186A0|0|5|50|64|20|32|0|mount|18894|3|28|28|A|A|0|",   // no rider at all
    };
    for (const std::string& b : bad) {
        SCOPED_TRACE(b);
        SetUp();
        // The attack of 1 on 11 comes right behind, so even the pair that is cut short has to let
        // the reader find SKL as the next command.
        play("M|" + b + "SKL|0|0|0|1|B|1|5|FF|");
        bool attacked = false;
        for (int i = 0; i < 200 && !attacked; i++) {
            frame();
            attacked = codes(11) == Codes{0, 26, 11};
        }
        EXPECT_TRUE(attacked);
        EXPECT_GT(playToEnd(), 0);
        EXPECT_EQ(ridingPairOf(pCombatant[0]), nullptr);
        TearDown();
    }
}

struct AheadCase {
    const char* head;
    bool taken;
};

TEST_F(Riding, TheLookAheadTakesFallenPairsOnlyBehindItsCommands)
{
    const AheadCase cases[] = {
        {"SKL|0|0|1|A|0|2|5|FF|", true},   // target list
        {"SKL|0|0|0|A|0|2|5|FF|", true},   // close combat
        {"PSN|0|0|0|0|5|", true},
        {"CMB|0|A|1|5|FF|", true},
        {"SKL|4B0|0|0|0|0|", false},       // kind 12
        {"SKL|2648|0|0|C|0|FF|", false},   // kind 98 ended early
        {"ESC|0|0|", false},
    };
    for (const AheadCase& k : cases) {
        SCOPED_TRACE(k.head);
        for (bool fallen : {false, true}) {
            // Two RIDs follow the command so that s.end tells how far the look-ahead went: at
            // RID|0 it stopped before the pair, at RID|1 it took the pair in.
            std::string text = std::string("M|") + k.head + fullPair(11, 12, 0, fallen ? 2 : 0) + "RID|1|0|1|0|";
            std::strncpy(battleMovieText, text.c_str(), sizeof battleMovieText - 1);
            int index = CMD_COUNT, fields = 0;
            ASSERT_EQ(findNextCommand(battleMovieText, COMMAND_START, &index, &fields), 1);
            COMMAND_SCAN s = scanCommand(battleMovieText, index, fields);
            int pairAt = (int)(std::strstr(battleMovieText, "RID") - battleMovieText);
            bool taken = k.taken && fallen;
            EXPECT_EQ(s.valid, 1);
            EXPECT_EQ(std::strncmp(battleMovieText + s.end, taken ? "RID|1" : "RID|0", 5), 0) << fallen;
            EXPECT_EQ((s.mask >> 11) & 3u, taken ? 3u : 0u) << fallen;
            // pairsFrom is set for a taking command even when nobody has fallen, so it marks where
            // pairs may start, not that one was taken.
            if (k.taken) {
                EXPECT_EQ(s.pairsFrom, pairAt);
            }
        }
    }
}

TEST_F(Riding, TheRidCommandIsPlayedAndInvolvesRiderAndMount)
{
    std::strncpy(battleMovieText, "M|RID|1|3|8|0|", sizeof battleMovieText - 1);
    // 6 is the offset of the first field, just behind M|RID|. The scan goes by the text and needs
    // no frame played; bits 3 and 8 make the mask 0x108.
    COMMAND_SCAN s = scanCommand(battleMovieText, CMD_RID, 6);
    EXPECT_EQ(s.playable, 1);
    EXPECT_EQ(s.actor, 3);
    EXPECT_EQ(s.mask, (1u << 3) | (1u << 8));
    EXPECT_EQ(s.counted, 1);
}

}   // namespace
