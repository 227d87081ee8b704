/*
 * Gathers eight embedded PNG sizes, 16 to 256 pixels, into one icon.
 */
#include "ProgramIcon.h"

namespace mw {

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/merkwerk/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace mw
