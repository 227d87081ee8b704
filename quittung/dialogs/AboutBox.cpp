/*
 * Builds the about window: a scaled copy of the splash picture beside a read-only text, with a
 * close button under them. The window deletes itself when closed, keeps a fixed 440 by 240 size
 * and is centred on its screen before it is shown.
 */
#include "AboutBox.h"

#include "SplashWindow.h"
#include "WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Der Autor"));
    setAttribute(Qt::WA_DeleteOnClose);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    // Halves the 222 by 280 splash picture to 111 by 140 while keeping its shape.
    Image1->setPixmap(
        SplashWindow::picture().scaled(111, 140, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Text1 = new QPlainTextEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setPlainText(QStringLiteral(
        "Belegmax 4.1\n\n"
        "Quittungen für Privatleute und kleine Betriebe: Betrag eingeben, die Mehrwertsteuer "
        "wird herausgerechnet, der Betrag in Worten geschrieben, und die Quittung einfach oder "
        "doppelt gedruckt.\n\n"
        "Geschrieben und gepflegt vom Belegmax-Team. Alle Einstellungen und Quittungen liegen als "
        "kleine Textdateien in Ihrem Datenordner."));
    Command1 = new QPushButton(QStringLiteral("&Schließen"));
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* row = new QHBoxLayout;
    row->addWidget(Image1, 0, Qt::AlignTop);
    row->addWidget(Text1, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(row);
    page->addWidget(Command1, 0, Qt::AlignRight);
    setFixedSize(440, 240);
    WindowPlacement::centre(this);
    // Closing also deletes the window, because of WA_DeleteOnClose set above.
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}
