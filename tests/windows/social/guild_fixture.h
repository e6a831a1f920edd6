// The guild windows' test world: the game as installed with the chat bar
// open (it takes the keyboard back), a guild of titles and members, the
// sending sound heard, the mouse on a window's controls and the server's
// guild lines through the dispatcher.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/guild.h"
#include "net/dispatcher.h"
#include "net/rpc.h"
#include "ui/edit.h"
#include "windows/character/item_fixture.h"

// No guild: every member slot free, no titles, no guild record.
inline void clearGuildRecords()
{
    for (GUILD_MEMBER& m : guildMembers) {
        m = GUILD_MEMBER{};
        m.memberKey = -1;
    }
    for (GUILD_TITLE& t : guildTitles)
        t = GUILD_TITLE{};
    guildInfo = GUILD_INFO{};
    recountGuildMembers();
}

inline void setGuildTitle(int t, int bits, const char* name)
{
    guildTitles[t].permissionBits = bits;
    std::snprintf(guildTitles[t].name, sizeof guildTitles[t].name, "%s", name);
}

// Member slot i in use (on server 1) with its key, title index and name.
inline void setGuildMember(int i, int key, int titleNo, const char* name = "Member")
{
    GUILD_MEMBER& m = guildMembers[i];
    m = GUILD_MEMBER{};
    m.used = 1;
    m.memberKey = key;
    m.memberNo = titleNo;
    m.memberValueB = i;
    m.memberValueC = 1;
    std::snprintf(m.memberName, sizeof m.memberName, "%s", name);
    recountGuildMembers();
}

class GuildWindowTest : public ItemTest {
protected:
    static constexpr int kSent = 79;
    static constexpr int kOwnKey = 500;

    void SetUp() override
    {
        ItemTest::SetUp();
        releaseDSound();
        writeEffects({56, 77, kSent});
        ASSERT_EQ(t_music_init(), 1);
        ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
        clearGuild();
    }

    // What heard() hears, and the sending sound.
    static std::vector<int> heardAll()
    {
        std::vector<int> out = heard();
        if (tone_tbl[kSent].guard > 0)
            out.push_back(kSent);
        tone_tbl[kSent].guard = 0;
        return out;
    }

    static void clearGuild() { clearGuildRecords(); }
    static void title(int t, int bits, const char* name) { setGuildTitle(t, bits, name); }
    static void member(int i, int key, int titleNo, const char* name) { setGuildMember(i, key, titleNo, name); }

    // The player holds title own; title 0 is the master's.
    static void player(int own)
    {
        guildInfo.guildId = 7001;
        guildInfo.ownTitleIndex = own;
        guildInfo.ownMemberKey = kOwnKey;
        title(0, GUILD_RIGHT_MASTER | 0x1F, "Master");
    }

    // One frame with the mouse on control i of window id: a press, or the
    // held button's pulse.
    static void on(int id, int i, int events = MOUSE_LEFT_DOWN, int pulses = 0) { onControl(id, i, events, pulses); }
    static void pulseOn(int id, int i) { on(id, i, 0, MOUSE_HELD_LEFT); }

    // A server line with one number or one text, through the dispatcher.
    static void serverLine(const std::string& coded)
    {
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(coded.c_str(), out.data(), static_cast<int>(out.size()));
        ASSERT_GT(n, 0);
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), static_cast<size_t>(n)).c_str()), 0) << coded;
    }
    static void serverText(const char* command, const char* record)
    {
        serverLine(std::string(command) + " " + encodeStrArg(record));
    }
    static void serverNumber(const char* command, int value)
    {
        serverLine(std::string(command) + " " + encodeIntArg(value));
    }
};
