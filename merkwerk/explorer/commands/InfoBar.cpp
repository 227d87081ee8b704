/*
 * Drives the status bar's first panel: it shows either a looked-up text id, the information text
 * of a hovered action, or raw text. It remembers which one it showed so that retranslate() can
 * redraw it in the new language. Hovered actions, closing menus and Enter/MouseMove events of
 * watched controls feed the panel. An event filter on the window blocks Qt's own status tips and
 * restores the default text when the pointer leaves the window.
 */
#include "InfoBar.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace mw {

InfoBar::InfoBar(QMainWindow* window, Lookup lookup, QLabel* panel)
    : QObject(window), window_(window), lookup_(std::move(lookup)), panel_(panel) {
    // A missing lookup is replaced by one that yields empty text, so showText() can call it
    // without checks.
    if (!lookup_)
        lookup_ = [](int) { return QString(); };
    if (!panel_) {
        panel_ = new QLabel(window_->statusBar());
        panel_->setObjectName(QStringLiteral("sbInfoBar_Panel1"));
        // It takes the room the notices beside it leave: a long explanation is cut at
        // their edge instead of squeezing a notice to a few letters.
        panel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        window_->statusBar()->insertWidget(0, panel_, 1);
    }
    // The window filter must be in place before any action is hovered, or Qt's StatusTip events
    // would reach the status bar.
    window_->installEventFilter(this);
    showDefault();
}

void InfoBar::InfoBarText(const QString& text) {
    // An id of -1 and no action mark the text as literal, so retranslate() leaves it untouched.
    currentId_ = -1;
    currentAction_ = nullptr;
    panel_->setText(text);
}

void InfoBar::addNotice(const QString& text) {
    // Only a literal, non-empty text counts as an earlier notice. Example: "Saved" followed by
    // "Copied" gives "Saved  Copied", while a looked-up explanation is replaced outright.
    const bool noticeShown = currentId_ == -1 && !currentAction_ && !panel_->text().isEmpty();
    InfoBarText(noticeShown ? panel_->text() + QStringLiteral("  ") + text : text);
}

void InfoBar::showText(int id) {
    currentId_ = id;
    currentAction_ = nullptr;
    // Ids of 0 or below show the empty text. The id is still stored, but retranslate() only
    // redraws ids of 0 or more.
    panel_->setText(id > 0 ? lookup_(id) : QString());
}

QString InfoBar::text() const {
    return panel_->text();
}

void InfoBar::showAction(QAction* action) {
    currentId_ = -1;
    currentAction_ = action;
    panel_->setText(action->statusTip());
}

void InfoBar::retranslate() {
    // currentAction_ is a QPointer, so a deleted action reads as null. Because showAction() left
    // the id at -1, nothing is redrawn in that case.
    if (currentAction_)
        showAction(currentAction_);
    else if (currentId_ >= 0)
        showText(currentId_);
}

void InfoBar::watchActions(const QList<QAction*>& actions) {
    for (QAction* action : actions)
        connect(action, &QAction::hovered, this, [this, action] { showAction(action); });
}

void InfoBar::watchMenus(const QList<QMenu*>& menus) {
    for (QMenu* menu : menus)
        connect(menu, &QMenu::aboutToHide, this, [this] { showText(0); });
}

void InfoBar::watchControl(QWidget* control, int id) {
    if (!control)
        return;
    controls_.insert(control, id);
    control->installEventFilter(this);
    // A handle inherits the splitter's id, and its children are watched again through the
    // recursion.
    if (auto* splitter = qobject_cast<QSplitter*>(control))
        for (int i = 0; i < splitter->count(); ++i)
            if (QWidget* handle = splitter->handle(i))
                watchControl(handle, id);
    // Moving from a button into the gap beside it enters no widget: the toolbar reports
    // the pointer on its own area, and its separators are watched like the toolbar.
    if (auto* bar = qobject_cast<QToolBar*>(control)) {
        // Mouse tracking makes the toolbar receive MouseMove without a pressed button, which the
        // gap check in eventFilter() needs.
        bar->setMouseTracking(true);
        for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QToolButton*>(child))
                watchControl(child, id);
    }
}

void InfoBar::watchNamedControls() {
    const QList<std::pair<const char*, int>> named = {
        {"tsActivePart", 449},  {"tvGroups", 450},      {"tvTopics", 451},
        {"picPrevious_1", 452}, {"picPrevious_2", 452}, {"imgPrevious_1", 452},
        {"imgPrevious_2", 452}, {"lvMails", 453},       {"lvSites", 454},
        {"picSplitter_1", 455}, {"picSplitter_2", 455}, {"sbInfoBar", 456},
        {"picContainer_1", 0},  {"picContainer_2", 0},  {"lblTopics", 0},
        {"lblGroups", 0},       {"lblSites", 0},        {"lbleMails", 0},
        {"ToolBar", 0}};
    // Each widget carrying the name is watched, so several widgets may share one text.
    for (const auto& [name, id] : named)
        for (QWidget* w : window_->findChildren<QWidget*>(QLatin1String(name)))
            watchControl(w, id);
    watchControl(window_->centralWidget(), 0);
    watchControl(window_->statusBar(), kDefaultText);
}

bool InfoBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        // Returning true swallows the StatusTip event, so QMainWindow never shows its temporary
        // message over the panel.
        if (event->type() == QEvent::StatusTip)
            return true;
        if (event->type() == QEvent::Leave)
            showDefault();
        return false;
    }
    const auto it = controls_.constFind(watched);
    if (it == controls_.constEnd())
        return false;
    if (event->type() == QEvent::Enter)
        showText(*it);
    if (event->type() == QEvent::MouseMove) {
        auto* bar = qobject_cast<QToolBar*>(watched);
        const auto* move = static_cast<QMouseEvent*>(event);
        // This only applies where no child lies under the pointer and the toolbar's id is not
        // already shown. Example: after a button shows its tip, currentId_ is -1, so moving into a
        // gap shows id 0, the empty text.
        if (bar && !bar->childAt(move->position().toPoint()) && currentId_ != *it)
            showText(*it);
    }
    return false;
}

} // namespace mw
