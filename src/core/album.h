// The monster album store and album.dat.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int ALBUM_ENTRY_COUNT = 320;

struct ALBUM_DATA {
    uint8_t present;
    uint8_t value3, value4, value5;
    int32_t entryNo;
    int32_t value2;
    int32_t values6[10];
    char name[17];
    char line1[29];
    char line2[29];
    uint8_t isNew;
};
static_assert(sizeof(ALBUM_DATA) == 128);
static_assert(offsetof(ALBUM_DATA, name) == 52);
static_assert(offsetof(ALBUM_DATA, isNew) == 127);

struct ALBUM_FILE {
    char header[4];
    int32_t stamp[2];
    ALBUM_DATA entries[2][ALBUM_ENTRY_COUNT];
};
static_assert(sizeof(ALBUM_FILE) == 81932);

extern ALBUM_FILE albumFile;
// 1 once the image was read from album.dat or changed in this run.
extern int albumLoaded;

void initAlbumStartUp();
void loadAlbum();
// Writes the image; nothing before it was loaded or changed in this run.
void saveAlbum();
// values[0..13] are values 2 to 15 of the "ALI" message.
void setAlbumData(int entryNo, const int* values, char* description, char* name);
void clearAlbum();
