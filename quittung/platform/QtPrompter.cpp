/*
 * Implements the prompts with Qt's modal dialogs, each parented to the active window. message maps
 * the icon enum by position into a table and returns Ok only for the OK button. input tells a real
 * answer from an interrupted run by the finished signal, and it guards against the dialog being
 * deleted during exec.
 */
#include "QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

Prompter::Answer QtPrompter::message(const QString& text, const QString& title, Icon icon,
                                     Buttons buttons) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    // Same order as Prompter::Icon and indexed by its value, so Stop maps to Critical.
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                              QMessageBox::Question, QMessageBox::Warning,
                                              QMessageBox::Critical};
    box.setIcon(icons[int(icon)]);
    box.setStandardButtons(buttons == Buttons::Ok ? QMessageBox::Ok
                                                  : QMessageBox::Ok | QMessageBox::Cancel);
    // Esc, Cancel and the close button all count as Cancel; message never returns Interrupted.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

Prompter::Reply QtPrompter::input(const QString& prompt, const QString& title,
                                  const QString& answer) {
    // On the heap: the window it belongs to may be deleted while it is open.
    const QPointer<QInputDialog> dialog = new QInputDialog(QApplication::activeWindow());
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextValue(answer);
    // OK, Cancel, Esc and the frame's close button all finish the dialog; an end of the
    // program from outside leaves its event loop without.
    bool answered = false;
    QObject::connect(dialog, &QDialog::finished, dialog, [&answered] { answered = true; });
    const int result = dialog->exec();
    // The QPointer is null when the parent window deleted the dialog during exec.
    if (!dialog)
        return {Answer::Interrupted, {}};
    Reply reply{!answered                     ? Answer::Interrupted
                : result == QDialog::Accepted ? Answer::Ok
                                              : Answer::Cancel,
                dialog->textValue()};
    delete dialog;
    // Text is dropped unless the answer is Ok, so callers see typed text only with Ok.
    if (reply.answer != Answer::Ok)
        reply.text.clear();
    return reply;
}

QString QtPrompter::saveFileName(const QString& title, const QString& suggested,
                                 const QString& filter) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
}
