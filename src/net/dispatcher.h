// The server command dispatcher: one entry for every line the server sends.
#pragma once

// 0 when a command matched and its handler ran, -1 when the name matched
// nothing (the line is dropped).
int dispatchServerLine(int socket, const char* line);
// Number of commands in the table, and the name and argument kinds of one.
int serverCommandCount();
const char* serverCommandName(int index);
const char* serverCommandKinds(int index);
