/*
 * Tests the birthday rule, its query and the dialog against a real program database in a temporary
 * folder. Fixture makes the database with the given contacts and hands the dialog its services,
 * with a fake desktop that records what it opens and a help service that records topics. open
 * shows the dialog and waits until it is active, so simulated keys and clicks reach it. Each test
 * checks what the user meets: the rows and their order, enabled state, which mail is opened, Esc,
 * and the captions in both languages.
 */
#include "birthdays/frmBirthDays.h"
#include "birthdays/logic/BirthdayList.h"
#include "database/Connection.h"
#include "database/ProgramDatabase.h"
#include "password/PasswordPrompt.h"
#include "settings/CIni.h"
#include "shell/captions/CaptionWriter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace mw;
using namespace mw::test;

namespace {

struct Contact {
    const char* name;
    const char* birthday; // nullptr: none
    const char* email;
};

// Contacts in a fresh program database and the services the report works with.
struct Fixture : ShellDoubles {
    // Declared before ini and db, which are built from its path; members are made in declaration
    // order.
    QTemporaryDir dir;
    FakeDesktop desktop;
    CIni ini{dir.path(), texts, reporter};
    ProgramDatabase db{reporter, dir.path(), QStringLiteral("pw")};
    PasswordPrompt passwords{texts, reporter};
    CaptionWriter captions{texts, prompter, ini};
    QList<int> helpTopics;

    explicit Fixture(const QList<Contact>& contacts = {}) {
        // The tables must exist before the rows below go in.
        db.CreateDB();
        // A mail program of its own must not be used by the report.
        db.connection().execute(QStringLiteral("INSERT INTO Email_Programs (Name, Command, "
                                               "Filename) VALUES ('own', 'own %1', 'own')"));
        // Every contact names Program 1; the mail tests then check that the desktop started no
        // program.
        for (const Contact& c : contacts)
            db.connection().execute(
                QStringLiteral("INSERT INTO Emails (Folder, Name, Birthday, Email, Program) "
                               "VALUES (0, ?, ?, ?, 1)"),
                {QString::fromUtf8(c.name),
                 c.birthday ? QVariant(QString::fromUtf8(c.birthday)) : QVariant(),
                 QString::fromUtf8(c.email)});
    }

    // The services in the order WindowServices takes them: the password gate, captions and help go
    // to the fixture's own objects.
    WindowServices services() {
        return {db,
                ini,
                texts,
                reporter,
                prompter,
                desktop,
                [this](const QString& stored, const QString& name, int style) {
                    return passwords.Password(stored, name, style);
                },
                [this](QWidget* window) { captions.ApplyCaptions(window); },
                [this](int, int topic) { helpTopics << topic; },
                {}};
    }
    std::unique_ptr<frmBirthDays> open(QDate today) {
        auto w = std::make_unique<frmBirthDays>(services(), today);
        w->show();
        w->activateWindow();
        // QVERIFY returns from the function it is in, which must return void, so it sits in a
        // lambda called on the spot.
        [&] { QVERIFY(QTest::qWaitForWindowActive(w.get())); }();
        return w;
    }
};

QListWidget* names(QWidget* w) {
    return w->findChild<QListWidget*>("lvNames");
}
QPushButton* button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}
QStringList rowTexts(QWidget* w) {
    QStringList texts;
    for (int i = 0; i < names(w)->count(); ++i)
        texts << names(w)->item(i)->text();
    return texts;
}

// On 24 December three of them match: bert, Ann and Änne ("24.12." has no year). Carl is 04.12,
// Dora's "4.12.1970" begins "4.12.", and Eve has no birthday.
const QList<Contact> kFamily = {
    {"bert", "24.12.1970", "bert@example.org"}, {"Carl", "04.12.1970", "carl@example.org"},
    {"Dora", "4.12.1970", "dora@example.org"},  {"Ann", "24.12.1980", "ann@example.org"},
    {"Eve", nullptr, "eve@example.org"},        {"Änne", "24.12.", "aenne@example.org"}};

} // namespace

class tst_BirthDays : public QObject {
    Q_OBJECT

private slots:
    void matchesDayAndMonth_data();
    void matchesDayAndMonth();
    void listsTodaysContactsInNameOrder();
    void nobodyBornTodayDisablesListAndButton_data();
    void nobodyBornTodayDisablesListAndButton();
    void mailGoesToTheDesktopsMailProgram_data();
    void mailGoesToTheDesktopsMailProgram();
    void escClosesTheReport();
    void captionsFollowTheLanguage();
};

