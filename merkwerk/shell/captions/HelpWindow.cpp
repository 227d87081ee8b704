/*
 * Builds a top-level help viewer: a QTextBrowser under a row of back, forward, contents and index
 * buttons. Back and forward follow the browser's history and are enabled only while it reports a
 * page in that direction. The window title follows the loaded document's title. showPage loads a
 * given page, and the contents and index buttons load pages of the same book as the current one.
 */
#include "HelpWindow.h"

#include "shell/window/WindowHelpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace mw {

// Qt::Window keeps it a separate top-level window even when it is given a parent.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("tbHelpPage"));
    browser_->setOpenExternalLinks(true);

    auto* back = new QPushButton(QStringLiteral("<"), this);
    auto* forward = new QPushButton(QStringLiteral(">"), this);
    auto* contents = new QPushButton(QStringLiteral("?"), this);
    auto* index = new QPushButton(QStringLiteral("A-Z"), this);
    back->setObjectName(QStringLiteral("cmBack"));
    forward->setObjectName(QStringLiteral("cmForward"));
    contents->setObjectName(QStringLiteral("cmContents"));
    index->setObjectName(QStringLiteral("cmIndex"));
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, this,
            [this] { openBookPage(QStringLiteral("contents.html")); });
    connect(index, &QPushButton::clicked, this,
            [this] { openBookPage(QStringLiteral("index.html")); });
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle()); });
    // Both stay disabled until the browser signals that there is history to move through.
    back->setEnabled(false);
    forward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {back, forward, contents, index})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    // The window is sized before CenterForm so that the centring uses the final size.
    resize(560, 480);
    CenterForm(this);
}

void HelpWindow::showPage(const QUrl& url) {
    browser_->setSource(url);
    setWindowTitle(browser_->documentTitle());
}

// The contents and index of the book the current page belongs to.
void HelpWindow::openBookPage(const QString& page) {
    // The page is resolved against the current page, so .../Merkwerk-English/topic203.html with
    // contents.html gives .../Merkwerk-English/contents.html.
    browser_->setSource(browser_->source().resolved(QUrl(page)));
}

} // namespace mw
