#include "ui/chatlog.h"

#include <cstdio>

#include "platform/files.h"

static const char SYSTEM_LOG[] = "systemlog.txt";

void clearSystemLog()
{
    if (FILE* f = plat::openFile(SYSTEM_LOG, "w"))
        std::fclose(f);
}

void writeSystemLog(const char* text)
{
    FILE* f = plat::openFile(SYSTEM_LOG, "a");
    if (!f)
        return;
    std::fprintf(f, "%s\n", text);
    std::fclose(f);
}

// The chat log comes with the chat store; nothing is kept yet.
void initChatLog() {}
