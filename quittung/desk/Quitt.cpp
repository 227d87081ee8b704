/*
 * Builds the receipt form as a main window. The constructor creates all widgets first, then places
 * them in group boxes and a grid, then adds the menu bar, the tab order and field watching, so
 * each step finds the widgets the one before made. Every widget, action and separator gets an
 * object name, so each can be found by name. Buttons and menu items only forward to member
 * functions such as save, print, rename or openSearch.
 */
#include "Quitt.h"

#include "HelpLine.h"
#include "ProgramIcon.h"
#include "RenameCommand.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The font for the amount boxes, at 8.25 points.
QFont courierNew() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(8.25);
    return font;
}

// Returns the same typed pointer, so creating and naming a widget fits in one expression.
template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLineEdit* amountBox(const QString& name, bool locked) {
    auto* box = named(new QLineEdit, name);
    box->setAlignment(Qt::AlignRight);
    box->setFont(courierNew());
    box->setMaximumWidth(110);
    // Locked boxes take no typing and are skipped by Tab, but a click can still focus them, e.g.
    // to select their text.
    if (locked) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
    }
    return box;
}

// A field whose text is what was typed: the list only offers, it never completes or
// replaces ("1" must not become "16", "Ze" not "Zeta").
QComboBox* editableCombo(const QString& name) {
    auto* combo = named(new QComboBox, name);
    combo->setEditable(true);
    // NoInsert also keeps Enter from adding the typed text to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    return combo;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* content) {
    auto* box = named(new QGroupBox(caption), name);
    auto* layout = new QHBoxLayout(box);
    // A null content leaves an empty horizontal layout for the caller to fill; callers cast the
    // layout back to QHBoxLayout and rely on this.
    if (content)
        layout->addWidget(content);
    return box;
}

} // namespace

Quitt::Quitt(Services services, SettingsDir dir, QWidget* parent)
    : QMainWindow(parent), services_(services), dir_(dir), archive_(dir) {
    setObjectName(QStringLiteral("quitt"));
    setWindowTitle(windowTitleText());
    // The window is deleted once closed, so a QPointer to it, as Program keeps, turns null
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Order matters: the layout and the tab order use the widgets createControls makes, and
    // watchFields runs after all of them exist.
    createControls();
    setCentralWidget(layoutControls());
    createMenu();
    setTabOrder();
    watchFields();
    resize(640, 560);
}

QString Quitt::windowTitleText() {
    return QStringLiteral(
        "Belegmax 4.1 - Quittungen für Privat und Kleingewerbe, vom Belegmax-Team");
}

