// The test server's guild monster, message board and user search, and its
// answers to the guild master's title changes: the state a session keeps
// between the requests (the monster's name and meals, the board's twelve
// messages and the page on show, the search's page) and the steps that open
// their windows and answer their replies.
#pragma once

#include <string>
#include <vector>

#include "character.h"

namespace ts {

// Steps of a block or a rule's reply; TEXT in wire form where a received
// line gives it ($ARGn):
//   monster NO|OBJ       the guild monster's window (type 32): "name|text"
//   monsterreply TEXT    its reply: "I|n" a meal (the text gains a line),
//                        "N|name" a new name (cut at 16 bytes), each
//                        answered with the window again; "C" nothing
//   board NO|OBJ         the message board (type 21) on page 1 of 3: the
//                        mask has 16 with a page before, 32 with one after
//   boardreply BIT TEXT  its reply (BIT in wire form): 1 writes TEXT as the
//                        player's newest message (the oldest of twelve
//                        goes), 64 deletes message TEXT (0-3) of the page
//                        when it may be deleted (else the page comes
//                        unchanged), 32 and 16 turn the page; each
//                        answered with the board's page
//   search NO|OBJ        the category search ("PRW" type 38) with the
//                        search flags of the demo's categories
//   searchreply BIT TEXT its reply: 0 "kind|id|" the category's users
//                        (type 39, page 1), 1 "kind|record|keyword" the
//                        users whose name or text holds the keyword, 32 and
//                        16 the next and the previous page of twenty;
//                        4 "id|name" the user's profile (type 40)
//   retitle KEY TITLE    "BGT": the member's record with the new title
//                        ("GMI"); nothing for a key not in the roster
//   titlechange T BITS NAME   "GT": the title's record as changed ("GT")
// Window numbers and objects come from the opening step and are kept for
// the answers. Every window text is written so that it reads the same
// however many times the client unescapes it.
bool isWritingStep(const std::string& op);
std::vector<Line> changeWriting(const std::string& op, const std::string& text);
void forgetWriting();

// The demo's search: its users' ids and the first of them.
constexpr int SEARCH_USER_FIRST = 3001;
constexpr int SEARCH_USERS = 25;
constexpr int SEARCH_PAGE_ROWS = 20;

}   // namespace ts
