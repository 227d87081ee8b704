#pragma once

#include "SettingsDir.h"

#include <QWidget>

class Prompter;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// Form11 (payers) and Form15 (purposes): a list file edited as free text.
class ListEditorDialog : public QWidget {
    Q_OBJECT
public:
    enum class List { Payers, Purposes };
    ListEditorDialog(List list, Prompter& prompter, SettingsDir dir, QComboBox* target,
                     QWidget* parent);

    void saveAndClose(); // Command2

    QGroupBox* Frame1;
    QPlainTextEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;

private:
    Prompter& prompter_;
    SettingsDir dir_;
    QString file_;
    QComboBox* target_;
};
