// The demo set's pieces of the writing windows: the mail and pet mail
// windows with the group-mail addressees, the guild detail, title and
// monster windows, the message board and the profile search and view
// windows, each a box showing its number at the size it is drawn at.
#pragma once

#include "datamaker.h"

namespace dm {

// Adds the pieces to edition 3; none of them is in the set before.
void addWritingWindowAssets(DataSet& set);

}   // namespace dm
