/*
 * Checks the Linux desktop seam and the program icon. A started program gets the user's file mask
 * instead of ours, every icon size is drawn, and an empty program name is refused.
 */
#include "platform/ProgramIcon.h"
#include "platform/SystemServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace mw;

class tst_SystemDesktop : public QObject {
    Q_OBJECT

private slots:
    // merkwerk keeps its own files private; what a started browser saves must not be.
    void startedProgramGetsTheUsersMask() {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("mask"));
        // Sets our mask to 077, as the program runs, and keeps the runner's mask to restore later.
        const mode_t before = ::umask(077);
        SystemDesktop desktop(022);
        // The argument after the -c script becomes $0, so the shell writes its own umask into that
        // file.
        QVERIFY(
            desktop.startProgram(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), QStringLiteral("umask > \"$0\""), out}));
        const mode_t after = ::umask(before);
        // startProgram lent 022 only for the start.
        QCOMPARE(after, mode_t(077)); // ours again
        // The child runs detached, so this polls until it has written.
        QTRY_VERIFY(QFile(out).size() > 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // umask prints four octal digits.
        QCOMPARE(file.readAll().trimmed(), QByteArray("0022"));
    }

    // Compiled in, so windows carry it whether the program is installed or not.
    void programIconIsThereInEverySize() {
        const QIcon icon = ProgramIcon();
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY2(image.pixelColor(size / 2, size / 2).alpha() > 0, "drawn, not blank");
        }
    }

    void emptyProgramIsNotStarted() {
        SystemDesktop desktop;
        QVERIFY(!desktop.startProgram(QString(), {QStringLiteral("x")}));
    }
};

QTEST_MAIN(tst_SystemDesktop)
#include "tst_SystemDesktop.moc"
