/*
 * Makes up a guild roster in which each value of a member is computed from the member's index, so
 * the same index gives the same text every time. The size of the last roster is kept, and
 * guildMemberText checks against it, so it has to follow guildRosterText; both use one function,
 * and only the title can differ.
 */
#include "social.h"

#include <algorithm>
#include <array>

namespace ts {

namespace {

// Given names (two of them in cp949: 하늘, 바다) and trades.
constexpr std::array<const char*, 15> kNames = {
    "Bora",
    "Cato",
    "Dima",
    "Enno",
    "Fia",
    "Gus",
    "Hana",
    "Iko",
    "Juno",
    "Kai",
    "Lio",
    "Mona",
    "Niko",
    "\xc7\xcf\xb4\xc3",
    "\xb9\xd9\xb4\xd9",
};
constexpr std::array<const char*, 6> kTrades = {"Sailor", "Fisher", "Smith", "Trader", "Cook", "Weaver"};
constexpr int FACE_FIRST = 240000, FACE_STEP = 100, FACES = 14;
constexpr int ONLINE_EVERY = 4, SERVERS = 3;
constexpr int TITLE_MASTER = 0, TITLE_OFFICER = 1, TITLE_MEMBER = 2, TITLE_RECRUIT = 3;
constexpr int OFFICERS = 3, RECRUIT_EVERY = 7;

int titleOf(int k)
{
    if (k == 0)
        return TITLE_MASTER;
    if (k <= OFFICERS)
        return TITLE_OFFICER;
    // Index 0 also divides by 7, so the tests above must come first. 7 and 14 get title 3, 8 gets
    // title 2.
    return k % RECRUIT_EVERY == 0 ? TITLE_RECRUIT : TITLE_MEMBER;
}

// The last roster sent: the members that "GMI" may change.
int rosterCount = 0;

std::string memberFields(int k, int title)
{
    std::string name = k == 0 ? "Arin" : kNames[(size_t)k % kNames.size()] + std::to_string(k);
    int server = k % ONLINE_EVERY == 0 ? 1 + (k / ONLINE_EVERY) % SERVERS : 0;
    // For k = 8 this is 5 + 296 % 95 = 16; the result stays within 5 to 99.
    int level = 5 + (k * 37) % 95;
    int face = FACE_FIRST + FACE_STEP * (k % FACES);
    // The name and the title text share one field, '|' escaped.
    return "1|" + std::to_string(ROSTER_FIRST_KEY + k) + "|" + name + "\\z" + kTrades[(size_t)k % kTrades.size()] +
           "|" + std::to_string(k + 1) + "|" + std::to_string(level) + "|" + std::to_string(server) + "|" +
           std::to_string(face) + "|" + std::to_string(title);
}

}   // namespace

std::string guildRosterText(int count)
{
    // Cut before it is stored, so rosterCount matches the members in the text.
    count = std::clamp(count, 0, ROSTER_MAX);
    rosterCount = count;
    std::string out;
    for (int k = 0; k < count; k++)
        out += (k ? "|" : "") + memberFields(k, titleOf(k));
    return out;
}

std::string guildMemberText(int k, int title) { return k >= 0 && k < rosterCount ? memberFields(k, title) : ""; }

}   // namespace ts
