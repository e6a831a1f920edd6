// album.dat of a damaged install: the input is the file, loaded, changed by
// an entry as the server would send it, and written back.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/album.h"
#include "core/config.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fz::startWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[FOLDER_SIZE + 16];
    std::snprintf(path, sizeof path, "%s\\album.dat", dataFolder);
    fz::writeBytes(path, data, size);
    initAlbumStartUp();
    loadAlbum();
    int values[14] = {};
    for (int i = 0; i < 14 && i < (int)size; i++)
        values[i] = data[i];
    char description[] = "a line\\nand another";
    char name[] = "name";
    setAlbumData(1 + (size ? data[0] : 0) % ALBUM_ENTRY_COUNT, values, description, name);
    return 0;
}
