#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace mw::test {

// Drives modal windows as they open. Each step waits, by polling the modal window on
// top, for a window of its type and runs on it; the next step already waits while it
// runs, so a step may open further modal windows (a password question, a message box)
// that later steps answer. A step must close its window; one left open, and a window a
// required step waited for in vain, fail the test and are closed, so no test hangs.
class ModalScript {
public:
    ModalScript() = default;
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    ~ModalScript() {
        for (auto& step : steps_)
            delete step->timer;
    }

    template <class Window> ModalScript& then(std::function<void(Window*)> run) {
        return add([](QWidget* w) { return qobject_cast<Window*>(w) != nullptr; },
                   [run](QWidget* w) { run(static_cast<Window*>(w)); }, false);
    }
    // A window that must not open; if it does, the test fails and the window closes.
    template <class Window> ModalScript& never() {
        return add([](QWidget* w) { return qobject_cast<Window*>(w) != nullptr; },
                   [](QWidget* w) {
                       QTest::qFail(
                           qPrintable(QStringLiteral("unexpected window: ") + w->objectName()),
                           __FILE__, __LINE__);
                   },
                   true);
    }

    void start() { arm(0); }
    // How many steps have run (those still running included).
    int ran() const { return ran_; }
    bool finished() const { return ran_ == countRequired(); }

private:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> run;
        bool optional = false;
        QTimer* timer = nullptr;
        QDeadlineTimer deadline;
    };

    ModalScript& add(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> run,
                     bool optional) {
        auto step = std::make_unique<Step>();
        step->matches = std::move(matches);
        step->run = std::move(run);
        step->optional = optional;
        steps_.push_back(std::move(step));
        return *this;
    }

    int countRequired() const {
        int n = 0;
        for (const auto& step : steps_)
            n += step->optional ? 0 : 1;
        return n;
    }

    void arm(size_t index) {
        if (index >= steps_.size())
            return;
        Step& step = *steps_[index];
        step.deadline = QDeadlineTimer(5000);
        step.timer = new QTimer;
        step.timer->setInterval(10);
        QObject::connect(step.timer, &QTimer::timeout, [this, index] { poll(index); });
        step.timer->start();
    }

    void poll(size_t index) {
        Step& step = *steps_[index];
        QWidget* top = QApplication::activeModalWidget();
        const bool fresh = top && top->isVisible() && !handled_.contains(top);
        if (fresh && step.matches(top)) {
            step.timer->stop();
            handled_ << top;
            ++ran_;
            arm(index + 1);
            QPointer<QWidget> window = top;
            step.run(top);
            if (window && window->isVisible()) {
                QTest::qFail("a modal window was left open", __FILE__, __LINE__);
                window->close();
            }
            return;
        }
        if (!step.deadline.hasExpired())
            return;
        step.timer->stop();
        if (step.optional) {
            arm(index + 1);
            return;
        }
        QTest::qFail("the awaited modal window did not come", __FILE__, __LINE__);
        if (fresh)
            top->close(); // some other window: closed so that the test goes on
    }

    std::vector<std::unique_ptr<Step>> steps_;
    QList<QPointer<QWidget>> handled_;
    int ran_ = 0;
};

} // namespace mw::test
