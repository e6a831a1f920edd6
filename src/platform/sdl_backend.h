// The SDL backend of the real program.
#pragma once

#include <memory>

#include "platform.h"

namespace plat {

// Initialises SDL video; null when SDL cannot start (the reason is printed).
std::unique_ptr<Backend> makeSdlBackend();

}   // namespace plat
