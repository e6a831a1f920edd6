/*
 * Finds files on a case-sensitive host for paths written with either slash and in any letter case,
 * and builds the common file operations on that lookup. hostPath walks a path folder by folder and
 * matches each name against a cached listing. Calls that create or remove something drop the
 * listing of that folder; changes made elsewhere may go unseen until the listing is dropped.
 * hostPath and touched take g_lock themselves, so neither may be called with it held.
 */
#include "files.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace plat {

namespace {

// ASCII lower case; a byte >= 0x80 and the byte after it are one character
// and are kept as they are.
std::string fold(const std::string& s)
{
    std::string out = s;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = out[i];
        // The second byte can have the value of an ASCII letter, and changing it would make
        // another character.
        if (c >= 0x80)
            ++i;
        else if (c >= 'A' && c <= 'Z')
            out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The exact names let a file spelled as asked win over one that differs only in case.
struct Listing {
    std::unordered_map<std::string, std::string> byFolded;   // folded -> actual
    std::unordered_set<std::string> exact;
};

std::mutex g_lock;
std::unordered_map<std::string, Listing> g_listings;   // host folder -> names
std::string g_cwd;                                     // relative keys are valid for this working folder

// Listing of a host folder, null when it cannot be read.
const Listing* listing(const std::string& folder)
{
    auto it = g_listings.find(folder);
    if (it != g_listings.end())
        return &it->second;
    DIR* dir = opendir(folder.c_str());
    // A failure is not cached, so a folder created later is found by the next lookup.
    if (!dir)
        return nullptr;
    Listing l;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        l.exact.insert(name);
        // emplace keeps the first entry: of two names that fold alike, the one readdir gave first
        // is used.
        l.byFolded.emplace(fold(name), name);
    }
    closedir(dir);
    // The pointer outlives later insertions, which do not move map elements, but not an erase, so
    // the caller must hold g_lock while using it.
    return &g_listings.emplace(folder, std::move(l)).first->second;
}

// After a change of folder a key such as "." means another place, so the whole cache goes. If
// getcwd fails, it stays as it is.
void checkWorkingFolder()
{
    char buf[4096];
    if (!getcwd(buf, sizeof buf))
        return;
    if (g_cwd != buf) {
        g_cwd = buf;
        g_listings.clear();
    }
}

// Must give the same key hostPath looks up, or touched would erase nothing: "a/b" gives "a", "b"
// gives "." and "/b" gives "/".
std::string parentOf(const std::string& host)
{
    size_t slash = host.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return host.substr(0, slash);
}

// The layer changed something in host's folder.
void touched(const std::string& host)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_listings.erase(parentOf(host));
}

bool isFolder(const std::string& host)
{
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}   // namespace

std::string hostPath(const char* gamePath)
{
    if (!gamePath)
        return {};
    // Separators, never inside a two-byte character.
    std::vector<std::string> parts;
    std::string cur;
    bool absolute = false;
    for (size_t i = 0; gamePath[i]; ++i) {
        unsigned char c = gamePath[i];
        if (c >= 0x80) {
            cur += gamePath[i];
            // The second byte may be 0x5C, the code of a backslash. The test keeps a lone lead
            // byte at the end from stepping over the terminator.
            if (gamePath[i + 1])
                cur += gamePath[++i];
        } else if (c == '\\' || c == '/') {
            if (i == 0)
                absolute = true;
            // Empty parts and "." are dropped, so "a//./b" becomes a and b.
            if (!cur.empty() && cur != ".")
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += gamePath[i];
        }
    }
    if (!cur.empty() && cur != ".")
        parts.push_back(cur);
    if (parts.empty())
        return absolute ? "/" : ".";

    std::lock_guard<std::mutex> lock(g_lock);
    if (!absolute)
        checkWorkingFolder();
    std::string out = absolute ? "/" : "";
    // Goes false at the first name not found; the rest is then taken as written. With a host
    // folder "data", "Data\New.txt" gives "data/New.txt", ready to be created.
    bool resolving = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string name = parts[i];
        // Listings leave ".." out, so looking it up would end the matching; it is passed to the
        // host as it is.
        if (resolving && name != "..") {
            const Listing* l = listing(out.empty() ? "." : out);
            if (!l) {
                resolving = false;
            } else if (!l->exact.count(name)) {
                auto it = l->byFolded.find(fold(name));
                if (it != l->byFolded.end())
                    name = it->second;
                else
                    resolving = false;   // the rest does not exist yet
            }
        }
        if (!out.empty() && out.back() != '/')
            out += '/';
        out += name;
    }
    return out;
}

FILE* openFile(const char* gamePath, const char* mode)
{
    std::string host = hostPath(gamePath);
    FILE* f = std::fopen(host.c_str(), mode);
    // Each of these modes may have created the file, so the cached listing may lack it.
    if (f && std::strpbrk(mode, "wa+"))
        touched(host);
    return f;
}

bool fileExists(const char* gamePath)
{
    struct stat st;
    return stat(hostPath(gamePath).c_str(), &st) == 0;
}

int64_t fileSize(const char* gamePath)
{
    struct stat st;
    // A folder gives -1, just like a missing file.
    if (stat(hostPath(gamePath).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

bool fileTimes(const char* gamePath, FileTimes* out)
{
    struct stat st;
    if (!out || stat(hostPath(gamePath).c_str(), &st) != 0)
        return false;
    out->modifiedSec = st.st_mtim.tv_sec;
    out->modifiedNsec = static_cast<int32_t>(st.st_mtim.tv_nsec);
    out->changedSec = st.st_ctim.tv_sec;
    out->changedNsec = static_cast<int32_t>(st.st_ctim.tv_nsec);
    return true;
}

bool makeFolder(const char* gamePath)
{
    std::string host = hostPath(gamePath);
    if (mkdir(host.c_str(), 0755) == 0) {
        touched(host);
        return true;
    }
    // An existing folder counts as success, but a file of that name does not.
    return errno == EEXIST && isFolder(host);
}

bool removeFile(const char* gamePath)
{
    std::string host = hostPath(gamePath);
    if (unlink(host.c_str()) != 0)
        return false;
    touched(host);
    return true;
}

bool readWholeFile(const char* gamePath, std::vector<uint8_t>& out, size_t maxBytes)
{
    out.clear();
    std::string host = hostPath(gamePath);
    FILE* f = std::fopen(host.c_str(), "rb");
    if (!f)
        return false;
    struct stat st;
    // Asked of the open handle, so the size belongs to the file being read, and checked before the
    // resize, so an oversized file costs no memory.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        std::fclose(f);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    // An empty file succeeds without a read, as an empty vector's data may be null.
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
    bool ok = got == out.size() && !std::ferror(f);
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

bool writeWholeFile(const char* gamePath, const void* data, size_t size)
{
    std::string host = hostPath(gamePath);
    // Written beside the target and then renamed over it, so a reader finds the old content or the
    // new, not a half-written file.
    std::string tmp = host + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // ok stands last so that each step, above all fclose, runs even after an earlier one failed.
    ok = std::fflush(f) == 0 && ok;
    // The data must reach the disk before the rename, or a crash could leave the final name with
    // incomplete content.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), host.c_str()) == 0;
    if (!ok)
        unlink(tmp.c_str());
    touched(host);
    return ok;
}

// For changes made outside this layer, which touched does not hear of.
void forgetFolderCache()
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_listings.clear();
}

}   // namespace plat
