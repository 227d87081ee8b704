#pragma once

#include "EntryExport.h"

#include <QByteArray>

namespace mw {

class ExportTree;

// The text formats of the sites, Windows-1252 with CR LF. The tree's entries carry
// their URL as the first value.
QByteArray SiteList(const ExportTree& tree, const ExportTexts& texts);
QByteArray SitePage(const ExportTree& tree, const HtmlLook& look, const ExportTexts& texts);
QByteArray BookmarkFile(const ExportTree& tree);

} // namespace mw
