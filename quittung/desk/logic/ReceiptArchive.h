#pragma once

#include "Receipt.h"
#include "SettingsDir.h"

#include <QList>

// One search hit: the text shown in the result list and the file it came from.
struct SearchEntry {
    QString text;
    QString fileName;
};

// Saved receipts: one file per receipt number ("42.num") in the data folder,
// plus the last number and the payer and purpose lists.
class ReceiptArchive {
public:
    // SavedButSettings: the receipt file is written, but the last number or a
    // list could not be updated (the error says which).
    enum class SaveResult {
        Saved,
        SavedButSettings,
        EmptyNumber,
        NotPlainName,
        Exists,
        WriteFailed
    };
    enum class LoadResult { Loaded, Missing, Damaged };
    // Receipt files a search passed over.
    struct Skipped {
        int tooLarge = 0;
        int notRegular = 0; // devices, pipes, links to them
    };

    explicit ReceiptArchive(SettingsDir dir) : dir_(std::move(dir)) {}

    static constexpr int ReceiptLines = 10;
    // Ten short lines; a file far larger is no receipt and is not read.
    static constexpr qint64 MaxReceiptBytes = 64 * 1024;

    // A number usable as a file name on its own: no path separator, no "..",
    // no leading dot, no control characters.
    static bool isPlainFileName(const QString& number);
    static QString fileNameFor(const QString& number) {
        return number.trimmed() + QStringLiteral(".num");
    }
    // The number proposed after the last saved one.
    QString nextNumber() const;

    SaveResult save(const Receipt& receipt, QString* error = nullptr) const;
    // Appends the trimmed value unless it is empty or some line already contains it.
    bool addToList(const QString& listFile, const QString& value, QString* error = nullptr) const;

    // The receipt files sorted by name as a file list shows them.
    QStringList receiptFiles() const;
    static bool fileNameLess(const QString& a, const QString& b);
    // Each file adds hits from its ten receipt lines only.
    QList<SearchEntry> search(const QString& term, Skipped* skipped = nullptr) const;
    LoadResult load(const QString& fileName, Receipt* receipt) const;
    bool remove(const QString& fileName) const;

    static QString entryText(const QString& fileName, const QString& line);

private:
    static SettingsDir::ReadResult readReceipt(const QString& path, QStringList* lines);

    SettingsDir dir_;
};
