#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <array>

namespace mw {

class ErrorReporter;
struct IniKey;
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

    // Every key of the file, in the order of the table in CIni.cpp, which gives each its
    // section, name, type, default and range (public only so that the table can name them).
    // A key with a count (Color: 4) holds that many values; None is a part without the key.
    enum class Key {
        ActivePart,
        AlwaysOnTop,
        FullPath,
        ReportBirthdays,
        SplitFactor,
        Language,
        ExportAs,
        SitesSearchIn,
        EmailsSearchIn,
        MatchCase,
        FindWholeWordOnly,
        IncludeSubfolders,
        Color,
        Font,
        FontSize,
        FontBold,
        FontItalic,
        FontUnderlined,
        FontStrikethrough,
        Arrange,
        FullRowSelect,
        GridLines,
        HeaderDragDrop,
        OneClickActivate,
        TrackSelect,
        TwoClickActivate,
        SortKeyMails,
        SortKeySites,
        SortOrder,
        View,
        None
    };

    // Only fixes the file's path; nothing is read yet. The locale gives the decimal
    // separator of SplitFactor in the file.
    CIni(const QString& dataFolder, Texts& texts, ErrorReporter& reporter,
         const QLocale& locale = QLocale(), QObject* parent = nullptr);

    QString FilePath() const { return filePath_; }
    // The help book of the current language ("Merkwerk-English" or "Merkwerk-Deutsch").
    QString HelpFile() const { return helpFile_; }

    void Read();
    void Save();

    int ActivePart() const { return int(number(Key::ActivePart)); }
    void setActivePart(int part) { set(Key::ActivePart, part); }
    bool AlwaysOnTop() const { return flag(Key::AlwaysOnTop); }
    void setAlwaysOnTop(bool on) { set(Key::AlwaysOnTop, on); }
    bool FullPath() const { return flag(Key::FullPath); }
    void setFullPath(bool on) { set(Key::FullPath, on); }
    bool ReportBirthdays() const { return flag(Key::ReportBirthdays); }
    void setReportBirthdays(bool on) { set(Key::ReportBirthdays, on); }
    double SplitFactor() const { return number(Key::SplitFactor); }
    void setSplitFactor(double factor) { set(Key::SplitFactor, factor); }
    // 1 English, 2 German; also switches the texts and the help book.
    int Language() const { return int(number(Key::Language)); }
    void setLanguage(int language) { set(Key::Language, language); }
    int ExportAs() const { return int(number(Key::ExportAs)); }
    void setExportAs(int format) { set(Key::ExportAs, format); }

    // part 1: field 1 to 4; part 2: field 1 to 9. Other indices read false and are not stored.
    bool SearchIn(int part, int fieldId) const { return flag(searchKeyOf(part), fieldId); }
    void setSearchIn(int part, int fieldId, bool on) { set(searchKeyOf(part), on, fieldId); }
    bool MatchCase() const { return flag(Key::MatchCase); }
    void setMatchCase(bool on) { set(Key::MatchCase, on); }
    bool FindWholeWordOnly() const { return flag(Key::FindWholeWordOnly); }
    void setFindWholeWordOnly(bool on) { set(Key::FindWholeWordOnly, on); }
    bool Include_SubOrdinatedFolders() const { return flag(Key::IncludeSubfolders); }
    void setInclude_SubOrdinatedFolders(bool on) { set(Key::IncludeSubfolders, on); }

    // HTML export. Color: index 1 to 4; the font values: index 1 (folders) or 2 (sites).
    int Color(int index) const { return int(number(Key::Color, index)); }
    void setColor(int index, int color) { set(Key::Color, color, index); }
    QString Font(int index) const { return text(Key::Font, index); }
    void setFont(int index, const QString& name) { setText(Key::Font, name, index); }
    int FontSize(int index) const;
    QString FontSizeText(int index) const;
    void setFontSize(int index, int size) { set(Key::FontSize, size, index); }
    bool FontBold(int index) const { return flag(Key::FontBold, index); }
    void setFontBold(int index, bool on) { set(Key::FontBold, on, index); }
    bool FontItalic(int index) const { return flag(Key::FontItalic, index); }
    void setFontItalic(int index, bool on) { set(Key::FontItalic, on, index); }
    bool FontUnderlined(int index) const { return flag(Key::FontUnderlined, index); }
    void setFontUnderlined(int index, bool on) { set(Key::FontUnderlined, on, index); }
    bool FontStrikethrough(int index) const { return flag(Key::FontStrikethrough, index); }
    void setFontStrikethrough(int index, bool on) { set(Key::FontStrikethrough, on, index); }

    bool Arrange() const { return flag(Key::Arrange); }
    void setArrange(bool on) { set(Key::Arrange, on); }
    bool FullRowSelect() const { return flag(Key::FullRowSelect); }
    void setFullRowSelect(bool on) { set(Key::FullRowSelect, on); }
    bool GridLines() const { return flag(Key::GridLines); }
    void setGridLines(bool on) { set(Key::GridLines, on); }
    bool HeaderDragDrop() const { return flag(Key::HeaderDragDrop); }
    void setHeaderDragDrop(bool on) { set(Key::HeaderDragDrop, on); }
    // Setting one of the two activation flags true clears the other.
    bool OneClickActivate() const { return flag(Key::OneClickActivate); }
    void setOneClickActivate(bool on) { set(Key::OneClickActivate, on); }
    bool TwoClickActivate() const { return flag(Key::TwoClickActivate); }
    void setTwoClickActivate(bool on) { set(Key::TwoClickActivate, on); }
    bool TrackSelect() const { return flag(Key::TrackSelect); }
    void setTrackSelect(bool on) { set(Key::TrackSelect, on); }

    // part 1: 0 Name, 1 URL; part 2: 0 Name .. 5 Birthday.
    int SortKey(int part) const { return int(number(sortKeyOf(part))); }
    void setSortKey(int part, int key) { set(sortKeyOf(part), key); }
    int SortOrder() const { return int(number(Key::SortOrder)); }
    void setSortOrder(int order) { set(Key::SortOrder, order); }
    // 0 large icons, 1 small icons, 2 list, 3 details; other values are refused.
    int View() const { return int(number(Key::View)); }
    void setView(int view) { set(Key::View, view); }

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
    static constexpr int kValueCount = 50;

    struct Value {
        double number = 0;
        QString text;
    };

    static Key searchKeyOf(int part);
    static Key sortKeyOf(int part);
    // The place of a key's value; nullptr for None or an index outside 1..count.
    const Value* value(Key key, int index) const;
    Value* value(Key key, int index);
    double number(Key key, int index = 1) const;
    bool flag(Key key, int index = 1) const { return number(key, index) != 0; }
    QString text(Key key, int index = 1) const;
    // Applies the key's range, stores and announces.
    void set(Key key, double number, int index = 1);
    void setText(Key key, const QString& text, int index = 1);
    void announce(Key key);

    void readValue(const ProfileFile& file, const IniKey& info, int index);
    QString writtenValue(const IniKey& info, int index) const;
    QString buildFile();
    void writeFile(const QString& content);

    Texts& texts_;
    ErrorReporter& reporter_;
    QLocale locale_;
    QString filePath_;
    QString helpFile_;
    std::array<Value, kValueCount> values_;
};

} // namespace mw
