// The pet row (a one-row summary of a pet) and the pet detail panel, drawn
// for one frame per call by the bank, the trade window, the skill shop and
// the pet drag picture, for the player's own pets, the stored pets and a
// trade side's pets.
#pragma once

struct ACTION;

constexpr int PET_FAMILY_COUNT = 10;
// GBK family names by a pet's family 0-9.
extern const char* const petFamilyNames[PET_FAMILY_COUNT];

struct PET_PANEL_STATE {
    // The one animation task of every detail panel, made on first use and
    // forgotten (not deleted) when the HUD is built.
    ACTION* petPanelTask = nullptr;
};
extern PET_PANEL_STATE petPanelState;

// A pet's row at (x, y) on a text layer: own pet slot 0-4, stored pet 0-4.
void drawPetRow(int x, int y, int petSlot, int layer);
void drawStoredPetRow(int x, int y, int storedPet, int layer);
// The detail panel at (x, y): own pet, stored pet, a trade side's pet.
void showPetDetail(int x, int y, int petSlot);
void showStoredPetDetail(int x, int y, int storedPet);
void showTradePetDetail(int x, int y, int side, int pet);

// Starts the panels' state afresh (the task pointer forgotten).
void installPetPanels();
