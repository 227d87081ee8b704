#pragma once

#include <QStackedWidget>

class QListView;
class QTreeView;
class QAbstractItemView;
class QItemSelectionModel;
class QTimer;

namespace mw {

class ItemListModel;

// One item list in four view modes: large icons, small icons and list share a
// QListView, details a QTreeView; both show the same model and selection, so
// switching the mode keeps what is selected.
class ItemList : public QStackedWidget {
    Q_OBJECT

public:
    ItemList(const QString& objectName, QStringList headers, QWidget* parent = nullptr);

    ItemListModel* model() const { return model_; }
    QItemSelectionModel* selectionModel() const;
    QListView* iconView() const { return icons_; }
    QTreeView* detailsView() const { return details_; }
    QAbstractItemView* currentView() const;

    void setViewMode(int view); // 0 large icons, 1 small icons, 2 list, 3 details
    // On by default; off lays a large folder out in one pass, as a reference.
    void setBatchedLayout(bool on);
    int viewMode() const { return view_; }
    void setArrange(bool on);
    // Takes over the activation and hover flags the list styles left on the views.
    void listStylesApplied();

    int rowCount() const;
    int currentRow() const;            // the focused row when it is selected, else -1
    bool isRowSelected(int row) const; // any of its cells
    QList<int> selectedRows() const;
    QString rowKey(int row) const;
    void selectOnly(int row);
    void startRename();
    // A command key came: the rename a second click asked for does not open under it.
    void cancelPendingRename();
    bool hasListFocus() const;
    void focusList();

signals:
    void rowActivated(int row); // double-click, Enter, or one click when so set
    void rowPressed(int row, Qt::MouseButton button); // -1 when no row was hit
    void contextMenuWanted(const QPoint& globalPos, int row);
    void backspacePressed();
    void headerClicked(int column);
    void listFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitBatchToRows();
    void wire(QAbstractItemView* view);

    ItemListModel* model_;
    QListView* icons_;
    QTreeView* details_;
    int view_ = 0;
    bool batching_ = true;
    bool oneClick_ = false;
    QTimer* renameTimer_;         // a second click's rename, after the double-click time
    int renameRow_ = -1;          // the row that second click is on
    bool focusedByPress_ = false; // the focus came with the press being delivered
};

} // namespace mw
