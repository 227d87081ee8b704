/*
 * Stores, reads and removes one secret per data folder in the desktop keyring. Each call first
 * checks for a session message bus and gives up without one. Otherwise it runs its QtKeychain job
 * to the end in a local event loop before it returns.
 */
#include "DesktopKeyring.h"

#include <QEventLoop>
#include <QFileInfo>
#include <qt6keychain/keychain.h>

namespace mw {

namespace {

const QString kService = QStringLiteral("merkwerk");

// Runs a job to its end; the keyring may show its own unlock question meanwhile.
void runJob(QKeychain::Job& job, const QString& folder) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    // Never a plain settings file instead of the keyring.
    job.setInsecureFallback(false);
    job.setKey(folder);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // User input is held back while waiting, so no click in our own windows runs in the meantime.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

bool DesktopKeyring::available() const {
    // A bus address in the environment is enough; otherwise the per-user bus socket under the
    // runtime folder must exist.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

std::optional<QString> DesktopKeyring::read(const QString& folder) {
    if (!available())
        return std::nullopt;
    QKeychain::ReadPasswordJob job(kService);
    runJob(job, folder);
    // Any error, a missing entry included, reads as no key.
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

QString DesktopKeyring::remember(const QString& folder, const QString& key) {
    if (!available())
        return QStringLiteral("no desktop session (no message bus)");
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(key);
    runJob(job, folder);
    // Empty text means stored; otherwise the keyring's own error text.
    return job.error() == QKeychain::NoError ? QString() : job.errorString();
}

QString DesktopKeyring::forget(const QString& folder) {
    if (!available())
        return {};
    QKeychain::DeletePasswordJob job(kService);
    runJob(job, folder);
    // An entry that is already gone counts as forgotten.
    if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
        return {};
    return job.errorString();
}

} // namespace mw
