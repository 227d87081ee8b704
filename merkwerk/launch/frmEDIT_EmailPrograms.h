#pragma once

#include "ProgramEditor.h"

namespace mw {

// The editor of one mail program.
class frmEDIT_EmailPrograms : public ProgramEditor {
    Q_OBJECT

public:
    frmEDIT_EmailPrograms(LaunchServices services, QWidget* parent = nullptr);
};

} // namespace mw
