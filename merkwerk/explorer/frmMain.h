#pragma once

#include "ExplorerServices.h"
#include "database/Part.h"
#include "search/FindServices.h"
#include "shell/captions/MainCaptionHooks.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <array>
#include <initializer_list>
#include <memory>

class QSystemTrayIcon;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QStackedWidget;

namespace mw {

class CommandSurface;
class EntryClipboard;
class EntryDeletion;
class InfoBar;
class ItemList;
class KeyFilter;
class PartView;
enum class KeyCommand;
struct ExportSelection;
struct OperationResult;

// The explorer: per part a folder tree and an item list, one part shown at a time.
// Controls carry their names as objectName ("tvTopics", "lvSites", ...).
class frmMain : public QMainWindow, public MainCaptionHooks, public FindExplorer {
    Q_OBJECT

public:
    explicit frmMain(ExplorerServices services, QWidget* parent = nullptr);
    ~frmMain() override;

    // Builds both trees, applies the list styles and header images and shows the
    // active part.
    void Init();

    // Reads the trees of both parts anew, or of one.
    void ShowFolders();
    void ShowFolders(Part part);
    void ShowFiles();
    QString MainTitle() const;
    void Control_Tower();
    void Refresh();
    void GoUp(Part part);

    // Window frame (frmMain_frame.cpp)
    void HideToTray();
    void ShowFromTray();
    QSystemTrayIcon* trayIcon() const { return trayIcon_; }

    // Entry and folder dialogs (frmMain_edit.cpp). typ: 1 site folder, 2 site,
    // 3 e-mail folder, 4 contact.
    void EDIT_New(int typ);
    void EDIT_Properties();

    // Delete, cut, copy and paste (frmMain_operations.cpp). mode 1 cut/move, 2 copy;
    // target a folder number, 0 the root, RecycleTarget deletes.
    static constexpr qint64 RecycleTarget = -999;
    void EDIT_Delete(bool AskBeforeDelete);
    void EDIT_Copy_Cut(int mode);
    void EDIT_Paste(const QList<qint64>& folders, const QList<qint64>& entries, qint64 target,
                    int mode);
    const EntryClipboard& clipboard() const { return *clipboard_; }

    // The search window of the active part (frmMain_find.cpp).
    void Find();

    // Export and import (frmMain_exchange.cpp).
    void Export();
    void Import();

private:
    // Entry and folder dialogs (frmMain_edit.cpp)
    void editFromTree(PartView& v);
    void editFromList(PartView& v);
    void editProtected(int typ, const QList<qint64>& indexes);
    void openEntryDialog(int typ, bool addMode, const QList<qint64>& indexes = {},
                         int startTab = 1);
    void showStoredEntry(int typ, qint64 index, bool isProtected, const QStringList& texts,
                         bool added);

    // Delete, cut, copy and paste (frmMain_operations.cpp)
    void pasteCommand(bool fromPopup);
    void deleteFromTree(PartView& v);
    void deleteFromList(PartView& v);
    bool runDeletion(PartView& v, const QString& procedure, EntryDeletion& deletion,
                     bool& currentGone);
    void pasteIntoFolder(PartView& v, const QList<qint64>& folders, const QList<qint64>& entries,
                         qint64 target, int mode);
    bool removeNodes(PartView& v, const OperationResult& result);
    bool moveNodes(PartView& v, const OperationResult& result, QTreeWidgetItem* destination);
    void addCreatedNodes(PartView& v, const OperationResult& result, QTreeWidgetItem* destination);
    void recoverFromFailure(PartView& v);
    void reopenCursors(Part part);
    qint64 folderNumber(const QTreeWidgetItem* node) const;

    // Export and import (frmMain_exchange.cpp)
    bool exportSelection(const PartView& v, ExportSelection& selection, bool& entrySelected) const;
    void exportMails(const ExportSelection& selection);
    void importShortcut(const QString& path);
    void importDatabase(PartView& v, QWidget* control, const QString& path, int& skipped);
    // Browser bookmarks (sites) and vCards (contacts); skipped counts what was left out.
    void importFileOfPart(Part filePart, Part shownPart, QWidget* control, const QString& path,
                          int& skipped);
    QTreeWidgetItem* importTarget(const PartView& v, const QWidget* control) const;
    QString inLanguage(const char* english, const char* german) const;

    // Search (frmMain_find.cpp)
    QString findPath(Part part) const;

    // Drag and drop (frmMain_drag.cpp)
    void watchForDrags();
    bool dragEvent(PartView& v, QWidget* control, QObject* viewport, QEvent* event);
    bool beginDrag(PartView& v, Qt::KeyboardModifiers modifiers);
    void trackDrag(PartView& v, const QPoint& globalPos);
    void dropAt(PartView& v, const QPoint& globalPos);
    void dropOnTree(PartView& v);
    void dropOnList(PartView& v);
    void offerDragMenu(PartView& v, qint64 target);
    void endDrag();

public:
    // The node-click rule: makes a folder current (asking for a protected one).
    void NodeClick(Part part, QTreeWidgetItem* node);

    QTreeWidgetItem* currentFolder(Part part) const;
    // Makes the entry nodes of the entry's folder when they are still pending.
    QTreeWidgetItem* findNode(Part part, const QString& key);
    Part activePart() const;

    // The parts of the captions that need the trees and lists (parts counted from 1).
    void relabelTreeNodes(const QString& recycleBin, const QString& mailRoot) override;
    std::optional<QString> currentFolderText(int part) override;
    void relabelFolderRows(int part, const QString& folderText) override;
    QAction* toolbarButton(int index) override;

