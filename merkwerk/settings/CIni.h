#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <array>

namespace mw {

class ErrorReporter;
class ProfileFile;
class Texts;

// The user's preferences for the whole run, kept in "Merkwerk.Ini" in the data folder.
//
// Wiring: create it once in Main after the error report and the texts exist, call
// Read() there (it reports under "CIni_Read") and Save() in ShutDown ("CIni_Save").
// Setters apply their range rule, store, and announce the change; the explorer acts on
// the signals (show the part, view mode and check marks, sort marks and refill, ...).
// Signals fire on every set, also during Read(), so connect after Read() and apply the
// current values once in Init. The list styles reach the views through
// SetListViewStyles (captions library).
class CIni : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ActivePart READ ActivePart WRITE setActivePart NOTIFY activePartChanged)
    Q_PROPERTY(bool AlwaysOnTop READ AlwaysOnTop WRITE setAlwaysOnTop NOTIFY alwaysOnTopChanged)
    Q_PROPERTY(bool FullPath READ FullPath WRITE setFullPath NOTIFY fullPathChanged)
    Q_PROPERTY(bool ReportBirthdays READ ReportBirthdays WRITE setReportBirthdays)
    Q_PROPERTY(double SplitFactor READ SplitFactor WRITE setSplitFactor)
    Q_PROPERTY(int Language READ Language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(int ExportAs READ ExportAs WRITE setExportAs)
    Q_PROPERTY(bool MatchCase READ MatchCase WRITE setMatchCase)
    Q_PROPERTY(bool FindWholeWordOnly READ FindWholeWordOnly WRITE setFindWholeWordOnly)
    Q_PROPERTY(bool Include_SubOrdinatedFolders READ Include_SubOrdinatedFolders WRITE
                   setInclude_SubOrdinatedFolders)
    Q_PROPERTY(bool Arrange READ Arrange WRITE setArrange NOTIFY arrangeChanged)
    Q_PROPERTY(bool FullRowSelect READ FullRowSelect WRITE setFullRowSelect)
    Q_PROPERTY(bool GridLines READ GridLines WRITE setGridLines)
    Q_PROPERTY(bool HeaderDragDrop READ HeaderDragDrop WRITE setHeaderDragDrop)
    Q_PROPERTY(bool OneClickActivate READ OneClickActivate WRITE setOneClickActivate)
    Q_PROPERTY(bool TwoClickActivate READ TwoClickActivate WRITE setTwoClickActivate)
    Q_PROPERTY(bool TrackSelect READ TrackSelect WRITE setTrackSelect)
    Q_PROPERTY(int SortOrder READ SortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(int View READ View WRITE setView NOTIFY viewChanged)

public:
    static constexpr int kSitesPart = 1;
    static constexpr int kMailsPart = 2;

    // Only fixes the file's path; nothing is read yet. The locale gives the decimal
    // separator of SplitFactor in the file.
    CIni(const QString& dataFolder, Texts& texts, ErrorReporter& reporter,
         const QLocale& locale = QLocale(), QObject* parent = nullptr);

    QString FilePath() const { return filePath_; }
    // The help book of the current language ("Merkwerk-English" or "Merkwerk-Deutsch").
    QString HelpFile() const { return helpFile_; }

    void Read();
    void Save();

    int ActivePart() const { return activePart_; }
    void setActivePart(int part);
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    void setAlwaysOnTop(bool on);
    bool FullPath() const { return fullPath_; }
    void setFullPath(bool on);
    bool ReportBirthdays() const { return reportBirthdays_; }
    void setReportBirthdays(bool on) { reportBirthdays_ = on; }
    double SplitFactor() const { return splitFactor_; }
    void setSplitFactor(double factor);
    // 1 English, 2 German; also switches the texts and the help book.
    int Language() const { return language_; }
    void setLanguage(int language);
    int ExportAs() const { return exportAs_; }
    void setExportAs(int format);

    // part 1: field 1 to 4; part 2: field 1 to 9. Other indices read false and are not stored.
    bool SearchIn(int part, int fieldId) const;
    void setSearchIn(int part, int fieldId, bool on);
    bool MatchCase() const { return matchCase_; }
    void setMatchCase(bool on) { matchCase_ = on; }
    bool FindWholeWordOnly() const { return findWholeWordOnly_; }
    void setFindWholeWordOnly(bool on) { findWholeWordOnly_ = on; }
    bool Include_SubOrdinatedFolders() const { return includeSubfolders_; }
    void setInclude_SubOrdinatedFolders(bool on) { includeSubfolders_ = on; }

    // HTML export. Color: index 1 to 4; the font values: index 1 (folders) or 2 (sites).
    int Color(int index) const;
    void setColor(int index, int color);
    QString Font(int index) const;
    void setFont(int index, const QString& name);
    int FontSize(int index) const;
    QString FontSizeText(int index) const;
    void setFontSize(int index, int size);
    bool FontBold(int index) const;
    void setFontBold(int index, bool on);
    bool FontItalic(int index) const;
    void setFontItalic(int index, bool on);
    bool FontUnderlined(int index) const;
    void setFontUnderlined(int index, bool on);
    bool FontStrikethrough(int index) const;
    void setFontStrikethrough(int index, bool on);

    bool Arrange() const { return arrange_; }
    void setArrange(bool on);
    bool FullRowSelect() const { return fullRowSelect_; }
    void setFullRowSelect(bool on);
    bool GridLines() const { return gridLines_; }
    void setGridLines(bool on);
    bool HeaderDragDrop() const { return headerDragDrop_; }
    void setHeaderDragDrop(bool on);
    // Setting one of the two activation flags true clears the other.
    bool OneClickActivate() const { return oneClickActivate_; }
    void setOneClickActivate(bool on);
    bool TwoClickActivate() const { return twoClickActivate_; }
    void setTwoClickActivate(bool on);
    bool TrackSelect() const { return trackSelect_; }
    void setTrackSelect(bool on);

    // part 1: 0 Name, 1 URL; part 2: 0 Name .. 5 Birthday.
    int SortKey(int part) const;
    void setSortKey(int part, int key);
    int SortOrder() const { return sortOrder_; }
    void setSortOrder(int order);
    // 0 large icons, 1 small icons, 2 list, 3 details; other values are refused.
    int View() const { return view_; }
    void setView(int view);

signals:
    void languageChanged(int language);
    void activePartChanged(int part);
    void alwaysOnTopChanged(bool on);
    void fullPathChanged(bool on);
    void viewChanged(int view);
    void arrangeChanged(bool on);
    void sortKeyChanged(int part, int key);
    void sortOrderChanged(int order);
    // Any of the six list-style flags was set.
    void listStylesChanged();

private:
    struct FontStyle {
        QString name;
        QString size = QStringLiteral("0");
        bool bold = false;
        bool italic = false;
        bool underlined = false;
        bool strikethrough = false;
    };

    void readOptions(const ProfileFile& file);
    void readSearching(const ProfileFile& file);
    void readHtml(const ProfileFile& file);
    void readListView(const ProfileFile& file);
    QString buildFile();
    void writeFile(const QString& content);

    const FontStyle* fontStyle(int index) const;
    FontStyle* fontStyle(int index);

    Texts& texts_;
    ErrorReporter& reporter_;
    QLocale locale_;
    QString filePath_;
    QString helpFile_;

    int activePart_ = kSitesPart;
    bool alwaysOnTop_ = false;
    bool fullPath_ = false;
    bool reportBirthdays_ = false;
    double splitFactor_ = 0.5;
    int language_ = 1;
    int exportAs_ = 0;
    std::array<bool, 4> searchSites_{};
    std::array<bool, 9> searchMails_{};
    bool matchCase_ = false;
    bool findWholeWordOnly_ = false;
    bool includeSubfolders_ = false;
    std::array<int, 4> colors_{};
    std::array<FontStyle, 2> fonts_{};
    bool arrange_ = false;
    bool fullRowSelect_ = false;
    bool gridLines_ = false;
    bool headerDragDrop_ = false;
    bool oneClickActivate_ = false;
    bool twoClickActivate_ = false;
    bool trackSelect_ = false;
    std::array<int, 2> sortKeys_{};
    int sortOrder_ = 0;
    int view_ = 0;
};

} // namespace mw
