#pragma once

class QAbstractItemView;

namespace mw {

class CIni;

// Dynamic properties the explorer's item views carry for the behaviours Qt has no
// switch for; the explorer reads them in its click, double-click and hover handlers.
//   "mwOneClickActivate" (bool): a single click opens the item
//   "mwTwoClickActivate" (bool): a click on the selected item opens it
//   "mwTrackSelect"      (bool): hovering selects the item under the mouse
//   "mwGridLines"        (bool): the flag as set, also for views without a grid
inline constexpr char kOneClickActivateProperty[] = "mwOneClickActivate";
inline constexpr char kTwoClickActivateProperty[] = "mwTwoClickActivate";
inline constexpr char kTrackSelectProperty[] = "mwTrackSelect";
inline constexpr char kGridLinesProperty[] = "mwGridLines";

// Applies the six list-style flags of the settings to an item view:
//   FullRowSelect  -> SelectRows, else SelectItems
//   GridLines      -> QTableView grid; other views alternate their row colours
//   HeaderDragDrop -> header sections movable (QTreeView, QTableView)
//   OneClickActivate, TwoClickActivate, TrackSelect -> the properties above;
//     mouse tracking is switched on when hover selection or one-click activation is wanted
//     (never switched off here).
// Call at Init for lvMails then lvSites, and again after the options dialog closes.
void SetListViewStyles(const CIni& ini, QAbstractItemView* view);

} // namespace mw
