#pragma once

#include <QObject>

class QSocketNotifier;

namespace common {

// Turns SIGTERM, SIGINT and SIGHUP (log-off, Ctrl+C, a closed terminal) into a Qt
// signal, so the program can end the ordinary way and keep the user's settings.
class TerminationSignal : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    void requested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace common
