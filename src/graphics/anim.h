// Animation and coordinate data.
#pragma once

int InitSprBinFileOpen(char* const* animePaths, char* const* animeInfoPaths);
void openCoordinateInfo(char* const* crdPaths, char* const* crdInfoPaths);
