/*
 * Resolves text ids in the current language by adding the English offset when English is chosen. A
 * missing id, or a missing "###" in the replacing variant, is reported through the attached
 * reporter when there is one. lookup never reports, and it is the one handed to the reporter for
 * its title.
 */
#include "Texts.h"

#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "core/TextIds.h"
#include "platform/Prompter.h"

namespace mw {

namespace {
const QString kPlaceholder = QStringLiteral("###");
} // namespace

Texts::Texts(const TextTable& table) : table_(table) {}

void Texts::setLanguage(int language) {
    // Any value other than kGerman becomes kEnglish, e.g. 3 reads the English texts.
    language_ = language == kGerman ? kGerman : kEnglish;
}

QString Texts::lookup(int id) const {
    const int key = language_ == kEnglish ? id + TextTable::kEnglishOffset : id;
    return table_.text(key).value_or(QString());
}

std::optional<QString> Texts::find(int id) const {
    const int key = language_ == kEnglish ? id + TextTable::kEnglishOffset : id;
    if (auto text = table_.text(key))
        return text;
    // Without an attached reporter a missing id just yields nothing.
    if (reporter_)
        reporter_->report(QStringLiteral("ResString(%1)").arg(id), kErrResourceNotFound,
                          QStringLiteral("Resource with identifier '%1' not found").arg(id));
    return std::nullopt;
}

QString Texts::ResString(int id) const {
    return find(id).value_or(QString());
}

QString Texts::ResString(int id, const QString& replacement) const {
    const auto found = find(id);
    // A missing id was already reported in find, so no second message follows.
    if (!found)
        return QString();
    const QString& text = *found;
    const qsizetype at = text.indexOf(kPlaceholder);
    if (at < 0) {
        if (reporter_)
            reporter_->prompter().messageBox(
                QStringLiteral("You have tried to replace a certain part of a ressource-string "
                               "which is not available!"),
                ResString(kTextError), MsgIcon::Critical, MsgButtons::OK);
        return QString();
    }
    // Example: "from ### to ###" with "A" finds at = 5 and joins "from " + "A" + " to ###"; later
    // placeholders stay.
    return text.left(at) + replacement + text.mid(at + kPlaceholder.size());
}

} // namespace mw
