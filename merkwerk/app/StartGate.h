#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

namespace common {
class InstanceGuard;
}

namespace mw {

class Prompter;
class Texts;

// What comes before the program proper: the data folder is found, made (for its owner
// only) and claimed for this process. A refusal is shown in a message box and ends the
// start with status 1; a start on the folder of a running merkwerk asks that one to show
// its window and ends with 0, having read and written nothing.
class StartGate {
public:
    explicit StartGate(Prompter& prompter,
                       std::chrono::milliseconds answerWait = std::chrono::seconds(3));
    ~StartGate();
    StartGate(const StartGate&) = delete;
    StartGate& operator=(const StartGate&) = delete;

    // True when the program may start on folder(); otherwise it ends with exitCode().
    bool enter(const QStringList& arguments);

    const QString& folder() const { return folder_; }
    int exitCode() const { return exitCode_; }
    // The message shown, for the log; empty when none was.
    const QString& refusal() const { return refusal_; }
    // Holds the folder for the whole run and reports later starts.
    common::InstanceGuard* instance() const { return instance_.get(); }

private:
    bool claim();
    bool refuse(const QString& message);
    QString failureText(int textId, int error);
    QString text(int id, const QString& replacement = {});

    Prompter& prompter_;
    std::chrono::milliseconds answerWait_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<common::InstanceGuard> instance_;
    QString folder_;
    QString refusal_;
    int exitCode_ = 0;
    bool languageRead_ = false;
};

} // namespace mw
