#pragma once

class QObject;
class QString;
class QWidget;

namespace mw {

class CIni;
class MainCaptionHooks;
class Prompter;
class Texts;
struct CaptionEntry;

// Writes the localized texts into a window's controls, chosen by the window's
// objectName and found by their objectNames (indexed controls as "mnuEdit_1").
// Controls a window does not have (yet) are skipped.
//
// What it writes: window title; text of labels, buttons, check and option boxes;
// title of group boxes and menus; text of actions; tab texts of QTabWidget/QTabBar;
// column headers of QTreeWidget/QTableWidget or any item view's model; information
// texts as statusTip of actions and menus; tool tips of the toolbar's actions.
//
// Call it when a dialog loads, and for frmMain at Init, after the language changes
// (CIni::languageChanged) and after the active part changes (CIni::activePartChanged).
class CaptionWriter {
public:
    CaptionWriter(Texts& texts, Prompter& prompter, const CIni& ini);

    // The explorer's own steps (tree nodes, list label, folder rows, toolbar); may be null.
    void setMainHooks(MainCaptionHooks* hooks) { hooks_ = hooks; }

    void ApplyCaptions(QWidget* window);

private:
    void apply(QWidget* window, const CaptionEntry& entry);
    void setText(QWidget* window, const QString& control, const QString& text);
    void setTab(QWidget* window, const CaptionEntry& entry, const QString& text);
    void setColumn(QWidget* window, const CaptionEntry& entry, const QString& text);
    void setInfoText(QWidget* window, const QString& control, const QString& text);
    void setToolTip(QWidget* window, int button, const QString& text);
    void setListLabel(QWidget* window);

    Texts& texts_;
    Prompter& prompter_;
    const CIni& ini_;
    MainCaptionHooks* hooks_ = nullptr;
};

} // namespace mw
