#pragma once

#include "ProgramListWindow.h"

namespace mw {

// The list of web browsers.
class frmWebBrowser : public ProgramListWindow {
    Q_OBJECT

public:
    frmWebBrowser(LaunchServices services, QWidget* parent = nullptr);

protected:
    ProgramEditor* createEditor() override;
};

} // namespace mw
