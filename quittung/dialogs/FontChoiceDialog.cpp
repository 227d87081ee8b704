/*
 * Lets the user pick the face receipts are printed in. The constructor leaves the list empty, and
 * loadFonts fills it with the printer's faces in sorted order. A click previews the chosen face in
 * the sample line, and saving writes it as the one line of schrift.dat. The window deletes itself
 * on close and shows the main window again, whether it is closed by a button or by the frame.
 */
#include "FontChoiceDialog.h"

#include "Printer.h"
#include "Prompter.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("Schriftwahl");
}

FontChoiceDialog::FontChoiceDialog(Prompter& prompter, Printer& printer, SettingsDir dir,
                                   QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), prompter_(prompter),
      printer_(printer), dir_(std::move(dir)), main_(mainWindow) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(QStringLiteral("Empfohlen: Arial"));
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    // Sorting makes the list alphabetical, whatever order fontFamilies returns.
    List1->setSortingEnabled(true);
    Text1 = new QLineEdit(QStringLiteral("Mustertext"));
    Text1->setObjectName(QStringLiteral("Text1"));
    // An 18-point sample; choose keeps this size and changes only the family.
    Text1->setFont(QFont(QStringLiteral("Liberation Sans"), 18));
    Text1->setMinimumHeight(48);
    Command1 = new QPushButton(QStringLiteral("&Abbrechen"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Schriftart speichern"));
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* page = new QVBoxLayout(this);
    page->addWidget(Label1);
    page->addWidget(List1, 1);
    page->addWidget(Text1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    page->addLayout(buttons);
    setFixedSize(380, 420);
    WindowPlacement::centre(this);

    connect(List1, &QListWidget::itemClicked, this, &FontChoiceDialog::choose);
    connect(Command2, &QPushButton::clicked, this, &FontChoiceDialog::saveChoice);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void FontChoiceDialog::loadFonts() {
    prompter_.message(QStringLiteral("Die Auswahl dauert einen Moment. Bitte OK anklicken!"),
                      Title);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A saved face is shown by its name in the sample line, in the default sample font, not
    // previewed.
    if (const auto current = dir_.readFirstLine(QStringLiteral("schrift.dat")))
        Text1->setText(*current);
    int count = 0;
    for (const QString& family : printer_.fontFamilies()) {
        // Counting before adding stops at the 251st face, so exactly MaxFonts entries are shown
        // and the warning comes once.
        if (++count > MaxFonts) {
            prompter_.message(QStringLiteral("Zu viele Schriftarten. Kann nur 250 zeigen!"), Title);
            break;
        }
        List1->addItem(family);
    }
    QApplication::restoreOverrideCursor();
}

// The marked face, not the current row: the list makes its first row current
// when it gets the focus, though nobody chose it.
QString FontChoiceDialog::markedFont() const {
    const QList<QListWidgetItem*> marked = List1->selectedItems();
    return marked.isEmpty() ? QString() : marked.first()->text();
}

void FontChoiceDialog::choose() {
    // Nothing happens if the click left no row selected.
    const QString family = markedFont();
    if (family.isEmpty())
        return;
    Text1->setText(QStringLiteral("Musterschrift"));
    QFont sample = Text1->font();
    sample.setFamily(family);
    Text1->setFont(sample);
}

void FontChoiceDialog::saveChoice() {
    const QString family = markedFont();
    if (family.isEmpty()) {
        prompter_.message(QStringLiteral("Bitte markieren Sie eine Schriftart!"), Title);
        return;
    }
    QString error;
    // On failure the dialog stays open with the choice still marked, so the user can try again.
    if (!dir_.writeLine(QStringLiteral("schrift.dat"), family, &error)) {
        prompter_.message(QStringLiteral("Die Schriftart konnte nicht gespeichert werden: ") +
                              error,
                          Title, Prompter::Icon::Stop);
        return;
    }
    close();
}

void FontChoiceDialog::closeEvent(QCloseEvent* event) {
    // Runs for every way of closing, so the main window comes back even when the frame's close
    // button is used.
    main_->show();
    event->accept();
}
