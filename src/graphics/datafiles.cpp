/*
 * Builds the full path of each data file and compares version numbers and sizes with a table of
 * expected values. initDataFilePath has to run before checkDataFiles, which reads the paths it
 * fills, and selectDataCheckList sets the table that findCheck searches. For each edition and
 * kind, dataCheckIndex gives the table index and checkDataFile the verdict: 1 for accepted, 0
 * after an error box.
 */
#include "graphics/datafiles.h"

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "graphics/state.h"
#include "platform/files.h"
#include "platform/platform.h"

void initDataFilePath()
{
    for (int k = 0; k < DATA_KIND_COUNT; k++)
        for (int e = 0; e < EDITION_COUNT; e++) {
            dataFilePath[k][e] = pathBuf[k][e];
            std::snprintf(pathBuf[k][e], DATA_PATH_SIZE, "%s\\%s", binFolder, dataFileName[k][e]);
        }
}

// Walks back from near the end to an underscore and reads the number behind it: for
// "Graphic_32.bin" n stops at 8 and sscanf reads 32, ending at the dot. Without an underscore n
// reaches 0 and the start of the name is read, which gives 0 unless a number stands there.
int parseFileVersion(const char* name)
{
    int n = (int)std::strlen(name) - 2;
    while (n >= 1 && name[n - 1] != '_')
        n--;
    if (n < 0)
        return 0;
    int v = 0;
    if (std::sscanf(name + n, "%d", &v) != 1)
        return 0;
    return v;
}

// Edition 0 keeps kinds 0 to 3 at indexes 0 to 3 and puts the last two at 8 and 9. Later editions
// take six indexes each from 10 on: edition 2, kind 1 gives 10 + 6 + 1 = 17.
int dataCheckIndex(int edition, int kind)
{
    if (edition == 0)
        return kind < DATA_CRD ? kind : kind + 4;
    return 10 + 6 * (edition - 1) + kind;
}

namespace {

// The original release.
constexpr CheckList releaseTable[] = {
    {0, 32, 627391746u}, {1, 32, 10055960u}, {2, 7, 27863072u},   {3, 7, 38220u},      {10, 2, 939952972u},
    {11, 2, 13740320u},  {12, 4, 10318010u}, {13, 4, 10164u},     {16, 6, 940296094u}, {17, 6, 13741200u},
    {18, 1, 10086394u},  {19, 1, 9924u},     {22, 22, 68115446u}, {23, 22, 781680u},   {24, 11, 823430u},
    {25, 11, 4080u},     {26, 2, 5118688u},  {27, 2, 15191u},     {28, 2, 250880199u}, {29, 2, 441320u},
    {30, 3, 1471930u},   {31, 3, 4116u},     {34, 1, 48504488u},  {35, 1, 183680u},    {36, 2, 710550u},
    {37, 2, 1860u},      {40, 1, 5580163u},  {41, 1, 133880u},
};

#ifdef VELLORIN_DATA_LIST_FILE
// The set this build is made for (written by the data maker).
constexpr CheckList builtTable[] = {
#include VELLORIN_DATA_LIST_FILE
};
constexpr int BUILT_LIST = DATA_LIST_BUILT;
constexpr size_t BUILT_COUNT = sizeof builtTable / sizeof builtTable[0];
#else
constexpr const CheckList* builtTable = releaseTable;
constexpr int BUILT_LIST = DATA_LIST_RELEASE;
constexpr size_t BUILT_COUNT = sizeof releaseTable / sizeof releaseTable[0];
#endif

const CheckList* findCheck(int index)
{
    for (size_t i = 0; i < checkCount; i++)
        if (checkTable[i].index == index)
            return &checkTable[i];
    return nullptr;
}

void fileErrorBox(const char* text)
{
    plat::messageBox(text, "\xc6\xc4\xc0\xcf \xbf\xa1\xb7\xaf" /* 파일 에러 */, plat::MB_OK_ONLY | plat::MB_ICON_STOP);
}

}   // namespace

// A build without its own list answers DATA_LIST_RELEASE to either request, so go by the result
// and not by what was asked for.
int selectDataCheckList(int list)
{
    if (list == DATA_LIST_RELEASE) {
        checkTable = releaseTable;
        checkCount = sizeof releaseTable / sizeof releaseTable[0];
        return DATA_LIST_RELEASE;
    }
    checkTable = &builtTable[0];
    checkCount = BUILT_COUNT;
    return BUILT_LIST;
}

int checkDataFile(const char* path, int tableIndex)
{
    int64_t size = plat::fileSize(path);
    // A file without a readable size passes, and so does one without a table entry below.
    if (size < 0)
        return 1;
    const CheckList* list = findCheck(tableIndex);
    if (!list)
        return 1;
    char msg[512];
    int v = parseFileVersion(path);
    // Version 0 means no number was found; the version tests are then passed over and the size
    // alone decides.
    if (v > 0 && v < list->count) {
        // %s 는 최신 버젼이 아닙니다.
        std::snprintf(msg, sizeof msg,
                      "%s \xb4\xc2 \xc3\xd6\xbd\xc5 \xb9\xf6\xc1\xaf\xc0\xcc \xbe\xc6\xb4\xd5\xb4\xcf\xb4\xd9. ", path);
        fileErrorBox(msg);
        return 0;
    }
    if (v > list->count) {
        // %s 의 버젼이 이상합니다.
        std::snprintf(msg, sizeof msg,
                      "%s \xc0\xc7 \xb9\xf6\xc1\xaf\xc0\xcc \xc0\xcc\xbb\xf3\xc7\xd5\xb4\xcf\xb4\xd9. ", path);
        fileErrorBox(msg);
        return 0;
    }
    if ((uint64_t)size != list->current) {
        // %s 의 파일 사이즈가 다릅니다. %u != %u\n스캔 디스크나 defrag의 뒤에 재인스톨이 필요할지도 모릅니다
        std::snprintf(msg, sizeof msg,
                      "%s \xc0\xc7 \xc6\xc4\xc0\xcf \xbb\xe7\xc0\xcc\xc1\xee\xb0\xa1 \xb4\xd9\xb8\xa8\xb4\xcf\xb4\xd9. "
                      "%u != %u\n\xbd\xba\xc4\xb5 \xb5\xf0\xbd\xba\xc5\xa9\xb3\xaa defrag\xc0\xc7 \xb5\xda\xbf\xa1 "
                      "\xc0\xe7\xc0\xce\xbd\xba\xc5\xe7\xc0\xcc \xc7\xca\xbf\xe4\xc7\xd2\xc1\xf6\xb5\xb5 "
                      "\xb8\xf0\xb8\xa8\xb4\xcf\xb4\xd9",
                      path, (unsigned)size, (unsigned)list->current);
        fileErrorBox(msg);
        return 0;
    }
    return 1;
}

int checkDataFiles()
{
    // The loops go on after a failure, so one run reports each bad file in its own box.
    int ok = 1;
    for (int e = 0; e < EDITION_COUNT; e++)
        for (int k = 0; k < DATA_KIND_COUNT; k++)
            if (!checkDataFile(dataFilePath[k][e], dataCheckIndex(e, k)))
                ok = 0;
    return ok;
}
