#include "net/handlers_objects.h"

// The handlers of this family take their arguments and change nothing yet.

void recvPME(int, int, int, int, int, int, int, int, const char*) {}
void recvCA(int, const char*) {}