void tst_BirthDays::matchesDayAndMonth_data() {
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("matches");
    QTest::newRow("Christmas Eve") << "24.12.1970" << QDate(2026, 12, 24) << true;
    QTest::newRow("every year") << "24.12.1970" << QDate(2031, 12, 24) << true;
    QTest::newRow("another day") << "24.12.1970" << QDate(2026, 12, 23) << false;
    // The first five characters are "4.12.", which no key ever equals, since keys always have
    // two-digit days.
    QTest::newRow("one-digit day never") << "4.12.1970" << QDate(2026, 12, 4) << false;
    QTest::newRow("one-digit day, not the 24th either")
        << "4.12.1970" << QDate(2026, 12, 24) << false;
    QTest::newRow("without a year") << "24.12." << QDate(2026, 12, 24) << true;
    QTest::newRow("just the key") << "24.12" << QDate(2026, 12, 24) << true;
    QTest::newRow("empty") << "" << QDate(2026, 12, 24) << false;
    // "12.24" is read day first, so it names no day of 24 December.
    QTest::newRow("month first is another day") << "12.24.1970" << QDate(2026, 12, 24) << false;
    QTest::newRow("29 February on 28 February of a common year")
        << "29.02.1980" << QDate(2026, 2, 28) << true;
    QTest::newRow("29 February not on 1 March") << "29.02.1980" << QDate(2026, 3, 1) << false;
    // 2028 is a leap year, so 28 February gives only the key "28.02".
    QTest::newRow("29 February waits for the day in a leap year")
        << "29.02.1980" << QDate(2028, 2, 28) << false;
    QTest::newRow("29 February in a leap year") << "29.02.1980" << QDate(2028, 2, 29) << true;
    QTest::newRow("28 February stays itself") << "28.02.1990" << QDate(2026, 2, 28) << true;
}

void tst_BirthDays::matchesDayAndMonth() {
    QFETCH(QString, birthday);
    QFETCH(QDate, day);
    QFETCH(bool, matches);
    QCOMPARE(IsBirthday(birthday, day), matches);
    // The query agrees with the rule.
    Fixture f({{"someone", birthday.toUtf8().constData(), "x@example.org"}});
    // The same case run through BirthdaysOn must find the contact exactly when IsBirthday says
    // yes.
    QCOMPARE(BirthdaysOn(f.db.connection(), day).size(), size_t(matches ? 1 : 0));
}

void tst_BirthDays::listsTodaysContactsInNameOrder() {
    Fixture f(kFamily);
    auto w = f.open(QDate(2026, 12, 24));
    QCOMPARE(w->todayKey(), QStringLiteral("24.12"));
    // Expected order: Ann, then Änne, then bert; the lower-case b and the umlaut do not push a
    // name to the end.
    QCOMPARE(rowTexts(w.get()), (QStringList{"Ann", "Änne", "bert"}));
    QListWidget* list = names(w.get());
    QVERIFY(list->isEnabled());
    QVERIFY(button(w.get(), "cmMailTo")->isEnabled());
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->item(0)->isSelected());
    const qint64 ann = f.db.connection()
                           .scalar(QStringLiteral("SELECT \"Index\" FROM Emails WHERE Name='Ann'"))
                           .toLongLong();
    // The row's data is the contact's Index, not its list position.
    QCOMPARE(list->item(0)->data(frmBirthDays::kTagRole).toLongLong(), ann);
    for (int i = 0; i < list->count(); ++i) {
        const int picture = list->item(i)->data(frmBirthDays::kPictureRole).toInt();
        QVERIFY(picture >= 1 && picture <= 3);
        QVERIFY(!list->item(i)->icon().isNull());
    }
    // Opening the dialog raised no message box.
    QVERIFY(f.prompter.prompts().isEmpty());
}

void tst_BirthDays::nobodyBornTodayDisablesListAndButton_data() {
    QTest::addColumn<bool>("contacts");
    QTest::addColumn<QDate>("day");
    QTest::newRow("no contacts at all") << false << QDate(2026, 12, 24);
    // kFamily has no one born on 25 December.
    QTest::newRow("nobody born today") << true << QDate(2026, 12, 25);
}

