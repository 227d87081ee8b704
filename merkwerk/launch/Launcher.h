#pragma once

#include "LaunchServices.h"
#include "launch/logic/LaunchRule.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace mw {

class ProgramListWindow;

// Opens sites and writes to contacts with the programs of the two lists, and shows
// those lists. Its slots take the explorer's requests; windows open over parent.
class Launcher : public QObject {
    Q_OBJECT

public:
    explicit Launcher(LaunchServices services, QWidget* parent = nullptr);
    ~Launcher() override;

public slots:
    // A site by key ("Site12"): its URL to its browser, after its password.
    void Go(const QString& siteKey);
    // A contact by key ("Email3"): its address to its mail program.
    void MailTo(const QString& contactKey);
    // A typed address to the default browser.
    void GotoURL();
    // A new, unaddressed message in the default mail program.
    void SendMail();
    void ShowWebBrowsers();
    void ShowEmailPrograms();

private:
    // Where Go and MailTo find their entry.
    struct EntrySource {
        int table;
        const QString& prefix; // of the key: "Site", "Email"
        const char* addressField;
        const char* programField;
        bool askPassword; // sites may have one
    };

    void launchEntry(const ProgramSide& side, const QString& key, const EntrySource& from);
    template <class Window>
    void showList(QPointer<ProgramListWindow>& window, const QString& procedure);

    LaunchServices s_;
    QWidget* parent_;
    LaunchRule rule_;
    QPointer<ProgramListWindow> webBrowsers_;
    QPointer<ProgramListWindow> emailPrograms_;
};

} // namespace mw
