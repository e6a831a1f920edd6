// Client request senders.
#pragma once

void sendFC(int socket);
