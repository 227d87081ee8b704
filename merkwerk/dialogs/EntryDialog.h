#pragma once

#include "DialogServices.h"
#include "StoredEntry.h"

#include <QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace mw {

class MultiLineEdit;
class Recordset;
struct ProgramChoice;

// The design the four entry and folder dialogs share. In edit mode the tab strip holds
// one tab per selected row (caption the name, data the Index) and leaving a tab stores
// its row; in add mode Next stores a row and clears the fields for the next one. Each
// store is announced at once (entryAdded, entryChanged) so the explorer shows it.
//
// Opening: setSelection and setStartTab (edit mode) or setParentFolder (add mode),
// then setAddMode, which loads the dialog; then exec().
class EntryDialog : public QDialog {
    Q_OBJECT

public:
    ~EntryDialog() override;

    // The rows to edit, in any order; the tabs follow the names' order.
    void setSelection(QList<qint64> indexes) { selection_ = std::move(indexes); }
    void setStartTab(int tab) { startTab_ = tab; } // from 1
    // The folder new rows are stored in (0: the root).
    void setParentFolder(qint64 folder) { parentFolder_ = folder; }
    void setAddMode(bool addMode);
    bool AddMode() const { return addMode_; }
    // Edit mode: whether a selected row was found and loaded.
    bool hasEntries() const { return !addMode_ && current_ >= 0; }

    void setVisible(bool visible) override;
    void done(int result) override;

signals:
    void entryAdded(const mw::StoredEntry& entry);
    void entryChanged(const mw::StoredEntry& entry);

protected:
    struct Names {
        const char* window;
        const char* tabStrip;
        const char* tabHandler; // report name of the tab strip's click
        QString designTitle;
        QString designTab;
    };

    EntryDialog(DialogServices services, int table, const Names& names, QWidget* parent);

    // The particular dialog's steps.
    virtual void fillChoices() {}
    virtual void prepareAdd() {}
    virtual void loadFields(Recordset& rs) = 0;
    // Every field but the folder.
    virtual void storeFields(Recordset& rs) = 0;
    virtual void clearForNext() = 0;
    // The list columns after the name, and whether a password is set.
    virtual void describe(Recordset& rs, StoredEntry& entry) = 0;
    virtual QList<QWidget*> textBoxes() const = 0;
    virtual bool trimsInPlace() const { return false; }
    virtual int passwordStyle() const { return 0; } // 0: no password question
    virtual bool breaksLines(const QObject* control) const;
    virtual bool selectsAllOnFocus(const QObject* control) const;
    virtual void focusEntered(QObject* control);
    // A key the particular dialog handles itself; true when it did.
    virtual bool previewKey(QObject* control, QKeyEvent* key);

    // Lays the common controls around the dialog's own grid and sets the focus order.
    void finishBuilding(const QList<QWidget*>& focusOrder);
    QGridLayout* fields() const { return fields_; }
    QLabel* label(const char* objectName, const QString& text, QWidget* buddy);
    QLineEdit* lineEdit(const char* objectName, int maxLength);
    static QLabel* passwordImage(QWidget* parent);

    // "<Standard>" first (Index 0), then the programs, each with its Index.
    static void fillPrograms(QComboBox* combo, const std::vector<ProgramChoice>& programs);
    // A number without a program in the list counts as "<Standard>".
    static void selectProgram(QComboBox* combo, qint64 index);
    // 0 for "<Standard>" and for no choice at all.
    static qint64 chosenProgram(const QComboBox* combo);

    const QString& reportName() const { return name_; }
    DialogServices& services() { return s_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Controls every dialog has.
    QTabBar* tabStrip = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* tbName = nullptr;
    QLabel* lblComment = nullptr;
    MultiLineEdit* tbComment = nullptr;
    QPushButton* cmOK = nullptr;
    QPushButton* cmAddNext = nullptr;
    QPushButton* cmCancel = nullptr;

private:
    void Form_Load();
    void loadTabs();
    void selectStartTab();
    void onTabChanged(int index);
    void tabSwitch(int index);
    void showTab(int index);
    void cmOK_Click();
    void cmAddNext_Click();
    void updateButtons();
    void trimTextBoxes();
    void seekRow(qint64 index);
    void loadRow(int tab);
    void storeCurrent();
    void addEntry();
    StoredEntry describeCurrent();
    qint64 tabIndex(int tab) const;
    void setTabCaption(int tab, const QString& name);
    bool keyPressed(QObject* control, QKeyEvent* key);

    DialogServices s_;
    int table_;
    QString name_;
    QString tabHandler_;
    QGridLayout* fields_ = nullptr;
    std::unique_ptr<Recordset> cursor_;
    QList<qint64> selection_;
    int startTab_ = 1;
    qint64 parentFolder_ = 0;
    bool addMode_ = false;
    int current_ = -1; // the tab whose row is loaded
    bool reverting_ = false;
    bool onTopApplied_ = false;
};

} // namespace mw
