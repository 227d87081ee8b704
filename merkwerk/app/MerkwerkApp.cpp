#include "MerkwerkApp.h"

#include "birthdays/frmBirthDays.h"
#include "core/DataFolderAccess.h"
#include "core/ErrorReporter.h"
#include "core/StartupChecks.h"
#include "core/TextIds.h"
#include "database/DatabaseKeys.h"
#include "database/Keyring.h"
#include "database/ProgramDatabase.h"
#include "explorer/frmMain.h"
#include "key/KeyNotice.h"
#include "key/frmDatabasePassword.h"
#include "launch/Launcher.h"
#include "options/frmOptions.h"
#include "password/PasswordPrompt.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "settings/CIni.h"
#include "shell/captions/CaptionWriter.h"
#include "shell/captions/HelpDesk.h"
#include "shell/captions/HelpWindow.h"
#include "shell/window/WindowHelpers.h"
#include "shell/window/frmInfo.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QStatusBar>
#include <QTimer>

namespace mw {

MerkwerkApp::MerkwerkApp(Platform platform, QString dataFolder, QString environmentKey,
                         Keyring* keyring)
    : p_(platform), dataFolder_(std::move(dataFolder)), environmentKey_(std::move(environmentKey)),
      ownKeyring_(keyring ? nullptr : std::make_unique<NoKeyring>()),
      keyring_(keyring ? keyring : ownKeyring_.get()), texts_(std::make_unique<Texts>()) {
    reporter_ = std::make_unique<ErrorReporter>(
        p_.prompter, p_.terminator, [t = texts_.get()](int id) { return t->lookup(id); });
    texts_->attach(*reporter_);
}

MerkwerkApp::~MerkwerkApp() {
    help_.reset();
    main_.reset();
    services_.reset();
    info_.reset();
}

bool MerkwerkApp::SplashActive() const {
    return info_ && info_->splashActive();
}

void MerkwerkApp::Main() {
    ErrorReporter& r = *reporter_;
    const QString name = QStringLiteral("Main");
    // The single-instance test ran before: it must not read or write anything.
    r.guard(name, [&] { StartupChecks(p_.prompter, p_.system, p_.terminator, dataFolder_).run(); });
    // Before the database opens: the engine gives its journal the file's mode.
    r.guard(name, [&] { folderRestricted_ = RestrictDataFolder(dataFolder_); });
    // Nothing to register here: our controls are part of the program.
    r.guard(name, [&] {
        ini_ = std::make_unique<CIni>(dataFolder_, *texts_, r);
        ini_->Read();
    });
    if (!ini_)
        ini_ = std::make_unique<CIni>(dataFolder_, *texts_, r);
    followLanguage(ini_->Language());
    connect(ini_.get(), &CIni::languageChanged, this, &MerkwerkApp::followLanguage);
    r.guard(name, [&] {
        info_ = std::make_unique<frmInfo>(p_.desktop);
        info_->setLanguage(ini_->Language());
        info_->setSplashActive(true);
        info_->show();
        QApplication::processEvents();
    });
    r.guard(name, [&] {
        keys_ =
            std::make_unique<DatabaseKeys>(*keyring_, dataFolder_, environmentKey_, BuiltInKey());
        db_ = std::make_unique<ProgramDatabase>(
            r, dataFolder_, *keys_, [this](int attempt) { return askMasterPassword(attempt); });
        db_->CreateDB();
    });
    if (!db_)
        db_ = std::make_unique<ProgramDatabase>(r, dataFolder_, environmentKey_);
    r.guard(name, [&] { Init(); });
    r.guard(name, [&] {
        main_->show();
        AlwaysOnTop(main_.get(), true, ini_->AlwaysOnTop());
    });
    r.guard(name, [&] { main_->Control_Tower(); });
    r.guard(name, [&] {
        if (info_) {
            info_->setSplashActive(false);
            info_->close();
        }
    });
    r.guard(name, [&] {
        if (main_ && main_->unreachableAtStart() > 0)
            addStartNotice(kTextUnreachableRows, QString::number(main_->unreachableAtStart()));
        if (folderRestricted_ && main_)
            addStartNotice(kTextFolderRestricted);
    });
    r.guard(name, [&] { updateKeyNotice(); });
    // The report waits for the program's own loop, so the explorer is whole and
    // reachable (a second start, the end from outside) while it shows.
    if (main_ && ini_->ReportBirthdays())
        QTimer::singleShot(0, this, &MerkwerkApp::birthdaysAtStart);
}

// Masked, over the splash; the splash stays on top of nothing while it asks.
std::optional<QString> MerkwerkApp::askMasterPassword(int attempt) {
    QString prompt = texts_->ResString(kTextAskMasterPassword);
    prompt.replace(QStringLiteral("###"), QString::number(attempt));
    return p_.prompter.inputBox(prompt, texts_->ResString(kTextMasterPassword), QString(), true);
}

// Loaded to look for today's birthdays; shown only when it found some.
void MerkwerkApp::birthdaysAtStart() {
    if (!main_ || shutDown_ || !ini_->ReportBirthdays())
        return;
    reporter_->guard(QStringLiteral("Main"), [&] {
        frmBirthDays report(*services_, p_.clock.today(), main_.get());
        if (report.rowCount() == 0)
            return;
        AlwaysOnTop(main_.get(), false, ini_->AlwaysOnTop());
        report.exec();
    });
    if (main_)
        AlwaysOnTop(main_.get(), true, ini_->AlwaysOnTop());
}

void MerkwerkApp::showBirthDays() {
    reporter_->guard(QStringLiteral("frmMain.mnuBirthDays_Click"), [&] {
        frmBirthDays report(*services_, p_.clock.today(), main_.get());
        report.exec();
    });
    AlwaysOnTop(main_.get(), true, ini_->AlwaysOnTop());
}

// Opened from Extras or from the notice; never while another window works on the
// database, which the new key reopens.
void MerkwerkApp::showDatabasePassword() {
    if (!main_ || shutDown_ || databaseBusy())
        return;
    AlwaysOnTop(main_.get(), false, ini_->AlwaysOnTop());
    reporter_->guard(QStringLiteral("frmMain.mnuDatabasePassword_Click"), [&] {
        frmDatabasePassword dialog(*services_, main_.get());
        dialog.exec();
    });
    reporter_->guard(QStringLiteral("frmMain.mnuDatabasePassword_Click"), [&] {
        updateKeyNotice();
        main_->Control_Tower();
    });
    AlwaysOnTop(main_.get(), true, ini_->AlwaysOnTop());
}

KeyNotice* MerkwerkApp::keyNotice() const {
    return keyNotice_;
}

KeyNotice* MerkwerkApp::startNotice() const {
    return startNotice_;
}

// What the start found stands beside the information line, whose texts follow the mouse,
// until the user closes it.
void MerkwerkApp::addStartNotice(int id, const QString& argument) {
    if (!startNotice_) {
        startNotice_ = new KeyNotice(*texts_, main_->statusBar(), KeyNotice::Kind::Start);
        main_->statusBar()->addPermanentWidget(startNotice_, 1);
        startNotice_->show();
        connect(startNotice_, &KeyNotice::dismissed, this, [this] {
            main_->statusBar()->removeWidget(startNotice_);
            startNotice_->deleteLater(); // it is in its own click
            startNotice_ = nullptr;
        });
        connect(ini_.get(), &CIni::languageChanged, startNotice_, &KeyNotice::retranslate);
    }
    startNotice_->addLine(id, argument);
}

bool MerkwerkApp::databaseBusy() const {
    if (QApplication::activeModalWidget())
        return true;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != main_.get() && window->isVisible() &&
            (qobject_cast<QDialog*>(window) || qobject_cast<QMainWindow*>(window)))
            return true;
    return false;
}