void tst_BirthDays::nobodyBornTodayDisablesListAndButton() {
    QFETCH(bool, contacts);
    QFETCH(QDate, day);
    Fixture f(contacts ? kFamily : QList<Contact>{});
    auto w = f.open(day);
    QCOMPARE(w->rowCount(), 0);
    QVERIFY(!names(w.get())->isEnabled());
    QVERIFY(!button(w.get(), "cmMailTo")->isEnabled());
    // A disabled button writes no mail, even when asked directly.
    w->cmMailTo_Click();
    // The fake desktop recorded nothing opened.
    QVERIFY(f.desktop.opened.isEmpty());
}

void tst_BirthDays::mailGoesToTheDesktopsMailProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected"); // empty: no mail
    QTest::newRow("button, first row") << "button"
                                       << "mailto:ann@example.org";
    QTest::newRow("Enter in the list") << "enter"
                                       << "mailto:ann@example.org";
    QTest::newRow("double-click on the third row") << "double-click"
                                                   << "mailto:bert@example.org";
    // Below the three rows itemDoubleClicked has no item to report, so nothing is opened.
    QTest::newRow("double-click below the rows") << "double-click empty"
                                                 << "";
}

void tst_BirthDays::mailGoesToTheDesktopsMailProgram() {
    QFETCH(QString, how);
    QFETCH(QString, expected);
    Fixture f(kFamily);
    auto w = f.open(QDate(2026, 12, 24));
    QListWidget* list = names(w.get());
    if (how == "button") {
        QTest::mouseClick(button(w.get(), "cmMailTo"), Qt::LeftButton);
    } else if (how == "enter") {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        // Row 2 is bert's in the sorted list; the empty point is 3 pixels above the viewport's
        // bottom, below the three rows.
        const QPoint at = how == "double-click" ? list->visualItemRect(list->item(2)).center()
                                                : QPoint(10, list->viewport()->height() - 3);
        // A click before the double-click selects the row, as a user's first click would; only a
        // selected row writes the mail.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(f.desktop.opened, expected.isEmpty() ? QStringList{} : QStringList{expected});
    QVERIFY(f.desktop.started.isEmpty()); // never the contact's own program
    // Writing a mail leaves the dialog open.
    QVERIFY(w->isVisible());
}

void tst_BirthDays::escClosesTheReport() {
    Fixture f(kFamily);
    frmBirthDays w(f.services(), QDate(2026, 12, 24));
    bool pressed = false;
    // The zero-delay timer fires once exec has started its loop, so the dialog is the active modal
    // widget when Esc is sent.
    QTimer::singleShot(0, &w, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        pressed = modal == &w;
        QTest::keyClick(modal ? modal : &w, Qt::Key_Escape);
    });
    QTimer guard; // a report that ignores Esc must not hang the test
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &w, &QDialog::accept);
    guard.start(5000);
    // The guard would accept, so Rejected shows that Esc closed the dialog.
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QVERIFY(pressed);
    QVERIFY(f.desktop.opened.isEmpty());
}

void tst_BirthDays::captionsFollowTheLanguage() {
    Fixture f(kFamily);
    // The test takes language 2 to be German and 1 English.
    for (int language : {1, 2}) {
        f.ini.setLanguage(language);
        auto w = f.open(QDate(2026, 12, 24));
        const bool german = language == 2;
        QCOMPARE(w->windowTitle(), german ? QStringLiteral("Geburtstage") : "Birthdays");
        QCOMPARE(w->findChild<QLabel*>("lblBirthDays")->text(),
                 german ? QStringLiteral("Alle Leute, die heute Geburtstag haben:")
                        : "All people having birthdays today:");
        QCOMPARE(button(w.get(), "cmHelp")->text(), german ? QStringLiteral("&Hilfe") : "&Help");
        // This caption is the same in both languages.
        QCOMPARE(button(w.get(), "cmMailTo")->text(), QStringLiteral("&Mail to..."));
        QTest::mouseClick(button(w.get(), "cmHelp"), Qt::LeftButton);
        // 204 is the dialog's kHelpTopic.
        QCOMPARE(f.helpTopics.last(), 204);
    }
}

QTEST_MAIN(tst_BirthDays)
#include "tst_BirthDays.moc"
