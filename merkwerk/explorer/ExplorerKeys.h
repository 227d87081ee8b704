#pragma once

#include <QString>

namespace mw {

// Keys of tree nodes and list rows: "Topic"/"Group" + folder number, "Site"/"Email"
// + entry number. The root's key reads as folder 0 from its sixth character on.
inline const QString RootKey = QStringLiteral("##Root##");
inline const QString RecycleKey = QStringLiteral("###Crapper 3:16###");
inline const QString TopicPrefix = QStringLiteral("Topic");
inline const QString SitePrefix = QStringLiteral("Site");
inline const QString GroupPrefix = QStringLiteral("Group");
inline const QString EmailPrefix = QStringLiteral("Email");

// Image numbers shared by the small and the large image list.
enum ImageNo : int {
    imgContact = 1,
    imgFolder = 2,
    imgFolderOpen = 3,
    imgProtectedFolder = 4,
    imgProtectedFolderOpen = 5,
    imgProtectedSite = 6,
    imgRecycleBin = 7,
    imgRoot = 8,
    imgSite = 9
};

// The number formed by the leading characters (sign, digits); 0 when there is none.
qint64 LeadingNumber(const QString& text);
// The folder or entry number behind a key ("Site" keys from the fifth character).
qint64 KeyNumber(const QString& key);
bool IsFolderKey(const QString& key);
bool IsEntryKey(const QString& key);

} // namespace mw

namespace mw {
// Data roles of tree nodes and list rows.
inline constexpr int KeyRole = Qt::UserRole + 1;
inline constexpr int ImageRole = Qt::UserRole + 2;
// True on the node or row a drag would drop onto.
inline constexpr int DropHighlightRole = Qt::UserRole + 3;
} // namespace mw
