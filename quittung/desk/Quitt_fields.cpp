/*
 * Wires the form's field behaviour through one event filter. watchFields installs the form as
 * filter on the fields that change colour with focus and on each control that has a hint text,
 * then connects Text6_ and Combo1_. From then on eventFilter colours focused fields, moves on with
 * Enter, recomputes the amounts when Text9_ gains focus, shows hints in text1_, and opens About
 * when Image2_ is clicked. amountControls pairs each amount line edit with its Amounts member;
 * formAmounts, computeAmounts and showReceipt all go through these pairs. watchFields dereferences
 * the controls, so it needs them created first.
 */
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
#include <QMouseEvent>
#include <QPushButton>

std::array<Quitt::AmountControl, 7> Quitt::amountControls() const {
    // Text2_'s text goes to amounts.netMarks and so on down the list; Text9_ holds the amount in
    // words.
    return {{{Text2_, &Amounts::netMarks},
             {Text3_, &Amounts::netPfennigs},
             {Text4_, &Amounts::vatMarks},
             {Text5_, &Amounts::vatPfennigs},
             {Text6_, &Amounts::grossMarks},
             {Text7_, &Amounts::grossPfennigs},
             {Text9_, &Amounts::words}}};
}

Amounts Quitt::formAmounts() const {
    Amounts amounts;
    for (const auto& [control, field] : amountControls())
        amounts.*field = control->text();
    return amounts;
}

void Quitt::watchFields() {
    // Enter moves on from the same eight fields that change colour.
    colouredFields_ = {Text6_, Text7_, Text8_, Text9_, Text10_, Text11_, Combo3_, Combo4_};
    enterMovesOn_ = colouredFields_;
    for (QWidget* field : colouredFields_) {
        field->installEventFilter(this);
        // An editable combo's inner line edit takes the focus and the keys, so it is watched too.
        if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->lineEdit()->installEventFilter(this);
        // Without an auto-filled background the Base colour set in setFocusColour would not show.
        field->setAutoFillBackground(true);
    }

    const QString numberHelp =
        QStringLiteral("Bitte nur Zahlen eintragen, keine Sonderzeichen wie <-., etc.");
    const QString listHelp = QStringLiteral(
        " Hier können Sie auch in einer Liste mehrere Einträge auf einmal durchführen.");
    // The entries with empty text clear the hint line when the mouse is over them.
    help_ = {
        {centralWidget(), QString()},
        {Frame1_, QString()},
        {Frame2_, QString()},
        {Frame3_, QString()},
        {Frame5_, QString()},
        {Frame6_, QString()},
        {Frame4_, numberHelp},
        {Text8_, QStringLiteral(" ") + numberHelp +
                     QStringLiteral("   Nummer wird automatisch fortlaufend nummeriert.")},
        {Text6_,
         QStringLiteral(
             " Bitte geben Sie den Betrag ein (ohne Komma oder Punkt) und drücken Sie Enter "
             "(Eingabetaste)")},
        {Text9_,
         QStringLiteral(
             " Wenn diese Zeile den Cursor bekommt, so wandelt sie den Gesamtbetrag in Worte um. "
             "(Max. 99 999)")},
        {Frame7_,
         QStringLiteral(
             " Die aufklappbare Liste wird automatisch sortiert. Ratsame Eingabe: Nachname, Name, "
             "Straße, Ort")},
        {Frame8_, QStringLiteral(" Die aufklappbare Liste wird automatisch sortiert.")},
        {Command3_, listHelp},
        {Command4_, listHelp},
        {Frame10_,
         QStringLiteral(
             " Hier wird der Ausstellungsort dargestellt, den Sie oben im Menü bei Ihren Daten "
             "angegeben haben!")},
        {Frame11_, QStringLiteral(" Das aktuelle Tagesdatum wird automatisch geladen.")},
        {Image2_, QStringLiteral(" Anklicken..")},
    };
    for (QObject* watched : help_.keys()) {
        watched->installEventFilter(this);
        // Mouse tracking makes MouseMove arrive with no button pressed, which the hover hints
        // need.
        static_cast<QWidget*>(watched)->setMouseTracking(true);
    }

    connect(Text6_, &QLineEdit::textChanged, this, &Quitt::checkWholeMarks);
    connect(Combo1_, &QComboBox::currentTextChanged, this, &Quitt::onTitleChanged);
}

