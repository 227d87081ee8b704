#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QStatusBar;
class QWidget;

namespace mw {

// The information line: the first panel of the status bar explains what the mouse points
// at. Menu items and toolbar buttons report themselves through QAction::hovered and show
// their information text (statusTip); controls show a text id of their own. Qt's own
// status-tip messages are kept off the bar so that they do not hide the panel.
class InfoBar : public QObject {
    Q_OBJECT

public:
    using Lookup = std::function<QString(int id)>;
    static constexpr int kDefaultText = 456; // "Move the mouse over the window..."

    // Puts its panel first into the window's status bar unless one is given.
    InfoBar(QMainWindow* window, Lookup lookup, QLabel* panel = nullptr);

    // InfoBar(Text): writes the text as it stands.
    void InfoBarText(const QString& text);
    // A message of the program's own: joins one shown before it instead of hiding it.
    void addNotice(const QString& text);
    // Shows text id in the current language and keeps following it; 0 is the empty text.
    void showText(int id);
    void showDefault() { showText(kDefaultText); }
    QString text() const;
    QLabel* panel() const { return panel_; }

    void watchActions(const QList<QAction*>& actions);
    // A closing menu clears the line.
    void watchMenus(const QList<QMenu*>& menus);
    // Pointing at the control shows text id (0 for the empty text). Splitters are watched
    // through their handles.
    void watchControl(QWidget* control, int id);
    // The window's named controls: tsActivePart 449, tvGroups 450, tvTopics 451, go-up
    // buttons 452, lvMails 453, lvSites 454, splitters 455, the status bar 456, the
    // background, containers, labels and the toolbar between its buttons: empty.
    void watchNamedControls();

    // Shows the current text again in the current language.
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAction(QAction* action);

    QMainWindow* window_;
    Lookup lookup_;
    QLabel* panel_;
    QHash<QObject*, int> controls_;
    int currentId_ = 0;
    QPointer<QAction> currentAction_;
};

} // namespace mw
