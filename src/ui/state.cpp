#include "ui/state.h"

void resetUiState() {}