bool Quitt::eventFilter(QObject* watched, QEvent* event) {
    QWidget* field = qobject_cast<QWidget*>(watched);
    if (auto* edit = qobject_cast<QLineEdit*>(watched);
        edit && qobject_cast<QComboBox*>(edit->parentWidget()))
        field = edit->parentWidget(); // a combo's own line edit acts for the combo
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        if (!colouredFields_.contains(field))
            break;
        // A menu or another window taking the keyboard for a while is no
        // change of field: the colour stays and the words are not redone.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // For example, opening a menu from Text6_ sends FocusOut with PopupFocusReason, so Text6_
        // stays yellow. Any FocusIn colours the field, but only a real arrival at Text9_
        // recomputes the amounts.
        const bool passing =
            reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        const bool in = event->type() == QEvent::FocusIn;
        if (in || !passing)
            setFocusColour(field, in);
        if (in && !passing && field == Text9_)
            computeAmounts();
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterMovesOn_.contains(field)) {
            // Returning true swallows the key, so the field itself never sees Enter.
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::Enter:
        showDirectHelp(watched);
        break;
    case QEvent::MouseMove:
        // A button or picture passes its mouse moves on to the frame around it; the
        // frame's text must not replace the control's own.
        if (!listedChildAt(static_cast<QWidget*>(watched),
                           static_cast<QMouseEvent*>(event)->position().toPoint()))
            showDirectHelp(watched);
        break;
    case QEvent::MouseButtonRelease:
        if (watched == Image2_)
            openAbout();
        break;
    default:
        break;
    }
    // Apart from the Enter key, every event goes on to its target.
    return QMainWindow::eventFilter(watched, event);
}

void Quitt::setFocusColour(QWidget* field, bool focused) {
    QPalette palette = field->palette();
    // Yellow while focused, white otherwise. A combo's line edit gets the same palette, since it
    // draws its own background.
    palette.setColor(QPalette::Base, focused ? QColor(255, 255, 0) : QColor(255, 255, 255));
    field->setPalette(palette);
    if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->lineEdit()->setPalette(palette);
}

// Runs on every change to Text6_. A text holding both '.' and ',' triggers the beep and the
// message twice.
void Quitt::checkWholeMarks() {
    for (QChar mark : {u'.', u','}) {
        if (!Text6_->text().contains(mark))
            continue;
        services_.beeper.beep();
        message(QStringLiteral("Volle Summe, keine Nachkomma-Stellen"));
        Text6_->setFocus();
        // Selecting from the start lets the next keystroke replace the wrong entry.
        Text6_->setSelection(0, 99);
    }
}

void Quitt::onTitleChanged(const QString& text) {
    // E.g. the title "Rechnung" gives "Rechnung Nr.: ".
    Label1_->setText(text + QStringLiteral(" ") + QStringLiteral("Nr.: "));
    // After start-up, every change of the title, typed or chosen, rewrites quitname.dat.
    if (startedUp_)
        dir_.writeLine(QStringLiteral("quitname.dat"), text);
}

// Walks up from the deepest child under the point toward widget. For a frame holding Command3_, a
// move over the button finds Command3_ in help_, so the frame keeps the button's hint.
bool Quitt::listedChildAt(QWidget* widget, const QPoint& at) const {
    for (QWidget* child = widget->childAt(at); child && child != widget;
         child = child->parentWidget())
        if (help_.contains(child))
            return true;
    return false;
}

void Quitt::showDirectHelp(QObject* watched) {
    const auto it = help_.constFind(watched);
    // Objects without a hint are ignored, and an unchanged hint is not set again.
    if (it == help_.constEnd() || text1_->text() == *it)
        return;
    text1_->setText(*it);
    text1_->setCursorPosition(0); // show the start of a long hint
}
