/*
 * Keeps one settings record for each save slot in memory and in an encoded save.dat, and moves
 * values between the record in use and the live settings. initSaveData comes first: it prepares
 * the folders and slot tables, provides a first file when there is none, loads the slots and
 * copies the current one to saveData. From then on the collect functions bring live values into
 * saveData, writeSaveData stores it in the file and the slot table, and the apply functions copy
 * it back with range checks. Log-in fields stay in memory and are zeroed in what goes to disk.
 * currentSlot is a position in slotOrder, not a folder number.
 */
#include "core/savedata.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/charslot.h"
#include "core/log.h"
#include "core/tokens.h"
#include "platform/files.h"
#include "core/soundsettings.h"
#include "core/chardata.h"
#include "core/addresssort.h"
#include "core/socialdata.h"

namespace {

constexpr int CHAT_RANGE_FIRST = 1;
constexpr int CHAT_RANGE_LAST = 5;

constexpr int kSaveFileSize = static_cast<int>(sizeof(SAVE_DATA)) + 1;

// Anything other than 1 counts as character 0, so the result always fits the two-element arrays.
inline int charIndex(int character) { return character == 1 ? 1 : 0; }

void copyLoginField(char* dst, const char* text)
{
    // Zeroing the full field first leaves no bytes of a longer earlier text behind the new one. A
    // null text just empties the field.
    std::memset(dst, 0, LOGIN_FIELD_SIZE);
    if (text)
        copyTextCut(dst, text, LOGIN_FIELD_SIZE);
}

void makeDefaultRecord(SAVE_DATA& d)
{
    // Everything not set below is zero, including the log-in fields and padding.
    std::memset(&d, 0, sizeof d);
    d.magic = SAVE_DATA_MAGIC;
    // Sound and scan-line values come from the live settings, so a default record carries whatever
    // is in force at the time of the call.
    d.stereo = static_cast<uint8_t>(stereoFlag);
    d.seVolume = static_cast<uint8_t>(seVolume);
    d.bgmVolume = static_cast<uint8_t>(bgmVolume);
    std::memcpy(d.soundBlock, soundBlock, sizeof d.soundBlock);
    d.scanLineSync = static_cast<uint8_t>(scanLineSync);
    for (int c = 0; c < 2; c++) {
        d.chatLineSetting[c] = 8;
        d.chatRange[c] = 5;
        d.chatSound[c] = 1;
    }
}

// The file image of a record: log-in fields zeroed, then scrambled.
void encodeRecord(const SAVE_DATA& d, uint8_t (&out)[2048], int& outLen)
{
    // Works on a copy because the caller's record must keep its log-in fields for the running
    // program.
    SAVE_DATA copy = d;
    std::memset(reinterpret_cast<uint8_t*>(&copy) + LOGIN_FIELDS_BEGIN, 0, LOGIN_FIELDS_END - LOGIN_FIELDS_BEGIN);
    encodeSaveData(reinterpret_cast<uint8_t*>(&copy), sizeof copy, SAVE_FILE_KEY, out, &outLen, sizeof out);
    // The copy on the stack is cleared once it has been encoded.
    std::memset(&copy, 0, sizeof copy);
}

int writeRecordFile(const char* path, const SAVE_DATA& d)
{
    uint8_t buf[2048];
    int len = 0;
    encodeRecord(d, buf, len);
    return plat::writeWholeFile(path, buf, static_cast<size_t>(len)) ? 1 : 0;
}

void copyFileIfPresent(const char* from, const char* to)
{
    std::vector<uint8_t> bytes;
    // When the source cannot be read, nothing is written and an existing target stays as it is.
    if (!plat::readWholeFile(from, bytes, 64u << 20))
        return;
    plat::writeWholeFile(to, bytes.data(), bytes.size());
}

}   // namespace

int makeSaveFolders()
{
    // The parent has to exist before the numbered folders can be made in it.
    plat::makeFolder("data");
    for (int i = 0; i < SAVE_SLOT_COUNT; i++) {
        char path[16];
        std::snprintf(path, sizeof path, "data\\%d", i);
        plat::makeFolder(path);
    }
    return 1;
}

void initSlotPaths()
{
    newSlot = -1;
    // loadAllSlots appends to slotOrder at slotCount, so both have to be reset before it runs.
    slotCount = 0;
    currentSlot = 0;
    for (int i = 0; i < SAVE_SLOT_COUNT; i++) {
        std::snprintf(slotPaths[i], sizeof slotPaths[i], "data\\%d", i);
        slotLoaded[i] = 0;
        slotOrder[i] = -1;
        std::memset(&saveSlotTable[i], 0, sizeof saveSlotTable[i]);
    }
}

