/*
 * Builds the resource URL of a help page. The language picks the book folder and the request picks
 * the page. Topic numbers are checked against a fixed list, so an unknown topic falls back to the
 * contents page.
 */
#include "HelpBook.h"

#include "Texts.h"

namespace mw {

QString HelpBook::bookName(int language) {
    return language == Texts::kGerman ? QStringLiteral("Merkwerk-Deutsch")
                                      : QStringLiteral("Merkwerk-English");
}

QList<int> HelpBook::topics() {
    return {101, 201, 202, 203, 204, 205, 206};
}

QString HelpBook::pageUrl(int language, HelpRequest request, int contextId) {
    QString page = QStringLiteral("contents");
    switch (request) {
    case HelpRequest::Contents:
        break;
    case HelpRequest::Index:
        page = QStringLiteral("index");
        break;
    case HelpRequest::HelpOnHelp:
        page = QStringLiteral("howto");
        break;
    case HelpRequest::Topic:
        // Example: Topic with 205 gives page "topic205"; with 999 the page stays "contents".
        if (topics().contains(contextId))
            page = QStringLiteral("topic%1").arg(contextId);
        break;
    }
    return QStringLiteral("qrc:/merkwerk/texts/help/%1/%2.html").arg(bookName(language), page);
}

} // namespace mw
