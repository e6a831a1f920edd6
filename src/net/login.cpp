#include "net/login.h"

// The log-in screens come with the network module; their processes draw
// nothing yet.
void runServerListProc() {}
void runCharSelectProc() {}
void runCharCreateProc() {}
void runLoginProc() {}
void runLogoutProc() {}


