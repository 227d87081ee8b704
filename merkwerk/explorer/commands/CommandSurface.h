#pragma once

#include "CommandNames.h"
#include "explorer/commands/logic/CommandState.h"
#include "explorer/commands/logic/TowerInput.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

class QActionGroup;
class QMainWindow;
class QMenu;
class QPoint;
class QToolBar;

namespace mw {

// Every command of the explorer window as one QAction, created once and shared by the
// menu bar, the toolbar and the popup menus. Actions, menus and toolbar buttons carry
// their object names ("mnuEdit_1", "hsmnuLAYOUT_New_2", "tbButton_9"); a toolbar button
// that repeats a menu command is that command's action (button 4 is mnuEdit_1).
//
// Captions, tool tips and information texts (QAction::statusTip) come from the text
// lookup and follow the language through retranslate(). The window connects each action
// to its handler with bind(), by the constants of CommandNames.h; after finishBinding() an action
// without a handler stays disabled whatever the command state says, so no command is a silent
// no-op.
class CommandSurface : public QObject {
    Q_OBJECT

public:
    using Lookup = std::function<QString(int id)>;
    using IconProvider = std::function<QIcon(const QString& actionName)>;

    CommandSurface(QMainWindow* window, Lookup lookup);
    ~CommandSurface() override;

    // Null for an unknown name. Submenus answer with their menu action.
    QAction* action(const QString& objectName) const;
    QMenu* menu(const QString& objectName) const;
    QToolBar* toolBar() const { return toolBar_; }
    // Toolbar button number 1 to 24; null for a separator place.
    QAction* toolbarButton(int index) const;
    QList<QAction*> allActions() const;
    QList<QMenu*> allMenus() const;

    // Connects the action's triggered() to the handler and counts it as handled.
    template <class Receiver, class Handler>
    QAction* bind(const CommandName& name, const Receiver* receiver, Handler handler) {
        QAction* a = action(name);
        bind(a, receiver, handler);
        return a;
    }
    template <class Receiver, class Handler>
    void bind(QAction* a, const Receiver* receiver, Handler handler) {
        bound_.insert(a);
        connect(a, &QAction::triggered, receiver, handler);
    }
    void finishBinding();
    bool isBound(const QAction* action) const { return bound_.contains(action); }

    void retranslate();
    void setIcons(const IconProvider& provider);

    // The settings' marks and visibility (call after each change of the setting and once
    // at start).
    void setActivePart(int part);
    void setView(int view);
    void setArrange(bool on);
    void setSortKey(int part, int key);
    void setSortOrder(int order);
    int activePart() const { return part_; }

    // Control_Tower's result: groups with a value are switched, the others stay.
    void apply(const CommandState& state);

    // pMnu_File for a tree node or list row of the given kind: caption and command of
    // mnuFILE_OPEN, paste only on folders, and no open, import, export or find on the
    // recycle bin while the menu is open (restored when it closes).
    void prepareFileMenu(NodeKind target);
    void restoreFileMenu();
    void popupFileMenu(const QPoint& globalPos, NodeKind target);
    // pMnu_Layout over a list without a selected row; Properties is off on the root.
    void popupLayoutMenu(const QPoint& globalPos, NodeKind currentFolder);
    void popupNewMenu(const QPoint& globalPos);

private:
    struct Entry;
    QAction* add(QMenu* menu, const CommandName& name, int captionId, int infoId = 0);
    QAction* addFixed(QMenu* menu, const CommandName& name, const QString& caption, int infoId = 0);
    QMenu* addMenu(QMenu* parent, const QString& name, int captionId,
                   const QString& fixed = QString());
    QAction* registerAction(QAction* action, const QString& name, int captionId,
                            const QString& fixed, int infoId);
    // Enables an action only when it has a handler (once binding is finished).
    void enable(QAction* action, bool on);
    void enable(const CommandName& name, bool on);
    void setKey(const QString& name, const QString& key);
    void setToolTip(int button, int textId, const QString& suffix = QString());

    void buildMenuBar();
    void buildFileMenu(QMenu* menu);
    void buildEditMenu(QMenu* menu);
    void buildViewMenu(QMenu* menu);
    void buildSortMenus(QMenu* menu, bool layout);
    void buildExtrasAndHelp();
    void buildToolBar();
    void buildFilePopup();
    void buildLayoutPopup();
    void buildNewPopup();
    void buildDragDropPopup();
    void buildTrayPopup();
    void setFileOpenCaption();
    void retranslateOne(const Entry& entry);

    void popupNewMenuAtButton();

    QMainWindow* window_;
    Lookup lookup_;
    QToolBar* toolBar_ = nullptr;
    QHash<QString, Entry*> entries_;
    QList<Entry*> order_;
    QHash<QString, QMenu*> menus_;
    QHash<int, QAction*> buttons_;
    QHash<int, std::pair<int, QString>> toolTips_;
    int part_ = 1;
    NodeKind fileTarget_ = NodeKind::Folder;
    QSet<const QAction*> bound_;
    bool bindingFinished_ = false;
};

} // namespace mw
