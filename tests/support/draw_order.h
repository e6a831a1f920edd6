// The order in which the display list draws this frame's entries.
#pragma once

#include <cstdlib>
#include <cstring>

#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/sprmgr.h"

// Whether a queued text is drawn over a graphic's sprite: its chain's entry
// comes later in the sorted display list.
inline bool textDrawnOver(const char* text, int graphic)
{
    sortDispList();
    int textAt = -1, spriteAt = -1;
    for (int i = 0; i < dispCount; i++) {
        const DISP_ENTRY& e = dispList[dispSortKeys[i].no];
        if (e.kind == DISP_SPRITE && e.bmpNo == graphic)
            spriteAt = i;
        if (e.kind == DISP_TEXT)
            for (const TEXT_ITEM* t = static_cast<const TEXT_ITEM*>(e.owner); t; t = t->next)
                if (std::strcmp(t->text, text) == 0)
                    textAt = i;
    }
    return spriteAt >= 0 && textAt > spriteAt;
}

// While it lives, every graphic number is its own bitmap, so that display
// entries name the graphic queued.
struct GraphicsByNumber {
    GraphicsByNumber()
    {
        maxGraphics = MAX_GRAPHICS;
        graphicNoIndex = static_cast<int*>(std::calloc(MAX_GRAPHICS, sizeof(int)));
        for (int i = 0; graphicNoIndex && i < MAX_GRAPHICS; i++)
            graphicNoIndex[i] = i;
    }
    ~GraphicsByNumber() { releaseSpriteTables(); }
    GraphicsByNumber(const GraphicsByNumber&) = delete;
    GraphicsByNumber& operator=(const GraphicsByNumber&) = delete;
};
