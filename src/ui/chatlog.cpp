#include "ui/chatlog.h"

// The chat log comes with the chat store; nothing is kept yet.
void initChatLog() {}
