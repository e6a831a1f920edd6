/*
 * Checks how settings are stored in data/0 to data/9, how start-up picks the slots, and how
 * settings move between the globals and saveData. initSaveData does most of the work: it makes the
 * folders, takes over files from the old layout, loads the valid slots and prepares a free one as
 * the new slot. Files are decoded here by a separate reader, so a mistake shared by the program's
 * own encoder and decoder would still show. Calling initSaveData again stands for a restart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/chardata.h"
#include "core/savedata.h"
#include "core/socialdata.h"
#include "sound/sound.h"
#include "core/tokens.h"
#include "test_env.h"
#include "core/socialdata.h"

namespace {

// An independent reader of save.dat, written from the file's layout.
std::vector<uint8_t> readSaveFile(const std::string& bytes, int key)
{
    std::vector<uint8_t> out;
    int n = static_cast<int>(bytes.size());
    // With a single byte, n - 1 below would be 0 and the remainder undefined.
    if (n < 2)
        return out;
    auto d = [&](int i) { return static_cast<uint8_t>(bytes[static_cast<size_t>(i)]); };
    // One byte of the file is not data but the amount s used to shift the others. Its place
    // follows from the key and the length, and the output is one byte shorter than the file.
    int p = std::abs(key % (n - 1));
    uint8_t s = d(p);
    out.resize(static_cast<size_t>(n - 1));
    for (int i = 0; i < n; i++) {
        // Squared in 64 bits, since an int overflows from i = 46341 on.
        int64_t sq = static_cast<int64_t>(i) * i;
        // Bytes before the extra one lose (i * i % 3) * s, those after it (i * i % 7) * s and move
        // down one place. For i = 4 that is 1 * s or 2 * s; the cast keeps the result modulo 256.
        if (i < p)
            out[static_cast<size_t>(i)] = static_cast<uint8_t>(d(i) - (sq % 3) * s);
        else if (i > p)
            out[static_cast<size_t>(i - 1)] = static_cast<uint8_t>(d(i) - (sq % 7) * s);
    }
    // The inversion goes by the position in the output, so it has to wait until the extra byte is
    // gone.
    for (int i = 0; i < n - 1; i++)
        if (i % 5 == key % 7 || i % 2 == key % 2)
            out[static_cast<size_t>(i)] ^= 0xFF;
    return out;
}

int32_t le32(const std::vector<uint8_t>& b, int at)
{
    // The top byte is made unsigned first, so that shifting it by 24 cannot overflow a signed int.
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

class SaveDataTest : public GameTest { };

}   // namespace

TEST_F(SaveDataTest, FirstStartInEmptyFolder)
{
    // Set before the start to show that the first file takes over the volume in use at that time.
    seVolume = 11;
    ASSERT_EQ(initSaveData(), 1);
    for (int i = 0; i < 10; i++)
        EXPECT_TRUE(plat::fileExists(("data\\" + std::to_string(i)).c_str())) << i;
    std::string file = readFile("data/0/save.dat");
    // The record of 1024 bytes plus the one extra byte.
    ASSERT_EQ(file.size(), 1025u);
    std::vector<uint8_t> rec = readSaveFile(file, SAVE_FILE_KEY);
    ASSERT_EQ(rec.size(), 1024u);
    EXPECT_EQ(le32(rec, 0), 28674);
    EXPECT_EQ(rec[158], 11);
    EXPECT_EQ(rec[780], 8);
    EXPECT_EQ(rec[782], 5);
    EXPECT_EQ(rec[784], 1);
    // Slot 0 now has a file, and slot 1 is added as the new one.
    EXPECT_EQ(slotCount, 2);
    EXPECT_EQ(slotOrder[0], 0);
    EXPECT_EQ(slotOrder[1], 1);
    EXPECT_EQ(newSlot, 1);
    EXPECT_EQ(saveData.magic, 28674);
}

TEST_F(SaveDataTest, WrittenFileHoldsSettingsButNoLogin)
{
    initSaveData();
    setSaveAccountName("someone");
    setSavePassword("hunter2-secret");
    setSaveAccountExtra("extra");
    seVolume = 9;
    collectSoundSettings();
    saveData.chatColor[1] = 4;
    saveData.bgmNo[1] = 321;
    ASSERT_EQ(writeSaveData(), 1);
    std::string file = readFile("data/0/save.dat");
    std::vector<uint8_t> rec = readSaveFile(file, SAVE_FILE_KEY);
    ASSERT_EQ(rec.size(), 1024u);
    // Bytes 4 to 156 hold the log-in fields, which are blanked in the file while the copy in
    // memory stays filled.
    for (int i = 4; i < 157; i++)
        EXPECT_EQ(rec[i], 0) << i;
    EXPECT_EQ(rec[158], 9);
    EXPECT_EQ(rec[779], 4);
    // Stored low byte first: 321 is 65 + 1 * 256.
    EXPECT_EQ(rec[792] | rec[793] << 8, 321);
    // Memory keeps the log-in fields.
    char buf[64];
    getSavePassword(buf);
    EXPECT_STREQ(buf, "hunter2-secret");
    // A fresh start reads the file back with the same values.
    initSaveData();
    EXPECT_EQ(saveData.seVolume, 9);
    EXPECT_EQ(saveData.chatColor[1], 4);
    EXPECT_EQ(saveData.accountName[0], 0);
}

TEST_F(SaveDataTest, MigratesOldLayout)
{
    SAVE_DATA d{};
    d.magic = SAVE_DATA_MAGIC;
    d.f11Mode = 3;
    uint8_t buf[2048];
    int len = 0;
    encodeSaveData(reinterpret_cast<uint8_t*>(&d), sizeof d, SAVE_FILE_KEY, buf, &len, sizeof buf);
    // In the old layout the files lie directly in data. Start-up brings them into data/0 and
    // leaves the old save.dat where it was.
    writeFile("data/save.dat", std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(len)));
    writeFile("data/mail.dat", "old mail");
    initSaveData();
    EXPECT_EQ(readFile("data/0/mail.dat"), "old mail");
    EXPECT_TRUE(plat::fileExists("data\\save.dat"));
    EXPECT_EQ(slotOrder[0], 0);
    EXPECT_EQ(saveData.f11Mode, 3);
}

TEST_F(SaveDataTest, BadMagicIsNotLoadedAndNewSlotLosesOldMail)
{
    SAVE_DATA d{};
    // The file is encoded correctly but has the wrong magic, so slot 0 counts as free. It becomes
    // the new slot, and the mail left in it is deleted so that a new account does not see it.
    d.magic = 1234;
    uint8_t buf[2048];
    int len = 0;
    encodeSaveData(reinterpret_cast<uint8_t*>(&d), sizeof d, SAVE_FILE_KEY, buf, &len, sizeof buf);
    ASSERT_EQ(len, 1025);
    writeFile("data/0/save.dat", std::string(reinterpret_cast<char*>(buf), 1025));
    writeFile("data/0/mail.dat", "someone else's mail");
    initSaveData();
    EXPECT_EQ(slotLoaded[0], 1);   // prepared as the new slot
    EXPECT_EQ(newSlot, 0);
    EXPECT_EQ(slotCount, 1);
    EXPECT_FALSE(plat::fileExists("data\\0\\mail.dat"));
}

TEST_F(SaveDataTest, TenFullSlotsLeaveNoNewSlot)
{
    // The first call creates the folders the ten files are written into; the second one finds all
    // ten slots taken and reports -1 for the new slot.
    initSaveData();
    for (int i = 0; i < 10; i++) {
        char path[32];
        std::snprintf(path, sizeof path, "data\\%d\\save.dat", i);
        ASSERT_EQ(writeDefaultSaveData(path), 1);
    }
    initSaveData();
    EXPECT_EQ(newSlot, -1);
    EXPECT_EQ(slotCount, 10);
}

TEST_F(SaveDataTest, LoginFieldsAreCut)
{
    initSaveData();
    std::string longName(80, 'n');
    setSaveAccountName(longName.c_str());
    // The name is cut at 50 characters, so the field keeps room for its terminator.
    EXPECT_EQ(std::strlen(saveData.accountName), 50u);
    setSlotPassword("pw", 0);
    // The slot number passed in is a position in slotOrder, which leads to the actual table entry.
    EXPECT_STREQ(saveSlotTable[slotOrder[0]].password, "pw");
}

TEST_F(SaveDataTest, ChatSettingsPerCharacter)
{
    initSaveData();
    saveData.chatColor[0] = 2;
    saveData.chatColor[1] = 7;
    saveData.chatRange[1] = 3;
    // The argument picks the character's element in the saved arrays, and the globals take its
    // values; going back to 0 must bring back the first colour.
    applyChatSettings(1);
    EXPECT_EQ(chatColor, 7);
    EXPECT_EQ(chatRange, 3);
    applyChatSettings(0);
    EXPECT_EQ(chatColor, 2);
    EXPECT_EQ(settingsCursorMode(), 0);
}

// The option settings go into the record and come back: cursor mode, chat
// text size, item move mode and F11 mode.
TEST_F(SaveDataTest, OptionSettingsRoundTrip)
{
    smoothCursor = 1;
    chatTextSize = 2;
    itemMoveMode = 1;
    f11Mode = 4;
    collectOptionSettings();
    EXPECT_EQ(saveData.cursorMode, 1);
    EXPECT_EQ(settingsCursorMode(), 1);
    // Zeroing the globals makes sure the values checked below come from the record.
    smoothCursor = chatTextSize = itemMoveMode = f11Mode = 0;
    applyOptionSettings();
    EXPECT_EQ(smoothCursor, 1);
    EXPECT_EQ(chatTextSize, 2);
    EXPECT_EQ(itemMoveMode, 1);
    EXPECT_EQ(f11Mode, 4);
}
