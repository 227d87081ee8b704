/*
 * Runs one command-line command on the program's database without the window. RunCli parses the
 * arguments, finds the command in Session's table and builds a Session; open finds the data
 * folder, takes the command-line lock and opens the database with the first key that works, as the
 * command's Access kind asks. run then calls the command's member, inside one transaction when the
 * command changes the file. Commands stop by throwing a Failure through Fail, and RunCli turns it,
 * an Error or a std::exception into one message on the error stream and an exit status.
 */
#include "CliApp.h"

#include "core/DataFolderAccess.h"
#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "core/ProgramPaths.h"
#include "core/TextIds.h"
#include "database/Connection.h"
#include "database/DatabaseCheck.h"
#include "database/DatabaseKeys.h"
#include "database/DatabaseRekey.h"
#include "database/Keyring.h"
#include "database/Part.h"
#include "database/ProgramDatabase.h"
#include "database/TableDefinition.h"
#include "database/Transaction.h"
#include "exchange/logic/EntryExport.h"
#include "exchange/logic/EntryImport.h"
#include "exchange/logic/HtmlLookSettings.h"
#include "operations/FolderPath.h"
#include "operations/NewEntry.h"
#include "operations/PartTables.h"
#include "platform/Prompter.h"
#include "platform/Terminator.h"
#include "search/logic/EntrySearch.h"
#include "search/logic/FolderListing.h"
#include "search/logic/SearchColumns.h"
#include "settings/CIni.h"
#include "texts/Texts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTextStream>
#include <array>

namespace mw {

namespace {

// How long a command waits for another merkwerk-cli on the same database, in ms.
constexpr int kWaitForOtherCli = 5000;

// A command that cannot go on: its message and exit status.
struct Failure {
    QString message;
    // The exit status: 2 for wrong usage, as the usage checks pass it, 1 for any other failure.
    int status = 1;
};

// Never returns, so a switch case that calls Fail needs no break after it.
[[noreturn]] void Fail(const QString& message, int status = 1) {
    throw Failure{message, status};
}

// The settings file reports through the prompter: here its words go to the error stream
// and every question is answered no.
class CliPrompter : public Prompter {
public:
    explicit CliPrompter(QTextStream& err) : err_(err) {}
    // Every question is answered No, so a setting that asks before changing something leaves it
    // alone.
    MsgAnswer messageBox(const QString& text, const QString&, MsgIcon, MsgButtons) override {
        err_ << "merkwerk-cli: " << text << Qt::endl;
        return MsgAnswer::No;
    }
    // An input question gets no answer, as if it had been cancelled.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    // File and folder questions come back empty, as when no file is chosen.
    QString openFile(const FileDialogRequest&) override { return {}; }
    QStringList openFiles(const FileDialogRequest&) override { return {}; }
    QString saveFile(const FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&) override { return {}; }

private:
    QTextStream& err_;
};

class CliTerminator : public Terminator {
public:
    [[noreturn]] void endProgram(int code) override {
        // An end with code 0 still becomes status 1, so a stop after an error never looks like
        // success; the throw unwinds to RunCli's catch.
        Fail(QStringLiteral("stopped after an error"), code == 0 ? 1 : code);
    }
};

// Printed word for word by --help; it is kept apart from the Session::commands table, so a new
// command needs a line here as well.
const char* kUsage = R"(Usage: merkwerk-cli [OPTIONS] COMMAND [ARGUMENTS]

Works on merkwerk's database without the window (not while merkwerk has it open).

Commands:
  ls [FOLDER]                   folders and entries of a folder (default: the top)
  search WORDS...               entries and folders holding the words
  search --sql CONDITION        entries and folders meeting an SQL condition
  mkdir FOLDER                  makes a folder (--parents: and the missing ones above)
  add site|contact --folder FOLDER --name NAME [FIELDS]
                                adds a site (--url) or a contact (--email)
  export --format FORMAT [--folder FOLDER] OUT
                                FORMAT: db, text, html, shortcuts, bookmarks (sites),
                                vcard (contacts)
  import FILE... [--folder FOLDER]
                                export databases, .url shortcuts, bookmark files
                                (.html) and vCards (.vcf)
  check                         database integrity, unreachable rows, counts
  init [--builtin-key] [--remember]
                                makes a new database (as merkwerk does on its first start)
  rekey [--builtin-key] [--remember]
                                gives the database a new master password (asked twice)
  remember-key                  the desktop keyring remembers the database's key
  forget-key                    the desktop keyring forgets it

Folders are written as paths from the top, e.g. "News/Weather".

The database key comes, in this order, from MERKWERK_DB_PASSWORD, the desktop keyring
(one item per data folder), the public built-in key, and at last the master password
typed on the terminal (three tries). init and rekey take a master password typed twice
(init takes MERKWERK_DB_PASSWORD instead when it is set), or with --builtin-key the
built-in key; --remember puts the new key into the desktop keyring, and rekey without it
removes the old one from there.

Options:
  --data-dir DIR        the data folder (as merkwerk's)
  --part sites|mail     the part to work on (default: sites)
  --json                ls and search print JSON
  --password-stdin      the password of protected sites and folders comes as
                        the first line of standard input
  --fields LIST         search: comma-separated fields (e.g. name,url)
  --whole-word, --match-case, --subfolders are search options as in the window.
  -h, --help, -v, --version
)";

struct Args {
    // The parser stays alive for the whole run, since Session reads every option value from it.
    QCommandLineParser parser;
    QString command;
    // The positional arguments after the command name.
    QStringList rest;
    Part part = Part::Sites;
};

// With a value name the option takes a value; without it it is a flag. The description stays empty
// because --help prints kUsage.
QCommandLineOption Opt(const char* name, const char* valueName = nullptr) {
    return valueName ? QCommandLineOption(QString::fromLatin1(name), QString(),
                                          QString::fromLatin1(valueName))
                     : QCommandLineOption(QString::fromLatin1(name));
}

void Parse(const QStringList& arguments, Args& a) {
    QCommandLineParser& p = a.parser;
    // Options may come after the command and its words, as in "search weather --json".
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    p.addOptions({Opt("data-dir", "DIR"),
                  Opt("part", "PART"),
                  Opt("json"),
                  Opt("password-stdin"),
                  Opt("fields", "LIST"),
                  Opt("whole-word"),
                  Opt("match-case"),
                  Opt("subfolders"),
                  Opt("sql", "CONDITION"),
                  Opt("parents"),
                  Opt("folder", "FOLDER"),
                  Opt("name", "NAME"),
                  Opt("url", "URL"),
                  Opt("owner", "OWNER"),
                  Opt("comment", "TEXT"),
                  Opt("email", "ADDRESS"),
                  Opt("company", "NAME"),
                  Opt("address", "TEXT"),
                  Opt("birthday", "DATE"),
                  Opt("telephone", "NUMBER"),
                  Opt("fax", "NUMBER"),
                  Opt("homepage", "URL"),
                  Opt("format", "FORMAT"),
                  Opt("builtin-key"),
                  Opt("remember"),
                  QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
                  QCommandLineOption(QStringList{QStringLiteral("v"), QStringLiteral("version")})});
    // QCommandLineParser takes the first item as the program name, so one is put in front; a parse
    // error is a usage error with status 2.
    if (!p.parse(QStringList{QStringLiteral("merkwerk-cli")} + arguments))
        Fail(p.errorText(), 2);
    const QStringList positional = p.positionalArguments();
    // With no positional argument the command is empty, and RunCli reports it missing.
    a.command = positional.value(0);
    a.rest = positional.mid(1);
    const QString part = p.value(QStringLiteral("part"));
    // "mail" and "contacts" both choose the mail part; an empty value or "sites" keeps the sites;
    // anything else is refused.
    if (part == QLatin1String("mail") || part == QLatin1String("contacts"))
        a.part = Part::Mails;
    else if (!part.isEmpty() && part != QLatin1String("sites"))
        Fail(QStringLiteral("--part is sites or mail, not '%1'").arg(part), 2);
}

QStringList PathParts(const QString& path) {
    // "/News//Weather/" gives "News" and "Weather"; an empty path or "/" gives no parts, which the
    // callers take as the top.
    return path.split(u'/', Qt::SkipEmptyParts);
}

// Gives the lower-case names used as JSON keys and as option and field names.
QStringList LowerCase(const QStringList& names) {
    QStringList lower;
    for (const QString& name : names)
        lower << name.toLower();
    return lower;
}

class Session;

// How a command touches the database file.
enum class Access {
    Reads,   // opened only to read
    Changes, // all of the command in one transaction, or nothing
    Rekeys,  // replaces the file as a whole
    Creates, // makes a file that is not there yet
    None     // only the keyring, not the file
};

// Added to every wrong-key failure so the user learns where a key can come from.
const QString kWhereKeysComeFrom = QStringLiteral(
    "The key comes, in this order, from MERKWERK_DB_PASSWORD, the desktop keyring "
    "(merkwerk-cli remember-key), the built-in key, or the master password typed on a terminal.");

// One command: its name and the member that runs it. Only the names of this table are
// run; any other is refused before the database is opened.
struct Command {
    const char* name;
    // A pointer to the Session member that runs the command, called on the open session.
    int (Session::*run)();
    Access access;
};

// One run on an open database.
class Session {
public:
    // A CliIo without a keyring uses the member noKeyring_; without an environment key, whatever
    // EnvironmentKey() gives.
    Session(CliIo& io, Args& a, const Command& command)
        : io_(io), a_(a), command_(command), t_(PartTables::of(partNumber(a.part))),
          keyring_(io.keyring ? *io.keyring : noKeyring_),
          environmentKey_(io.environmentKey ? *io.environmentKey : EnvironmentKey()) {}

