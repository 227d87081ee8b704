#pragma once
// Everything the launcher needs from windows, prompts and the process: one seam, so the flow
// runs under tests with a scripted fake and in the program with Qt dialogs.

enum MessageStyle { MsgOk = 0x00, MsgOkCancel = 0x01, MsgError = 0x10, MsgInformation = 0x40 };
enum MessageAnswer { AnswerOk = 1, AnswerCancel = 2 };

// Control ids of the main window; 0 stands for its caption.
enum ControlId { IdCaption = 0, IdButton1 = 1, IdButton2 = 2, IdMessageArea = 3002 };

class Host {
public:
    // A modal message box; returns AnswerOk or AnswerCancel. Texts are UTF-8.
    virtual int Message(const char* text, const char* caption, int style) = 0;
    virtual bool IsAdministrator() = 0;
    // Ends the process at once with the given code; a fake records it and returns.
    virtual void Terminate(int code) = 0;

    // Shows the main window modally until EndMainWindow; it calls MainOnOpen and MainCommand.
    virtual int RunMainWindow() = 0;
    virtual void SetText(int id, const char* text) = 0;
    virtual void EnableControl(int id, bool enabled) = 0;
    virtual void RemoveControl(int id) = 0;
    virtual void EndMainWindow(int result) = 0;
    // Brings the window to the foreground and presses the button once the window is shown.
    virtual void PressButton(int id) = 0;
    virtual void PumpMessages() = 0;

    // The licence agreement dialog; returns 1 (agreed) or 2 (cancelled).
    virtual int RunLicenceDialog(const char* licence) = 0;

protected:
    ~Host() = default;
};
