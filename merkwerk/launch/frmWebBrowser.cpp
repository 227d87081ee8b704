/*
 * Binds the program list window to the web-browser side. Its editors are web-browser editors,
 * parented to the list.
 */
#include "frmWebBrowser.h"

#include "frmEDIT_WebBrowser.h"

namespace mw {

frmWebBrowser::frmWebBrowser(LaunchServices services, QWidget* parent)
    : ProgramListWindow(std::move(services), kWebBrowsers, parent) {}

ProgramEditor* frmWebBrowser::createEditor() {
    return new frmEDIT_WebBrowser(s_, this);
}

} // namespace mw
