#pragma once

#include "shell/window/WindowServices.h"

#include <QColor>
#include <QDialog>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace mw {

class ColorSwatch;
class LanguageFlag;

// The options: list styles, general switches, the language and the look of the HTML
// export. Every change goes into the settings at once; there is nothing to cancel.
class frmOptions : public QDialog {
    Q_OBJECT
    // True while the colour menu of a swatch is open.
    Q_PROPERTY(bool ColorMenuOpen READ colorMenuOpen)

public:
    explicit frmOptions(WindowServices services, QWidget* parent = nullptr);
    void setVisible(bool visible) override;
    // The standard colour i (0..15) as RGB; white for any other number.
    static QColor StandardColor(int i);

private:
    void buildWindow();
    QGroupBox* buildListStyles();
    QGroupBox* buildGeneral();
    QGroupBox* buildLanguage();
    QGroupBox* buildExport();
    void buildColorMenu();
    void connectChanges();

    void Form_Load();
    void fillFonts();
    // Shows the font values of index t (1 folders, 2 sites) without storing anything.
    void tsHTML_Click(int t);
    void setActivation(QCheckBox* clicked, QCheckBox* other);
    void cbFonts_Change(const QString& text);
    void cbFontSize_Click(int index);
    void optLanguage_Click(int language);
    void openColorMenu(int swatch, const QPoint& globalPos);
    void colorChosen(QAction* action);
    // The colour setting a swatch (1 to 3) stands for on the current tab.
    int colorSlot(int swatch) const;
    template <class Step> void guarded(const char* procedure, Step&& step);
    bool colorMenuOpen() const { return ColorMenuOpen; }

    WindowServices s_;
    bool onTopApplied_ = false;
    // Set while controls are filled from the settings: their change signals store nothing.
    bool loading_ = false;
    bool ColorMenuOpen = false;
    int fontIndex_ = 1;
    int menuSlot_ = 0;
    ColorSwatch* menuSwatch_ = nullptr;

    QGroupBox* fraList = nullptr;
    QCheckBox* chkFullRowSelect = nullptr;
    QCheckBox* chkGridLines = nullptr;
    QCheckBox* chkHeaderDragDrop = nullptr;
    QCheckBox* chkTrackSelect = nullptr;
    QCheckBox* chkOneClickActivate = nullptr;
    QCheckBox* chkTwoClickActivate = nullptr;
    QGroupBox* fraGeneral = nullptr;
    QCheckBox* chkAlwaysOnTop = nullptr;
    QCheckBox* chkReportBirthDays = nullptr;
    QCheckBox* chkFullPath = nullptr;
    QGroupBox* fraLanguage = nullptr;
    std::array<QRadioButton*, 2> optLanguage{};
    std::array<LanguageFlag*, 2> imgLanguage{};
    QGroupBox* fraExport = nullptr;
    QTabBar* tsHTML = nullptr;
    QLabel* lblFont = nullptr;
    QComboBox* cbFonts = nullptr;
    QLabel* lblFontSize = nullptr;
    QComboBox* cbFontSize = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkItalic = nullptr;
    QCheckBox* chkUnderlined = nullptr;
    QCheckBox* chkStrikeThrough = nullptr;
    QLabel* lblFontColor = nullptr;
    QLabel* lblBackGround = nullptr;
    std::array<ColorSwatch*, 3> picColor{};
    int swatchWidth_ = 0;
    int wideSwatchWidth_ = 0;
    QMenu* pMnu_Colors = nullptr;
    QAction* mnuStandard = nullptr;
    std::array<QAction*, 16> mnuColor{};
    QPushButton* cmOK = nullptr;
    QPushButton* cmHelp = nullptr;
};

} // namespace mw
