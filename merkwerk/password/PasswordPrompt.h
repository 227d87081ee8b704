#pragma once

#include <QString>

namespace mw {

class ErrorReporter;
class Texts;

// The one rule that lets the user into, or lets him delete or export, a protected site
// folder or site. Nothing is remembered between calls.
//
// Styles: 1 open/edit a folder, 2 open/edit a site, 3 delete a folder, 4 delete a site,
// 5 export a folder, 6 export a site.
class PasswordPrompt {
public:
    PasswordPrompt(Texts& texts, ErrorReporter& reporter);

    // True when access is granted: no stored password, or the typed answer equals it
    // exactly. The answer is typed into a masked input box.
    bool Password(const QString& storedPassword, const QString& name, int style);

private:
    bool ask(const QString& storedPassword, const QString& name, int style);

    Texts& texts_;
    ErrorReporter& reporter_;
};

} // namespace mw
