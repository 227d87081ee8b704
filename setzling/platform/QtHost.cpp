#include "QtHost.h"
#include "Admin.h"
#include "install/Flow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <stdlib.h>

namespace {

// Dialog units: a quarter of the font's average character width, an eighth of its height.
QRect Units(int x, int y, int w, int h) {
    QFontMetrics fm(QApplication::font());
    const int cx = fm.averageCharWidth(), cy = fm.height();
    return QRect(x * cx / 4, y * cy / 8, w * cx / 4, h * cy / 8);
}

QString Text(const char* text) {
    return QString::fromUtf8(text)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(u'\r', u'\n');
}

QPushButton* MakeButton(QWidget* parent, QRect where) {
    auto* b = new QPushButton(parent);
    b->setGeometry(where);
    return b;
}

} // namespace

int QtHost::Message(const char* text, const char* caption, int style) {
    QMessageBox box(style & MsgInformation ? QMessageBox::Information : QMessageBox::Critical,
                    Text(caption), Text(text),
                    style & MsgOkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? AnswerOk : AnswerCancel;
}

bool QtHost::IsAdministrator() {
    return CurrentUserIsAdministrator();
}

void QtHost::Terminate(int code) {
    exit(code);
}

int QtHost::RunMainWindow() {
    QDialog d;
    window = &d;
    ended = false;
    d.setWindowTitle(Text("Self-extracting Archive"));
    // No room for pictures of its own: the theme's icon where the suite is installed.
    d.setWindowIcon(QIcon::fromTheme(QStringLiteral("setzling"),
                                     QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon)));
    d.setFixedSize(Units(0, 0, 296, 83).size());
    messageArea = new QLabel(&d);
    messageArea->setGeometry(Units(17, 5, 228, 75));
    messageArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageArea->setWordWrap(true);
    button1 = MakeButton(&d, Units(249, 13, 43, 15));
    button2 = MakeButton(&d, Units(249, 33, 43, 15));
    button1->setDefault(true);
    QButtonGroup group;
    group.addButton(button1, IdButton1);
    group.addButton(button2, IdButton2);
    QObject::connect(&group, &QButtonGroup::idClicked, MainCommand);
    MainOnOpen();
    // Escape and the close box end exec() with 0; they count as the Close command, unless they
    // came while unpacking or installing (PumpMessages took them back then).
    while (!ended) {
        d.exec();
        if (!ended && !closeIgnored)
            MainCommand(IdButton2);
        closeIgnored = false;
    }
    window = nullptr;
    return result;
}

QPushButton* QtHost::Button(int id) const {
    return id == IdButton1 ? button1 : id == IdButton2 ? button2 : nullptr;
}

void QtHost::SetText(int id, const char* text) {
    if (id == IdCaption)
        window->setWindowTitle(Text(text));
    else if (id == IdMessageArea)
        messageArea->setText(Text(text));
    else if (QPushButton* b = Button(id))
        b->setText(Text(text));
}

void QtHost::EnableControl(int id, bool enabled) {
    if (QPushButton* b = Button(id))
        b->setEnabled(enabled);
}

void QtHost::RemoveControl(int id) {
    if (id != IdButton1 || !button1)
        return;
    delete button1;
    button1 = nullptr;
    // Enter then reaches the Close button, as the Info command would when there is no info.
    button2->setDefault(true);
}

void QtHost::EndMainWindow(int code) {
    ended = true;
    result = code;
    window->done(code);
}

void QtHost::PressButton(int id) {
    window->raise();
    window->activateWindow();
    if (QPushButton* b = Button(id))
        QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
}

void QtHost::PumpMessages() {
    QCoreApplication::processEvents();
    // Pumping happens only while a command runs; a close request then must not end the window.
    if (!ended && !window->isVisible()) {
        closeIgnored = true;
        window->show();
    }
}

int QtHost::RunLicenceDialog(const char* licence) {
    QDialog d;
    d.setWindowTitle(Text(LicenceCaption));
    d.setFixedSize(Units(0, 0, 315, 157).size());
    auto* edit = new QPlainTextEdit(Text(licence), &d);
    edit->setReadOnly(true);
    edit->setGeometry(Units(9, 7, 296, 109));
    auto* label = new QLabel(Text(LicenceInstruction), &d);
    label->setGeometry(Units(10, 116, 297, 24));
    // Fonts here run wider than the layout's; wrapping keeps the whole instruction visible.
    label->setWordWrap(true);
    QPushButton* agree = MakeButton(&d, Units(103, 140, 55, 14));
    QPushButton* cancel = MakeButton(&d, Units(168, 140, 55, 14));
    agree->setText(Text(LicenceAgree));
    cancel->setText(Text(LicenceCancel));
    cancel->setDefault(true);
    QObject::connect(agree, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    return d.exec() == QDialog::Accepted ? 1 : 2;
}
