#pragma once

#include "ExplorerServices.h"
#include "shell/captions/MainCaptionHooks.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <array>
#include <memory>

class QLabel;
class QSystemTrayIcon;
class QSplitter;
class QTabBar;
class QToolButton;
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
enum class KeyCommand;
enum class NodeKind;
struct ExportSelection;
struct FolderSnapshot;
struct OperationResult;

// The explorer: per part a folder tree and an item list, one part shown at a time.
// Controls carry their names as objectName ("tvTopics", "lvSites", ...).
class frmMain : public QMainWindow, public MainCaptionHooks {
    Q_OBJECT

public:
    explicit frmMain(ExplorerServices services, QWidget* parent = nullptr);
    ~frmMain() override;

    // Builds both trees, applies the list styles and header images and shows the
    // active part.
    void Init();

    void ShowFolders(int part = 0);
    void ShowFiles();
    QString MainTitle() const;
    void Control_Tower();
    void Refresh();
    void GoUp(int part);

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
    void editFromTree(int part);
    void editFromList(int part);
    QList<qint64> selectedNumbers(int part, bool (*fits)(const QString& key, int image)) const;
    void editProtected(int typ, const QList<qint64>& indexes);
    void openEntryDialog(int typ, bool addMode, const QList<qint64>& indexes = {},
                         int startTab = 1);
    void showStoredEntry(int typ, qint64 index, bool isProtected, const QStringList& texts,
                         bool added);

    // Delete, cut, copy and paste (frmMain_operations.cpp)
    void pasteCommand(bool fromPopup);
    void deleteFromTree(int part);
    void deleteFromList(int part);
    bool runDeletion(int part, const QString& procedure, EntryDeletion& deletion,
                     bool& currentGone);
    void pasteIntoFolder(int part, const QList<qint64>& folders, const QList<qint64>& entries,
                         qint64 target, int mode);
    bool removeNodes(int part, const OperationResult& result);
    bool moveNodes(int part, const OperationResult& result, QTreeWidgetItem* destination);
    void addCreatedNodes(int part, const OperationResult& result, QTreeWidgetItem* destination);
    void afterTreeChange(int part, bool currentGone);
    void recoverFromFailure(int part);
    void reopenCursors(int part);
    qint64 folderNumber(const QTreeWidgetItem* node) const;
    void sourcesOf(int part, QWidget* control, QList<qint64>& folders,
                   QList<qint64>& entries) const;

    // Export and import (frmMain_exchange.cpp)
    bool exportSelection(int part, ExportSelection& selection, bool& entrySelected) const;
    void exportMails(const ExportSelection& selection);
    void importShortcut(const QString& path);
    void importDatabase(int part, QWidget* focus, const QString& path, int& skipped);
    // Browser bookmarks (sites) and vCards (contacts); skipped counts what was left out.
    void importFileOfPart(int filePart, int activePart, QWidget* focus, const QString& path,
                          int& skipped);
    QTreeWidgetItem* importTarget(int part, QWidget* focus) const;
    QString inLanguage(const char* english, const char* german) const;

    // Search (frmMain_find.cpp)
    QString findPath(int part) const;
    void deleteFoundRows(int part, const QStringList& keys);
    bool showFolder(int part, qint64 folder);

    // Drag and drop (frmMain_drag.cpp)
    void watchForDrags();
    bool dragEvent(int part, QWidget* control, QObject* viewport, QEvent* event);
    bool beginDrag(int part, Qt::KeyboardModifiers modifiers);
    void trackDrag(int part, const QPoint& globalPos);
    void dropAt(int part, const QPoint& globalPos);
    void dropOnTree(int part);
    void dropOnList(int part);
    void offerDragMenu(int part, qint64 target);
    void setTreeHighlight(QTreeWidgetItem* node);
    void setListHighlight(int part, int row);
    void endDrag();
    QWidget* dropControlAt(int part, const QPoint& globalPos) const;

public:
    // The node-click rule: makes a folder current (asking for a protected one).
    void NodeClick(int part, QTreeWidgetItem* node);

    QTreeWidgetItem* currentFolder(int part) const {
        return part == 1 ? CurrentSiteFolder : CurrentMailFolder;
    }
    // Makes the entry nodes of the entry's folder when they are still pending.
    QTreeWidgetItem* findNode(int part, const QString& key);
    int activePart() const;

    // The parts of the captions that need the trees and lists.
    void relabelTreeNodes(const QString& recycleBin, const QString& mailRoot) override;
    std::optional<QString> currentFolderText(int part) override;
    void relabelFolderRows(int part, const QString& folderText) override;
    QAction* toolbarButton(int index) override;

    // The list styles of the settings, to both item lists.
    void applyListStyles();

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
    // Control_Tower has set the command state anew.
    void commandStateChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* tree(int part) const { return part == 1 ? tvTopics : tvGroups; }
    ItemList* list(int part) const { return part == 1 ? lvSites : lvMails; }

    void buildWindow();
    QWidget* buildPart(int part);
    void connectSettings();
    void applyActivePart(int part);
    void applyHeaderImages();
    void applySplitFactor();

