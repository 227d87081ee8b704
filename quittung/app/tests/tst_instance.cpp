/*
 * Runs the built program as child processes on temporary data folders. A second start on the same
 * folder must end at once with code 0, while one on another folder keeps running. A separate
 * in-process test checks that the second guard's request brings a minimized form back. The lock
 * file .quittung.lock appearing in a folder is taken as the sign that a started program has
 * claimed it. SIGTERM ends a running copy, which must exit normally with code 0.
 */
#include "FakeServices.h"
#include "FolderFiles.h"
#include "Program.h"
#include "common/InstanceGuard.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <csignal>

// One program per data folder: two would hand out the same receipt numbers.
class TestInstance : public QObject {
    Q_OBJECT
private slots:
    void secondStartOnOneFolderRaisesTheFirst_data();
    void secondStartOnOneFolderRaisesTheFirst();
    void raiseBringsTheFormBack();
};

namespace {

// The real program on a data folder that is past its first start.
std::unique_ptr<QProcess> startProgram(const QString& folder) {
    // An empty erst.dat marks the folder as past its first start.
    PutFile(QDir(folder).filePath(QStringLiteral("erst.dat")), {});
    auto program = std::make_unique<QProcess>();
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // QUITTUNG_PROGRAM is the program path supplied by the build; --data-dir points it at the
    // given folder.
    program->start(QStringLiteral(QUITTUNG_PROGRAM), {QStringLiteral("--data-dir"), folder});
    return program;
}

} // namespace

void TestInstance::secondStartOnOneFolderRaisesTheFirst_data() {
    QTest::addColumn<bool>("sameFolder");
    QTest::newRow("same folder: the second ends") << true;
    QTest::newRow("other folder: both run") << false;
}

void TestInstance::secondStartOnOneFolderRaisesTheFirst() {
    QFETCH(bool, sameFolder);
    QTemporaryDir first;
    QTemporaryDir other;
    const auto running = startProgram(first.path());
    QVERIFY(running->waitForStarted());
    // Allows up to 20 seconds for the first program to claim the folder before the second is
    // launched, so the two cannot race for the lock.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(first.path()).filePath(".quittung.lock")), 20000);

    const auto second = startProgram(sameFolder ? first.path() : other.path());
    QVERIFY(second->waitForStarted());
    if (sameFolder) {
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(other.path()).filePath(".quittung.lock")),
                                 20000);
        QCOMPARE(second->state(), QProcess::Running);
        ::kill(pid_t(second->processId()), SIGTERM);
        QVERIFY(second->waitForFinished(30000));
    }
    // The first program must have survived the second start in both rows.
    QCOMPARE(running->state(), QProcess::Running);
    ::kill(pid_t(running->processId()), SIGTERM);
    QVERIFY(running->waitForFinished(30000));
    QCOMPARE(running->exitCode(), 0);
}

// What the second start's request does in the first: the form comes back to the front.
void TestInstance::raiseBringsTheFormBack() {
    QTemporaryDir dir;
    PutFile(QDir(dir.path()).filePath(QStringLiteral("erst.dat")), {});
    common::InstanceGuard first(QStringLiteral("quittung"), dir.path());
    QCOMPARE(first.claim(), common::InstanceGuard::Claim::Acquired);
    FakeServices fake;
    Program program(fake.services(), SettingsDir(dir.path()));
    connect(&first, &common::InstanceGuard::raiseRequested, &program, &Program::raise);
    // false skips the splash, so the form exists at once.
    program.start(false);
    program.form()->showMinimized();
    QTRY_VERIFY(program.form()->isMinimized());

    common::InstanceGuard second(QStringLiteral("quittung"), dir.path());
    // The folder is already held by first, so this claim asks it to raise and returns Raised. That
    // request reaches Program::raise, which restores the minimized form.
    QCOMPARE(second.claim(1000), common::InstanceGuard::Claim::Raised);
    QTRY_VERIFY(!program.form()->isMinimized());
    QVERIFY(program.form()->isVisible());
}

QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
