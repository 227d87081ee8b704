/*
 * Collects Qt's messages in a list while the guard is active, and turns a fatal message into one
 * line and exit status 1. release() reinstates the handler that was there before and replays the
 * collected messages through it in their original order.
 */
#include "WindowSystemGuard.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace common {

namespace {

const char* program = "";
QtMessageHandler previous = nullptr;
QList<std::pair<QtMsgType, QString>> held;

void hold(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(
            stderr,
            "%s: cannot open a window: no usable display (is DISPLAY or WAYLAND_DISPLAY set?)\n",
            program);
        std::_Exit(1);
    }
    held.append({type, message});
}

} // namespace

WindowSystemGuard::WindowSystemGuard(const char* name) {
    program = name;
    previous = qInstallMessageHandler(hold);
}

WindowSystemGuard::~WindowSystemGuard() {
    release();
}

void WindowSystemGuard::release() {
    if (!active_)
        return;
    active_ = false;
    qInstallMessageHandler(previous);
    const QMessageLogContext context;
    // std::exchange empties the list as it hands it over, so the messages are not kept after the
    // replay.
    for (const auto& [type, message] : std::exchange(held, {}))
        qt_message_output(type, context, message);
}

} // namespace common
