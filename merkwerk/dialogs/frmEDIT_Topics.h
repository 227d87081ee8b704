#pragma once

#include "EntryDialog.h"

namespace mw {

// Creates and edits site folders: name, password, comment. Next keeps the password,
// so a series of new folders can share it.
class frmEDIT_Topics : public EntryDialog {
    Q_OBJECT

public:
    explicit frmEDIT_Topics(DialogServices services, QWidget* parent = nullptr);

protected:
    void loadFields(Recordset& rs) override;
    void storeFields(Recordset& rs) override;
    void clearForNext() override;
    void describe(Recordset& rs, StoredEntry& entry) override;
    QList<QWidget*> textBoxes() const override;
    bool trimsInPlace() const override { return true; }
    int passwordStyle() const override { return 1; }
    bool selectsAllOnFocus(const QObject* control) const override;

private:
    QTabBar* tsTopic = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* tbPassword = nullptr;
    QLabel* imgPassword = nullptr;
};

} // namespace mw
