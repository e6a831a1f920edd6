// Graphic-number filters and the conversions between the numberings of map
// and object pictures.
#pragma once

int replaceSpriteNo(int n);
int replaceGraphicNo(int n);
// Numbering class 0-5 of a map or object graphic number.
int classifyGraphicNo(int n);
int convertGraphicNo200To30(int n);
int convertGraphicNo30To200(int n);
int convertGraphicNo240To200(int n);
int convertGraphicNo200To240(int n);
// The riding pose of a character sprite.
int getRidingSpriteNo(int n);
