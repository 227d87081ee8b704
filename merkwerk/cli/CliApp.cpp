#include "CliApp.h"

#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "core/ProgramPaths.h"
#include "database/Connection.h"
#include "database/ProgramDatabase.h"
#include "database/Statement.h"
#include "database/Transaction.h"
#include "exchange/logic/EntryExport.h"
#include "exchange/logic/EntryImport.h"
#include "operations/PartTables.h"
#include "platform/Prompter.h"
#include "platform/Terminator.h"
#include "search/logic/EntrySearch.h"
#include "settings/CIni.h"
#include "texts/Texts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryFile>
#include <QTextStream>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mw {

namespace {

constexpr int kSites = 1;
constexpr int kMails = 2;
constexpr int kTextListHeading = 64;
constexpr int kTextHtmlTitle = 65;
// How long a command waits for another merkwerk-cli on the same database, in ms.
constexpr int kWaitForOtherCli = 5000;

// A command that cannot go on: its message and exit status.
struct Failure {
    QString message;
    int status = 1;
};

[[noreturn]] void Fail(const QString& message, int status = 1) {
    throw Failure{message, status};
}

// The settings file reports through the prompter: here its words go to the error stream
// and every question is answered no.
class CliPrompter : public Prompter {
public:
    explicit CliPrompter(QTextStream& err) : err_(err) {}
    MsgAnswer messageBox(const QString& text, const QString&, MsgIcon, MsgButtons) override {
        err_ << "merkwerk-cli: " << text << Qt::endl;
        return MsgAnswer::No;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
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
        Fail(QStringLiteral("stopped after an error"), code == 0 ? 1 : code);
    }
};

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
  rekey                         changes the database password (asked twice)

Folders are written as paths from the top, e.g. "News/Weather".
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
    QCommandLineParser parser;
    QString command;
    QStringList rest;
    int part = kSites;
};

QCommandLineOption Opt(const char* name, const char* valueName = nullptr) {
    return valueName ? QCommandLineOption(QString::fromLatin1(name), QString(),
                                          QString::fromLatin1(valueName))
                     : QCommandLineOption(QString::fromLatin1(name));
}

void Parse(const QStringList& arguments, Args& a) {
    QCommandLineParser& p = a.parser;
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
                  QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
                  QCommandLineOption(QStringList{QStringLiteral("v"), QStringLiteral("version")})});
    if (!p.parse(QStringList{QStringLiteral("merkwerk-cli")} + arguments))
        Fail(p.errorText(), 2);
    const QStringList positional = p.positionalArguments();
    a.command = positional.value(0);
    a.rest = positional.mid(1);
    const QString part = p.value(QStringLiteral("part"));
    if (part == QLatin1String("mail") || part == QLatin1String("contacts"))
        a.part = kMails;
    else if (!part.isEmpty() && part != QLatin1String("sites"))
        Fail(QStringLiteral("--part is sites or mail, not '%1'").arg(part), 2);
}

QStringList PathParts(const QString& path) {
    return path.split(u'/', Qt::SkipEmptyParts);
}

// One run on an open database.
class Session {
public:
    Session(CliIo& io, Args& a) : io_(io), a_(a), t_(PartTables::of(a.part)) {}

    void open();
    int run();

private:
    bool option(const char* name) const { return a_.parser.isSet(QString::fromLatin1(name)); }
    QString value(const char* name) const { return a_.parser.value(QString::fromLatin1(name)); }

    // Protected rows open with the one password the user gives, asked at most once.
    bool grant(const QString& stored);
    PasswordGate gate() {
        return [this](const QString& stored, const QString&, int) { return grant(stored); };
    }
    struct FolderRef {
        qint64 index = 0;
        QString name;
    };
    // The folder a path names; with create, missing folders are made (all of them with
    // parents, else only the last).
    qint64 folder(const QString& path, bool create = false, bool parents = false);
    QString tableName(bool folders) const { return folders ? t_.folders : t_.entries; }

