#pragma once

#include <QIcon>

// The program's own icon in every size it is drawn in.
QIcon ProgramIcon();
