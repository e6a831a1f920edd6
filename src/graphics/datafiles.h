// The data-file set: per edition and kind the file-name template and the
// full path under the graphic data folder, and the start-up size check.
#pragma once

#include <cstdint>

constexpr int EDITION_COUNT = 7;
enum DataKind {
    DATA_GRAPHIC,
    DATA_GRAPHIC_INFO,
    DATA_ANIME,
    DATA_ANIME_INFO,
    DATA_CRD,
    DATA_CRD_INFO,
    DATA_KIND_COUNT
};
constexpr int DATA_NAME_SIZE = 128;
constexpr int DATA_PATH_SIZE = 256;

extern char dataFileName[DATA_KIND_COUNT][EDITION_COUNT][DATA_NAME_SIZE];
extern char* dataFilePath[DATA_KIND_COUNT][EDITION_COUNT];

void initDataFilePath();
int parseFileVersion(const char* name);
int checkDataFile(const char* path, int tableIndex);
int checkDataFiles();
// Table index of a file in the check table.
int dataCheckIndex(int edition, int kind);

// The size lists: the original release, or the set this build was made for
// (chosen by the build; the release list when the build names none).
enum DataCheckList { DATA_LIST_RELEASE, DATA_LIST_BUILT };
// Selects the list the check uses; returns the list in force.
int selectDataCheckList(int list);
