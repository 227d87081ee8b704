/*
 * Drives the options window through real mouse and key events and checks what it shows against
 * what CIni stores. OptionsFixture builds the settings, the database and the caption writer over a
 * temporary directory, and hands them to each window as WindowServices. open() shows the window
 * and waits until it is exposed, so that clicks and keys reach it. The helpers find controls by
 * object name and click where a check box or radio button reacts. Each test builds its own
 * fixture, so no setting carries over between tests or data rows.
 */
#include "database/ProgramDatabase.h"
#include "dialogs/tests/ModalScript.h"
#include "options/ColorSwatch.h"
#include "options/frmOptions.h"
#include "settings/CIni.h"
#include "shell/captions/CaptionWriter.h"
#include "tests/support/Fakes.h"
#include "tests/support/ShellDoubles.h"
#include "texts/HelpBook.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace mw;
using namespace mw::test;

namespace {

// The settings, the caption writer and the services the options window works with.
struct OptionsFixture : ShellDoubles {
    // Declared before ini and db, which take its path, so the directory exists before they are
    // built and outlives them when the fixture is destroyed in reverse order.
    QTemporaryDir dir;
    FakeDesktop desktop;
    CIni ini{dir.path(), texts, reporter};
    ProgramDatabase db{reporter, dir.path(), QStringLiteral("pw")};
    CaptionWriter captions{texts, prompter, ini};
    // Filled by the help callback in services(), one entry per call in call order, so a count of
    // entries is a count of help calls.
    QList<int> helpRequests;
    QList<int> helpTopics;

    // Builds a fresh WindowServices on each call: the caption entry runs the caption writer over
    // the given window, and the help entry records request and topic. Both lambdas capture this,
    // so the fixture must outlive every window given these services, which each test keeps by
    // declaring the window after the fixture.
    WindowServices services() {
        return {db,
                ini,
                texts,
                reporter,
                prompter,
                desktop,
                {},
                [this](QWidget* window) { captions.ApplyCaptions(window); },
                [this](int request, int topic) {
                    helpRequests << request;
                    helpTopics << topic;
                },
                {}};
    }

    // The settings as a settings file holds them, read the way the program starts.
    void readFile(const QByteArray& content) {
        // Writes to the very path CIni reads from, replacing any earlier content, so Read() then
        // loads these lines exactly as at program start.
        QFile file(ini.FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        ini.Read();
    }

    // Returned in a unique_ptr declared after the fixture in each test, so the window is destroyed
    // before the settings it works with. activateWindow is requested so typed keys go to the
    // window's controls.
    std::unique_ptr<frmOptions> open() {
        auto dialog = std::make_unique<frmOptions>(services());
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            QTest::qFail("the options window did not show", __FILE__, __LINE__);
        return dialog;
    }
};

// Searches every descendant of window for this type and object name; a missing control is recorded
// as a test failure that names it, and the result is then null.
template <class T> T* control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no control ") + QLatin1String(name)), __FILE__,
                     __LINE__);
    return found;
}

// On the box or circle itself: a stretched check box only reacts on its indicator and text.
void clickButton(QWidget* window, const char* name) {
    // The point half a height in from the left and top edges is where a left-aligned indicator
    // sits, whatever the stretched width of the button.
    auto* button = control<QAbstractButton>(window, name);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->height() / 2, button->height() / 2));
}

// Switches tabs by clicking the centre of the tab's rectangle, so the change takes the same path
// as a user's click rather than a direct index change.
void clickTab(QWidget* window, int index) {
    auto* bar = control<QTabBar>(window, "tsHTML");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Samples the centre pixel of a grab of the swatch, so the check is on what it actually paints,
// not on a stored value.
QColor shown(QWidget* swatch) {
    return swatch->grab().toImage().pixelColor(swatch->rect().center());
}

// Returns the object names of the checked actions in menu order; an empty list means no item is
// checked.
QStringList checkedItems(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions())
        if (action->isChecked())
            names << action->objectName();
    return names;
}

// The labels and buttons narrower than their text.
QString clippedControls(QWidget* window) {
    QStringList clipped;
    // Only visible buttons and labels count. Joining the names with commas lets a failing
    // comparison against an empty string list every clipped control at once.
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) && w->isVisible() &&
            w->width() < w->sizeHint().width())
            clipped << w->objectName();
    return clipped.join(QStringLiteral(", "));
}

