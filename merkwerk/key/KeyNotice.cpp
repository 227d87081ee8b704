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

QToolButton* button(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    // A click must not take the focus from the list the user works in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

KeyNotice::KeyNotice(const Texts& texts, QWidget* parent) : QFrame(parent), texts_(texts) {
    setObjectName(QStringLiteral("sbKeyNotice"));
    setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    auto* sign = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    sign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
    row->addWidget(sign);
    lblKeyNotice = new NoticeLabel(this);
    lblKeyNotice->setObjectName(QStringLiteral("lblKeyNotice"));
    row->addWidget(lblKeyNotice, 1);
    cmSetPassword = button(this, "cmSetPassword");
    cmSetPassword->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmKeyHelp = button(this, "cmKeyHelp");
    cmKeyHelp->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmDismiss = button(this, "cmDismiss");
    cmDismiss->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    for (QToolButton* b : {cmSetPassword, cmKeyHelp, cmDismiss})
        row->addWidget(b);
    connect(cmSetPassword, &QToolButton::clicked, this, &KeyNotice::setPasswordRequested);
    connect(cmKeyHelp, &QToolButton::clicked, this, &KeyNotice::helpRequested);
    connect(cmDismiss, &QToolButton::clicked, this, &KeyNotice::dismissed);
    retranslate();
}

QString KeyNotice::text() const {
    return lblKeyNotice->text();
}

void KeyNotice::retranslate() {
    lblKeyNotice->setText(texts_.ResString(kTextKeyNotice));
    lblKeyNotice->setToolTip(texts_.ResString(kTextBuiltInKeyNotice));
    cmSetPassword->setText(texts_.ResString(kTextSetPassword));
    cmKeyHelp->setText(texts_.ResString(kTextKeyNoticeHelp));
    cmDismiss->setToolTip(texts_.ResString(kTextHideKeyNotice));
}

} // namespace mw