    int ls();
    int search();
    int mkdir();
    int add();
    int exportFile();
    int importFiles();
    int check();
    int rekey();
    // Commands that change nothing open the file only to read.
    bool readsOnly() const;
    // Who holds the database when it is locked.
    QString holder() const;
    void noteHidden();
    // Text rows go out as they come; JSON is gathered into one array.
    void writeLine(const QStringList& cells);
    void writeJson(const QJsonArray& rows);

    CliIo& io_;
    Args& a_;
    const PartTables& t_;
    QString dataFolder_;
    QString databasePath_;
    std::unique_ptr<QLockFile> cliLock_;
    Connection db_;
    std::optional<QString> password_;
    bool passwordTried_ = false;
    int hidden_ = 0;
};

void Session::open() {
    QStringList forFolder{QStringLiteral("merkwerk-cli")};
    if (option("data-dir")) {
        if (value("data-dir").isEmpty())
            Fail(QStringLiteral("--data-dir needs a folder"), 2);
        forFolder << QStringLiteral("--data-dir") << value("data-dir");
    }
    dataFolder_ = ResolveDataFolder(forFolder);
    if (dataFolder_.isEmpty())
        Fail(QStringLiteral("no data folder: give one with --data-dir"), 2);
    databasePath_ = ProgramFilePath(dataFolder_, QStringLiteral("Data.DB"));
    if (!QFileInfo(databasePath_).isFile())
        Fail(QStringLiteral("no database in %1 (merkwerk makes it on its first start)")
                 .arg(dataFolder_));
    // Two command lines at once take turns: the second waits a few seconds for the first.
    cliLock_ = std::make_unique<QLockFile>(dataFolder_ + QStringLiteral("/.merkwerk-cli.lock"));
    cliLock_->setStaleLockTime(0);
    if (!cliLock_->tryLock(kWaitForOtherCli)) {
        qint64 pid = 0;
        QString host, program;
        cliLock_->getLockInfo(&pid, &host, &program);
        if (cliLock_->error() == QLockFile::LockFailedError)
            Fail(QStringLiteral("the database is in use (another merkwerk-cli, process %1, has it "
                                "open); try again when it has finished")
                     .arg(pid));
        cliLock_.reset(); // a folder we may not write: reading still works
    }
    const Connection::OpenResult opened = readsOnly()
                                              ? db_.openReadOnly(databasePath_, DatabasePassword())
                                              : db_.open(databasePath_, DatabasePassword(), false);
    switch (opened) {
    case Connection::OpenResult::Ok:
        break;
    case Connection::OpenResult::Locked:
        Fail(QStringLiteral("the database is in use (%1 has it open); close it and try again")
                 .arg(holder()));
    case Connection::OpenResult::WrongPassword:
        Fail(QStringLiteral("the database password does not open %1 (MERKWERK_DB_PASSWORD)")
                 .arg(databasePath_));
    default:
        Fail(QStringLiteral("%1 cannot be opened: %2").arg(databasePath_, db_.lastError()));
    }
    const QVariant tables = db_.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                       "('Sites','Site_Folders','Emails','Email_Folders')"));
    if (tables.toInt() != 4)
        Fail(QStringLiteral("%1 is not a merkwerk database").arg(databasePath_));
    RemoveRekeyLeftovers(databasePath_);
    // A command reads each page about once: a small cache reuses its buffers instead of
    // touching fresh memory for every page, which takes longer than the decryption.
    db_.execute(QStringLiteral("PRAGMA cache_size = 500"));
}

bool Session::grant(const QString& stored) {
    if (stored.isEmpty())
        return true;
    if (!passwordTried_) {
        passwordTried_ = true;
        password_ =
            option("password-stdin")
                ? io_.readLine()
                : io_.askSecret(QStringLiteral("Password of protected sites and folders: "));
    }
    if (password_ && *password_ == stored)
        return true;
    ++hidden_;
    return false;
}

