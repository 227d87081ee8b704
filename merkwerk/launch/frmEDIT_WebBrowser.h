#pragma once

#include "ProgramEditor.h"

namespace mw {

// The editor of one web browser.
class frmEDIT_WebBrowser : public ProgramEditor {
    Q_OBJECT

public:
    frmEDIT_WebBrowser(LaunchServices services, QWidget* parent = nullptr);
};

} // namespace mw
