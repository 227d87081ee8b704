/*
 * Keeps each receipt as a ten-line file named after its number with a ".num" ending, and beside
 * them the last used number in nummer.dat and the payer and purpose lists in von.dat and fuer.dat.
 * Saving checks the number, writes the receipt file, then updates the number file and the two
 * lists in that order, stopping at the first step that fails. A search walks the sorted receipt
 * files and turns each matching line into an entry that remembers its file, which load and remove
 * then take by name.
 */
#include "ReceiptArchive.h"

#include "Cp1252.h"
#include "NumericText.h"

#include <QDir>
#include <QDirIterator>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

// Empty input passes here because save rejects it first. After trimming, "42" and "a.b" pass,
// while ".x", "a..b", "x/y" and "x\\y" fail.
bool ReceiptArchive::isPlainFileName(const QString& number) {
    const QString n = number.trimmed();
    if (n.startsWith(u'.') || n.contains(QStringLiteral("..")))
        return false;
    for (QChar c : n)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// A missing or empty nummer.dat gives "1"; otherwise the first line plus one, so "41" gives "42".
QString ReceiptArchive::nextNumber() const {
    const auto last = m_dir.readFirstLine(QStringLiteral("nummer.dat"));
    if (!last)
        return QStringLiteral("1");
    return NumericText::plusOne(*last);
}

ReceiptArchive::SaveResult ReceiptArchive::save(const Receipt& receipt, QString* error) const {
    const QString number = receipt.number.trimmed();
    if (number.isEmpty())
        return SaveResult::EmptyNumber;
    if (!isPlainFileName(number))
        return SaveResult::NotPlainName;
    const QString file = fileNameFor(number);
    // exists() matches names case-insensitively, so a saved "A7.num" also blocks "a7.num".
    if (m_dir.exists(file))
        return SaveResult::Exists;
    QStringList lines = receipt.toLines();
    // A line break inside a field would shift every later line of the file.
    for (QString& line : lines)
        line.replace(u'\r', u' ').replace(u'\n', u' ');
    // On failure writeLines has already filled error, and the number file and lists are left
    // untouched.
    if (!m_dir.writeLines(file, lines, error))
        return SaveResult::WriteFailed;
    QString why;
    if (!m_dir.writeLine(QStringLiteral("nummer.dat"), number, &why)) {
        if (error)
            *error = QStringLiteral("nummer.dat: ") + why;
        return SaveResult::SavedButSettings;
    }
    // Payer first, then purpose, so a failure in von.dat leaves fuer.dat unchanged; the receipt
    // file stays written either way.
    for (const auto& [list, value] : {std::pair{QStringLiteral("von.dat"), receipt.payer},
                                      std::pair{QStringLiteral("fuer.dat"), receipt.purpose}}) {
        if (!addToList(list, value, &why)) {
            if (error)
                *error = list + QStringLiteral(": ") + why;
            return SaveResult::SavedButSettings;
        }
    }
    return SaveResult::Saved;
}

bool ReceiptArchive::addToList(const QString& listFile, const QString& value,
                               QString* error) const {
    const QString entry = value.trimmed();
    // The test is a case-insensitive substring test: with "Müller GmbH" listed, "müller" counts as
    // present and is not added.
    if (const auto lines = m_dir.readLines(listFile)) {
        for (const QString& line : *lines)
            if (line.contains(entry, Qt::CaseInsensitive))
                return true;
    }
    // An empty entry is contained in every line, so it only gets this far when the list is missing
    // or has no lines.
    if (entry.isEmpty())
        return true;
    return m_dir.appendLine(listFile, entry, error);
}

// The order is by text, not by number: "10.num" sorts before "9.num".
bool ReceiptArchive::fileNameLess(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

QStringList ReceiptArchive::receiptFiles() const {
    // Sorted here rather than by QDir: the plain comparison is what a file
    // list shows and is much cheaper for ten thousand names.
    QStringList names;
    QDirIterator it(m_dir.path(), {QStringLiteral("*.num")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    std::sort(names.begin(), names.end(), &ReceiptArchive::fileNameLess);
    return names;
}

QString ReceiptArchive::entryText(const QString& fileName, const QString& line) {
    // Drops the four-character ".num" ending, so "42.num" and "Müller" give "42          <Nr. -
    // Müller".
    return fileName.chopped(4) + QStringLiteral("          <Nr. - ") + line;
}

QList<SearchEntry> ReceiptArchive::search(const QString& term, int* tooLarge) const {
    QList<SearchEntry> entries;
    if (tooLarge)
        *tooLarge = 0;
    const QDir dir(m_dir.path());
    for (const QString& fileName : receiptFiles()) {
        QFile file(dir.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            continue; // vanished or unreadable: nothing to show
        // Oversized files are counted and skipped before any bytes are read.
        if (file.size() > MaxReceiptBytes) {
            if (tooLarge)
                ++*tooLarge;
            continue;
        }
        // Every line of the file is tested, not only the first ten.
        const QStringList lines = SettingsDir::splitLines(Cp1252::decode(file.readAll()));
        for (const QString& line : lines) {
            // An empty term finds every non-empty line.
            if (term.isEmpty() ? !line.isEmpty() : line.contains(term, Qt::CaseInsensitive))
                entries.append({entryText(fileName, line), fileName});
        }
    }
    return entries;
}

ReceiptArchive::LoadResult ReceiptArchive::load(const QString& fileName, Receipt* receipt) const {
    if (!m_dir.exists(fileName))
        return LoadResult::Missing;
    // An oversized file counts as damaged, not as missing.
    if (QFileInfo(m_dir.resolve(fileName)).size() > MaxReceiptBytes)
        return LoadResult::Damaged;
    const auto lines = m_dir.readLines(fileName);
    // fromLines ignores lines past the tenth, and on any result but Loaded the receipt is left as
    // it was.
    if (!lines || lines->size() < ReceiptLines)
        return LoadResult::Damaged;
    *receipt = Receipt::fromLines(*lines);
    return LoadResult::Loaded;
}

bool ReceiptArchive::remove(const QString& fileName) const {
    return m_dir.remove(fileName);
}
