#include "CIni.h"

#include "ProfileFile.h"
#include "core/Error.h"
#include "core/ErrorReporter.h"
#include "core/FileWriter.h"
#include "core/ProgramPaths.h"
#include "texts/HelpBook.h"
#include "texts/Texts.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace mw {

namespace {

const QString kRead = QStringLiteral("CIni_Read");
const QString kSave = QStringLiteral("CIni_Save");
const QString kCrLf = QStringLiteral("\r\n");

// The platform's numbers for a value too large for 16 bits and a refused value.

// 16-bit settings round to the nearest integer (halves to even) and must fit.
int toInt16(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw Error(kErrOverflow, QStringLiteral("Overflow"));
    return static_cast<int>(rounded);
}

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

} // namespace

// One key of the file. Reading and writing walk the table, so a key is named only here.
struct IniKey {
    enum Type {
        Flag,   // any non-zero number is true; written -1 or 0
        Int16,  // rounded, and it must fit 16 bits
        Number, // the leading number, written in the shortest C form
        Factor, // a number in the user's format; unreadable is the default
        Text,   // as it stands
    };
    // A value outside low..high becomes `outside`; the default range holds every value.
    struct Range {
        double low = -kNoLimit;
        double high = kNoLimit;
        double outside = 0;
        bool holds(double value) const { return value >= low && value <= high; }
    };
    enum Rule {
        Replaced, // the range applies to the file's value and the setters'
        Refused,  // a setter's value outside is ignored, the file's is reported
        SetOnly,  // the range binds the setter only; the file's value is taken as stored
    };

    CIni::Key key;
    std::string_view section;
    std::string_view name; // with a count, 1..count is appended
    Type type = Flag;
    int count = 1;
    double initial = 0;
    Range range = {};
    Rule rule = Replaced;
    // Written index by index with its neighbours that also have it: Font1, FontSize1, ..., Font2.
    bool together = false;

    QString nameFor(int index) const {
        const QString base = QString::fromLatin1(name.data(), qsizetype(name.size()));
        return count > 1 ? base + QString::number(index) : base;
    }
};

namespace {

using enum IniKey::Type;
using enum IniKey::Rule;
using Key = CIni::Key;
constexpr int kSites = CIni::kSitesPart;
constexpr int kMails = CIni::kMailsPart;
constexpr int kEnglish = Texts::kEnglish;
constexpr int kGerman = Texts::kGerman;

constexpr std::string_view kOptions = "Options";
constexpr std::string_view kSearching = "Searching";
constexpr std::string_view kHtml = "HTML";
constexpr std::string_view kListView = "ListView";

// key, section, name, type, count, default, range {low, high, outside}, rule, together
constexpr IniKey kKeys[] = {
    {Key::ActivePart, kOptions, "ActivePart", Int16, 1, kSites, {kSites, kMails, kSites}},
    {Key::AlwaysOnTop, kOptions, "AlwaysOnTop"},
    {Key::FullPath, kOptions, "FullPath"},
    {Key::ReportBirthdays, kOptions, "ReportBirthdays"},
    {Key::SplitFactor, kOptions, "SplitFactor", Factor, 1, 0.5, {0.05, 0.95, 0.5}},
    {Key::Language, kOptions, "Language", Int16, 1, kEnglish, {kEnglish, kGerman, kEnglish}},
    {Key::ExportAs, kOptions, "ExportAs", Int16, 1, 0, {0, 4, 0}},

    {Key::SitesSearchIn, kSearching, "Sites_SearchIn", Flag, 4},
    {Key::EmailsSearchIn, kSearching, "Emails_SearchIn", Flag, 9},
    {Key::MatchCase, kSearching, "MatchCase"},
    {Key::FindWholeWordOnly, kSearching, "FindWholeWordOnly"},
    {Key::IncludeSubfolders, kSearching, "Include_SubOrdinatedFolders"},

    {Key::Color, kHtml, "Color", Int16, 4, 0, {0, 16, 0}, SetOnly},
    {Key::Font, kHtml, "Font", Text, 2, 0, {}, Replaced, true},
    {Key::FontSize, kHtml, "FontSize", Number, 2, 0, {1, 7, 4}, SetOnly, true},
    {Key::FontBold, kHtml, "FontBold", Flag, 2, 0, {}, Replaced, true},
    {Key::FontItalic, kHtml, "FontItalic", Flag, 2, 0, {}, Replaced, true},
    {Key::FontUnderlined, kHtml, "FontUnderlined", Flag, 2, 0, {}, Replaced, true},
    {Key::FontStrikethrough, kHtml, "FontStrikedThrough", Flag, 2, 0, {}, Replaced, true},

    {Key::Arrange, kListView, "Arrange"},
    {Key::FullRowSelect, kListView, "FullRowSelect"},
    {Key::GridLines, kListView, "GridLines"},
    {Key::HeaderDragDrop, kListView, "HeaderDragDrop"},
    // One-click before two-click: a file with both set keeps only two-click.
    {Key::OneClickActivate, kListView, "OneClickActivate"},
    {Key::TrackSelect, kListView, "TrackSelect"},
    {Key::TwoClickActivate, kListView, "TwoClickActivate"},
    {Key::SortKeyMails, kListView, "SortKey_Mails", Int16, 1, 0, {0, 5, 0}},
    {Key::SortKeySites, kListView, "SortKey_Sites", Int16, 1, 0, {0, 1, 0}},
    {Key::SortOrder, kListView, "SortOrder", Int16, 1, 0, {0, 1, 0}},
    {Key::View, kListView, "View", Int16, 1, 0, {0, 3, 0}, Refused},
};

// The table lists the keys in the order of the enum, and the values fill the array.
constexpr bool followsTheEnum(int valueCount) {
    int values = 0;
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        if (kKeys[i].key != CIni::Key(i) || kKeys[i].count < 1)
            return false;
        values += kKeys[i].count;
    }
    return std::size(kKeys) == std::size_t(CIni::Key::None) && values == valueCount;
}

