// Extras → Database password and the notice about the built-in key, in the whole
// program, driven with real keys and clicks; the desktop keyring is kept in memory.
#include "MemoryKeyring.h"
#include "RealTyping.h"
#include "app/MerkwerkApp.h"
#include "core/ErrorReporter.h"
#include "database/Connection.h"
#include "database/DatabaseKeys.h"
#include "database/ProgramDatabase.h"
#include "database/tests/TestDatabase.h"
#include "dialogs/tests/ModalScript.h"
#include "explorer/ItemList.h"
#include "explorer/commands/CommandNames.h"
#include "explorer/commands/CommandSurface.h"
#include "explorer/frmMain.h"
#include "key/KeyNotice.h"
#include "key/frmDatabasePassword.h"
#include "options/frmOptions.h"
#include "platform/QtPrompter.h"
#include "settings/CIni.h"
#include "shell/captions/HelpWindow.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

using namespace mw;
using namespace mw::test;

namespace {

const QString kOwn = QStringLiteral("Brückenwächter € 東京 🔑");
const QString kOther = QStringLiteral("Ölkännchen ß 東京 😀");

// What the program is, started on its own data folder.
struct App {
    QTemporaryDir dir;
    FakePrompter prompter;
    FakeSystemInfo system;
    FakeTerminator terminator;
    FakeDesktop desktop;
    FakeClock clock;
    MemoryKeyring keyring;
    Prompter* realPrompter = nullptr; // instead of the fake, when set
    std::unique_ptr<MerkwerkApp> app;

    QString dbPath() const { return dir.filePath(QStringLiteral("Data.DB")); }
    QString folder() const { return QFileInfo(dir.path()).canonicalFilePath(); }

    // Data.DB locked with key, as earlier builds made it, with sites and contacts.
    void make(const QString& key, int sites, int contacts) {
        ErrorReporter reporter(prompter, terminator, StandInText);
        ProgramDatabase db(reporter, dir.path(), key);
        db.CreateDB();
        Connection& c = db.connection();
        c.execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < sites; ++i)
            c.execute(QStringLiteral("INSERT INTO Sites (Folder, Name, URL) VALUES (0, ?, ?)"),
                      {QStringLiteral("Größe %1 € 東京 😀").arg(i),
                       QStringLiteral("https://example.test/straße/%1").arg(i)});
        for (int i = 0; i < contacts; ++i)
            c.execute(QStringLiteral("INSERT INTO Emails (Folder, Name, Email) VALUES (0, ?, ?)"),
                      {QStringLiteral("Jürgen Ölmann %1 東京 🎂").arg(i),
                       QStringLiteral("j%1@example.test").arg(i)});
        c.execute(QStringLiteral("COMMIT"));
    }
    void language(int language) {
        QFile ini(dir.filePath(QStringLiteral("Merkwerk.Ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[Options]\r\nLanguage=%1\r\n").arg(language).toLatin1());
    }
    frmMain* start(const QString& environmentKey = QString()) {
        app = std::make_unique<MerkwerkApp>(
            MerkwerkApp::Platform{realPrompter ? *realPrompter : prompter, system, terminator,
                                  desktop, clock},
            dir.path(), environmentKey, &keyring);
        app->Main();
        frmMain* w = app->mainWindow();
        if (w) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                qWarning("the explorer did not become active");
        }
        return w;
    }
    DatabaseKeys& keys() const { return app->database().keys(); }
    void end() {
        app->mainWindow()->close();
        app.reset();
    }
    // Every name in the file, when key opens it; the file is not held open afterwards.
    Connection::OpenResult names(const QString& key, QStringList* names = nullptr) const {
        Connection c;
        const Connection::OpenResult result = c.openReadOnly(dbPath(), key);
        if (result != Connection::OpenResult::Ok || !names)
            return result;
        for (const char* table : {"Sites", "Emails"}) {
            const QString all = c.scalar(QStringLiteral("SELECT group_concat(Name, '|') FROM "
                                                        "(SELECT Name FROM %1 ORDER BY \"Index\")")
                                             .arg(QLatin1String(table)))
                                    .toString();
            *names << all.split(u'|');
        }
        return result;
    }
};

