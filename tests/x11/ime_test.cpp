// Hangul typed through a real input method (the Hangul engine of the input
// method daemon) reaches the game as cp949 bytes.
#include "x11_world.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <cstring>
#include <filesystem>

#include "core/config.h"
#include "core/keystate.h"
#include "datamaker.h"
#include "game/game.h"
#include "game/shell.h"
#include "game/startup.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/gfx_fixture.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"
#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/input.h"
#include "ui/mouse.h"

namespace {

class RealInputMethod : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (x11::display().empty())
            GTEST_FAIL() << "no X server";
        ASSERT_TRUE(x11::startHangulInput());
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sdl = plat::makeSdlBackend();
        ASSERT_NE(sdl, nullptr);
        plat::setBackend(sdl.get());
    }
    void TearDown() override
    {
        plat::destroyWindow();
        plat::setBackend(nullptr);
        sdl.reset();
    }
    std::unique_ptr<plat::Backend> sdl;
};

TEST_F(RealInputMethod, HangulArrivesAsCp949Bytes)
{
    ASSERT_TRUE(plat::createWindow("Vellorin", 0, 0, true));
    plat::startTextInput();
    // 한 = g k s, 글 = r m f on the two-set layout; the space commits the last syllable.
    x11::xdoLater(1000, "search --sync --onlyvisible --name Vellorin mousemove --window %1 100 100 "
                        "type --delay 120 gksrmf sleep 1 key space");
    std::string typed;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && typed.size() < 4) {
        plat::Msg m;
        while (plat::peekMessage(m))
            if (m.id == plat::MSG_CHAR)
                typed += (char)(m.wparam & 0xFF);
        plat::sleepMs(5);
    }
    EXPECT_EQ(typed, "\xc7\xd1\xb1\xdb");   // 한글
    plat::stopTextInput();
}

}   // namespace

namespace {

// The game in the real window: an edit field with the focus, typed into
// through the input method, drawn each frame with its composition.
class RealWindowTyping : public RealInputMethod {
protected:
    void SetUp() override
    {
        oldDir = std::filesystem::current_path();
        char tmpl[] = "/tmp/vellorin-ime-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        plat::forgetFolderCache();
        resetAllState();
        RealInputMethod::SetUp();
        windowMode = 1;
    }
    void TearDown() override
    {
        endGame();
        RealInputMethod::TearDown();
        std::filesystem::current_path(oldDir);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        plat::forgetFolderCache();
    }
    // One frame of a screen with one text field.
    static bool frame(EDIT_FIELD* field)
    {
        if (!pumpMessages())
            return false;
        dispCount = 0;
        textItemCount = 0;
        clearTextQueue();
        handleEditKeys();
        addEditText(field);
        drawImeComposition();
        drawEditCursor();
        updateMouse();
        sortDispList();
        clearBackBuffer();
        drawDispList();
        flipScreen();
        clearKeyTriggers();
        plat::sleepMs(10);
        return true;
    }
    std::filesystem::path oldDir;
    std::string dir;
};

TEST_F(RealWindowTyping, HangulComposedAtTheCursorLandsInTheField)
{
    dm::DataSet set;
    dm::buildDemoSet(set, false);
    ASSERT_TRUE(writeDataSet(set));
    createGameWindow();
    const std::string find = "search --sync --onlyvisible --name Vellorin ";
    x11::xdoLater(300, find + "mousemove --window %1 600 20 click 1");   // skips the logos
    ASSERT_EQ(initGame(), 1);

    static EDIT_FIELD field;
    initEditField(&field, 100, 200, 100, 0, 0, "", 1, 40, 0, 0);
    setFocusEdit(&field);
    auto frames = [](int ms, auto done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline)
            if (!frame(&field) || done())
                return true;
        return false;
    };
    frames(300, [] { return false; });
    int wx = 0, wy = 0;
    ASSERT_TRUE(x11::windowOrigin("Vellorin", &wx, &wy));
    x11::Image empty = x11::grabScreen();

    // 한 composing: nothing in the field yet, the syllable drawn at the cursor.
    x11::xdoLater(0, find + "mousemove --window %1 300 300 type --delay 120 gks");
    ASSERT_TRUE(frames(30000, [] { return std::strcmp(imeCompStr, "\xc7\xd1") == 0; }));
    EXPECT_STREQ(imeCompStr, "\xc7\xd1");
    EXPECT_EQ(field.length, 0);
    // Frames go on until a grab shows what the frames drew.
    auto drawn = [&](x11::Image& shot, auto check) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(20000);
        do {
            frames(100, [] { return false; });
            shot = x11::grabScreen();
        } while (!shot.empty() && !check(shot) && std::chrono::steady_clock::now() < deadline);
    };
    auto changedAtCursor = [&](const x11::Image& shot) {
        int changed = 0;
        for (int y = 195; y < 225; y++)
            for (int x = 95; x < 140; x++)
                changed += empty.pixel(wx + x, wy + y) != shot.pixel(wx + x, wy + y);
        return changed;
    };
    x11::Image composing;
    drawn(composing, [&](const x11::Image& shot) { return changedAtCursor(shot) > 20; });
    std::string kept = x11::keepImage(composing, "ime-composing");
    EXPECT_GT(changedAtCursor(composing), 20) << "no composition drawn at the cursor: " << kept;

    // 글 and the space that commits it.
    x11::xdoLater(0, find + "type --delay 120 rmf sleep 1 key space");
    EXPECT_TRUE(frames(30000, [] { return field.length >= 4; }));
    EXPECT_STREQ(field.text, "\xc7\xd1\xb1\xdb");   // 한글
    // Both syllables are drawn from the field's start.
    auto litAtStart = [&](const x11::Image& shot) {
        int lit = 0;
        for (int y = 195; y < 225; y++)
            for (int x = 100; x < 130; x++)
                lit += shot.pixel(wx + x, wy + y) != 0;
        return lit;
    };
    x11::Image committed;
    drawn(committed, [&](const x11::Image& shot) { return litAtStart(shot) > 60; });
    kept = x11::keepImage(committed, "ime-committed");
    EXPECT_GT(litAtStart(committed), 60) << "the text is not drawn: " << kept;
}

}   // namespace