void Session::noteHidden() {
    if (hidden_ > 0)
        io_.err << "merkwerk-cli: " << hidden_
                << " protected item(s) left out; give their password with --password-stdin"
                << Qt::endl;
}

qint64 Session::folder(const QString& path, bool create, bool parents) {
    const QStringList parts = PathParts(path);
    qint64 current = 0;
    QString walked;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& name = parts[i];
        walked += (walked.isEmpty() ? QString() : QStringLiteral("/")) + name;
        Statement find(db_.handle(), QStringLiteral("SELECT \"Index\", ") + t_.password +
                                         QStringLiteral(" FROM ") + t_.folders +
                                         QStringLiteral(" WHERE Parent = ? AND Name = ? "
                                                        "ORDER BY \"Index\" LIMIT 1"));
        find.bindAll({current, name});
        if (find.step()) {
            if (!grant(find.text(1)))
                Fail(QStringLiteral("folder '%1' is protected: give its password with "
                                    "--password-stdin")
                         .arg(walked));
            current = find.int64(0);
            continue;
        }
        const bool last = i == parts.size() - 1;
        if (!create || (!last && !parents))
            Fail(QStringLiteral("no folder '%1'%2")
                     .arg(walked, create ? QStringLiteral(" (--parents makes it)") : QString()));
        if (name.size() > t_.folderNameSize)
            Fail(QStringLiteral("the folder name '%1' is longer than %2 characters")
                     .arg(name)
                     .arg(t_.folderNameSize));
        db_.execute(QStringLiteral("INSERT INTO ") + t_.folders +
                        QStringLiteral(" (Parent, Name) VALUES (?, ?)"),
                    {current, name});
        current = db_.lastInsertId();
        io_.out << "made folder " << walked << Qt::endl;
    }
    return current;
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
    io_.out << QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented));
}

// The columns each part shows for an entry.
QStringList EntryColumns(int part) {
    return part == kSites ? QStringList{QStringLiteral("URL"), QStringLiteral("Owner")}
                          : QStringList{QStringLiteral("Email"), QStringLiteral("Company"),
                                        QStringLiteral("Homepage"), QStringLiteral("Telephone"),
                                        QStringLiteral("Birthday")};
}

int Session::ls() {
    if (a_.rest.size() > 1)
        Fail(QStringLiteral("ls takes one folder"), 2);
    const qint64 parent = folder(a_.rest.value(0));
    const bool json = option("json");
    QJsonArray rows;
    const QString order = QStringLiteral(" ORDER BY Name COLLATE ") +
                          QString::fromLatin1(Connection::nameCollation()) +
                          QStringLiteral(", \"Index\"");
    Statement folders(db_.handle(), QStringLiteral("SELECT \"Index\", Name, ") + t_.password +
                                        QStringLiteral(" FROM ") + t_.folders +
                                        QStringLiteral(" WHERE Parent = ?") + order);
    folders.bind(1, parent);
    while (folders.step()) {
        const bool locked = !folders.text(2).isEmpty();
        if (json)
            rows.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("folder")},
                                    {QStringLiteral("index"), folders.int64(0)},
                                    {QStringLiteral("name"), folders.text(1)},
                                    {QStringLiteral("protected"), locked}});
        else
            writeLine({QStringLiteral("folder"), QString::number(folders.int64(0)), folders.text(1),
                       locked ? QStringLiteral("protected") : QString()});
    }
    const QStringList columns = EntryColumns(a_.part);
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    Statement entries(db_.handle(), QStringLiteral("SELECT \"Index\", Name, ") + t_.password +
                                        QStringLiteral(", ") + quoted.join(QStringLiteral(", ")) +
                                        QStringLiteral(" FROM ") + t_.entries +
                                        QStringLiteral(" WHERE Folder = ?") + order);
    entries.bind(1, parent);
    const QString type = a_.part == kSites ? QStringLiteral("site") : QStringLiteral("contact");
    while (entries.step()) {
        if (!grant(entries.text(2)))
            continue;
        if (json) {
            QJsonObject row{{QStringLiteral("type"), type},
                            {QStringLiteral("index"), entries.int64(0)},
                            {QStringLiteral("name"), entries.text(1)}};
            for (qsizetype c = 0; c < columns.size(); ++c)
                row.insert(columns[c].toLower(), entries.text(int(c) + 3));
            rows.append(row);
        } else {
            QStringList line{type, QString::number(entries.int64(0)), entries.text(1)};
            for (qsizetype c = 0; c < columns.size(); ++c)
                line << entries.text(int(c) + 3);
            writeLine(line);
        }
    }
    if (json)
        writeJson(rows);
    noteHidden();
    return 0;
}

