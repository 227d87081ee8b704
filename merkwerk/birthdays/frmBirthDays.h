#pragma once

#include "shell/window/WindowServices.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace mw {

// Today's birthdays among the contacts, with a mail to one of them through the
// desktop's mail program. Loaded afresh at every opening; the caller looks at
// rowCount() before showing it at start-up.
class frmBirthDays : public QDialog {
    Q_OBJECT

public:
    // Row data of lvNames: the contact's Index and the number of its picture.
    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kPictureRole = Qt::UserRole + 1;

    frmBirthDays(WindowServices services, QDate today, QWidget* parent = nullptr);

    int rowCount() const;
    // "24.12" on 24 December.
    QString todayKey() const { return todayKey_; }

    void cmMailTo_Click();
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void Form_Load(QDate today);
    void disableList();

    WindowServices s_;
    QString todayKey_;
    bool onTopApplied_ = false;

    QLabel* lblBirthDays = nullptr;
    QListWidget* lvNames = nullptr;
    QPushButton* cmOK = nullptr;
    QPushButton* cmMailTo = nullptr;
    QPushButton* cmHelp = nullptr;
};

} // namespace mw
