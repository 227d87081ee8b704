#pragma once

#include "LaunchServices.h"
#include "launch/logic/ProgramSide.h"
#include "launch/logic/ProgramTable.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mw {

// The properties of one web browser or mail program: name and command-line template,
// with a browse button for the program file. Controls carry their names as objectName.
class ProgramEditor : public QDialog {
    Q_OBJECT

public:
    // Loads the fields (empty for a new program, else the row of index) and shows the
    // dialog modal to its parent. Loading happens here, once: the window is activated
    // again after every message and file dialog, and that must not reset the input.
    // False when the row is gone; the dialog is not shown then.
    bool Open(bool addMode, qint64 index);

    bool AddMode = true;

protected:
    ProgramEditor(LaunchServices services, const ProgramSide& side, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QString reportName(const QString& procedure) const;
    bool load();
    void updateOk();
    void cmOK_Click();
    void cmBrowse_Click();
    void focusAfterBrowse();
    void cmHelp_Click();

    LaunchServices s_;
    const ProgramSide& side_;
    ProgramTable table_;
    qint64 index_ = 0;
    QString programFile_; // chosen with Browse, or the row's

    QGroupBox* fraEdit = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblCommand = nullptr; // "lblCommand" or "lblCommandLine"
    QLineEdit* tbName = nullptr;
    QLineEdit* tbCommand = nullptr;
    QPushButton* cmBrowse = nullptr;
    QPushButton* cmOK = nullptr;
    QPushButton* cmCancel = nullptr;
    QPushButton* cmHelp = nullptr;
};

} // namespace mw
