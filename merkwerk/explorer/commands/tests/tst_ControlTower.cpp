/*
 * Checks ControlTower::compute against a table of cases. Each row fills a TowerInput from six
 * values: the focus, the kind of the selected tree node, the list row count, the kind of the
 * selected row, the kind of the current folder and the clipboard flag. The test then flattens the
 * resulting CommandState with compact and compares it with an eight-character string. On a
 * mismatch the failure message is state.describe(), so every group shows up, not just the compact
 * form. No widgets are involved, so the test runs without a QApplication.
 */
#include "explorer/commands/logic/ControlTower.h"

#include <QtTest>

using namespace mw;

// Registers TowerFocus and NodeKind so they can be stored in QTest data columns through QVariant.
Q_DECLARE_METATYPE(mw::TowerFocus)
Q_DECLARE_METATYPE(mw::NodeKind)

namespace {

// Eight characters for Rename, Properties, Cut-Copy-Delete, Export, Import, New, Open,
// Paste: '1' on, '0' off, '-' unchanged.
QString compact(const CommandState& state) {
    QString out;
    // Walks the groups by their enum value from zero, so each character's position is its
    // CommandGroup's number.
    for (int g = 0; g < kCommandGroupCount; ++g) {
        const auto value = state.get(static_cast<CommandGroup>(g));
        // get returns an optional bool. Empty means the group is left as it was ('-'); otherwise
        // the value gives '1' or '0'.
        out += value ? (*value ? QLatin1Char('1') : QLatin1Char('0')) : QLatin1Char('-');
    }
    return out;
}

} // namespace

class ControlTowerTest : public QObject {
    Q_OBJECT

private slots:
    void tables_data();
    void tables();
};

void ControlTowerTest::tables_data() {
    QTest::addColumn<TowerFocus>("focus");
    QTest::addColumn<NodeKind>("treeNode");
    QTest::addColumn<int>("listRows");
    QTest::addColumn<NodeKind>("listRow");
    QTest::addColumn<NodeKind>("currentFolder");
    QTest::addColumn<bool>("clipboard");
    QTest::addColumn<QString>("expected"); // R P C E I N O Paste

    using F = TowerFocus;
    using N = NodeKind;
    // Tree: by the selected node.
    QTest::newRow("tree site") << F::Tree << N::Entry << 0 << N::None << N::Folder << false
                               << "11111110";
    // Differs from the site row only in Open: a folder node gives Open off.
    QTest::newRow("tree folder") << F::Tree << N::Folder << 0 << N::None << N::Folder << false
                                 << "11111100";
    QTest::newRow("tree root: export, import, new only")
        << F::Tree << N::Root << 0 << N::None << N::Root << false << "00011100";
    QTest::newRow("tree recycle bin: all off")
        << F::Tree << N::RecycleBin << 0 << N::None << N::RecycleBin << false << "00000000";
    QTest::newRow("tree recycle bin keeps paste")
        << F::Tree << N::RecycleBin << 0 << N::None << N::RecycleBin << true << "00000001";
    // Without a tree node only Paste is decided. The other seven groups keep whatever state they
    // had.
    QTest::newRow("tree without node: only paste")
        << F::Tree << N::None << 0 << N::None << N::Root << true << "-------1";
    // List with rows: by the selected row.
    QTest::newRow("list site row")
        << F::List << N::None << 3 << N::Entry << N::Folder << false << "11111110";
    // A folder row turns Open off, while Paste still follows the clipboard.
    QTest::newRow("list folder row: no open")
        << F::List << N::None << 3 << N::Folder << N::Folder << true << "11111101";
    QTest::newRow("list row in root")
        << F::List << N::None << 1 << N::Entry << N::Root << false << "11111110";
    // Inside the recycle bin the row loses only Import, the fifth character.
    QTest::newRow("list row in recycle bin: no import")
        << F::List << N::None << 1 << N::Entry << N::RecycleBin << false << "11110110";
    // List without rows: Properties edits the folder itself; New and Open stay.
    QTest::newRow("empty list of a folder")
        << F::List << N::None << 0 << N::None << N::Folder << false << "01001--0";
    QTest::newRow("empty list of the root")
        << F::List << N::None << 0 << N::None << N::Root << true << "00001--1";
    QTest::newRow("empty list of the recycle bin")
        << F::List << N::None << 0 << N::None << N::RecycleBin << false << "00000--0";
    // A row count with no selected row kind gives the same string as an empty list, so the
    // selection, not listRows, picks the row case.
    QTest::newRow("rows but none selected acts as empty")
        << F::List << N::None << 4 << N::None << N::Folder << false << "01001--0";
    // Elsewhere only paste; before start-up nothing at all.
    QTest::newRow("tab strip: only paste, empty clipboard")
        << F::Elsewhere << N::Entry << 2 << N::Entry << N::Folder << false << "-------0";
    QTest::newRow("toolbar: only paste, filled clipboard")
        << F::Elsewhere << N::None << 0 << N::None << N::Folder << true << "-------1";
    // Even a filled clipboard changes nothing while no control is active.
    QTest::newRow("no active control: nothing changes")
        << F::NoActiveControl << N::Entry << 2 << N::Entry << N::Folder << true << "--------";
}

void ControlTowerTest::tables() {
    QFETCH(TowerFocus, focus);
    QFETCH(NodeKind, treeNode);
    QFETCH(int, listRows);
    QFETCH(NodeKind, listRow);
    QFETCH(NodeKind, currentFolder);
    QFETCH(bool, clipboard);
    QFETCH(QString, expected);

    TowerInput in;
    in.focus = focus;
    in.treeNode = treeNode;
    in.listRows = listRows;
    in.listRow = listRow;
    in.currentFolder = currentFolder;
    in.clipboardFilled = clipboard;
    // compute is static and reads only the input struct.
    const CommandState state = ControlTower::compute(in);
    QVERIFY2(compact(state) == expected, qPrintable(state.describe()));
}

QTEST_APPLESS_MAIN(ControlTowerTest)
#include "tst_ControlTower.moc"
