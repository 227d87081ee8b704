/*
 * Asks for a password through the prompter's masked input box and compares the answer with the
 * stored one. Password() grants at once when nothing is stored, otherwise runs ask() under the
 * reporter's guard. ask() takes the prompt and refusal texts from the style, shows the input box
 * and shows a refusal only after a wrong, non-empty answer.
 */
#include "PasswordPrompt.h"

#include "core/ErrorReporter.h"
#include "core/TextIds.h"
#include "platform/Prompter.h"
#include "texts/Texts.h"

namespace mw {

namespace {

// Text ids for one style: the prompt, formatted with the entry name, and the refusal shown after a
// wrong answer; styles 1 and 2 share one refusal.
struct StyleTexts {
    int prompt;
    int refusal;
};

// Indexed by style - 1.
constexpr StyleTexts kStyles[] = {{52, 46}, {53, 46}, {54, 47}, {55, 48}, {56, 49}, {57, 50}};

} // namespace

PasswordPrompt::PasswordPrompt(Texts& texts, ErrorReporter& reporter)
    : texts_(texts), reporter_(reporter) {}

bool PasswordPrompt::Password(const QString& storedPassword, const QString& name, int style) {
    if (storedPassword.isEmpty())
        return true;
    bool granted = false;
    // An internal failure is reported and refuses.
    reporter_.guard(QStringLiteral("Password"),
                    [&] { granted = ask(storedPassword, name, style); });
    return granted;
}

bool PasswordPrompt::ask(const QString& storedPassword, const QString& name, int style) {
    Prompter& prompter = reporter_.prompter();
    QString prompt;
    QString refusal;
    // Styles outside 1 to 6 show an error box and leave prompt and refusal empty; the input box is
    // still shown, with an empty prompt.
    if (style >= 1 && style <= 6) {
        const StyleTexts& t = kStyles[style - 1];
        prompt = texts_.ResString(t.prompt, name);
        refusal = texts_.ResString(t.refusal);
    } else {
        prompter.messageBox(QStringLiteral("Unknown style !"), texts_.ResString(kTextError),
                            MsgIcon::Critical, MsgButtons::OK);
    }

    const std::optional<QString> answer =
        prompter.inputBox(prompt, texts_.ResString(kTextPasswordQuery), QString(), true);
    // A cancelled box gives no value and is treated as an empty answer.
    const QString typed = answer.value_or(QString());
    // An exact comparison, so letter case and trailing blanks count.
    if (typed == storedPassword)
        return true;
    // Password() only reaches here with a non-empty stored password, so an empty or cancelled
    // answer never matches and refuses without a message.
    if (typed.isEmpty())
        return false;
    prompter.messageBox(refusal, texts_.ResString(kTextWrongPassword), MsgIcon::Critical,
                        MsgButtons::OK);
    return false;
}

} // namespace mw