// Returns 0 when a slot folder has a save.dat, 1 when only the "data" folder itself has one, and 2
// when there is none. Only the file's presence counts here, not whether it can be decoded.
int findSaveSlot()
{
    for (int i = 0; i < SAVE_SLOT_COUNT; i++) {
        char path[300];
        std::snprintf(path, sizeof path, "%.255s\\save.dat", slotPaths[i]);
        if (plat::fileExists(path))
            return 0;
    }
    if (plat::fileExists("data\\save.dat"))
        return 1;
    return 2;
}

void migrateOldSaveData()
{
    // The old files are copied, not moved. Once data\0\save.dat exists, findSaveSlot returns 0 and
    // the copy is not repeated.
    copyFileIfPresent("data\\save.dat", "data\\0\\save.dat");
    copyFileIfPresent("data\\mail.dat", "data\\0\\mail.dat");
    copyFileIfPresent("data\\guildmail.dat", "data\\0\\guildmail.dat");
}

int writeDefaultSaveData(const char* path)
{
    SAVE_DATA d;
    makeDefaultRecord(d);
    return writeRecordFile(path, d);
}

void initDefaultSlot(int slot)
{
    if (slot < 0 || slot >= SAVE_SLOT_COUNT)
        return;
    // Changes the table in memory only; the file appears with a later writeSaveData.
    makeDefaultRecord(saveSlotTable[slot]);
}

int readSaveSlot(int slot)
{
    if (slot < 0 || slot >= SAVE_SLOT_COUNT)
        return 0;
    char path[300];
    std::snprintf(path, sizeof path, "%s\\%s", slotPaths[slot], "save.dat");
    FILE* f = plat::openFile(path, "rb");
    if (!f)
        return 0;
    uint8_t buf[2048];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    bool err = std::ferror(f) != 0;
    std::fclose(f);
    if (err || n < 2)
        return 0;
    uint8_t out[2048];
    int outLen = 0;
    decodeSaveData(buf, static_cast<int>(n), SAVE_FILE_KEY, out, &outLen);
    // Both the decoded length and the magic number must match before the table is touched, so a
    // failed read leaves the slot's entry unchanged.
    if (outLen != static_cast<int>(sizeof(SAVE_DATA)))
        return 0;
    SAVE_DATA d;
    std::memcpy(&d, out, sizeof d);
    if (d.magic != SAVE_DATA_MAGIC)
        return 0;
    saveSlotTable[slot] = d;
    return 1;
}

int getFreeSlot()
{
    for (int i = 0; i < SAVE_SLOT_COUNT; i++)
        if (!slotLoaded[i])
            return i;
    return -1;
}

void deleteSlotFiles(int slot)
{
    if (slot < 0 || slot >= SAVE_SLOT_COUNT)
        return;
    static const char* const names[] = {"save.dat", "mail.dat", "guildmail.dat"};
    for (const char* name : names) {
        char path[300];
        std::snprintf(path, sizeof path, "%s\\%s", slotPaths[slot], name);
        plat::removeFile(path);
    }
}

// Loaded slots come first in slotOrder, followed by one free slot for a new account. If only slot
// 0 loads, the order is 0, 1 and newSlot is 1. When no slot is free, newSlot stays -1.
void loadAllSlots()
{
    for (int i = 0; i < SAVE_SLOT_COUNT; i++) {
        if (readSaveSlot(i)) {
            slotLoaded[i] = 1;
            slotOrder[slotCount++] = i;
        }
    }
    // A slot is free when its save.dat was not accepted, whether the file is absent or failed a
    // check. The first such slot has its files deleted below.
    int free = getFreeSlot();
    if (free >= 0) {
        // A new account must not find the mail of a former one here.
        deleteSlotFiles(free);
        slotOrder[slotCount++] = free;
        slotLoaded[free] = 1;
        initDefaultSlot(free);
        newSlot = free;
    }
}

// The order matters: the folders must exist before files are written, slotPaths must be set before
// findSaveSlot reads them, and the first file must be in place before loading. On a first start
// slot 0 therefore loads as a default record.
int initSaveData()
{
    makeSaveFolders();
    initSlotPaths();
    switch (findSaveSlot()) {
    case 1: migrateOldSaveData(); break;
    case 2: writeDefaultSaveData("data\\0\\save.dat"); break;
    default: break;
    }
    loadAllSlots();
    currentSlot = 0;
    loadSlotToSaveData();
    return 1;
}

