#pragma once

#include <QString>
#include <optional>

// German words for the whole marks of an amount, up to five digits.
class AmountInWords {
public:
    // The words for the digit text, or nothing when the text gets no words
    // (empty, more than five characters, or a one/two-character text that is
    // not a number from the tables).
    static std::optional<QString> words(const QString& digits);

    static const QString Filler; // " -----"
};
