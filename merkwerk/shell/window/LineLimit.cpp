#include "LineLimit.h"

#include "core/PlainText.h"

#include <QLineEdit>

namespace mw {

namespace {

// Positions on both sides of a pair stay together.
qsizetype atCharacterStart(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at - 1 : at;
}

} // namespace

LineLimit* LineLimit::attach(QLineEdit* edit, int characters) {
    if (auto* existing = edit->findChild<LineLimit*>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->setLimit(characters);
        return existing;
    }
    return new LineLimit(edit, characters);
}

int LineLimit::of(const QLineEdit* edit) {
    if (auto* limit = edit->findChild<LineLimit*>(QString(), Qt::FindDirectChildrenOnly))
        return limit->limit();
    return edit->maxLength();
}

LineLimit::LineLimit(QLineEdit* edit, int characters)
    : QObject(edit), edit_(edit), limit_(characters), accepted_(edit->text()) {
    edit->setMaxLength(32767); // the toolkit's own limit counts UTF-16 units
    connect(edit, &QLineEdit::textEdited, this, &LineLimit::edited);
    // The text as it now stands, also after a change by the program.
    connect(edit, &QLineEdit::textChanged, this, [this] { accepted_ = edit_->text(); });
}

void LineLimit::edited(const QString& text) {
    const bool clean = SingleLine(text) == text;
    if (clean && (limit_ <= 0 || CharacterCount(text) <= limit_)) {
        accepted_ = text;
        return;
    }
    // What the edit put in place of what was there: the part between what both share.
    qsizetype prefix = 0;
    const qsizetype shorter = qMin(text.size(), accepted_.size());
    while (prefix < shorter && text[prefix] == accepted_[prefix])
        ++prefix;
    prefix = atCharacterStart(text, prefix);
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           text[text.size() - 1 - suffix] == accepted_[accepted_.size() - 1 - suffix])
        ++suffix;
    suffix = text.size() - atCharacterStart(text, text.size() - suffix);
    const QString before = text.left(prefix);
    const QString after = text.right(suffix);
    QString inserted = SingleLine(text.mid(prefix, text.size() - prefix - suffix));
    if (limit_ > 0)
        inserted = CutToCharacters(
            inserted, qMax<qsizetype>(0, limit_ - CharacterCount(before) - CharacterCount(after)));
    edit_->setText(before + inserted + after);
    edit_->setCursorPosition(int(prefix + inserted.size()));
}

} // namespace mw
