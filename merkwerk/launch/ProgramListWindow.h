#pragma once

#include "LaunchServices.h"
#include "launch/logic/ProgramSide.h"
#include "launch/logic/ProgramTable.h"

#include <QDialog>
#include <QFileIconProvider>
#include <QIcon>
#include <array>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mw {

class ProgramEditor;

// The list of web browsers or mail programs with add, edit, delete and rename in
// place. Controls carry their names as objectName ("lvWebBrowser", "cmAdd", ...).
class ProgramListWindow : public QDialog {
    Q_OBJECT

public:
    ~ProgramListWindow() override;

    // Fills the list and shows the window application-modal. The stay-on-top flag is
    // set before it shows: changing it later would hide the window.
    void Open();
    // Rebuilds the list from the table; the first item is selected.
    void ShowList();

protected:
    ProgramListWindow(LaunchServices services, const ProgramSide& side, QWidget* parent);
    // The editor dialog of this list, not yet shown.
    virtual ProgramEditor* createEditor() = 0;

    void keyPressEvent(QKeyEvent* event) override;

    LaunchServices s_;

private:
    void buildWindow();
    QString reportName(const QString& procedure) const;
    void setEditable(bool editable);
    QIcon programIcon(const QString& file);
    qint64 tag(const QTreeWidgetItem* item) const;

    void cmAdd_Click();
    void cmEdit_Click();
    void cmDelete_Click();
    void cmHelp_Click();
    void openEditor(bool addMode);
    void startRename();
    void onNameEdited(const QModelIndex& index, const QString& text);
    void showPopup(const QPoint& pos);

    const ProgramSide& side_;
    ProgramTable table_;
    QFileIconProvider iconProvider_;
    QIcon defaultIcon_;
    QList<QIcon> ilIcons;

    QTreeWidget* lvPrograms = nullptr; // "lvWebBrowser" or "lvEmailPrograms"
    QPushButton* cmOK = nullptr;
    QPushButton* cmAdd = nullptr;
    QPushButton* cmEdit = nullptr;
    QPushButton* cmDelete = nullptr;
    QPushButton* cmHelp = nullptr;
    QLabel* picIcon = nullptr;
    QLabel* picDefault = nullptr;
    QMenu* mmnuPopup = nullptr;
    std::array<QAction*, 4> mnuPopupEntry{}; // 1 add, 2 edit, 3 delete
};

} // namespace mw
