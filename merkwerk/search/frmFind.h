#pragma once

#include "FindServices.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mw {

class ConditionStop;
struct FoundRow;

// The search window of one part: a word search over chosen fields below a folder,
// or the user's SQL condition; the found rows can be opened, edited, deleted, cut
// and copied. frmFind_Sites and frmFind_Mails give it their fields and columns.
class frmFind : public QDialog {
    Q_OBJECT

public:
    // The folder path to search in, as the explorer prefills it.
    void setSearchIn(const QString& path);
    // Numbers chosen for editing when the window closed through Edit.
    const QList<qint64>& EditEntryList() const { return editEntries_; }
    const QList<qint64>& EditFolderList() const { return editFolders_; }

    void cmFind_Click();
    void cmSQL_Click();

protected:
    struct Field {
        const char* name; // the check box
        const char* text; // its design text
        int fieldId;
    };
    struct Layout {
        const char* windowName;
        Part part;
        std::vector<Field> fields;
        QStringList columns;    // design texts of the result columns
        const char* resultText; // design text of lblResult
        const char* openName;   // mnuGo or mnuMailTo
        const char* openText;
    };

    frmFind(FindServices services, Layout layout, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public:
    void setVisible(bool visible) override;
    void reject() override;

private:
    void buildWindow();
    QWidget* buildOptions();
    QWidget* buildButtons();
    void buildResultList();
    void buildPopup();
    void loadSettings();
    void bindCheckBoxes();

    void runBeside(const std::function<void()>& work, ConditionStop& stop);
    bool stopsSearch(const QKeyEvent* key);
    void showRows(const std::vector<FoundRow>& rows);
    void showNote(const QString& note);
    QString rejectionText(int rejection, const QString& engineMessage) const;
    bool isRowSelected(const QTreeWidgetItem* row) const;
    QList<QTreeWidgetItem*> selectedRows() const;
    QString rowKey(const QTreeWidgetItem* row) const;
    qint64 rowNumber(const QTreeWidgetItem* row) const;
    bool isFolderRow(const QTreeWidgetItem* row) const;

    void openRow(QTreeWidgetItem* row);
    void mnuGo_Click();
    void mnuEdit_Click();
    void mnuDelete_Click();
    void mnuCopyCut_Click(int mode);
    void dropGoneRows();
    void showPopup(const QPoint& pos);
    void sortByColumn(int column);

    FindServices s_;
    Layout layout_;
    QList<qint64> editEntries_;
    QList<qint64> editFolders_;
    QString resultCaption_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool onTopApplied_ = false;
    // While a condition runs: what stops it (Esc, closing the window).
    ConditionStop* running_ = nullptr;

    QLabel* lblWord = nullptr;
    QLineEdit* tbWord = nullptr;
    QLabel* lblSearchIn = nullptr;
    QLineEdit* tbSearchIn = nullptr;
    QGroupBox* fraSearchIn = nullptr;
    QGroupBox* fraOptions = nullptr;
    QList<std::pair<QCheckBox*, int>> fieldBoxes_;
    QCheckBox* chkInclude_SubOrdinatedFolders = nullptr;
    QCheckBox* chkFindWholeWordOnly = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    QPushButton* cmFind = nullptr;
    QPushButton* cmSQL = nullptr;
    QPushButton* cmHelp = nullptr;
    QPushButton* cmCancel = nullptr;
    QLabel* lblResult = nullptr;
    QTreeWidget* lvSummary = nullptr;
    QMenu* pMnu_Explorer = nullptr;
};

} // namespace mw