    // The array size must match the count of entries in the table below, 11.
    static const std::array<Command, 11>& commands();

    void open();
    int run();

private:
    bool option(const char* name) const { return a_.parser.isSet(QString::fromLatin1(name)); }
    QString value(const QString& name) const { return a_.parser.value(name); }
    QString value(const char* name) const { return value(QString::fromLatin1(name)); }

    // Protected rows open with the one password the user gives, asked at most once.
    bool grant(const QString& stored);
    PasswordGate gate() {
        // Adapts grant to the gate's signature; the name and style the gate is given are not used.
        return [this](const QString& stored, const QString&, int) { return grant(stored); };
    }
    // The folder a path names; with make, missing folders are made and said so.
    qint64 folder(const QString& path, MakeFolders make = MakeFolders::None);
    FolderWalk walk(const QString& path, MakeFolders make);
    qint64 reached(const FolderWalk& walk, MakeFolders make);

    int ls();
    int search();
    int mkdir();
    int add();
    int exportFile();
    int importFiles();
    int check();
    int init();
    int rekey();
    int rememberKey();
    int forgetKey();

    void findFolder();
    void lockFolder();
    void openDatabase();
    // The master password typed twice on the terminal, or the built-in key.
    QString newKey(bool builtIn);
    // --builtin-key and --remember, before anything changes.
    void checkKeyOptions(bool builtIn, bool remember) const;
    // After a new key: the keyring holds it (--remember) or nothing for this folder.
    int settleKeyring(const QString& key, bool remember);

    std::vector<FoundRow> findWhere();
    std::vector<FoundRow> findWords();
    void checkExportFormat(const QString& format) const;
    ExportSelection exportSelection();
    // Who holds the database when it is locked.
    QString holder() const;
    void noteHidden();
    // The part's number for the libraries that take one.
    int number() const { return partNumber(a_.part); }
    // An entry's type and the columns a list shows of it, as printed.
    QString entryType() const;
    // Lower-case column names of the part's list, in shown order: the JSON keys of ls and search.
    QStringList shownKeys() const { return LowerCase(SearchColumns::of(number()).shown); }
    // Text rows go out as they come; JSON is gathered into one array.
    void writeLine(const QStringList& cells);
    void writeJson(const QJsonArray& rows);

