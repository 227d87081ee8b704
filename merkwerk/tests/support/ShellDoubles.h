#pragma once

#include "FakePrompter.h"
#include "Fakes.h"
#include "core/ErrorReporter.h"
#include "texts/Texts.h"

namespace mw::test {

// The prompter, the end of the program, the texts and the error report, tied
// together the way the program ties them. Test fixtures build on it.
struct ShellDoubles {
    explicit ShellDoubles(const TextTable& table = TextTable::builtIn())
        : texts(table),
          reporter(prompter, terminator, [this](int id) { return texts.lookup(id); }) {
        texts.attach(reporter);
    }
    ShellDoubles(const ShellDoubles&) = delete;
    ShellDoubles& operator=(const ShellDoubles&) = delete;

    FakePrompter prompter;
    FakeTerminator terminator;
    Texts texts;
    ErrorReporter reporter;
};

} // namespace mw::test
