// The demo guild's roster, the text of the test server's "GM" line (the
// script's argument roster:N): N members of eight fields each (flag, key,
// name and title text, join number, level, server, face, title index).
#pragma once

#include <string>

namespace ts {

constexpr int ROSTER_FIRST_KEY = 2000;   // member k has the key 2000 + k
constexpr int ROSTER_MAX = 200;

// Member 0 is the demo character Arin (key 2000, title 0, on server 1);
// members 1-3 hold title 1, every seventh from 7 on title 3, the others
// title 2; every fourth member is online, on servers 1 to 3 in turn; the
// faces are the demo set's portraits 240000 + 100 (k mod 14). A count
// outside 0-200 is cut to that range.
std::string guildRosterText(int count);
// Member k's eight fields with another title (the "GMI" text), as the last
// roster sent holds it; empty for a member that roster lacks.
std::string guildMemberText(int k, int title);

}   // namespace ts
