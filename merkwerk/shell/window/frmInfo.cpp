/*
 * The about box and start-up splash: a fixed-size borderless window that paints its own
 * background, icon, versioned title and a description in the current language. A contact label
 * sits bottom right, but its clicks pass through to the window, which hit-tests it and opens a
 * mailto link through the desktop. Escape, a press of a button other than the left one, and a
 * double-click all go through closeUnlessSplash, so none of them closes the window while the
 * splash flag is set. A left press records a drag offset that mouseMoveEvent uses to move the
 * window.
 */
#include "frmInfo.h"

#include "WindowHelpers.h"
#include "core/ProgramPaths.h"
#include "platform/Desktop.h"
#include "platform/ProgramIcon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace mw {

namespace {
// 5550 x 3150 twips at 15 twips a pixel.
constexpr int kWidth = 370;
constexpr int kHeight = 210;
} // namespace

// The constructor hides the contact label when this text is empty.
QString frmInfo::contactAddress() {
    return QStringLiteral(MERKWERK_CONTACT_ADDRESS);
}

QString frmInfo::homepage() {
    return QStringLiteral(MERKWERK_HOMEPAGE);
}

frmInfo::frmInfo(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), desktop_(desktop) {
    setObjectName(QStringLiteral("frmInfo"));
    // The paint coordinates below assume this fixed size.
    setFixedSize(kWidth, kHeight);
    // paintEvent fills every pixel with black first, so Qt need not clear the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Merkwerk ") + VersionText());

    lblMailToMe = new QLabel(this);
    lblMailToMe->setObjectName(QStringLiteral("lblMailToMe"));
    lblMailToMe->setText(contactAddress());
    lblMailToMe->setStyleSheet(QStringLiteral("color: #9fd0ff; text-decoration: underline;"));
    lblMailToMe->setCursor(Qt::PointingHandCursor);
    // adjustSize must come first so the label's size fits its text. Example: a 120 x 16 label
    // lands at x = 370 - 120 - 14 = 236 and y = 210 - 16 - 10 = 184.
    lblMailToMe->adjustSize();
    lblMailToMe->move(kWidth - lblMailToMe->width() - 14, kHeight - lblMailToMe->height() - 10);
    // Clicks go to the window, which opens the link itself.
    lblMailToMe->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblMailToMe->setVisible(!contactAddress().isEmpty());
    // Centred after the fixed size is set, so the final size is used.
    CenterForm(this);
}

void frmInfo::setLanguage(int language) {
    // Repaints only on a real change; any value other than 2 gives the English description.
    if (language_ == language)
        return;
    language_ = language;
    update();
}

QString frmInfo::description() const {
    return language_ == 2 ? QStringLiteral("Internet-Adressen und E-Mail-Kontakte in einer "
                                           "verschlüsselten Datenbank.")
                          : QStringLiteral("Web sites and e-mail contacts in one encrypted "
                                           "database.");
}

void frmInfo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    band.setColorAt(1, QColor(0x08, 0x12, 0x24));
    // A 74-pixel band that covers the icon (rows 13 to 61) and the title box (rows 14 to 62).
    p.fillRect(QRect(0, 0, width(), 74), band);

    // Drawn at the screen's pixel density, so it stays sharp at any scale.
    const QRect iconArea(16, 13, 48, 48);
    p.drawPixmap(iconArea, ProgramIcon().pixmap(iconArea.size(), devicePixelRatioF()));

    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSizeF(22);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(76, 14, width() - 94, 48), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Merkwerk ") + VersionText());

    QFont body = font();
    body.setPointSizeF(10);
    p.setFont(body);
    p.setPen(QColor(0xd8, 0xd8, 0xd8));
    p.drawText(QRect(18, 88, width() - 36, 80), Qt::AlignLeft | Qt::TextWordWrap, description());
}

void frmInfo::changeEvent(QEvent* event) {
    // Emitted only when the window becomes active, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit activated();
    QWidget::changeEvent(event);
}

void frmInfo::closeUnlessSplash() {
    if (!splashActive_)
        close();
}

void frmInfo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeUnlessSplash();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmInfo::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Offset from the frame's top-left to the cursor in global coordinates. Example: frame at
        // (100,100) and press at (150,120) give (50,20); dragging to (300,200) then moves the
        // frame to (250,180).
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        // The label's geometry is in window coordinates, so the local press position is tested.
        // The drag offset is recorded even when the press lands on the label.
        if (lblMailToMe->isVisible() &&
            lblMailToMe->geometry().contains(event->position().toPoint()))
            desktop_.openWithSystem(QStringLiteral("mailto:") + contactAddress());
        return;
    }
    // Any button other than the left one closes the box, except while it is the splash.
    closeUnlessSplash();
}

void frmInfo::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragOffset_);
}

void frmInfo::mouseDoubleClickEvent(QMouseEvent*) {
    // A double-click with the left button first arrives as a press, which records a drag offset;
    // this event then closes the box unless it is the splash.
    closeUnlessSplash();
}

} // namespace mw
