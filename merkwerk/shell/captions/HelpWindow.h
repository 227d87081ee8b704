#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace mw {

// A small help viewer: the page, with back, forward, contents and index.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void showPage(const QUrl& url);
    QTextBrowser* browser() const { return browser_; }

private:
    void openBookPage(const QString& page);

    QTextBrowser* browser_;
};

} // namespace mw
