#include "core/storage.h"

int parseStorageData(const char*) { return 0; }
void setBankItemText(int, int, const char*) { }
void copyItemToBankView(int, int) { }
void swapBankViewSlots(int, int, int) { }