// Translates the position into the folder number; -1 when the position is outside the slots
// listed.
int currentSlotNumber()
{
    if (currentSlot < 0 || currentSlot >= slotCount)
        return -1;
    return slotOrder[currentSlot];
}

const char* currentSlotPath()
{
    int s = currentSlotNumber();
    return s < 0 ? nullptr : slotPaths[s];
}

// The slot setters take list positions like currentSlot. With slotOrder 0, 2, position 1 means
// folder 2. A position outside the list gives null, and the setters then do nothing.
static SAVE_DATA* slotAtPosition(int position)
{
    if (position < 0 || position >= slotCount)
        return nullptr;
    int s = slotOrder[position];
    if (s < 0 || s >= SAVE_SLOT_COUNT)
        return nullptr;
    return &saveSlotTable[s];
}

void setSlotAccountName(const char* text, int position)
{
    if (SAVE_DATA* d = slotAtPosition(position))
        copyLoginField(d->accountName, text);
}

void setSlotPassword(const char* text, int position)
{
    if (SAVE_DATA* d = slotAtPosition(position))
        copyLoginField(d->password, text);
}

void setSlotAccountExtra(const char* text, int position)
{
    if (SAVE_DATA* d = slotAtPosition(position))
        copyLoginField(d->accountExtra, text);
}

void loadSlotToSaveData()
{
    if (SAVE_DATA* d = slotAtPosition(currentSlot))
        saveData = *d;
    else
        makeDefaultRecord(saveData);
}

void storeSaveDataToSlot()
{
    if (SAVE_DATA* d = slotAtPosition(currentSlot))
        *d = saveData;
}

int writeSaveData()
{
    int result = 0;
    if (const char* folder = currentSlotPath()) {
        char path[300];
        std::snprintf(path, sizeof path, "%s\\%s", folder, "save.dat");
        result = writeRecordFile(path, saveData);
    }
    // The table is updated even when the file was not written, so changing slots and back keeps
    // the settings for this run. Only the result tells whether the file was stored.
    storeSaveDataToSlot();
    return result;
}

// Collecting has to be finished before the write, since writeSaveData stores saveData as it
// stands. Chat settings and music number go to the entry of the character in charSlotNo.
void saveSettings()
{
    collectSoundSettings();
    collectOptionSettings();
    collectFuncKeyWords();
    collectChatSettings(charSlotNo);
    collectAddressSortMode();
    collectBgmNo(bgmNoSetting);
    writeSaveData();
}

int loadSettings()
{
    // Chat settings and music number are left out because they are kept per character;
    // applyChatSettings and applyBgmNo need to know which one.
    applySoundSettings();
    applyOptionSettings();
    applyFuncKeyWords();
    applyAddressSortMode();
    return 1;
}

void setSaveAccountName(const char* text) { copyLoginField(saveData.accountName, text); }

void setSavePassword(const char* text) { copyLoginField(saveData.password, text); }

void setSaveAccountExtra(const char* text) { copyLoginField(saveData.accountExtra, text); }

static void copyLoginOut(char* buffer, const char* field)
{
    if (!buffer)
        return;
    // The search for the end is bounded, so a field without a terminator is still cut. The buffer
    // must hold up to LOGIN_FIELD_SIZE bytes.
    int n = static_cast<int>(strnlen(field, LOGIN_FIELD_SIZE - 1));
    std::memcpy(buffer, field, static_cast<size_t>(n));
    buffer[n] = '\0';
}

void getSaveAccountName(char* buffer) { copyLoginOut(buffer, saveData.accountName); }

void getSavePassword(char* buffer) { copyLoginOut(buffer, saveData.password); }

void getSaveAccountExtra(char* buffer) { copyLoginOut(buffer, saveData.accountExtra); }

void collectSoundSettings()
{
    saveData.stereo = static_cast<uint8_t>(stereoFlag);
    saveData.seVolume = static_cast<uint8_t>(seVolume);
    saveData.bgmVolume = static_cast<uint8_t>(bgmVolume);
    std::memcpy(saveData.soundBlock, soundBlock, sizeof saveData.soundBlock);
}

void applySoundSettings()
{
    stereoFlag = saveData.stereo;
    // Values from the file can be anything up to 255; a volume above 15 becomes 15.
    seVolume = saveData.seVolume > 15 ? 15 : saveData.seVolume;
    bgmVolume = saveData.bgmVolume > 15 ? 15 : saveData.bgmVolume;
    std::memcpy(soundBlock, saveData.soundBlock, sizeof soundBlock);
}

