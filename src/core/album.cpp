/*
 * Keeps the monster album in memory as one image of album.dat, with a separate set of entries for
 * each character slot. Loading decodes the file into that image, and setting an entry or clearing
 * the album edits the current slot's half. Both kinds of change mark the image as loaded and then
 * encode and write all of it again, so each change costs a full file write.
 */
#include "core/album.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/gamedata.h"
#include "core/savedata.h"
#include "core/config.h"
#include "core/tokens.h"
#include "core/charslot.h"
#include "platform/files.h"

namespace {

// Twice the 81932 bytes of ALBUM_FILE.
constexpr int kAlbumBufferSize = 163864;

void albumPath(char (&path)[300]) { std::snprintf(path, sizeof path, "%s\\%s", dataFolder, "album.dat"); }

// Only slot number 1 picks the second half; any other value falls back to the first, so the index
// stays in range.
int current() { return charSlotNo == 1 ? 1 : 0; }

}   // namespace

void initAlbumStartUp()
{
    std::memset(&albumFile, 0, sizeof albumFile);
    std::memcpy(albumFile.header, "CCA", 4);
    albumLoaded = 0;
}

void saveAlbum()
{
    // Before the first load the image is empty: never write it over the file.
    if (!albumLoaded)
        return;
    char path[300];
    albumPath(path);
    static uint8_t copy[sizeof(ALBUM_FILE)];
    static uint8_t out[kAlbumBufferSize];
    // The encoder works on a copy, so it cannot alter the live image.
    std::memcpy(copy, &albumFile, sizeof copy);
    int len = 0;
    encodeSaveData(copy, sizeof copy, SAVE_FILE_KEY, out, &len, sizeof out);
    plat::writeWholeFile(path, out, static_cast<size_t>(len));
}

void loadAlbum()
{
    char path[300];
    albumPath(path);
    FILE* f = plat::openFile(path, "rb");
    if (!f) {
        // Must be set before the call, since saveAlbum returns at once while it is 0.
        albumLoaded = 1;
        saveAlbum();
        return;
    }
    std::vector<uint8_t> buf(kAlbumBufferSize);
    size_t n = std::fread(buf.data(), 1, buf.size(), f);
    bool err = std::ferror(f) != 0;
    std::fclose(f);
    // A file that could not be read is left alone: the image stays unsaved
    // until the server changes it.
    if (err)
        return;
    albumLoaded = 1;
    if (n >= 2) {
        std::vector<uint8_t> out(kAlbumBufferSize);
        int len = 0;
        decodeSaveData(buf.data(), static_cast<int>(n), SAVE_FILE_KEY, out.data(), &len);
        // Only an exact size match replaces the image; any other length falls through to the save,
        // which writes the image as it stands.
        if (len == static_cast<int>(sizeof(ALBUM_FILE))) {
            std::memcpy(&albumFile, out.data(), sizeof albumFile);
            return;
        }
    }
    saveAlbum();
}

void setAlbumData(int entryNo, const int* values, char* description, char* name)
{
    if (entryNo < 1 || entryNo > ALBUM_ENTRY_COUNT || !values)
        return;
    ALBUM_DATA& e = albumFile.entries[current()][entryNo - 1];
    int wasPresent = e.present;
    e.present = 1;
    e.entryNo = entryNo;
    e.value2 = values[0];
    e.value3 = static_cast<uint8_t>(values[1]);
    e.value4 = static_cast<uint8_t>(values[2]);
    e.value5 = static_cast<uint8_t>(values[3]);
    for (int i = 0; i < 10; i++)
        e.values6[i] = values[4 + i];
    e.line1[0] = '\0';
    e.line2[0] = '\0';
    if (description) {
        // Unescaped in place first, so that the 28-byte wrap counts the real characters.
        makeStringFromEscaped(description);
        wrapTextLine(e.line1, sizeof e.line1, description, 0, 28);
        wrapTextLine(e.line2, sizeof e.line2, description, 1, 28);
    }
    const char* n = name ? makeStringFromEscaped(name) : "";
    if (std::strlen(n) > 16)
        std::strcpy(e.name, "???");
    else
        std::strcpy(e.name, n);
    // Set only the first time an entry arrives; a later update of the same entry clears it.
    e.isNew = wasPresent ? 0 : 1;
    albumLoaded = 1;
    saveAlbum();
}

void clearAlbum()
{
    int c = current();
    albumFile.stamp[c] = 0;
    std::memset(albumFile.entries[c], 0, sizeof albumFile.entries[c]);
    albumLoaded = 1;
    saveAlbum();
}