void Quitt::createControls() {
    Combo1_ = editableCombo(QStringLiteral("Combo1"));
    // The heading combo uses the window's font family at 24 points.
    Combo1_->setFont(QFont(font().family(), 24));
    Combo1_->setEditText(QStringLiteral("Quittung"));
    Combo1_->setToolTip(QStringLiteral("Oben im Menü fest änderbar"));
    Label1_ = named(new QLabel(QStringLiteral("Nr.:")), QStringLiteral("Label1"));
    Text8_ = named(new QLineEdit(QStringLiteral("1")), QStringLiteral("Text8"));

    const QString amountTip =
        QStringLiteral("Betrag eingeben und mit der Eingabetaste weiterspringen");
    Text6_ = amountBox(QStringLiteral("Text6"), false);
    Text6_->setToolTip(amountTip);
    Text7_ = amountBox(QStringLiteral("Text7"), false);
    Text7_->setToolTip(amountTip);
    // The four locked boxes are Text2 to Text5; only Text6 and Text7 take typing.
    Text2_ = amountBox(QStringLiteral("Text2"), true);
    Text3_ = amountBox(QStringLiteral("Text3"), true);
    Text4_ = amountBox(QStringLiteral("Text4"), true);
    Text5_ = amountBox(QStringLiteral("Text5"), true);
    Combo2_ = editableCombo(QStringLiteral("Combo2"));
    Combo2_->setEditText(QStringLiteral("16"));
    Combo2_->setToolTip(QStringLiteral("Aktueller Mwst-Satz - Fest änderbar oben im Menü"));
    Combo2_->setMaximumWidth(70);

    Text9_ = named(new QLineEdit, QStringLiteral("Text9"));
    const QString listTip = QStringLiteral("Sie können mit den Pfeiltasten nach unten scrollen");
    Combo3_ = editableCombo(QStringLiteral("Combo3"));
    Combo4_ = editableCombo(QStringLiteral("Combo4"));
    for (QComboBox* combo : {Combo3_, Combo4_})
        combo->setToolTip(listTip);
    Text10_ = named(new QLineEdit, QStringLiteral("Text10"));
    Text11_ = named(new QLineEdit, QStringLiteral("Text11"));

    Label2_ = named(new QLabel(QStringLiteral("netto")), QStringLiteral("Label2"));
    Label3_ = named(new QLabel(QStringLiteral("gesamt")), QStringLiteral("Label3"));
    QFont bold = Label3_->font();
    bold.setBold(true);
    Label3_->setFont(bold);
    Label4_ = named(new QLabel(QStringLiteral("+")), QStringLiteral("Label4"));
    Label5_ = named(new QLabel(QStringLiteral("% MWSt")), QStringLiteral("Label5"));
    // Pointers to the member pointers let one loop fill Label6 to Label8 with "DM" and Label9 to
    // Label11 with "Pf", naming each by its index.
    QLabel** marks[] = {&Label6_, &Label7_, &Label8_};
    QLabel** pfennigs[] = {&Label9_, &Label10_, &Label11_};
    for (int i = 0; i < 3; ++i) {
        *marks[i] = named(new QLabel(QStringLiteral("DM")), QStringLiteral("Label%1").arg(6 + i));
        *pfennigs[i] =
            named(new QLabel(QStringLiteral("Pf")), QStringLiteral("Label%1").arg(9 + i));
    }
    Label12_ = named(new QLabel(QStringLiteral("Pfennige wie oben")), QStringLiteral("Label12"));
    Label13_ = named(new QLabel(QStringLiteral("dankend erhalten")), QStringLiteral("Label13"));
    Label14_ = named(new QLabel(QStringLiteral("Label14")), QStringLiteral("Label14"));
    QFont small = Label14_->font();
    small.setPointSizeF(7);
    Label14_->setFont(small);

    auto button = [](const QString& name, const QString& text, const QString& tip) {
        auto* b = named(new QPushButton(text), name);
        b->setToolTip(tip);
        return b;
    };
    Command1_ = button(QStringLiteral("Command1"), QStringLiteral("&Speichern"),
                       QStringLiteral("Speichern der angezeigten Quittung"));
    Command1_->setFont(bold);
    Command7_ = button(QStringLiteral("Command7"), QStringLiteral("&2 drucken"),
                       QStringLiteral("2 Quittungen drucken"));
    Command5_ = button(QStringLiteral("Command5"), QStringLiteral("&1 drucken"),
                       QStringLiteral("1 Quittung drucken"));
    Command2_ = button(QStringLiteral("Command2"), QStringLiteral("&Neue Quittung"),
                       QStringLiteral("Alle Felder werden geleert"));
    Command6_ = button(QStringLiteral("Command6"), QStringLiteral("&ENDE"), QString());
    Command3_ = button(QStringLiteral("Command3"), QStringLiteral("\"Von\"-Liste"), QString());
    Command4_ = button(QStringLiteral("Command4"), QStringLiteral("\"Für\"-Liste"), QString());

    Image2_ = named(new QLabel, QStringLiteral("Image2"));
    // Image2 shows the program icon at 32 by 32 with a pointing-hand cursor.
    Image2_->setPixmap(ProgramIcon().pixmap(32, 32));
    Image2_->setCursor(Qt::PointingHandCursor);
    // The leading space stays part of the text; HelpLine's word fitting never cuts at index 0.
    text1_ =
        named(new HelpLine(QStringLiteral(" Belegmax - Direkthilfe")), QStringLiteral("text1"));
    QPalette grey = text1_->palette();
    // Only the Base role changes, so the field background turns grey while the text color stays.
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    text1_->setPalette(grey);

    connect(Command1_, &QPushButton::clicked, this, &Quitt::save);
    connect(Command2_, &QPushButton::clicked, this, &Quitt::newReceipt);
    // The print buttons pass the count their captions name: 1 for Command5, 2 for Command7.
    connect(Command5_, &QPushButton::clicked, this, [this] { print(1); });
    connect(Command7_, &QPushButton::clicked, this, [this] { print(2); });
    connect(Command6_, &QPushButton::clicked, this, &Quitt::endProgram);
    // true opens the list editor for the "Von" list and false for the "Für" list, matching the
    // captions.
    connect(Command3_, &QPushButton::clicked, this, [this] { openListEditor(true); });
    connect(Command4_, &QPushButton::clicked, this, [this] { openListEditor(false); });
}

