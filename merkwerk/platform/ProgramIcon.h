#pragma once

#include <QIcon>

namespace mw {

// The program's own icon in every size it is drawn in.
QIcon ProgramIcon();

} // namespace mw
