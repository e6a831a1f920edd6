#include "core/album.h"

// The album image comes with the album store; nothing is loaded, so nothing
// is ever saved over album.dat.
void initAlbumStartUp() {}
void loadAlbum() {}
void saveAlbum() {}
