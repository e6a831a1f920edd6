// Files: paths written the Windows way ("data\save.dat") are mapped to the
// host: '\' becomes '/' (never inside a two-byte character) and each existing
// component is found case-insensitively. New names keep the case given.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// The host path for a game path. Relative paths stay relative to the
// working folder.
std::string hostPath(const char* gamePath);

// fopen through hostPath.
FILE* openFile(const char* gamePath, const char* mode);

bool fileExists(const char* gamePath);
// Size in bytes, or -1 when the file does not exist.
int64_t fileSize(const char* gamePath);
// The times of a file's status: the last change of its bytes (mtime) and of
// its inode (ctime: also set by a copy that keeps the mtime, a rename or a
// new time stamp), in seconds and nanoseconds since 1970.
struct FileTimes {
    int64_t modifiedSec = 0;
    int64_t changedSec = 0;
    int32_t modifiedNsec = 0;
    int32_t changedNsec = 0;
};
// False when the file does not exist.
bool fileTimes(const char* gamePath, FileTimes* out);
// Creates one folder; true when it exists afterwards.
bool makeFolder(const char* gamePath);
bool removeFile(const char* gamePath);

// Whole-file helpers. readWholeFile fails on a file larger than maxBytes.
bool readWholeFile(const char* gamePath, std::vector<uint8_t>& out, size_t maxBytes = 256u << 20);
// Writes a temporary file beside the target and renames it over the target.
bool writeWholeFile(const char* gamePath, const void* data, size_t size);

// Forgets cached folder listings (after files were made outside the layer).
void forgetFolderCache();

}   // namespace plat