// Extras → Database password by the menus' access keys (English has &Edit and &Extras:
// from Edit on, two menus to the right).
void openByKeyboard(frmMain* w, bool german) {
    QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    if (!german) {
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("hmnuEdit"));
        // Back to the menu bar, two to the right, and down into the menu.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(QApplication::focusWidget(), key);
        QTRY_VERIFY(QApplication::activePopupWidget());
    }
    QTRY_COMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("hmnuExtras"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_D);
}

template <class T> T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// Waits until the dialog has the keyboard, as a person would before typing.
// Active, and the keyboard focus inside it: only then do its access keys reach it.
bool ready(QWidget* d) {
    d->activateWindow();
    return QTest::qWaitForWindowActive(d) && QTest::qWaitFor([d] {
               QWidget* focus = QApplication::focusWidget();
               return focus && (focus == d || d->isAncestorOf(focus));
           });
}

} // namespace

class tst_DatabasePassword : public QObject {
    Q_OBJECT

private slots:
    void ownPasswordByKeyboard_data();
    void ownPasswordByKeyboard();
    void builtInToOwnAndBack();
    void wrongCurrentPasswordChangesNothing();
    void noticeClosedByClickStaysClosed();
    void accessKeysAreUniqueAndLabelled_data();
    void accessKeysAreUniqueAndLabelled();
    void notWhileAnotherWindowIsOpen();
};

void tst_DatabasePassword::ownPasswordByKeyboard_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("keyring");
    QTest::addColumn<bool>("remember");
    QTest::newRow("English, remembered") << 1 << true << true;
    QTest::newRow("German, not remembered") << 2 << true << false;
    QTest::newRow("German, no keyring in the session") << 2 << false << false;
}

