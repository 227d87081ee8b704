#include "Quitt.h"

#include "RenameCommand.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFont courierNew() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(8.25);
    return font;
}

template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLineEdit* amountBox(const QString& name, bool locked) {
    auto* box = named(new QLineEdit, name);
    box->setAlignment(Qt::AlignRight);
    box->setFont(courierNew());
    box->setMaximumWidth(110);
    if (locked) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
    }
    return box;
}

QGroupBox* frame(const QString& name, const QString& caption, QWidget* content) {
    auto* box = named(new QGroupBox(caption), name);
    auto* layout = new QHBoxLayout(box);
    if (content) layout->addWidget(content);
    return box;
}

QPixmap aboutPicture() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 240, 200));
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawRect(5, 2, 22, 28);
    for (int y = 9; y <= 23; y += 5)
        p.drawLine(9, y, 23, y);
    return picture;
}

} // namespace

Quitt::Quitt(Services services, SettingsDir dir, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_dir(dir), m_archive(dir) {
    setObjectName(QStringLiteral("quitt"));
    setWindowTitle(windowTitleText());
    setAttribute(Qt::WA_DeleteOnClose);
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
    Combo1 = named(new QComboBox, QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setFont(QFont(font().family(), 24));
    Combo1->setEditText(QStringLiteral("Quittung"));
    Combo1->setToolTip(QStringLiteral("Oben im Menü fest änderbar"));
    Label1 = named(new QLabel(QStringLiteral("Nr.:")), QStringLiteral("Label1"));
    Text8 = named(new QLineEdit(QStringLiteral("1")), QStringLiteral("Text8"));

    const QString amountTip =
        QStringLiteral("Betrag eingeben und mit der Eingabetaste weiterspringen");
    Text6 = amountBox(QStringLiteral("Text6"), false);
    Text6->setToolTip(amountTip);
    Text7 = amountBox(QStringLiteral("Text7"), false);
    Text7->setToolTip(amountTip);
    Text2 = amountBox(QStringLiteral("Text2"), true);
    Text3 = amountBox(QStringLiteral("Text3"), true);
    Text4 = amountBox(QStringLiteral("Text4"), true);
    Text5 = amountBox(QStringLiteral("Text5"), true);
    Combo2 = named(new QComboBox, QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setEditText(QStringLiteral("16"));
    Combo2->setToolTip(QStringLiteral("Aktueller Mwst-Satz - Fest änderbar oben im Menü"));
    Combo2->setMaximumWidth(70);

    Text9 = named(new QLineEdit, QStringLiteral("Text9"));
    const QString listTip = QStringLiteral("Sie können mit den Pfeiltasten nach unten scrollen");
    for (QComboBox** combo : {&Combo3, &Combo4}) {
        *combo = new QComboBox;
        (*combo)->setEditable(true);
        (*combo)->setInsertPolicy(QComboBox::NoInsert);
        (*combo)->setToolTip(listTip);
    }
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Text10 = named(new QLineEdit, QStringLiteral("Text10"));
    Text11 = named(new QLineEdit, QStringLiteral("Text11"));

    Label2 = named(new QLabel(QStringLiteral("netto")), QStringLiteral("Label2"));
    Label3 = named(new QLabel(QStringLiteral("gesamt")), QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label4 = named(new QLabel(QStringLiteral("+")), QStringLiteral("Label4"));
    Label5 = named(new QLabel(QStringLiteral("% MWSt")), QStringLiteral("Label5"));
    QLabel** marks[] = {&Label6, &Label7, &Label8};
    QLabel** pfennigs[] = {&Label9, &Label10, &Label11};
    for (int i = 0; i < 3; ++i) {
        *marks[i] = named(new QLabel(QStringLiteral("DM")), QStringLiteral("Label%1").arg(6 + i));
        *pfennigs[i] =
            named(new QLabel(QStringLiteral("Pf")), QStringLiteral("Label%1").arg(9 + i));
    }
    Label12 = named(new QLabel(QStringLiteral("Pfennige wie oben")), QStringLiteral("Label12"));
    Label13 = named(new QLabel(QStringLiteral("dankend erhalten")), QStringLiteral("Label13"));
    Label14 = named(new QLabel(QStringLiteral("Label14")), QStringLiteral("Label14"));
    QFont small = Label14->font();
    small.setPointSizeF(7);
    Label14->setFont(small);

    auto button = [](const QString& name, const QString& text, const QString& tip) {
        auto* b = named(new QPushButton(text), name);
        b->setToolTip(tip);
        return b;
    };
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("&Speichern"),
                      QStringLiteral("Speichern der angezeigten Quittung"));
    Command1->setFont(bold);
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("&2 drucken"),
                      QStringLiteral("2 Quittungen drucken"));
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("&1 drucken"),
                      QStringLiteral("1 Quittung drucken"));
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("&Neue Quittung"),
                      QStringLiteral("Alle Felder werden geleert"));
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("&ENDE"), QString());
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("\"Von\"-Liste"), QString());
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("\"Für\"-Liste"), QString());

    Image2 = named(new QLabel, QStringLiteral("Image2"));
    Image2->setPixmap(aboutPicture());
    Image2->setCursor(Qt::PointingHandCursor);
    text1 =
        named(new QLineEdit(QStringLiteral(" Belegmax - Direkthilfe")), QStringLiteral("text1"));
    text1->setReadOnly(true);
    text1->setFocusPolicy(Qt::NoFocus);
    QPalette grey = text1->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    text1->setPalette(grey);

    connect(Command1, &QPushButton::clicked, this, &Quitt::save);
    connect(Command2, &QPushButton::clicked, this, &Quitt::newReceipt);
    connect(Command5, &QPushButton::clicked, this, [this] { print(1); });
    connect(Command7, &QPushButton::clicked, this, [this] { print(2); });
    connect(Command6, &QPushButton::clicked, this, &Quitt::endProgram);
    connect(Command3, &QPushButton::clicked, this, [this] { openListEditor(true); });
    connect(Command4, &QPushButton::clicked, this, [this] { openListEditor(false); });
}

