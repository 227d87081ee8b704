/*
 * Builds a status-bar frame of two kinds, holding a sign, an eliding label and flat tool buttons.
 * The built-in-key kind adds two text buttons whose clicks are passed on as setPasswordRequested
 * and helpRequested. Both kinds get a close button that emits dismissed. Every visible string is
 * set in retranslate, which the constructor calls last and addLine calls after each append. A
 * start notice builds its label from the sentences gathered so far.
 */
#include "KeyNotice.h"

#include "NoticeLabel.h"
#include "core/TextIds.h"
#include "texts/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace mw {

namespace {

// Creates a flat, named tool button owned by the parent; the caller places it in the layout and
// gives it text or an icon.
QToolButton* button(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    // A click must not take the focus from the list the user works in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

KeyNotice::KeyNotice(const Texts& texts, QWidget* parent, Kind kind)
    : QFrame(parent), texts_(texts), kind_(kind) {
    // The kind decides the object names, the sign and whether the two text buttons exist at all.
    // For Start they stay null, which is why retranslate returns before it reaches them.
    const bool key = kind == Kind::BuiltInKey;
    setObjectName(key ? QStringLiteral("sbKeyNotice") : QStringLiteral("sbStartNotice"));
    setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    auto* sign = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    sign->setPixmap(
        style()
            ->standardIcon(key ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation)
            .pixmap(side, side));
    row->addWidget(sign);
    lblKeyNotice = new NoticeLabel(this);
    lblKeyNotice->setObjectName(key ? QStringLiteral("lblKeyNotice")
                                    : QStringLiteral("lblStartNotice"));
    // Stretch 1 gives the label all spare width, so it is the part that shrinks and elides while
    // the buttons keep their hints.
    row->addWidget(lblKeyNotice, 1);
    if (key) {
        cmSetPassword = button(this, "cmSetPassword");
        cmSetPassword->setToolButtonStyle(Qt::ToolButtonTextOnly);
        cmKeyHelp = button(this, "cmKeyHelp");
        cmKeyHelp->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(cmSetPassword);
        row->addWidget(cmKeyHelp);
        connect(cmSetPassword, &QToolButton::clicked, this, &KeyNotice::setPasswordRequested);
        connect(cmKeyHelp, &QToolButton::clicked, this, &KeyNotice::helpRequested);
    }
    cmDismiss = button(this, "cmDismiss");
    cmDismiss->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    row->addWidget(cmDismiss);
    connect(cmDismiss, &QToolButton::clicked, this, &KeyNotice::dismissed);
    // Must come after every button is created, since it writes their texts.
    retranslate();
}

QString KeyNotice::text() const {
    return lblKeyNotice->text();
}

void KeyNotice::addLine(int id, const QString& argument) {
    // Duplicates are kept, and the whole text is rebuilt each time, so the lines show in the order
    // they were added.
    lines_.append({id, argument});
    retranslate();
}

void KeyNotice::retranslate() {
    // A start notice is closed for this run as the key's is, so one tooltip serves both.
    cmDismiss->setToolTip(texts_.ResString(kTextHideKeyNotice));
    if (kind_ == Kind::Start) {
        QStringList sentences;
        for (const auto& [id, argument] : lines_)
            sentences << (argument.isNull() ? texts_.ResString(id)
                                            : texts_.ResString(id, argument));
        // One line of text joined by two spaces, while the tooltip puts one sentence per line so
        // the full text stays readable when the label elides; with no lines both are empty.
        lblKeyNotice->setText(sentences.join(QStringLiteral("  ")));
        lblKeyNotice->setToolTip(sentences.join(QLatin1Char('\n')));
        return;
    }
    lblKeyNotice->setText(texts_.ResString(kTextKeyNotice));
    lblKeyNotice->setToolTip(texts_.ResString(kTextBuiltInKeyNotice));
    cmSetPassword->setText(texts_.ResString(kTextSetPassword));
    cmKeyHelp->setText(texts_.ResString(kTextKeyNoticeHelp));
}

} // namespace mw
