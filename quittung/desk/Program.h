#pragma once

#include "Services.h"
#include "SettingsDir.h"

#include "Quitt.h"

#include <QObject>
#include <QPointer>

// One run of the program: the splash, then the form. Only the form ends the program
// (ENDE, its menu, closing its window); a window that hides it, or a message box
// closing while it is hidden, never does.
class Program : public QObject {
    Q_OBJECT
public:
    Program(Services services, SettingsDir dir, QObject* parent = nullptr);
    ~Program() override;

    void start(bool withSplash = true);
    Quitt* form() const { return form_; }
    // An end asked for from outside (log-off, kill): the form closes the ordinary way.
    void requestEnd();
    // Another start on the same data folder: the window in front comes to the front.
    void raise();

signals:
    void ended();

private:
    void showForm();

    Services services_;
    SettingsDir dir_;
    QPointer<Quitt> form_;
    bool ended_ = false;
};