// Field names of the search, in the window's numbering.
QList<int> SearchFields(int part, const QString& list) {
    const QStringList names =
        part == kSites ? QStringList{QStringLiteral("name"), QStringLiteral("url"),
                                     QStringLiteral("owner"), QStringLiteral("comment")}
                       : QStringList{QStringLiteral("name"),     QStringLiteral("company"),
                                     QStringLiteral("email"),    QStringLiteral("address"),
                                     QStringLiteral("birthday"), QStringLiteral("telephone"),
                                     QStringLiteral("fax"),      QStringLiteral("homepage"),
                                     QStringLiteral("comment")};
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

int Session::search() {
    EntrySearch search(db_, a_.part);
    std::vector<FoundRow> found;
    if (option("sql")) {
        if (!a_.rest.isEmpty())
            Fail(QStringLiteral("search takes words or --sql, not both"), 2);
        if (value("sql").trimmed().isEmpty())
            Fail(QStringLiteral("the condition is empty"), 2);
        ConditionResult result = search.findWhere(value("sql"));
        if (result.rejectedByBoth())
            Fail(QStringLiteral("the condition was refused: %1").arg(result.refusal()));
        found = std::move(result.rows);
    } else {
        if (a_.rest.isEmpty())
            Fail(QStringLiteral("search needs words or --sql"), 2);
        WordQuery query;
        query.matchCase = option("match-case");
        query.wholeWord = option("whole-word");
        const QString words = a_.rest.join(u' ');
        query.word = query.matchCase ? words : words.toUpper();
        query.fields = SearchFields(a_.part, value("fields"));
        // The whole part unless a folder is named; then --subfolders reaches below it.
        query.searchIn = PathParts(value("folder")).join(u'\\');
        query.subfolders = query.searchIn.isEmpty() || option("subfolders");
        WordResult result = search.findWords(query);
        if (result.outcome == WordResult::NoSuchFolder)
            Fail(QStringLiteral("no folder '%1'").arg(value("folder")));
        found = std::move(result.rows);
    }
    const QStringList columns = EntryColumns(a_.part);
    const QString type = a_.part == kSites ? QStringLiteral("site") : QStringLiteral("contact");
    const bool json = option("json");
    QJsonArray rows;
    for (const FoundRow& row : found) {
        const QString path = QString(row.path).replace(u'\\', u'/');
        const QString kind = row.folder ? QStringLiteral("folder") : type;
        const qsizetype shown = row.folder ? 0 : columns.size();
        if (json) {
            QJsonObject object{{QStringLiteral("type"), kind},
                               {QStringLiteral("index"), row.index},
                               {QStringLiteral("name"), row.name},
                               {QStringLiteral("path"), path}};
            for (qsizetype c = 0; c < shown; ++c)
                object.insert(columns[c].toLower(), row.columns.value(c));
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
    return found.empty() ? 1 : 0;
}

int Session::mkdir() {
    if (a_.rest.size() != 1 || PathParts(a_.rest[0]).isEmpty())
        Fail(QStringLiteral("mkdir takes one folder path"), 2);
    const QStringList parts = PathParts(a_.rest[0]);
    const bool parents = option("parents");
    // An existing folder is an error unless --parents, as with mkdir -p.
    try {
        folder(a_.rest[0]);
        if (parents)
            return 0;
        Fail(QStringLiteral("folder '%1' exists already").arg(parts.join(u'/')));
    } catch (const Failure& f) {
        if (!f.message.startsWith(QLatin1String("no folder")))
            throw;
    }
    folder(a_.rest[0], true, parents);
    return 0;
}

int Session::add() {
    if (a_.rest.size() != 1 ||
        (a_.rest[0] != QLatin1String("site") && a_.rest[0] != QLatin1String("contact")))
        Fail(QStringLiteral("add site or add contact"), 2);
    const bool site = a_.rest[0] == QLatin1String("site");
    if (site != (a_.part == kSites))
        Fail(site ? QStringLiteral("sites belong to --part sites")
                  : QStringLiteral("contacts belong to --part mail"),
             2);
    const QString name = value("name").trimmed();
    if (name.isEmpty())
        Fail(QStringLiteral("add needs --name"), 2);
    if (site && value("url").trimmed().isEmpty())
        Fail(QStringLiteral("a site needs --url"), 2);
    const QStringList fields =
        site
            ? QStringList{QStringLiteral("url"), QStringLiteral("owner"), QStringLiteral("comment")}
            : QStringList{QStringLiteral("email"),    QStringLiteral("company"),
                          QStringLiteral("address"),  QStringLiteral("birthday"),
                          QStringLiteral("homepage"), QStringLiteral("telephone"),
                          QStringLiteral("fax"),      QStringLiteral("comment")};
    const QStringList columns =
        site
            ? QStringList{QStringLiteral("URL"), QStringLiteral("Owner"), QStringLiteral("Comment")}
            : QStringList{QStringLiteral("Email"),    QStringLiteral("Company"),
                          QStringLiteral("Address"),  QStringLiteral("Birthday"),
                          QStringLiteral("Homepage"), QStringLiteral("Telephone"),
                          QStringLiteral("Fax"),      QStringLiteral("Comment")};
    const QList<int> sizes =
        site ? QList<int>{255, 50, 0} : QList<int>{255, 50, 255, 10, 255, 20, 20, 0};
    if (name.size() > t_.entryNameSize)
        Fail(QStringLiteral("the name is longer than %1 characters").arg(t_.entryNameSize));
    QStringList names{QStringLiteral("Folder"), QStringLiteral("Name")};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
    QVariantList values{0, name};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString text = value(fields[i].toLatin1().constData());
        if (text.isEmpty())
            continue;
        if (sizes[i] > 0 && text.size() > sizes[i])
            Fail(QStringLiteral("--%1 is longer than %2 characters").arg(fields[i]).arg(sizes[i]));
        names << QLatin1Char('"') + columns[i] + QLatin1Char('"');
        marks << QStringLiteral("?");
        values << text;
    }
    // Folders are made only for an entry that fits.
    values[0] = folder(value("folder"), option("parents"), option("parents"));
    db_.execute(QStringLiteral("INSERT INTO ") + t_.entries + QStringLiteral(" (") +
                    names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                    marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                values);
    io_.out << db_.lastInsertId() << Qt::endl;
    return 0;
}

int Session::exportFile() {
    if (a_.rest.size() != 1)
        Fail(QStringLiteral("export takes one output file (a folder for shortcuts)"), 2);
    const QString format = value("format");
    const QString out = a_.rest[0];
    const QStringList sitesOnly{QStringLiteral("text"), QStringLiteral("html"),
                                QStringLiteral("shortcuts"), QStringLiteral("bookmarks")};
    const bool vcard = format == QLatin1String("vcard");
    if (format != QLatin1String("db") && !vcard && !sitesOnly.contains(format))
        Fail(QStringLiteral("--format is db, text, html, shortcuts, bookmarks or vcard"), 2);
    if (sitesOnly.contains(format) && a_.part != kSites)
        Fail(QStringLiteral("--format %1 writes sites (--part sites)").arg(format), 2);
    if (vcard && a_.part != kMails)
        Fail(QStringLiteral("--format vcard writes contacts (--part mail)"), 2);

    ExportSelection selection;
    if (option("folder") && !PathParts(value("folder")).isEmpty()) {
        selection.folders << folder(value("folder"));
    } else {
        Statement tops(db_.handle(), QStringLiteral("SELECT \"Index\" FROM ") + t_.folders +
                                         QStringLiteral(" WHERE Parent = 0"));
        while (tops.step())
            selection.folders << tops.int64(0);
        Statement loose(db_.handle(), QStringLiteral("SELECT \"Index\" FROM ") + t_.entries +
                                          QStringLiteral(" WHERE Folder = 0"));
        while (loose.step())
            selection.entries << loose.int64(0);
    }
    if (selection.isEmpty())
        Fail(QStringLiteral("nothing to export"));

    // The window's settings give the page its look and the texts their language.
    Texts texts;
    CliPrompter prompter(io_.err);
    CliTerminator terminator;
    ErrorReporter reporter(prompter, terminator, [&texts](int id) { return texts.lookup(id); });
    texts.attach(reporter);
    CIni ini(dataFolder_, texts, reporter);
    ini.Read();
    texts.setLanguage(ini.Language());
    const ExportTexts words{VersionText(), texts.ResString(kTextListHeading),
                            texts.ResString(kTextHtmlTitle), QString()};

    EntryExport writer(db_, a_.part, gate());
    if (format == QLatin1String("db")) {
        writer.writeDatabase(selection, out, DatabasePassword());
    } else if (format == QLatin1String("text")) {
        writer.writeText(selection, out, words);
    } else if (format == QLatin1String("html")) {
        HtmlLook look;
        for (int i = 1; i <= 2; ++i) {
            look.font[size_t(i)] = ini.Font(i);
            look.fontSize[size_t(i)] = ini.FontSize(i);
            look.bold[size_t(i)] = ini.FontBold(i);
            look.italic[size_t(i)] = ini.FontItalic(i);
            look.strikethrough[size_t(i)] = ini.FontStrikethrough(i);
            look.underlined[size_t(i)] = ini.FontUnderlined(i);
        }
        for (int i = 1; i <= 4; ++i)
            look.color[size_t(i)] = ini.Color(i);
        writer.writeHtml(selection, out, look, words);
    } else if (vcard) {
        writer.writeVCards(selection, out);
    } else if (format == QLatin1String("bookmarks")) {
        writer.writeBookmarks(selection, out);
    } else {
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
    const qint64 target = folder(value("folder"));
    EntryImport reader(db_);
    int failed = 0;
    QStringList report;
    for (const QString& file : a_.rest) {
        OperationResult result;
        EntryImport::Outcome outcome;
        if (!QFileInfo(file).isFile()) {
            io_.err << "merkwerk-cli: no file " << file << Qt::endl;
            ++failed;
            continue;
        }
        const QString suffix = QFileInfo(file).suffix().toLower();
        const auto need = [&](int part, const char* what) {
            if (a_.part != part)
                Fail(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(what),
                                                   part == kSites ? QStringLiteral("--part sites")
                                                                  : QStringLiteral("--part mail")),
                     2);
        };
        int skipped = 0;
        if (suffix == QLatin1String("url")) {
            need(kSites, "shortcuts hold sites");
            outcome = reader.importShortcut(file, target, result);
        } else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
            need(kSites, "bookmark files hold sites");
            outcome = reader.importBookmarks(file, target, result, skipped);
        } else if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard")) {
            need(kMails, "vCards hold contacts");
            outcome = reader.importVCards(file, target, result, skipped);
        } else {
            outcome =
                reader.importDatabase(file, a_.part, target, DatabasePassword(), result, skipped);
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
        io_.err << "merkwerk-cli: nothing imported" << Qt::endl;
        return 1;
    }
    for (const QString& line : report)
        io_.out << line << '\n';
    io_.out.flush();
    return 0;
}

int Session::check() {
    int problems = 0;
    Statement integrity(db_.handle(), QStringLiteral("PRAGMA integrity_check"));
    while (integrity.step()) {
        const QString line = integrity.text(0);
        if (line != QLatin1String("ok")) {
            io_.out << "integrity: " << line << '\n';
            ++problems;
        }
    }
    for (const int part : {kSites, kMails}) {
        const PartTables& t = PartTables::of(part);
        const QString label = part == kSites ? QStringLiteral("sites") : QStringLiteral("mail");
        // Folders whose chain of parents does not end at the top, and entries in them or in
        // no folder at all.
        const QString reachable =
            QStringLiteral("WITH RECURSIVE up(i) AS (SELECT \"Index\" FROM ") + t.folders +
            QStringLiteral(" WHERE Parent = 0 UNION SELECT f.\"Index\" FROM ") + t.folders +
            QStringLiteral(" f JOIN up ON f.Parent = up.i) ");
        const qint64 folders =
            db_.scalar(QStringLiteral("SELECT count(*) FROM ") + t.folders).toLongLong();
        const qint64 entries =
            db_.scalar(QStringLiteral("SELECT count(*) FROM ") + t.entries).toLongLong();
        const qint64 lostFolders =
            db_.scalar(reachable + QStringLiteral("SELECT count(*) FROM ") + t.folders +
                       QStringLiteral(" WHERE \"Index\" NOT IN (SELECT i FROM up)"))
                .toLongLong();
        const qint64 lostEntries =
            db_.scalar(reachable + QStringLiteral("SELECT count(*) FROM ") + t.entries +
                       QStringLiteral(" WHERE Folder <> 0 AND Folder NOT IN (SELECT i FROM up)"))
                .toLongLong();
        io_.out << label << ": " << folders << " folders, " << entries << " entries";
        if (lostFolders + lostEntries > 0) {
            io_.out << "; unreachable: " << lostFolders << " folders, " << lostEntries
                    << " entries";
            ++problems;
        }
        io_.out << '\n';
    }
    io_.out << (problems == 0 ? "ok" : "problems found") << Qt::endl;
    return problems == 0 ? 0 : 1;
}

int Session::rekey() {
    const std::optional<QString> first = io_.askSecret(QStringLiteral("New database password: "));
    if (!first)
        Fail(QStringLiteral("rekey asks for the new password on a terminal"));
    const std::optional<QString> second = io_.askSecret(QStringLiteral("Once more: "));
    if (!second || *first != *second)
        Fail(QStringLiteral("the two passwords differ; nothing changed"));
    if (first->isEmpty())
        Fail(QStringLiteral("the password must not be empty; nothing changed"));
    // A copy under the new key is written beside the file and takes its name in one
    // rename: a crash at any moment leaves the old file whole, or the new one.
    QTemporaryFile copy(databasePath_ + QStringLiteral(".rekey-XXXXXX"));
    if (!copy.open())
        Fail(QStringLiteral("no room for the re-encrypted copy beside %1; nothing changed")
                 .arg(databasePath_));
    copy.close();
    try {
        Statement attach(db_.handle(), QStringLiteral("ATTACH DATABASE ? AS rekeyed KEY ?"));
        attach.bindAll({copy.fileName(), *first});
        attach.step();
        // The copy is thrown away on any failure: it needs no journal on the disk.
        db_.execute(QStringLiteral("PRAGMA rekeyed.journal_mode = MEMORY"));
        db_.scalar(QStringLiteral("SELECT sqlcipher_export('rekeyed')"));
        db_.execute(QStringLiteral("DETACH DATABASE rekeyed"));
    } catch (const Error& e) {
        try {
            db_.execute(QStringLiteral("DETACH DATABASE rekeyed"));
        } catch (const Error&) {
            // not attached, or gone with the failure
        }
        QFile::remove(copy.fileName() + QStringLiteral("-journal"));
        Fail(QStringLiteral("the copy under the new password failed (%1); nothing changed")
                 .arg(e.description()));
    }
    {
        Connection proof;
        if (proof.open(copy.fileName(), *first, false) != Connection::OpenResult::Ok)
            Fail(QStringLiteral("the copy under the new password does not open; nothing changed"));
    }
    const QByteArray copyPath = QFile::encodeName(copy.fileName());
    const QByteArray target = QFile::encodeName(databasePath_);
    const int fd = ::open(copyPath.constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    // Renamed while this process still holds the old file, so that no one writes into it
    // after it has gone.
    if (!synced || ::rename(copyPath.constData(), target.constData()) != 0)
        Fail(QStringLiteral("the re-encrypted copy could not replace %1; nothing changed")
                 .arg(databasePath_));
    copy.setAutoRemove(false);
    if (const int dir =
            ::open(QFile::encodeName(dataFolder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    db_.close();
    io_.out << "The database has a new password. From now on give it to merkwerk and "
               "merkwerk-cli in MERKWERK_DB_PASSWORD."
            << Qt::endl;
    return 0;
}

bool Session::readsOnly() const {
    const QString& c = a_.command;
    return c == QLatin1String("ls") || c == QLatin1String("search") ||
           c == QLatin1String("check") || c == QLatin1String("export");
}

QString Session::holder() const {
    QLockFile window(dataFolder_ + QStringLiteral("/.merkwerk.lock"));
    window.setStaleLockTime(0);
    if (!window.tryLock(0) && window.error() == QLockFile::LockFailedError)
        return QStringLiteral("merkwerk");
    return QStringLiteral("another program");
}

int Session::run() {
    const QString& c = a_.command;
    if (c == QLatin1String("ls"))
        return ls();
    if (c == QLatin1String("search"))
        return search();
    if (c == QLatin1String("export"))
        return exportFile();
    if (c == QLatin1String("check"))
        return check();
    if (c == QLatin1String("rekey"))
        return rekey();
    // A command that changes the file does all of it or nothing: a failure on the way
    // leaves no folder it made before.
    Transaction whole(db_);
    const int status = c == QLatin1String("mkdir") ? mkdir()
                       : c == QLatin1String("add") ? add()
                                                   : importFiles();
    if (status == 0)
        whole.commit();
    return status;
}

const QStringList& Commands() {
    static const QStringList commands{QStringLiteral("ls"),     QStringLiteral("search"),
                                      QStringLiteral("mkdir"),  QStringLiteral("add"),
                                      QStringLiteral("export"), QStringLiteral("import"),
                                      QStringLiteral("check"),  QStringLiteral("rekey")};
    return commands;
}

} // namespace

int RunCli(const QStringList& arguments, CliIo& io) {
    try {
        Args a;
        Parse(arguments, a);
        if (a.parser.isSet(QStringLiteral("help"))) {
            io.out << kUsage;
            return 0;
        }
        if (a.parser.isSet(QStringLiteral("version"))) {
            io.out << "merkwerk-cli " SUITE_VERSION << Qt::endl;
            return 0;
        }
        if (a.command.isEmpty())
            Fail(QStringLiteral("a command is missing (merkwerk-cli --help lists them)"), 2);
        if (!Commands().contains(a.command))
            Fail(QStringLiteral("unknown command '%1' (merkwerk-cli --help lists them)")
                     .arg(a.command),
                 2);
        Session session(io, a);
        session.open();
        return session.run();
    } catch (const Failure& f) {
        io.err << "merkwerk-cli: " << f.message << Qt::endl;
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
