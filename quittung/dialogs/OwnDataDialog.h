/*
 * Declares the own-data window; its six line fields and its button stay public under their form
 * names.
 */
#pragma once

#include "SettingsDir.h"

#include <QWidget>

class Prompter;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Form6: the user's own name and address, printed on every receipt.
class OwnDataDialog : public QWidget {
    Q_OBJECT
public:
    OwnDataDialog(Prompter& prompter, SettingsDir dir, QWidget* mainWindow, QLineEdit* place);

    void save(); // Command1

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    // The place line: saved on its own to ort.dat and copied into the main form.
    QLineEdit* Text6;
    QPushButton* Command1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The order matches the lines of Anwender.dat.
    QList<QLineEdit*> boxes() const { return {Text1, Text2, Text3, Text4, Text5, Text6}; }

    Prompter& prompter_;
    SettingsDir dir_;
    QWidget* main_;
    QLineEdit* place_;
};
