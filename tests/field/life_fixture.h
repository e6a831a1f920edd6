// A field with characters on it: the player on a 100 x 100 map, other
// characters made through the object table, frames run through the task
// list with the frame parity flipping as the display does.
#pragma once

#include <string>
#include <vector>

#include "core/action.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/status.h"
#include "field/field.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "net/rpc.h"
#include "test_env.h"

class LifeTest : public GameTest {
protected:
    static constexpr int OWN_ID = 7;

    void SetUp() override
    {
        GameTest::SetUp();
        initAction();
        procNo = PROC_FIELD;
        procSubNo = 0;
        mapWidth = mapHeight = 100;
        setPlayerGrid(50, 50);
        updateViewWindow();
        lastDrawnCellX = playerGridX;
        lastDrawnCellY = playerGridY;
        playerStatus.objectId = OWN_ID;
        frameParity = 0;
    }

    void TearDown() override
    {
        releaseAllSpeech();
        endAction();
        GameTest::TearDown();
    }

    // One frame of the field's task pass.
    static void frame()
    {
        frameParity ^= 1;
        resetDrawLists();
        resetTexts();
        runAction();
    }

    static ACTION* chara(int id, int x, int y, int dir = 4, int type = 1, const char* name = "Ann",
                         const char* titles = "T1|T2|T3", const char* sub = "Sub")
    {
        setCharaObject(id, 100000, x, y, dir, name, titles, sub, 10, 0, 0, 0, type);
        return getObjectTask(id);
    }

    static ACTION* own(int x = 50, int y = 50)
    {
        setPlayerChara(100000, x, y, 4);
        return pPlayerChara;
    }

    static FIELD_OBJECT* entry(int id)
    {
        int i = findObject(id);
        return i < 0 ? nullptr : &fieldObject[i];
    }

    static std::string b62(int v)
    {
        char b[16];
        encodeBase62(v, b, sizeof b);
        return b;
    }

    // A "CA" record as the server writes it (base 62).
    static std::string caRecord(int id, int x, int y, int code, int dir, int value, int extra)
    {
        std::string s = b62(id);
        for (int v : {x, y, code, dir, value, extra})
            s.append("|").append(b62(v));
        return s;
    }

    // A carrier record: fields 6 on are read as decimal numbers.
    static std::string carrierRecord(int id, int x, int y, int code, int dir, const std::vector<int>& from6)
    {
        std::string s = b62(id);
        for (int v : {x, y, code, dir})
            s.append("|").append(b62(v));
        for (int v : from6)
            s.append("|").append(std::to_string(v));
        return s;
    }

    // An empty text queue, as at the start of a frame.
    static void resetTexts()
    {
        clearTextQueue();
        textItemCount = 0;
        textChainCount = 0;
    }

    // The texts queued this frame.
    static std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (int i = 0; i < textItemCount; i++)
            out.emplace_back(textQueue.items[i].text);
        return out;
    }
};
