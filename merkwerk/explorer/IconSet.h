#pragma once

#include <QIcon>

namespace mw {

// The nine images of trees and lists, drawn by the program itself so they look
// alike at every size: small (16) and large (32) forms in one icon.
class IconSet {
public:
    static const IconSet& instance();

    // Image 1 to 9; the tree's selected form of a folder comes with it.
    QIcon icon(int imageNo) const;
    QIcon treeIcon(int imageNo) const;       // image with image + 1 as its selected form
    QIcon headerIcon(int headerImage) const; // 1 ascending, 2 descending, 3, 4 plain marks
    // Toolbar pictures by command name; a null icon for names without one.
    QIcon toolIcon(const QString& actionName) const;

private:
    IconSet();
    QIcon icons_[10];
    QIcon treeIcons_[10];
};

} // namespace mw
