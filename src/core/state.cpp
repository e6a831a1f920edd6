/*
 * Holds the shared variables of the core modules, grouped by module, and puts them back to their
 * start values in resetCoreState. The modules read and write these globals directly, so a change
 * made by one is seen by the others at once. Static storage makes them zero or null at program
 * start, which is not the start value of several of them, so resetCoreState has to run before they
 * are used. A variable added here also needs its line there, or it keeps its old value across a
 * reset.
 */
#include "core/state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/action.h"
#include "core/album.h"
#include "core/chardata.h"
#include "core/charslot.h"
#include "core/config.h"
#include "core/frame.h"
#include "core/gameclock.h"
#include "core/hooks.h"
#include "core/keystate.h"
#include "core/mail.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "core/profiles.h"
#include "core/records.h"
#include "core/savedata.h"
#include "core/serverwin.h"
#include "core/socialdata.h"
#include "core/soundsettings.h"
#include "core/status.h"
#include "core/storage.h"
#include "core/tradedata.h"

// action
ACTION* pActTop;
ACTION* pActBtm;
int32_t slowMotionFlag;
int32_t slowMotionCnt;

// album
ALBUM_FILE albumFile;
int albumLoaded;

// chardata
int8_t itemSlotLock[28];
uint8_t rebirthOn;
int itemMoveMode;
int8_t equipPanelState;
int equipPanelOffset;
int equipPanelStep;
ITEM_CHOICE itemChoice;

// charslot
CHAR_LIST_DATA charSlot[2];
int16_t charSlotNo;
int lookSetFlag;

// config
int windowMode;
int winPosX, winPosY;
char dataFolder[FOLDER_SIZE];
char binFolder[FOLDER_SIZE];
char mapFolder[FOLDER_SIZE];
char newestPath[FOLDER_SIZE];
char helpPageUrl[256];

// frame
double framePeriod;
double frameLateLimit;
double nextFrameTime;
int skipCount;
int drawFrameCount;

// gameclock
GAME_TIME gameTime;
uint32_t serverTime;
int32_t timeOffset;
int dayPhase;
int autoDayPalette;
// Null until resetCoreState points it at realSeconds, so it must not be called before the first
// reset.
int64_t (*gameClockSeconds)();

// keystate
uint8_t keyState[256];

// log
std::array<const char*, 64> reported;

// mail
MAIL_DATA mailBox[2][60][MAIL_BOX_SIZE];
GUILD_MAIL_DATA guildMailBox[2][GUILD_BOX_COUNT];
int unreadMailPage;

// mapview
int mapNo;
float cameraX, cameraY;
int playerGridX, playerGridY;
char mapName[MAP_NAME_SIZE];
int16_t eventWait, eventWait2, encountWait;
int serverBgmPending, serverBgmCode;
int mapPaletteReq;

// mathutil
double sinTbl[360];
double atanTbl[65];
int randomTbl[101];

// proc
int procNo;
int procSubNo;
int nextProcNo;
int nextProcSubNo;
uint8_t fieldDataWait;
uint32_t placeNoticeTick;

// records
PET_DATA petTable[5];
ORDER_ENTRY petOrder[5];
int petCount;
SKILL_DATA skillTable[SKILL_COUNT];
ORDER_ENTRY skillOrder[SKILL_COUNT];
int skillSwapPending;
TITLE_DATA titleTable[TITLE_COUNT];
TITLE_DATA titleSorted[TITLE_COUNT];
PARTY_DATA partyTable[5];
int16_t partyFlag;
int16_t partyRequestFlag;
ADDRESS_DATA addressBook[ADDRESS_COUNT];
char ownCaption[24];

// savedata
char slotPaths[SAVE_SLOT_COUNT][256];
SAVE_DATA saveSlotTable[SAVE_SLOT_COUNT];
int slotLoaded[SAVE_SLOT_COUNT];
int slotOrder[SAVE_SLOT_COUNT];
int slotCount;
int newSlot;
int currentSlot;
SAVE_DATA saveData;
int f11Mode;
int smoothCursor;
int scanLineSync;
int buttonSetting;
int bgmNoSetting;
char funcKeyWords[FUNC_KEY_WORD_COUNT][FUNC_KEY_WORD_SIZE];
int funcKeyWordLength[FUNC_KEY_WORD_COUNT][2];