    // What the search windows ask of the explorer (frmMain_find.cpp).
    QIcon rowIcon(int image) const override;
    void openEntry(const QString& key) override;
    void deleteFoundRows(Part part, const QString& procedure, const QStringList& keys) override;
    bool showFoundFolder(Part part, qint64 folder) override;

    // The list styles of the settings, to both item lists.
    void applyListStyles();

    // Rows of the file that no folder path reached when the trees were first built.
    int unreachableAtStart() const { return unreachableAtStart_; }

    CommandSurface* commands() const { return surface_; }
    InfoBar* infoBar() const { return info_; }

signals:
    void closing();
    // A site to open or a contact to write to, by key ("Site12", "Email3").
    void goRequested(const QString& key);
    void mailToRequested(const QString& key);
    // Commands carried out by other windows; without a receiver they stay disabled.
    void webBrowsersRequested();
    void emailProgramsRequested();
    void gotoUrlRequested();
    void sendMailRequested();
    void birthDaysRequested();
    void optionsRequested();
    void databasePasswordRequested();
    // Control_Tower has set the command state anew.
    void commandStateChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PartView& view(Part part) const { return *views_[size_t(part)]; }
    PartView& activeView() const { return view(activePart()); }
    QTreeWidget* tree(Part part) const;
    ItemList* list(Part part) const;

    void buildWindow();
    void connectPart(PartView& v);
    void connectSettings();
    void applyActivePart(Part part);
    // The part's tab clicked: its tree takes the focus and shows its current folder.
    void showPart(Part part);
    void applyHeaderImages();
    void applySplitFactor();

    // Commands (frmMain_commands.cpp)
    void buildCommands();
    void bindCommands();
    void connectCommandMarks();
    void bindRequest(QAction* action, void (frmMain::*request)());
    void disableUnansweredRequests();
    void onKeyCommand(KeyCommand command);
    void triggerIfEnabled(QAction* action);
    bool selectedIsEntry(QWidget* control) const;
    void showContextMenu(PartView& v, QWidget* source, const QPoint& globalPos, int row);
    void showKeyboardContextMenu(PartView& v);
    void startRename();
    void openSelected();
    void Go();
    void MailTo();
    void openFocusedEntry();
    void sortBy(Part part, int key);
    void showHelp(int request, int contextId);
    void showAbout(bool modal);
    bool launcherConnected(Part part) const;
    QString selectedEntryKey() const;
    void onSplitterMoved(const PartView& v);
    void buildTrayIcon();

    // Tree building (frmMain_tree.cpp)
    void showFoldersOf(std::initializer_list<Part> parts);
    int rebuildTrees(std::initializer_list<Part> parts);
    void prepareTree(PartView& v);
    void reportUnreachable(int count);
    void makeEntryNodes(const PartView& v, QTreeWidgetItem* node, bool childFolders);
    void setCurrentFolder(PartView& v, QTreeWidgetItem* node);
    void selectNodeQuietly(PartView& v, QTreeWidgetItem* node);
    void restoreCurrentFolder(PartView& v);
    void onTreeCurrentChanged(PartView& v, QTreeWidgetItem* node);
    void onTopicExpanded(QTreeWidgetItem* node);
    void onTreeRenamed(PartView& v, QTreeWidgetItem* node, const QString& newName);
    void onTreeActivated(const PartView& v, QTreeWidgetItem* node);
    bool askFolderPassword(QTreeWidgetItem* node);

    // Item list (frmMain_list.cpp)
    void fillList(PartView& v, qint64 folder, bool descending);
    void onListActivated(PartView& v, int row);
    void onListRenamed(PartView& v, int row, const QString& newName);
    void onHeaderClicked(Part part, int column);
    void openFolderRow(PartView& v, const QString& key);

    ExplorerServices s_;
    bool started_ = false;
    bool shownOnce_ = false;
    bool askingPassword_ = false; // a node click waits for the password dialog
    bool quietSelection_ = false;
    bool batchingSort_ = false;
    bool SplitterDragging = false;
    int unreachableAtStart_ = 0;
    QSystemTrayIcon* trayIcon_ = nullptr;
    CommandSurface* surface_ = nullptr;
    KeyFilter* keys_ = nullptr;
    InfoBar* info_ = nullptr;
    QList<std::pair<QAction*, void (frmMain::*)()>> requests_;
    std::unique_ptr<EntryClipboard> clipboard_;

    // Controls, named as everywhere else in the program; each part's own in its view.
    QTabBar* tsActivePart = nullptr;
    QStackedWidget* picParts = nullptr;
    std::array<std::unique_ptr<PartView>, AllParts.size()> views_;

    // Window-level state of the tree and list events.
    int MouseDownItem = -1;
    bool OpeningItem = false;
    bool ExpandHandled = false;
    QString DragSourceKey;

    // One drag with the mouse, tracked here for both buttons. Drags stay in the window
    // and in one part, so there is one for both parts.
    struct DragState {
        bool pressed = false; // a press on a node or row that may become a drag
        bool dragging = false;
        bool refused = false; // this press cannot drag (root, recycle bin, opening)
        Qt::MouseButton button = Qt::NoButton;
        bool copyHint = false; // Ctrl alone held when the drag started
        QWidget* source = nullptr;
        QPoint pressPos; // global
        Qt::KeyboardModifiers pressModifiers;
        bool cursorSet = false;
        QPoint dropPos;               // global
        bool contextMenuHeld = false; // the popup waits for the release
        QPoint contextMenuPos;        // in the viewport
        int deselectRow = -1;         // Ctrl pressed on this selected list row
    } drag_;
    bool passContextMenu_ = false;
    bool swallowContextMenu_ = false;
    int dragMenuChoice_ = 0;
};

} // namespace mw
