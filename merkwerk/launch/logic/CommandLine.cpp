/*
 * Turns a stored command template into a program and its arguments. The template is split into
 * words much as a shell splits them, while the splitter records where the first "%1" falls, and
 * the target is then put into that word only. SplitCommandLine, TemplateProgram and
 * BuildProgramStart all use the same splitter, so they agree on where words begin. The other
 * helpers build a template from a chosen file, a one-line text for messages, and the file to store
 * with a row.
 */
#include "CommandLine.h"

namespace mw {

namespace {

const QString kPlaceholder = QStringLiteral("%1");

struct Words {
    QStringList words;
    int markWord = -1;         // the word holding the character at the mark
    qsizetype markOffset = -1; // where in that word it landed
};

// Splits and remembers where the character at position mark ends up, so the
// placeholder is replaced exactly where the template has it.
Words splitTracked(const QString& line, qsizetype mark) {
    Words out;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true; // "" is an empty word, as a shell has it
            continue;
        }
        if (!quoted && c.isSpace()) {
            if (inWord)
                out.words << word;
            word.clear();
            inWord = false;
            continue;
        }
        // A quote character never reaches this test, but a character inside quotes does. Example:
        // for `"C:\My Browser\b.exe" -url=%1` the mark lands in word 1 at offset 5.
        if (i == mark) {
            out.markWord = int(out.words.size());
            out.markOffset = word.size();
        }
        word += c;
        inWord = true;
    }
    if (inWord)
        out.words << word;
    return out;
}

bool needsQuotes(const QString& path) {
    for (const QChar c : path)
        if (c.isSpace())
            return true;
    return false;
}

} // namespace

QStringList SplitCommandLine(const QString& line) {
    return splitTracked(line, -1).words;
}

ProgramStart BuildProgramStart(const QString& commandTemplate, const QString& target) {
    ProgramStart start;
    const qsizetype at = commandTemplate.indexOf(kPlaceholder);
    if (at < 0)
        return start;
    Words w = splitTracked(commandTemplate, at);
    // at points to a '%', which is neither a quote nor a blank, so the splitter has always
    // recorded the mark and markWord is valid here.
    if (w.markWord == 0) {
        start.status = ProgramStart::Status::PlaceholderIsProgram;
        return start;
    }
    // Example: the template `"" %1` splits into "" and "%1", so its first word is empty and the
    // result is NoProgram.
    if (w.words.isEmpty() || w.words.first().isEmpty()) {
        start.status = ProgramStart::Status::NoProgram;
        return start;
    }
    // The target goes in after splitting, so blanks or quotes in it stay inside this one argument.
    w.words[w.markWord].replace(w.markOffset, kPlaceholder.size(), target);
    start.status = ProgramStart::Status::Ready;
    start.program = w.words.takeFirst();
    start.arguments = w.words;
    return start;
}

QString CommandLineText(const QString& commandTemplate, const QString& target) {
    const qsizetype at = commandTemplate.indexOf(kPlaceholder);
    if (at < 0)
        return commandTemplate;
    // This text is only for display; it is never split again or run.
    return commandTemplate.left(at) + QLatin1Char(' ') + target + QLatin1Char(' ') +
           commandTemplate.mid(at + kPlaceholder.size());
}

QString TemplateProgram(const QString& commandTemplate) {
    return SplitCommandLine(commandTemplate).value(0);
}

QString TemplateFor(const QString& programFile) {
    const QString path = programFile.trimmed();
    // Example: " C:\My Browser\b.exe " is trimmed and then quoted, which gives `"C:\My
    // Browser\b.exe" %1`.
    const QString quoted = needsQuotes(path) ? QLatin1Char('"') + path + QLatin1Char('"') : path;
    return quoted + QLatin1Char(' ') + kPlaceholder;
}

QString ProgramFileOf(const QString& chosenFile, const QString& commandTemplate) {
    if (!chosenFile.trimmed().isEmpty())
        return chosenFile.trimmed();
    const QString program = TemplateProgram(commandTemplate).trimmed();
    // Example: with no chosen file and the template `"" %1`, the program is empty, so the whole
    // trimmed template is stored.
    return program.isEmpty() ? commandTemplate.trimmed() : program;
}

} // namespace mw
