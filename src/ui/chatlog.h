// The chat log store and the start-up and network log "systemlog.txt".
#pragma once

void clearSystemLog();
void writeSystemLog(const char* text);
void initChatLog();
