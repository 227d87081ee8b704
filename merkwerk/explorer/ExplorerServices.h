#pragma once

#include "shell/window/WindowServices.h"

namespace mw {

using ExplorerServices = WindowServices;

} // namespace mw