    CliIo& io_;
    Args& a_;
    const Command& command_;
    const PartTables& t_;
    // The keyring used when CliIo brings none; keyring_ refers to it then.
    NoKeyring noKeyring_;
    Keyring& keyring_;
    QString environmentKey_;
    // Both set by findFolder, before any command runs.
    QString dataFolder_;
    QString databasePath_;
    // Held for the whole run and released when the session ends; null when the folder cannot be
    // written.
    std::unique_ptr<QLockFile> cliLock_;
    // Made in findFolder; init makes it again once it has chosen the key.
    std::unique_ptr<DatabaseKeys> keys_;
    Connection db_;
    // Stays nullopt when no password came, for example with no terminal.
    std::optional<QString> password_;
    // Set on the first protected row, so the password is asked at most once, even when no answer
    // came.
    bool passwordTried_ = false;
    // Counts every refusal: two protected rows under a wrong password count 2.
    int hidden_ = 0;
};

const std::array<Command, 11>& Session::commands() {
    // Static, so FindCommand can hand out pointers into it that stay valid. remember-key only
    // reads, since it needs the key that opened the file; forget-key never opens it.
    static const std::array<Command, 11> table{
        {{"ls", &Session::ls, Access::Reads},
         {"search", &Session::search, Access::Reads},
         {"mkdir", &Session::mkdir, Access::Changes},
         {"add", &Session::add, Access::Changes},
         {"export", &Session::exportFile, Access::Reads},
         {"import", &Session::importFiles, Access::Changes},
         {"check", &Session::check, Access::Reads},
         {"init", &Session::init, Access::Creates},
         {"rekey", &Session::rekey, Access::Rekeys},
         {"remember-key", &Session::rememberKey, Access::Reads},
         {"forget-key", &Session::forgetKey, Access::None}}};
    return table;
}

// An exact, case-sensitive match on the name; nullptr for any other.
const Command* FindCommand(const QString& name) {
    for (const Command& command : Session::commands())
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

void Session::open() {
    findFolder();
    // Creates and None commands get only the folder: init makes the file, and forget-key touches
    // only the keyring.
    if (command_.access == Access::None || command_.access == Access::Creates)
        return; // the folder may not even be there yet
    if (!QFileInfo(databasePath_).isFile())
        Fail(QStringLiteral("no database in %1 (merkwerk-cli init or merkwerk's first start "
                            "makes it)")
                 .arg(dataFolder_));
    // The lock comes before opening, so a second command line waits here before it touches the
    // file.
    lockFolder();
    openDatabase();
}

void Session::findFolder() {
    // ResolveDataFolder takes a command line, so one is built that passes only --data-dir through.
    QStringList forFolder{QStringLiteral("merkwerk-cli")};
    if (option("data-dir")) {
        // --data-dir given with an empty value is a usage error, not a silent fall back to the
        // default folder.
        if (value("data-dir").isEmpty())
            Fail(QStringLiteral("--data-dir needs a folder"), 2);
        forFolder << QStringLiteral("--data-dir") << value("data-dir");
    }
    dataFolder_ = ResolveDataFolder(forFolder);
    if (dataFolder_.isEmpty())
        Fail(QStringLiteral("no data folder: give one with --data-dir"), 2);
    databasePath_ = ProgramFilePath(dataFolder_, QStringLiteral("Data.DB"));
    // The key order of the usage text is decided inside DatabaseKeys; here it gets the keyring,
    // the folder, the environment key and the built-in key.
    keys_ = std::make_unique<DatabaseKeys>(keyring_, dataFolder_, environmentKey_, BuiltInKey());
}

void Session::lockFolder() {
    // Two command lines at once take turns: the second waits a few seconds for the first.
    cliLock_ = std::make_unique<QLockFile>(dataFolder_ + QStringLiteral("/.merkwerk-cli.lock"));
    // 0 turns off the age test, so a lock held by a long command is not taken over just because it
    // is old.
    cliLock_->setStaleLockTime(0);
    // Waits up to 5000 ms for another command line to finish.
    if (!cliLock_->tryLock(kWaitForOtherCli)) {
        qint64 pid = 0;
        QString host, program;
        cliLock_->getLockInfo(&pid, &host, &program);
        // LockFailedError means another process holds the lock; its pid goes into the message. Any
        // other error, such as a folder without write rights, goes on unlocked.
        if (cliLock_->error() == QLockFile::LockFailedError)
            Fail(QStringLiteral("the database is in use (another merkwerk-cli, process %1, has it "
                                "open); try again when it has finished")
                     .arg(pid));
        cliLock_.reset(); // a folder we may not write: reading still works
    }
}

void Session::openDatabase() {
    const DatabaseKeys::Mode mode =
        command_.access == Access::Reads ? DatabaseKeys::Mode::ReadOnly : DatabaseKeys::Mode::Write;
    const DatabaseKeys::Outcome outcome =
        keys_->open(db_, databasePath_, false, mode, [this](int attempt) {
            return io_.askSecret(QStringLiteral("Master password (try %1 of %2): ")
                                     .arg(attempt)
                                     .arg(DatabaseKeys::kTries));
        });
    switch (outcome.result) {
    case Connection::OpenResult::Ok:
        break;
    case Connection::OpenResult::Locked:
        // holder tells whether the window or another program holds the file.
        Fail(QStringLiteral("the database is in use (%1 has it open); close it and try again")
                 .arg(holder()));
    case Connection::OpenResult::WrongPassword:
        // cancelled tells no answer from wrong answers: no terminal, or the question ended before
        // all tries.
        if (outcome.cancelled)
            Fail(QStringLiteral("no key opens %1, and no master password was typed (no terminal "
                                "to ask on, or the question was ended)\n")
                     .arg(databasePath_) +
                 kWhereKeysComeFrom);
        Fail(QStringLiteral("the master password was wrong %1 times; %2 stays closed\n")
                 .arg(DatabaseKeys::kTries)
                 .arg(databasePath_) +
             kWhereKeysComeFrom);
    default:
        Fail(QStringLiteral("%1 cannot be opened: %2").arg(databasePath_, db_.lastError()));
    }
    // A file that opens with the key but lacks the program's tables is refused.
    if (!HoldsProgramTables(db_))
        Fail(QStringLiteral("%1 is not a merkwerk database").arg(databasePath_));
    // Runs only once the key has opened the file and it has proved to be a program database.
    RemoveRekeyLeftovers(databasePath_);
    UseSmallPageCache(db_);
}

int Session::run() {
    // Reading, rekeying, creating and keyring commands run without a transaction.
    if (command_.access != Access::Changes)
        return (this->*command_.run)();
    // A command that changes the file does all of it or nothing: a failure on the way
    // leaves no folder it made before.
    Transaction whole(db_);
    // A non-zero status or a thrown Failure skips the commit, so nothing the command did is kept.
    const int status = (this->*command_.run)();
    if (status == 0)
        whole.commit();
    return status;
}

bool Session::grant(const QString& stored) {
    // A row with no stored password is always open and costs no question.
    if (stored.isEmpty())
        return true;
    if (!passwordTried_) {
        passwordTried_ = true;
        // With --password-stdin the first line of standard input is the password; otherwise it is
        // asked on the terminal.
        password_ =
            option("password-stdin")
                ? io_.readLine()
                : io_.askSecret(QStringLiteral("Password of protected sites and folders: "));
    }
    // The answer must equal the stored password exactly; otherwise the row is hidden and counted.
    if (password_ && *password_ == stored)
        return true;
    ++hidden_;
    return false;
}

void Session::noteHidden() {
    // Said only when something was left out, after the listing, on the error stream.
    if (hidden_ > 0)
        io_.err << "merkwerk-cli: " << hidden_
                << " protected item(s) left out; give their password with --password-stdin"
                << Qt::endl;
}

FolderWalk Session::walk(const QString& path, MakeFolders make) {
    const FolderWalk walk = WalkFolderPath(db_, t_, PathParts(path), gate(), make);
    // Each folder made on the way is printed, so the user sees what --parents added.
    for (const QString& made : walk.made)
        io_.out << "made folder " << made << Qt::endl;
    return walk;
}

qint64 Session::reached(const FolderWalk& walk, MakeFolders make) {
    switch (walk.outcome) {
    case FolderWalk::Outcome::Found:
        break;
    case FolderWalk::Outcome::Missing:
        Fail(QStringLiteral("no folder '%1'%2")
                 .arg(walk.path, make != MakeFolders::None ? QStringLiteral(" (--parents makes it)")
                                                           : QString()));
    case FolderWalk::Outcome::Protected:
        Fail(QStringLiteral("folder '%1' is protected: give its password with --password-stdin")
                 .arg(walk.path));
    case FolderWalk::Outcome::NameTooLong:
        Fail(QStringLiteral("the folder name '%1' is longer than %2 characters")
                 .arg(walk.name)
                 .arg(t_.folderNameSize));
    }
    return walk.folder;
}

qint64 Session::folder(const QString& path, MakeFolders make) {
    // Walks the path and either returns the folder's Index or fails with the walk's reason.
    return reached(walk(path, make), make);
}

QString Session::entryType() const {
    return a_.part == Part::Sites ? QStringLiteral("site") : QStringLiteral("contact");
}

void Session::writeLine(const QStringList& cells) {
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            io_.out << '\t';
        const QString& cell = cells[i];
        if (cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r'))
            io_.out << QString(cell).replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        else
            io_.out << cell;
    }
    io_.out << '\n';
}

void Session::writeJson(const QJsonArray& rows) {
    // The whole array at once, indented.
    io_.out << QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented));
}

int Session::ls() {
    if (a_.rest.size() > 1)
        Fail(QStringLiteral("ls takes one folder"), 2);
    // No argument gives an empty path, which lists the top folder.
    const std::vector<ListedRow> rows = ListFolder(db_, number(), folder(a_.rest.value(0)), gate());
    const QStringList keys = shownKeys();
    const QString type = entryType();
    const bool json = option("json");
    QJsonArray array;
    for (const ListedRow& row : rows) {
        if (json) {
            QJsonObject object{
                {QStringLiteral("type"), row.folder ? QStringLiteral("folder") : type},
                {QStringLiteral("index"), row.index},
                {QStringLiteral("name"), row.name}};
            // Only folders carry "protected"; entries carry their shown columns instead.
            if (row.folder)
                object.insert(QStringLiteral("protected"), row.isProtected);
            for (qsizetype c = 0; c < row.columns.size(); ++c)
                object.insert(keys[c], row.columns[c]);
            array.append(object);
        } else if (row.folder) {
            // A folder line has four cells; the last is empty for an open folder.
            writeLine({QStringLiteral("folder"), QString::number(row.index), row.name,
                       row.isProtected ? QStringLiteral("protected") : QString()});
        } else {
            writeLine(QStringList{type, QString::number(row.index), row.name} + row.columns);
        }
    }
    if (json)
        writeJson(array);
    // The hidden count is only known after listing, since the gate counts as rows are checked.
    noteHidden();
    return 0;
}

// Field names of the search, in the window's numbering.
QList<int> SearchFields(int part, const QString& list) {
    QStringList names;
    for (const QString& field : SearchColumns::of(part).fields)
        names << field.toLower();
    QList<int> fields;
    if (list.isEmpty()) {
        for (int i = 1; i <= names.size(); ++i)
            fields << i;
        return fields;
    }
    for (const QString& name : list.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype at = names.indexOf(name.trimmed().toLower());
        if (at < 0)
            Fail(QStringLiteral("no field '%1'; the fields are %2")
                     .arg(name, names.join(QStringLiteral(", "))),
                 2);
        fields << int(at) + 1;
    }
    return fields;
}

std::vector<FoundRow> Session::findWhere() {
    // Words and --sql are two ways of searching; one run takes only one of them.
    if (!a_.rest.isEmpty())
        Fail(QStringLiteral("search takes words or --sql, not both"), 2);
    if (value("sql").trimmed().isEmpty())
        Fail(QStringLiteral("the condition is empty"), 2);
    ConditionResult result = EntrySearch(db_, number()).findWhere(value("sql"));
    if (result.rejectedByBoth())
        Fail(QStringLiteral("the condition was refused: %1").arg(result.refusal()));
    return std::move(result.rows);
}

std::vector<FoundRow> Session::findWords() {
    if (a_.rest.isEmpty())
        Fail(QStringLiteral("search needs words or --sql"), 2);
    WordQuery query;
    query.matchCase = option("match-case");
    query.wholeWord = option("whole-word");
    // The words become one text with single spaces: search big storm searches "big storm".
    const QString words = a_.rest.join(u' ');
    // Without --match-case the text is upper-cased before EntrySearch gets it.
    query.word = query.matchCase ? words : words.toUpper();
    query.fields = SearchFields(number(), value("fields"));
    // The whole part unless a folder is named; then --subfolders reaches below it.
    query.searchIn = PathParts(value("folder")).join(u'\\');
    // Searching the whole part always takes in every folder; below a named folder only with
    // --subfolders.
    query.subfolders = query.searchIn.isEmpty() || option("subfolders");
    WordResult result = EntrySearch(db_, number()).findWords(query);
    if (result.outcome == WordResult::NoSuchFolder)
        Fail(QStringLiteral("no folder '%1'").arg(value("folder")));
    return std::move(result.rows);
}

int Session::search() {
    const std::vector<FoundRow> found = option("sql") ? findWhere() : findWords();
    const QStringList keys = shownKeys();
    const QString type = entryType();
    const bool json = option("json");
    QJsonArray rows;
    for (const FoundRow& row : found) {
        // Paths come back with backslashes and are printed with slashes, as the user wrote them.
        const QString path = QString(row.path).replace(u'\\', u'/');
        const QString kind = row.folder ? QStringLiteral("folder") : type;
        // Folder rows get no columns; entries get one per shown key.
        const qsizetype shown = row.folder ? 0 : keys.size();
        if (json) {
            QJsonObject object{{QStringLiteral("type"), kind},
                               {QStringLiteral("index"), row.index},
                               {QStringLiteral("name"), row.name},
                               {QStringLiteral("path"), path}};
            for (qsizetype c = 0; c < shown; ++c)
                object.insert(keys[c], row.columns.value(c));
            rows.append(object);
        } else {
            QStringList line{kind, QString::number(row.index), path};
            for (qsizetype c = 0; c < shown; ++c)
                line << row.columns.value(c);
            writeLine(line);
        }
    }
    if (json)
        writeJson(rows);
    // No hit gives status 1, so a script can tell an empty result from a found one.
    return found.empty() ? 1 : 0;
}

int Session::mkdir() {
    // A path of only slashes has no parts and is refused like a missing one.
    if (a_.rest.size() != 1 || PathParts(a_.rest[0]).isEmpty())
        Fail(QStringLiteral("mkdir takes one folder path"), 2);
    const bool parents = option("parents");
    // An existing folder is an error unless --parents, as with mkdir -p.
    const FolderWalk existing = walk(a_.rest[0], MakeFolders::None);
    if (existing.outcome == FolderWalk::Outcome::Found) {
        if (parents)
            return 0;
        Fail(QStringLiteral("folder '%1' exists already").arg(PathParts(a_.rest[0]).join(u'/')));
    }
    // A protected folder or a too-long name on the way ends here through reached's failure.
    if (existing.outcome != FolderWalk::Outcome::Missing)
        reached(existing, MakeFolders::None);
    // With --parents every missing folder is made; without it only the last one, so a missing
    // parent fails with the --parents hint.
    folder(a_.rest[0], parents ? MakeFolders::All : MakeFolders::Last);
    return 0;
}

int Session::add() {
    if (a_.rest.size() != 1 ||
        (a_.rest[0] != QLatin1String("site") && a_.rest[0] != QLatin1String("contact")))
        Fail(QStringLiteral("add site or add contact"), 2);
    const bool site = a_.rest[0] == QLatin1String("site");
    // add site needs --part sites and add contact needs --part mail; a mismatch is a usage error.
    if (site != (a_.part == Part::Sites))
        Fail(site ? QStringLiteral("sites belong to --part sites")
                  : QStringLiteral("contacts belong to --part mail"),
             2);
    const QString name = value("name").trimmed();
    if (name.isEmpty())
        Fail(QStringLiteral("add needs --name"), 2);
    if (site && value("url").trimmed().isEmpty())
        Fail(QStringLiteral("a site needs --url"), 2);
    // Each column has its option of the same name in small letters.
    const TableNo table = site ? tblSites : tblEmails;
    const QStringList columns =
        site
            ? QStringList{QStringLiteral("URL"), QStringLiteral("Owner"), QStringLiteral("Comment")}
            : QStringList{QStringLiteral("Email"),    QStringLiteral("Company"),
                          QStringLiteral("Address"),  QStringLiteral("Birthday"),
                          QStringLiteral("Homepage"), QStringLiteral("Telephone"),
                          QStringLiteral("Fax"),      QStringLiteral("Comment")};
    // The name is checked against the size of the table's Name column; "longer" counts characters.
    const int nameSize = FieldSize(table, QStringLiteral("Name"));
    if (name.size() > nameSize)
        Fail(QStringLiteral("the name is longer than %1 characters").arg(nameSize));
    QStringList given;
    QStringList values;
    for (const QString& column : columns) {
        const QString optionName = column.toLower();
        const QString text = value(optionName);
        // An option that is not given leaves its column out of the insert.
        if (text.isEmpty())
            continue;
        const int size = FieldSize(table, column);
        // A size of 0 or less is never checked against the text.
        if (size > 0 && text.size() > size)
            Fail(QStringLiteral("--%1 is longer than %2 characters").arg(optionName).arg(size));
        // given and values stay in the same order, column by column.
        given << column;
        values << text;
    }
    // Folders are made only for an entry that fits.
    const MakeFolders make = option("parents") ? MakeFolders::All : MakeFolders::None;
    // The folder is reached only now, after every check on the entry, and AddEntry's result goes
    // to standard output.
    io_.out << AddEntry(db_, t_, folder(value("folder"), make), name, given, values) << Qt::endl;
    return 0;
}

void Session::checkExportFormat(const QString& format) const {
    // db exports both parts; these four write sites only and vcard writes contacts only, so
    // --format html --part mail is a usage error.
    const QStringList sitesOnly{QStringLiteral("text"), QStringLiteral("html"),
                                QStringLiteral("shortcuts"), QStringLiteral("bookmarks")};
    const bool vcard = format == QLatin1String("vcard");
    if (format != QLatin1String("db") && !vcard && !sitesOnly.contains(format))
        Fail(QStringLiteral("--format is db, text, html, shortcuts, bookmarks or vcard"), 2);
    if (sitesOnly.contains(format) && a_.part != Part::Sites)
        Fail(QStringLiteral("--format %1 writes sites (--part sites)").arg(format), 2);
    if (vcard && a_.part != Part::Mails)
        Fail(QStringLiteral("--format vcard writes contacts (--part mail)"), 2);
}

ExportSelection Session::exportSelection() {
    // A --folder with no path parts, such as "/", exports the whole part.
    if (option("folder") && !PathParts(value("folder")).isEmpty()) {
        ExportSelection selection;
        selection.folders << folder(value("folder"));
        return selection;
    }
    return WholePartSelection(db_, number());
}

int Session::exportFile() {
    if (a_.rest.size() != 1)
        Fail(QStringLiteral("export takes one output file (a folder for shortcuts)"), 2);
    const QString format = value("format");
    const QString out = a_.rest[0];
    checkExportFormat(format);
    const ExportSelection selection = exportSelection();
    // An empty selection fails before any output file is written.
    if (selection.isEmpty())
        Fail(QStringLiteral("nothing to export"));

    // The window's settings give the page its look and the texts their language.
    Texts texts;
    CliPrompter prompter(io_.err);
    CliTerminator terminator;
    // The reporter looks texts up in the local texts object, which must outlive it; both live to
    // the end of this method.
    ErrorReporter reporter(prompter, terminator, [&texts](int id) { return texts.lookup(id); });
    texts.attach(reporter);
    CIni ini(dataFolder_, texts, reporter);
    // The settings are read so the page's look and the language of its headings follow the
    // window's settings.
    ini.Read();
    texts.setLanguage(ini.Language());
    const ExportTexts words{VersionText(), texts.ResString(kTextListHeading),
                            texts.ResString(kTextHtmlTitle), QString()};

    EntryExport writer(db_, number(), gate());
    if (format == QLatin1String("db")) {
        // The export database is written with the key that opened this one.
        writer.writeDatabase(selection, out, keys_->key());
    } else if (format == QLatin1String("text")) {
        writer.writeText(selection, out, words);
    } else if (format == QLatin1String("html")) {
        writer.writeHtml(selection, out, HtmlLookFromSettings(ini), words);
    } else if (format == QLatin1String("vcard")) {
        writer.writeVCards(selection, out);
    } else if (format == QLatin1String("bookmarks")) {
        writer.writeBookmarks(selection, out);
    } else {
        // The only format left here is shortcuts, and they go into a folder that must already
        // exist.
        if (!QFileInfo(out).isDir())
            Fail(QStringLiteral("%1 is no folder; shortcuts go into an existing folder").arg(out));
        writer.writeShortcuts(selection, out);
    }
    noteHidden();
    return 0;
}

int Session::importFiles() {
    if (a_.rest.isEmpty())
        Fail(QStringLiteral("import needs at least one file"), 2);
    // The target folder is found once, before any file is read.
    const qint64 target = folder(value("folder"));
    EntryImport reader(db_);
    int failed = 0;
    QStringList report;
    for (const QString& file : a_.rest) {
        OperationResult result;
        EntryImport::Outcome outcome;
        // A missing file is counted and the loop goes on, so every missing file is reported before
        // the command stops.
        if (!QFileInfo(file).isFile()) {
            io_.err << "merkwerk-cli: no file " << file << Qt::endl;
            ++failed;
            continue;
        }
        const QString suffix = QFileInfo(file).suffix().toLower();
        // A file of the wrong part throws a usage error and ends the whole command with status 2,
        // before anything is committed.
        const auto need = [&](Part part, const char* what) {
            if (a_.part != part)
                Fail(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(what),
                                                   part == Part::Sites
                                                       ? QStringLiteral("--part sites")
                                                       : QStringLiteral("--part mail")),
                     2);
        };
        int skipped = 0;
        if (suffix == QLatin1String("url")) {
            need(Part::Sites, "shortcuts hold sites");
            outcome = reader.importShortcut(file, target, result);
        } else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
            need(Part::Sites, "bookmark files hold sites");
            outcome = reader.importBookmarks(file, target, result, skipped);
        } else if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard")) {
            need(Part::Mails, "vCards hold contacts");
            outcome = reader.importVCards(file, target, result, skipped);
        } else {
            // Any other suffix is read as an export database, opened with the current key.
            outcome = reader.importDatabase(file, number(), target, keys_->key(), result, skipped);
        }
        if (outcome != EntryImport::Outcome::Imported) {
            const char* why = "is no export database of this part (or has another password)";
            if (outcome == EntryImport::Outcome::NotAShortcut)
                why = "holds no URL";
            else if (outcome == EntryImport::Outcome::NotReadable)
                why = "cannot be read";
            else if (outcome == EntryImport::Outcome::NothingFound)
                why = "holds nothing to import";
            io_.err << "merkwerk-cli: " << file << ' ' << why << Qt::endl;
            ++failed;
            continue;
        }
        // For example "a.vcf: 3 imported, 1 left out".
        QString line = file + QStringLiteral(": %1 imported").arg(result.created.size());
        if (skipped > 0)
            line += QStringLiteral(", %1 left out (no address, an address beginning with '-', a "
                                   "javascript: or data: link, or a folder deeper than 200 "
                                   "levels)")
                        .arg(skipped);
        report << line;
    }
    // One file that cannot be read keeps the others out too: the command is one change.
    if (failed > 0) {
        // Status 1 makes run skip the commit, so files read earlier in the loop are not kept
        // either.
        io_.err << "merkwerk-cli: nothing imported" << Qt::endl;
        return 1;
    }
    // The report is printed only when every file went in.
    for (const QString& line : report)
        io_.out << line << '\n';
    io_.out.flush();
    return 0;
}

