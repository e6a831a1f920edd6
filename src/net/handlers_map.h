// Server message handlers: map, position, time and world entry.
// Called by the dispatcher with the socket first (not used) and the
// decoded arguments; texts lie in the runtime's argument buffers.
#pragma once

// "XYD": own grid position x, y and direction
void recvXYD(int socket, int a1, int a2, int a3);
// "MC": map check: map, floor, area and three area checksums; requests stale areas
void recvMC(int socket, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9);
// "M": one map area: map, floor, rectangle and the three layers
void recvM(int socket, int a1, int a2, int a3, int a4, int a5, int a6, const char* a7);
// "LI": log-in info: own object id, server time, map sub number, time offset
void recvLI(int socket, int a1, int a2, int a3, int a4);
// "MN": map name and palette
void recvMN(int socket, const char* a1);
// "CC": change of map (warp)
void recvCC(int socket, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11);
