// The start-up and network log "systemlog.txt" and the program's
// diagnostics on stderr.
#pragma once

void clearSystemLog();
void writeSystemLog(const char* text);

// One line on stderr.
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// One line on stderr the first time this format is reported; later reports
// with the same format are dropped until the state is reset.
void logOnce(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
