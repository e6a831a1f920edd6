/*
 * Routes the screenshot report of the graphics code into the chat log.
 */
#include "ui/hooks.h"

#include "graphics/hooks.h"
#include "ui/chatlog.h"

void installUiHooks()
{
    graphicsHooks.screenShotReport = [](const char* text, int color, int size) { addChatLine(text, color, size); };
}
