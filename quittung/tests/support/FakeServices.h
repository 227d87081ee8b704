/*
 * Test doubles for the program's services: a prompter that plays back a script of expected
 * dialogs, a clock with a settable date, a beeper that counts, and a printer with no default
 * device that records each page and its PDF file name before passing it to the real Qt printing.
 * FakeServices owns all four, and the Services it hands out refers to them, so it must outlive
 * every window built from it.
 */
#pragma once

#include "Beeper.h"
#include "Clock.h"
#include "Printer.h"
#include "Prompter.h"
#include "QtPrinter.h"
#include "Services.h"

#include <QList>
#include <QStringList>
#include <QTest>

// Answers prompts from a script, records each one, and fails the test on any
// prompt it was not told to expect.
class FakePrompter : public Prompter {
public:
    enum class Kind { Message, Input, SaveFile };
    // One expected dialog; the text stays empty for file dialogs, which are matched by kind alone.
    struct Step {
        Kind kind;
        QString text; // the message or prompt, exactly
        Answer answer = Answer::Ok;
        std::optional<QString> reply; // input text or file name
    };

    void expectMessage(const QString& text, Answer answer = Answer::Ok) {
        script_.append({Kind::Message, text, answer, {}});
    }
    // No reply is Cancel; Interrupted stands for a dialog nobody answered.
    void expectInput(const QString& prompt, std::optional<QString> reply,
                     Answer answer = Answer::Ok) {
        // An Ok with no reply would hand back an empty text, so it is scripted as Cancel instead.
        if (answer == Answer::Ok && !reply)
            answer = Answer::Cancel;
        script_.append({Kind::Input, prompt, answer, reply});
    }
    void expectSaveFile(const QString& file) {
        script_.append({Kind::SaveFile, {}, Answer::Ok, file});
    }
    bool done() const { return script_.isEmpty(); }
    // Text of the next expected step, shown by the test's cleanup when the script was not used up.
    QString pending() const { return script_.isEmpty() ? QString() : script_.first().text; }

    Answer message(const QString& text, const QString& title, Icon icon, Buttons) override {
        // Logged before matching, so a failure can name the prompt that did not fit.
        log << QStringLiteral("message: %1 | %2").arg(title, text);
        icons << icon;
        const Step step = next(Kind::Message, text);
        return step.answer;
    }
    Reply input(const QString& prompt, const QString& title, const QString& answer) override {
        log << QStringLiteral("input: %1 | %2 | %3").arg(title, prompt, answer);
        const Step step = next(Kind::Input, prompt);
        // The reply text reaches the caller only on Ok.
        return {step.answer,
                step.answer == Answer::Ok ? step.reply.value_or(QString()) : QString()};
    }
    QString saveFileName(const QString& title, const QString& suggested, const QString&) override {
        log << QStringLiteral("save: %1 | %2").arg(title, suggested);
        // A cancelled or empty script step gives an empty file name.
        return next(Kind::SaveFile, QString()).reply.value_or(QString());
    }

    QStringList log;
    QList<Icon> icons;

private:
    Step next(Kind kind, const QString& text) {
        // A prompt of the wrong kind or text fails the test and leaves the script as it was; the
        // caller still gets Cancel and goes on.
        if (script_.isEmpty() || script_.first().kind != kind ||
            (kind != Kind::SaveFile && script_.first().text != text)) {
            QTest::qFail(qPrintable(QStringLiteral("unexpected prompt: ") + log.last()), __FILE__,
                         __LINE__);
            return {kind, text, Answer::Cancel, std::nullopt};
        }
        return script_.takeFirst();
    }
    QList<Step> script_;
};

class FakeClock : public Clock {
public:
    // Returns the settable date field, never the system date.
    QDate today() const override { return date; }
    QDate date{2003, 2, 1};
};

class FakeBeeper : public Beeper {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A machine without a printer: pages go to PDF files only, never to paper.
class PdfOnlyPrinter : public QtPrinter {
public:
    bool hasDefaultPrinter() const override { return false; }
    QStringList fontFamilies() const override {
        // An empty list falls back to the real families, so only tests that set fonts see a chosen
        // list.
        return fonts.isEmpty() ? QtPrinter::fontFamilies() : fonts;
    }
    bool print(const QList<DrawOp>& page, const QString& pdfFile, QString* error) override {
        pages << page;
        files << pdfFile;
        // Recorded first, so the page and file name are kept even when printing fails.
        return QtPrinter::print(page, pdfFile, error);
    }
    QList<QList<DrawOp>> pages;
    QStringList files;
    QStringList fonts;
};

struct FakeServices {
    FakePrompter prompter;
    FakeClock clock;
    FakeBeeper beeper;
    PdfOnlyPrinter printer;
    // Holds references into this object.
    Services services() { return {prompter, clock, beeper, printer}; }
};
