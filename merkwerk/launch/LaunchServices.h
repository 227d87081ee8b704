#pragma once

#include "shell/window/WindowServices.h"

namespace mw {

// The launcher works with what the explorer has; it has no about box of its own.
using LaunchServices = WindowServices;

} // namespace mw