// The notice stands while the built-in key does, unless the user closed it in this run.
void MerkwerkApp::updateKeyNotice() {
    const bool wanted =
        main_ && db_->isOpen() && db_->keys().usesBuiltInKey() && !keyNoticeDismissed_;
    if (!wanted) {
        if (keyNotice_) {
            main_->statusBar()->removeWidget(keyNotice_);
            keyNotice_->deleteLater(); // it may be in its own click
            keyNotice_ = nullptr;
        }
        return;
    }
    if (keyNotice_)
        return;
    keyNotice_ = new KeyNotice(*texts_, main_->statusBar());
    main_->statusBar()->addPermanentWidget(keyNotice_);
    keyNotice_->show();
    connect(keyNotice_, &KeyNotice::setPasswordRequested, this, &MerkwerkApp::showDatabasePassword);
    connect(keyNotice_, &KeyNotice::helpRequested, this,
            [this] { help_->ShowHelp(HelpRequest::Topic, frmDatabasePassword::kHelpTopic); });
    connect(keyNotice_, &KeyNotice::dismissed, this, [this] {
        keyNoticeDismissed_ = true;
        updateKeyNotice();
    });
    connect(ini_.get(), &CIni::languageChanged, keyNotice_, &KeyNotice::retranslate);
}

void MerkwerkApp::showOptions() {
    reporter_->guard(QStringLiteral("frmMain.mnuOptions_Click"), [&] {
        frmOptions options(*services_, main_.get());
        options.exec();
    });
    main_->applyListStyles();
    AlwaysOnTop(main_.get(), true, ini_->AlwaysOnTop());
}