int Session::check() {
    int problems = 0;
    // Each integrity message counts one problem, and each part with unreachable rows counts one
    // more.
    for (const QString& fault : IntegrityFaults(db_)) {
        io_.out << "integrity: " << fault << '\n';
        ++problems;
    }
    struct PartCheck {
        const char* label;
        TableNo folders;
        TableNo entries;
    };
    for (const PartCheck& part : {PartCheck{"sites", tblSiteFolders, tblSites},
                                  PartCheck{"mail", tblEmailFolders, tblEmails}}) {
        const PartHealth health = CheckPart(db_, part.folders, part.entries);
        // Prints, for example, "sites: 4 folders, 12 entries" for each part.
        io_.out << part.label << ": " << health.folders << " folders, " << health.entries
                << " entries";
        if (!health.sound()) {
            io_.out << "; unreachable: " << health.lostFolders << " folders, " << health.lostEntries
                    << " entries";
            ++problems;
        }
        io_.out << '\n';
    }
    io_.out << (problems == 0 ? "ok" : "problems found") << Qt::endl;
    // Any problem gives status 1.
    return problems == 0 ? 0 : 1;
}

void Session::checkKeyOptions(bool builtIn, bool remember) const {
    // Both checks run before any password is asked, so a wrong combination changes nothing.
    if (builtIn && remember)
        Fail(QStringLiteral("--remember keeps a master password; the built-in key is public"), 2);
    if (remember && !keyring_.available())
        Fail(QStringLiteral("--remember needs the desktop keyring, and there is none here (no "
                            "desktop session); nothing changed"));
}

