// A field test world: the lines the client sends are kept in the send
// buffer and read back as messages; map cache files are made and read.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "field/field.h"
#include "field/mapcache.h"
#include "net/net.h"
#include "net/rpc.h"
#include "sent_lines.h"
#include "test_env.h"

class FieldTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(initNetwork(), 1);
        netConnected = 1;
        sendLen = 0;
    }

    void TearDown() override
    {
        closeNetwork();
        GameTest::TearDown();
    }

    // The messages sent since the last call, decoded ("M 0 1 a b c d ").
    static std::vector<std::string> sent() { return takeSentLines(); }

    // "M" request text as the client writes it (numbers in base 62).
    static std::string mRequest(int group, int no, int x1, int y1, int x2, int y2)
    {
        std::string s = "M";
        for (int v : {group, no, x1, y1, x2, y2}) {
            char b[16];
            encodeBase62(v, b, sizeof b);
            s += std::string(" ") + b;
        }
        return s + " ";
    }

    // The cache file of group 0 for map no, made through openMapFile.
    static std::string path0(int no) { return "map/0/" + std::to_string(no) + ".dat"; }

    // Cell (x, y) of a layer (0 tiles, 1 objects, 2 flags) as stored on file.
    static int fileCell(const std::string& bytes, int w, int h, int layer, int x, int y)
    {
        size_t at = 20 + 2 * ((size_t)layer * w * h + (size_t)y * w + x);
        if (at + 1 >= bytes.size())
            return -1;
        return (uint8_t)bytes[at] | (uint8_t)bytes[at + 1] << 8;
    }
};
