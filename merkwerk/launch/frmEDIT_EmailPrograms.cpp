/*
 * Builds the program editor, set up for the mail-program side.
 */
#include "frmEDIT_EmailPrograms.h"

namespace mw {

frmEDIT_EmailPrograms::frmEDIT_EmailPrograms(LaunchServices services, QWidget* parent)
    : ProgramEditor(std::move(services), kEmailPrograms, parent) {}

} // namespace mw
