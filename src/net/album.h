// The album's server side: which entries to ask the server for.
#pragma once

// Marks the entries the mask clears as absent and asks the server ("ALI")
// for every set one that is missing or older than stamp.
void checkAlbumFlags(int stamp, const char* maskText);
