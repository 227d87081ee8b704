#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace mw {

// One contact as it travels through a vCard file. Line breaks inside a value are "\n";
// a CR LF or a lone CR in a stored text comes back as "\n".
struct VCardContact {
    // {} lets designated initialisers leave fields out without a warning.
    QString name{}, email{}, company{}, address{}, birthday{}, telephone{}, fax{}, homepage{},
        comment{};
    QString uid{};
};

} // namespace mw

// Moved in memory when a list of hundreds of thousands grows, not copied one by one.
Q_DECLARE_TYPEINFO(mw::VCardContact, Q_RELOCATABLE_TYPE);

namespace mw {

// vCard 3.0 in UTF-8 with CR LF, long lines folded at 75 bytes between whole characters,
// one card per contact in the given order. Empty fields are left out (FN and N are always
// written). A birthday goes out only when it is a real date, "dd.mm.yyyy" or "dd.mm.".
QByteArray WriteVCards(const QList<VCardContact>& contacts);

// "urn:uuid:" and a name-based UUID of the database and the row: the same contact gets
// the same UID on every export, so address books update it instead of adding a copy.
QString ContactUid(const QString& databaseIdentity, qint64 index);

struct VCardReadResult {
    QList<VCardContact> contacts;
    int skipped = 0; // blocks that were not vCards, and cards without name and e-mail
};

// Reads vCard 2.1, 3.0 and 4.0 as other programs write them, leniently: whatever cannot
// be understood is passed over, nothing throws. Values are not cut to column lengths.
// The name is FN, else built from N; the e-mail the most preferred EMAIL; the address
// the non-empty parts of ADR, one a line; a fax is a TEL of type fax, the telephone the
// first other TEL; several NOTEs are joined with line breaks. A card without END still
// counts, and so does a card cut off by the end of the file.
VCardReadResult ReadVCards(const QByteArray& bytes);

} // namespace mw
