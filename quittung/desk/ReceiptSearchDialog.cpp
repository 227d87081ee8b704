/*
 * Builds a dialog that searches saved receipt lines and then, in Load mode, puts the chosen
 * receipt into the main form, or in Delete mode removes its file. Pressing Enter or the search
 * button fills the list with one entry per matching line, and each entry carries its file name. A
 * double click hands that name to load or to remove. Load closes the dialog when done, while
 * remove refreshes the list so that several receipts can be deleted in turn. Every message is
 * shown through the shared prompter under one fixed title.
 */
#include "ReceiptSearchDialog.h"

#include "Prompter.h"
#include "Quitt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A fixed-width face keeps the number column and the line text of each entry aligned.
QFont courierNew() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(8.25);
    return font;
}

} // namespace

ReceiptSearchDialog::ReceiptSearchDialog(Mode mode, Quitt* quitt, QWidget* parent)
    : QDialog(parent), mode_(mode), quitt_(quitt), services_(quitt->services()),
      archive_(quitt->dir()) {
    const bool loading = mode == Mode::Load;
    setObjectName(loading ? QStringLiteral("Form7") : QStringLiteral("Form8"));
    setWindowTitle(loading ? QStringLiteral("Suchen einer ausgestellten Quittung")
                           : QStringLiteral("Löschen einer erstellten Quittung"));
    // close() then frees the dialog, so no caller may keep its pointer after closing.
    setAttribute(Qt::WA_DeleteOnClose);

    Frame1 = new QGroupBox(
        QStringLiteral("Geben Sie einen Suchbegriff ein (Z.B.: Nummer, Name, Ort, ausgestellt für "
                       "was? Datum etc.)"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = new QLineEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    // Lets eventFilter turn Enter in the search field into a search.
    Text1->installEventFilter(this);
    Command2 = new QPushButton(QStringLiteral("s&uche..."));
    Command2->setObjectName(QStringLiteral("Command2"));
    // Neither button is an auto default, so Enter does not close the dialog; the event filter
    // handles the key instead.
    Command2->setAutoDefault(false);
    auto* searchRow = new QHBoxLayout(Frame1);
    searchRow->addWidget(Text1);
    searchRow->addWidget(Command2);

    Frame2 = new QGroupBox(QStringLiteral("Gefundene Quittung(en):"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(courierNew());
    (new QVBoxLayout(Frame2))->addWidget(List1);

    Label1 = new QLabel(
        loading
            ? QStringLiteral("Klicken Sie eine Zeile doppelt in der Liste an, wenn Sie die Daten "
                             "übernehmen wollen!")
            : QStringLiteral("Klicken Sie eine Zeile doppelt in der Liste an, wenn  die Daten "
                             "gelöscht werden sollen!!!"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont hint = Label1->font();
    hint.setPointSizeF(13.5);
    Label1->setFont(hint);
    Command1 = new QPushButton(QStringLiteral("&Schließen"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);

    auto* page = new QVBoxLayout(this);
    page->addWidget(Frame1);
    // Only the result list grows when the dialog is resized.
    page->addWidget(Frame2, 1);
    page->addWidget(Label1);
    page->addWidget(Command1, 0, Qt::AlignRight);
    resize(620, 420);
    // Centres the dialog on the whole screen, not on its parent.
    if (const QScreen* screen = this->screen())
        move((screen->geometry().width() - width()) / 2,
             (screen->geometry().height() - height()) / 2);

    Text1->setFocus();
    connect(Command2, &QPushButton::clicked, this, &ReceiptSearchDialog::search);
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
    connect(List1, &QListWidget::itemDoubleClicked, this, &ReceiptSearchDialog::activate);
}

bool ReceiptSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search();
            // The key is consumed here and goes no further.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReceiptSearchDialog::search() {
    // Each search starts from an empty list; an empty term lists every non-empty line of every
    // receipt.
    List1->clear();
    ReceiptArchive::Skipped skipped;
    for (const SearchEntry& entry : archive_.search(Text1->text(), &skipped)) {
        auto* item = new QListWidgetItem(entry.text, List1);
        // The entry keeps its file: a number longer than the list's eight
        // leading characters must still reach its own receipt.
        item->setData(Qt::UserRole, entry.fileName);
    }
    // These are reported after the list is filled, with one message for each kind of skipped file.
    if (skipped.tooLarge > 0)
        message(QStringLiteral("%1 Datei(en) mit der Endung .num wurden übergangen: sie sind viel "
                               "zu groß für eine Quittung.")
                    .arg(skipped.tooLarge));
    if (skipped.notRegular > 0)
        message(
            QStringLiteral("%1 Eintrag/Einträge mit der Endung .num wurden übergangen: sie sind "
                           "keine gewöhnlichen Dateien (etwa ein Gerät oder eine Verknüpfung "
                           "darauf).")
                .arg(skipped.notRegular));
}

void ReceiptSearchDialog::activate(QListWidgetItem* item) {
    // Guards against calls made with no item.
    if (!item)
        return;
    const QString fileName = item->data(Qt::UserRole).toString();
    if (mode_ == Mode::Load)
        load(fileName);
    else
        remove(fileName);
}

void ReceiptSearchDialog::message(const QString& text) {
    services_.prompter.message(text, QStringLiteral("Belegmax"));
}

void ReceiptSearchDialog::load(const QString& fileName) {
    Receipt receipt;
    const auto result = archive_.load(fileName, &receipt);
    // A damaged file keeps the dialog open so that another line can be chosen.
    if (result == ReceiptArchive::LoadResult::Damaged) {
        services_.prompter.message(QStringLiteral("Die Quittungs-Datei %1 ist beschädigt (weniger "
                                                  "als zehn Zeilen) und wurde nicht geladen.")
                                       .arg(fileName),
                                   QStringLiteral("Belegmax"), Prompter::Icon::Stop);
        return;
    }
    // A missing file puts nothing into the form, but it still gets the date reminder and closes
    // the dialog like a loaded one.
    if (result == ReceiptArchive::LoadResult::Loaded)
        quitt_->showReceipt(receipt);
    message(QStringLiteral("Bitte Datum beachten!"));
    close();
}

void ReceiptSearchDialog::remove(const QString& fileName) {
    // A file that is already gone counts as deleted; only an existing file that cannot be removed
    // is reported as an error.
    if (quitt_->dir().exists(fileName) && !archive_.remove(fileName)) {
        services_.prompter.message(
            QStringLiteral("Die Quittung %1 konnte nicht gelöscht werden.").arg(fileName),
            QStringLiteral("Belegmax"), Prompter::Icon::Stop);
        // The list is refreshed on failure too, so that it matches the folder again.
        search();
        return;
    }
    message(QStringLiteral("Markierte Quittung gelöscht! "));
    search();
}