QWidget* Quitt::layoutControls() {
    auto* central = named(new QWidget, QStringLiteral("form"));
    auto* page = new QVBoxLayout(central);

    Frame4 = frame(QStringLiteral("Frame4"), QString(), Text8);
    static_cast<QHBoxLayout*>(Frame4->layout())->insertWidget(0, Label1);
    Frame2 = frame(QStringLiteral("Frame2"), QString(), Combo1);
    auto* top = new QHBoxLayout;
    top->addWidget(Frame2, 2);
    top->addWidget(Frame4, 1);
    page->addLayout(top);

    Frame1 = named(new QGroupBox, QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1);
    Frame5 = frame(QStringLiteral("Frame5"), QString(), nullptr);
    Frame5->setFlat(true);
    auto* rate = static_cast<QHBoxLayout*>(Frame5->layout());
    rate->setContentsMargins(0, 0, 0, 0);
    rate->addWidget(Label4);
    rate->addWidget(Combo2);
    rate->addWidget(Label5);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Frame5, 1, 0);
    grid->addWidget(Label3, 2, 0);
    QLineEdit* markBoxes[] = {Text2, Text4, Text6};
    QLineEdit* pfennigBoxes[] = {Text3, Text5, Text7};
    QLabel* markUnits[] = {Label6, Label7, Label8};
    QLabel* pfennigUnits[] = {Label9, Label10, Label11};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(markBoxes[row], row, 1);
        grid->addWidget(markUnits[row], row, 2);
        grid->addWidget(pfennigBoxes[row], row, 3);
        grid->addWidget(pfennigUnits[row], row, 4);
    }
    grid->setColumnStretch(0, 1);
    page->addWidget(Frame1);

    Frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("Gesamtbetrag in Worten:"), Text9);
    Frame6->layout()->addWidget(Label12);
    page->addWidget(Frame6);
    Frame7 = frame(QStringLiteral("Frame7"), QStringLiteral("Betrag erhalten von:"), Combo3);
    page->addWidget(Frame7);
    Frame8 = frame(QStringLiteral("Frame8"), QStringLiteral("für:"), Combo4);
    page->addWidget(Frame8);
    page->addWidget(Label13);

    Frame10 = frame(QStringLiteral("Frame10"), QStringLiteral("PLZ/Ort:"), Text10);
    Frame11 = frame(QStringLiteral("Frame11"), QStringLiteral("Datum:"), Text11);
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(Frame10, 2);
    placeRow->addWidget(Frame11, 1);
    page->addLayout(placeRow);

    Frame3 = frame(QStringLiteral("Frame3"), QString(), nullptr);
    for (QPushButton* b : {Command1, Command7, Command5, Command2, Command3, Command4, Command6})
        Frame3->layout()->addWidget(b);
    page->addWidget(Frame3);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(text1, 1);
    bottom->addWidget(Label14);
    bottom->addWidget(Image2);
    page->addLayout(bottom);
    return central;
}

QAction* Quitt::addCommand(QMenu* menu, const QString& name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    return action;
}

void Quitt::createMenu() {
    auto* settings = menuBar()->addMenu(QStringLiteral("&Grund-Einstellungen"));
    settings->setObjectName(QStringLiteral("Einstellungen"));
    addCommand(settings, QStringLiteral("gestalt"), QStringLiteral("Anwenderdaten"))
        ->setEnabled(false);
    connect(addCommand(settings, QStringLiteral("anwender"),
                       QStringLiteral("Ihr Name und die Anschrift ...")),
            &QAction::triggered, this, &Quitt::openOwnData);
    settings->addSeparator()->setObjectName(QStringLiteral("strichi"));
    auto* currency = settings->addMenu(QStringLiteral("Währung..."));
    currency->setObjectName(QStringLiteral("wahrung1"));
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
    connect(addCommand(end, QStringLiteral("proggiganzend"), QStringLiteral("Ende des P&rogramms")),
            &QAction::triggered, this, &Quitt::endProgram);
}

void Quitt::setTabOrder() {
    const QList<QWidget*> order = {Text8,    Text6,    Text7,    Text9,    Combo3,   Combo4,
                                   Text10,   Text11,   Command1, Command7, Command5, Command2,
                                   Command6, Command3, Command4, Combo1,   Combo2};
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}
