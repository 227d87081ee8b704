// A large list is laid out in batches, so that it shows at once; once laid out it must
// look and behave as a list laid out in one pass, in every view and at any width.
#include "explorer/ItemList.h"
#include "explorer/ItemListModel.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace mw;

namespace {

// Names of every length, some long enough to wrap under a large icon.
std::vector<ItemListModel::Row> Rows(int count, bool descending) {
    std::vector<ItemListModel::Row> rows;
    for (int i = 0; i < count; ++i) {
        const int n = descending ? count - 1 - i : i;
        QString name = QStringLiteral("Seite %1").arg(n);
        if (n % 7 == 0)
            name += QStringLiteral(" mit einem recht langen Namen, der umbricht");
        rows.push_back({QStringLiteral("Site%1").arg(n),
                        n % 5 == 0 ? 1 : 2,
                        {name, QStringLiteral("https://%1.test/").arg(n), QString()}});
    }
    return rows;
}

QStringList Headers() {
    return {QStringLiteral("Name"), QStringLiteral("URL"), QStringLiteral("Owner")};
}

} // namespace

class tst_ItemListLayout : public QObject {
    Q_OBJECT

private slots:
    void batchedLooksLikeOnePass_data();
    void batchedLooksLikeOnePass();
};

void tst_ItemListLayout::batchedLooksLikeOnePass_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<int>("width");
    for (int view = 0; view < 4; ++view)
        for (const bool descending : {false, true})
            for (const int width : {640, 700, 330})
                QTest::addRow("view %d %s %d", view, descending ? "descending" : "ascending", width)
                    << view << descending << width;
}

void tst_ItemListLayout::batchedLooksLikeOnePass() {
    QFETCH(int, view);
    QFETCH(bool, descending);
    QFETCH(int, width);
    constexpr int kRows = 1500;
    ItemList batched(QStringLiteral("lvBatched"), Headers());
    ItemList onePass(QStringLiteral("lvOnePass"), Headers());
    for (ItemList* list : {&batched, &onePass}) {
        list->resize(width, 420);
        list->setViewMode(view);
        if (list == &onePass)
            list->setBatchedLayout(false);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        list->model()->setRows(Rows(kRows, descending));
        list->selectOnly(0);
    }
    // The first rows are there at once; the rest follows while the window answers.
    QAbstractItemView* shown = batched.currentView();
    QVERIFY(shown->visualRect(batched.model()->index(0, 0)).isValid());
    const QModelIndex last = batched.model()->index(kRows - 1, 0);
    // A scroll bar that is hidden in both may differ in what it cannot show.
    auto sameBar = [](const QScrollBar* a, const QScrollBar* b) {
        return a->isVisible() == b->isVisible() &&
               (!a->isVisible() || a->maximum() == b->maximum());
    };
    QTRY_VERIFY_WITH_TIMEOUT(!shown->visualRect(last).isEmpty() &&
                                 sameBar(batched.iconView()->verticalScrollBar(),
                                         onePass.iconView()->verticalScrollBar()) &&
                                 sameBar(batched.iconView()->horizontalScrollBar(),
                                         onePass.iconView()->horizontalScrollBar()),
                             10000);
    QAbstractItemView* reference = onePass.currentView();
    for (int r = 0; r < kRows; ++r) {
        QCOMPARE(batched.rowKey(r), onePass.rowKey(r));
        QCOMPARE(shown->visualRect(batched.model()->index(r, 0)),
                 reference->visualRect(onePass.model()->index(r, 0)));
    }
    // Large icons that fit the width do not move sideways under a wheel, as in one pass.
    for (ItemList* list : {&batched, &onePass}) {
        QWidget* area = list->iconView()->viewport();
        const QPointF at = area->rect().center();
        QWheelEvent wheel(at, area->mapToGlobal(at), {}, QPoint(-600, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &wheel);
    }
    QCOMPARE(batched.iconView()->horizontalScrollBar()->value(),
             onePass.iconView()->horizontalScrollBar()->value());
    // The same keys reach the same rows, and a click picks the same one.
    for (ItemList* list : {&batched, &onePass}) {
        QAbstractItemView* v = list->currentView();
        QTest::keyClick(v, Qt::Key_End);
        QCOMPARE(list->currentRow(), kRows - 1);
        QTest::keyClick(v, Qt::Key_Home);
        QCOMPARE(list->currentRow(), 0);
        const QRect third = v->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(list->currentRow(), 2);
        QVERIFY(list->isRowSelected(2) && !list->isRowSelected(0));
    }
}

QTEST_MAIN(tst_ItemListLayout)
#include "tst_ItemListLayout.moc"
