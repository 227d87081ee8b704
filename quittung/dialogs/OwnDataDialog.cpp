/*
 * Edits the user's six own-data lines, filled from Anwender.dat over sample texts. Enter moves to
 * the next field instead of pressing a button. Saving writes all six lines to Anwender.dat and the
 * sixth alone to ort.dat, copies that line into the main form's place field and closes. Closing by
 * any way shows the main window again.
 */
#include "OwnDataDialog.h"

#include "Prompter.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OwnDataDialog::OwnDataDialog(Prompter& prompter, SettingsDir dir, QWidget* mainWindow,
                             QLineEdit* place)
    : QWidget(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), prompter_(prompter),
      dir_(std::move(dir)), main_(mainWindow), place_(place) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Anwender-Daten"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QStringList captions = {
        "Firma/Name:", "Zusatz:", "Telefon/Fax:", "Weiteres...", "Straße/Postfach:", "PLZ/Ort:"};
    const QStringList samples = {"Muster GmbH",
                                 "Inh. Erika Muster",
                                 "Tel. 01234/5678, Fax 01234/5679",
                                 "Steuer-Nr. 12/345/67890",
                                 "Musterweg 1",
                                 "12345 Musterstadt"};
    // Pointers to the members, so the loop can create each field and store it in its own member.
    QLineEdit** fields[] = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6};
    auto* page = new QVBoxLayout(this);
    for (int i = 0; i < 6; ++i) {
        auto* frame = new QGroupBox(captions[i]);
        frame->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        *fields[i] = new QLineEdit(samples[i]);
        (*fields[i])->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        (*fields[i])->installEventFilter(this);
        (new QHBoxLayout(frame))->addWidget(*fields[i]);
        page->addWidget(frame);
    }
    Command1 = new QPushButton(QStringLiteral("&Speichern"));
    Command1->setObjectName(QStringLiteral("Command1"));
    page->addWidget(Command1);
    for (int i = 0; i < 5; ++i)
        setTabOrder(*fields[i], *fields[i + 1]);
    setTabOrder(Text6, Command1);
    connect(Command1, &QPushButton::clicked, this, &OwnDataDialog::save);

    // Missing lines come back empty through value(i): a file of two lines clears fields 3 to 6,
    // their samples included.
    if (const auto lines = dir_.readLines(QStringLiteral("Anwender.dat")))
        for (int i = 0; i < 6; ++i)
            boxes()[i]->setText(lines->value(i));
    setFixedWidth(420);
    adjustSize();
    WindowPlacement::centre(this);
}

bool OwnDataDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Follows the tab order set above, so Enter in Text6 moves to Command1 without
            // pressing it.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OwnDataDialog::save() {
    QStringList lines;
    for (QLineEdit* box : boxes())
        lines << box->text();
    QString error;
    // Short-circuits: if Anwender.dat fails, ort.dat is not written, and error holds the reason
    // from whichever write failed.
    if (!dir_.writeLines(QStringLiteral("Anwender.dat"), lines, &error) ||
        !dir_.writeLine(QStringLiteral("ort.dat"), Text6->text(), &error)) {
        prompter_.message(QStringLiteral("Die Daten konnten nicht gespeichert werden: ") + error,
                          QStringLiteral("Anwender-Daten"), Prompter::Icon::Stop);
        return;
    }
    // The main form gets the new place only after both files are written.
    place_->setText(Text6->text());
    close();
}

void OwnDataDialog::closeEvent(QCloseEvent* event) {
    // Also when closed by the window frame: the form must come back.
    main_->show();
    event->accept();
}
