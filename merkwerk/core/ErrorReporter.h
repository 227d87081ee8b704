#pragma once

#include "Error.h"

#include <QString>
#include <exception>
#include <functional>

namespace mw {

class Prompter;
class Terminator;

// The central error report: shows the failing procedure and the error, and either
// lets the caller go on with its next step (Yes) or ends the program at once (No).
class ErrorReporter {
public:
    using TextLookup = std::function<QString(int id)>;

    ErrorReporter(Prompter& prompter, Terminator& terminator, TextLookup text);

    void report(const QString& procedure, int number, const QString& description);

    // Runs one step under the report name; returns false when it failed and the
    // user chose to continue.
    template <class Step> bool guard(const QString& procedure, Step&& step) {
        try {
            step();
            return true;
        } catch (const Error& e) {
            report(procedure, e.number(), e.description());
        } catch (const std::exception& e) {
            report(procedure, 0, QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

    // Runs a step whose failures are ignored on purpose.
    template <class Step> static bool quietly(Step&& step) {
        try {
            step();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    Prompter& prompter() { return prompter_; }
    Terminator& terminator() { return terminator_; }
    QString text(int id) const { return text_(id); }

private:
    Prompter& prompter_;
    Terminator& terminator_;
    TextLookup text_;
};

} // namespace mw
