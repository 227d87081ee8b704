#pragma once

#include "ProgramListWindow.h"

namespace mw {

// The list of mail programs.
class frmEmailPrograms : public ProgramListWindow {
    Q_OBJECT

public:
    frmEmailPrograms(LaunchServices services, QWidget* parent = nullptr);

protected:
    ProgramEditor* createEditor() override;
};

} // namespace mw
