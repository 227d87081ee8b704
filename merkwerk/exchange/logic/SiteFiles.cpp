#include "SiteFiles.h"

#include "ExportTree.h"
#include "common/Cp1252.h"

#include <algorithm>

namespace mw {

namespace {

constexpr qsizetype kListedName = 40;
constexpr qsizetype kIndentedLevels = 32; // of the bookmark file

// Lines joined with CR LF, each line ended by one.
class Lines {
public:
    Lines() { text_.reserve(1 << 16); }
    Lines& operator<<(const QString& line) {
        text_ += line;
        text_ += QLatin1String("\r\n");
        return *this;
    }
    QByteArray bytes() const { return common::cp1252::Encode(text_); }

private:
    QString text_;
};

QString urlOf(const ExportRow& site) {
    return site.values.value(0).toString();
}

// The first count characters; a surrogate pair is one character, as it becomes one
// byte in the file.
QString firstCharacters(const QString& text, qsizetype count, qsizetype* taken = nullptr) {
    qsizetype i = 0;
    qsizetype n = 0;
    for (; i < text.size() && n < count; ++n)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    if (taken)
        *taken = n;
    return text.left(i);
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + escaped(text) + QLatin1Char('"');
}

// ---- text list

QString listLine(const ExportRow& site) {
    qsizetype characters = 0;
    const QString name = firstCharacters(site.node.name, kListedName, &characters);
    return QLatin1Char('-') + name + QString(kListedName - characters, QLatin1Char(' ')) +
           QLatin1String("  ") + urlOf(site);
}

// ---- HTML page

const char* const kColors[] = {"BLACK", "NAVY",    "GREEN",  "TEAL", "MAROON", "PURPLE",
                               "OLIVE", "SILVER",  "GRAY",   "BLUE", "LIME",   "AQUA",
                               "RED",   "FUCHSIA", "YELLOW", "WHITE"};

class Style {
public:
    Style(const HtmlLook& look, size_t i, const char* sizeWord)
        : font_(QLatin1String("<FONT FACE=") + quoted(look.font[i]) + QLatin1Char(' ') +
                QLatin1String(sizeWord) + QLatin1Char('=') +
                QString::number(look.fontSize[i] >= 1 && look.fontSize[i] <= 7 ? look.fontSize[i]
                                                                               : 3) +
                QLatin1Char('>')) {
        const bool on[] = {look.bold[i], look.italic[i], look.strikethrough[i], look.underlined[i]};
        const char* letters = "BISU";
        for (int k = 0; k < 4; ++k)
            if (on[k]) {
                const QChar letter = QLatin1Char(letters[k]);
                prefix_ += QStringLiteral("<") + letter + QLatin1Char('>');
                suffix_ += QStringLiteral("</") + letter + QLatin1Char('>');
            }
    }
    // "<FONT FACE=... SIZE=n>" followed by the opening tags.
    QString open() const { return font_ + prefix_; }
    const QString& prefix() const { return prefix_; }
    const QString& suffix() const { return suffix_; }

private:
    QString font_;
    QString prefix_;
    QString suffix_;
};

QString bodyLine(const HtmlLook& look) {
    const char* attributes[] = {"TEXT", "LINK", "VLINK", "BGCOLOR"};
    QString line = QStringLiteral(" <BODY");
    for (int i = 1; i <= 4; ++i)
        if (look.color[i] >= 1 && look.color[i] <= 16)
            line += QLatin1Char(' ') + QLatin1String(attributes[i - 1]) + QLatin1Char('=') +
                    QLatin1String(kColors[look.color[i] - 1]);
    return line + QLatin1Char('>');
}

QString pageLink(const ExportRow& site) {
    return QLatin1String("<DT><A HREF=") + quoted(urlOf(site).trimmed()) + QLatin1Char('>') +
           escaped(firstCharacters(site.node.name, kListedName).trimmed()) + QLatin1String("</A>");
}

// A block of sites in one font: opened before the first, closed after the last.
void pageSites(Lines& lines, const std::vector<ExportRow>& sites, const Style& style,
               const QString& indent, const QString& close) {
    if (sites.empty())
        return;
    lines << indent + style.open();
    for (const ExportRow& site : sites)
        lines << indent + QLatin1Char(' ') + pageLink(site);
    lines << indent + style.suffix() + close;
}

} // namespace

QByteArray SiteList(const ExportTree& tree, const ExportTexts& texts) {
    const QString program = QStringLiteral("Merkwerk ") + texts.version;
    const QString rule = QLatin1Char(' ') + QString(71, QLatin1Char('-')) + QLatin1Char(' ');
    Lines lines;
    lines << QString() << rule << QString(15, QLatin1Char(' ')) + program + texts.listHeading
          << rule << QString();
    for (const ExportRow& site : tree.entries())
        lines << listLine(site);
    if (!tree.entries().empty())
        lines << QString();
    for (const ExportRow* folder : tree.flatFolders()) {
        lines << folder->node.name;
        for (const ExportRow& site : tree.entriesOf(folder->node.index))
            lines << listLine(site);
        lines << QString();
    }
    lines << QString(73, QLatin1Char('-')) << program + QStringLiteral(" - exported with Merkwerk");
    return lines.bytes();
}

QByteArray SitePage(const ExportTree& tree, const HtmlLook& look, const ExportTexts& texts) {
    const QString program = QStringLiteral("Merkwerk ") + texts.version;
    const Style folderStyle(look, 1, "Size");
    const Style topSiteStyle(look, 2, "SIZE");
    const Style siteStyle(look, 2, "Size");
    Lines lines;
    lines << QStringLiteral("<! Created By ") + program + QStringLiteral(" !>") << QString()
          << QStringLiteral("<HTML>") << QStringLiteral(" <HEAD>")
          << QStringLiteral("  <TITLE>") + escaped(texts.htmlTitle) + program +
                 QStringLiteral("</TITLE>")
          << QStringLiteral(" </HEAD>") << bodyLine(look);
    pageSites(lines, tree.entries(), topSiteStyle, QStringLiteral("  "),
              QStringLiteral("</FONT><BR>"));
    for (const ExportRow* folder : tree.flatFolders()) {
        lines << QStringLiteral("  ") + folderStyle.open() + QStringLiteral("<DT>") +
                     escaped(folder->node.name) + folderStyle.suffix() + QStringLiteral("</FONT>");
        pageSites(lines, tree.entriesOf(folder->node.index), siteStyle, QStringLiteral("   "),
                  QStringLiteral("</FONT>"));
        lines << QStringLiteral("  <BR>");
    }
    lines << QStringLiteral("  <HR><CENTER>") + folderStyle.open() + QStringLiteral("Made with ") +
                 program + folderStyle.suffix() + QStringLiteral("</FONT></CENTER>");
    // A build without a home page links to none.
    if (!texts.homepage.isEmpty())
        lines << QStringLiteral("  <HR><CENTER><A HREF=") + quoted(texts.homepage) +
                     QStringLiteral(">Merkwerk on the web</A></CENTER>");
    lines << QStringLiteral(" </BODY>") << QStringLiteral("</HTML>");
    return lines.bytes();
}

QByteArray BookmarkFile(const ExportTree& tree) {
    Lines lines;
    lines << QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>")
          << QStringLiteral("<!-- This is an automatically generated file.")
          << QStringLiteral("It will be read and overwritten.")
          << QStringLiteral("Do Not Edit! -->")
          << QStringLiteral("<TITLE>Bookmarks from Merkwerk</TITLE>")
          << QStringLiteral("<H1>Bookmarks from Merkwerk</H1>") << QStringLiteral("<DL><p>");
    // Four blanks a level, down to kIndentedLevels; deeper levels stand at that one, so
    // that a chain of folders thousands deep makes a file in proportion to it, not to
    // its square. Readers of the format ignore the blanks.
    qsizetype level = 0;
    const QString deepest(4 * (kIndentedLevels + 1), QLatin1Char(' '));
    const auto indent = [&](qsizetype extra) {
        return deepest.left(4 * (std::min(level, kIndentedLevels) + extra));
    };
    const auto enter = [&](const ExportRow& folder) {
        ++level;
        lines << indent(0) + QStringLiteral("<DT><H3>") + escaped(folder.node.name) +
                     QStringLiteral("</H3>")
              << indent(0) + QStringLiteral("<DL><p>");
    };
    const auto leave = [&](const ExportRow& folder) {
        for (const ExportRow& site : tree.entriesOf(folder.node.index))
            lines << indent(1) + QStringLiteral("<DT><A HREF=") + quoted(urlOf(site)) +
                         QLatin1Char('>') + escaped(site.node.name) + QStringLiteral("</A>");
        lines << indent(0) + QStringLiteral("</DL><P>");
        --level;
    };
    for (const qint64 root : tree.roots())
        tree.walk(root, enter, leave);
    lines << QStringLiteral("</DL><p>");
    return lines.bytes();
}

} // namespace mw
