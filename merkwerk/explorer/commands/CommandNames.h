#pragma once

#include <QString>

// Names of the explorer's commands, as emitted by CommandSurface::command and
// KeyFilter::command. The window connects each name to its handler once.
namespace mw::cmd {

// File menu
inline const QString WebBrowser = QStringLiteral("WebBrowser");       // program list, modal
inline const QString EmailPrograms = QStringLiteral("EmailPrograms"); // program list, modal
inline const QString Import = QStringLiteral("Import");
inline const QString Export = QStringLiteral("Export");
inline const QString Hide = QStringLiteral("Hide"); // to the tray
inline const QString Quit = QStringLiteral("Quit");
// Edit menu
inline const QString Cut = QStringLiteral("EDIT_Cut");   // EDIT_Copy_Cut(1)
inline const QString Copy = QStringLiteral("EDIT_Copy"); // EDIT_Copy_Cut(2)
inline const QString Paste = QStringLiteral("EDIT_Paste");
inline const QString Delete = QStringLiteral("EDIT_Delete");                   // asks first
inline const QString DeleteNoConfirm = QStringLiteral("EDIT_DeleteNoConfirm"); // Shift+Del
inline const QString NewTopic = QStringLiteral("EDIT_New_1");                  // site folder
inline const QString NewSite = QStringLiteral("EDIT_New_2");
inline const QString NewGroup = QStringLiteral("EDIT_New_3"); // e-mail folder
inline const QString NewMail = QStringLiteral("EDIT_New_4");  // contact
inline const QString Rename = QStringLiteral("Rename");       // label editing in the focus
inline const QString Properties = QStringLiteral("EDIT_Properties");
inline const QString Find = QStringLiteral("Find");
// View menu; the surface emits a sort key only when it is not the current one.
inline const QString ViewPrefix = QStringLiteral("View_");           // + 0..3
inline const QString SortKeyPrefix = QStringLiteral("SortKey_");     // + part + "_" + key
inline const QString SortOrderPrefix = QStringLiteral("SortOrder_"); // + 0..1
inline const QString Arrange = QStringLiteral("Arrange");            // toggle the setting
inline const QString Refresh = QStringLiteral("Refresh");
inline const QString Options = QStringLiteral("Options");
// Extras and help
inline const QString BirthDays = QStringLiteral("BirthDays");
inline const QString SendMail = QStringLiteral("SendMail");
inline const QString GotoURL = QStringLiteral("GotoURL");
inline const QString HelpContents = QStringLiteral("Help_Contents");
inline const QString HelpSearch = QStringLiteral("Help_Search");
inline const QString HelpHelp = QStringLiteral("Help_Help"); // topic 101
inline const QString HelpHowToUse = QStringLiteral("Help_HowToUse");
inline const QString Homepage = QStringLiteral("HELP_Homepage");
inline const QString MailAuthor = QStringLiteral("HELP_MailAuthor");
inline const QString Info = QStringLiteral("Info");          // about box, modal
inline const QString TrayInfo = QStringLiteral("TRAY_Info"); // about box, not modal
inline const QString TrayShow = QStringLiteral("TRAY_Show");
// Opening
inline const QString Go = QStringLiteral("Go");
inline const QString MailTo = QStringLiteral("MailTo");
inline const QString FileOpen = QStringLiteral("FILE_Open"); // folder: expand / double-click rule
inline const QString ListOpen = QStringLiteral("ListOpen");  // the list's double-click rule
inline const QString GoUp = QStringLiteral("GoUp");
// Drag and drop popup
inline const QString DropMove = QStringLiteral("DragDrop_1");
inline const QString DropCopy = QStringLiteral("DragDrop_2");

} // namespace mw::cmd
