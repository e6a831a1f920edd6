/*
 * Appends lines to the log file, opening and closing it for each one, and sends formatted
 * diagnostics to stderr through vlog. A log file that does not open is silently skipped.
 */
#include "core/log.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "core/state.h"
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

static void vlog(const char* fmt, std::va_list ap)
{
    std::vfprintf(stderr, fmt, ap);
    std::fputc('\n', stderr);
}

void logError(const char* fmt, ...)
{
    std::va_list ap;
    va_start(ap, fmt);
    vlog(fmt, ap);
    va_end(ap);
}

void logOnce(const char* fmt, ...)
{
    size_t i = 0;
    // Formats are compared by pointer, not by text. The scan stops at a match or the first free
    // slot; once the table is full, new formats are dropped.
    while (i < reported.size() && reported[i] && reported[i] != fmt)
        i++;
    if (i == reported.size() || reported[i] == fmt)
        return;
    reported[i] = fmt;
    std::va_list ap;
    va_start(ap, fmt);
    vlog(fmt, ap);
    va_end(ap);
}
