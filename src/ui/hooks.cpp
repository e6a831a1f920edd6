#include "ui/hooks.h"

#include "graphics/hooks.h"
#include "ui/chatlog.h"
#include "ui/edit.h"

void installUiHooks()
{
    graphicsHooks.screenShotReport = [](const char* text, int color, int size) { addChatLine(text, color, size); };
    // The chat window takes the focus over once it exists.
    uiHooks.setChatInputFocus = [] { setEditFocus(&chatInput); };
}