QString Session::newKey(bool builtIn) {
    // The built-in key needs no question.
    if (builtIn)
        return BuiltInKey();
    const std::optional<QString> first = io_.askSecret(QStringLiteral("New master password: "));
    // nullopt means there was no terminal to ask on.
    if (!first)
        Fail(QStringLiteral("the new master password is asked on a terminal, and there is none "
                            "(--builtin-key needs no question); nothing changed"));
    const std::optional<QString> second = io_.askSecret(QStringLiteral("Once more: "));
    // A missing second answer and a different one fail alike; the empty-password check comes only
    // after the two agree.
    if (!second || *first != *second)
        Fail(QStringLiteral("the two passwords differ; nothing changed"));
    if (first->isEmpty())
        Fail(QStringLiteral("the password must not be empty; nothing changed"));
    return *first;
}

int Session::settleKeyring(const QString& key, bool remember) {
    if (remember) {
        // An empty reason means the keyring took the key.
        const QString why = keyring_.remember(keys_->folder(), key);
        if (!why.isEmpty()) {
            io_.err << "merkwerk-cli: the key was not remembered in the desktop keyring: " << why
                    << Qt::endl;
            return 1;
        }
        io_.out << "The desktop keyring remembers it for " << keys_->folder() << '.' << Qt::endl;
        return 0;
    }
    // A key remembered before would no longer open the file, or open an older copy of it.
    if (!keyring_.available()) {
        io_.err << "merkwerk-cli: there is no desktop keyring here; if it remembers the old key, "
                   "run merkwerk-cli forget-key in the desktop session"
                << Qt::endl;
        return 0;
    }
    // Without --remember the old key of this folder is removed, so the keyring never holds a key
    // that no longer fits.
    const QString why = keyring_.forget(keys_->folder());
    if (!why.isEmpty()) {
        io_.err << "merkwerk-cli: the desktop keyring still holds the old key of this folder ("
                << why << "); remove it with merkwerk-cli forget-key" << Qt::endl;
        return 1;
    }
    return 0;
}

