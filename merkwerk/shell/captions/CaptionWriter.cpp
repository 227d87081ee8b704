/*
 * Writes localized texts into a window's controls, chosen by the window's objectName through
 * CaptionMap and found by their own objectNames. ApplyCaptions filters the map's entries by active
 * part and passes each one to apply. apply builds the text once and dispatches on the entry's
 * target to a setter. Tree nodes, folder rows and the list label depend on MainCaptionHooks and
 * are skipped when none is set, while tool tips fall back to a property search. Texts, Prompter
 * and CIni are held by reference and must outlive the writer.
 */
#include "CaptionWriter.h"

#include "MainCaptionHooks.h"
#include "core/TextIds.h"
#include "platform/Prompter.h"
#include "settings/CIni.h"
#include "shell/window/WindowHelpers.h"
#include "texts/CaptionMap.h"
#include "texts/Texts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace mw {

namespace {

// The search is recursive, so it finds controls inside group boxes, actions of menus and popup
// menus parented to the window. Every object with the name is returned, not only the first.
QList<QObject*> named(QWidget* window, const QString& name) {
    return window->findChildren<QObject*>(name);
}

// Each type gets the caption it shows; check boxes and push buttons take the QAbstractButton
// branch. An object of any other type, such as a tab widget or a tree, is left unchanged.
void writeText(QObject* object, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(object))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(object))
        box->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(text);
}

} // namespace

CaptionWriter::CaptionWriter(Texts& texts, Prompter& prompter, const CIni& ini)
    : texts_(texts), prompter_(prompter), ini_(ini) {}

void CaptionWriter::ApplyCaptions(QWidget* window) {
    if (!window)
        return;
    const QList<CaptionEntry>* entries = CaptionMap::forWindow(window->objectName());
    if (!entries) {
        prompter_.messageBox(QStringLiteral("This form does not exist !"),
                             texts_.ResString(kTextError), MsgIcon::Critical, MsgButtons::OK);
        return;
    }
    // Part 0 marks an entry for every part; other entries are written only while their part is
    // active. For example, mnuFILENEW_File gets the site text in part 1 and the contact text in
    // part 2.
    for (const CaptionEntry& entry : *entries)
        if (entry.part == 0 || entry.part == ini_.ActivePart())
            apply(window, entry);
}

void CaptionWriter::apply(QWidget* window, const CaptionEntry& entry) {
    // A textId of 0 gives an empty text without the suffix, which clears the target; otherwise the
    // suffix is appended to the resource string.
    const QString text = entry.textId ? texts_.ResString(entry.textId) + entry.suffix : QString();
    switch (entry.target) {
    case CaptionTarget::Caption:
        window->setWindowTitle(WithoutAccessKeys(text));
        break;
    case CaptionTarget::Text:
        setText(window, entry.control, text);
        break;
    case CaptionTarget::Tab:
        setTab(window, entry, text);
        break;
    case CaptionTarget::Column:
        setColumn(window, entry, text);
        break;
    case CaptionTarget::InfoText:
        setInfoText(window, entry.control, text);
        break;
    case CaptionTarget::ToolTip:
        setToolTip(window, entry.index, text);
        break;
    // TreeNodes and FolderRows ignore the entry's text and fetch their own resource strings;
    // without hooks they do nothing.
    case CaptionTarget::TreeNodes:
        if (hooks_)
            hooks_->relabelTreeNodes(texts_.ResString(kTextRecycleBin),
                                     texts_.ResString(kTextMailRoot));
        break;
    case CaptionTarget::ListLabel:
        setListLabel(window);
        break;
    case CaptionTarget::FolderRows:
        if (hooks_)
            hooks_->relabelFolderRows(ini_.ActivePart(), texts_.ResString(kTextFolder));
        break;
    }
}

void CaptionWriter::setText(QWidget* window, const QString& control, const QString& text) {
    for (QObject* object : named(window, control))
        writeText(object, text);
}

void CaptionWriter::setTab(QWidget* window, const CaptionEntry& entry, const QString& text) {
    // index counts from 1, so index 2 writes tab 1; an index at or past the tab count is ignored.
    const int at = entry.index - 1;
    for (QObject* object : named(window, entry.control)) {
        if (auto* tabs = qobject_cast<QTabWidget*>(object); tabs && at < tabs->count())
            tabs->setTabText(at, text);
        else if (auto* bar = qobject_cast<QTabBar*>(object); bar && at < bar->count())
            bar->setTabText(at, text);
    }
}

void CaptionWriter::setColumn(QWidget* window, const CaptionEntry& entry, const QString& text) {
    const int column = entry.index - 1;
    for (QObject* object : named(window, entry.control)) {
        // QTreeWidget and QTableWidget are item views too, so they must be tested before the
        // generic model branch.
        if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
            if (column < tree->columnCount())
                tree->headerItem()->setText(column, text);
        } else if (auto* table = qobject_cast<QTableWidget*>(object)) {
            if (column < table->columnCount()) {
                // A column whose header was never set has no header item, and horizontalHeaderItem
                // returns null, so one is created first.
                if (!table->horizontalHeaderItem(column))
                    table->setHorizontalHeaderItem(column, new QTableWidgetItem);
                table->horizontalHeaderItem(column)->setText(text);
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
            if (view->model() && column < view->model()->columnCount())
                view->model()->setHeaderData(column, Qt::Horizontal, text);
        }
    }
}

void CaptionWriter::setInfoText(QWidget* window, const QString& control, const QString& text) {
    for (QObject* object : named(window, control)) {
        // A menu appears in its parent through its menuAction, so the tip goes there. QMenu must
        // be tested before the QWidget branch, which it also matches.
        if (auto* menu = qobject_cast<QMenu*>(object))
            menu->menuAction()->setStatusTip(text);
        else if (auto* action = qobject_cast<QAction*>(object))
            action->setStatusTip(text);
        else if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setStatusTip(text);
    }
}

void CaptionWriter::setToolTip(QWidget* window, int button, const QString& text) {
    // An action returned by the hooks takes the tip alone; otherwise every action whose
    // toolbarButton property equals the number gets it.
    if (QAction* action = hooks_ ? hooks_->toolbarButton(button) : nullptr) {
        action->setToolTip(text);
        return;
    }
    for (QAction* action : window->findChildren<QAction*>())
        if (action->property("toolbarButton").toInt() == button)
            action->setToolTip(text);
}

void CaptionWriter::setListLabel(QWidget* window) {
    if (!hooks_)
        return;
    const int part = ini_.ActivePart();
    const std::optional<QString> folder = hooks_->currentFolderText(part);
    // With no hooks or no current folder, both labels keep their previous text; only the active
    // part's label is ever written.
    if (!folder)
        return;
    const QString label =
        part == CIni::kSitesPart ? QStringLiteral("lblSites") : QStringLiteral("lbleMails");
    setText(window, label, texts_.ResString(kTextContentsOf, *folder));
}

} // namespace mw