// serverwin
SERVER_WINDOW_STATE serverWindowState;

// storage, tradedata
STORAGE_VIEW storageView;
TRADE_DATA tradeData;

// socialdata
int chatColor;
int chatLineSetting;
int chatRange;
int chatSoundOn;
int chatTextSize;
int addressSortKey;
int mailWindowPage;
GUILD_MEMBER guildMembers[200];
GUILD_INFO guildInfo;
GUILD_TITLE guildTitles[GUILD_TITLE_COUNT];
PROFILE storedProfiles[PROFILE_SLOTS];
PROFILE editProfile;
PROFILE viewedProfile;
PROFILE displayedProfile;
CATEGORY_TABLE categoryTable;
int categoryChoiceKind;
MINI_MAIL_SENDER miniMailSenders[20];
// Row i is the history of miniMailSenders[i], newest entry first; pushMiniMail keeps that order.
MINI_MAIL_ENTRY miniMailHistory[20][10];
int addressBookOrder[60];

// soundsettings
int stereoFlag;
int seVolume;
int bgmVolume;
uint8_t soundBlock[SOUND_BLOCK_SIZE];
int bgmReqNo;

// status
PLAYER_STATUS playerStatus;
ITEM_DATA itemTable[ITEM_SLOT_COUNT];
int loggingOut;

namespace {

// A text buffer holding `text`, zero to its end.
template <size_t N> void setText(char (&buffer)[N], const char* text)
{
    // The zero fill comes first and strncpy stops at N - 1 bytes, so the last byte stays zero
    // whatever the length: "data" in 128 bytes is 4 letters and 124 zeros, and a longer text is
    // cut.
    std::memset(buffer, 0, N);
    std::strncpy(buffer, text, N - 1);
}

}   // namespace

// what this floor asks of the floors above, filled by their install
CORE_HOOKS coreHooks;

