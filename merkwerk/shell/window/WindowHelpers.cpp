/*
 * Holds small helpers the program's windows share: keeping a window on top, centring it, selecting
 * or limiting text in edits, removing access-key ampersands, asking for a folder and testing
 * whether a file exists. LimitText hands the length rule to LineLimit, and FileExist runs its test
 * under the ErrorReporter's guard.
 */
#include "WindowHelpers.h"

#include "LineLimit.h"
#include "core/ErrorReporter.h"
#include "core/PlainText.h"
#include "platform/Prompter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace mw {

void AlwaysOnTop(QWidget* window, bool onTop, bool settingAlwaysOnTop) {
    if (!window)
        return;
    // The window stays on top only when both the setting and the request ask for it.
    const bool wanted = settingAlwaysOnTop && onTop;
    // Nothing is done when the flag already matches, which spares the window the hide and show
    // that a flag change brings.
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == wanted)
        return;
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, wanted);
    if (wasVisible)
        window->show(); // changing the flag hides the window
}

void CenterForm(QWidget* window) {
    // Falls back to the primary screen for a window not yet on a screen; with no screen at all the
    // window stays where it is.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Centres the frame, title bar included, on the whole screen geometry rather than the
    // available area.
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

void SelectAllText(QLineEdit* edit) {
    if (edit)
        edit->setSelection(0, int(edit->text().size()));
}

// Each single & is dropped and && becomes &, so '&Save && Exit' gives 'Save & Exit'; a trailing &
// is dropped.
QString WithoutAccessKeys(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            plain += text[i];
        else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
            plain += text[++i];
    }
    return plain;
}

void LimitText(QWidget* control, int length, Prompter& prompter) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(control);
    // For a combo box the limit goes on its line edit; a combo that is not editable has none and
    // gets the message.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        edit = combo->lineEdit();
    if (!edit) {
        prompter.messageBox(QStringLiteral("Konnte die Textlänge(%1) für die das Control '%2' "
                                           "nicht setzen.")
                                .arg(length)
                                .arg(control ? control->objectName() : QString()),
                            QString(), MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    // Zero means no limit, as it does for the system's text boxes.
    LineLimit::attach(edit, qMax(0, length));
    // Text that is already too long is cut here, since LineLimit acts only on edits by the user.
    if (length > 0 && CharacterCount(edit->text()) > length)
        edit->setText(CutToCharacters(edit->text(), length));
}

QString FindFolder(Prompter& prompter) {
    QString path = prompter.chooseFolder(QStringLiteral("Ordner suchen"));
    // Anything from the first NUL character on is dropped.
    const qsizetype nul = path.indexOf(QChar(0));
    if (nul >= 0)
        path.truncate(nul);
    return path;
}

bool FileExist(const QString& path, ErrorReporter& reporter) {
    bool exists = false;
    // The guard's place text names the path; if the test throws and the guard returns, exists
    // stays false.
    reporter.guard(QStringLiteral("FileExist(") + path + QLatin1Char(')'), [&] {
        const QFileInfo info(path);
        // A folder of that name does not count as a file.
        exists = info.exists() && !info.isDir();
    });
    return exists;
}

} // namespace mw
