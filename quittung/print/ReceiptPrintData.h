#pragma once

#include "Amounts.h"

#include <QString>
#include <QStringList>
#include <optional>

// Everything one printed receipt shows, as the form holds it.
struct ReceiptPrintData {
    QString title;   // Combo1
    QString number;  // Text8
    Amounts amounts; // Text2..Text7, Text9
    QString rate;    // Combo2
    QString payer;   // Combo3
    QString purpose; // Combo4
    QString place;   // Text10
    QString date;    // Text11

    QString netLabel = QStringLiteral("netto");                     // Label2
    QString grossLabel = QStringLiteral("gesamt");                  // Label3
    QString plusLabel = QStringLiteral("+");                        // Label4
    QString vatLabel = QStringLiteral("% MWSt");                    // Label5
    QString markUnit = QStringLiteral("DM");                        // Label6..8
    QString pfennigUnit = QStringLiteral("Pf");                     // Label9..11
    QString asAboveLabel = QStringLiteral("Pfennige wie oben");     // Label12
    QString thanksLabel = QStringLiteral("dankend erhalten");       // Label13
    QString wordsLabel = QStringLiteral("Gesamtbetrag in Worten:"); // Frame6
    QString payerLabel = QStringLiteral("Betrag erhalten von:");    // Frame7
    QString purposeLabel = QStringLiteral("für:");                  // Frame8

    QString font;                       // empty: the printer's current font
    std::optional<QStringList> ownData; // "Anwender.dat", when present
};