// The explorer relabels itself; every other window that is open follows here.
void MerkwerkApp::relabelOpenWindows() {
    for (QWidget* window : QApplication::topLevelWidgets())
        // The about box has no captions; it follows the language by itself.
        if (window != main_.get() && window != info_.get() && window->isVisible())
            captions_->ApplyCaptions(window);
}

void MerkwerkApp::Init() {
    passwords_ = std::make_unique<PasswordPrompt>(*texts_, *reporter_);
    captions_ = std::make_unique<CaptionWriter>(*texts_, p_.prompter, *ini_);
    help_ = std::make_unique<HelpDesk>(*ini_);
    ExplorerServices services{
        *db_,
        *ini_,
        *texts_,
        *reporter_,
        p_.prompter,
        p_.desktop,
        [this](const QString& stored, const QString& name, int style) {
            return passwords_->Password(stored, name, style);
        },
        [this](QWidget* window) { captions_->ApplyCaptions(window); },
        [this](int request, int contextId) { help_->ShowHelp(HelpRequest(request), contextId); },
        [this](bool modal) { showAbout(modal); }};
    services_ = std::make_unique<WindowServices>(services);
    main_ = std::make_unique<frmMain>(services);
    connectLauncher(services);
    connect(main_.get(), &frmMain::birthDaysRequested, this, &MerkwerkApp::showBirthDays);
    connect(main_.get(), &frmMain::optionsRequested, this, &MerkwerkApp::showOptions);
    connect(main_.get(), &frmMain::databasePasswordRequested, this,
            &MerkwerkApp::showDatabasePassword);
    connect(ini_.get(), &CIni::languageChanged, this, &MerkwerkApp::relabelOpenWindows);
    captions_->setMainHooks(main_.get());
    connect(main_.get(), &frmMain::closing, this, &MerkwerkApp::ShutDown);
    // Changed in the options: the explorer takes it when the dialog has closed, so
    // it never covers the dialog.
    connect(ini_.get(), &CIni::alwaysOnTopChanged, main_.get(), [this](bool on) {
        if (!QApplication::activeModalWidget())
            AlwaysOnTop(main_.get(), true, on);
    });
    main_->Init();
    captions_->ApplyCaptions(main_.get());
}

// Sites, contacts and the program lists open through the launcher; the explorer's
// requests stay disabled until they are connected here.
void MerkwerkApp::connectLauncher(const WindowServices& services) {
    launcher_ = new Launcher(services, main_.get());
    Launcher* l = launcher_;
    connect(main_.get(), &frmMain::goRequested, l, &Launcher::Go);
    connect(main_.get(), &frmMain::mailToRequested, l, &Launcher::MailTo);
    connect(main_.get(), &frmMain::gotoUrlRequested, l, &Launcher::GotoURL);
    connect(main_.get(), &frmMain::sendMailRequested, l, &Launcher::SendMail);
    connect(main_.get(), &frmMain::webBrowsersRequested, l, &Launcher::ShowWebBrowsers);
    connect(main_.get(), &frmMain::emailProgramsRequested, l, &Launcher::ShowEmailPrograms);
}

// Standard buttons and dialogs of the toolkit follow the program's language.
void MerkwerkApp::followLanguage(int language) {
    if (info_)
        info_->setLanguage(language);
    if (language == 2) {
        if (qtTexts_.isEmpty())
            (void)qtTexts_.load(QStringLiteral("qtbase_de"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        QApplication::installTranslator(&qtTexts_);
    } else {
        QApplication::removeTranslator(&qtTexts_);
    }
}

void MerkwerkApp::showAbout(bool modal) {
    if (!info_)
        info_ = std::make_unique<frmInfo>(p_.desktop);
    info_->setLanguage(ini_->Language());
    info_->setSplashActive(false);
    if (main_)
        AlwaysOnTop(main_.get(), false, ini_->AlwaysOnTop());
    info_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    info_->show();
    info_->raise();
    info_->activateWindow();
}

void MerkwerkApp::ShutDown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    ErrorReporter::quietly([&] { ini_->Save(); });
    ErrorReporter::quietly([&] { db_->SaveDB(); });
    help_.reset();
    ErrorReporter::quietly([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_.get())
                w->close();
    });
    emit finished();
}

} // namespace mw
