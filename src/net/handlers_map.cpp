#include "net/handlers_map.h"

// The own position's handler takes its arguments and changes nothing yet.

void recvXYD(int, int, int, int) {}
