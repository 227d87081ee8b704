/*
 * Builds the web sites search window by giving frmFind a layout of four field boxes and four
 * result columns.
 */
#include "frmFind_Sites.h"

namespace mw {

// Field ids run 1 to 4 in box order, and the popup's open entry here is mnuGo.
frmFind_Sites::frmFind_Sites(FindServices services, QWidget* parent)
    : frmFind(std::move(services),
              {"frmFind_Sites",
               Part::Sites,
               {{"chkName", "&Name", 1},
                {"chkURL", "&URL", 2},
                {"chkOwner", "&Besitzer", 3},
                {"chkComment", "&Kommentar", 4}},
               {QStringLiteral("Name"), QStringLiteral("URL"), QStringLiteral("In Ordner"),
                QStringLiteral("Homepage von...")},
               "Such-&Ergebnis :",
               "mnuGo",
               "&Go !!!"},
              parent) {}

} // namespace mw
