/*
 * Builds the options dialog, fills it from the settings in s_.ini and writes each later change
 * straight back, every write wrapped by guarded so the reporter gets a procedure name. The
 * constructor keeps a fixed order: widgets first, then Form_Load fills them, then connectChanges
 * wires the signals, so loading stores nothing. The loading_ flag also silences handlers whenever
 * code rather than the user refills controls, as on a tab switch. The three colour swatches share
 * one popup menu; openColorMenu records which swatch and setting slot opened it, and colorChosen
 * writes to that slot.
 */
#include "frmOptions.h"

#include "ColorSwatch.h"
#include "LanguageFlag.h"
#include "core/ErrorReporter.h"
#include "settings/CIni.h"
#include "shell/window/WindowHelpers.h"
#include "texts/HelpBook.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace mw {

namespace {

constexpr int kHelpTopic = 205;
// The names the HTML page gives the colours, the same in every language.
constexpr const char* kColorNames[16] = {"Black", "Navy",    "Green",  "Teal", "Maroon", "Purple",
                                         "Olive", "Silver",  "Gray",   "Blue", "Lime",   "Aqua",
                                         "Red",   "Fuchsia", "Yellow", "White"};
// The size box offers 1 to this number; a stored size outside that range selects nothing.
constexpr int kFontSizes = 7;
constexpr int kSwatchHeight = 20;
constexpr int kSwatchGap = 4;

// Entry i is colour menu item i and stored setting value i + 1.
constexpr QRgb kStandardColors[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                      0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                      0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// A colour setting: 0 the standard (shown white), 1 to 16 standard colour 0 to 15.
QColor shownColor(int value) {
    // Example: setting 3 shows StandardColor(2); 0, negatives and anything above 16 show entry 15.
    return frmOptions::StandardColor(value >= 1 && value <= 16 ? value - 1 : 15);
}

QIcon swatchIcon(const QColor& color) {
    // A 16 by 16 square of the colour with a dark grey border, so light entries still stand out in
    // the menu.
    QPixmap picture(16, 16);
    picture.fill(color);
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

// A family name is one line: a pasted text with line breaks would otherwise put lines
// of its own into the settings file.
QString fontName(const QString& text) {
    // Example: "Arial\nBold" gives "Arial", since text after the first break is dropped rather
    // than joined, and a tab inside the name is removed as a control character.
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n' || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            break;
        if (c.category() != QChar::Other_Control)
            name += c;
    }
    return name;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The buddy gets focus when the label's &-mnemonic is used, so each label here points at the
// control it names.
QLabel* label(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

} // namespace

frmOptions::frmOptions(WindowServices services, QWidget* parent)
    : QDialog(parent), s_(std::move(services)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Optionen"));
    // Only a title and a close button; no minimise, maximise or context-help button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildWindow();
    Form_Load();
    connectChanges();
}

QColor frmOptions::StandardColor(int i) {
    // Any index outside 0 to 15 falls back to entry 15.
    return QColor::fromRgb(i >= 0 && i < 16 ? kStandardColors[i] : kStandardColors[15]);
}

template <class Step> void frmOptions::guarded(const char* procedure, Step&& step) {
    // The reporter receives names such as "frmOptions.cbFonts_Change" together with the step to
    // run.
    s_.reporter.guard(QStringLiteral("frmOptions.") + QLatin1String(procedure),
                      std::forward<Step>(step));
}

// ---- the window ----

void frmOptions::buildWindow() {
    // Two columns, list styles and general on the left, language and export on the right, each
    // ending in a stretch so the boxes sit at the top.
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildListStyles());
    left->addWidget(buildGeneral());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildLanguage());
    right->addWidget(buildExport());
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);
    outer->addLayout(columns);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmOK = new QPushButton(QStringLiteral("&OK"), this);
    cmOK->setObjectName(QStringLiteral("cmOK"));
    cmOK->setDefault(true);
    cmHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
    cmHelp->setObjectName(QStringLiteral("cmHelp"));
    buttons->addWidget(cmOK);
    buttons->addWidget(cmHelp);
    outer->addLayout(buttons);

    // The menu is a child of the dialog, not of any swatch, so one menu serves all three swatches.
    buildColorMenu();
}

