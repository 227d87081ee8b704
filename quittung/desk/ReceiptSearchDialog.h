/*
 * Declares the dialog that searches saved receipts by text and, depending on its mode, loads or
 * deletes the receipt behind a double-clicked result line.
 */
#pragma once

#include "ReceiptArchive.h"
#include "Services.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Quitt;

// Form7 loads a saved receipt into the form, Form8 deletes saved receipts.
class ReceiptSearchDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Load, Delete };
    ReceiptSearchDialog(Mode mode, Quitt* quitt, QWidget* parent = nullptr);

    void search();
    void activate(QListWidgetItem* item);

    QGroupBox* Frame1;
    QLineEdit* Text1;
    QPushButton* Command2;
    QGroupBox* Frame2;
    QListWidget* List1;
    QPushButton* Command1;
    QLabel* Label1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(const QString& fileName);
    void remove(const QString& fileName);
    void message(const QString& text);

    // Set once in the constructor; it decides whether a double click loads or deletes.
    Mode mode_;
    Quitt* quitt_;
    Services services_;
    ReceiptArchive archive_;
};
