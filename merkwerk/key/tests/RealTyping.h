#pragma once

#include <QTest>
#include <QWidget>

namespace mw::test {

// Types text as key presses with the text each key gives, one character at a time (an
// emoji's two halves as one key). QTest::keyClicks goes through Latin-1 and would turn
// "€" and "東京" into nothing.
inline void typeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, length);
        i += length - 1;
        const char32_t c = key.toUcs4().value(0);
        const Qt::Key code = c < 0x80 && QChar(c).isLetterOrNumber()
                                 ? Qt::Key(QChar(c).toUpper().unicode())
                                 : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, code, key, Qt::NoModifier);
    }
}

} // namespace mw::test
