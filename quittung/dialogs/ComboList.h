#pragma once

#include <QStringList>

class QComboBox;

// The payer and purpose combos keep their lists sorted, German order without case.
class ComboList {
public:
    static void addSorted(QComboBox* combo, const QString& entry);
    // Clears list and text, then adds every line that is not blank.
    static void refill(QComboBox* combo, const QStringList& lines);
    static QStringList items(const QComboBox* combo);
};
