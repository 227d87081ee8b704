#include "ReceiptArchive.h"

#include "NumericText.h"
#include "common/Cp1252.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

bool ReceiptArchive::isPlainFileName(const QString& number) {
    const QString n = number.trimmed();
    if (n.startsWith(u'.') || n.contains(QStringLiteral("..")))
        return false;
    for (QChar c : n)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString ReceiptArchive::nextNumber() const {
    const auto last = dir_.readFirstLine(QStringLiteral("nummer.dat"));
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
    // The same name in another case counts too; the exact name is checked again
    // as the file is made, for another program may take it meanwhile.
    if (dir_.exists(file))
        return SaveResult::Exists;
    QStringList lines = receipt.toLines();
    // A line break inside a field would shift every later line of the file.
    for (QString& line : lines)
        line.replace(u'\r', u' ').replace(u'\n', u' ');
    switch (dir_.createLines(file, lines, error)) {
    case SettingsDir::CreateResult::Created:
        break;
    case SettingsDir::CreateResult::Exists:
        return SaveResult::Exists;
    case SettingsDir::CreateResult::Failed:
        return SaveResult::WriteFailed;
    }
    QString why;
    if (!dir_.writeLine(QStringLiteral("nummer.dat"), number, &why)) {
        if (error)
            *error = QStringLiteral("nummer.dat: ") + why;
        return SaveResult::SavedButSettings;
    }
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
    if (const auto lines = dir_.readLines(listFile)) {
        for (const QString& line : *lines)
            if (line.contains(entry, Qt::CaseInsensitive))
                return true;
    }
    if (entry.isEmpty())
        return true;
    return dir_.appendLine(listFile, entry, error);
}

bool ReceiptArchive::fileNameLess(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

QStringList ReceiptArchive::receiptFiles() const {
    // Sorted here rather than by QDir: the plain comparison is what a file
    // list shows and is much cheaper for ten thousand names.
    QStringList names;
    // Pipes and devices too: a search tells of them instead of passing them silently.
    QDirIterator it(dir_.path(), {QStringLiteral("*.num")}, QDir::Files | QDir::System);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    std::sort(names.begin(), names.end(), &ReceiptArchive::fileNameLess);
    return names;
}

QString ReceiptArchive::entryText(const QString& fileName, const QString& line) {
    return fileName.chopped(4) + QStringLiteral("          <Nr. - ") + line;
}

// The receipt's lines: what follows its ten lines is no part of it, and a file of
// thousands of short lines would fill the result list with them.
SettingsDir::ReadResult ReceiptArchive::readReceipt(const QString& path, QStringList* lines) {
    QByteArray bytes;
    const auto result = SettingsDir::readBounded(path, MaxReceiptBytes, &bytes);
    if (result == SettingsDir::ReadResult::Read)
        *lines = SettingsDir::splitLines(common::cp1252::Decode(bytes)).mid(0, ReceiptLines);
    return result;
}

QList<SearchEntry> ReceiptArchive::search(const QString& term, Skipped* skipped) const {
    QList<SearchEntry> entries;
    Skipped passedOver;
    const QDir dir(dir_.path());
    for (const QString& fileName : receiptFiles()) {
        QStringList lines;
        const auto result = readReceipt(dir.filePath(fileName), &lines);
        passedOver.tooLarge += result == SettingsDir::ReadResult::TooLarge;
        passedOver.notRegular += result == SettingsDir::ReadResult::NotRegular;
        // Vanished or unreadable: nothing to show.
        for (const QString& line : lines) {
            // An empty term finds every non-empty line.
            if (term.isEmpty() ? !line.isEmpty() : line.contains(term, Qt::CaseInsensitive))
                entries.append({entryText(fileName, line), fileName});
        }
    }
    if (skipped)
        *skipped = passedOver;
    return entries;
}

ReceiptArchive::LoadResult ReceiptArchive::load(const QString& fileName, Receipt* receipt) const {
    if (!dir_.exists(fileName))
        return LoadResult::Missing;
    QStringList lines;
    if (readReceipt(dir_.resolve(fileName), &lines) != SettingsDir::ReadResult::Read ||
        lines.size() < ReceiptLines)
        return LoadResult::Damaged;
    *receipt = Receipt::fromLines(lines);
    return LoadResult::Loaded;
}

bool ReceiptArchive::remove(const QString& fileName) const {
    return dir_.remove(fileName);
}
