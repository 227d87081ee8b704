#pragma once

#include "SettingsDir.h"

#include <QWidget>

class Prompter;
class Printer;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Form9: the face the receipts are printed in.
class FontChoiceDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxFonts = 250;

    FontChoiceDialog(Prompter& prompter, Printer& printer, SettingsDir dir, QWidget* mainWindow);

    // The slow part of loading: the printer's faces, after a word of warning.
    void loadFonts();
    void choose();     // a click in List1
    void saveChoice(); // Command2

    QLabel* Label1;
    QListWidget* List1;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString markedFont() const;

    Prompter& prompter_;
    Printer& printer_;
    SettingsDir dir_;
    QWidget* main_;
};
