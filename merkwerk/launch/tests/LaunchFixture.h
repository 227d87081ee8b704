/*
 * Builds a complete launcher setup for tests: a temporary directory that holds the settings file
 * and a freshly created program database, the fake desktop and prompter doubles, and a Launcher
 * whose windows are children of a host widget. Tests fill the WebBrowser, Email_Programs, Sites
 * and Emails tables through the small SQL helpers, then call open(), which passes the key
 * "Site<n>" or "Email<n>" to Launcher::Go or MailTo. Afterwards they inspect what the fake desktop
 * started or opened. Members are initialised in declaration order, so each one may only use the
 * members declared above it and the ShellDoubles base, which is built first.
 */
#pragma once

#include "database/Connection.h"
#include "database/ProgramDatabase.h"
#include "launch/LaunchServices.h"
#include "launch/Launcher.h"
#include "password/PasswordPrompt.h"
#include "settings/CIni.h"
#include "shell/captions/CaptionWriter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"

#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <memory>

namespace mw::test {

// An empty program database, the fakes, and a launcher whose windows open over host.
struct LaunchFixture : ShellDoubles {
    // Declared first because ini and db take its path in their initialisers; when it is destroyed
    // it removes the settings and database files with it.
    QTemporaryDir dir;
    FakeDesktop desktop;
    // texts and reporter come from the ShellDoubles base, which is fully constructed before any
    // member here.
    CIni ini{dir.path(), texts, reporter};
    // The database lives in the temporary directory and has no tables until CreateDB runs in the
    // constructor.
    ProgramDatabase db{reporter, dir.path(), QStringLiteral("pw")};
    PasswordPrompt passwords{texts, reporter};
    // Depends on ini, which is declared above it.
    CaptionWriter captions{texts, prompter, ini};
    // Receives the topic of every help request the services forward, in call order, so tests can
    // compare the whole sequence.
    QList<int> helpTopics;
    // Parent of every window the launcher opens; tests find the list windows by object name among
    // its children.
    QWidget host;
    std::unique_ptr<Launcher> launcher;

    // The tables must exist before the Launcher is built and before any helper inserts rows.
    LaunchFixture() {
        db.CreateDB();
        launcher = std::make_unique<Launcher>(services(), &host);
    }
    // Destroys the launcher and its windows before any other member, while the services its
    // lambdas point into still exist.
    ~LaunchFixture() { launcher.reset(); }

    // The same services with another prompter for the windows' own questions.
    LaunchServices services() { return services(prompter); }
    // Fills LaunchServices in member order. The password, caption and help lambdas capture this,
    // so the result must not outlive the fixture. The help lambda ignores its first argument and
    // keeps only the topic. The last member is left empty.
    LaunchServices services(Prompter& windowPrompter) {
        return {db,
                ini,
                texts,
                reporter,
                windowPrompter,
                desktop,
                [this](const QString& stored, const QString& name, int style) {
                    return passwords.Password(stored, name, style);
                },
                [this](QWidget* window) { captions.ApplyCaptions(window); },
                [this](int, int topic) { helpTopics << topic; },
                {}};
    }

    Connection& sql() { return db.connection(); }
    // Returns the new row's id, which is the value every other table stores as a reference to that
    // row and the number used in the "Site<n>"/"Email<n>" keys.
    qint64 insert(const QString& statement, const QVariantList& values) {
        sql().execute(statement, values);
        return sql().lastInsertId();
    }
    // The mail flag picks the mail program table; otherwise the browser table is used.
    static QString programTable(bool mail) {
        return mail ? QStringLiteral("Email_Programs") : QStringLiteral("WebBrowser");
    }
    // filename defaults to "prog", so a row has a stored file unless the test passes one, such as
    // an empty or missing path.
    qint64 addProgram(bool mail, const QString& name, const QString& command,
                      const QString& filename = QStringLiteral("prog")) {
        return insert(QStringLiteral("INSERT INTO ") + programTable(mail) +
                          QStringLiteral(" (Name, Command, Filename) VALUES (?, ?, ?)"),
                      {name, command, filename});
    }
    // An empty password is bound as a NULL QVariant, so the site is stored without protection.
    // Every site has the fixed name 'site', which the message tests expect to see named.
    qint64 addSite(const QString& url, qint64 browser, const QString& password = {}) {
        return insert(QStringLiteral("INSERT INTO Sites (Folder, Name, URL, Browser, Password) "
                                     "VALUES (0, 'site', ?, ?, ?)"),
                      {url, browser, password.isEmpty() ? QVariant() : QVariant(password)});
    }
    // Contacts are always named 'contact' and sit in folder 0.
    qint64 addContact(const QString& email, qint64 program) {
        return insert(QStringLiteral("INSERT INTO Emails (Folder, Name, Email, Program) "
                                     "VALUES (0, 'contact', ?, ?)"),
                      {email, program});
    }
    // Opens an entry the way the explorer asks for it.
    void open(bool mail, qint64 entry) {
        // Builds the same key text the explorer hands over, so the launcher's key parsing is
        // exercised too.
        if (mail)
            launcher->MailTo(QStringLiteral("Email%1").arg(entry));
        else
            launcher->Go(QStringLiteral("Site%1").arg(entry));
    }
    // Sites added this way get no password, so opening them asks nothing.
    qint64 addEntry(bool mail, const QString& address, qint64 program) {
        return mail ? addContact(address, program) : addSite(address, program);
    }
    // The column name is put in double quotes and the row is bound by its "Index".
    QString stored(bool mail, qint64 index, const QString& column) {
        return sql()
            .scalar(QStringLiteral("SELECT \"") + column + QStringLiteral("\" FROM ") +
                        programTable(mail) + QStringLiteral(" WHERE \"Index\" = ?"),
                    {index})
            .toString();
    }
    // Counts the rows of one program table, for checking that a refused save added nothing and a
    // delete removed everything.
    int programCount(bool mail) {
        return sql().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + programTable(mail)).toInt();
    }
};

} // namespace mw::test
