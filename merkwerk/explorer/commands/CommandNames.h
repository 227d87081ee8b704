/*
 * Gives every command action and popup menu a compile-time constant that holds its object name.
 * CommandSurface creates each action and menu from these constants and looks them up again by the
 * same text, so a name that does not exist fails to compile instead of failing at run time. The
 * numbered families are also collected into std::array values, indexed by the number in the name,
 * so a view or sort key can be turned straight into its action.
 */
#pragma once

#include <QLatin1String>
#include <QString>
#include <array>

namespace mw {

// The object name of a command's action. The window binds its handlers through the
// constants below, the same ones the actions are made with, so a misspelt command name
// does not build.
class CommandName {
public:
    // Keeps only the pointer; the constants below pass string literals, which last as long as the
    // program.
    explicit constexpr CommandName(const char* text) : text_(text) {}
    constexpr const char* text() const { return text_; }
    // The implicit conversion lets a constant go wherever Qt wants a QString, such as
    // setObjectName or the hash lookups in CommandSurface; each conversion builds a new QString.
    operator QString() const { return QLatin1String(text_); }

private:
    const char* text_;
};

namespace cmd {

// Items of the menu bar's File menu, in CommandSurface::buildFileMenu.
inline constexpr CommandName mnuWebBrowser{"mnuWebBrowser"};
inline constexpr CommandName mnuEmailPrograms{"mnuEmailPrograms"};
inline constexpr CommandName mnuImport{"mnuImport"};
inline constexpr CommandName mnuExport{"mnuExport"};
inline constexpr CommandName mnuHide{"mnuHide"};
inline constexpr CommandName mnuQuit{"mnuQuit"};
// Edit menu items: cut, copy, paste and delete, with shortcuts Ctrl+X, Ctrl+C, Ctrl+V and Del in
// that order.
inline constexpr CommandName mnuEdit_1{"mnuEdit_1"};
inline constexpr CommandName mnuEdit_2{"mnuEdit_2"};
inline constexpr CommandName mnuEdit_3{"mnuEdit_3"};
inline constexpr CommandName mnuEdit_4{"mnuEdit_4"};
// Both entries of the Edit menu's New submenu; the caption of the File item follows the active
// part.
inline constexpr CommandName mnuFILENEW_Folder{"mnuFILENEW_Folder"};
inline constexpr CommandName mnuFILENEW_File{"mnuFILENEW_File"};
inline constexpr CommandName mnuRename{"mnuRename"};
inline constexpr CommandName mnuProperties{"mnuProperties"};
inline constexpr CommandName mnuFind{"mnuFind"};
inline constexpr CommandName mnuRefresh{"mnuRefresh"};
inline constexpr CommandName mnuOptions{"mnuOptions"};
inline constexpr CommandName mnuBirthDays{"mnuBirthDays"};
inline constexpr CommandName mnuSendMail{"mnuSendMail"};
inline constexpr CommandName mnuGotoURL{"mnuGotoURL"};
inline constexpr CommandName mnuDatabasePassword{"mnuDatabasePassword"};
inline constexpr CommandName mnuHelp_Contents{"mnuHelp_Contents"};
inline constexpr CommandName mnuHelp_Search{"mnuHelp_Search"};
inline constexpr CommandName mnuHelp_Help{"mnuHelp_Help"};
inline constexpr CommandName mnuHelp_HowToUse{"mnuHelp_HowToUse"};
inline constexpr CommandName mnuHELP_Homepage{"mnuHELP_Homepage"};
inline constexpr CommandName mnuHELP_MailAuthor{"mnuHELP_MailAuthor"};
inline constexpr CommandName mnuHelp_Info{"mnuHelp_Info"};
// The number is the button's place in CommandSurface's toolbar table; tbButton_9 opens pMnuNew,
// and 21 and 22 form an exclusive pair.
inline constexpr CommandName tbButton_9{"tbButton_9"};
inline constexpr CommandName tbButton_11{"tbButton_11"};
inline constexpr CommandName tbButton_12{"tbButton_12"};
inline constexpr CommandName tbButton_21{"tbButton_21"};
inline constexpr CommandName tbButton_22{"tbButton_22"};
// Items of the pMnu_File popup shown over a node or row; OPEN is its default item.
inline constexpr CommandName mnuFILE_OPEN{"mnuFILE_OPEN"};
inline constexpr CommandName mnuFILE_Cut{"mnuFILE_Cut"};
inline constexpr CommandName mnuFILE_Copy{"mnuFILE_Copy"};
inline constexpr CommandName mnuFILE_Paste{"mnuFILE_Paste"};
inline constexpr CommandName mnuFILE_Delete{"mnuFILE_Delete"};
inline constexpr CommandName mnuFILE_Rename{"mnuFILE_Rename"};
inline constexpr CommandName mnuFILE_Import{"mnuFILE_Import"};
inline constexpr CommandName mnuFILE_Export{"mnuFILE_Export"};
inline constexpr CommandName mnuFILE_Find{"mnuFILE_Find"};
inline constexpr CommandName mnuFILE_Properties{"mnuFILE_Properties"};
// Items of the pMnu_Layout popup, with its own New submenus for each part.
inline constexpr CommandName mnuLAYOUT_Paste{"mnuLAYOUT_Paste"};
inline constexpr CommandName mnuLAYOUT_Import{"mnuLAYOUT_Import"};
inline constexpr CommandName mnuLAYOUT_New_Topic{"mnuLAYOUT_New_Topic"};
inline constexpr CommandName mnuLAYOUT_New_Site{"mnuLAYOUT_New_Site"};
inline constexpr CommandName mnuLAYOUT_New_Group{"mnuLAYOUT_New_Group"};
inline constexpr CommandName mnuLAYOUT_New_eMail{"mnuLAYOUT_New_eMail"};
inline constexpr CommandName mnuLAYOUT_Properties{"mnuLAYOUT_Properties"};
// Items of pMnuNew; Site and eMail are shown by turns according to the active part.
inline constexpr CommandName mnuNEW_Folder{"mnuNEW_Folder"};
inline constexpr CommandName mnuNEW_Site{"mnuNEW_Site"};
inline constexpr CommandName mnuNEW_eMail{"mnuNEW_eMail"};
inline constexpr CommandName mnuNEW_Cancel{"mnuNEW_Cancel"};
// Items of pMnu_DragDrop; the Cancel item has a handler that does nothing.
inline constexpr CommandName mnuDragDrop_1{"mnuDragDrop_1"};
inline constexpr CommandName mnuDragDrop_2{"mnuDragDrop_2"};
inline constexpr CommandName mnuDRAGDROP_Cancel{"mnuDRAGDROP_Cancel"};
// Items of pmnu_TrayIcon; Info has a fixed caption.
inline constexpr CommandName mnuTRAY_Info{"mnuTRAY_Info"};
inline constexpr CommandName mnuTRAY_Quit{"mnuTRAY_Quit"};
inline constexpr CommandName mnuTRAY_Show{"mnuTRAY_Show"};
// Checkable arrange items; CommandSurface::setArrange checks or unchecks all four together.
inline constexpr CommandName mnuArrangeSitesAuto{"mnuArrangeSitesAuto"};
inline constexpr CommandName mnuArrangeMailsAuto{"mnuArrangeMailsAuto"};
inline constexpr CommandName mnuLAYOUT_ArrangeSitesAuto{"mnuLAYOUT_ArrangeSitesAuto"};
inline constexpr CommandName mnuLAYOUT_ArrangeMailsAuto{"mnuLAYOUT_ArrangeMailsAuto"};

// Numbered commands, in the order of their numbers.
inline constexpr CommandName mnuView_0{"mnuView_0"};
inline constexpr CommandName mnuView_1{"mnuView_1"};
inline constexpr CommandName mnuView_2{"mnuView_2"};
inline constexpr CommandName mnuView_3{"mnuView_3"};
// The element type is deduced as CommandName and the size as 4; mnuView.at(i) is the action for
// view i, for i from 0 to 3.
inline constexpr std::array mnuView{mnuView_0, mnuView_1, mnuView_2, mnuView_3};
// Copies of the View items for the list's popup, kept in step with mnuView by
// CommandSurface::setView.
inline constexpr CommandName mnuLAYOUT_View_0{"mnuLAYOUT_View_0"};
inline constexpr CommandName mnuLAYOUT_View_1{"mnuLAYOUT_View_1"};
inline constexpr CommandName mnuLAYOUT_View_2{"mnuLAYOUT_View_2"};
inline constexpr CommandName mnuLAYOUT_View_3{"mnuLAYOUT_View_3"};
inline constexpr std::array mnuLAYOUT_View{mnuLAYOUT_View_0, mnuLAYOUT_View_1, mnuLAYOUT_View_2,
                                           mnuLAYOUT_View_3};
// Sites have two sort keys; CommandSurface::setSortKey assumes this count of 2, so the array and
// that number must change together.
inline constexpr CommandName mnuSortKey_Sites_0{"mnuSortKey_Sites_0"};
inline constexpr CommandName mnuSortKey_Sites_1{"mnuSortKey_Sites_1"};
inline constexpr std::array mnuSortKey_Sites{mnuSortKey_Sites_0, mnuSortKey_Sites_1};
// Contacts have six sort keys, the count 6 assumed by CommandSurface::setSortKey.
inline constexpr CommandName mnuSortKey_Mails_0{"mnuSortKey_Mails_0"};
inline constexpr CommandName mnuSortKey_Mails_1{"mnuSortKey_Mails_1"};
inline constexpr CommandName mnuSortKey_Mails_2{"mnuSortKey_Mails_2"};
inline constexpr CommandName mnuSortKey_Mails_3{"mnuSortKey_Mails_3"};
inline constexpr CommandName mnuSortKey_Mails_4{"mnuSortKey_Mails_4"};
inline constexpr CommandName mnuSortKey_Mails_5{"mnuSortKey_Mails_5"};
inline constexpr std::array mnuSortKey_Mails{mnuSortKey_Mails_0, mnuSortKey_Mails_1,
                                             mnuSortKey_Mails_2, mnuSortKey_Mails_3,
                                             mnuSortKey_Mails_4, mnuSortKey_Mails_5};
// Popup copies of the sort items, rebuilt by name in setSortKey from "mnuLAYOUT_" plus
// "SortKey_Sites" and an index.
inline constexpr CommandName mnuLAYOUT_SortKey_Sites_0{"mnuLAYOUT_SortKey_Sites_0"};
inline constexpr CommandName mnuLAYOUT_SortKey_Sites_1{"mnuLAYOUT_SortKey_Sites_1"};
inline constexpr std::array mnuLAYOUT_SortKey_Sites{mnuLAYOUT_SortKey_Sites_0,
                                                    mnuLAYOUT_SortKey_Sites_1};
inline constexpr CommandName mnuLAYOUT_SortKey_Mails_0{"mnuLAYOUT_SortKey_Mails_0"};
inline constexpr CommandName mnuLAYOUT_SortKey_Mails_1{"mnuLAYOUT_SortKey_Mails_1"};
inline constexpr CommandName mnuLAYOUT_SortKey_Mails_2{"mnuLAYOUT_SortKey_Mails_2"};
inline constexpr CommandName mnuLAYOUT_SortKey_Mails_3{"mnuLAYOUT_SortKey_Mails_3"};
inline constexpr CommandName mnuLAYOUT_SortKey_Mails_4{"mnuLAYOUT_SortKey_Mails_4"};
inline constexpr CommandName mnuLAYOUT_SortKey_Mails_5{"mnuLAYOUT_SortKey_Mails_5"};
inline constexpr std::array mnuLAYOUT_SortKey_Mails{
    mnuLAYOUT_SortKey_Mails_0, mnuLAYOUT_SortKey_Mails_1, mnuLAYOUT_SortKey_Mails_2,
    mnuLAYOUT_SortKey_Mails_3, mnuLAYOUT_SortKey_Mails_4, mnuLAYOUT_SortKey_Mails_5};

// Menus the window opens itself.
inline constexpr CommandName pMnu_DragDrop{"pMnu_DragDrop"};
// Popup menus registered in CommandSurface without a caption id; only the drag-and-drop one has a
// fixed title.
inline constexpr CommandName pmnu_TrayIcon{"pmnu_TrayIcon"};
inline constexpr CommandName pMnu_File{"pMnu_File"};
inline constexpr CommandName pMnu_Layout{"pMnu_Layout"};
inline constexpr CommandName pMnuNew{"pMnuNew"};

} // namespace cmd

} // namespace mw
