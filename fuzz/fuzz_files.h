// Shared by the targets of the file readers: a temporary working folder,
// files written from the input, inputs cut into several files, and the
// graphic data set the graphic readers start from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "datamaker.h"
#include "game/game.h"
#include "game/shell.h"
#include "graphics/datafiles.h"
#include "platform/files.h"
#include "platform/headless.h"

namespace fz {

// Makes a fresh folder under /dev/shm (or the system's temporary folder) the
// working folder, and removes it when the process ends.
inline void enterWorkFolder()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "vellorin-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        std::abort();
    static std::string folder = tmpl;
    fs::current_path(folder);
    std::atexit([] {
        std::error_code e;
        std::filesystem::current_path("/", e);
        std::filesystem::remove_all(folder, e);
    });
    plat::forgetFolderCache();
}

// A target's world: the working folder, the game state reset, the headless
// backend.
inline plat::HeadlessBackend* startWorld()
{
    enterWorkFolder();
    resetAllState();
    auto* host = new plat::HeadlessBackend();
    plat::setBackend(host);
    return host;
}

// Writes the graphic data set (edition 3, which start-up needs, gets one
// graphic) and points the data-file paths at it as the shell does.
inline void writeGraphicSet(dm::DataSet& set)
{
    dm::GraphicDef g;
    g.number = 2;
    g.pic = dm::Picture(4, 4, 0x30);
    set.ed[3].addGraphic(g);
    if (!set.write(".", nullptr))
        std::abort();
    plat::forgetFolderCache();
    analyzeCommandLine();
    initDataFilePath();
}

// Writes bytes to a game path (folders made as needed).
inline void writeBytes(const char* gamePath, const uint8_t* data, size_t size)
{
    std::string host = plat::hostPath(gamePath);
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(host).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    FILE* f = std::fopen(host.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    plat::forgetFolderCache();
}

// One input as `count` files: every piece but the last is preceded by its
// length in two bytes, little-endian; a length past the end is cut.
struct Pieces {
    const uint8_t* data[4] = {};
    size_t size[4] = {};
};

inline Pieces split(const uint8_t* data, size_t size, int count)
{
    Pieces p;
    for (int i = 0; i < count && i < 4; i++) {
        size_t n = size;
        if (i + 1 < count) {
            n = size >= 2 ? (size_t)(data[0] | data[1] << 8) : 0;
            size_t skip = size >= 2 ? 2 : size;
            data += skip;
            size -= skip;
            if (n > size)
                n = size;
        }
        p.data[i] = data;
        p.size[i] = n;
        data += n;
        size -= n;
    }
    return p;
}

// Splits the input into one file for each path, and writes them.
template <size_t N> Pieces writePieces(const uint8_t* data, size_t size, const char* const (&paths)[N])
{
    static_assert(N >= 1 && N <= 4);
    Pieces p = split(data, size, (int)N);
    for (size_t i = 0; i < N; i++)
        writeBytes(paths[i], p.data[i], p.size[i]);
    return p;
}

// The opposite of split, for the seed maker.
template <class Bytes> void appendPiece(Bytes& out, const Bytes& piece, bool last)
{
    if (!last) {
        out.push_back((uint8_t)(piece.size() & 0xFF));
        out.push_back((uint8_t)(piece.size() >> 8));
    }
    out.insert(out.end(), piece.begin(), piece.end());
}

}   // namespace fz