// Counts how often a window is hidden.
class HideCounter : public QObject {
public:
    int hides = 0;

protected:
    // Counts each Hide event that passes; returning false lets every event reach the window
    // unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

// Pairs a check box's object name with the CIni property it shows; tests read and write that
// property by name through QObject properties.
struct Switch {
    const char* box;
    const char* setting;
};

// One data row per entry, addressed by position, so adding a pair here adds a test row and a
// column to every all-boxes check.
constexpr Switch kSwitches[] = {{"chkFullRowSelect", "FullRowSelect"},
                                {"chkGridLines", "GridLines"},
                                {"chkHeaderDragDrop", "HeaderDragDrop"},
                                {"chkTrackSelect", "TrackSelect"},
                                {"chkOneClickActivate", "OneClickActivate"},
                                {"chkTwoClickActivate", "TwoClickActivate"},
                                {"chkAlwaysOnTop", "AlwaysOnTop"},
                                {"chkReportBirthDays", "ReportBirthdays"},
                                {"chkFullPath", "FullPath"}};

} // namespace

class tst_Options : public QObject {
    Q_OBJECT

private slots:
    void opensFixedWithTheStandardColours();
    void switchesShowAndStoreTheirSetting_data();
    void switchesShowAndStoreTheirSetting();
    void activationBoxesExcludeEachOther_data();
    void activationBoxesExcludeEachOther();
    void fontTabsShowAndStoreTheirOwnValues_data();
    void fontTabsShowAndStoreTheirOwnValues();
    void sizeWithoutStoredValueSelectsNothing_data();
    void sizeWithoutStoredValueSelectsNothing();
    void pastedFontNameStaysOneLine();
    void colorMenuStoresTheSwatchesSlot_data();
    void colorMenuStoresTheSwatchesSlot();
    void unknownStoredColourShowsWhite();
    void languageSwitchRelabelsAtOnce_data();
    void languageSwitchRelabelsAtOnce();
    void closingKeepsEveryChange_data();
    void closingKeepsEveryChange();
    void helpAsksForItsTopic();
};

