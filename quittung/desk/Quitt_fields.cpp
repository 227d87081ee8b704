#include "Quitt.h"

#include "Beeper.h"
#include "Prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void Quitt::watchFields() {
    m_colouredFields = {Text6, Text7, Text8, Text9, Text10, Text11, Combo3, Combo4};
    m_enterMovesOn = m_colouredFields;
    for (QWidget* field : m_colouredFields) {
        field->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->lineEdit()->installEventFilter(this);
        field->setAutoFillBackground(true);
    }

    const QString numberHelp =
        QStringLiteral("Bitte nur Zahlen eintragen, keine Sonderzeichen wie <-., etc.");
    const QString listHelp = QStringLiteral(
        " Hier können Sie auch in einer Liste mehrere Einträge auf einmal durchführen.");
    m_help = {
        {centralWidget(), QString()},
        {Frame1, QString()},
        {Frame2, QString()},
        {Frame3, QString()},
        {Frame5, QString()},
        {Frame6, QString()},
        {Frame4, numberHelp},
        {Text8, QStringLiteral(" ") + numberHelp +
                    QStringLiteral("   Nummer wird automatisch fortlaufend nummeriert.")},
        {Text6, QStringLiteral(
                    " Bitte geben Sie den Betrag ein (ohne Komma oder Punkt) und drücken Sie Enter "
                    "(Eingabetaste)")},
        {Text9,
         QStringLiteral(
             " Wenn diese Zeile den Cursor bekommt, so wandelt sie den Gesamtbetrag in Worte um. "
             "(Max. 99 999)")},
        {Frame7,
         QStringLiteral(
             " Die aufklappbare Liste wird automatisch sortiert. Ratsame Eingabe: Nachname, Name, "
             "Straße, Ort")},
        {Frame8, QStringLiteral(" Die aufklappbare Liste wird automatisch sortiert.")},
        {Command3, listHelp},
        {Command4, listHelp},
        {Frame10,
         QStringLiteral(
             " Hier wird der Ausstellungsort dargestellt, den Sie oben im Menü bei Ihren Daten "
             "angegeben haben!")},
        {Frame11, QStringLiteral(" Das aktuelle Tagesdatum wird automatisch geladen.")},
        {Image2, QStringLiteral(" Anklicken..")},
    };
    for (QObject* watched : m_help.keys()) {
        watched->installEventFilter(this);
        static_cast<QWidget*>(watched)->setMouseTracking(true);
    }

    connect(Text6, &QLineEdit::textChanged, this, &Quitt::checkWholeMarks);
    connect(Combo1, &QComboBox::currentTextChanged, this, &Quitt::onTitleChanged);
}

bool Quitt::eventFilter(QObject* watched, QEvent* event) {
    QWidget* field = qobject_cast<QWidget*>(watched);
    if (auto* edit = qobject_cast<QLineEdit*>(watched);
        edit && qobject_cast<QComboBox*>(edit->parentWidget()))
        field = edit->parentWidget(); // a combo's own line edit acts for the combo
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        if (!m_colouredFields.contains(field)) break;
        // A menu or another window taking the keyboard for a while is no
        // change of field: the colour stays and the words are not redone.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool passing =
            reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        const bool in = event->type() == QEvent::FocusIn;
        if (in || !passing) setFocusColour(field, in);
        if (in && !passing && field == Text9) computeAmounts();
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterMovesOn.contains(field)) {
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::MouseMove:
        showDirectHelp(watched);
        break;
    case QEvent::MouseButtonRelease:
        if (watched == Image2) openAbout();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Quitt::setFocusColour(QWidget* field, bool focused) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, focused ? QColor(255, 255, 0) : QColor(255, 255, 255));
    field->setPalette(palette);
    if (auto* combo = qobject_cast<QComboBox*>(field)) combo->lineEdit()->setPalette(palette);
}

void Quitt::checkWholeMarks() {
    for (QChar mark : {u'.', u','}) {
        if (!Text6->text().contains(mark)) continue;
        m_services.beeper.beep();
        message(QStringLiteral("Volle Summe, keine Nachkomma-Stellen"));
        Text6->setFocus();
        Text6->setSelection(0, 99);
    }
}

void Quitt::onTitleChanged(const QString& text) {
    Label1->setText(text + QStringLiteral(" ") + QStringLiteral("Nr.: "));
    if (m_startedUp) m_dir.writeLine(QStringLiteral("quitname.dat"), text);
}

void Quitt::showDirectHelp(QObject* watched) {
    const auto it = m_help.constFind(watched);
    if (it == m_help.constEnd() || text1->text() == *it) return;
    text1->setText(*it);
    text1->setCursorPosition(0); // show the start of a long hint
}
