#include "net/senders.h"

// The protocol runtime comes with the network module: nothing is sent yet.
void sendFC(int) {}
