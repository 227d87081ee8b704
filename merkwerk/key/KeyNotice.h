#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <utility>

class QToolButton;

namespace mw {

class NoticeLabel;
class Texts;

// A word of the program's own in the status bar that stays until the user closes it,
// and never takes the focus. The built-in key's notice says that the database is locked
// with the public key and offers the password dialog and the help page (the keyboard
// reaches them through Extras); the start's notice says what the start found and
// changed (rights tightened, rows no folder reaches), so that moving the mouse over the
// window does not wipe it away before it was read.
class KeyNotice : public QFrame {
    Q_OBJECT

public:
    enum class Kind { BuiltInKey, Start };

    explicit KeyNotice(const Texts& texts, QWidget* parent = nullptr, Kind kind = Kind::BuiltInKey);

    QString text() const;
    // Start notices: one more sentence, a text id with its "###" part, after the others.
    void addLine(int id, const QString& argument = QString());
    // The texts of the current language.
    void retranslate();

signals:
    void setPasswordRequested();
    void helpRequested();
    void dismissed();

private:
    const Texts& texts_;
    Kind kind_;
    QList<std::pair<int, QString>> lines_;
    NoticeLabel* lblKeyNotice = nullptr;
    QToolButton* cmSetPassword = nullptr;
    QToolButton* cmKeyHelp = nullptr;
    QToolButton* cmDismiss = nullptr;
};

} // namespace mw
