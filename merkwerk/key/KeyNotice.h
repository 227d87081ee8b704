#pragma once

#include <QFrame>

class QToolButton;

namespace mw {

class NoticeLabel;
class Texts;

// The status bar's word that the database is locked with the public built-in key. It
// stays until the user sets a password or closes it, offers the password dialog and the
// help page, and never takes the focus: the keyboard reaches the same through Extras.
class KeyNotice : public QFrame {
    Q_OBJECT

public:
    explicit KeyNotice(const Texts& texts, QWidget* parent = nullptr);

    QString text() const;
    // The texts of the current language.
    void retranslate();

signals:
    void setPasswordRequested();
    void helpRequested();
    void dismissed();

private:
    const Texts& texts_;
    NoticeLabel* lblKeyNotice = nullptr;
    QToolButton* cmSetPassword = nullptr;
    QToolButton* cmKeyHelp = nullptr;
    QToolButton* cmDismiss = nullptr;
};

} // namespace mw