QWidget* Quitt::layoutControls() {
    auto* central = named(new QWidget, QStringLiteral("form"));
    auto* page = new QVBoxLayout(central);

    Frame4_ = frame(QStringLiteral("Frame4"), QString(), Text8_);
    // Puts the "Nr.:" label before the number box already in the frame; the cast holds because
    // frame always makes a QHBoxLayout.
    static_cast<QHBoxLayout*>(Frame4_->layout())->insertWidget(0, Label1_);
    Frame2_ = frame(QStringLiteral("Frame2"), QString(), Combo1_);
    auto* top = new QHBoxLayout;
    // Stretch 2 to 1: the heading gets two thirds of the row's spare width.
    top->addWidget(Frame2_, 2);
    top->addWidget(Frame4_, 1);
    page->addLayout(top);

    Frame1_ = named(new QGroupBox, QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1_);
    Frame5_ = frame(QStringLiteral("Frame5"), QString(), nullptr);
    Frame5_->setFlat(true);
    // Frame5 is flat and has no margins, so "+", the rate combo and "% MWSt" sit in grid column 0
    // like a plain label.
    auto* rate = static_cast<QHBoxLayout*>(Frame5_->layout());
    rate->setContentsMargins(0, 0, 0, 0);
    rate->addWidget(Label4_);
    rate->addWidget(Combo2_);
    rate->addWidget(Label5_);
    grid->addWidget(Label2_, 0, 0);
    grid->addWidget(Frame5_, 1, 0);
    grid->addWidget(Label3_, 2, 0);
    QLineEdit* markBoxes[] = {Text2_, Text4_, Text6_};
    QLineEdit* pfennigBoxes[] = {Text3_, Text5_, Text7_};
    QLabel* markUnits[] = {Label6_, Label7_, Label8_};
    QLabel* pfennigUnits[] = {Label9_, Label10_, Label11_};
    // Row 0 (netto) holds Text2 and Text3, row 1 (the rate) holds Text4 and Text5, and row 2
    // (gesamt) holds the typed Text6 and Text7. Columns 1 to 4 are the mark box, DM, the pfennig
    // box and Pf.
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(markBoxes[row], row, 1);
        grid->addWidget(markUnits[row], row, 2);
        grid->addWidget(pfennigBoxes[row], row, 3);
        grid->addWidget(pfennigUnits[row], row, 4);
    }
    // Column 0 takes all the spare width, so the boxes and units stay at the right.
    grid->setColumnStretch(0, 1);
    page->addWidget(Frame1_);

    Frame6_ = frame(QStringLiteral("Frame6"), QStringLiteral("Gesamtbetrag in Worten:"), Text9_);
    // Label12 follows Text9 in Frame6's row.
    Frame6_->layout()->addWidget(Label12_);
    page->addWidget(Frame6_);
    Frame7_ = frame(QStringLiteral("Frame7"), QStringLiteral("Betrag erhalten von:"), Combo3_);
    page->addWidget(Frame7_);
    Frame8_ = frame(QStringLiteral("Frame8"), QStringLiteral("für:"), Combo4_);
    page->addWidget(Frame8_);
    page->addWidget(Label13_);

    Frame10_ = frame(QStringLiteral("Frame10"), QStringLiteral("PLZ/Ort:"), Text10_);
    Frame11_ = frame(QStringLiteral("Frame11"), QStringLiteral("Datum:"), Text11_);
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(Frame10_, 2);
    placeRow->addWidget(Frame11_, 1);
    page->addLayout(placeRow);

    Frame3_ = frame(QStringLiteral("Frame3"), QString(), nullptr);
    // The layout order puts ENDE last, while the tab order puts it before the two list buttons.
    for (QPushButton* b :
         {Command1_, Command7_, Command5_, Command2_, Command3_, Command4_, Command6_})
        Frame3_->layout()->addWidget(b);
    page->addWidget(Frame3_);

    auto* bottom = new QHBoxLayout;
    // Only the help line stretches, so Label14 and the icon keep their size at the right.
    bottom->addWidget(text1_, 1);
    bottom->addWidget(Label14_);
    bottom->addWidget(Image2_);
    page->addLayout(bottom);
    return central;
}

