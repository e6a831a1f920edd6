// The log-in reset of the game-state records.
#pragma once

void clearGameData();
