// save.dat of a damaged install: the input is the file of slot 0 (or, when
// its last byte is odd, the old data\save.dat that start-up moves into a
// slot), read at start-up with every slot and applied to the settings of
// both characters.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/savedata.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fz::startWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::error_code ec;
    std::filesystem::remove_all("data", ec);
    plat::forgetFolderCache();
    bool old = size && (data[size - 1] & 1);
    fz::writeBytes(old ? "data\\save.dat" : "data\\0\\save.dat", data, size);
    initSaveData();
    loadSettings();
    char text[LOGIN_FIELD_SIZE];
    getSaveAccountName(text);
    getSavePassword(text);
    getSaveAccountExtra(text);
    for (int c = 0; c < 2; c++) {
        applyChatSettings(c);
        applyBgmNo(c);
    }
    saveSettings();
    return 0;
}
