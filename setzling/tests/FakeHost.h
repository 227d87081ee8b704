#pragma once
#include "platform/Host.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Scripted stand-in for the launcher's windows: answers prompts from a queue, plays the user's
// button presses, records everything and notes whatever it was not told to expect.
class FakeHost final : public Host {
public:
    struct Prompt {
        QString text;
        QString caption;
        int style;
    };

    // Script
    void ExpectMessage(const QString& text, int answer = AnswerOk) {
        expected.append({text, answer});
    }
    QList<int> userPresses;    // button ids pressed while the window waits for the user
    QList<int> licenceAnswers; // 1 agree, 2 cancel
    bool administrator = true;

    // Record
    QList<Prompt> prompts;
    QStringList unexpected;
    QStringList messageAreaLog;
    QMap<int, QString> texts;
    QMap<int, bool> enabled;
    QList<int> removed;
    int licenceShown = 0;
    int terminatedWith = -1;
    bool windowShown = false;
    int endResult = -1;

    int Message(const char* text, const char* caption, int style) override;
    bool IsAdministrator() override { return administrator; }
    void Terminate(int code) override { terminatedWith = code; }
    int RunMainWindow() override;
    void SetText(int id, const char* text) override;
    void EnableControl(int id, bool on) override { enabled[id] = on; }
    void RemoveControl(int id) override { removed.append(id); }
    void EndMainWindow(int result) override { endResult = result; }
    void PressButton(int id) override { queuedPresses.append(id); }
    void PumpMessages() override {}
    int RunLicenceDialog(const char* licence) override;

    QString licenceText;

private:
    QList<QPair<QString, int>> expected;
    QList<int> queuedPresses;
};
