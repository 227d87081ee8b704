#pragma once

#include "ExplorerKeys.h"

#include <QTreeWidgetItem>

namespace mw {

inline QString keyOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, KeyRole).toString() : QString();
}

inline int imageOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, ImageRole).toInt() : 0;
}

// Kinds of rows by typ: 1 site folder, 2 site, 3 e-mail folder, 4 contact.
inline int typOf(int part, bool folder) {
    return part == 1 ? (folder ? 1 : 2) : (folder ? 3 : 4);
}

inline QString keyOf(int typ, qint64 index) {
    static const QString* prefixes[] = {nullptr, &TopicPrefix, &SitePrefix, &GroupPrefix,
                                        &EmailPrefix};
    return *prefixes[typ] + QString::number(index);
}

inline int imageOf(int typ, bool isProtected) {
    switch (typ) {
    case 1:
        return isProtected ? imgProtectedFolder : imgFolder;
    case 2:
        return isProtected ? imgProtectedSite : imgSite;
    case 3:
        return imgFolder;
    default:
        return imgContact;
    }
}

// Whether node is ancestor or lies below it.
inline bool isInside(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor) {
    for (; node; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

} // namespace mw
