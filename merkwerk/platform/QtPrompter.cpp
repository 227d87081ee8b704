#include "QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>

namespace mw {

namespace {

QMessageBox::Icon toIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK:
        return QMessageBox::Ok;
    case MsgButtons::OKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

MsgAnswer toAnswer(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Ok:
        return MsgAnswer::OK;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    default:
        return MsgAnswer::Cancel;
    }
}

// Activates the owner again when its dialog has closed: the window manager may hand
// the focus elsewhere, even to a window the owner blocks.
class OwnerFocus {
public:
    explicit OwnerFocus(QWidget* owner) : owner_(owner) {}
    OwnerFocus(const OwnerFocus&) = delete;
    OwnerFocus& operator=(const OwnerFocus&) = delete;
    ~OwnerFocus() {
        if (owner_ && owner_->isVisible())
            owner_->activateWindow();
    }
    QWidget* window() const { return owner_; }

private:
    QPointer<QWidget> owner_;
};

// The box sizes itself by its text; a short text gives a box whose title the window
// manager cuts ("Wrong …ssword"). Its title bar holds an icon and up to three buttons
// beside the title, in a font often bold and larger than the box's.
void keepTitleWhole(QMessageBox* box) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(box->windowTitle()) * 5 / 4 + 8 * metrics.height();
    if (const QScreen* screen = box->screen())
        width = qMin(width, screen->availableGeometry().width() * 9 / 10);
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

// A box owned by a window that a modal dialog blocks hands the focus to that blocked
// window when it closes, and the keys typed next are lost.
QWidget* QtPrompter::owner() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return parent_;
}

MsgAnswer QtPrompter::messageBox(const QString& text, const QString& title, MsgIcon icon,
                                 MsgButtons buttons) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // On the heap: the owner may go while the box waits, and takes the box with it.
    const OwnerFocus opener(owner());
    QPointer<QMessageBox> box =
        new QMessageBox(toIcon(icon), title, plain, toButtons(buttons), opener.window());
    box->setTextFormat(Qt::PlainText);
    keepTitleWhole(box);
    if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel)
        box->setDefaultButton(QMessageBox::Yes);
    const int result = box->exec();
    delete box;
    // Closing a Yes/No box by its frame counts as No.
    if (buttons == MsgButtons::YesNo && result != QMessageBox::Yes)
        return MsgAnswer::No;
    return toAnswer(result);
}

std::optional<QString> QtPrompter::inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText, bool masked) {
    bool ok = false;
    const OwnerFocus opener(owner());
    const QString answer =
        QInputDialog::getText(opener.window(), title, prompt,
                              masked ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

QString QtPrompter::openFile(const FileDialogRequest& r) {
    const OwnerFocus opener(owner());
    return QFileDialog::getOpenFileName(opener.window(), r.title, r.startPath, r.filter);
}

QStringList QtPrompter::openFiles(const FileDialogRequest& r) {
    const OwnerFocus opener(owner());
    return QFileDialog::getOpenFileNames(opener.window(), r.title, r.startPath, r.filter);
}

QString QtPrompter::saveFile(const FileDialogRequest& r) {
    const OwnerFocus opener(owner());
    QPointer<QFileDialog> dialog = new QFileDialog(opener.window(), r.title, r.startPath, r.filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(r.defaultSuffix);
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    const QStringList chosen = accepted ? dialog->selectedFiles() : QStringList();
    delete dialog;
    return chosen.value(0);
}

QString QtPrompter::chooseFolder(const QString& title) {
    const OwnerFocus opener(owner());
    return QFileDialog::getExistingDirectory(opener.window(), title, QString(),
                                             QFileDialog::ShowDirsOnly);
}

} // namespace mw
