/*
 * Gives the run's settings the values they hold until something overwrites them.
 */
#include "core/config.h"

int windowMode = 0;
int winPosX = 0, winPosY = 0;
char dataFolder[FOLDER_SIZE] = "data";
char binFolder[FOLDER_SIZE] = "Bin";
char mapFolder[FOLDER_SIZE] = "map";
char newestPath[FOLDER_SIZE] = "/ZEB3/newest.txt";
char helpPageUrl[256] = "https://www.vellorin.example/faq";
