/*
 * Plays the launcher's windows from the test's script: prompts take their answers from the
 * expected queue, the main window replays queued and user presses through MainCommand, and
 * whatever departs from the script lands in unexpected instead of failing at once.
 */
#include "FakeHost.h"
#include "install/Flow.h"

int FakeHost::Message(const char* text, const char* caption, int style) {
    const QString t = QString::fromUtf8(text);
    prompts.append({t, QString::fromUtf8(caption), style});
    // Prefix match against the head of the queue only; a mismatch leaves that entry in place and
    // answers Cancel.
    if (expected.isEmpty() || !t.startsWith(expected.first().first)) {
        unexpected << QStringLiteral("%1 | %2").arg(QString::fromUtf8(caption), t);
        return AnswerCancel;
    }
    return expected.takeFirst().second;
}

int FakeHost::RunMainWindow() {
    windowShown = true;
    endResult = -1;
    MainOnOpen();
    while (endResult < 0) {
        if (!queuedPresses.isEmpty()) {
            MainCommand(queuedPresses.takeFirst());
        } else if (!userPresses.isEmpty()) {
            const int id = userPresses.takeFirst();
            // Buttons never touched by EnableControl count as enabled; the press is still
            // delivered after being noted.
            if (removed.contains(id) || !enabled.value(id, true))
                unexpected << QStringLiteral("press on unavailable button %1").arg(id);
            MainCommand(id);
        } else {
            unexpected << QStringLiteral("the window waits for a user who has nothing left to do");
            break;
        }
    }
    return endResult;
}

void FakeHost::SetText(int id, const char* text) {
    texts[id] = QString::fromUtf8(text);
    if (id == IdMessageArea)
        messageAreaLog << texts[id];
}

int FakeHost::RunLicenceDialog(const char* licence) {
    ++licenceShown;
    licenceText = QString::fromUtf8(licence);
    if (licenceAnswers.isEmpty()) {
        unexpected << QStringLiteral("licence dialog");
        return 2;
    }
    return licenceAnswers.takeFirst();
}
