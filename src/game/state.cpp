/*
 * Defines the variables shared by the shell, the start-up scenes, the processes and the screen
 * transitions, and gives them one common reset. Static storage starts the plain ones at zero, but
 * several need another start value, so resetGameState has to run before code relies on them.
 */
#include "game/state.h"

#include <algorithm>

#include "core/draw_attr.h"
#include "game/mainloop.h"
#include "game/process.h"
#include "game/shell.h"
#include "game/startup.h"

// shell
const char* cmdLine;
int cursorNo;
int displayActive;
std::vector<std::string> cmdLineNotes;
bool paletteRetry;
// main loop
int frameMode;
int keepAliveFrames, keepAliveLast;
// start-up
int loadingGraphic;
DRAW_ATTR logoAttr;
int logoStep;
int logoPicture;
uint32_t logoKeptTime;
// processes
int installedEdition;
int warpCount;
int fieldWait;
int fieldShown;
int backFromBattle;
int fieldBgmRow;
int returnTownFlag;
int returnKind;
// transitions
int newTransition;
float transSlideOffset, transSlideSpeed;
float transRowSpeed[TRANSITION_ROWS];
float transRowPos[TRANSITION_ROWS];
int transRowMoves[TRANSITION_ROWS];
int transRowsMoving;
int transArriving;
float transAccel;
int transStepRows;
int transKind;
int transFrameRows[TRANSITION_MAX_FRAMES];
int transFramesLeft;

void resetGameState()
{
    cmdLine = "";
    cursorNo = 0;
    // The value drawScenesFrame also settles on: it turns 1 into 2 at the next drawn frame.
    displayActive = 2;
    cmdLineNotes.clear();
    paletteRetry = false;

    frameMode = 0;
    keepAliveFrames = keepAliveLast = 0;

    loadingGraphic = 0;
    logoAttr = DRAW_ATTR{};
    logoStep = 0;
    // Means no picture; 0 would be drawn, as openingLogoFrame queues anything from 0 up.
    logoPicture = -1;
    logoKeptTime = 0;

    installedEdition = -1;
    warpCount = 0;
    fieldWait = 0;
    fieldShown = 0;
    backFromBattle = 0;
    fieldBgmRow = 0;
    returnTownFlag = 0;
    returnKind = 13;

    newTransition = 0;
    transSlideOffset = transSlideSpeed = 0;
    // Plain zeros are enough here, because playTransition puts the rows at their home positions
    // when a row movement starts.
    std::fill(std::begin(transRowSpeed), std::end(transRowSpeed), 0.0f);
    std::fill(std::begin(transRowPos), std::end(transRowPos), 0.0f);
    std::fill(std::begin(transRowMoves), std::end(transRowMoves), 0);
    transRowsMoving = 0;
    transArriving = -1;
    transAccel = 0;
    transStepRows = 0;
    transKind = 0;
    std::fill(std::begin(transFrameRows), std::end(transFrameRows), 0);
    transFramesLeft = 0;
}
