/*
 * Each Prompter call first appends a Prompt to the record, then takes the front of its own queue:
 * message answers, input answers, single paths (shared by open, save and folder dialogs) or path
 * lists. An empty queue fails the running test through QTest::qFail and returns a declining
 * answer. Because qFail does not throw, the code under test runs on.
 */
#include "FakePrompter.h"

#include <QTest>

namespace mw::test {

MsgAnswer FakePrompter::messageBox(const QString& text, const QString& title, MsgIcon icon,
                                   MsgButtons buttons) {
    // Recorded before the queue is checked, so unexpected prompts show up in prompts() as well.
    prompts_.append({Prompt::Message, text, title, icon, buttons, false});
    if (messages_.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected message box: ") + title +
                                QStringLiteral(": ") + text),
                     __FILE__, __LINE__);
        // The declining answer: No for a Yes/No box, Cancel for any other buttons.
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
    const MsgAnswer answer = messages_.front();
    messages_.pop_front();
    return answer;
}

std::optional<QString> FakePrompter::inputBox(const QString& prompt, const QString& title,
                                              const QString&, bool masked) {
    prompts_.append({Prompt::Input, prompt, title, MsgIcon::None, MsgButtons::OKCancel, masked});
    if (inputs_.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected input box: ") + prompt), __FILE__,
                     __LINE__);
        return std::nullopt;
    }
    // Copied as a plain string: copying the optional trips a false uninitialised warning.
    const bool given = inputs_.front().has_value();
    const QString text = inputs_.front().value_or(QString());
    inputs_.pop_front();
    // A queued nullopt comes back as nullopt, like a cancelled box, which differs from a queued
    // empty string.
    return given ? std::optional<QString>(text) : std::nullopt;
}

// Open, save and folder dialogs all draw from the one files_ queue in call order; only the
// recorded kind tells them apart.
QString FakePrompter::nextFile(Prompt::Kind kind, const QString& title) {
    prompts_.append({kind, QString(), title, MsgIcon::None, MsgButtons::OKCancel, false});
    if (files_.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected file dialog: ") + title), __FILE__,
                     __LINE__);
        // The empty path, as from a cancelled dialog.
        return {};
    }
    QString answer = files_.front();
    files_.pop_front();
    return answer;
}

QString FakePrompter::openFile(const FileDialogRequest& r) {
    return nextFile(Prompt::OpenFile, r.title);
}
QStringList FakePrompter::openFiles(const FileDialogRequest& r) {
    // Recorded as OpenFile like a single open, but answered from fileLists_, so single and
    // multiple selections are scripted separately.
    prompts_.append(
        {Prompt::OpenFile, QString(), r.title, MsgIcon::None, MsgButtons::OKCancel, false});
    if (fileLists_.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected file dialog: ") + r.title), __FILE__,
                     __LINE__);
        return {};
    }
    QStringList answer = fileLists_.front();
    fileLists_.pop_front();
    return answer;
}

QString FakePrompter::saveFile(const FileDialogRequest& r) {
    return nextFile(Prompt::SaveFile, r.title);
}
QString FakePrompter::chooseFolder(const QString& title) {
    return nextFile(Prompt::Folder, title);
}

} // namespace mw::test
