/*
 * Looks up a site or contact by key and passes its stored address and program to the launch rule,
 * and opens the browser and mail-program lists. Go and MailTo both run through launchEntry. It
 * reads the row inside the reporter's guard, refuses an empty address or one that looks like an
 * option, asks for the password on sites, and then calls LaunchRule::Launch. GotoURL and SendMail
 * skip the database and go straight to OpenWithDefault. Each list window is held in a QPointer, so
 * a window deleted on close reads as null and the next request builds a new one.
 */
#include "Launcher.h"

#include "core/ErrorReporter.h"
#include "core/TextIds.h"
#include "database/FieldAccess.h"
#include "database/ProgramDatabase.h"
#include "frmEmailPrograms.h"
#include "frmWebBrowser.h"
#include "launch/logic/DesktopTarget.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "shell/window/WaitCursor.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QWidget>

namespace mw {

namespace {

constexpr int kPasswordStyleSite = 2;
const QString kSitePrefix = QStringLiteral("Site");
const QString kEmailPrefix = QStringLiteral("Email");

// The hourglass while the entry is looked up; messages and prompts keep the normal
// pointer.
// The number of a key such as "Site12"; 0 for anything else.
qint64 keyNumber(const QString& key, const QString& prefix) {
    // Worked cases: "Site12" with prefix "Site" leaves "12" and gives 12. A bare "Site" leaves an
    // empty string, so ok is false and the result is 0. "Site-3" parses to -3, which fails the > 0
    // test and gives 0. "Email3" against "Site" fails the prefix test and gives 0.
    if (!key.startsWith(prefix))
        return 0;
    bool ok = false;
    const qint64 number = key.mid(prefix.size()).toLongLong(&ok);
    return ok && number > 0 ? number : 0;
}

struct Entry {
    QString address;
    QString name;
    QString password;
    qint64 program = 0;
};

// The row of the key in the shared cursor, read before anything can move it.
std::optional<Entry> findEntry(ProgramDatabase& db, int table, qint64 number,
                               const QString& addressField, const QString& programField) {
    // Number 0 is what keyNumber returns for any unusable key, so no lookup is tried for it. A
    // closed database also yields no entry, and the caller then returns without a message.
    if (number == 0 || !db.isOpen())
        return std::nullopt;
    Recordset& rs = db.cursor(table);
    // The cursor moves to the row whose Index equals the number; a miss gives no entry.
    if (!rs.findFirst(QStringLiteral("Index"), number))
        return std::nullopt;
    Entry entry;
    // The address is trimmed, so one made only of blanks counts as empty in launchEntry.
    entry.address = TrimBlanks(GetField(rs, addressField));
    entry.name = GetField(rs, QStringLiteral("Name"));
    entry.program = rs.value(programField).toLongLong();
    // A table without a Password column leaves the password empty.
    if (rs.fieldNames().contains(QStringLiteral("Password")))
        entry.password = GetField(rs, QStringLiteral("Password"));
    return entry;
}

} // namespace

// s_ is declared before rule_, so it is initialized first; rule_ is built from s_'s members and
// depends on that order.
Launcher::Launcher(LaunchServices services, QWidget* parent)
    : QObject(parent), s_(std::move(services)), parent_(parent),
      rule_(s_.db, s_.texts, s_.reporter, s_.desktop) {
    setObjectName(QStringLiteral("Launcher"));
}

Launcher::~Launcher() {
    // A list window closed earlier was deleted on close, so its QPointer is null and the delete
    // does nothing. A window that is still open is deleted here.
    delete webBrowsers_;
    delete emailPrograms_;
}

void Launcher::Go(const QString& siteKey) {
    // Sites: keys start with "Site", the URL column is the address, the Browser column is the
    // program, and a password is asked.
    launchEntry(kWebBrowsers, siteKey, {tblSites, kSitePrefix, "URL", "Browser", true});
}

void Launcher::MailTo(const QString& contactKey) {
    // Contacts: keys start with "Email", and no password is asked.
    launchEntry(kEmailPrograms, contactKey, {tblEmails, kEmailPrefix, "Email", "Program", false});
}

void Launcher::launchEntry(const ProgramSide& side, const QString& key, const EntrySource& from) {
    // The side's report name serves both as the guard's procedure and as the procedure passed to
    // Launch.
    const QString procedure = QLatin1String(side.launchReport);
    s_.reporter.guard(procedure, [&] {
        std::optional<Entry> entry;
        {
            // The wait cursor is scoped to this block, so it ends before any message box or prompt
            // below.
            WaitCursor busy;
            entry = findEntry(s_.db, from.table, keyNumber(key, from.prefix),
                              QLatin1String(from.addressField), QLatin1String(from.programField));
        }
        // An unusable key, a closed database or a missing row ends here silently.
        if (!entry)
            return;
        if (entry->address.isEmpty()) {
            s_.prompter.messageBox(s_.texts.ResString(side.emptyAddress), QStringLiteral("Problem"),
                                   MsgIcon::Critical, MsgButtons::OK);
            return;
        }
        // "--flag" or "-Fsomething" stored as an address (an imported file can carry
        // one) would change what the program does instead of naming what it opens.
        if (LooksLikeOption(entry->address)) {
            s_.prompter.messageBox(s_.texts.ResString(kTextAddressIsOption, entry->name),
                                   QStringLiteral("Problem"), MsgIcon::Critical, MsgButtons::OK);
            return;
        }
        // Asked every time: nothing is remembered between two visits.
        if (from.askPassword &&
            (!s_.password || !s_.password(entry->password, entry->name, kPasswordStyleSite)))
            return;
        rule_.Launch(side, entry->address, entry->program, procedure);
    });
}

void Launcher::GotoURL() {
    const std::optional<QString> answer =
        s_.prompter.inputBox(s_.texts.ResString(kTextGotoUrlPrompt), QStringLiteral("Go to URL"),
                             QStringLiteral("http://www."), false);
    // Cancel, or input that is blank after trimming, does nothing.
    if (!answer || TrimBlanks(*answer).isEmpty())
        return;
    rule_.OpenWithDefault(TrimBlanks(*answer), false, QStringLiteral("frmMain.mnuGotoURL_Click"));
}

void Launcher::SendMail() {
    rule_.OpenWithDefault(QString(), true, QStringLiteral("frmMain.mnuSendMail_Click"));
}

template <class Window>
void Launcher::showList(QPointer<ProgramListWindow>& window, const QString& procedure) {
    // An existing window is only raised and activated, so each list has at most one window through
    // this path.
    if (window) {
        window->raise();
        window->activateWindow();
        return;
    }
    s_.reporter.guard(procedure, [&] {
        // The new window is written through the reference into the member QPointer.
        // WA_DeleteOnClose then makes that pointer null once the window closes.
        window = new Window(s_, parent_);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Open();
    });
}

void Launcher::ShowWebBrowsers() {
    showList<frmWebBrowser>(webBrowsers_, QStringLiteral("frmMain.mnuWebBrowser_Click"));
}

void Launcher::ShowEmailPrograms() {
    showList<frmEmailPrograms>(emailPrograms_, QStringLiteral("frmMain.mnuEmailPrograms_Click"));
}

} // namespace mw
