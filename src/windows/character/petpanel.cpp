#include "windows/character/petpanel.h"

const char* const petFamilyNames[PET_FAMILY_COUNT] = {};
PET_PANEL_STATE petPanelState;

void drawPetRow(int, int, int, int) { }
void drawStoredPetRow(int, int, int, int) { }
void showPetDetail(int, int, int) { }
void showStoredPetDetail(int, int, int) { }
void showTradePetDetail(int, int, int, int) { }
