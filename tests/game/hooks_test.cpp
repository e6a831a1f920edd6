// After the game's start-up every hook of every floor is set, but for those
// whose answer comes with a window not built yet (listed below by name).
// The members are read from each floor's hooks.h, so a hook added there is
// checked without touching this file.
#include "test_env.h"

#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "battle/hooks.h"
#include "core/hooks.h"
#include "field/hooks.h"
#include "graphics/hooks.h"
#include "net/hooks.h"
#include "platform/hooks.h"
#include "ui/hooks.h"

namespace {

// Hooks whose windows come later; each window's work takes its names out.
// clang-format off
const std::set<std::string> kPending = {
};
// clang-format on

// The members of the one hooks record in a floor's hooks.h, in order.
std::vector<std::string> hookNames(const std::string& floor)
{
    std::ifstream in(std::string(VELLORIN_SOURCE_DIR) + "/src/" + floor + "/hooks.h");
    std::vector<std::string> names;
    std::string line;
    bool inside = false;
    const std::regex member(R"(^\s+[^/].*\(\*(\w+)\)\(.*\);)");
    while (std::getline(in, line)) {
        if (line.rfind("struct ", 0) == 0 && line.find("_HOOKS {") != std::string::npos)
            inside = true;
        else if (inside && line.rfind("};", 0) == 0)
            break;
        std::smatch m;
        if (inside && std::regex_search(line, m, member))
            names.push_back(m[1]);
    }
    return names;
}

struct HookRecord {
    const char* floor;
    const void* record;
    size_t size;
};

class Hooks : public GameTest { };

TEST_F(Hooks, EveryHookIsSetAfterStartUpButThoseOfWindowsToCome)
{
    const HookRecord records[] = {
        {"platform", &plat::platformHooks, sizeof plat::platformHooks},
        {"core", &coreHooks, sizeof coreHooks},
        {"graphics", &graphicsHooks, sizeof graphicsHooks},
        {"ui", &uiHooks, sizeof uiHooks},
        {"net", &netHooks, sizeof netHooks},
        {"field", &fieldHooks, sizeof fieldHooks},
        {"battle", &battleHooks, sizeof battleHooks},
    };
    std::set<std::string> seen;
    for (const HookRecord& r : records) {
        std::vector<std::string> names = hookNames(r.floor);
        // Every member is one function pointer, so the header's list is the
        // record's layout.
        ASSERT_EQ(names.size() * sizeof(void (*)()), r.size) << r.floor << "/hooks.h: members not read as declared";
        for (size_t i = 0; i < names.size(); i++) {
            void (*hook)();
            std::memcpy(&hook, static_cast<const char*>(r.record) + i * sizeof hook, sizeof hook);
            std::string name = std::string(r.floor) + "." + names[i];
            seen.insert(name);
            if (kPending.count(name))
                EXPECT_EQ(hook, nullptr) << name << " is set now: take it out of the pending list";
            else
                EXPECT_NE(hook, nullptr) << name << " is not set after start-up";
        }
    }
    for (const std::string& name : kPending)
        EXPECT_TRUE(seen.count(name)) << name << " in the pending list is no hook";
}

}   // namespace
