/*
 * Maps the list-style settings of CIni onto an item view: selection behaviour, grid or alternating
 * rows, movable header sections, and the dynamic properties that the explorer's handlers read.
 * Views other than QTreeView and QTableView keep their header setting.
 */
#include "ListViewStyles.h"

#include "settings/CIni.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace mw {

void SetListViewStyles(const CIni& ini, QAbstractItemView* view) {
    if (!view)
        return;
    view->setSelectionBehavior(ini.FullRowSelect() ? QAbstractItemView::SelectRows
                                                   : QAbstractItemView::SelectItems);

    view->setProperty(kGridLinesProperty, ini.GridLines());
    if (auto* table = qobject_cast<QTableView*>(view))
        table->setShowGrid(ini.GridLines());
    else
        view->setAlternatingRowColors(ini.GridLines());

    if (auto* tree = qobject_cast<QTreeView*>(view))
        tree->header()->setSectionsMovable(ini.HeaderDragDrop());
    else if (auto* table = qobject_cast<QTableView*>(view))
        table->horizontalHeader()->setSectionsMovable(ini.HeaderDragDrop());

    view->setProperty(kOneClickActivateProperty, ini.OneClickActivate());
    view->setProperty(kTwoClickActivateProperty, ini.TwoClickActivate());
    view->setProperty(kTrackSelectProperty, ini.TrackSelect());
    // Only switched on: the explorer may track the mouse for its own reasons.
    if (ini.TrackSelect() || ini.OneClickActivate()) {
        view->setMouseTracking(true);
        // Item views receive mouse events on their viewport, so tracking is set there as well as
        // on the view.
        view->viewport()->setMouseTracking(true);
    }
}

} // namespace mw
