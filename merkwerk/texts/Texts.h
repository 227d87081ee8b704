#pragma once

#include "TextTable.h"

#include <QString>
#include <optional>

namespace mw {

class ErrorReporter;

// The current text language and the lookup every window uses (ResString).
//
// Wiring at start: the error report needs a text (its title) and ResString reports
// its own failures, so the two are tied after both exist:
//     mw::Texts texts;
//     mw::ErrorReporter reporter(prompter, terminator,
//                                [&texts](int id) { return texts.lookup(id); });
//     texts.attach(reporter);
class Texts {
public:
    static constexpr int kEnglish = 1;
    static constexpr int kGerman = 2;

    // The table must outlive the object (the built-in one does).
    explicit Texts(const TextTable& table = TextTable::builtIn());

    // Where failures go and whose prompter shows the "###" message. Until then
    // failures give the empty text without a word.
    void attach(ErrorReporter& reporter) { reporter_ = &reporter; }

    // 1 English, 2 German; anything else counts as English.
    void setLanguage(int language);
    int language() const { return language_; }

    QString ResString(int id) const;
    // Replaces the first "###" of the text.
    QString ResString(int id, const QString& replacement) const;

    // The text in the current language, empty when missing, never a prompt.
    QString lookup(int id) const;

    const TextTable& table() const { return table_; }

private:
    // The text of id, or a report and nothing.
    std::optional<QString> find(int id) const;

    const TextTable& table_;
    ErrorReporter* reporter_ = nullptr;
    int language_ = kEnglish;
};

} // namespace mw
