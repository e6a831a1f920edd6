// The settings record of the current save slot.
#pragma once

int makeSaveFolders();
int initSaveData();
int loadSettings();
void saveSettings();
int writeSaveData();
// Stores the music row for the current character.
void collectBgmNo(int row);
// The cursor mode of the settings (0 draws the game's own cursor).
int settingsCursorMode();