// A database with thousands of entries and the built-in key gets an own password typed
// with real keys: every entry is still there, the file opens with the new key and no
// longer with the built-in one, and the keyring holds the password only when asked to.
void tst_DatabasePassword::ownPasswordByKeyboard() {
    QFETCH(int, language);
    QFETCH(bool, keyring);
    QFETCH(bool, remember);
    const bool german = language == 2;
    App a;
    a.make(BuiltInKey(), 2000, 1000);
    a.language(language);
    a.keyring.on = keyring;
    QStringList before;
    QCOMPARE(a.names(BuiltInKey(), &before), Connection::OpenResult::Ok);
    QCOMPARE(before.size(), 3000);
    frmMain* w = a.start();
    QVERIFY(w);
    QCOMPARE(a.keys().source(), KeySource::BuiltIn);
    QVERIFY(a.app->keyNotice());

    ModalScript script;
    script.then<frmDatabasePassword>([&](frmDatabasePassword* d) {
        QVERIFY(ready(d));
        QCOMPARE(d->windowTitle(), german ? QStringLiteral("Datenbank-Passwort")
                                          : QStringLiteral("Database password"));
        QVERIFY(child<QLabel>(d, "lblState")
                    ->text()
                    .contains(german ? "eingebauten Schlüssel" : "built-in key, which is public"));
        auto* txtCurrent = child<QLineEdit>(d, "txtCurrent");
        auto* txtNew = child<QLineEdit>(d, "txtNew");
        auto* txtRepeat = child<QLineEdit>(d, "txtRepeat");
        auto* chkRemember = child<QCheckBox>(d, "chkRemember");
        for (QLineEdit* field : {txtCurrent, txtNew, txtRepeat})
            QCOMPARE(field->echoMode(), QLineEdit::Password);
        QVERIFY(!txtCurrent->isEnabled()); // the built-in key is no secret to ask for
        QCOMPARE(chkRemember->isEnabled(), keyring);
        QCOMPARE(child<QLabel>(d, "lblKeyring")->isVisible(), !keyring);
        QTRY_COMPARE(QApplication::focusWidget(), txtNew); // set when the dialog has loaded
        typeText(txtNew, kOwn);
        QTest::keyClick(txtNew, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), txtRepeat);
        typeText(txtRepeat, kOwn);
        if (remember)
            QTest::keyClick(d, german ? Qt::Key_B : Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(chkRemember->isChecked(), remember); // an access key clicks a moment later
        QCOMPARE(txtNew->text(), kOwn);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    script.start();
    openByKeyboard(w, german);
    QTRY_VERIFY(script.finished());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(a.prompter.prompts().isEmpty());

    QCOMPARE(a.keys().key(), kOwn);
    QCOMPARE(a.keys().source(), remember ? KeySource::Keyring : KeySource::Typed);
    QCOMPARE(a.keyring.read(a.folder()), remember ? std::optional(kOwn) : std::nullopt);
    QTRY_VERIFY(!a.app->keyNotice());
    // The explorer goes on with the same cursors over the new file.
    QTest::keyClick(w, Qt::Key_F5);
    QTRY_COMPARE(w->findChild<ItemList*>("lvSites")->rowCount(), 2000);
    a.end();

    QStringList after;
    QCOMPARE(a.names(kOwn, &after), Connection::OpenResult::Ok);
    QCOMPARE(after, before);
    QCOMPARE(a.names(BuiltInKey()), Connection::OpenResult::WrongPassword);
    QVERIFY(QDir(a.dir.path()).entryList({"Data.DB.rekey-*"}).isEmpty());
}

// From the notice to an own password, which takes the notice away; then by the menu back
// to the built-in key, which needs the password typed before and brings the notice back.
void tst_DatabasePassword::builtInToOwnAndBack() {
    App a;
    a.make(BuiltInKey(), 300, 200);
    QStringList before;
    QCOMPARE(a.names(BuiltInKey(), &before), Connection::OpenResult::Ok);
    frmMain* w = a.start();
    QVERIFY(w && a.app->keyNotice());

    ModalScript own;
    own.then<frmDatabasePassword>([&](frmDatabasePassword* d) {
        QVERIFY(ready(d));
        typeText(child<QLineEdit>(d, "txtNew"), kOwn);
        typeText(child<QLineEdit>(d, "txtRepeat"), kOwn);
        QTest::keyClick(d, Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(child<QCheckBox>(d, "chkRemember")->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    own.start();
    QTest::mouseClick(child<QWidget>(a.app->keyNotice(), "cmSetPassword"), Qt::LeftButton);
    QTRY_VERIFY(own.finished());
    QTRY_VERIFY(!a.app->keyNotice());
    QCOMPARE(a.keyring.read(a.folder()), std::optional(kOwn));
    a.end();
    QCOMPARE(a.names(kOwn), Connection::OpenResult::Ok);

    // The next start takes the key from the keyring; only now it is typed at the start.
    a.keyring.items.clear();
    a.prompter.answerInput(kOwn);
    w = a.start();
    QVERIFY(w);
    QCOMPARE(a.keys().source(), KeySource::Typed);
    QVERIFY(!a.app->keyNotice());
    ModalScript back;
    back.then<frmDatabasePassword>([&](frmDatabasePassword* d) {
        QVERIFY(ready(d));
        auto* txtCurrent = child<QLineEdit>(d, "txtCurrent");
        QVERIFY(txtCurrent->isEnabled());
        QVERIFY(child<QLabel>(d, "lblState")->text().contains("asked for at every start"));
        QTest::keyClick(d, Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(child<QRadioButton>(d, "optBuiltIn")->isChecked());
        QVERIFY(!child<QLineEdit>(d, "txtNew")->isEnabled());
        QVERIFY(child<QLabel>(d, "lblWarning")->text().contains("anyone who has a copy"));
        QTest::keyClick(d, Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(QApplication::focusWidget(), txtCurrent);
        typeText(txtCurrent, kOwn);
        QTest::keyClick(txtCurrent, Qt::Key_Return);
    });
    back.start();
    openByKeyboard(w, false);
    QTRY_VERIFY(back.finished());
    QCOMPARE(a.keys().source(), KeySource::BuiltIn);
    QTRY_VERIFY(a.app->keyNotice());
    QVERIFY(a.app->keyNotice()->isVisible());
    a.end();
    QStringList after;
    QCOMPARE(a.names(BuiltInKey(), &after), Connection::OpenResult::Ok);
    QCOMPARE(after, before);
    QCOMPARE(a.names(kOwn), Connection::OpenResult::WrongPassword);
    QVERIFY(a.keyring.items.isEmpty());
}

// A wrong current password, said in a real message box: nothing changes, the dialog stays
// with the field to type again.
void tst_DatabasePassword::wrongCurrentPasswordChangesNothing() {
    App a;
    a.make(kOwn, 200, 100);
    QtPrompter real;
    a.realPrompter = &real;
    frmMain* w = a.start(kOwn);
    QVERIFY(w);
    QCOMPARE(a.keys().source(), KeySource::Environment);
    const QFileInfo before(a.dbPath());

    ModalScript script;
    script
        .then<frmDatabasePassword>([&](frmDatabasePassword* d) {
            QVERIFY(ready(d));
            auto* txtCurrent = child<QLineEdit>(d, "txtCurrent");
            QTRY_COMPARE(QApplication::focusWidget(), txtCurrent);
            typeText(txtCurrent, kOther);
            QTest::keyClick(txtCurrent, Qt::Key_Tab);
            typeText(QApplication::focusWidget(), kOther);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            typeText(QApplication::focusWidget(), kOther);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child<QCheckBox>(d, "chkRemember"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(child<QCheckBox>(d, "chkRemember")->isChecked());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(d->isVisible());
            QCOMPARE(d->focusWidget(), txtCurrent);
            QCOMPARE(txtCurrent->selectedText(), kOther);
            QTest::keyClick(txtCurrent, Qt::Key_Escape);
        })
        .then<QMessageBox>([&](QMessageBox* box) {
            QCOMPARE(box->text(),
                     QStringLiteral("The current password is wrong. Nothing has been changed."));
            QCOMPARE(box->windowTitle(), QStringLiteral("Database password"));
            QTest::keyClick(box, Qt::Key_Return);
        });
    script.start();
    QMetaObject::invokeMethod(a.app.get(), &MerkwerkApp::showDatabasePassword,
                              Qt::QueuedConnection);
    QTRY_VERIFY(script.finished());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(a.keys().key(), kOwn);
    QVERIFY(a.keyring.items.isEmpty());
    a.end();
    QCOMPARE(QFileInfo(a.dbPath()).lastModified(), before.lastModified());
    QCOMPARE(a.names(kOwn), Connection::OpenResult::Ok);
    QCOMPARE(a.names(kOther), Connection::OpenResult::WrongPassword);
}

// Closed by a click it goes for the run and leaves the focus where it was; its help
// opens the page on the key, and it speaks the window's language.
void tst_DatabasePassword::noticeClosedByClickStaysClosed() {
    App a;
    a.make(BuiltInKey(), 10, 10);
    frmMain* w = a.start();
    QVERIFY(w);
    KeyNotice* notice = a.app->keyNotice();
    QVERIFY(notice && notice->isVisible());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && !notice->isAncestorOf(focus));

    QTest::mouseClick(child<QWidget>(notice, "cmKeyHelp"), Qt::LeftButton);
    HelpWindow* help = nullptr;
    QTRY_VERIFY((help = qobject_cast<HelpWindow*>([] {
                     for (QWidget* top : QApplication::topLevelWidgets())
                         if (qobject_cast<HelpWindow*>(top) && top->isVisible())
                             return top;
                     return static_cast<QWidget*>(nullptr);
                 }())));
    QVERIFY(help->browser()->source().toString().endsWith("Merkwerk-English/topic206.html"));
    QVERIFY(help->browser()->toPlainText().contains("built-in key"));
    help->close();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    // It follows the language as the window does.
    a.app->settings().setLanguage(2);
    QVERIFY(notice->text().contains("öffentlich bekannten Schlüssel"));
    QCOMPARE(child<QToolButton>(notice, "cmSetPassword")->text(),
             QStringLiteral("Passwort setzen…"));

    QTest::mouseClick(child<QWidget>(notice, "cmDismiss"), Qt::LeftButton);
    QTRY_VERIFY(!a.app->keyNotice());
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(a.keys().source(), KeySource::BuiltIn);
    QVERIFY(a.prompter.prompts().isEmpty());
}

void tst_DatabasePassword::accessKeysAreUniqueAndLabelled_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 1;
    QTest::newRow("German") << 2;
}

// Keyboard only: every control with text has an access key of its own, every label
// leads to its field.
void tst_DatabasePassword::accessKeysAreUniqueAndLabelled() {
    QFETCH(int, language);
    App a;
    a.make(kOwn, 1, 1);
    a.language(language);
    QVERIFY(a.start(kOwn));
    ModalScript script;
    script.then<frmDatabasePassword>([&](frmDatabasePassword* d) {
        QHash<QKeySequence, QString> keys;
        auto check = [&](QWidget* control, const QString& text) {
            if (text.isEmpty())
                return;
            const QKeySequence key = QKeySequence::mnemonic(text);
            QVERIFY2(!key.isEmpty(), qPrintable(control->objectName() + ": " + text));
            QVERIFY2(!keys.contains(key),
                     qPrintable(text + " and " + keys.value(key) + " share their key"));
            keys.insert(key, text);
        };
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            check(b, b->text());
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->buddy())
                check(l, l->text());
        for (const char* name : {"lblCurrent", "lblNew", "lblRepeat"})
            QVERIFY(child<QLabel>(d, name)->buddy());
        QCOMPARE(keys.size(), 9);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    script.start();
    QMetaObject::invokeMethod(a.app.get(), &MerkwerkApp::showDatabasePassword,
                              Qt::QueuedConnection);
    QTRY_VERIFY(script.finished());
    QCOMPARE(a.keys().key(), kOwn);
}

// The new key reopens the database: not while another window of the program is open.
void tst_DatabasePassword::notWhileAnotherWindowIsOpen() {
    App a;
    a.make(BuiltInKey(), 1, 1);
    QVERIFY(a.start());
    QAction* command = a.app->mainWindow()->commands()->action(cmd::mnuDatabasePassword);
    QVERIFY(command->isEnabled());
    bool opened = false;
    ModalScript script;
    script.then<frmOptions>([&](frmOptions* options) {
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<frmDatabasePassword*>(QApplication::activeModalWidget())) {
                opened = true;
                d->reject();
            }
        });
        a.app->showDatabasePassword();
        QVERIFY(!opened);
        a.app->mainWindow()->Control_Tower();
        QVERIFY(!command->isEnabled());
        options->close();
    });
    script.start();
    QMetaObject::invokeMethod(a.app.get(), &MerkwerkApp::showOptions, Qt::QueuedConnection);
    QTRY_VERIFY(script.finished());
    QVERIFY(!opened);
    a.app->mainWindow()->Control_Tower();
    QVERIFY(command->isEnabled());
    QCOMPARE(a.keys().source(), KeySource::BuiltIn);
}

QTEST_MAIN(tst_DatabasePassword)
#include "tst_DatabasePassword.moc"
