// Settings of the run read from the command line, which every floor may read.
#pragma once

constexpr int FOLDER_SIZE = 128;

extern int windowMode;
extern int winPosX, winPosY;
extern char dataFolder[FOLDER_SIZE];
extern char binFolder[FOLDER_SIZE];
extern char mapFolder[FOLDER_SIZE];
extern char newestPath[FOLDER_SIZE];
extern char helpPageUrl[256];
