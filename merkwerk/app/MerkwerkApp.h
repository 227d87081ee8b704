#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <memory>
#include <optional>

namespace mw {

class CaptionWriter;
class CIni;
class Clock;
class HelpDesk;
class Launcher;
struct WindowServices;
class PasswordPrompt;
class Desktop;
class ErrorReporter;
class frmInfo;
class frmMain;
class ProgramDatabase;
class Prompter;
class SystemInfo;
class Terminator;
class Texts;
class Keyring;
class DatabaseKeys;
class KeyNotice;

// The program's start sequence and its end. Everything that reaches outside the
// process comes in through the constructor, so the whole start can run in a test.
class MerkwerkApp : public QObject {
    Q_OBJECT

public:
    struct Platform {
        Prompter& prompter;
        SystemInfo& system;
        Terminator& terminator;
        Desktop& desktop;
        Clock& clock;
    };

    // environmentKey: $MERKWERK_DB_PASSWORD as the start found it; without a keyring
    // nothing is remembered.
    MerkwerkApp(Platform platform, QString dataFolder, QString environmentKey,
                Keyring* keyring = nullptr);
    ~MerkwerkApp() override;

    // Checks, settings, splash, database, explorer; returns when the window shows.
    void Main();
    // Saves the settings, closes the database and every window.
    void ShutDown();

    frmMain* mainWindow() const { return main_.get(); }
    frmInfo* splash() const { return info_.get(); }
    CIni& settings() const { return *ini_; }
    ProgramDatabase& database() const { return *db_; }
    Texts& texts() const { return *texts_; }
    ErrorReporter& reporter() const { return *reporter_; }
    CaptionWriter& captions() const { return *captions_; }
    HelpDesk& help() const { return *help_; }
    bool SplashActive() const;
    void showAbout(bool modal);
    // The birthday report and the options, modal over the explorer.
    void showBirthDays();
    void showOptions();
    // Extras → Database password, modal over the explorer.
    void showDatabasePassword();
    // The status bar's notice about the built-in key; null when there is none.
    KeyNotice* keyNotice() const;
    // The status bar's notice of what the start found; null when there is none.
    KeyNotice* startNotice() const;

signals:
    void finished();

private:
    void Init();
    void connectLauncher(const WindowServices& services);
    void followLanguage(int language);
    void birthdaysAtStart();
    std::optional<QString> askMasterPassword(int attempt);
    void relabelOpenWindows();
    bool databaseBusy() const;
    void updateKeyNotice();
    void addStartNotice(int id, const QString& argument = QString());

    Platform p_;
    QString dataFolder_;
    QString environmentKey_;
    std::unique_ptr<Keyring> ownKeyring_;
    Keyring* keyring_;
    std::unique_ptr<DatabaseKeys> keys_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<ErrorReporter> reporter_;
    std::unique_ptr<CIni> ini_;
    std::unique_ptr<PasswordPrompt> passwords_;
    std::unique_ptr<CaptionWriter> captions_;
    std::unique_ptr<HelpDesk> help_;
    std::unique_ptr<ProgramDatabase> db_;
    std::unique_ptr<frmInfo> info_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<WindowServices> services_;
    Launcher* launcher_ = nullptr; // owned by the explorer window
    bool shutDown_ = false;
    bool folderRestricted_ = false; // said in the start notice once the window shows
    QPointer<KeyNotice> keyNotice_;
    bool keyNoticeDismissed_ = false; // for this run
    QPointer<KeyNotice> startNotice_;
    QTranslator qtTexts_; // the toolkit's own texts in German
};

} // namespace mw
