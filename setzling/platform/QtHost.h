/*
 * Declares the Qt Widgets host; window points at the main dialog only while RunMainWindow runs,
 * and the flags tell that loop whether exec() ended through EndMainWindow or through a close
 * request PumpMessages already undid.
 */
#pragma once
#include "Host.h"

class QDialog;
class QLabel;
class QPushButton;

// The launcher's windows and message boxes with Qt Widgets.
class QtHost final : public Host {
public:
    int Message(const char* text, const char* caption, int style) override;
    bool IsAdministrator() override;
    void Terminate(int code) override;
    int RunMainWindow() override;
    void SetText(int id, const char* text) override;
    void EnableControl(int id, bool enabled) override;
    void RemoveControl(int id) override;
    void EndMainWindow(int result) override;
    void PressButton(int id) override;
    void PumpMessages() override;
    int RunLicenceDialog(const char* licence) override;

private:
    QPushButton* Button(int id) const;

    QDialog* window = nullptr;
    QLabel* messageArea = nullptr;
    // Null once RemoveControl deletes it, so Button(IdButton1) then gives null.
    QPushButton* button1 = nullptr;
    QPushButton* button2 = nullptr;
    bool ended = false;
    bool closeIgnored = false;
    int result = 0;
};