// Goes module by module. Hooks, window registrations and loaded records are gone afterwards, so
// installs and loading belong after this call.
void resetCoreState()
{
    // Has to stay ahead of endAction: the emptied hooks are what keeps the game's function from
    // being called while the list is freed.
    coreHooks = {};
    // endAction frees the task list; the game's hook is not called for it.
    endAction();
    // The tasks are freed by now, and the two ends of the list must not go on pointing at them.
    pActTop = nullptr;
    pActBtm = nullptr;
    slowMotionFlag = 0;
    slowMotionCnt = 0;

    std::memset(&albumFile, 0, sizeof albumFile);
    albumLoaded = 0;

    std::memset(itemSlotLock, 0, sizeof itemSlotLock);
    rebirthOn = 0;
    itemMoveMode = 0;
    equipPanelState = -1;
    equipPanelOffset = 0;
    equipPanelStep = 0;
    itemChoice = ITEM_CHOICE{};

    std::memset(charSlot, 0, sizeof charSlot);
    charSlotNo = 0;
    lookSetFlag = 0;

    windowMode = 0;
    winPosX = winPosY = 0;
    setText(dataFolder, "data");
    setText(binFolder, "Bin");
    setText(mapFolder, "map");
    setText(newestPath, "/ZEB3/newest.txt");
    setText(helpPageUrl, "https://www.vellorin.example/faq");

    // Milliseconds for one frame at 60 frames a second, about 16.67; the late limit is one whole
    // frame as well.
    framePeriod = 1000.0 / 60.0;
    frameLateLimit = 1000.0 / 60.0;
    nextFrameTime = 0;
    skipCount = 1;
    drawFrameCount = 3;

    gameTime = GAME_TIME{};
    serverTime = 0;
    timeOffset = 0;
    dayPhase = 0;
    autoDayPalette = 0;
    gameClockSeconds = realSeconds;

    std::memset(keyState, 0, sizeof keyState);

    // Forgets which formats were logged, so logOnce can report them anew and all 64 places are
    // free again.
    reported.fill(nullptr);

    std::memset(mailBox, 0, sizeof mailBox);
    std::memset(guildMailBox, 0, sizeof guildMailBox);
    unreadMailPage = 0;

    mapNo = 0;
    cameraX = cameraY = 0;
    playerGridX = playerGridY = 0;
    std::memset(mapName, 0, sizeof mapName);
    eventWait = eventWait2 = encountWait = 0;
    serverBgmPending = 0;
    serverBgmCode = -1;
    mapPaletteReq = -2;

    // The tables are computed rather than zeroed, because code that looks up an angle needs them
    // filled from the start.
    buildTables();
    std::memset(randomTbl, 0, sizeof randomTbl);

    procNo = PROC_NONE;
    procSubNo = 0;
    nextProcNo = -1;
    nextProcSubNo = 0;
    fieldDataWait = 0;
    placeNoticeTick = 0;

    std::memset(petTable, 0, sizeof petTable);
    std::memset(petOrder, 0, sizeof petOrder);
    petCount = 0;
    std::memset(skillTable, 0, sizeof skillTable);
    std::memset(skillOrder, 0, sizeof skillOrder);
    skillSwapPending = 0;
    std::memset(titleTable, 0, sizeof titleTable);
    std::memset(titleSorted, 0, sizeof titleSorted);
    std::memset(partyTable, 0, sizeof partyTable);
    partyFlag = 0;
    partyRequestFlag = 0;
    std::memset(addressBook, 0, sizeof addressBook);
    std::memset(ownCaption, 0, sizeof ownCaption);

    std::memset(slotPaths, 0, sizeof slotPaths);
    std::memset(saveSlotTable, 0, sizeof saveSlotTable);
    std::memset(slotLoaded, 0, sizeof slotLoaded);
    // 0 is a real slot number, so an unused place needs -1; newSlot starts at -1 for the same
    // reason.
    std::fill(std::begin(slotOrder), std::end(slotOrder), -1);
    slotCount = 0;
    newSlot = -1;
    currentSlot = 0;
    // Leaves magic at 0, not SAVE_DATA_MAGIC, so the record does not carry the mark of a settings
    // record until it is filled.
    std::memset(&saveData, 0, sizeof saveData);
    f11Mode = 0;
    smoothCursor = 0;
    scanLineSync = 0;
    buttonSetting = 0;
    bgmNoSetting = 0;
    std::memset(funcKeyWords, 0, sizeof funcKeyWords);
    std::memset(funcKeyWordLength, 0, sizeof funcKeyWordLength);

    // The braces bring back the declared defaults, so the type becomes NO_SERVER_WINDOW where
    // memset would make it 0, a valid type. They also empty openers and refreshers, so the windows
    // have to register again after a reset.
    serverWindowState = {};
    storageView = {};
    tradeData = {};

    chatColor = 0;
    chatLineSetting = 8;
    chatRange = 1;
    chatSoundOn = 1;
    chatTextSize = 0;
    addressSortKey = 0;
    mailWindowPage = 0;
    std::memset(guildMembers, 0, sizeof guildMembers);
    guildInfo = GUILD_INFO{};
    std::memset(guildTitles, 0, sizeof guildTitles);
    // Zeroes only; the unset texts of the profile entries come from initProfileDefaults, which
    // this reset does not call.
    std::memset(storedProfiles, 0, sizeof storedProfiles);
    std::memset(&editProfile, 0, sizeof editProfile);
    std::memset(&viewedProfile, 0, sizeof viewedProfile);
    std::memset(&displayedProfile, 0, sizeof displayedProfile);
    std::memset(&categoryTable, 0, sizeof categoryTable);
    categoryChoiceKind = 0;
    std::memset(miniMailSenders, 0, sizeof miniMailSenders);
    std::memset(miniMailHistory, 0, sizeof miniMailHistory);
    miniMailSerial = 0;
    // The start order is the identity, entry 0 first and entry 59 last; zeros would name entry 0
    // in all 60 places.
    for (int i = 0; i < 60; i++)
        addressBookOrder[i] = i;

    stereoFlag = 1;
    seVolume = 15;
    bgmVolume = 15;
    std::memset(soundBlock, 0, sizeof soundBlock);
    bgmReqNo = 0;

    std::memset(&playerStatus, 0, sizeof playerStatus);
    std::memset(itemTable, 0, sizeof itemTable);
    // While this is set, the status and item fills and swapItems ignore what they are given;
    // clearing it lets records in again.
    loggingOut = 0;
}
