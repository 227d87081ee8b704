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

const QString MessageTitle = QStringLiteral("Belegmax");

// The caption files in the order start-up applies them.
const QStringList CaptionFiles = {"datum.dat",   "plzort.dat",  "danke.dat",   "fuerbez.dat",
                                  "betragv.dat", "wieoben.dat", "gesamtt.dat", "worten.dat",
                                  "netto.dat",   "mwstbez.dat", "pf.dat",      "dm.dat"};

void setCaption(QWidget* target, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(target))
        box->setTitle(text);
    else if (auto* combo = qobject_cast<QComboBox*>(target))
        combo->setEditText(text);
}

} // namespace

QList<QWidget*> Quitt::captionTargets(const QString& file) const {
    const QHash<QString, QList<QWidget*>> targets = {
        {"datum.dat", {Frame11}},
        {"plzort.dat", {Frame10}},
        {"danke.dat", {Label13}},
        {"fuerbez.dat", {Frame8}},
        {"betragv.dat", {Frame7}},
        {"wieoben.dat", {Label12}},
        {"gesamtt.dat", {Label3}},
        {"worten.dat", {Frame6}},
        {"netto.dat", {Label2}},
        {"mwstbez.dat", {Label5}},
        {"pf.dat", {Label9, Label10, Label11}},
        {"dm.dat", {Label6, Label7, Label8}},
        {"mwst.dat", {Combo2}},
        {"quitname.dat", {Combo1}},
    };
    return targets.value(file);
}

void Quitt::applyCaption(const QString& file, const QString& text) {
    for (QWidget* target : captionTargets(file))
        setCaption(target, text);
}

void Quitt::message(const QString& text) {
    m_services.prompter.message(text, MessageTitle);
}

void Quitt::startUp() {
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    Text11->setText(m_services.clock.today().toString(QStringLiteral("dd.MM.yyyy")));
    for (const QString& file : CaptionFiles)
        if (const auto line = m_dir.readFirstLine(file)) applyCaption(file, *line);
    if (const auto place = m_dir.readFirstLine(QStringLiteral("ort.dat"))) Text10->setText(*place);
    if (m_dir.exists(QStringLiteral("nummer.dat"))) Text8->setText(m_archive.nextNumber());
    if (const auto title = m_dir.readFirstLine(QStringLiteral("quitname.dat"))) {
        Combo1->setEditText(*title);
        Combo1->addItem(*title);
    }
    onTitleChanged(Combo1->currentText());
    for (const QString& word : {QStringLiteral("Quittung"), QStringLiteral("Rechnung")})
        Combo1->addItem(word);
    Combo2->addItem(QStringLiteral("16"));
    for (int rate = 0; rate <= 25; ++rate)
        Combo2->addItem(QString::number(rate));
    Combo2->setEditText(QStringLiteral("16"));
    if (const auto rate = m_dir.readFirstLine(QStringLiteral("mwst.dat")))
        Combo2->setEditText(*rate);
    if (!m_dir.exists(QStringLiteral("erst.dat"))) {
        m_services.prompter.message(
            QStringLiteral(
                "Bitte geben Sie oben im Menü erst Ihre eigenen Daten (Name, Anschrift etc.) ein!"),
            MessageTitle);
        m_dir.writeRaw(QStringLiteral("erst.dat"), QString());
    }
    m_startedUp = true;
}

void Quitt::newReceipt() {
    Command1->setEnabled(true);
    if (const auto payers = m_dir.readLines(QStringLiteral("von.dat")))
        ComboList::refill(Combo3, *payers);
    if (const auto purposes = m_dir.readLines(QStringLiteral("fuer.dat")))
        ComboList::refill(Combo4, *purposes);
    Text8->setText(m_archive.nextNumber());
    for (QLineEdit* field : {Text2, Text3, Text4, Text5, Text6, Text7, Text9})
        field->clear();
    Text8->setFocus();
}

void Quitt::rename(const QString& menuName) {
    const RenameCommand* command = RenameCommand::find(menuName);
    if (!command) return;
    const QString current =
        m_dir.readFirstLine(command->file)
            .value_or(m_dir.exists(command->file) ? QString() : command->builtIn);
    const QString answer =
        m_services.prompter.input(command->prompt, command->title, current).value_or(QString());
    m_dir.writeLine(command->file, answer);
    applyCaption(command->file, answer);
    if (answer.isEmpty()) {
        m_services.prompter.message(command->cancelMessage, command->messageTitle,
                                    Prompter::Icon::Stop);
        m_dir.writeLine(command->file, command->builtIn);
        applyCaption(command->file, command->builtIn);
    }
}

void Quitt::computeAmounts() {
    AmountFields fields{Text2->text(), Text3->text(), Text4->text(), Text5->text(),
                        Text6->text(), Text7->text(), Text9->text(), Combo2->currentText()};
    const QString separator = locale().decimalPoint();
    fields = AmountComputation::run(fields, separator.isEmpty() ? u'.' : separator[0]);
    const std::pair<QLineEdit*, QString> results[] = {
        {Text2, fields.netMarks},    {Text3, fields.netPfennigs}, {Text4, fields.vatMarks},
        {Text5, fields.vatPfennigs}, {Text6, fields.grossMarks},  {Text7, fields.grossPfennigs},
        {Text9, fields.words}};
    for (const auto& [field, text] : results)
        if (field->text() != text) field->setText(text);
}

void Quitt::save() {
    const Receipt receipt{Text8->text(),         Text2->text(),        Text3->text(), Text4->text(),
                          Text5->text(),         Text6->text(),        Text7->text(), Text9->text(),
                          Combo3->currentText(), Combo4->currentText()};
    QString error;
    switch (m_archive.save(receipt, &error)) {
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
                    .arg(Text8->text().trimmed()));
        return;
    case ReceiptArchive::SaveResult::Exists:
        message(QStringLiteral("Eine Datei mit der Quittungs-Nr. ") + Text8->text() +
                QStringLiteral("existiert bereits!"));
        return;
    case ReceiptArchive::SaveResult::WriteFailed:
        m_services.prompter.message(
            QStringLiteral("Die Quittung konnte nicht gespeichert werden: ") + error, MessageTitle,
            Prompter::Icon::Stop);
        return;
    case ReceiptArchive::SaveResult::SavedButSettings:
        Command1->setEnabled(false);
        m_services.prompter.message(
            QStringLiteral("Quittung wurde gespeichert! Eine Einstellungs-Datei konnte aber "
                           "nicht geschrieben werden: ") +
                error,
            MessageTitle, Prompter::Icon::Warning);
        return;
    case ReceiptArchive::SaveResult::Saved:
        Command1->setEnabled(false);
        message(QStringLiteral("Quittung wurde gespeichert!"));
        return;
    }
}

void Quitt::showReceipt(const Receipt& r) {
    Text8->setText(r.number);
    const std::pair<QLineEdit*, QString> fields[] = {
        {Text2, r.netMarks},    {Text3, r.netPfennigs}, {Text4, r.vatMarks},
        {Text5, r.vatPfennigs}, {Text6, r.grossMarks},  {Text7, r.grossPfennigs},
        {Text9, r.words}};
    for (const auto& [field, text] : fields)
        field->setText(text);
    Combo3->setEditText(r.payer);
    Combo4->setEditText(r.purpose);
    Command1->setEnabled(false);
}

void Quitt::endProgram() {
    if (m_about) m_about->close();
    emit programEnded();
}

void Quitt::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}