constexpr std::array<int, std::size(kKeys)> kFirstValue = [] {
    std::array<int, std::size(kKeys)> first{};
    for (std::size_t i = 1; i < first.size(); ++i)
        first[i] = first[i - 1] + kKeys[i - 1].count;
    return first;
}();

const IniKey& infoOf(CIni::Key key) {
    return kKeys[std::size_t(key)];
}

// Every value in the order of the file: index by index within a run of keys written together.
template <class Visit> void forEachValue(Visit&& visit) {
    for (std::size_t first = 0; first < std::size(kKeys);) {
        std::size_t end = first + 1;
        if (kKeys[first].together)
            while (end < std::size(kKeys) && kKeys[end].together)
                ++end;
        for (int index = 1; index <= kKeys[first].count; ++index)
            for (std::size_t i = first; i < end; ++i)
                visit(kKeys[i], index);
        first = end;
    }
}

} // namespace

CIni::CIni(const QString& dataFolder, Texts& texts, ErrorReporter& reporter, const QLocale& locale,
           QObject* parent)
    : QObject(parent), texts_(texts), reporter_(reporter), locale_(locale),
      filePath_(ProgramFilePath(dataFolder, QStringLiteral("Merkwerk.Ini"))) {
    static_assert(followsTheEnum(kValueCount));
    for (const IniKey& info : kKeys)
        for (int index = 1; index <= info.count; ++index)
            value(info.key, index)->number = info.initial;
    helpFile_ = HelpBook::bookName(Language());
    locale_.setNumberOptions(QLocale::OmitGroupSeparator);
}

// ---- the values ----

CIni::Key CIni::searchKeyOf(int part) {
    return part == kSitesPart   ? Key::SitesSearchIn
           : part == kMailsPart ? Key::EmailsSearchIn
                                : Key::None;
}

CIni::Key CIni::sortKeyOf(int part) {
    return part == kSitesPart   ? Key::SortKeySites
           : part == kMailsPart ? Key::SortKeyMails
                                : Key::None;
}

const CIni::Value* CIni::value(Key key, int index) const {
    if (key == Key::None || index < 1 || index > infoOf(key).count)
        return nullptr;
    return &values_[std::size_t(kFirstValue[std::size_t(key)] + index - 1)];
}

CIni::Value* CIni::value(Key key, int index) {
    return const_cast<Value*>(std::as_const(*this).value(key, index));
}

double CIni::number(Key key, int index) const {
    const Value* v = value(key, index);
    return v ? v->number : 0;
}

QString CIni::text(Key key, int index) const {
    const Value* v = value(key, index);
    return v ? v->text : QString();
}

void CIni::set(Key key, double number, int index) {
    Value* v = value(key, index);
    if (!v)
        return;
    const IniKey& info = infoOf(key);
    if (info.type == Flag)
        number = number != 0;
    if (!info.range.holds(number)) {
        if (info.rule == Refused)
            return;
        number = info.range.outside;
    }
    v->number = number;
    announce(key);
}

void CIni::setText(Key key, const QString& text, int index) {
    if (Value* v = value(key, index))
        v->text = text;
}

