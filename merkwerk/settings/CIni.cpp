#include "CIni.h"

#include "ProfileFile.h"
#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "core/FileWriter.h"
#include "core/ProgramPaths.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include <cmath>

namespace mw {

namespace {

const QString kRead = QStringLiteral("CIni_Read");
const QString kSave = QStringLiteral("CIni_Save");
const QString kCrLf = QStringLiteral("\r\n");

// The platform's numbers for a value too large for 16 bits and a refused value.
constexpr int kErrOverflow = 6;
constexpr int kErrInvalidValue = 380;

// 16-bit settings round to the nearest integer (halves to even) and must fit.
int toInt16(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw Error(kErrOverflow, QStringLiteral("Overflow"));
    return static_cast<int>(rounded);
}

int readInt(const ProfileFile& f, const QString& section, const QString& key) {
    return toInt16(ProfileFile::leadingNumber(f.value(section, key)));
}

bool readBool(const ProfileFile& f, const QString& section, const QString& key) {
    return ProfileFile::leadingNumber(f.value(section, key)) != 0.0;
}

QString boolText(bool on) {
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

} // namespace

CIni::CIni(const QString& dataFolder, Texts& texts, ErrorReporter& reporter, const QLocale& locale,
           QObject* parent)
    : QObject(parent), texts_(texts), reporter_(reporter), locale_(locale),
      filePath_(ProgramFilePath(dataFolder, QStringLiteral("Merkwerk.Ini"))) {
    // Here, not in the list: language_ is declared after helpFile_ and is not set there yet.
    helpFile_ = HelpBook::bookName(language_);
    locale_.setNumberOptions(QLocale::OmitGroupSeparator);
}

// ---- setters with range rules and effects ----

void CIni::setActivePart(int part) {
    activePart_ = part == kMailsPart ? kMailsPart : kSitesPart;
    emit activePartChanged(activePart_);
}

void CIni::setAlwaysOnTop(bool on) {
    alwaysOnTop_ = on;
    emit alwaysOnTopChanged(on);
}

void CIni::setFullPath(bool on) {
    fullPath_ = on;
    emit fullPathChanged(on);
}

void CIni::setSplitFactor(double factor) {
    splitFactor_ = factor >= 0.05 && factor <= 0.95 ? factor : 0.5;
}

void CIni::setLanguage(int language) {
    language_ = language == Texts::kGerman ? Texts::kGerman : Texts::kEnglish;
    helpFile_ = HelpBook::bookName(language_);
    texts_.setLanguage(language_);
    emit languageChanged(language_);
}

void CIni::setExportAs(int format) {
    exportAs_ = inRange(format, 0, 4) ? format : 0;
}

bool CIni::SearchIn(int part, int fieldId) const {
    if (part == kSitesPart && inRange(fieldId, 1, 4))
        return searchSites_[fieldId - 1];
    if (part == kMailsPart && inRange(fieldId, 1, 9))
        return searchMails_[fieldId - 1];
    return false;
}

void CIni::setSearchIn(int part, int fieldId, bool on) {
    if (part == kSitesPart && inRange(fieldId, 1, 4))
        searchSites_[fieldId - 1] = on;
    else if (part == kMailsPart && inRange(fieldId, 1, 9))
        searchMails_[fieldId - 1] = on;
}

int CIni::Color(int index) const {
    return inRange(index, 1, 4) ? colors_[index - 1] : 0;
}

void CIni::setColor(int index, int color) {
    if (inRange(index, 1, 4))
        colors_[index - 1] = inRange(color, 0, 16) ? color : 0;
}

const CIni::FontStyle* CIni::fontStyle(int index) const {
    return inRange(index, 1, 2) ? &fonts_[index - 1] : nullptr;
}

CIni::FontStyle* CIni::fontStyle(int index) {
    return inRange(index, 1, 2) ? &fonts_[index - 1] : nullptr;
}

QString CIni::Font(int index) const {
    const FontStyle* f = fontStyle(index);
    return f ? f->name : QString();
}

void CIni::setFont(int index, const QString& name) {
    if (FontStyle* f = fontStyle(index))
        f->name = name;
}

QString CIni::FontSizeText(int index) const {
    const FontStyle* f = fontStyle(index);
    return f ? f->size : QString();
}

int CIni::FontSize(int index) const {
    const double size = ProfileFile::leadingNumber(FontSizeText(index));
    return size >= -32768.0 && size <= 32767.0 ? static_cast<int>(std::nearbyint(size)) : 0;
}

void CIni::setFontSize(int index, int size) {
    if (FontStyle* f = fontStyle(index))
        f->size = QString::number(inRange(size, 1, 7) ? size : 4);
}

bool CIni::FontBold(int index) const {
    const FontStyle* f = fontStyle(index);
    return f && f->bold;
}

void CIni::setFontBold(int index, bool on) {
    if (FontStyle* f = fontStyle(index))
        f->bold = on;
}

bool CIni::FontItalic(int index) const {
    const FontStyle* f = fontStyle(index);
    return f && f->italic;
}

void CIni::setFontItalic(int index, bool on) {
    if (FontStyle* f = fontStyle(index))
        f->italic = on;
}

bool CIni::FontUnderlined(int index) const {
    const FontStyle* f = fontStyle(index);
    return f && f->underlined;
}

void CIni::setFontUnderlined(int index, bool on) {
    if (FontStyle* f = fontStyle(index))
        f->underlined = on;
}

bool CIni::FontStrikethrough(int index) const {
    const FontStyle* f = fontStyle(index);
    return f && f->strikethrough;
}

void CIni::setFontStrikethrough(int index, bool on) {
    if (FontStyle* f = fontStyle(index))
        f->strikethrough = on;
}

void CIni::setArrange(bool on) {
    arrange_ = on;
    emit arrangeChanged(on);
}

void CIni::setFullRowSelect(bool on) {
    fullRowSelect_ = on;
    emit listStylesChanged();
}

void CIni::setGridLines(bool on) {
    gridLines_ = on;
    emit listStylesChanged();
}

void CIni::setHeaderDragDrop(bool on) {
    headerDragDrop_ = on;
    emit listStylesChanged();
}

void CIni::setOneClickActivate(bool on) {
    oneClickActivate_ = on;
    if (on)
        twoClickActivate_ = false;
    emit listStylesChanged();
}

void CIni::setTwoClickActivate(bool on) {
    twoClickActivate_ = on;
    if (on)
        oneClickActivate_ = false;
    emit listStylesChanged();
}

void CIni::setTrackSelect(bool on) {
    trackSelect_ = on;
    emit listStylesChanged();
}

int CIni::SortKey(int part) const {
    return part == kSitesPart || part == kMailsPart ? sortKeys_[part - 1] : 0;
}

void CIni::setSortKey(int part, int key) {
    if (part != kSitesPart && part != kMailsPart)
        return;
    const int highest = part == kSitesPart ? 1 : 5;
    sortKeys_[part - 1] = inRange(key, 0, highest) ? key : 0;
    emit sortKeyChanged(part, sortKeys_[part - 1]);
}

void CIni::setSortOrder(int order) {
    sortOrder_ = inRange(order, 0, 1) ? order : 0;
    emit sortOrderChanged(sortOrder_);
}

void CIni::setView(int view) {
    if (!inRange(view, 0, 3))
        return;
    view_ = view;
    emit viewChanged(view);
}

// ---- Read ----

void CIni::Read() {
    const ProfileFile file = ProfileFile::load(filePath_);
    readOptions(file);
    readSearching(file);
    readHtml(file);
    readListView(file);
}

void CIni::readOptions(const ProfileFile& f) {
    const QString s = QStringLiteral("Options");
    reporter_.guard(kRead, [&] { setLanguage(readInt(f, s, QStringLiteral("Language"))); });
    reporter_.guard(kRead, [&] { setActivePart(readInt(f, s, QStringLiteral("ActivePart"))); });
    reporter_.guard(kRead, [&] { setAlwaysOnTop(readBool(f, s, QStringLiteral("AlwaysOnTop"))); });
    reporter_.guard(kRead, [&] { setFullPath(readBool(f, s, QStringLiteral("FullPath"))); });
    reporter_.guard(kRead,
                    [&] { setReportBirthdays(readBool(f, s, QStringLiteral("ReportBirthdays"))); });
    reporter_.guard(kRead, [&] {
        // Written in the user's number format; a missing or unreadable factor is the middle.
        bool ok = false;
        const double factor = locale_.toDouble(f.value(s, QStringLiteral("SplitFactor")), &ok);
        setSplitFactor(ok ? factor : 0.5);
    });
    reporter_.guard(kRead, [&] { setExportAs(readInt(f, s, QStringLiteral("ExportAs"))); });
}

void CIni::readSearching(const ProfileFile& f) {
    const QString s = QStringLiteral("Searching");
    for (int field = 1; field <= 4; ++field)
        reporter_.guard(kRead, [&] {
            setSearchIn(kSitesPart, field,
                        readBool(f, s, QStringLiteral("Sites_SearchIn%1").arg(field)));
        });
    for (int field = 1; field <= 9; ++field)
        reporter_.guard(kRead, [&] {
            setSearchIn(kMailsPart, field,
                        readBool(f, s, QStringLiteral("Emails_SearchIn%1").arg(field)));
        });
    reporter_.guard(kRead, [&] { setMatchCase(readBool(f, s, QStringLiteral("MatchCase"))); });
    reporter_.guard(
        kRead, [&] { setFindWholeWordOnly(readBool(f, s, QStringLiteral("FindWholeWordOnly"))); });
    reporter_.guard(kRead, [&] {
        setInclude_SubOrdinatedFolders(
            readBool(f, s, QStringLiteral("Include_SubOrdinatedFolders")));
    });
}

void CIni::readHtml(const ProfileFile& f) {
    const QString s = QStringLiteral("HTML");
    // Colours and fonts are taken as stored, without the setters' rules.
    for (int i = 1; i <= 4; ++i)
        reporter_.guard(kRead,
                        [&] { colors_[i - 1] = readInt(f, s, QStringLiteral("Color%1").arg(i)); });
    for (int i = 1; i <= 2; ++i) {
        FontStyle& font = fonts_[i - 1];
        reporter_.guard(kRead, [&] { font.name = f.value(s, QStringLiteral("Font%1").arg(i)); });
        reporter_.guard(kRead, [&] {
            const double size =
                ProfileFile::leadingNumber(f.value(s, QStringLiteral("FontSize%1").arg(i)));
            font.size = QString::number(size);
        });
        reporter_.guard(kRead,
                        [&] { font.bold = readBool(f, s, QStringLiteral("FontBold%1").arg(i)); });
        reporter_.guard(
            kRead, [&] { font.italic = readBool(f, s, QStringLiteral("FontItalic%1").arg(i)); });
        reporter_.guard(kRead, [&] {
            font.underlined = readBool(f, s, QStringLiteral("FontUnderlined%1").arg(i));
        });
        reporter_.guard(kRead, [&] {
            font.strikethrough = readBool(f, s, QStringLiteral("FontStrikedThrough%1").arg(i));
        });
    }
}

void CIni::readListView(const ProfileFile& f) {
    const QString s = QStringLiteral("ListView");
    auto flag = [&](const char* key, void (CIni::*setter)(bool)) {
        reporter_.guard(kRead, [&] { (this->*setter)(readBool(f, s, QString::fromLatin1(key))); });
    };
    flag("Arrange", &CIni::setArrange);
    flag("FullRowSelect", &CIni::setFullRowSelect);
    flag("GridLines", &CIni::setGridLines);
    flag("HeaderDragDrop", &CIni::setHeaderDragDrop);
    // One-click before two-click: a file with both set keeps only two-click.
    flag("OneClickActivate", &CIni::setOneClickActivate);
    flag("TrackSelect", &CIni::setTrackSelect);
    flag("TwoClickActivate", &CIni::setTwoClickActivate);
    reporter_.guard(
        kRead, [&] { setSortKey(kMailsPart, readInt(f, s, QStringLiteral("SortKey_Mails"))); });
    reporter_.guard(
        kRead, [&] { setSortKey(kSitesPart, readInt(f, s, QStringLiteral("SortKey_Sites"))); });
    reporter_.guard(kRead, [&] { setSortOrder(readInt(f, s, QStringLiteral("SortOrder"))); });
    reporter_.guard(kRead, [&] {
        const int view = readInt(f, s, QStringLiteral("View"));
        if (!inRange(view, 0, 3))
            throw Error(kErrInvalidValue, QStringLiteral("Invalid property value"));
        setView(view);
    });
}

// ---- Save ----

void CIni::Save() {
    writeFile(buildFile());
}

QString CIni::buildFile() {
    QString out;
    auto line = [&](const QString& key, auto value) {
        reporter_.guard(kSave, [&] { out += key + u'=' + value() + kCrLf; });
    };
    auto boolLine = [&](const QString& key, bool on) { line(key, [on] { return boolText(on); }); };
    auto intLine = [&](const QString& key, int n) {
        line(key, [n] { return QString::number(n); });
    };

    out += QStringLiteral("[Options]") + kCrLf;
    intLine(QStringLiteral("ActivePart"), activePart_);
    boolLine(QStringLiteral("AlwaysOnTop"), alwaysOnTop_);
    boolLine(QStringLiteral("FullPath"), fullPath_);
    boolLine(QStringLiteral("ReportBirthdays"), reportBirthdays_);
    line(QStringLiteral("SplitFactor"),
         [this] { return locale_.toString(splitFactor_, 'g', QLocale::FloatingPointShortest); });
    intLine(QStringLiteral("Language"), language_);
    intLine(QStringLiteral("ExportAs"), exportAs_);
    out += kCrLf;

    out += QStringLiteral("[Searching]") + kCrLf;
    for (int i = 1; i <= 4; ++i)
        boolLine(QStringLiteral("Sites_SearchIn%1").arg(i), searchSites_[i - 1]);
    for (int i = 1; i <= 9; ++i)
        boolLine(QStringLiteral("Emails_SearchIn%1").arg(i), searchMails_[i - 1]);
    boolLine(QStringLiteral("MatchCase"), matchCase_);
    boolLine(QStringLiteral("FindWholeWordOnly"), findWholeWordOnly_);
    boolLine(QStringLiteral("Include_SubOrdinatedFolders"), includeSubfolders_);
    out += kCrLf;

    out += QStringLiteral("[HTML]") + kCrLf;
    for (int i = 1; i <= 4; ++i)
        intLine(QStringLiteral("Color%1").arg(i), colors_[i - 1]);
    for (int i = 1; i <= 2; ++i) {
        const FontStyle& font = fonts_[i - 1];
        line(QStringLiteral("Font%1").arg(i), [&font] { return font.name; });
        line(QStringLiteral("FontSize%1").arg(i), [&font] { return font.size; });
        boolLine(QStringLiteral("FontBold%1").arg(i), font.bold);
        boolLine(QStringLiteral("FontItalic%1").arg(i), font.italic);
        boolLine(QStringLiteral("FontUnderlined%1").arg(i), font.underlined);
        boolLine(QStringLiteral("FontStrikedThrough%1").arg(i), font.strikethrough);
    }
    out += kCrLf;

    out += QStringLiteral("[ListView]") + kCrLf;
    boolLine(QStringLiteral("Arrange"), arrange_);
    boolLine(QStringLiteral("FullRowSelect"), fullRowSelect_);
    boolLine(QStringLiteral("GridLines"), gridLines_);
    boolLine(QStringLiteral("HeaderDragDrop"), headerDragDrop_);
    boolLine(QStringLiteral("OneClickActivate"), oneClickActivate_);
    boolLine(QStringLiteral("TrackSelect"), trackSelect_);
    boolLine(QStringLiteral("TwoClickActivate"), twoClickActivate_);
    intLine(QStringLiteral("SortKey_Mails"), sortKeys_[kMailsPart - 1]);
    intLine(QStringLiteral("SortKey_Sites"), sortKeys_[kSitesPart - 1]);
    intLine(QStringLiteral("SortOrder"), sortOrder_);
    intLine(QStringLiteral("View"), view_);
    return out;
}

// The new file replaces the old one only once it is complete on the disk, so a failing
// write (a full disk) never leaves the user without settings.
void CIni::writeFile(const QString& content) {
    reporter_.guard(kSave, [&] { WriteFileSafely(filePath_, content.toUtf8()); });
}

} // namespace mw
