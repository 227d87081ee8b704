// A browser's bookmark file as the import reads it: whatever the bytes, the tree stays within
// the depth kept, links have an address and a title, and no link runs script or shows a page
// made up inside its address.
#include "exchange/logic/BookmarkHtml.h"

#include <utility>
#include <vector>

#include <stdint.h>

namespace {

using namespace mw;

constexpr int kMaxDepth = 200;

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The scheme as a browser sees it: blanks and control characters at the start and tabs and
// line breaks anywhere do not count.
bool RunsScript(const QString& url) {
    QString seen;
    for (const QChar c : url) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || (seen.isEmpty() && c.unicode() <= 0x20))
            continue;
        seen += c;
        if (seen.size() == 11)
            break;
    }
    const QByteArray lower = seen.toLatin1().toLower();
    return lower.startsWith("javascript:") || lower.startsWith("data:");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    (void)LooksLikeBookmarkHtml(bytes);
    const BookmarkFile file = ReadBookmarkHtml(bytes);
    Check(file.skippedUnsafe >= 0 && file.skippedEmpty >= 0);

    std::vector<std::pair<const QList<BookmarkNode>*, int>> lists{{&file.items, 0}};
    while (!lists.empty()) {
        const auto [list, depth] = lists.back();
        lists.pop_back();
        Check(depth <= kMaxDepth || list->isEmpty());
        for (const BookmarkNode& node : *list) {
            if (node.folder) {
                Check(node.url.isEmpty());
                lists.push_back({&node.children, depth + 1});
                continue;
            }
            Check(node.children.isEmpty());
            Check(!node.url.trimmed().isEmpty() && !node.title.isEmpty());
            Check(!RunsScript(node.url));
        }
    }
    return 0;
}