    // Commands (frmMain_commands.cpp)
    void buildCommands();
    void bindCommands();
    void connectCommandMarks();
    void bindRequest(const QString& actionName, void (frmMain::*request)());
    void disableUnansweredRequests();
    void onKeyCommand(KeyCommand command);
    void triggerIfEnabled(const char* actionName);
    bool selectedIsEntry(QWidget* control) const;
    NodeKind nodeKind(const QTreeWidgetItem* node) const;
    NodeKind rowKind(int part, int row) const;
    void showContextMenu(int part, QWidget* source, const QPoint& globalPos, int row);
    void startRename();
    void openSelected();
    void Go();
    void MailTo();
    void openEntry(const QString& key);
    void sortBy(int part, int key);
    void showHelp(int request, int contextId);
    void showAbout(bool modal);
    bool launcherConnected(int part) const;
    QString selectedEntryKey() const;
    void onSplitterMoved(int part);
    void buildTrayIcon();

    // Tree building (frmMain_tree.cpp)
    void ShowTopics(FolderSnapshot& data, qint64 parent, QTreeWidgetItem* parentNode);
    void ShowGroups(FolderSnapshot& data, qint64 parent, QTreeWidgetItem* parentNode);
    void showFolderTree(int part, FolderSnapshot& data, qint64 parent, QTreeWidgetItem* parentNode);
    void ShowSites(FolderSnapshot& data, qint64 folder, QTreeWidgetItem* parentNode);
    void ShowMails(FolderSnapshot& data, qint64 folder, QTreeWidgetItem* parentNode);
    void addEntryNodes(FolderSnapshot& data, int part, qint64 folder, QTreeWidgetItem* parentNode);
    void makeEntryNodes(int part, QTreeWidgetItem* node, bool childFolders);
    QTreeWidgetItem* findMadeNode(int part, const QString& key) const;
    int rebuildTrees(int part);
    void prepareTree(int part);
    void reportUnreachable(int count);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, QString text, int image);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, int typ, qint64 index, QString text,
                             int image);
    QTreeWidgetItem* adopt(QTreeWidgetItem* parent, QTreeWidgetItem* node, bool renamable);
    void setCurrentFolder(int part, QTreeWidgetItem* node);
    void selectNodeQuietly(int part, QTreeWidgetItem* node);
    void restoreCurrentFolder(int part);
    void onTreeCurrentChanged(int part, QTreeWidgetItem* node);
    void onTopicExpanded(QTreeWidgetItem* node);
    void onNodeCollapsed(int part, QTreeWidgetItem* node);
    void onTreeRenamed(int part, QTreeWidgetItem* node, const QString& newName);
    void onTreeActivated(int part, QTreeWidgetItem* node);
    bool askFolderPassword(QTreeWidgetItem* node);

    // Item list (frmMain_list.cpp)
    void fillList(int part, qint64 folder, bool descending);
    void onListActivated(int part, int row);
    void onListRenamed(int part, int row, const QString& newName);
    void onHeaderClicked(int part, int column);
    void openFolderRow(int part, const QString& key);

    ExplorerServices s_;
    bool started_ = false;
    bool shownOnce_ = false;
    bool askingPassword_ = false; // a node click waits for the password dialog
    bool quietSelection_ = false;
    bool batchingSort_ = false;
    bool SplitterDragging = false;
    QSystemTrayIcon* trayIcon_ = nullptr;
    CommandSurface* surface_ = nullptr;
    KeyFilter* keys_ = nullptr;
    InfoBar* info_ = nullptr;
    QList<std::pair<QAction*, void (frmMain::*)()>> requests_;
    std::unique_ptr<EntryClipboard> clipboard_;

    // Controls, named as everywhere else in the program.
    QTabBar* tsActivePart = nullptr;
    QStackedWidget* picParts = nullptr;
    std::array<QWidget*, 3> picContainer{};
    std::array<QSplitter*, 3> picSplitter{};
    std::array<QToolButton*, 3> picPrevious{};
    QTreeWidget* tvTopics = nullptr;
    QTreeWidget* tvGroups = nullptr;
    ItemList* lvSites = nullptr;
    ItemList* lvMails = nullptr;
    QLabel* lblTopics = nullptr;
    QLabel* lblGroups = nullptr;
    QLabel* lblSites = nullptr;
    QLabel* lbleMails = nullptr;

    // Window-level state of the tree and list events.
    QTreeWidgetItem* CurrentSiteFolder = nullptr;
    QTreeWidgetItem* CurrentMailFolder = nullptr;
    int MouseDownItem = -1;
    bool OpeningItem = false;
    bool ExpandHandled = false;
    QString DragSourceKey;

    // One drag with the mouse, tracked here for both buttons (drags stay in the window).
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
    } drag_;
    QTreeWidgetItem* treeHighlight_ = nullptr;
    bool passContextMenu_ = false;
    bool swallowContextMenu_ = false;
    int dragMenuChoice_ = 0;
};

} // namespace mw
