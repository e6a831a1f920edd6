// A test's own world: a fresh working folder and the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/game.h"
#include "platform/files.h"
#include "platform/headless.h"

// Derived fixtures must call this SetUp before their own work and this TearDown after it, since
// files, backend and game state all depend on it.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldDir = std::filesystem::current_path();
        // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
        char tmpl[] = "/tmp/vellorin-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        plat::forgetFolderCache();
        host = std::make_unique<plat::HeadlessBackend>();
        plat::setBackend(host.get());
        plat::clearPostedMessages();
        resetAllState();
    }

    void TearDown() override
    {
        plat::clearPostedMessages();
        // The backend is unregistered before host is destroyed, so no pointer to a dead object
        // remains.
        plat::setBackend(nullptr);
        host.reset();
        // Leaves the test folder before deleting it. The error code keeps a failed removal from
        // throwing.
        std::filesystem::current_path(oldDir);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        plat::forgetFolderCache();
    }

    // Writes a file (folders made as needed) relative to the test folder.
    static void writeFile(const std::string& path, const std::string& bytes)
    {
        std::filesystem::path p(path);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // A lookup made before the write may have been cached, and would otherwise hide the new
        // file.
        plat::forgetFolderCache();
    }

    // A missing file reads as an empty string, the same as an empty file.
    static std::string readFile(const std::string& path)
    {
        std::string out;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                out.append(buf, n);
            std::fclose(f);
        }
        return out;
    }

    std::filesystem::path oldDir;
    std::string dir;
    std::unique_ptr<plat::HeadlessBackend> host;
};
