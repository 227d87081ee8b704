// Export and import: what the explorer selects, and the tree following what came in.
#include "ItemList.h"
#include "ItemListModel.h"
#include "PartView.h"
#include "TreeNodes.h"
#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "core/TextIds.h"
#include "database/ListQueries.h"
#include "database/ProgramDatabase.h"
#include "exchange/FileFilter.h"
#include "exchange/frmExport_Sites.h"
#include "exchange/logic/EntryImport.h"
#include "explorer/commands/logic/TowerInput.h"
#include "frmMain.h"
#include "platform/Prompter.h"
#include "settings/CIni.h"
#include "shell/window/WaitCursor.h"
#include "shell/window/WindowHelpers.h"
#include "texts/Texts.h"

#include <QFileInfo>
#include <QTreeWidget>

namespace mw {

// ---- export ---------------------------------------------------------------------------

void frmMain::Export() {
    const PartView& v = activeView();
    const bool sites = v.part() == Part::Sites;
    s_.reporter.guard(QStringLiteral("frmMain.Export"), [&] {
        ExportSelection selection;
        bool entrySelected = false;
        if (!exportSelection(v, selection, entrySelected)) {
            s_.prompter.messageBox(
                sites ? QStringLiteral("Wrong control!") : QStringLiteral("Wrong Control !"),
                s_.texts.ResString(kTextError), MsgIcon::Critical, MsgButtons::OK);
            return;
        }
        if (selection.isEmpty()) {
            s_.prompter.messageBox(s_.texts.ResString(kTextNothingToExport),
                                   s_.texts.ResString(kTextNoEntries), MsgIcon::Critical,
                                   MsgButtons::OK);
            return;
        }
        AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
        if (sites) {
            // A bookmark file holds folders only.
            frmExport_Sites window(s_, selection, !entrySelected, this);
            window.exec();
        } else {
            exportMails(selection);
        }
    });
    Control_Tower();
}

// What the focus and selection name: a tree's entry node, a folder node's content (the
// sites part) or the folder itself (e-mail), or the list's picked rows. False when the
// focus is on neither the tree nor the list.
bool frmMain::exportSelection(const PartView& v, ExportSelection& selection,
                              bool& entrySelected) const {
    const Part part = v.part();
    QWidget* control = v.controlWith(focusWidget());
    entrySelected = false;
    if (control == v.tree()) {
        const QTreeWidgetItem* node = v.tree()->currentItem();
        const NodeKind kind = PartView::nodeKind(node);
        if (kind == NodeKind::Entry) {
            selection.entries << KeyNumber(keyOf(node));
            entrySelected = true;
        } else if (kind == NodeKind::Folder && part == Part::Mails) {
            selection.folders << KeyNumber(keyOf(node));
        } else if (kind == NodeKind::Folder || kind == NodeKind::Root) {
            // A site folder gives its content; the e-mail root the whole part.
            const qint64 folder = folderNumber(node);
            ListQueries queries(s_.db.connection());
            for (const ListRecord& r : queries.entries(part, folder, 0, false))
                selection.entries << r.index;
            for (const ListRecord& r : queries.folders(part, folder, false))
                selection.folders << r.index;
        }
        return true;
    }
    if (control == v.list()) {
        ItemList* l = v.list();
        for (int row : l->selectedRows()) {
            const QString key = l->rowKey(row);
            (IsFolderKey(key) ? selection.folders : selection.entries) << KeyNumber(key);
        }
        entrySelected = IsEntryKey(l->rowKey(l->currentRow()));
        return true;
    }
    return false;
}

void frmMain::exportMails(const ExportSelection& selection) {
    FileDialogRequest request;
    request.title = s_.texts.ResString(kTextMailExportTitle);
    request.defaultSuffix = QStringLiteral("IDB");
    request.filter = QtFileFilter(s_.texts.ResString(kTextDatabaseFilter), request.defaultSuffix);
    // Contacts also go out as vCards, for address books and phones; the name's ending
    // chooses.
    request.filter += QStringLiteral(";;vCard (*.vcf)");
    const QString path = s_.prompter.saveFile(request);
    if (path.isEmpty())
        return;
    const bool vcard =
        QFileInfo(path).suffix().compare(QLatin1String("vcf"), Qt::CaseInsensitive) == 0;
    bool unavailable = false;
    {
        WaitCursor wait;
        s_.reporter.guard(QStringLiteral("frmMain.Export_Mail_DB"), [&] {
            try {
                EntryExport exporter(s_.db.connection(), partNumber(Part::Mails), s_.password);
                if (vcard)
                    exporter.writeVCards(selection, path);
                else
                    exporter.writeDatabase(selection, path, s_.db.password());
            } catch (const Error& e) {
                if (e.number() != kErrFileAccess)
                    throw;
                unavailable = true;
            }
        });
    }
    if (unavailable)
        s_.prompter.messageBox(s_.texts.ResString(kTextNotAvailable),
                               s_.texts.ResString(kTextError), MsgIcon::Critical, MsgButtons::OK);
}

// ---- import ---------------------------------------------------------------------------

void frmMain::Import() {
    const Part part = activePart();
    // The target is what the user looked at, decided before the file dialog takes the
    // focus (and ends a rename, whose editor goes with it).
    QWidget* const control = view(part).controlWith(focusWidget());
    AlwaysOnTop(this, false, s_.ini.AlwaysOnTop());
    FileDialogRequest request;
    request.title = s_.texts.ResString(kTextImportTitle);
    request.filter = QtFileFilter(s_.texts.ResString(kTextDatabaseFilter), QStringLiteral("IDB")) +
                     QStringLiteral(";;") + inLanguage("Bookmarks", "Lesezeichen") +
                     QStringLiteral(" (*.html *.htm);;vCard (*.vcf *.vcard)");
    const QStringList files = s_.prompter.openFiles(request);
    AlwaysOnTop(this, true, s_.ini.AlwaysOnTop());
    int skipped = 0;
    for (const QString& path : files) {
        s_.reporter.guard(QStringLiteral("frmMain.Import"), [&] {
            // The export writes shortcuts with this ending exactly; bookmark files and
            // vCards go by their usual endings; anything else is tried as a database.
            const QString suffix = QFileInfo(path).suffix().toLower();
            if (path.endsWith(QLatin1String(".URL")))
                importShortcut(path);
            else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
                importFileOfPart(Part::Sites, part, control, path, skipped);
            else if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard"))
                importFileOfPart(Part::Mails, part, control, path, skipped);
            else
                importDatabase(view(part), control, path, skipped);
        });
    }
    if (!files.isEmpty())
        ShowFiles();
    if (skipped > 0)
        s_.prompter.messageBox(
            inLanguage("Left out: %1 (links to javascript: or data:, links without an address, "
                       "addresses beginning with '-', cards without a name or e-mail address, "
                       "folders nested deeper than 200 levels).",
                       "Nicht übernommen: %1 (Verweise auf javascript: oder data:, Verweise "
                       "ohne Adresse, Adressen mit '-' am Anfang, Karten ohne Namen und "
                       "E-Mail-Adresse, Ordner tiefer als 200 Ebenen).")
                .arg(skipped),
            s_.texts.ResString(kTextImportTitle), MsgIcon::Information, MsgButtons::OK);
}

QString frmMain::inLanguage(const char* english, const char* german) const {
    return QString::fromUtf8(s_.texts.language() == Texts::kGerman ? german : english);
}

// Into the part the file belongs to: where the user looked when that part is shown, else
// that part's current folder (the recycle bin stands for the root).
void frmMain::importFileOfPart(Part filePart, Part shownPart, QWidget* control, const QString& path,
                               int& skipped) {
    PartView& v = view(filePart);
    QTreeWidgetItem* node = filePart == shownPart ? importTarget(v, control) : nullptr;
    if (!node)
        node = v.currentFolder();
    if (!node || PartView::nodeKind(node) == NodeKind::RecycleBin)
        node = v.root();
    OperationResult result;
    EntryImport::Outcome outcome = EntryImport::Outcome::Imported;
    {
        WaitCursor wait;
        EntryImport importer(s_.db.connection());
        outcome = filePart == Part::Sites
                      ? importer.importBookmarks(path, folderNumber(node), result, skipped)
                      : importer.importVCards(path, folderNumber(node), result, skipped);
    }
    if (outcome != EntryImport::Outcome::Imported) {
        s_.prompter.messageBox(
            (filePart == Part::Sites ? inLanguage("%1 holds no bookmarks that could be read.",
                                                  "%1 enthält keine lesbaren Lesezeichen.")
                                     : inLanguage("%1 holds no contacts that could be read.",
                                                  "%1 enthält keine lesbaren Kontakte."))
                .arg(path),
            s_.texts.ResString(kTextCannotImport), MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    addCreatedNodes(v, result, node);
    reopenCursors(filePart);
}

// A shortcut always goes to the site tree's current folder; the recycle bin holds
// nothing, so there it goes to the root.
void frmMain::importShortcut(const QString& path) {
    PartView& v = view(Part::Sites);
    QTreeWidgetItem* node = v.currentFolder();
    if (!node || PartView::nodeKind(node) == NodeKind::RecycleBin)
        node = v.root();
    OperationResult result;
    EntryImport::Outcome outcome = EntryImport::Outcome::Imported;
    {
        WaitCursor wait;
        outcome = EntryImport(s_.db.connection()).importShortcut(path, folderNumber(node), result);
    }
    if (outcome != EntryImport::Outcome::Imported) {
        s_.prompter.messageBox(s_.texts.ResString(kTextNotAShortcut, path),
                               s_.texts.ResString(kTextError), MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    addCreatedNodes(v, result, node);
    reopenCursors(Part::Sites);
}

void frmMain::importDatabase(PartView& v, QWidget* control, const QString& path, int& skipped) {
    QTreeWidgetItem* node = importTarget(v, control);
    if (!node) {
        s_.prompter.messageBox(v.part() == Part::Sites ? QStringLiteral("Ungültiges Control !")
                                                       : QStringLiteral("Wrong Control !"),
                               s_.texts.ResString(kTextError), MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    OperationResult result;
    EntryImport::Outcome outcome = EntryImport::Outcome::Imported;
    {
        WaitCursor wait;
        outcome = EntryImport(s_.db.connection())
                      .importDatabase(path, partNumber(v.part()), folderNumber(node),
                                      s_.db.password(), result, skipped);
    }
    if (outcome != EntryImport::Outcome::Imported) {
        s_.prompter.messageBox(s_.texts.ResString(kTextNotADatabase),
                               s_.texts.ResString(kTextCannotImport), MsgIcon::Critical,
                               MsgButtons::OK);
        return;
    }
    addCreatedNodes(v, result, node);
    reopenCursors(v.part());
}

// The folder node a database is imported into, by the control the user looked at (the
// part's tree or list): the tree's folder (a selected entry stands for its folder), the
// list's picked folder row, else the current folder. The recycle bin stands for the root.
// Null for no control.
QTreeWidgetItem* frmMain::importTarget(const PartView& v, const QWidget* control) const {
    QTreeWidgetItem* node = nullptr;
    if (control == v.tree()) {
        node = v.tree()->currentItem();
        if (PartView::nodeKind(node) == NodeKind::Entry)
            node = node->parent();
    } else if (control == v.list()) {
        ItemList* l = v.list();
        const QString key = l->rowKey(l->currentRow());
        node = IsFolderKey(key) ? v.findMadeNode(key) : v.currentFolder();
    } else {
        return nullptr;
    }
    if (!node || PartView::nodeKind(node) == NodeKind::RecycleBin)
        node = v.root();
    return node;
}

} // namespace mw
