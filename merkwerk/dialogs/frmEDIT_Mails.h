/*
 * Declares the contact editor as an EntryDialog subclass for e-mail contacts. Its overrides are
 * hooks the base dialog calls: filling the choices, preparing a new entry, copying fields to and
 * from a Recordset, clearing after Next and describing an entry for the list. It also answers,
 * control by control, which fields count as text boxes, break lines or select all on focus. All
 * widget pointers start null until the constructor creates them.
 */
#pragma once

#include "EntryDialog.h"

// A forward declaration is enough because the class holds only pointers to its combo boxes.
class QComboBox;

namespace mw {

// Creates and edits e-mail contacts: address, company, birthday, postal address,
// telephone, fax, homepage, mail program and comment.
class frmEDIT_Mails : public EntryDialog {
    Q_OBJECT

public:
    explicit frmEDIT_Mails(DialogServices services, QWidget* parent = nullptr);

protected:
    void fillChoices() override;
    void prepareAdd() override;
    void loadFields(Recordset& rs) override;
    void storeFields(Recordset& rs) override;
    void clearForNext() override;
    void describe(Recordset& rs, StoredEntry& entry) override;
    QList<QWidget*> textBoxes() const override;
    bool breaksLines(const QObject* control) const override;
    bool selectsAllOnFocus(const QObject* control) const override;

private:
    QTabBar* tseMail = nullptr;
    QLabel* lbleMail = nullptr;
    QLineEdit* tbMail = nullptr;
    QLabel* lblCompany = nullptr;
    QLineEdit* tbCompany = nullptr;
    QLabel* lblBirthDay = nullptr;
    QLineEdit* tbBirthday = nullptr;
    QLabel* lblAddress = nullptr;
    MultiLineEdit* tbAddress = nullptr;
    QLabel* lblPhone = nullptr;
    QLineEdit* tbPhone = nullptr;
    QLabel* lblFax = nullptr;
    QLineEdit* tbFax = nullptr;
    QLabel* lblHomepage = nullptr;
    QComboBox* cbHomepage = nullptr;
    QLabel* lblEmailPrograms = nullptr;
    QComboBox* cbEmailPrograms = nullptr;
};

} // namespace mw