QAction* Quitt::addCommand(QMenu* menu, const QString& name, const QString& text) {
    // The object name lets the action be found by name.
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

void Quitt::createMenu() {
    auto* settings = menuBar()->addMenu(QStringLiteral("&Grund-Einstellungen"));
    settings->setObjectName(QStringLiteral("Einstellungen"));
    // A disabled, unconnected entry: it only shows its text.
    addCommand(settings, QStringLiteral("gestalt"), QStringLiteral("Anwenderdaten"))
        ->setEnabled(false);
    connect(addCommand(settings, QStringLiteral("anwender"),
                       QStringLiteral("Ihr Name und die Anschrift ...")),
            &QAction::triggered, this, &Quitt::openOwnData);
    settings->addSeparator()->setObjectName(QStringLiteral("strichi"));
    auto* currency = settings->addMenu(QStringLiteral("Währung..."));
    currency->setObjectName(QStringLiteral("wahrung1"));
    // Each rename entry takes its menu text from RenameCommand::find(name) and passes the same
    // name to rename. find must return an entry for every name given here, since its result is
    // dereferenced directly.
    auto renameItem = [this](QMenu* menu, const QString& name) {
        const RenameCommand* command = RenameCommand::find(name);
        connect(addCommand(menu, name, command->menuText), &QAction::triggered, this,
                [this, name] { rename(name); });
    };
    renameItem(currency, QStringLiteral("wahrung"));
    renameItem(currency, QStringLiteral("wahrungpf"));
    settings->addSeparator()->setObjectName(QStringLiteral("str"));
    renameItem(settings, QStringLiteral("mwständern"));
    settings->addSeparator()->setObjectName(QStringLiteral("strichie"));
    addCommand(settings, QStringLiteral("gest"), QStringLiteral("Gestaltung"))->setEnabled(false);
    // Every command after the first three of RenameCommand::all() goes below "Gestaltung", each
    // looked up again by its menuName.
    for (const RenameCommand& command : RenameCommand::all().mid(3))
        renameItem(settings, command.menuName);
    settings->addSeparator()->setObjectName(QStringLiteral("strich"));

    auto* printing = menuBar()->addMenu(QStringLiteral("&Druck-Einstellungen"));
    printing->setObjectName(QStringLiteral("Drucken"));
    connect(addCommand(printing, QStringLiteral("schrifti"),
                       QStringLiteral("Schrift&wahl für den Ausdruck")),
            &QAction::triggered, this, &Quitt::openFontChoice);

    auto* archive = menuBar()->addMenu(QStringLiteral("Erstellte Quittungen &bearbeiten"));
    archive->setObjectName(QStringLiteral("laden"));
    connect(addCommand(archive, QStringLiteral("suchequitt"),
                       QStringLiteral("Laden einer erstell&ten Quittung...")),
            &QAction::triggered, this, [this] { openSearch(false); });
    connect(addCommand(archive, QStringLiteral("loeschen"),
                       QStringLiteral("L&öschen einer erstellten Quittung")),
            &QAction::triggered, this, [this] { openSearch(true); });

    auto* end = menuBar()->addMenu(QStringLiteral("&Programm beenden"));
    end->setObjectName(QStringLiteral("proggiend"));
    // The end menu and the ENDE button both reach endProgram.
    connect(addCommand(end, QStringLiteral("proggiganzend"), QStringLiteral("Ende des P&rogramms")),
            &QAction::triggered, this, &Quitt::endProgram);
}

void Quitt::setTabOrder() {
    // Text2 to Text5 are left out of the chain, matching their click-only focus.
    const QList<QWidget*> order = {Text8_,    Text6_,    Text7_,    Text9_,    Combo3_,   Combo4_,
                                   Text10_,   Text11_,   Command1_, Command7_, Command5_, Command2_,
                                   Command6_, Command3_, Command4_, Combo1_,   Combo2_};
    // Links neighbours: 17 widgets give 16 calls, each placing order[i + 1] right after order[i].
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}
