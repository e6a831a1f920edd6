// Includes in src/ point down: every folder includes its own headers and
// those the README's dependency table allows; only the platform layer
// includes system libraries. The link points down too: every function or
// variable an object of the game uses is defined in its own folder or in one
// the table allows (read from the objects with nm).
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE_DIR = VELLORIN_SOURCE_DIR;

// The names in backticks of one table cell.
std::vector<std::string> quotedNames(const std::string& cell)
{
    std::vector<std::string> names;
    size_t at = 0;
    while ((at = cell.find('`', at)) != std::string::npos) {
        size_t end = cell.find('`', at + 1);
        if (end == std::string::npos)
            break;
        names.push_back(cell.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return names;
}

// folder -> folders it may include ("*" for every one), from the README.
std::map<std::string, std::set<std::string>> readTable()
{
    std::map<std::string, std::set<std::string>> table;
    std::ifstream in(SOURCE_DIR / "README.md");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("| `", 0) != 0)
            continue;
        size_t bar = line.find('|', 1);
        if (bar == std::string::npos)
            continue;
        std::vector<std::string> folder = quotedNames(line.substr(1, bar - 1));
        if (folder.size() != 1)
            continue;
        std::string rest = line.substr(bar + 1);
        std::set<std::string>& allowed = table[folder[0]];
        for (const std::string& n : quotedNames(rest))
            allowed.insert(n);
        if (rest.find("every folder") != std::string::npos)
            allowed.insert("*");
    }
    return table;
}

// The folder a path below src/ belongs to: its first part, two parts under
// windows/, and the file's own name for files directly in src/.
std::string folderOf(const fs::path& relative)
{
    auto it = relative.begin();
    std::string first = it->string();
    if (++it == relative.end())
        return first;
    if (first == "windows")
        return first + "/" + it->string();
    return first;
}

struct Include {
    std::string target;
    bool quoted;
    int line;
};

std::vector<Include> includesOf(const fs::path& file)
{
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line.compare(p, 8, "#include") != 0)
            continue;
        size_t open = line.find_first_of("\"<", p + 8);
        if (open == std::string::npos)
            continue;
        char close = line[open] == '"' ? '"' : '>';
        size_t end = line.find(close, open + 1);
        if (end == std::string::npos)
            continue;
        out.push_back({line.substr(open + 1, end - open - 1), close == '"', number});
    }
    return out;
}

bool isSourceFile(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

// System libraries the platform layer wraps.
bool isWrappedLibrary(const std::string& header)
{
    static const char* const prefixes[] = {"SDL",        "ft2build",    "freetype",   "iconv",    "curl/",
                                           "fluidsynth", "fontconfig/", "sys/socket", "netinet/", "arpa/",
                                           "netdb",      "poll.h",      "unistd.h",   "fcntl.h",  "dirent.h"};
    for (const char* p : prefixes)
        if (header.rfind(p, 0) == 0)
            return true;
    return false;
}

// The folder below src/ an object of the game library or of the platform
// layer was compiled from, or "" for another object.
std::string folderOfObject(const std::string& object)
{
    static const std::pair<const char*, const char*> targets[] = {{"/vgame.dir/", ""},
                                                                  {"/vplatform.dir/", "platform/"}};
    for (const auto& [dir, prefix] : targets) {
        size_t at = object.find(dir);
        if (at != std::string::npos)
            return folderOf(fs::path(prefix + object.substr(at + std::strlen(dir))).lexically_normal());
    }
    return "";
}

std::string demangled(const std::string& name)
{
    int status = 0;
    char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : name;
    std::free(text);
    return out;
}

struct LINK_SYMBOLS {
    // symbol -> objects that define it (strong definitions only: inline
    // functions and templates are weak in every object that uses them).
    std::map<std::string, std::vector<std::string>> definedIn;
    // object -> symbols it uses and does not define.
    std::map<std::string, std::vector<std::string>> uses;
};

// Reads every object named in the list (one path a line) with nm.
LINK_SYMBOLS readObjects(const std::string& listFile)
{
    LINK_SYMBOLS out;
    std::string command = "nm -A @" + listFile + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[8192];
    while (std::fgets(buf, sizeof buf, pipe)) {
        std::string line(buf);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        // "object.o:[address] type name"
        size_t colon = line.find(".o:");
        if (colon == std::string::npos)
            continue;
        std::string object = line.substr(0, colon + 2);
        std::istringstream fields(line.substr(colon + 3));
        std::vector<std::string> parts;
        for (std::string f; fields >> f;)
            parts.push_back(f);
        if (parts.size() < 2)
            continue;
        const std::string& name = parts.back();
        const std::string& type = parts[parts.size() - 2];
        if (type == "U")
            out.uses[object].push_back(name);
        else if (type.size() == 1 && std::strchr("TDBRCGS", type[0]))
            out.definedIn[name].push_back(object);
    }
    pclose(pipe);
    return out;
}

}   // namespace

