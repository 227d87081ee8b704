/*
 * Tests queue answers with the answer functions, run the code under test, then inspect prompts()
 * or last() and check allAnswersUsed(). Each kind of answer has its own queue, so a message answer
 * and an input answer are matched by the order within their queue, not by the order across queues.
 * Answers never used stay queued until the object is destroyed.
 */
#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QString>
#include <deque>
#include <optional>

namespace mw::test {

// A scripted prompter: answers from a queue, records every prompt, and fails the
// running test on a prompt nobody expected.
class FakePrompter : public Prompter {
public:
    struct Prompt {
        // kind has no default, but every record built in the implementation sets it.
        enum Kind { Message, Input, OpenFile, SaveFile, Folder } kind;
        QString text;
        QString title;
        MsgIcon icon = MsgIcon::None;
        // Prompts other than message boxes are recorded with OKCancel and no icon.
        MsgButtons buttons = MsgButtons::OK;
        // Set only by inputBox, from its masked argument.
        bool masked = false;
    };

    void answerMessage(MsgAnswer answer) { messages_.push_back(answer); }
    // Queue std::nullopt to act as a cancelled input box.
    void answerInput(std::optional<QString> answer) { inputs_.push_back(std::move(answer)); }
    void answerFile(QString path) { files_.push_back(std::move(path)); }
    void answerFiles(QStringList paths) { fileLists_.push_back(std::move(paths)); }

    MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                         MsgButtons buttons) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText, bool masked) override;
    QString openFile(const FileDialogRequest& request) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title) override;

    const QList<Prompt>& prompts() const { return prompts_; }
    // Needs at least one recorded prompt; QList::last on an empty list is undefined.
    const Prompt& last() const { return prompts_.last(); }
    // Checked at the end of a test to catch scripted answers the code never asked for.
    bool allAnswersUsed() const {
        return messages_.empty() && inputs_.empty() && files_.empty() && fileLists_.empty();
    }
    // Empties only the record; queued answers stay.
    void clear() { prompts_.clear(); }

private:
    QString nextFile(Prompt::Kind kind, const QString& title);

    std::deque<MsgAnswer> messages_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<QString> files_;
    std::deque<QStringList> fileLists_;
    QList<Prompt> prompts_;
};

} // namespace mw::test
