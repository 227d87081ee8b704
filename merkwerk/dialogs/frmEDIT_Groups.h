/*
 * Declares the e-mail folder dialog, which fills in the shared entry dialog's row steps for the
 * name and the comment.
 */
#pragma once

#include "EntryDialog.h"

namespace mw {

// Creates and edits e-mail folders: name and comment.
class frmEDIT_Groups : public EntryDialog {
    Q_OBJECT

public:
    explicit frmEDIT_Groups(DialogServices services, QWidget* parent = nullptr);

protected:
    void loadFields(Recordset& rs) override;
    void storeFields(Recordset& rs) override;
    void clearForNext() override;
    void describe(Recordset& rs, StoredEntry& entry) override;
    QList<QWidget*> textBoxes() const override;

private:
    // The same strip as tabStrip.
    QTabBar* tsGroup = nullptr;
};

} // namespace mw
