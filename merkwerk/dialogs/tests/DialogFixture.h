/*
 * Sets up the dialog and explorer tests. DialogFixture provides a throwaway database with known
 * rows and the settings and helpers around it, and builds the DialogServices a dialog needs; open
 * prepares a dialog the way a command does and shows it. The free helpers find named controls and
 * send clicks and keys the way a user would, so the tests go through the same event paths as real
 * input.
 */
#pragma once

#include "core/ErrorReporter.h"
#include "database/FieldAccess.h"
#include "database/ProgramDatabase.h"
#include "dialogs/DialogServices.h"
#include "dialogs/EntryDialog.h"
#include "password/PasswordPrompt.h"
#include "settings/CIni.h"
#include "shell/captions/CaptionWriter.h"
#include "tests/support/ShellDoubles.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace mw::test {

// A database with a few sites, contacts, folders and programs, and what the dialogs
// need around it. Sites: Alpha, Bravo (password "pw2"), Charlie, Delta (password "pw4");
// browsers numbered apart from their order by name.
struct DialogFixture : ShellDoubles {
    // Declared first because members are built in declaration order: ini and db both need dir's
    // path, and the directory is removed together with the fixture.
    QTemporaryDir dir;
    CIni ini{dir.path(), texts, reporter};
    ProgramDatabase db{reporter, dir.path(), QStringLiteral("pw")};
    PasswordPrompt passwords{texts, reporter};
    CaptionWriter captions{texts, prompter, ini};
    // Stands in for the password question when set.
    std::function<bool(const QString&, const QString&, int)> askPassword;

    DialogFixture() {
        // CreateDB builds the empty tables that the inserts below fill. "Index" is quoted because
        // INDEX is an SQL keyword.
        db.CreateDB();
        Connection& c = db.connection();
        // The browser names exercise sorting and quoting: two spellings of Opera, an SQL-escaped
        // apostrophe in O'Brien and an empty name, with indexes unrelated to name order.
        c.execute("INSERT INTO WebBrowser (\"Index\", Name, Filename) VALUES "
                  "(5,'Opera','opera'),(9,'firefox','firefox'),(12,'O''Brien','ob'),"
                  "(14,'OPERA','opera2'),(15,'','nameless')");
        c.execute("INSERT INTO Email_Programs (\"Index\", Name, Filename) VALUES "
                  "(3,'Mutt','mutt'),(8,'Thunderbird','tb')");
        c.execute("INSERT INTO Site_Folders (\"Index\", Parent, Name, Password) VALUES "
                  "(1,0,'Archiv',NULL),(2,0,'Privat','geheim'),(3,0,'Zoo',NULL)");
        // Folder 0 puts the sites at the root. Charlie's URL has no www prefix, and Bravo and
        // Delta carry passwords.
        c.execute("INSERT INTO Sites (\"Index\", Folder, Name, URL, Owner, Browser, Password) "
                  "VALUES (1,0,'Alpha','http://www.alpha.de','Anna',5,NULL),"
                  "(2,0,'Bravo','ftp://ftp.bravo.de',NULL,0,'pw2'),"
                  "(3,0,'Charlie','http://charlie.example',NULL,0,NULL),"
                  "(4,0,'Delta','http://delta.example',NULL,0,'pw4')");
        c.execute("INSERT INTO Email_Folders (\"Index\", Parent, Name) VALUES "
                  "(1,0,'Freunde'),(2,0,'Arbeit')");
        c.execute("INSERT INTO Emails (\"Index\", Folder, Name, Email, Program) VALUES "
                  "(1,0,'Ann','ann@example.org',8),(2,0,'Bob','bob@example.org',0)");
    }

    // The lambdas capture this, so the fixture must outlive every dialog built from these
    // services.
    DialogServices services() {
        return {db,
                texts,
                reporter,
                [this](const QString& stored, const QString& name, int style) {
                    // Uses the test's askPassword when one is set, and otherwise the real password
                    // prompt.
                    return askPassword ? askPassword(stored, name, style)
                                       : passwords.Password(stored, name, style);
                },
                [this](QWidget* window) { captions.ApplyCaptions(window); },
                ini.AlwaysOnTop()};
    }

    // A dialog loaded by the opening protocol and shown without waiting for it.
    template <class Dialog>
    std::unique_ptr<Dialog> open(bool addMode, QList<qint64> selection = {}, int startTab = 1,
                                 qint64 parentFolder = 0) {
        // Everything the dialog needs for loading is set before show.
        auto dialog = std::make_unique<Dialog>(services());
        dialog->setSelection(std::move(selection));
        dialog->setStartTab(startTab);
        dialog->setParentFolder(parentFolder);
        dialog->setAddMode(addMode);
        dialog->show();
        dialog->activateWindow();
        (void)QTest::qWaitForWindowActive(dialog.get());
        return dialog;
    }

    // Runs sql with values bound in order to its ? placeholders and returns what the connection's
    // scalar gives back.
    QVariant value(const QString& sql, const QVariantList& values = {}) {
        return db.connection().scalar(sql, values);
    }
};

template <class T> T* control(QWidget* window, const char* name) {
    // Searches all descendants by object name. On a miss it records a test failure naming the
    // control and returns null.
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no control ") + QLatin1String(name)), __FILE__,
                     __LINE__);
    return found;
}

inline QLineEdit* edit(QWidget* window, const char* name) {
    return control<QLineEdit>(window, name);
}
inline QPushButton* button(QWidget* window, const char* name) {
    return control<QPushButton>(window, name);
}
inline QTabBar* tabs(QWidget* window) {
    // Takes the first tab bar found under the window, which in these tests is the dialog's tab
    // strip.
    return window->findChild<QTabBar*>();
}

// Typing as the user does: focus, then keys.
inline void typeInto(QWidget* control, const QString& text) {
    control->setFocus();
    QTest::keyClicks(control, text);
}
// Types any text, one key per character, also what has no key of its own (東京, 😀).
inline void typeCharacters(QWidget* control, const QString& text) {
    control->setFocus();
    // toUcs4 yields whole code points, so a surrogate pair goes out as one event, carrying
    // Key_unknown and the character as its text.
    for (const char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
}
inline void clickTab(QWidget* window, int index) {
    QTabBar* bar = tabs(window);
    // Clicks the centre of the tab's rectangle, so the tab bar's own click handling runs as it
    // would for a user.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

} // namespace mw::test
