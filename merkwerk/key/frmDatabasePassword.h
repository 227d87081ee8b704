#pragma once

#include "key/logic/KeyChange.h"
#include "shell/window/WindowServices.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mw {

// Extras → Database password: what the database is locked with now, and the choice of an
// own master password (typed twice, the current one first unless it is the built-in key
// or came from the keyring) or the built-in key, remembered in the desktop keyring or not.
class frmDatabasePassword : public QDialog {
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 206;

    explicit frmDatabasePassword(WindowServices services, QWidget* parent = nullptr);
    void setVisible(bool visible) override;

private:
    void buildWindow();
    void Form_Load();
    void showState();
    void followChoice();
    void cmOK_Click();
    // Says what went wrong; false when the dialog stays open.
    bool report(const KeyChangeResult& result, bool remember);
    void complain(int textId, QLineEdit* field, const QString& reason = QString(),
                  bool critical = false);

    WindowServices s_;
    KeyChange change_;
    bool onTopApplied_ = false;

    QLabel* lblState = nullptr;
    QRadioButton* optOwnPassword = nullptr;
    QLabel* lblCurrent = nullptr;
    QLineEdit* txtCurrent = nullptr;
    QLabel* lblNew = nullptr;
    QLineEdit* txtNew = nullptr;
    QLabel* lblRepeat = nullptr;
    QLineEdit* txtRepeat = nullptr;
    QCheckBox* chkRemember = nullptr;
    QLabel* lblKeyring = nullptr;
    QRadioButton* optBuiltIn = nullptr;
    QLabel* lblWarning = nullptr;
    QPushButton* cmOK = nullptr;
    QPushButton* cmCancel = nullptr;
    QPushButton* cmHelp = nullptr;
};

} // namespace mw
