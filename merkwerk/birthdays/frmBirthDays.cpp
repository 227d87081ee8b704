/*
 * Builds the birthday dialog and fills it once, from the constructor: buildWindow makes the label,
 * list and three buttons and wires them, then Form_Load asks BirthdaysOn for the day's contacts
 * and adds one row per contact with a random picture. The Mail button, Enter in the list and a
 * double-click on a selected row all end in cmMailTo_Click, which reads the contact's Index from
 * the current row and looks its address up afresh. setVisible applies the always-on-top setting
 * once, before the first show.
 */
#include "frmBirthDays.h"

#include "BirthdayPictures.h"
#include "birthdays/logic/BirthdayList.h"
#include "core/ErrorReporter.h"
#include "database/ProgramDatabase.h"
#include "launch/logic/LaunchRule.h"
#include "settings/CIni.h"
#include "shell/window/WindowHelpers.h"
#include "texts/HelpBook.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace mw {

namespace {
constexpr int kHelpTopic = 204;
// 5040 × 2595 twips at 15 twips a pixel.
constexpr QSize kDesignSize(336, 173);
} // namespace

frmBirthDays::frmBirthDays(WindowServices services, QDate today, QWidget* parent)
    : QDialog(parent), s_(std::move(services)) {
    setObjectName(QStringLiteral("frmBirthDays"));
    setWindowTitle(QStringLiteral("Geburtstage"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // buildWindow must run first: Form_Load fills lvNames and may disable cmMailTo, and both are
    // made there.
    buildWindow();
    Form_Load(today);
}

void frmBirthDays::buildWindow() {
    auto* outer = new QVBoxLayout(this);
    lblBirthDays = new QLabel(QStringLiteral("Alle Leute, die heute Geburtstag haben:"), this);
    lblBirthDays->setObjectName(QStringLiteral("lblBirthDays"));
    outer->addWidget(lblBirthDays);

    auto* row = new QHBoxLayout;
    lvNames = new QListWidget(this);
    lvNames->setObjectName(QStringLiteral("lvNames"));
    lvNames->setIconSize(QSize(24, 24));
    lvNames->setSelectionMode(QAbstractItemView::SingleSelection);
    lvNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter lets Enter in the list write a mail; without it Enter would go to the default
    // button and close the dialog.
    lvNames->installEventFilter(this);
    lblBirthDays->setBuddy(lvNames);
    row->addWidget(lvNames, 1);

    auto* buttons = new QVBoxLayout;
    // The lambda writes the new button into the member passed by reference, so cmOK, cmMailTo and
    // cmHelp are set once it returns.
    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    };
    button(cmOK, "cmOK", QStringLiteral("&OK"));
    button(cmMailTo, "cmMailTo", QStringLiteral("&Mail to..."));
    button(cmHelp, "cmHelp", QStringLiteral("&Hilfe"));
    buttons->addStretch(1);
    row->addLayout(buttons);
    outer->addLayout(row, 1);
    // Enter anywhere but in the list closes the dialog; in the list eventFilter takes the key
    // first.
    cmOK->setDefault(true);

    connect(cmOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmMailTo, &QPushButton::clicked, this, &frmBirthDays::cmMailTo_Click);
    connect(cmHelp, &QPushButton::clicked, this, [this] {
        // With no help service the button does nothing; the test's service records the topic.
        if (s_.help)
            s_.help(int(HelpRequest::Topic), kHelpTopic);
    });
    // Only a row that is selected when the double-click ends writes the mail.
    connect(lvNames, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item && item->isSelected())
            cmMailTo_Click();
    });
}

void frmBirthDays::Form_Load(QDate today) {
    const QString name = QStringLiteral("frmBirthDays.Form_Load");
    // For 24 December this gives "24.12".
    todayKey_ = today.toString(QStringLiteral("dd.MM"));
    std::vector<BirthdayRow> rows;
    s_.reporter.guard(name, [&] {
        // With the database closed rows stays empty, and the next step disables the list.
        if (s_.db.isOpen())
            rows = BirthdaysOn(s_.db.connection(), today);
    });
    s_.reporter.guard(name, [&] {
        for (const BirthdayRow& contact : rows) {
            // bounded's upper limit is exclusive, so the picture number is 1, 2 or 3.
            const int picture = QRandomGenerator::global()->bounded(1, 4);
            auto* item = new QListWidgetItem(BirthdayPicture(picture), contact.name, lvNames);
            // The row keeps the contact's Index, which cmMailTo_Click uses to look the address up
            // again.
            item->setData(kTagRole, contact.index);
            item->setData(kPictureRole, picture);
        }
        if (lvNames->count() > 0) {
            // The first row is made current and selected, so the Mail button and Enter work right
            // away.
            lvNames->setCurrentRow(0);
            lvNames->setFocus();
        } else {
            disableList();
        }
    });
    s_.reporter.guard(name, [&] {
        if (s_.applyCaptions)
            s_.applyCaptions(this);
        // Sized after the captions are applied, since their length changes the hint; the dialog is
        // never smaller than 336 × 173.
        setFixedSize(minimumSizeHint().expandedTo(kDesignSize));
        CenterForm(this);
    });
}

void frmBirthDays::disableList() {
    cmMailTo->setEnabled(false);
    lvNames->setEnabled(false);
    // With the list and Mail button disabled, focus goes to OK so Enter closes the dialog.
    cmOK->setFocus();
}

int frmBirthDays::rowCount() const {
    return lvNames->count();
}

void frmBirthDays::cmMailTo_Click() {
    // Checked here as well as on the button, because the method is public and can be called
    // directly.
    if (!cmMailTo->isEnabled())
        return;
    QListWidgetItem* row = lvNames->currentItem();
    // A current row that is not selected gets no mail.
    if (!row || !row->isSelected())
        return;
    const QString name = QStringLiteral("frmBirthDays.cmMailTo_Click");
    s_.reporter.guard(name, [&] {
        // A contact deleted meanwhile gets no mail, least of all someone else's.
        const auto email = ContactEmail(s_.db.connection(), row->data(kTagRole).toLongLong());
        if (!email)
            return;
        // Always the desktop's mail program: the contact's own program is for the explorer.
        LaunchRule(s_.db, s_.texts, s_.reporter, s_.desktop).OpenWithDefault(*email, true, name);
    });
}

bool frmBirthDays::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the list are looked at; returning true swallows Enter so the default
    // button does not close the dialog as well.
    if (watched == lvNames && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmMailTo_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmBirthDays::setVisible(bool visible) {
    // Set before the window first shows: changed on a shown window the flag hides it,
    // which would end the modal run.
    if (visible && !onTopApplied_ && !isVisible()) {
        onTopApplied_ = true;
        // onTopApplied_ is set first, so a later show or hide never applies the flag again.
        AlwaysOnTop(this, true, s_.ini.AlwaysOnTop());
    }
    QDialog::setVisible(visible);
}

} // namespace mw
