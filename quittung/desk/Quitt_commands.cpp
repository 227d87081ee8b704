/*
 * Carries out the form's commands and fills its controls from the data folder. startUp loads
 * captions, date, place, number, title and rates. newReceipt clears the amounts and takes the next
 * number. rename asks for a caption word and stores it. computeAmounts runs the amount computation
 * over the amount controls. save and showReceipt pass receipts to and from the archive. The
 * enabled state of Command1_ (Save) shows whether the form holds a receipt that can still be
 * saved: newReceipt turns it on, and a successful save or showReceipt turns it off. startedUp_
 * becomes true only at the end of startUp.
 */
#include "Quitt.h"

#include "AmountComputation.h"
#include "Clock.h"
#include "ComboList.h"
#include "Prompter.h"
#include "RenameCommand.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Window title for every message sent through message().
const QString MessageTitle = QStringLiteral("Belegmax");

// The caption files in the order start-up applies them.
const QStringList CaptionFiles = {"datum.dat",   "plzort.dat",  "danke.dat",   "fuerbez.dat",
                                  "betragv.dat", "wieoben.dat", "gesamtt.dat", "worten.dat",
                                  "netto.dat",   "mwstbez.dat", "pf.dat",      "dm.dat"};

// Labels take the text, group boxes take it as their title, and combos take it as their edit text;
// any other widget type is left unchanged.
void setCaption(QWidget* target, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(target))
        box->setTitle(text);
    else if (auto* combo = qobject_cast<QComboBox*>(target))
        combo->setEditText(text);
}

} // namespace

// Maps a settings file to the controls that show its text. pf.dat and dm.dat each feed three unit
// labels. mwst.dat and quitname.dat are not in CaptionFiles, so only rename applies them through
// this table.
QList<QWidget*> Quitt::captionTargets(const QString& file) const {
    const QHash<QString, QList<QWidget*>> targets = {
        {"datum.dat", {Frame11_}},
        {"plzort.dat", {Frame10_}},
        {"danke.dat", {Label13_}},
        {"fuerbez.dat", {Frame8_}},
        {"betragv.dat", {Frame7_}},
        {"wieoben.dat", {Label12_}},
        {"gesamtt.dat", {Label3_}},
        {"worten.dat", {Frame6_}},
        {"netto.dat", {Label2_}},
        {"mwstbez.dat", {Label5_}},
        {"pf.dat", {Label9_, Label10_, Label11_}},
        {"dm.dat", {Label6_, Label7_, Label8_}},
        {"mwst.dat", {Combo2_}},
        {"quitname.dat", {Combo1_}},
    };
    // An unknown file name yields an empty list, so applyCaption then changes nothing.
    return targets.value(file);
}

void Quitt::applyCaption(const QString& file, const QString& text) {
    for (QWidget* target : captionTargets(file))
        setCaption(target, text);
}

void Quitt::message(const QString& text) {
    services_.prompter.message(text, MessageTitle);
}

void Quitt::startUp() {
    // Centres the window on the full screen geometry, e.g. a 1920x1080 screen and an 800x600
    // window give move(560, 240). If there is no screen, the window stays where it is.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    Text11_->setText(services_.clock.today().toString(QStringLiteral("dd.MM.yyyy")));
    // A caption file that is missing or gives no first line leaves the control's built-in text.
    for (const QString& file : CaptionFiles)
        if (const auto line = dir_.readFirstLine(file))
            applyCaption(file, *line);
    if (const auto place = dir_.readFirstLine(QStringLiteral("ort.dat")))
        Text10_->setText(*place);
    // Without nummer.dat the number field keeps whatever text it was built with.
    if (dir_.exists(QStringLiteral("nummer.dat")))
        Text8_->setText(archive_.nextNumber());
    // The saved title is added before the built-in words, so it becomes the first list item. A
    // saved word equal to one of them then appears twice.
    if (const auto title = dir_.readFirstLine(QStringLiteral("quitname.dat"))) {
        Combo1_->setEditText(*title);
        Combo1_->addItem(*title);
    }
    // Called directly so Label1_ matches the title even without quitname.dat. Because startedUp_
    // is still false, nothing is written back.
    onTitleChanged(Combo1_->currentText());
    for (const QString& word : {QStringLiteral("Quittung"), QStringLiteral("Rechnung")})
        Combo1_->addItem(word);
    // "16" is added first and then comes up again among 0 to 25, so the list holds 27 entries.
    // mwst.dat, if readable, overrides the edit text.
    Combo2_->addItem(QStringLiteral("16"));
    for (int rate = 0; rate <= 25; ++rate)
        Combo2_->addItem(QString::number(rate));
    Combo2_->setEditText(QStringLiteral("16"));
    if (const auto rate = dir_.readFirstLine(QStringLiteral("mwst.dat")))
        Combo2_->setEditText(*rate);
    // The empty erst.dat marks that the first-start hint was shown, so it is shown only while that
    // file is absent.
    if (!dir_.exists(QStringLiteral("erst.dat"))) {
        services_.prompter.message(
            QStringLiteral(
                "Bitte geben Sie oben im Menü erst Ihre eigenen Daten (Name, Anschrift etc.) ein!"),
            MessageTitle);
        dir_.writeRaw(QStringLiteral("erst.dat"), QString());
    }
    // Set last, so title changes made during start-up do not rewrite quitname.dat.
    startedUp_ = true;
}