TEST(Layering, TheTableNamesEveryFolder)
{
    auto table = readTable();
    ASSERT_FALSE(table.empty()) << "no dependency table in README.md";
    for (const auto& entry : fs::directory_iterator(SOURCE_DIR / "src")) {
        fs::path rel = fs::relative(entry.path(), SOURCE_DIR / "src");
        std::string name = rel.string();
        if (entry.is_directory() && name == "windows") {
            for (const auto& sub : fs::directory_iterator(entry.path())) {
                if (sub.is_directory()) {
                    EXPECT_TRUE(table.count("windows/" + sub.path().filename().string())) << sub.path();
                }
            }
        } else if (entry.is_directory() || isSourceFile(entry.path())) {
            EXPECT_TRUE(table.count(name)) << name << " has no row in the README's table";
        }
    }
}

TEST(Layering, IncludesPointDown)
{
    auto table = readTable();
    ASSERT_FALSE(table.empty());
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(SOURCE_DIR / "src")) {
        if (!entry.is_regular_file() || !isSourceFile(entry.path()))
            continue;
        files++;
        fs::path rel = fs::relative(entry.path(), SOURCE_DIR / "src");
        std::string from = folderOf(rel);
        const std::set<std::string>& allowed = table[from];
        for (const Include& inc : includesOf(entry.path())) {
            std::string where = rel.string() + ":" + std::to_string(inc.line) + " includes " + inc.target;
            if (!inc.quoted) {
                if (from != "platform") {
                    EXPECT_FALSE(isWrappedLibrary(inc.target)) << where << ": only the platform layer may";
                }
                continue;
            }
            // A bare name is a header beside the file.
            std::string to = inc.target.find('/') == std::string::npos ? from : folderOf(fs::path(inc.target));
            if (to == from || allowed.count("*"))
                continue;
            EXPECT_TRUE(allowed.count(to)) << where << ": " << from << " may not include " << to;
        }
    }
    EXPECT_GT(files, 100);
}

TEST(Layering, TheLinkPointsDown)
{
    auto table = readTable();
    ASSERT_FALSE(table.empty());
    std::ifstream list(VELLORIN_LINK_OBJECTS);
    std::vector<std::string> objects;
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            objects.push_back(line);
    ASSERT_GT(objects.size(), 100u) << VELLORIN_LINK_OBJECTS;
    LINK_SYMBOLS link = readObjects(VELLORIN_LINK_OBJECTS);
    ASSERT_FALSE(link.uses.empty()) << "nm read nothing";
    for (const auto& [object, symbols] : link.uses) {
        std::string from = folderOfObject(object);
        const std::set<std::string>& allowed = table[from];
        if (from.empty() || allowed.count("*"))
            continue;
        for (const std::string& symbol : symbols) {
            auto it = link.definedIn.find(symbol);
            if (it == link.definedIn.end())
                continue;   // a system library's
            for (const std::string& definer : it->second) {
                std::string to = folderOfObject(definer);
                if (to == from || allowed.count(to))
                    continue;
                std::string user = fs::path(object).filename().string();
                std::string where = fs::path(definer).filename().string();
                ADD_FAILURE() << from << "/" << user.substr(0, user.size() - 2) << " uses " << demangled(symbol)
                              << ", defined in " << to << "/" << where.substr(0, where.size() - 2) << ": " << from
                              << " may not reach " << to;
            }
        }
    }
}