void collectOptionSettings()
{
    saveData.cursorMode = static_cast<uint8_t>(smoothCursor);
    saveData.chatTextSize = static_cast<uint8_t>(chatTextSize);
    saveData.itemMoveMode = static_cast<uint8_t>(itemMoveMode);
    saveData.f11Mode = static_cast<uint8_t>(f11Mode);
    saveData.scanLineSync = static_cast<uint8_t>(scanLineSync);
    saveData.buttonSetting = static_cast<uint8_t>(buttonSetting);
}

void applyOptionSettings()
{
    smoothCursor = saveData.cursorMode;
    // Out-of-range choices fall back to 0 instead of the nearest valid value: a text size of 3
    // becomes 0, as does an F11 mode of 6.
    chatTextSize = saveData.chatTextSize > 2 ? 0 : saveData.chatTextSize;
    itemMoveMode = saveData.itemMoveMode;
    f11Mode = saveData.f11Mode > 5 ? 0 : saveData.f11Mode;
    scanLineSync = saveData.scanLineSync;
    buttonSetting = saveData.buttonSetting;
}

void collectFuncKeyWords()
{
    for (int i = 0; i < FUNC_KEY_WORD_COUNT; i++) {
        // Clears the rest of the field so that a shorter word leaves no old bytes in the file.
        std::memset(saveData.funcKeyWords[i], 0, FUNC_KEY_WORD_SIZE);
        copyTextCut(saveData.funcKeyWords[i], funcKeyWords[i], FUNC_KEY_WORD_SIZE);
    }
}

void applyFuncKeyWords()
{
    for (int i = 0; i < FUNC_KEY_WORD_COUNT; i++) {
        copyTextCut(funcKeyWords[i], saveData.funcKeyWords[i], FUNC_KEY_WORD_SIZE);
        int len = static_cast<int>(std::strlen(funcKeyWords[i]));
        // The lengths are not saved and have to be worked out again from the words; both entries
        // get the same value.
        funcKeyWordLength[i][0] = len;
        funcKeyWordLength[i][1] = len;
    }
}

void collectChatSettings(int character)
{
    int c = charIndex(character);
    saveData.chatColor[c] = static_cast<uint8_t>(chatColor);
    saveData.chatLineSetting[c] = static_cast<uint8_t>(chatLineSetting);
    saveData.chatRange[c] = static_cast<uint8_t>(chatRange);
    saveData.chatSound[c] = static_cast<uint8_t>(chatSoundOn);
}

void applyChatSettings(int character)
{
    int c = charIndex(character);
    // A colour above 9 becomes 0, while the range below is moved to its nearest end: 0 becomes 1
    // and 200 becomes 5.
    chatColor = saveData.chatColor[c] > 9 ? 0 : saveData.chatColor[c];
    chatLineSetting = saveData.chatLineSetting[c];
    // The range picks the range button's graphic and the size of the range
    // marks: one out of 1..5 is brought to the nearest end.
    int range = saveData.chatRange[c];
    if (range < CHAT_RANGE_FIRST || range > CHAT_RANGE_LAST)
        logOnce("settings: chat range %d out of %d..%d", range, CHAT_RANGE_FIRST, CHAT_RANGE_LAST);
    chatRange = std::clamp(range, CHAT_RANGE_FIRST, CHAT_RANGE_LAST);
    chatSoundOn = saveData.chatSound[c];
}

void collectAddressSortMode() { saveData.addressSortMode = static_cast<uint8_t>(addressSortKey); }

// A stored key above 4 picks no order: the first key instead.
void applyAddressSortMode()
{
    addressSortKey = saveData.addressSortMode < ADDRESS_SORT_KEYS ? saveData.addressSortMode : int{ADDRESS_SORT_NAME};
}

void collectBgmNo(int row)
{
    // Also sets the live value, so a caller can pass a new number directly. It is stored for the
    // character in charSlotNo, whereas applyBgmNo takes the character as a parameter.
    bgmNoSetting = row;
    saveData.bgmNo[charIndex(charSlotNo)] = static_cast<int16_t>(row);
}

void applyBgmNo(int character)
{
    bgmNoSetting = saveData.bgmNo[charIndex(character)];
    // The stored number is also put into the request, not just into the setting.
    bgmReqNo = bgmNoSetting;
}

// Reads the record, not smoothCursor, so a live change shows here only after
// collectOptionSettings.
int settingsCursorMode() { return saveData.cursorMode; }
