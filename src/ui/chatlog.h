// The chat log store.
#pragma once

void initChatLog();