int Session::init() {
    if (!a_.rest.isEmpty())
        Fail(QStringLiteral("init takes no arguments"), 2);
    const bool builtIn = option("builtin-key");
    const bool remember = option("remember");
    checkKeyOptions(builtIn, remember);
    // The folder as merkwerk makes it, and the lock before the look: two inits make one file.
    if (const int error = CreateDataFolder(dataFolder_))
        Fail(QStringLiteral("the data folder %1 cannot be made: %2")
                 .arg(dataFolder_, qt_error_string(error)));
    RestrictDataFolder(dataFolder_);
    lockFolder();
    const QFileInfo existing(databasePath_);
    // A broken link reports exists() false, so links are checked too, and init never writes
    // through one.
    if (existing.exists() || existing.isSymLink())
        Fail(QStringLiteral("%1 exists already; nothing changed (rekey gives it a new key)")
                 .arg(databasePath_));
    // MERKWERK_DB_PASSWORD takes the place of the typed password unless --builtin-key is given.
    const bool fromEnvironment = !builtIn && !environmentKey_.isEmpty();
    const QString key = fromEnvironment ? environmentKey_ : newKey(builtIn);
    keys_ = std::make_unique<DatabaseKeys>(keyring_, dataFolder_, environmentKey_, BuiltInKey());

    // The tables exactly as the window makes them on its first start.
    Texts texts;
    CliPrompter prompter(io_.err);
    CliTerminator terminator;
    ErrorReporter reporter(prompter, terminator, [&texts](int id) { return texts.lookup(id); });
    texts.attach(reporter);
    bool made = false;
    // Any exception on the way removes the half-made file before it goes on to RunCli.
    try {
        ProgramDatabase database(reporter, dataFolder_, key);
        database.CreateDB();
        // Made only when the database is open and holds the program's tables.
        made = database.isOpen() && HoldsProgramTables(database.connection());
    } catch (...) {
        QFile::remove(databasePath_);
        throw;
    }
    if (!made) {
        // Half a database is none: the next init or start makes it whole.
        QFile::remove(databasePath_);
        Fail(QStringLiteral("%1 could not be made; nothing is left of it").arg(databasePath_));
    }
    // The key's source follows the same choice as above: built-in, environment or typed.
    keys_->adopt(key, builtIn           ? KeySource::BuiltIn
                      : fromEnvironment ? KeySource::Environment
                                        : KeySource::Typed);
    io_.out << "Made " << databasePath_
            << (builtIn ? ", locked with the public built-in key."
                        : ", locked with its master password.")
            << Qt::endl;
    // Without --remember init leaves the keyring alone, unlike rekey, which then forgets the old
    // key.
    return remember ? settleKeyring(key, true) : 0;
}

