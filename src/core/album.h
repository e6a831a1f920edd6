// The monster album store and album.dat.
#pragma once

void initAlbumStartUp();
void loadAlbum();
void saveAlbum();
