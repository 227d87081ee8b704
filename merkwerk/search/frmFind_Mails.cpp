/*
 * Builds the e-mail contacts search window by handing frmFind a fixed layout; frmFind does all the
 * searching, result display and popup handling.
 */
#include "frmFind_Mails.h"

namespace mw {

// Field ids run 1 to 9 in check-box order. The seven texts are the design texts of the result
// columns, and the popup's open entry becomes mnuMailTo.
frmFind_Mails::frmFind_Mails(FindServices services, QWidget* parent)
    : frmFind(std::move(services),
              {"frmFind_Mails",
               Part::Mails,
               {{"chkName", "&Name", 1},
                {"chkCompany", "&Firma", 2},
                {"chkMail", "&Email", 3},
                {"chkAddress", "&Adresse", 4},
                {"chkBirthday", "&Geburtstag", 5},
                {"chkPhone", "&Telefon", 6},
                {"chkFax", "&Fax", 7},
                {"chkHomepage", "&Homepage", 8},
                {"chkComment", "&Kommentar", 9}},
               {QStringLiteral("Name"), QStringLiteral("eMail"), QStringLiteral("In Ordner"),
                QStringLiteral("Firma"), QStringLiteral("Homepage"), QStringLiteral("Telefon"),
                QStringLiteral("&Geburtstag")},
               "Such-&Ergebnis:",
               "mnuMailTo",
               "&Mail to..."},
              parent) {}

} // namespace mw
