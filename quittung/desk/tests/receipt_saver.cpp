// Saves receipts 1 to <count> into a data folder as the form does, starting when its
// standard input closes, so that several of it start at once. Prints each number it
// was told it saved.
#include "ReceiptArchive.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER PAYER COUNT\n", argv[0]);
        return 2;
    }
    const QString payer = QString::fromUtf8(argv[2]);
    const int count = QByteArray(argv[3]).toInt();
    char byte = 0;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    const ReceiptArchive archive{SettingsDir(QString::fromLocal8Bit(argv[1]))};
    for (int number = 1; number <= count; ++number) {
        const Receipt receipt{QString::number(number),
                              {"100", "00", "16", "00", "116", "00", "Einhundertsechzehn -----"},
                              payer,
                              QStringLiteral("Miete")};
        const auto result = archive.save(receipt);
        if (result == ReceiptArchive::SaveResult::Saved ||
            result == ReceiptArchive::SaveResult::SavedButSettings)
            std::printf("%d\n", number);
    }
    return 0;
}
