/*
 * Declares the about window, whose widgets stay public under their form names.
 */
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Form3: who made the program.
class AboutBox : public QWidget {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent);

    QLabel* Image1;
    QPlainTextEdit* Text1;
    QPushButton* Command1;
};
