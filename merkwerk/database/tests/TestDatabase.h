#pragma once

#include "core/ErrorReporter.h"
#include "database/ProgramDatabase.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/Fakes.h"

#include <QTemporaryDir>

namespace mw::test {

// Texts stand in as "[id]" (with "###" kept where the real text has it).
inline QString StandInText(int id) {
    switch (id) {
    case 602:
    case 605:
    case 606:
    case 2206:
    case 2207:
        return QStringLiteral("[%1 ###]").arg(id);
    default:
        return QStringLiteral("[%1]").arg(id);
    }
}

// A program folder in a temporary directory with the doubles the database needs.
struct DatabaseFixture {
    QTemporaryDir dir;
    FakePrompter prompter;
    FakeTerminator terminator;
    ErrorReporter reporter{prompter, terminator, StandInText};

    QString folder() const { return dir.path(); }
    QString dbPath() const { return dir.path() + QStringLiteral("/Data.DB"); }
    std::unique_ptr<ProgramDatabase> open(const QString& password = QStringLiteral("pw-123")) {
        auto db = std::make_unique<ProgramDatabase>(reporter, folder(), password);
        db->CreateDB();
        return db;
    }
};

} // namespace mw::test
