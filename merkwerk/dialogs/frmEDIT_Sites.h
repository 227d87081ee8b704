/*
 * Declares the site editor on top of EntryDialog. Besides the hooks the base calls to fill, load,
 * store, clear and describe an entry, it answers per-dialog questions inline through trimsInPlace
 * and passwordStyle. It also takes over focus entry and key preview so that the URL field can
 * handle its prefixes. Widget pointers stay null until the constructor creates them.
 */
#pragma once

#include "EntryDialog.h"

class QComboBox;

namespace mw {

// Creates and edits web sites: name, address, password, owner, browser, comment.
class frmEDIT_Sites : public EntryDialog {
    Q_OBJECT

public:
    explicit frmEDIT_Sites(DialogServices services, QWidget* parent = nullptr);

protected:
    void fillChoices() override;
    void prepareAdd() override;
    void loadFields(Recordset& rs) override;
    void storeFields(Recordset& rs) override;
    void clearForNext() override;
    void describe(Recordset& rs, StoredEntry& entry) override;
    QList<QWidget*> textBoxes() const override;
    bool trimsInPlace() const override { return true; }
    int passwordStyle() const override { return 2; }
    bool selectsAllOnFocus(const QObject* control) const override;
    void focusEntered(QObject* control) override;
    bool previewKey(QObject* control, QKeyEvent* key) override;

private:
    QTabBar* tsSite = nullptr;
    QLabel* lblURL = nullptr;
    QLineEdit* tbURL = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* tbPassword = nullptr;
    QLabel* imgPassword = nullptr;
    QLabel* lblOwner = nullptr;
    QLineEdit* tbOwner = nullptr;
    QLabel* lblStreet = nullptr; // the browser's label
    QComboBox* cbBrowser = nullptr;
};

} // namespace mw
