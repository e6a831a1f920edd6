// The sprite manager: graphic-info tables and the graphic files.
#pragma once

int initSpriteTables();
int loadGraphicInfo(char* const* graphicPaths, char* const* infoPaths);
int getGraphicIndex(int number, int* index);
void closeGraphicFiles();
void initAutoMapColor(char* const* infoPaths);