// StandardColor maps indices 0 to 15 onto the sixteen table values, and any index outside that
// range, such as -1 or 16, onto white. The opened window must then be of fixed size, equal minimum
// and maximum, without minimise or maximise hints, titled in English, with no clipped text, on the
// first tab and with the colour menu closed.
void tst_Options::opensFixedWithTheStandardColours() {
    const QRgb table[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                            0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                            0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (int i = 0; i < 16; ++i)
        QCOMPARE(frmOptions::StandardColor(i), QColor::fromRgb(table[i]));
    QCOMPARE(frmOptions::StandardColor(-1), QColor(Qt::white));
    QCOMPARE(frmOptions::StandardColor(16), QColor(Qt::white));

    OptionsFixture f;
    auto d = f.open();
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QVERIFY(!d->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(d->windowTitle(), QStringLiteral("Options"));
    QCOMPARE(clippedControls(d.get()), QString());
    QCOMPARE(control<QTabBar>(d.get(), "tsHTML")->currentIndex(), 0);
    QVERIFY(!d->property("ColorMenuOpen").toBool());

    // "&Standard", a separator, then each standard colour with its own swatch.
    const QList<QAction*> items = control<QMenu>(d.get(), "pMnu_Colors")->actions();
    // Two leading entries plus sixteen colours give 18 actions.
    QCOMPARE(items.size(), 18);
    QCOMPARE(items[0]->objectName(), QStringLiteral("mnuStandard"));
    QCOMPARE(items[0]->text(), f.texts.ResString(1098));
    QVERIFY(items[1]->isSeparator());
    for (int i = 0; i < 16; ++i) {
        const QAction* item = items[i + 2];
        QCOMPARE(item->objectName(), QStringLiteral("mnuColor_%1").arg(i));
        QVERIFY(item->isCheckable());
        // The centre pixel of each 16 by 16 icon must equal the standard colour of the same index.
        const QImage icon = item->icon().pixmap(16, 16).toImage();
        QCOMPARE(icon.pixelColor(8, 8), frmOptions::StandardColor(i));
    }
}

void tst_Options::switchesShowAndStoreTheirSetting_data() {
    QTest::addColumn<int>("which");
    // Rows are named after the check box, so a failure names the box under test.
    for (int i = 0; i < int(std::size(kSwitches)); ++i)
        QTest::newRow(kSwitches[i].box) << i;
}

// Each box shows its own setting, stores it at once, and touches no other; opening
// the window stores nothing.
void tst_Options::switchesShowAndStoreTheirSetting() {
    QFETCH(int, which);
    const Switch& tested = kSwitches[which];
    OptionsFixture f;
    // Only the tested setting is set true; the checks below require every other switch to read
    // false from its default.
    f.ini.setProperty(tested.setting, true);
    // The spies start before the window opens, so any change signal sent while it fills its
    // controls would show in the sum.
    QSignalSpy styles(&f.ini, &CIni::listStylesChanged);
    QSignalSpy onTop(&f.ini, &CIni::alwaysOnTopChanged);
    QSignalSpy fullPath(&f.ini, &CIni::fullPathChanged);
    QSignalSpy language(&f.ini, &CIni::languageChanged);
    auto d = f.open();
    QCOMPARE(styles.count() + onTop.count() + fullPath.count() + language.count(), 0);
    for (const Switch& s : kSwitches)
        QCOMPARE(control<QCheckBox>(d.get(), s.box)->isChecked(), &s == &tested);

    // Two clicks with no OK in between: the first must store false at once and the second true
    // again.
    clickButton(d.get(), tested.box);
    QCOMPARE(f.ini.property(tested.setting).toBool(), false);
    clickButton(d.get(), tested.box);
    QCOMPARE(f.ini.property(tested.setting).toBool(), true);
    for (const Switch& s : kSwitches)
        QCOMPARE(f.ini.property(s.setting).toBool(), &s == &tested);
    QVERIFY(d->isVisible()); // "always on top" is for the explorer; this window stays as it is
}

void tst_Options::activationBoxesExcludeEachOther_data() {
    // oneBefore and twoBefore are the stored values; one and two are the expected box states and
    // settings after the click. Ticking one box clears the other, while unticking a box leaves
    // both clear.
    QTest::addColumn<bool>("oneBefore");
    QTest::addColumn<bool>("twoBefore");
    QTest::addColumn<QByteArray>("clicked");
    QTest::addColumn<bool>("one");
    QTest::addColumn<bool>("two");
    QTest::newRow("one click while two is ticked")
        << false << true << QByteArray("chkOneClickActivate") << true << false;
    QTest::newRow("two clicks while one is ticked")
        << true << false << QByteArray("chkTwoClickActivate") << false << true;
    QTest::newRow("one click unticked")
        << true << false << QByteArray("chkOneClickActivate") << false << false;
    QTest::newRow("two clicks unticked")
        << false << true << QByteArray("chkTwoClickActivate") << false << false;
}

void tst_Options::activationBoxesExcludeEachOther() {
    QFETCH(bool, oneBefore);
    QFETCH(bool, twoBefore);
    QFETCH(QByteArray, clicked);
    QFETCH(bool, one);
    QFETCH(bool, two);
    OptionsFixture f;
    // Stored before opening, so the window starts out showing these states.
    f.ini.setOneClickActivate(oneBefore);
    f.ini.setTwoClickActivate(twoBefore);
    auto d = f.open();
    clickButton(d.get(), clicked.constData());
    QCOMPARE(control<QCheckBox>(d.get(), "chkOneClickActivate")->isChecked(), one);
    QCOMPARE(control<QCheckBox>(d.get(), "chkTwoClickActivate")->isChecked(), two);
    QCOMPARE(f.ini.OneClickActivate(), one);
    QCOMPARE(f.ini.TwoClickActivate(), two);
}

void tst_Options::fontTabsShowAndStoreTheirOwnValues_data() {
    QTest::addColumn<int>("t");
    // t is the font slot shown on tab t - 1: slot 1 on the folders tab, slot 2 on the sites tab.
    QTest::newRow("folders") << 1;
    QTest::newRow("sites") << 2;
}

// Index 1 folders, 2 sites: each tab shows and changes only its own values.
void tst_Options::fontTabsShowAndStoreTheirOwnValues() {
    QFETCH(int, t);
    // These arrays are indexed by slot with index 0 unused, so [t] and [other] read the two tabs
    // directly.
    const QString fonts[] = {{}, QStringLiteral("Folder Face"), QStringLiteral("Site Face")};
    // Stored with decimals, as an old file may hold them: showing must not round them away.
    const QString sizeTexts[] = {{}, QStringLiteral("2.4"), QStringLiteral("5.6")};
    // Size n sits at list index n - 1, so the stored 2.4 must select item 2 and 5.6 item 6.
    const int sizes[] = {0, 2, 6};
    const bool bold[] = {false, true, false};
    const bool italic[] = {false, false, true};
    const bool underlined[] = {false, true, false};
    const bool strikethrough[] = {false, false, true};
    OptionsFixture f;
    // A stored colour n is shown as StandardColor(n - 1): Color1=5 paints StandardColor(4) on the
    // folders tab. Sites show slots 2 and 3 in picColor_1 and picColor_2, and picColor_3 shows
    // slot 4 on both tabs.
    f.readFile("[HTML]\r\n"
               "Color1=5\r\nColor2=10\r\nColor3=13\r\nColor4=3\r\n" // maroon, blue, red, green
               "Font1=Folder Face\r\nFontSize1=2.4\r\nFontBold1=-1\r\nFontUnderlined1=-1\r\n"
               "Font2=Site Face\r\nFontSize2=5.6\r\nFontItalic2=-1\r\n"
               "FontStrikedThrough2=-1\r\n");
    auto d = f.open();
    auto* cbFonts = control<QComboBox>(d.get(), "cbFonts");
    auto* cbFontSize = control<QComboBox>(d.get(), "cbFontSize");
    auto* picColor1 = control<ColorSwatch>(d.get(), "picColor_1");
    auto* picColor2 = control<ColorSwatch>(d.get(), "picColor_2");
    auto* bar = control<QTabBar>(d.get(), "tsHTML");
    QCOMPARE(bar->tabText(0), f.texts.ResString(1073));
    QCOMPARE(bar->tabText(1), f.texts.ResString(1074));
    // Going to the sites tab first, and back for folders, makes both rows pass a tab switch, so
    // folder values must reappear after leaving the tab, not only on opening.
    clickTab(d.get(), 1);
    if (t == 1)
        clickTab(d.get(), 0);
    QCOMPARE(bar->currentIndex(), t - 1);

    QCOMPARE(cbFonts->currentText(), fonts[t]);
    QCOMPARE(cbFontSize->currentIndex(), sizes[t] - 1);
    QCOMPARE(control<QCheckBox>(d.get(), "chkBold")->isChecked(), bold[t]);
    QCOMPARE(control<QCheckBox>(d.get(), "chkItalic")->isChecked(), italic[t]);
    QCOMPARE(control<QCheckBox>(d.get(), "chkUnderlined")->isChecked(), underlined[t]);
    QCOMPARE(control<QCheckBox>(d.get(), "chkStrikeThrough")->isChecked(), strikethrough[t]);
    // The folders tab shows one swatch as wide as the size list; the sites tab shows two that
    // together span that width.
    QCOMPARE(picColor2->isVisible(), t == 2);
    if (t == 1) {
        QCOMPARE(picColor1->width(), cbFontSize->width());
        QCOMPARE(shown(picColor1), QColor(0x80, 0x00, 0x00));
    } else {
        QVERIFY(picColor1->width() < cbFontSize->width());
        QCOMPARE(picColor1->geometry().united(picColor2->geometry()).width(), cbFontSize->width());
        QCOMPARE(shown(picColor1), QColor(0x00, 0x00, 0xFF));
        QCOMPARE(shown(picColor2), QColor(0xFF, 0x00, 0x00));
    }
    QCOMPARE(shown(control<ColorSwatch>(d.get(), "picColor_3")), QColor(0x00, 0x80, 0x00));
    QCOMPARE(f.ini.FontSizeText(1), sizeTexts[1]); // showing stored nothing
    QCOMPARE(f.ini.FontSizeText(2), sizeTexts[2]);

    clickButton(d.get(), "chkBold");
    clickButton(d.get(), "chkStrikeThrough");
    cbFontSize->setFocus();
    // Pressing 5 on the focused size list must store the whole number 5 into the current tab's
    // slot only.
    QTest::keyClick(cbFontSize, Qt::Key_5);
    QLineEdit* typing = cbFonts->lineEdit();
    // Ctrl+A selects the whole name first, so the stored name must be just the typed text with
    // nothing of the old one left.
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typing, QStringLiteral("Qqq Face"));

    // With slots 1 and 2, 3 - t gives the other tab's slot: 3 - 1 = 2 and 3 - 2 = 1.
    const int other = 3 - t;
    QCOMPARE(f.ini.FontBold(t), !bold[t]);
    QCOMPARE(f.ini.FontStrikethrough(t), !strikethrough[t]);
    QCOMPARE(f.ini.FontSize(t), 5);
    QCOMPARE(f.ini.Font(t), QStringLiteral("Qqq Face"));
    // The other slot must keep its file values, including the size text with its decimal.
    QCOMPARE(f.ini.FontBold(other), bold[other]);
    QCOMPARE(f.ini.FontStrikethrough(other), strikethrough[other]);
    QCOMPARE(f.ini.FontSizeText(other), sizeTexts[other]);
    QCOMPARE(f.ini.Font(other), fonts[other]);

    // Back on the other tab its own values show again.
    clickTab(d.get(), other - 1);
    QCOMPARE(cbFonts->currentText(), fonts[other]);
    QCOMPARE(cbFontSize->currentIndex(), sizes[other] - 1);
    QCOMPARE(control<QCheckBox>(d.get(), "chkBold")->isChecked(), bold[other]);
    QCOMPARE(f.ini.Font(t), QStringLiteral("Qqq Face"));
}

void tst_Options::sizeWithoutStoredValueSelectsNothing_data() {
    QTest::addColumn<QByteArray>("file");
    // Each row leaves both slots with no size the list can show: nothing at all, 9 beyond the
    // list, or the negative -2.
    QTest::newRow("no settings file") << QByteArray();
    QTest::newRow("size beyond the list") << QByteArray("[HTML]\r\nFontSize1=9\r\nFontSize2=9\r\n");
    QTest::newRow("negative size") << QByteArray("[HTML]\r\nFontSize1=-2\r\nFontSize2=-2\r\n");
}

void tst_Options::sizeWithoutStoredValueSelectsNothing() {
    QFETCH(QByteArray, file);
    OptionsFixture f;
    if (!file.isEmpty())
        f.readFile(file);
    // Snapshots whatever CIni made of the row, so the checks after opening and switching tabs
    // prove that showing wrote nothing.
    const QString stored[] = {{}, f.ini.FontSizeText(1), f.ini.FontSizeText(2)};
    auto d = f.open();
    auto* cbFontSize = control<QComboBox>(d.get(), "cbFontSize");
    // An index of -1 means no item is selected; it must stay so on opening and after each tab
    // switch.
    QCOMPARE(cbFontSize->currentIndex(), -1);
    clickTab(d.get(), 1);
    QCOMPARE(cbFontSize->currentIndex(), -1);
    clickTab(d.get(), 0);
    QCOMPARE(cbFontSize->currentIndex(), -1);
    QCOMPARE(f.ini.FontSizeText(1), stored[1]);
    QCOMPARE(f.ini.FontSizeText(2), stored[2]);

    cbFontSize->setFocus();
    // The first chosen size goes only to the current tab's slot, tab 0 here and so slot 1, while
    // slot 2 keeps what was read.
    QTest::keyClick(cbFontSize, Qt::Key_3);
    QCOMPARE(cbFontSize->currentText(), QStringLiteral("3"));
    QCOMPARE(f.ini.FontSize(1), 3);
    QCOMPARE(f.ini.FontSizeText(2), stored[2]);
}

// A family name never spans lines; pasted line breaks must not reach the settings file.
void tst_Options::pastedFontNameStaysOneLine() {
    OptionsFixture f;
    auto d = f.open();
    QLineEdit* typing = control<QComboBox>(d.get(), "cbFonts")->lineEdit();
    // The pasted text has a line break followed by lines shaped like another section and key; only
    // the part before the break may arrive.
    QGuiApplication::clipboard()->setText(QStringLiteral("Qqq Face\r\n[Options]\r\nLanguage=2"));
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(typing, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.ini.Font(1), QStringLiteral("Qqq Face"));
    // The cut must show both in the stored font and in the edit line itself.
    QCOMPARE(typing->text(), QStringLiteral("Qqq Face"));

    // Saving, then reading the same directory into a second CIni, checks the file itself: the font
    // reads back as one line and Language still reads 1, not the pasted value.
    f.ini.Save();
    CIni again(f.dir.path(), f.texts, f.reporter);
    again.Read();
    QCOMPARE(again.Font(1), QStringLiteral("Qqq Face"));
    QCOMPARE(again.Language(), 1);
}

void tst_Options::colorMenuStoresTheSwatchesSlot_data() {
    // slot is the CIni colour slot behind the swatch: picColor_1 and picColor_3 are slots 1 and 4
    // on tab 1, and picColor_1 to picColor_3 are slots 2 to 4 on tab 2. A stored n checks
    // mnuColor_(n-1) and 0 checks mnuStandard; choosing mnuColor_k stores k + 1, so mnuColor_9
    // stores 10, and mnuStandard stores 0.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QByteArray>("swatch");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("choice"); // empty: the menu is left with Esc
    QTest::addColumn<int>("result");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("background to standard")
        << 1 << QByteArray("picColor_3") << "mouse" << 4 << 13 << "mnuColor_12"
        << "mnuStandard" << 0 << QColor(Qt::white);
    QTest::newRow("folder text colour")
        << 1 << QByteArray("picColor_1") << "mouse" << 1 << 0 << "mnuStandard"
        << "mnuColor_9" << 10 << QColor(0x00, 0x00, 0xFF);
    QTest::newRow("link colour") << 2 << QByteArray("picColor_1") << "mouse" << 2 << 3
                                 << "mnuColor_2"
                                 << "mnuColor_12" << 13 << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("visited-link colour by Shift+F10")
        << 2 << QByteArray("picColor_2") << "Shift+F10" << 3 << 16 << "mnuColor_15"
        << "mnuColor_0" << 1 << QColor(Qt::black);
    QTest::newRow("background on the sites tab by the menu key")
        << 2 << QByteArray("picColor_3") << "Menu" << 4 << 0 << "mnuStandard"
        << "mnuColor_14" << 15 << QColor(0xFF, 0xFF, 0x00);
    // Esc leaves the stored 5 in place, so the swatch still paints StandardColor(4).
    QTest::newRow("left with Esc") << 1 << QByteArray("picColor_3") << "mouse" << 4 << 5
                                   << "mnuColor_4" << QString() << 5 << QColor(0x80, 0x00, 0x00);
}

void tst_Options::colorMenuStoresTheSwatchesSlot() {
    QFETCH(int, tab);
    QFETCH(QByteArray, swatch);
    QFETCH(QString, how);
    QFETCH(int, slot);
    QFETCH(int, stored);
    QFETCH(QString, checked);
    QFETCH(QString, choice);
    QFETCH(int, result);
    QFETCH(QColor, colour);
    constexpr int kOthers = 8; // silver in every other slot
    OptionsFixture f;
    // Every slot holds a value, so the final loop catches a write to any slot other than the
    // tested one.
    for (int s = 1; s <= 4; ++s)
        f.ini.setColor(s, s == slot ? stored : kOthers);
    auto d = f.open();
    if (tab == 2)
        clickTab(d.get(), 1);
    auto* picColor = control<ColorSwatch>(d.get(), swatch.constData());
    auto* menu = control<QMenu>(d.get(), "pMnu_Colors");
    const QPoint middle = picColor->rect().center();

    if (how == QLatin1String("mouse")) {
        // Only the press: the menu must open on the press itself, and the release is sent after
        // the checks below.
        QTest::mousePress(picColor, Qt::RightButton, {}, middle);
    } else {
        QTest::mouseClick(picColor, Qt::LeftButton, {}, middle); // the keyboard user's focus
        // A left click gives the swatch focus without opening the menu.
        QVERIFY(!menu->isVisible());
        if (how == QLatin1String("Menu"))
            QTest::keyClick(picColor, Qt::Key_Menu);
        else
            QTest::keyClick(picColor, Qt::Key_F10, Qt::ShiftModifier);
    }
    // Keeps the event loop running until the popup shows or the timeout passes, since the popup
    // appears asynchronously.
    QTRY_VERIFY(menu->isVisible());
    // ColorMenuOpen on the window must follow the menu: set while it shows, cleared once it
    // closes.
    QVERIFY(d->property("ColorMenuOpen").toBool());
    QCOMPARE(d->focusWidget(), picColor);
    // Exactly one item is checked, the one that matches the stored value.
    QCOMPARE(checkedItems(menu), QStringList{checked});
    if (how == QLatin1String("mouse")) {
        QTest::mouseRelease(picColor, Qt::RightButton, {}, middle);
        QVERIFY(menu->isVisible()); // letting go of the button chooses nothing
    }

    if (choice.isEmpty()) {
        QTest::keyClick(menu, Qt::Key_Escape);
    } else {
        QAction* item = control<QAction>(menu, qPrintable(choice));
        if (how == QLatin1String("mouse")) {
            // Mouse rows click the item; keyboard rows walk down with the arrow key, at most 20
            // steps, and confirm with Return.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        } else {
            for (int i = 0; i < 20 && menu->activeAction() != item; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QCOMPARE(menu->activeAction(), item);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    }
    // Whether chosen or left with Esc, closing the menu must clear ColorMenuOpen and leave the
    // options window open.
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(!d->property("ColorMenuOpen").toBool());
    QVERIFY(d->isVisible());
    for (int s = 1; s <= 4; ++s)
        QCOMPARE(f.ini.Color(s), s == slot ? result : kOthers);
    QCOMPARE(shown(picColor), colour);
}

// A settings file may hold any number; it shows as the standard and is kept as it is.
void tst_Options::unknownStoredColourShowsWhite() {
    OptionsFixture f;
    // 40 lies above the last index and -3 below the first once one is taken off, so both swatches
    // paint white, as StandardColor does for any index out of range.
    f.readFile("[HTML]\r\nColor4=40\r\nColor1=-3\r\n");
    auto d = f.open();
    for (const char* name : {"picColor_1", "picColor_3"})
        QCOMPARE(shown(control<ColorSwatch>(d.get(), name)), QColor(Qt::white));
    auto* picColor = control<ColorSwatch>(d.get(), "picColor_3");
    auto* menu = control<QMenu>(d.get(), "pMnu_Colors");
    QTest::mousePress(picColor, Qt::RightButton, {}, picColor->rect().center());
    QTRY_VERIFY(menu->isVisible());
    // No menu item matches an out-of-range value, so none is checked.
    QCOMPARE(checkedItems(menu), QStringList());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // Opening and leaving the menu wrote nothing, so both values survive unchanged.
    QCOMPARE(f.ini.Color(4), 40);
    QCOMPARE(f.ini.Color(1), -3);
}

void tst_Options::languageSwitchRelabelsAtOnce_data() {
    // announced is how many languageChanged signals the click must send; clicking the flag of the
    // language already set sends none and changes nothing.
    QTest::addColumn<int>("before");
    QTest::addColumn<QByteArray>("clicked");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("announced");
    QTest::newRow("German by its button") << 1 << QByteArray("optLanguage_2") << 2 << 1;
    QTest::newRow("English by its button") << 2 << QByteArray("optLanguage_1") << 1 << 1;
    QTest::newRow("German by its flag") << 1 << QByteArray("imgLanguage_2") << 2 << 1;
    QTest::newRow("English by its flag") << 2 << QByteArray("imgLanguage_1") << 1 << 1;
    QTest::newRow("flag of the current language") << 2 << QByteArray("imgLanguage_2") << 2 << 0;
}

void tst_Options::languageSwitchRelabelsAtOnce() {
    QFETCH(int, before);
    QFETCH(QByteArray, clicked);
    QFETCH(int, after);
    QFETCH(int, announced);
    // Indexed by language number with index 0 unused: 1 English, 2 German.
    const QString general[] = {{}, QStringLiteral("&General"), QStringLiteral("&Allgemeines")};
    const QString title[] = {{}, QStringLiteral("Options"), QStringLiteral("Optionen")};
    OptionsFixture f;
    f.ini.setLanguage(before);
    // The spy starts before opening, so a signal sent while the window fills its controls would
    // count against the zero below.
    QSignalSpy changes(&f.ini, &CIni::languageChanged);
    auto d = f.open();
    QCOMPARE(changes.count(), 0);
    auto* fraGeneral = control<QGroupBox>(d.get(), "fraGeneral");
    QCOMPARE(fraGeneral->title(), general[before]);
    QCOMPARE(d->windowTitle(), title[before]);
    QVERIFY(control<QRadioButton>(d.get(), qPrintable(QStringLiteral("optLanguage_%1").arg(before)))
                ->isChecked());

    QWidget* target = control<QWidget>(d.get(), clicked.constData());
    // The half-height point used by clickButton, applied to any widget, so that the images next to
    // the radio buttons can be clicked as well.
    QTest::mouseClick(target, Qt::LeftButton, {},
                      QPoint(target->height() / 2, target->height() / 2));
    QCOMPARE(f.ini.Language(), after);
    QCOMPARE(changes.count(), announced);
    QCOMPARE(fraGeneral->title(), general[after]);
    QCOMPARE(d->windowTitle(), title[after]);
    // Compared after the switch, so the tab label must follow the newly chosen language.
    QCOMPARE(control<QTabBar>(d.get(), "tsHTML")->tabText(1), f.texts.ResString(1074));
    QVERIFY(control<QRadioButton>(d.get(), qPrintable(QStringLiteral("optLanguage_%1").arg(after)))
                ->isChecked());
    // The languages keep their own names.
    QCOMPARE(control<QRadioButton>(d.get(), "optLanguage_1")->text(), QStringLiteral("English"));
    QCOMPARE(control<QRadioButton>(d.get(), "optLanguage_2")->text(), QStringLiteral("&Deutsch"));
    // The window grows or shrinks to its new texts.
    QTRY_COMPARE(clippedControls(d.get()), QString());
}

void tst_Options::closingKeepsEveryChange_data() {
    // Every way of closing keeps the changes already stored; only the dialog result differs,
    // Rejected for Esc and Accepted for OK or Enter.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc") << "Esc" << false << int(QDialog::Rejected);
    QTest::newRow("Esc, on top") << "Esc" << true << int(QDialog::Rejected);
    QTest::newRow("OK button, on top") << "OK" << true << int(QDialog::Accepted);
    QTest::newRow("Enter") << "Enter" << false << int(QDialog::Accepted);
}

void tst_Options::closingKeepsEveryChange() {
    QFETCH(QString, how);
    QFETCH(bool, onTop);
    QFETCH(int, result);
    OptionsFixture f;
    f.ini.setAlwaysOnTop(onTop);
    // Shown modally by exec(), so all clicks run inside the script's callback while exec() blocks,
    // and exec() returns the result of how the window was closed.
    frmOptions d(f.services());
    // Both start opposite to what the checks expect, so a callback that never ran cannot pass
    // them.
    bool shownOnTop = !onTop;
    int hides = -1;
    ModalScript script;
    script.then<frmOptions>([&](frmOptions* w) {
        shownOnTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Counts hides only during the clicks and is removed before closing, since closing itself
        // hides the window.
        HideCounter counter;
        w->installEventFilter(&counter);
        clickButton(w, "chkGridLines");
        clickTab(w, 1);
        clickButton(w, "chkBold");
        // Toggled last: in Qt, changing the window flags of a shown window hides it, so a hide
        // count of 0 shows that this window kept its own flags.
        clickButton(w, "chkAlwaysOnTop");
        hides = counter.hides;
        w->removeEventFilter(&counter);
        auto* last = control<QCheckBox>(w, "chkAlwaysOnTop");
        // The keys go to the last clicked box, which holds the focus.
        if (how == QLatin1String("Esc"))
            QTest::keyClick(last, Qt::Key_Escape);
        else if (how == QLatin1String("Enter"))
            QTest::keyClick(last, Qt::Key_Return);
        else
            QTest::mouseClick(control<QWidget>(w, "cmOK"), Qt::LeftButton);
    });
    script.start();
    QCOMPARE(d.exec(), result);
    QVERIFY(script.finished());
    QCOMPARE(shownOnTop, onTop);
    QCOMPARE(hides, 0); // a changed "always on top" must not hide the running window
    // Grid lines on, bold only in slot 2, the slot of the tab that was clicked, and always on top
    // flipped, whichever way the window closed.
    QVERIFY(f.ini.GridLines());
    QVERIFY(f.ini.FontBold(2));
    QVERIFY(!f.ini.FontBold(1));
    QCOMPARE(f.ini.AlwaysOnTop(), !onTop);
}

void tst_Options::helpAsksForItsTopic() {
    OptionsFixture f;
    auto d = f.open();
    QTest::mouseClick(control<QWidget>(d.get(), "cmHelp"), Qt::LeftButton);
    // One click must give exactly one entry in each list, so the help callback ran once and the
    // window stays open.
    QCOMPARE(f.helpTopics, QList<int>{205});
    QCOMPARE(f.helpRequests, QList<int>{int(HelpRequest::Topic)});
    QVERIFY(d->isVisible());
}

QTEST_MAIN(tst_Options)
#include "tst_Options.moc"
