// A receipt file as the desk reads it: the input becomes one ".num" file in the data folder,
// which is loaded into the form and searched, the way the archive dialogs do.
#include "Receipt.h"
#include "ReceiptArchive.h"
#include "SettingsDir.h"
#include "common/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdint.h>
#include <stdlib.h>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// A folder in memory when there is one: every input is written there once.
QString DataFolder() {
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_quittung_XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_quittung_XXXXXX"));
    if (!dir.isValid())
        abort();
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // Every byte survives decoding and encoding: list files are rewritten from decoded lines.
    const QString text = common::cp1252::Decode(bytes);
    Check(common::cp1252::Encode(text, common::cp1252::Marks::PerCodeUnit) == bytes);
    const QStringList lines = SettingsDir::splitLines(text);
    if (lines.size() >= ReceiptArchive::ReceiptLines)
        Check(Receipt::fromLines(lines).toLines() == lines.mid(0, ReceiptArchive::ReceiptLines));

    const QString name = QStringLiteral("1.num");
    {
        QFile file(QDir(DataFolder()).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            abort();
    }
    const ReceiptArchive archive{SettingsDir(DataFolder())};
    Receipt receipt;
    const ReceiptArchive::LoadResult loaded = archive.load(name, &receipt);
    Check(loaded != ReceiptArchive::LoadResult::Missing);
    Check((loaded == ReceiptArchive::LoadResult::Loaded) ==
          (lines.size() >= ReceiptArchive::ReceiptLines));
    // An empty term lists every line of the receipt's ten that has text.
    const QStringList receiptLines = lines.mid(0, ReceiptArchive::ReceiptLines);
    const QList<SearchEntry> entries = archive.search(QString());
    Check(entries.size() == receiptLines.size() - receiptLines.count(QString()));
    return 0;
}
