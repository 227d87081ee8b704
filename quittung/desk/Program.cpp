#include "Program.h"

#include "Quitt.h"
#include "SplashWindow.h"

#include <QApplication>

Program::Program(Services services, SettingsDir dir, QObject* parent)
    : QObject(parent), services_(services), dir_(std::move(dir)) {}

Program::~Program() {
    delete form_;
}

void Program::start(bool withSplash) {
    // The form hides itself behind some dialogs; the toolkit's own rule would end the
    // program when the last shown window closes then, losing what was typed.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!withSplash) {
        showForm();
        return;
    }
    auto* splash = new SplashWindow([this] { showForm(); });
    splash->show();
}

void Program::showForm() {
    form_ = new Quitt(services_, dir_);
    connect(form_, &Quitt::programEnded, this, [this] {
        if (!ended_) {
            ended_ = true;
            emit ended();
        }
    });
    form_->startUp();
    form_->show();
}

void Program::requestEnd() {
    if (form_) {
        form_->close();
        return;
    }
    // Still on the splash: nothing typed yet.
    ended_ = true;
    emit ended();
}

void Program::raise() {
    // A message box or a dialog that hides the form is what the user has to answer.
    QWidget* front = QApplication::activeModalWidget();
    if (!front && form_ && form_->isVisible())
        front = form_;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.cbegin(); !front && it != windows.cend(); ++it)
        if ((*it)->isVisible())
            front = *it;
    if (!front)
        return;
    if (front->isMinimized())
        front->showNormal();
    front->raise();
    front->activateWindow();
}
