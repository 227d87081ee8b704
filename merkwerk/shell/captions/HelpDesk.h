#pragma once

#include "texts/HelpBook.h"

#include <QPointer>

class QWidget;

namespace mw {

class CIni;
class HelpWindow;

// Opens the help of the current language (CIni::Language) at the requested page.
// One help window is kept and reused; it is not modal, and opened from a modal dialog it
// stays above the dialog and usable while the dialog is open.
//   help menu:    ShowHelp(HelpRequest::Contents), ShowHelp(HelpRequest::Index),
//                 ShowHelp(HelpRequest::Topic, 101), ShowHelp(HelpRequest::HelpOnHelp)
//   help buttons: ShowHelp(HelpRequest::Topic, 201 ... 205)
class HelpDesk {
public:
    explicit HelpDesk(const CIni& ini);
    ~HelpDesk();

    HelpWindow* ShowHelp(HelpRequest request, int contextId = 0);
    HelpWindow* window() const { return window_; }

private:
    void keepAbove(QWidget* dialog);

    const CIni& ini_;
    QPointer<HelpWindow> window_;
};

} // namespace mw