int Session::rekey() {
    const bool builtIn = option("builtin-key");
    const bool remember = option("remember");
    checkKeyOptions(builtIn, remember);
    const QString key = newKey(builtIn);
    // The database is already open under the old key; RekeyDatabase gets it, its path and the new
    // key.
    const RekeyResult result = RekeyDatabase(db_, databasePath_, key);
    switch (result.outcome) {
    case RekeyResult::Outcome::Done:
        break;
    case RekeyResult::Outcome::NoRoom:
        // Every outcome but Done fails, and each message says the file kept its old key.
        Fail(QStringLiteral("no room for the re-encrypted copy beside %1; nothing changed")
                 .arg(databasePath_));
    case RekeyResult::Outcome::CopyFailed:
        Fail(QStringLiteral("the copy under the new password failed (%1); nothing changed")
                 .arg(result.reason));
    case RekeyResult::Outcome::CopyDoesNotOpen:
        Fail(QStringLiteral("the copy under the new password does not open; nothing changed"));
    case RekeyResult::Outcome::NotReplaced:
        Fail(QStringLiteral("the re-encrypted copy could not replace %1; nothing changed")
                 .arg(databasePath_));
    }
    keys_->adopt(key, builtIn ? KeySource::BuiltIn : KeySource::Typed);
    if (builtIn)
        io_.out << "The database is locked with the public built-in key again." << Qt::endl;
    else
        io_.out << "The database has a new master password. merkwerk and merkwerk-cli ask for it, "
                   "or take it from MERKWERK_DB_PASSWORD or the desktop keyring."
                << Qt::endl;
    // rekey without --remember removes the old key from the keyring.
    return settleKeyring(key, remember);
}

