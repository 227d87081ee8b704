/*
 * Export dialog for the selected sites, with five formats to choose from. The constructor builds
 * the widgets, restores the stored format and saves every later choice as soon as it is made. On
 * Export, the target is chosen and the matching EntryExport writer runs under a wait cursor. The
 * site lists are then requeried. A file-access failure keeps the window open with a message;
 * otherwise the dialog is accepted.
 */
#include "frmExport_Sites.h"

#include "FileFilter.h"
#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "core/ProgramPaths.h"
#include "core/TextIds.h"
#include "database/ProgramDatabase.h"
#include "exchange/logic/HtmlLookSettings.h"
#include "platform/Prompter.h"
#include "settings/CIni.h"
#include "shell/window/WindowHelpers.h"
#include "shell/window/frmInfo.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mw {

namespace {

// One row per radio button. Its index is the format number stored in the settings and switched on
// in write.
struct Format {
    const char* design;
    const char* suffix; // none: a folder is chosen
    int filterText;
};

// The order must match write's switch and the radio indices. Index 4, bookmarks, is the one
// bookmarksPossible can disable.
constexpr Format kFormats[] = {{"&Merkwerk - Datenbank", "IDB", 14},
                               {"&Textdatei", "Txt", 61},
                               {"&HTML - Dokument", "htm", 62},
                               {"Internet Explorer - &Favoriten", nullptr, 0},
                               {"&Netscape - Bookmarks", "htm", 63}};

constexpr int kHelpTopic = 203;

} // namespace

frmExport_Sites::frmExport_Sites(WindowServices services, ExportSelection selection,
                                 bool bookmarksPossible, QWidget* parent)
    : QDialog(parent), s_(std::move(services)), selection_(std::move(selection)) {
    setObjectName(QStringLiteral("frmExport_Sites"));
    setWindowTitle(QStringLiteral("Exportieren"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildWindow();
    // Disabled before the stored choice is checked, so a stored 4 falls back to 0 when bookmarks
    // are not possible.
    optSaveAsWhat[4]->setEnabled(bookmarksPossible);
    int stored = s_.ini.ExportAs();
    if (stored < 0 || stored > 4 || !optSaveAsWhat[size_t(stored)]->isEnabled())
        stored = 0;
    optSaveAsWhat[size_t(stored)]->setChecked(true);
    // Connected after the initial check, so restoring the choice does not write it back.
    for (size_t i = 0; i < optSaveAsWhat.size(); ++i)
        connect(optSaveAsWhat[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                s_.ini.setExportAs(int(i)); // kept at once
        });
    if (s_.applyCaptions)
        s_.applyCaptions(this);
    // Sized after captions are applied, so the fixed size fits the final texts.
    setFixedSize(sizeHint());
    CenterForm(this);
}

void frmExport_Sites::buildWindow() {
    auto* outer = new QHBoxLayout(this);
    fraExportAs = new QGroupBox(QStringLiteral("&Exportieren als"), this);
    fraExportAs->setObjectName(QStringLiteral("fraExportAs"));
    auto* options = new QVBoxLayout(fraExportAs);
    for (size_t i = 0; i < optSaveAsWhat.size(); ++i) {
        optSaveAsWhat[i] = new QRadioButton(QString::fromUtf8(kFormats[i].design), fraExportAs);
        optSaveAsWhat[i]->setObjectName(QStringLiteral("optSaveAsWhat_%1").arg(i));
        options->addWidget(optSaveAsWhat[i]);
    }
    outer->addWidget(fraExportAs, 1);
    auto* buttons = new QVBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    };
    button(cmExport, "cmExport", "&Exportieren");
    button(cmHelp, "cmHelp", "&Hilfe");
    button(cmCancel, "cmCancel", "&Abbrechen");
    buttons->addStretch(1);
    outer->addLayout(buttons);
    // Enter starts the export.
    cmExport->setDefault(true);
    connect(cmExport, &QPushButton::clicked, this, &frmExport_Sites::cmExport_Click);
    connect(cmCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmHelp, &QPushButton::clicked, this, [this] {
        if (s_.help)
            s_.help(int(HelpRequest::Topic), kHelpTopic);
    });
}

void frmExport_Sites::setVisible(bool visible) {
    // Set before the window first shows: changed on a shown window the flag hides it,
    // which would end the modal run.
    if (visible && !onTopApplied_ && !isVisible()) {
        // Set first, so later shows never touch the flag again.
        onTopApplied_ = true;
        AlwaysOnTop(this, true, s_.ini.AlwaysOnTop());
    }
    QDialog::setVisible(visible);
}

void frmExport_Sites::cmExport_Click() {
    // If no button is checked, the database format is used.
    int format = 0;
    for (size_t i = 0; i < optSaveAsWhat.size(); ++i)
        if (optSaveAsWhat[i]->isChecked())
            format = int(i);
    const QString target = chooseTarget(format);
    if (target.isEmpty())
        return; // cancelled: nothing written, the window stays
    const QString procedure = QStringLiteral("frmExport_Sites.cmExport_Click");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool unavailable = false;
    // Only file-access errors are caught here and turned into the message below; any other error
    // is rethrown to the guard.
    s_.reporter.guard(procedure, [&] {
        try {
            write(format, target);
        } catch (const Error& e) {
            if (e.number() != kErrFileAccess)
                throw;
            unavailable = true;
        }
    });
    // Runs after every attempt, failed or not, so the open site lists are reread.
    ErrorReporter::quietly([&] {
        s_.db.rsSites().requery();
        s_.db.rsSiteFolders().requery();
    });
    // Restored before any message box, so the message does not show a wait cursor.
    QApplication::restoreOverrideCursor();
    if (unavailable) {
        s_.prompter.messageBox(s_.texts.ResString(kTextNotAvailable),
                               s_.texts.ResString(kTextError), MsgIcon::Critical, MsgButtons::OK);
        return; // another place may be chosen
    }
    accept();
}

QString frmExport_Sites::chooseTarget(int format) {
    // format is always 0 to 4, taken from the checked radio index.
    const Format& f = kFormats[format];
    if (!f.suffix)
        return s_.prompter.chooseFolder(s_.texts.ResString(kTextExport));
    FileDialogRequest request;
    request.title = s_.texts.ResString(kTextExport);
    request.defaultSuffix = QLatin1String(f.suffix);
    // The filter offers the format's suffix first, so the dialog lists the kind of file it writes.
    request.filter = QtFileFilter(s_.texts.ResString(f.filterText), request.defaultSuffix);
    return s_.prompter.saveFile(request);
}

void frmExport_Sites::write(int format, const QString& target) {
    EntryExport exporter(s_.db.connection(), 1, s_.password);
    switch (format) {
    case 0:
        // The database copy also receives the program database's password.
        exporter.writeDatabase(selection_, target, s_.db.password());
        break;
    case 1:
        exporter.writeText(selection_, target, exportTexts());
        break;
    case 2:
        exporter.writeHtml(selection_, target, HtmlLookFromSettings(s_.ini), exportTexts());
        break;
    case 3:
        exporter.writeShortcuts(selection_, target);
        break;
    // Covers index 4, bookmarks.
    default:
        exporter.writeBookmarks(selection_, target);
        break;
    }
}

// Version, heading, title and homepage texts used by the text and HTML formats.
ExportTexts frmExport_Sites::exportTexts() const {
    return {VersionText(), s_.texts.ResString(kTextListHeading), s_.texts.ResString(kTextHtmlTitle),
            frmInfo::homepage()};
}

} // namespace mw