// Only lists whose file could be read are refilled; otherwise the old entries stay. Place and date
// are not cleared.
void Quitt::newReceipt() {
    Command1_->setEnabled(true);
    if (const auto payers = dir_.readLines(QStringLiteral("von.dat")))
        ComboList::refill(Combo3_, *payers);
    if (const auto purposes = dir_.readLines(QStringLiteral("fuer.dat")))
        ComboList::refill(Combo4_, *purposes);
    Text8_->setText(archive_.nextNumber());
    for (QLineEdit* field : {Text2_, Text3_, Text4_, Text5_, Text6_, Text7_, Text9_})
        field->clear();
    Text8_->setFocus();
}

void Quitt::rename(const QString& menuName) {
    const RenameCommand* command = RenameCommand::find(menuName);
    if (!command || !editable(command->file, command->title))
        return;
    // Offers the file's first line. An existing file without one offers an empty text, and a
    // missing file offers the built-in word.
    const QString current =
        dir_.readFirstLine(command->file)
            .value_or(dir_.exists(command->file) ? QString() : command->builtIn);
    const Prompter::Reply reply =
        services_.prompter.input(command->prompt, command->title, current);
    // Nobody answered (the program is being ended): taking that for Cancel would put
    // the built-in word in place of the user's.
    if (reply.answer == Prompter::Answer::Interrupted)
        return;
    const QString answer = reply.text;
    // The answer is stored and shown at once. An empty answer, from Cancel or a blank entry, is
    // then replaced by the built-in word after a stop message, so the file is written twice.
    dir_.writeLine(command->file, answer);
    applyCaption(command->file, answer);
    if (answer.isEmpty()) {
        services_.prompter.message(command->cancelMessage, command->messageTitle,
                                   Prompter::Icon::Stop);
        dir_.writeLine(command->file, command->builtIn);
        applyCaption(command->file, command->builtIn);
    }
}

void Quitt::computeAmounts() {
    // Uses the widget's locale decimal separator, or '.' if that is empty.
    const QString separator = locale().decimalPoint();
    const Amounts results = AmountComputation::run(formAmounts(), Combo2_->currentText(),
                                                   separator.isEmpty() ? u'.' : separator[0]);
    for (const auto& [control, field] : amountControls())
        if (control->text() != results.*field)
            control->setText(results.*field);
}

void Quitt::save() {
    const Receipt receipt{Text8_->text(), formAmounts(), Combo3_->currentText(),
                          Combo4_->currentText()};
    QString error;
    // Only Saved and SavedButSettings disable Save. Every refusal or failure leaves it enabled, so
    // the user can correct the number and try again.
    switch (archive_.save(receipt, &error)) {
    case ReceiptArchive::SaveResult::EmptyNumber:
        message(QStringLiteral(
            "Bitte vergeben Sie zum Speichern eine Quittungs-Nummer. Sie wird automatisch bei "
            "einer neuen Quittung erhöht!\r\nBitte nur ganze Zahlen, keine Sonderzeichen etc."));
        return;
    case ReceiptArchive::SaveResult::NotPlainName:
        message(QStringLiteral(
                    "Die Quittungs-Nummer \"%1\" kann nicht als Dateiname dienen: bitte keine "
                    "Schrägstriche (/ oder \\), kein \"..\", keinen Punkt am Anfang und keine "
                    "Steuerzeichen verwenden. Die Quittung wurde nicht gespeichert.")
                    .arg(Text8_->text().trimmed()));
        return;
    case ReceiptArchive::SaveResult::Exists:
        message(QStringLiteral("Eine Datei mit der Quittungs-Nr. ") + Text8_->text() +
                QStringLiteral("existiert bereits!"));
        return;
    case ReceiptArchive::SaveResult::WriteFailed:
        services_.prompter.message(
            QStringLiteral("Die Quittung konnte nicht gespeichert werden: ") + error, MessageTitle,
            Prompter::Icon::Stop);
        return;
    case ReceiptArchive::SaveResult::SavedButSettings:
        Command1_->setEnabled(false);
        services_.prompter.message(
            QStringLiteral("Quittung wurde gespeichert! Eine Einstellungs-Datei konnte aber "
                           "nicht geschrieben werden: ") +
                error,
            MessageTitle, Prompter::Icon::Warning);
        return;
    case ReceiptArchive::SaveResult::Saved:
        Command1_->setEnabled(false);
        message(QStringLiteral("Quittung wurde gespeichert!"));
        return;
    }
}

void Quitt::showReceipt(const Receipt& r) {
    Text8_->setText(r.number);
    for (const auto& [control, field] : amountControls())
        control->setText(r.amounts.*field);
    Combo3_->setEditText(r.payer);
    Combo4_->setEditText(r.purpose);
    // In the shown code only newReceipt turns Save back on, so a loaded receipt cannot be saved
    // again as it stands.
    Command1_->setEnabled(false);
}

void Quitt::endProgram() {
    // about_ is a QPointer and becomes null once the About box is deleted, so only a box that
    // still exists is closed.
    if (about_)
        about_->close();
    emit programEnded();
}

void Quitt::closeEvent(QCloseEvent* event) {
    // Closing is always accepted; the programEnded signal follows.
    event->accept();
    endProgram();
}