int Session::rememberKey() {
    if (!a_.rest.isEmpty())
        Fail(QStringLiteral("remember-key takes no arguments"), 2);
    // Opening proved the key; only a master password is worth remembering.
    if (keys_->usesBuiltInKey())
        Fail(QStringLiteral("the database is locked with the public built-in key, which needs no "
                            "remembering (merkwerk-cli rekey gives it a master password)"));
    if (!keyring_.available())
        Fail(QStringLiteral("there is no desktop keyring here (no desktop session)"));
    db_.close(); // the keyring may take its time; the file is free meanwhile
    return settleKeyring(keys_->key(), true);
}

int Session::forgetKey() {
    if (!a_.rest.isEmpty())
        Fail(QStringLiteral("forget-key takes no arguments"), 2);
    if (!keyring_.available())
        Fail(QStringLiteral("there is no desktop keyring here (no desktop session)"));
    const QString why = keyring_.forget(keys_->folder());
    // Fails unless the keyring reports no reason; it runs without opening the database.
    if (!why.isEmpty())
        Fail(QStringLiteral("the desktop keyring did not forget the key: %1").arg(why));
    io_.out << "The desktop keyring holds no key for " << keys_->folder() << '.' << Qt::endl;
    return 0;
}

QString Session::holder() const {
    // The window's own lock file, tried without waiting; the second lock object is released when
    // it goes out of scope at return.
    QLockFile window(dataFolder_ + QStringLiteral("/.merkwerk.lock"));
    window.setStaleLockTime(0);
    // Held by another process means the window has the database; a free or unreadable lock leaves
    // "another program".
    if (!window.tryLock(0) && window.error() == QLockFile::LockFailedError)
        return QStringLiteral("merkwerk");
    return QStringLiteral("another program");
}

} // namespace

QStringList CliCommands() {
    // The command names in the order of the table.
    QStringList names;
    for (const Command& command : Session::commands())
        names << QString::fromLatin1(command.name);
    return names;
}

int RunCli(const QStringList& arguments, CliIo& io) {
    try {
        Args a;
        Parse(arguments, a);
        // --help and --version are answered before any command is looked for.
        if (a.parser.isSet(QStringLiteral("help"))) {
            io.out << kUsage;
            return 0;
        }
        if (a.parser.isSet(QStringLiteral("version"))) {
            // The version text is pasted into the literal, so it must be a string literal.
            io.out << "merkwerk-cli " SUITE_VERSION << Qt::endl;
            return 0;
        }
        if (a.command.isEmpty())
            Fail(QStringLiteral("a command is missing (merkwerk-cli --help lists them)"), 2);
        const Command* command = FindCommand(a.command);
        if (!command)
            Fail(QStringLiteral("unknown command '%1' (merkwerk-cli --help lists them)")
                     .arg(a.command),
                 2);
        // The session lives inside the try, so a Failure unwinds it, and the lock file is released
        // as cliLock_ is destroyed.
        Session session(io, a, *command);
        session.open();
        return session.run();
    } catch (const Failure& f) {
        io.err << "merkwerk-cli: " << f.message << Qt::endl;
        // Each failure becomes one line on the error stream, with the status the Failure carries.
        return f.status;
    } catch (const Error& e) {
        io.err << "merkwerk-cli: " << e.description() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        io.err << "merkwerk-cli: " << e.what() << Qt::endl;
        return 1;
    }
}

} // namespace mw
