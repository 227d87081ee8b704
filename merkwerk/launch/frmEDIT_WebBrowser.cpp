/*
 * Builds the program editor, set up for the web-browser side.
 */
#include "frmEDIT_WebBrowser.h"

namespace mw {

frmEDIT_WebBrowser::frmEDIT_WebBrowser(LaunchServices services, QWidget* parent)
    : ProgramEditor(std::move(services), kWebBrowsers, parent) {}

} // namespace mw
