// Runs a large paste or delete on a database and stops in the middle of it, so that
// the crash test can kill it there: crash_child <file> <password> copy|delete <folder>
#include "database/Connection.h"
#include "operations/EntryDeletion.h"
#include "operations/EntryPaste.h"

#include <QString>
#include <cstdio>
#include <unistd.h>

using namespace mw;

namespace {

// Prints where it is and waits to be killed.
void stopAt(int rows, int middle) {
    if (rows != middle)
        return;
    std::puts("middle");
    std::fflush(stdout);
    for (;;)
        pause();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5)
        return 2;
    Connection db;
    if (db.open(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), false) !=
        Connection::OpenResult::Ok)
        return 3;
    // A small page cache makes the half-done change reach the file itself.
    db.execute(QStringLiteral("PRAGMA cache_size = 10"));
    const QString operation = QString::fromLatin1(argv[3]);
    const qint64 folder = QString::fromLatin1(argv[4]).toLongLong();
    const int middle =
        int(db.scalar(QStringLiteral("SELECT count(*) FROM Sites WHERE Folder = ?"), {folder})
                .toLongLong() /
            2);
    if (operation == QLatin1String("copy")) {
        EntryPaste paste(db, 1);
        paste.setStepHook([middle](int rows) { stopAt(rows, middle); });
        paste.run({folder}, {}, 0, EntryPaste::Copy);
    } else {
        EntryDeletion deletion(db, 1, [](const QString&, const QString&, int) { return true; });
        deletion.addFolder(folder);
        deletion.setStepHook([middle](int rows) { stopAt(rows, middle); });
        deletion.execute();
    }
    return 1; // it should never get here
}
