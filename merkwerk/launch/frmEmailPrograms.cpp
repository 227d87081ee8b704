/*
 * Binds the program list window to the mail-program side. Its editors are mail-program editors,
 * parented to the list.
 */
#include "frmEmailPrograms.h"

#include "frmEDIT_EmailPrograms.h"

namespace mw {

frmEmailPrograms::frmEmailPrograms(LaunchServices services, QWidget* parent)
    : ProgramListWindow(std::move(services), kEmailPrograms, parent) {}

ProgramEditor* frmEmailPrograms::createEditor() {
    return new frmEDIT_EmailPrograms(s_, this);
}

} // namespace mw
