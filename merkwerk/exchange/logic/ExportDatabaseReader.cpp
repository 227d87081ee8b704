#include "ExportDatabaseReader.h"

#include "EntryImport.h"
#include "ExchangeColumns.h"
#include "SafeDir.h"
#include "core/CoreDumps.h"
#include "database/Connection.h"
#include "database/DatabaseKeys.h"
#include "database/Statement.h"
#include "database/TableCatalog.h"
#include "database/TableDefinition.h"

#include <QDataStream>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mw {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<qint64> timeLimit{30000};

constexpr quint32 kMagic = 0x4d57'5244; // "MWRD"
constexpr int kNotAnExport = 3;

// The child sends little more than the file holds: texts as UTF-16 (twice their UTF-8
// at most) and a few numbers a row. More than this is no answer of ours.
qint64 mostBytesFor(const QString& path) {
    return 4 * QFileInfo(path).size() + 64 * 1024 * 1024;
}

void readTable(Connection& file, const QString& table, const QString& link,
               const QStringList& columns, QDataStream& out) {
    QString sql = QStringLiteral("SELECT \"Index\", ") + TableCatalog::QuoteName(link) +
                  QStringLiteral(", \"Name\"");
    for (const QString& column : columns)
        sql += QStringLiteral(", ") + TableCatalog::QuoteName(column);
    sql += QStringLiteral(" FROM ") + TableCatalog::QuoteName(table) +
           QStringLiteral(" ORDER BY \"Index\"");
    Statement s(file.handle(), sql);
    while (s.step()) {
        out << quint8(1) << s.int64(0) << s.int64(1) << s.text(2);
        for (int i = 0; i < columns.size(); ++i) {
            const bool null = s.isNull(3 + i);
            out << null;
            if (!null)
                out << s.text(3 + i);
        }
    }
    out << quint8(0);
}

// The child's whole work; what it found goes to fd as one message.
QByteArray rowsOf(const QString& path, int part, const QString& password, bool& ok) {
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << kMagic;
    Connection file;
    // The database's own key, then the built-in one (every export made under it, also
    // before the database had a key of its own), then none.
    ok = (file.openForReading(path, password) == Connection::OpenResult::Ok ||
          (password != BuiltInKey() &&
           file.openForReading(path, BuiltInKey()) == Connection::OpenResult::Ok) ||
          file.openForReading(path, QString()) == Connection::OpenResult::Ok) &&
         Check_IDB(file, part);
    if (!ok)
        return {};
    const ExchangeColumns& c = ExchangeColumns::of(part);
    const Schema schema = BuildSchema();
    const bool mail = part == 2;
    readTable(file, schema[mail ? tblEmailFolders : tblSiteFolders].Name, QStringLiteral("Parent"),
              c.folder, out);
    readTable(file, schema[mail ? tblEmails : tblSites].Name, QStringLiteral("Folder"), c.entry,
              out);
    return message;
}

[[noreturn]] void serve(int fd, const QString& path, int part, const QString& password) {
    // The child holds the key and reads a hostile file: it must leave no core behind.
    ForbidCoreDumps();
    // A crash here ends the child as it is; a handler of the parent's (a crash report)
    // has nothing to do in it.
    for (const int fatal : {SIGSEGV, SIGFPE, SIGBUS, SIGILL, SIGABRT, SIGSYS})
        std::signal(fatal, SIG_DFL);
    bool ok = false;
    int status = kNotAnExport;
    try {
        const QByteArray message = rowsOf(path, part, password, ok);
        if (ok)
            status = WriteAll(fd, message) ? 0 : 1;
    } catch (...) {
        status = 1;
    }
    // No destructor, atexit handler or buffer of the parent's runs here.
    ::_exit(status);
}

// Everything the child writes, until it closes its end, the time is up or it writes
// more than an answer can be.
std::optional<QByteArray> collect(int fd, Clock::time_point deadline, qint64 mostBytes) {
    QByteArray received;
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<qint64>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR)
            return std::nullopt;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return received;
        received.append(buffer, n);
        if (received.size() > mostBytes)
            return std::nullopt;
    }
}

bool exitedWell(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool parseTable(QDataStream& in, int columns, std::vector<ForeignRow>& rows) {
    for (;;) {
        quint8 more = 0;
        in >> more;
        if (in.status() != QDataStream::Ok || more > 1)
            return false;
        if (!more)
            return true;
        ForeignRow row;
        in >> row.index >> row.link >> row.name;
        for (int i = 0; i < columns; ++i) {
            bool null = true;
            in >> null;
            QString text;
            if (!null)
                in >> text;
            row.values << (null ? QVariant() : QVariant(text));
        }
        if (in.status() != QDataStream::Ok)
            return false;
        rows.push_back(std::move(row));
    }
}

std::optional<ForeignRows> parse(const QByteArray& message, int part) {
    QDataStream in(message);
    quint32 magic = 0;
    in >> magic;
    if (magic != kMagic)
        return std::nullopt;
    const ExchangeColumns& c = ExchangeColumns::of(part);
    ForeignRows rows;
    if (!parseTable(in, int(c.folder.size()), rows.folders) ||
        !parseTable(in, int(c.entry.size()), rows.entries) || !in.atEnd())
        return std::nullopt;
    return rows;
}

} // namespace

std::chrono::milliseconds ExportReadTimeLimit() {
    return std::chrono::milliseconds(timeLimit.load());
}

void SetExportReadTimeLimit(std::chrono::milliseconds limit) {
    timeLimit.store(limit.count());
}

std::optional<ForeignRows> ReadExportDatabase(const QString& path, int part,
                                              const QString& password) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    const Clock::time_point deadline = Clock::now() + ExportReadTimeLimit();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(ends[0]);
        serve(ends[1], path, part, password);
    }
    ::close(ends[1]);
    const std::optional<QByteArray> message = collect(ends[0], deadline, mostBytesFor(path));
    ::close(ends[0]);
    if (!message)
        ::kill(child, SIGKILL);
    if (!exitedWell(child) || !message)
        return std::nullopt;
    return parse(*message, part);
}

} // namespace mw
