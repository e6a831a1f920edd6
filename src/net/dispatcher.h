// The server command dispatcher: one entry for every line the server sends.
// The table here is the protocol (names and argument kinds); each floor that
// owns messages registers its handlers by name at start-up.
#pragma once

#include <array>
#include <cstddef>

#include "net/rpc.h"

constexpr int SERVER_COMMAND_COUNT = 99;

// The decoded arguments of one line, by position (1-based): i[k] for an
// integer, s[k] for a text (it lies in the runtime's argument buffer k and
// stays valid until the next line with a text at that position).
struct SERVER_ARGS {
    int i[RPC_ARG_BUFS];
    const char* s[RPC_ARG_BUFS];
};

// A handler takes the socket (not used: handlers send through netSocket)
// and the decoded arguments.
using ServerHandler = void (*)(int socket, const SERVER_ARGS& a);

struct SERVER_HANDLER_ROW {
    const char* name;
    ServerHandler call;
};

// The handler of each command, by table index (null: its lines are
// dropped), and whether a dropped line of it was logged.
struct DISPATCHER_STATE {
    std::array<ServerHandler, SERVER_COMMAND_COUNT> handlers{};
    std::array<bool, SERVER_COMMAND_COUNT> dropLogged{};
};
extern DISPATCHER_STATE dispatcherState;

// 0 when a command matched and its handler ran; -1 when the name matched
// nothing or the command has no handler (the line is dropped).
int dispatchServerLine(int socket, const char* line);
// Number of commands in the table, and the name and argument kinds of one.
int serverCommandCount();
const char* serverCommandName(int index);
const char* serverCommandKinds(int index);
// The table index of a command name, or -1.
int findServerCommand(const char* name);

// Puts each row's handler into its command's slot. A name the table does
// not know is a programming error: logged once and ignored.
void registerServerHandlers(const SERVER_HANDLER_ROW* rows, int count);
template <size_t N> void registerServerHandlers(const SERVER_HANDLER_ROW (&rows)[N])
{
    registerServerHandlers(rows, static_cast<int>(N));
}
// The handlers of net's own commands (log-in, chat, items, mail, guild,
// status, windows and the accepted commands that change nothing).
void registerNetHandlers();