QGroupBox* frmOptions::buildListStyles() {
    fraList = new QGroupBox(QStringLiteral("&ListView"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    auto* boxes = new QVBoxLayout(fraList);
    chkFullRowSelect = checkBox(fraList, "chkFullRowSelect", "Ganze Zeile &markieren");
    chkGridLines = checkBox(fraList, "chkGridLines", "&Gitternetz");
    chkHeaderDragDrop = checkBox(fraList, "chkHeaderDragDrop", "&Verschiebung der Header");
    chkTrackSelect = checkBox(fraList, "chkTrackSelect", "&Automatische Markierung");
    chkOneClickActivate = checkBox(fraList, "chkOneClickActivate", "Aktivierung mit &einem Klick");
    chkTwoClickActivate = checkBox(fraList, "chkTwoClickActivate", "Aktivierung mit &zwei Klicks");
    for (QCheckBox* box : {chkFullRowSelect, chkGridLines, chkHeaderDragDrop, chkTrackSelect,
                           chkOneClickActivate, chkTwoClickActivate})
        boxes->addWidget(box);
    return fraList;
}

QGroupBox* frmOptions::buildGeneral() {
    fraGeneral = new QGroupBox(QStringLiteral("&Allgemeines"), this);
    fraGeneral->setObjectName(QStringLiteral("fraGeneral"));
    auto* boxes = new QVBoxLayout(fraGeneral);
    chkAlwaysOnTop = checkBox(fraGeneral, "chkAlwaysOnTop", "Merkwerk immer oben");
    chkReportBirthDays = checkBox(fraGeneral, "chkReportBirthDays", "Geburtstage &melden");
    chkFullPath = checkBox(fraGeneral, "chkFullPath", "Vollständiger Pfad in Titelleiste");
    for (QCheckBox* box : {chkAlwaysOnTop, chkReportBirthDays, chkFullPath})
        boxes->addWidget(box);
    return fraGeneral;
}

QGroupBox* frmOptions::buildLanguage() {
    fraLanguage = new QGroupBox(QStringLiteral("&Sprache"), this);
    fraLanguage->setObjectName(QStringLiteral("fraLanguage"));
    auto* row = new QHBoxLayout(fraLanguage);
    // Each language under its own name, whatever the current one is.
    const char* names[] = {"English", "&Deutsch"};
    // Index i makes the flag and button for language i + 1, the numbering LanguageFlag and
    // optLanguage_Click use.
    for (size_t i = 0; i < optLanguage.size(); ++i) {
        imgLanguage[i] = new LanguageFlag(int(i) + 1, fraLanguage);
        imgLanguage[i]->setObjectName(QStringLiteral("imgLanguage_%1").arg(i + 1));
        optLanguage[i] = new QRadioButton(QString::fromUtf8(names[i]), fraLanguage);
        optLanguage[i]->setObjectName(QStringLiteral("optLanguage_%1").arg(i + 1));
        row->addWidget(imgLanguage[i]);
        row->addWidget(optLanguage[i]);
        row->addStretch(1);
    }
    return fraLanguage;
}

QGroupBox* frmOptions::buildExport() {
    fraExport = new QGroupBox(QStringLiteral("&Exportieren in HTML"), this);
    fraExport->setObjectName(QStringLiteral("fraExport"));
    auto* box = new QVBoxLayout(fraExport);
    tsHTML = new QTabBar(fraExport);
    tsHTML->setObjectName(QStringLiteral("tsHTML"));
    tsHTML->setExpanding(false);
    tsHTML->addTab(QStringLiteral("Ordner"));
    tsHTML->addTab(QStringLiteral("Internet-Adressen"));
    box->addWidget(tsHTML);

    cbFonts = new QComboBox(fraExport);
    cbFonts->setObjectName(QStringLiteral("cbFonts"));
    // Editable so a family that is not installed can still be typed; NoInsert keeps typed names
    // out of the list.
    cbFonts->setEditable(true);
    cbFonts->setInsertPolicy(QComboBox::NoInsert);
    // As wide as a usual family name, not as the longest one installed.
    cbFonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbFonts->setMinimumContentsLength(16);
    cbFontSize = new QComboBox(fraExport);
    cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    for (int size = 1; size <= kFontSizes; ++size)
        cbFontSize->addItem(QString::number(size));
    for (size_t i = 0; i < picColor.size(); ++i) {
        picColor[i] = new ColorSwatch(fraExport);
        picColor[i]->setObjectName(QStringLiteral("picColor_%1").arg(i + 1));
        picColor[i]->setFixedHeight(kSwatchHeight);
    }
    // Two small swatches side by side take the width of the size box, as one wide one does.
    swatchWidth_ = std::max(16, (cbFontSize->sizeHint().width() - kSwatchGap + 1) / 2);
    // Example: a size-box hint of 51 gives (51 − 4 + 1) / 2 = 24 per small swatch and 2 × 24 + 4 =
    // 52 for a wide one; the +1 rounds up so the pair never ends up narrower than the hint.
    wideSwatchWidth_ = 2 * swatchWidth_ + kSwatchGap;
    cbFontSize->setFixedWidth(wideSwatchWidth_);
    // Font colour and background start wide; picColor[1] stays small and is shown only on the
    // sites tab.
    picColor[0]->setFixedWidth(wideSwatchWidth_);
    picColor[1]->setFixedWidth(swatchWidth_);
    picColor[2]->setFixedWidth(wideSwatchWidth_);

    lblFont = label(fraExport, "lblFont", "&Schrift:", cbFonts);
    lblFontSize = label(fraExport, "lblFontSize", "&Schriftgröße", cbFontSize);
    lblFontColor = label(fraExport, "lblFontColor", "Schrift&farbe", picColor[0]);
    lblBackGround = label(fraExport, "lblBackGround", "Hintergrund-&Farbe", picColor[2]);
    chkBold = checkBox(fraExport, "chkBold", "&Fett");
    chkItalic = checkBox(fraExport, "chkItalic", "&Kursiv");
    chkUnderlined = checkBox(fraExport, "chkUnderlined", "&Unterstrichen");
    chkStrikeThrough = checkBox(fraExport, "chkStrikeThrough", "&Durchgestrichen");

    auto* colors = new QHBoxLayout;
    colors->setSpacing(kSwatchGap);
    colors->addWidget(picColor[0]);
    colors->addWidget(picColor[1]);
    colors->addStretch(1);
    auto* grid = new QGridLayout;
    grid->addWidget(lblFont, 0, 0);
    grid->addWidget(cbFonts, 0, 1, 1, 2);
    grid->addWidget(lblFontSize, 1, 0);
    grid->addWidget(cbFontSize, 1, 1, Qt::AlignLeft);
    grid->addWidget(lblFontColor, 2, 0);
    grid->addLayout(colors, 2, 1);
    grid->addWidget(lblBackGround, 3, 0);
    grid->addWidget(picColor[2], 3, 1, Qt::AlignLeft);
    // The style boxes fill column 2 from row 1 down; that column's stretch takes any spare width,
    // so the swatches keep their fixed sizes.
    grid->addWidget(chkBold, 1, 2);
    grid->addWidget(chkItalic, 2, 2);
    grid->addWidget(chkUnderlined, 3, 2);
    grid->addWidget(chkStrikeThrough, 4, 2);
    grid->setColumnStretch(2, 1);
    box->addLayout(grid);
    return fraExport;
}

void frmOptions::buildColorMenu() {
    pMnu_Colors = new QMenu(QStringLiteral("Hintergrund-&Farbe"), this);
    pMnu_Colors->setObjectName(QStringLiteral("pMnu_Colors"));
    // At most one item checked; none when the setting holds no known colour.
    auto* group = new QActionGroup(pMnu_Colors);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    mnuStandard = pMnu_Colors->addAction(QStringLiteral("&Standard"));
    mnuStandard->setObjectName(QStringLiteral("mnuStandard"));
    mnuStandard->setCheckable(true);
    group->addAction(mnuStandard);
    pMnu_Colors->addSeparator();
    // Item i stands for setting value i + 1 because 0 belongs to Standard; openColorMenu and
    // colorChosen use the same offset.
    for (size_t i = 0; i < mnuColor.size(); ++i) {
        const QColor color = StandardColor(int(i));
        mnuColor[i] = pMnu_Colors->addAction(swatchIcon(color), QLatin1String(kColorNames[i]));
        mnuColor[i]->setObjectName(QStringLiteral("mnuColor_%1").arg(i));
        mnuColor[i]->setCheckable(true);
        mnuColor[i]->setIconVisibleInMenu(true);
        group->addAction(mnuColor[i]);
    }
}

void frmOptions::connectChanges() {
    // Each box writes its own setting; the setter is a plain function value so that
    // the nested handlers hold copies only.
    using Flag = std::function<void(CIni&, bool)>;
    auto flag = [this](QCheckBox* box, Flag store, const char* procedure) {
        // loading_ is read when the signal fires, so refills from Form_Load and tab switches store
        // nothing.
        connect(box, &QCheckBox::toggled, this, [this, store, procedure](bool on) {
            if (!loading_)
                guarded(procedure, [this, store, on] { store(s_.ini, on); });
        });
    };
    flag(chkFullRowSelect, &CIni::setFullRowSelect, "chkFullRowSelect_Click");
    flag(chkGridLines, &CIni::setGridLines, "chkGridLines_Click");
    flag(chkHeaderDragDrop, &CIni::setHeaderDragDrop, "chkHeaderDragDrop_Click");
    flag(chkTrackSelect, &CIni::setTrackSelect, "chkTrackSelect_Click");
    flag(chkAlwaysOnTop, &CIni::setAlwaysOnTop, "chkAlwaysOnTop_Click");
    flag(chkReportBirthDays, &CIni::setReportBirthdays, "chkReportBirthDays_Click");
    flag(chkFullPath, &CIni::setFullPath, "chkFullPath_Click");
    // Both activation boxes share one handler, which may uncheck the other box and then stores
    // both.
    connect(chkOneClickActivate, &QCheckBox::toggled, this,
            [this] { setActivation(chkOneClickActivate, chkTwoClickActivate); });
    connect(chkTwoClickActivate, &QCheckBox::toggled, this,
            [this] { setActivation(chkTwoClickActivate, chkOneClickActivate); });

    using Style = std::function<void(CIni&, int, bool)>;
    auto style = [this](QCheckBox* box, Style store, const char* procedure) {
        connect(box, &QCheckBox::toggled, this, [this, store, procedure](bool on) {
            if (!loading_)
                guarded(procedure, [this, store, on] { store(s_.ini, fontIndex_, on); });
        });
    };
    style(chkBold, &CIni::setFontBold, "chkBold_Click");
    style(chkItalic, &CIni::setFontItalic, "chkItalic_Click");
    style(chkUnderlined, &CIni::setFontUnderlined, "chkUnderlined_Click");
    style(chkStrikeThrough, &CIni::setFontStrikethrough, "chkStrikeThrough_Click");

    connect(tsHTML, &QTabBar::currentChanged, this, [this](int index) {
        // Tab 0 is font index 1 (folders) and tab 1 is index 2 (sites); −1 comes when no tab is
        // current and is ignored.
        if (index >= 0)
            guarded("tsHTML_Click", [&] { tsHTML_Click(index + 1); });
    });
    connect(cbFonts, &QComboBox::editTextChanged, this, &frmOptions::cbFonts_Change);
    connect(cbFontSize, &QComboBox::currentIndexChanged, this, &frmOptions::cbFontSize_Click);

    for (size_t i = 0; i < optLanguage.size(); ++i) {
        // Only the button being switched on reports; the one switched off by the exclusive radio
        // group is ignored.
        connect(optLanguage[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optLanguage_Click(int(i) + 1);
        });
        connect(imgLanguage[i], &LanguageFlag::clicked, this,
                [this, i] { optLanguage[i]->setChecked(true); });
    }

    for (size_t i = 0; i < picColor.size(); ++i)
        connect(picColor[i], &ColorSwatch::menuRequested, this,
                [this, i](const QPoint& at) { openColorMenu(int(i) + 1, at); });
    // The open flag is cleared on hide, whether an item was chosen or the menu was dismissed.
    connect(pMnu_Colors, &QMenu::aboutToHide, this, [this] { ColorMenuOpen = false; });
    connect(pMnu_Colors, &QMenu::triggered, this, &frmOptions::colorChosen);

    connect(cmOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmHelp, &QPushButton::clicked, this, [this] {
        // The help service may be empty, and then the button does nothing.
        if (s_.help)
            s_.help(int(HelpRequest::Topic), kHelpTopic);
    });
}

void frmOptions::setVisible(bool visible) {
    // Set before the window first shows: changed on a shown window the flag hides it,
    // which would end the modal run.
    if (visible && !onTopApplied_ && !isVisible()) {
        // The flag limits this to the first show; later shows keep whatever the window already
        // has.
        onTopApplied_ = true;
        AlwaysOnTop(this, true, s_.ini.AlwaysOnTop());
    }
    QDialog::setVisible(visible);
}

// ---- loading ----

void frmOptions::Form_Load() {
    s_.reporter.guard(QStringLiteral("frmOptions.Form_Load"), [this] {
        // The rollback restores the previous value when the step ends, also during stack
        // unwinding, so loading_ cannot stay set.
        const QScopedValueRollback<bool> filling(loading_, true);
        const CIni& ini = s_.ini;
        chkFullRowSelect->setChecked(ini.FullRowSelect());
        chkGridLines->setChecked(ini.GridLines());
        chkHeaderDragDrop->setChecked(ini.HeaderDragDrop());
        chkTrackSelect->setChecked(ini.TrackSelect());
        chkOneClickActivate->setChecked(ini.OneClickActivate());
        chkTwoClickActivate->setChecked(ini.TwoClickActivate());
        chkAlwaysOnTop->setChecked(ini.AlwaysOnTop());
        chkReportBirthDays->setChecked(ini.ReportBirthdays());
        chkFullPath->setChecked(ini.FullPath());
        fillFonts();
        // Only the background swatch is set here, since its slot 4 is the same on both tabs; the
        // other two follow tsHTML_Click.
        picColor[2]->setColor(shownColor(ini.Color(4)));
        tsHTML->setCurrentIndex(0);
        // Called directly: moving a bar already at 0 to index 0 emits no currentChanged, and no
        // handler is connected yet anyway.
        tsHTML_Click(1);
        // A stored language of 2 checks the second button; any other value shows English.
        optLanguage[ini.Language() == 2 ? 1 : 0]->setChecked(true);
        if (s_.applyCaptions)
            s_.applyCaptions(this);
    });
    // Sized after applyCaptions, so the fixed size fits the texts of the stored language.
    setFixedSize(sizeHint());
    // Keeps the window fitted when the texts change language.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    CenterForm(this);
}

void frmOptions::fillFonts() {
    QStringList families;
    // Private families are system-internal and left out; the rest are deduplicated and sorted
    // ignoring case.
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << family;
    families.removeDuplicates();
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    cbFonts->clear();
    cbFonts->addItems(families);
}

void frmOptions::tsHTML_Click(int t) {
    // Sets loading_ itself because it also runs on tab switches, where the refilled controls would
    // otherwise store their values under the newly chosen index.
    const QScopedValueRollback<bool> filling(loading_, true);
    fontIndex_ = t;
    const CIni& ini = s_.ini;
    const QString name = ini.Font(t);
    // findText gives −1 for a family that is not installed, leaving no item selected; setEditText
    // then still shows the stored name.
    cbFonts->setCurrentIndex(cbFonts->findText(name));
    cbFonts->setEditText(name);
    // No settings file stores size 0: nothing is selected then.
    const int size = ini.FontSize(t);
    // Example: size 3 selects index 2; 0 or 9 give −1.
    cbFontSize->setCurrentIndex(size >= 1 && size <= kFontSizes ? size - 1 : -1);
    chkBold->setChecked(ini.FontBold(t));
    chkItalic->setChecked(ini.FontItalic(t));
    chkUnderlined->setChecked(ini.FontUnderlined(t));
    chkStrikeThrough->setChecked(ini.FontStrikethrough(t));
    // Folders have a text colour; sites a link and a visited-link colour.
    const bool sites = t == 2;
    // On folders the text swatch is wide and the second is hidden; on sites both small swatches
    // show.
    picColor[0]->setFixedWidth(sites ? swatchWidth_ : wideSwatchWidth_);
    picColor[1]->setVisible(sites);
    picColor[0]->setColor(shownColor(ini.Color(t)));
    // picColor[1] is refreshed on both tabs though only visible on sites, so it is already current
    // when shown.
    picColor[1]->setColor(shownColor(ini.Color(3)));
}

// ---- changes ----

void frmOptions::setActivation(QCheckBox* clicked, QCheckBox* other) {
    if (loading_)
        return;
    // The other box changes with its signals blocked, so its own handler does not run and store in
    // between.
    if (clicked->isChecked()) {
        const QSignalBlocker quiet(other);
        other->setChecked(false);
    }
    guarded("chkActivate_Click", [this] {
        // Both flags are stored every time, because checking one may have cleared the other.
        s_.ini.setOneClickActivate(chkOneClickActivate->isChecked());
        s_.ini.setTwoClickActivate(chkTwoClickActivate->isChecked());
    });
}

void frmOptions::cbFonts_Change(const QString& text) {
    if (loading_)
        return;
    const QString name = fontName(text);
    // The cleaned name is written back with loading_ set, so the editTextChanged this causes
    // returns at once; the cleaned name is what gets stored.
    if (name != text) {
        const QScopedValueRollback<bool> filling(loading_, true);
        cbFonts->setEditText(name);
    }
    guarded("cbFonts_Change", [&] { s_.ini.setFont(fontIndex_, name); });
}

void frmOptions::cbFontSize_Click(int index) {
    if (loading_ || index < 0)
        return;
    // Index 0 stores size 1.
    guarded("cbFontSize_Click", [&] { s_.ini.setFontSize(fontIndex_, index + 1); });
}

void frmOptions::optLanguage_Click(int language) {
    if (loading_)
        return;
    guarded("optLanguage_Click", [&] {
        s_.ini.setLanguage(language);
        // The captions are reapplied at once, and the fixed-size constraint then refits the window
        // to them.
        if (s_.applyCaptions)
            s_.applyCaptions(this);
    });
}

int frmOptions::colorSlot(int swatch) const {
    // Example: swatch 3 is always slot 4; on the folders tab swatch 1 is slot 1; on sites swatch 1
    // is slot 2 and swatch 2 slot 3, as tsHTML_Click shows them.
    if (swatch == 3)
        return 4;
    return fontIndex_ == 1 ? 1 : swatch + 1;
}

void frmOptions::openColorMenu(int swatch, const QPoint& globalPos) {
    // A second request while the menu is up is ignored.
    if (ColorMenuOpen)
        return;
    guarded("picColor_MouseDown", [&] {
        menuSwatch_ = picColor[size_t(swatch - 1)];
        menuSlot_ = colorSlot(swatch);
        menuSwatch_->setFocus(Qt::OtherFocusReason);
        const int value = s_.ini.Color(menuSlot_);
        // All checks are cleared first; then a stored 0 checks Standard, 1 to 16 checks item value
        // − 1, and any other value leaves none checked.
        mnuStandard->setChecked(false);
        for (QAction* item : mnuColor)
            item->setChecked(false);
        if (value == 0)
            mnuStandard->setChecked(true);
        else if (value >= 1 && value <= int(mnuColor.size()))
            mnuColor[size_t(value - 1)]->setChecked(true);
        ColorMenuOpen = true;
        // popup does not block; the choice arrives later through triggered, which is why the
        // swatch and slot are kept in members.
        pMnu_Colors->popup(globalPos);
    });
}

void frmOptions::colorChosen(QAction* action) {
    // Nothing is written before any swatch has opened the menu.
    if (!menuSwatch_)
        return;
    int value = action == mnuStandard ? 0 : -1;
    for (size_t i = 0; i < mnuColor.size(); ++i)
        if (action == mnuColor[i])
            value = int(i) + 1;
    // An action from outside this menu leaves −1 and changes nothing.
    if (value < 0)
        return;
    guarded("mnuColor_Click", [&] {
        s_.ini.setColor(menuSlot_, value);
        // The swatch shows the new value only after the setting has been stored.
        menuSwatch_->setColor(shownColor(value));
    });
}

} // namespace mw
