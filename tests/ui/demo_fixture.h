// A test world with the demo set's graphic tables loaded.
#pragma once

#include "graphics/gfx_fixture.h"

class DemoSetTest : public GfxTest {
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        dm::DataSet set;
        dm::buildDemoSet(set, false);
        ASSERT_EQ(load(set), 0);
    }
};
