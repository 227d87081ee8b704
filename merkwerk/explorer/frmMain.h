#pragma once

#include "ExplorerServices.h"
#include "shell/captions/MainCaptionHooks.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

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
class InfoBar;
class ItemList;
class KeyFilter;
enum class NodeKind;
struct FolderSnapshot;

// The explorer: per part a folder tree and an item list, one part shown at a time.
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
    void applySplitFactor();
    QSystemTrayIcon* trayIcon() const { return trayIcon_; }
    std::function<void()> onTrayInfo;
    std::function<void()> onTrayQuit;

    // The node-click rule: makes a folder current (asking for a protected one).
    void NodeClick(int part, QTreeWidgetItem* node);

    QTreeWidget* tree(int part) const { return part == 1 ? tvTopics : tvGroups; }
    ItemList* list(int part) const { return part == 1 ? lvSites : lvMails; }
    QTreeWidgetItem* currentFolder(int part) const {
        return part == 1 ? CurrentSiteFolder : CurrentMailFolder;
    }
    QTreeWidgetItem* findNode(int part, const QString& key) const;
    int activePart() const;
    bool started() const { return started_; }

    // Hooks for commands that live elsewhere (opening a site, writing mail).
    std::function<void(const QString& key)> onGo;
    std::function<void(const QString& key)> onMailTo;
    std::function<void()> onControlTower;
    // Whether the part's internal clipboard holds entries or folders.
    std::function<bool(int part)> clipboardFilled;

    // The parts of the captions that need the trees and lists.
    void relabelTreeNodes(const QString& recycleBin, const QString& mailRoot) override;
    std::optional<QString> currentFolderText(int part) override;
    void relabelFolderRows(int part, const QString& folderText) override;
    QAction* toolbarButton(int index) override;

    CommandSurface* commands() const { return surface_; }
    InfoBar* infoBar() const { return info_; }
    // Runs a command by its name, as menus, toolbar and keys do.
    void runCommand(const QString& name);
    // Hooks for commands of other windows, by command name; unset ones do nothing.
    QHash<QString, std::function<void()>> commandHandlers;

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildPart(int part);
    void connectSettings();
    void applyActivePart(int part);
    void applyListStyles();
    void applyHeaderImages();

    void buildCommands();
    void connectCommandMarks();
    bool selectedIsEntry(QWidget* control) const;
    NodeKind nodeKind(const QTreeWidgetItem* node) const;
    NodeKind rowKind(int part, int row) const;
    void showContextMenu(int part, QWidget* source, const QPoint& globalPos, int row);
    void startRename();
    void openSelected(bool viaMenu);
    QString selectedEntryKey() const;
    void onSplitterMoved(int part);
    void buildTrayIcon();

    // Tree building (frmMain_tree.cpp)
    void ShowTopics(FolderSnapshot& data, qint64 parent, QTreeWidgetItem* parentNode);
    void ShowGroups(FolderSnapshot& data, qint64 parent, QTreeWidgetItem* parentNode);
    void ShowSites(FolderSnapshot& data, qint64 folder, QTreeWidgetItem* parentNode);
    void ShowMails(FolderSnapshot& data, qint64 folder, QTreeWidgetItem* parentNode);
    void rebuildTree(int part);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                             int image);
    void setCurrentFolder(int part, QTreeWidgetItem* node);
    void selectNodeQuietly(int part, QTreeWidgetItem* node);
    void onTreeCurrentChanged(int part, QTreeWidgetItem* node);
    void onTopicExpanded(QTreeWidgetItem* node);
    void onNodeCollapsed(int part, QTreeWidgetItem* node);
    void onTreeRenamed(int part, QTreeWidgetItem* node, const QString& newName);
    void onTreeActivated(int part, QTreeWidgetItem* node);
    bool askFolderPassword(QTreeWidgetItem* node);

    // Item list (frmMain_list.cpp)
    void fillSiteList(qint64 folder, bool descending);
    void fillMailList(qint64 folder, bool descending);
    void onListActivated(int part, int row);
    void onListRenamed(int part, int row, const QString& newName);
    void onHeaderClicked(int part, int column);
    void openFolderRow(int part, const QString& key);

    ExplorerServices s_;
    bool started_ = false;
    bool quietSelection_ = false;
    bool batchingSort_ = false;
    bool SplitterDragging = false;
    QSystemTrayIcon* trayIcon_ = nullptr;
    CommandSurface* surface_ = nullptr;
    KeyFilter* keys_ = nullptr;
    InfoBar* info_ = nullptr;

public:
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
};

} // namespace mw