void CIni::announce(Key key) {
    switch (key) {
    case Key::ActivePart:
        emit activePartChanged(ActivePart());
        break;
    case Key::AlwaysOnTop:
        emit alwaysOnTopChanged(AlwaysOnTop());
        break;
    case Key::FullPath:
        emit fullPathChanged(FullPath());
        break;
    case Key::Language:
        helpFile_ = HelpBook::bookName(Language());
        texts_.setLanguage(Language());
        emit languageChanged(Language());
        break;
    case Key::Arrange:
        emit arrangeChanged(Arrange());
        break;
    case Key::OneClickActivate:
        if (OneClickActivate())
            value(Key::TwoClickActivate, 1)->number = 0;
        emit listStylesChanged();
        break;
    case Key::TwoClickActivate:
        if (TwoClickActivate())
            value(Key::OneClickActivate, 1)->number = 0;
        emit listStylesChanged();
        break;
    case Key::FullRowSelect:
    case Key::GridLines:
    case Key::HeaderDragDrop:
    case Key::TrackSelect:
        emit listStylesChanged();
        break;
    case Key::SortKeySites:
        emit sortKeyChanged(kSitesPart, SortKey(kSitesPart));
        break;
    case Key::SortKeyMails:
        emit sortKeyChanged(kMailsPart, SortKey(kMailsPart));
        break;
    case Key::SortOrder:
        emit sortOrderChanged(SortOrder());
        break;
    case Key::View:
        emit viewChanged(View());
        break;
    default:
        break;
    }
}

QString CIni::FontSizeText(int index) const {
    const Value* v = value(Key::FontSize, index);
    return v ? QString::number(v->number) : QString();
}

int CIni::FontSize(int index) const {
    const double size = ProfileFile::leadingNumber(FontSizeText(index));
    return size >= -32768.0 && size <= 32767.0 ? static_cast<int>(std::nearbyint(size)) : 0;
}

// ---- Read ----

void CIni::Read() {
    const ProfileFile file = ProfileFile::load(filePath_);
    // The language first, so that what is reported about the other keys is in it.
    const IniKey& language = infoOf(Key::Language);
    readValue(file, language, 1);
    forEachValue([&](const IniKey& info, int index) {
        if (&info != &language)
            readValue(file, info, index);
    });
}

void CIni::readValue(const ProfileFile& file, const IniKey& info, int index) {
    reporter_.guard(kRead, [&] {
        const QString stored =
            file.value(QString::fromLatin1(info.section.data(), qsizetype(info.section.size())),
                       info.nameFor(index));
        double number = 0;
        switch (info.type) {
        case Text:
            setText(info.key, stored, index);
            return;
        case Factor: {
            bool ok = false;
            number = locale_.toDouble(stored, &ok);
            if (!ok)
                number = info.initial;
            break;
        }
        case Flag:
            number = ProfileFile::leadingNumber(stored) != 0;
            break;
        case Int16:
            number = toInt16(ProfileFile::leadingNumber(stored));
            break;
        case Number:
            number = ProfileFile::leadingNumber(stored);
            break;
        }
        if (info.rule == SetOnly) {
            value(info.key, index)->number = number;
            return;
        }
        if (info.rule == Refused && !info.range.holds(number))
            throw Error(kErrInvalidValue, QStringLiteral("Invalid property value"));
        set(info.key, number, index);
    });
}

// ---- Save ----

void CIni::Save() {
    writeFile(buildFile());
}

QString CIni::writtenValue(const IniKey& info, int index) const {
    const double n = number(info.key, index);
    switch (info.type) {
    case Flag:
        return n != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    case Int16:
        return QString::number(int(n));
    case Number:
        return QString::number(n);
    case Factor:
        return locale_.toString(n, 'g', QLocale::FloatingPointShortest);
    case Text:
        break;
    }
    return text(info.key, index);
}

QString CIni::buildFile() {
    QString out;
    std::string_view section;
    forEachValue([&](const IniKey& info, int index) {
        if (info.section != section) {
            if (!section.empty())
                out += kCrLf;
            section = info.section;
            out += u'[' + QString::fromLatin1(section.data(), qsizetype(section.size())) + u']' +
                   kCrLf;
        }
        reporter_.guard(
            kSave, [&] { out += info.nameFor(index) + u'=' + writtenValue(info, index) + kCrLf; });
    });
    return out;
}

// The new file replaces the old one only once it is complete on the disk, so a failing
// write (a full disk) never leaves the user without settings.
void CIni::writeFile(const QString& content) {
    reporter_.guard(kSave, [&] { WriteFileSafely(filePath_, content.toUtf8()); });
}

} // namespace mw
