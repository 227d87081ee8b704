/*
 * Holds, for each window's object name, the list of texts written into it, in writing order. The
 * helper functions fill the CaptionEntry fields in declaration order (target, control, index,
 * textId, suffix, part), so each kind of entry sets only what it needs. All lists are built once,
 * on the first call, into a function-local static hash; forWindow hands out pointers into it,
 * which stay valid because the hash never changes afterwards.
 */
#include "CaptionMap.h"

#include <QHash>

namespace mw {

namespace {

using T = CaptionTarget;

// The window's own title has no control name and no index.
CaptionEntry caption(int id) {
    return {T::Caption, QString(), 0, id, QString(), 0};
}
// part 0 writes the text always; 1 or 2 ties it to one part of the explorer. Control names are
// taken as Latin-1.
CaptionEntry text(const char* control, int id, int part = 0) {
    return {T::Text, QString::fromLatin1(control), 0, id, QString(), part};
}
// number counts tabs from 1.
CaptionEntry tab(const char* control, int number, int id) {
    return {T::Tab, QString::fromLatin1(control), number, id, QString(), 0};
}
// number counts list columns from 1.
CaptionEntry column(const char* control, int number, int id) {
    return {T::Column, QString::fromLatin1(control), number, id, QString(), 0};
}
CaptionEntry info(const char* control, int id, int part = 0) {
    return {T::InfoText, QString::fromLatin1(control), 0, id, QString(), part};
}
// button is the toolbar button number; the suffix is appended unchanged. Example: tip(10, 112, " -
// F4") writes text 112 followed by " - F4".
CaptionEntry tip(int button, int id, const char* suffix = "") {
    return {T::ToolTip, QString(), button, id, QString::fromLatin1(suffix), 0};
}
// Special targets carry no control and no text id; whatever writes them works out the texts
// itself.
CaptionEntry special(CaptionTarget target) {
    return {target, QString(), 0, 0, QString(), 0};
}

QList<CaptionEntry> birthDays() {
    return {caption(1002), text("lblBirthDays", 1003), text("cmHelp", 1004)};
}

QList<CaptionEntry> editGroups() {
    return {caption(1005), tab("tsGroup", 1, 1006), text("lblComment", 1007),
            text("cmCancel", 1008), text("cmAddNext", 1009)};
}

// Several buttons take the same ids in many windows: 1008 for cmCancel, 1009 for cmAddNext, 1004
// for cmHelp.
QList<CaptionEntry> editMails() {
    return {caption(1012),
            tab("tseMail", 1, 1102),
            text("cmCancel", 1008),
            text("cmAddNext", 1009),
            text("lblCompany", 1013),
            text("lbleMail", 1014),
            text("lblBirthDay", 1015),
            text("lblAddress", 1016),
            text("lblPhone", 1018),
            text("lblHomepage", 1019),
            text("lblEmailPrograms", 1020),
            text("lblComment", 1022)};
}

QList<CaptionEntry> editEmailPrograms() {
    return {caption(1010), text("lblCommandLine", 1011), text("cmCancel", 1008),
            text("cmHelp", 1004)};
}

QList<CaptionEntry> editSites() {
    return {caption(1025),          text("lblPassword", 1023),
            text("lblOwner", 1024), text("lblComment", 1022),
            text("cmCancel", 1008), text("cmAddNext", 1009),
            tab("tsSite", 1, 1026)};
}

QList<CaptionEntry> editTopics() {
    return {caption(1028),
            tab("tsTopic", 1, 1027),
            text("lblPassword", 1023),
            text("lblComment", 1022),
            text("cmCancel", 1008),
            text("cmAddNext", 1009)};
}

QList<CaptionEntry> databasePassword() {
    return {caption(2212),
            text("optOwnPassword", 2218),
            text("optBuiltIn", 2219),
            text("lblCurrent", 2220),
            text("lblNew", 2221),
            text("lblRepeat", 2222),
            text("chkRemember", 2223),
            text("cmCancel", 1008),
            text("cmHelp", 1004)};
}

QList<CaptionEntry> editWebBrowser() {
    return {caption(1029), text("lblCommand", 1011), text("cmCancel", 1008), text("cmHelp", 1004)};
}

// The option buttons follow the "<name>_<index>" naming, from _0 to _4.
QList<CaptionEntry> exportSites() {
    return {caption(1030),
            text("fraExportAs", 1031),
            text("optSaveAsWhat_0", 1032),
            text("optSaveAsWhat_1", 1033),
            text("optSaveAsWhat_2", 1034),
            text("optSaveAsWhat_3", 1035),
            text("optSaveAsWhat_4", 1036),
            text("cmExport", 1037),
            text("cmCancel", 1008),
            text("cmHelp", 1004)};
}

// The result list's popup menu of both search windows.
QList<CaptionEntry> findMenu() {
    // Appended after each search window's own entries, so these menu texts are written last.
    return {text("mnuCopyCut_1", 106), text("mnuCopyCut_2", 108), text("mnuEdit", 105),
            text("mnuDelete", 109)};
}

QList<CaptionEntry> findMails() {
    QList<CaptionEntry> e = {caption(1038),
                             text("lblWord", 1039),
                             text("lblSearchIn", 1040),
                             text("fraSearchIn", 1041),
                             text("chkName", 1042),
                             text("chkCompany", 1043),
                             text("chkMail", 1044),
                             text("chkAddress", 1045),
                             text("chkBirthday", 1047),
                             text("chkPhone", 1048),
                             text("chkFax", 1049),
                             text("chkHomepage", 1050),
                             text("chkComment", 1051),
                             text("chkInclude_SubOrdinatedFolders", 1052),
                             text("chkFindWholeWordOnly", 1053),
                             text("chkMatchCase", 1054),
                             text("cmFind", 1055),
                             text("cmCancel", 1008),
                             text("cmHelp", 1004),
                             text("lblResult", 1056),
                             column("lvSummary", 3, 1092),
                             column("lvSummary", 4, 1093),
                             column("lvSummary", 6, 1094),
                             column("lvSummary", 7, 1095)};
    // QList's operator+ keeps order: the window's entries first, then the popup menu.
    return e + findMenu();
}

QList<CaptionEntry> findSites() {
    QList<CaptionEntry> e = {caption(1038),
                             text("lblWord", 1039),
                             text("lblSearchIn", 1040),
                             text("fraSearchIn", 1041),
                             text("chkOwner", 1058),
                             text("chkComment", 1051),
                             text("chkInclude_SubOrdinatedFolders", 1052),
                             text("chkFindWholeWordOnly", 1053),
                             text("chkMatchCase", 1054),
                             text("lblResult", 1056),
                             text("cmFind", 1055),
                             text("cmCancel", 1008),
                             text("cmHelp", 1004),
                             column("lvSummary", 3, 1092),
                             column("lvSummary", 4, 1096)};
    return e + findMenu();
}

QList<CaptionEntry> emailPrograms() {
    return {caption(1105),          text("cmAdd", 1060),  text("cmEdit", 1061),
            text("cmDelete", 1062), text("cmHelp", 1004), column("lvEmailPrograms", 2, 1097)};
}

// No caption entry, so the map never writes this window's title.
QList<CaptionEntry> webBrowser() {
    return {text("cmAdd", 1060), text("cmEdit", 1061), text("cmDelete", 1062), text("cmHelp", 1004),
            column("lvWebBrowser", 2, 1097)};
}

QList<CaptionEntry> options() {
    // lblBackGround later reuses id 1064, the same text as pMnu_Colors.
    return {caption(1063),
            text("cmHelp", 1004),
            text("pMnu_Colors", 1064),
            text("fraList", 1065),
            text("fraLanguage", 1087),
            text("chkFullRowSelect", 1066),
            text("chkGridLines", 1067),
            text("chkHeaderDragDrop", 1068),
            text("chkTrackSelect", 1069),
            text("chkOneClickActivate", 1070),
            text("chkTwoClickActivate", 1071),
            text("fraExport", 1072),
            text("fraGeneral", 1088),
            tab("tsHTML", 1, 1073),
            tab("tsHTML", 2, 1074),
            text("lblFont", 1075),
            text("lblFontSize", 1076),
            text("lblFontColor", 1077),
            text("chkBold", 1078),
            text("chkItalic", 1079),
            text("chkStrikeThrough", 1080),
            text("chkUnderlined", 1081),
            text("lblBackGround", 1064),
            text("chkAlwaysOnTop", 1083),
            text("chkReportBirthDays", 1084),
            text("chkFullPath", 1086),
            text("mnuStandard", 1098)};
}

// The explorer: labels and columns, tree nodes, list label, information texts,
// menus, popup menus, tool tips, folder rows, in this order.
QList<CaptionEntry> mainWindow() {
    // Only tab 2 of tsActivePart is captioned here; TreeNodes and ListLabel follow the columns.
    QList<CaptionEntry> e = {
        tab("tsActivePart", 2, 1001), text("lblTopics", 461),     text("lblGroups", 462),
        column("lvSites", 3, 1096),   column("lvMails", 3, 1093), column("lvMails", 5, 1094),
        column("lvMails", 6, 1095),   special(T::TreeNodes),      special(T::ListLabel)};

    // mnuFILENEW_File appears twice with parts 1 and 2, so the text shown depends on which part of
    // the explorer is active.
    e += {info("mnuWebBrowser", 401),
          info("mnuEmailPrograms", 402),
          info("mnuImport", 403),
          info("mnuExport", 404),
          info("mnuHide", 468),
          info("mnuQuit", 405),
          info("mnuEdit_1", 406),
          info("mnuEdit_2", 407),
          info("mnuEdit_3", 408),
          info("mnuEdit_4", 409),
          info("mnuFILENEW_Folder", 463),
          info("mnuFILENEW_File", 464, 1),
          info("mnuFILENEW_File", 465, 2),
          info("mnuProperties", 412),
          info("mnuFind", 413)};
    // Gives mnuView_0 to mnuView_3 the ids 414 to 417. qPrintable's buffer lives until the end of
    // the statement, which is long enough because info copies the name at once.
    for (int i = 0; i <= 3; ++i)
        e += info(qPrintable(QStringLiteral("mnuView_%1").arg(i)), 414 + i);
    e += {info("mnuSortKey_Sites_0", 418), info("mnuSortKey_Sites_1", 419),
          info("mnuArrangeSitesAuto", 420)};
    // mnuSortKey_Mails_0 to _5 take 421 to 426; the next entry goes on with 427.
    for (int i = 0; i <= 5; ++i)
        e += info(qPrintable(QStringLiteral("mnuSortKey_Mails_%1").arg(i)), 421 + i);
    e += {info("mnuArrangeMailsAuto", 427),  info("mnuRefresh", 428),
          info("mnuOptions", 429),           info("mnuBirthDays", 430),
          info("mnuSendMail", 431),          info("mnuGotoURL", 432),
          info("mnuDatabasePassword", 2214), info("mnuHelp_Contents", 433),
          info("mnuHelp_Search", 434),       info("mnuHelp_Help", 435),
          info("mnuHelp_HowToUse", 436),     info("mnuHELP_Homepage", 438),
          info("mnuHELP_MailAuthor", 467),   info("mnuHelp_Info", 441)};

    // The tray's quit item and the File menu's quit item share text 104.
    e += {text("mnuTRAY_Show", 153),     text("mnuTRAY_Quit", 104), text("hmnuFile", 101),
          text("mnuEmailPrograms", 151), text("mnuImport", 102),    text("mnuExport", 103),
          text("mnuHide", 152),          text("mnuQuit", 104),      text("hmnuEdit", 105),
          text("mnuEdit_1", 106),        text("mnuEdit_2", 108),    text("mnuEdit_3", 107),
          text("mnuEdit_4", 109),        text("mnuFILE_New", 110),  text("mnuRename", 111),
          text("mnuProperties", 112),    text("mnuFind", 113),      text("hmnuView", 114),
          text("hmnuLAYOUT_View", 114)};
    // Each menu-bar view item and its popup twin take the same id, 115 + i, so both run from 115
    // to 118.
    for (int i = 0; i <= 3; ++i) {
        e += text(qPrintable(QStringLiteral("mnuView_%1").arg(i)), 115 + i);
        e += text(qPrintable(QStringLiteral("mnuLAYOUT_View_%1").arg(i)), 115 + i);
    }
    // All four sort-key submenu headers share text 119.
    e += {text("hsmnuSortKey_1", 119), text("hsmnuSortKey_2", 119),
          text("hsmnuLAYOUT_SortKey_1", 119), text("hsmnuLAYOUT_SortKey_2", 119)};
    for (int i = 0; i <= 1; ++i) {
        // Sites sort keys take 120 and 121 in both the menu bar and the popup menu.
        e += text(qPrintable(QStringLiteral("mnuSortKey_Sites_%1").arg(i)), 120 + i);
        e += text(qPrintable(QStringLiteral("mnuLAYOUT_SortKey_Sites_%1").arg(i)), 120 + i);
    }
    // All four automatic-arrange items share text 122.
    e += {text("mnuArrangeSitesAuto", 122), text("mnuArrangeMailsAuto", 122),
          text("mnuLAYOUT_ArrangeSitesAuto", 122), text("mnuLAYOUT_ArrangeMailsAuto", 122)};
    for (int i = 0; i <= 5; ++i) {
        // Mails sort keys take 123 to 128, again shared by menu bar and popup menu.
        e += text(qPrintable(QStringLiteral("mnuSortKey_Mails_%1").arg(i)), 123 + i);
        e += text(qPrintable(QStringLiteral("mnuLAYOUT_SortKey_Mails_%1").arg(i)), 123 + i);
    }
    // mnuDatabasePassword takes 2213 for its text, while its information text is 2214.
    e += {text("mnuRefresh", 129),           text("mnuOptions", 130),
          text("hmnuExtras", 131),           text("mnuBirthDays", 132),
          text("mnuSendMail", 133),          text("mnuGotoURL", 134),
          text("mnuDatabasePassword", 2213), text("mnuHelp_Contents", 135),
          text("mnuHelp_Search", 136),       text("mnuHelp_Help", 137),
          text("mnuHelp_HowToUse", 138),     text("mnuHELP_Homepage", 140),
          text("mnuHELP_MailAuthor", 141)};

    // Popup menus repeat the texts of the menu bar.
    e += {text("mnuLAYOUT_Paste", 107),      text("mnuLAYOUT_Import", 102),
          text("hsmnuLAYOUT_New_1", 110),    text("hsmnuLAYOUT_New_2", 110),
          text("mnuLAYOUT_New_Topic", 144),  text("mnuLAYOUT_New_Site", 145),
          text("mnuLAYOUT_New_Group", 144),  text("mnuLAYOUT_New_eMail", 146),
          text("mnuLAYOUT_Properties", 112), text("mnuFILE_Cut", 106),
          text("mnuFILE_Copy", 108),         text("mnuFILE_Paste", 107),
          text("mnuFILE_Delete", 109),       text("mnuFILE_Rename", 111),
          text("mnuFILE_Import", 102),       text("mnuFILE_Export", 103),
          text("mnuFILE_Find", 113),         text("mnuFILE_Properties", 112),
          text("mnuDragDrop_1", 148),        text("mnuDragDrop_2", 149),
          text("mnuDRAGDROP_Cancel", 150),   text("mnuNEW_Folder", 144),
          text("mnuNEW_Site", 145),          text("mnuNEW_eMail", 146),
          text("mnuNEW_Cancel", 1008),       text("mnuFILENEW_Folder", 144),
          text("mnuFILENEW_File", 145, 1),   text("mnuFILENEW_File", 146, 2)};

    // Tool tips keep the menu's "&" marker; the key names stay German in both languages.
    e += {tip(2, 1105, " - Strg+M"), tip(4, 106, " - Strg+X"), tip(5, 108, " - Strg+C"),
          tip(6, 107, " - Strg+P"),  tip(7, 109, " - Entf"),   tip(9, 110, " - Strg+N"),
          tip(10, 112, " - F4"),     tip(14, 113, " - Strg+F")};
    // Buttons 16 to 19 take the view menu's texts, 115 to 118, without a key suffix.
    for (int i = 0; i <= 3; ++i)
        e += tip(16 + i, 115 + i);
    // FolderRows comes last, after every tool tip.
    e += {tip(21, 58), tip(22, 59), special(T::FolderRows)};
    return e;
}

const QHash<QString, QList<CaptionEntry>>& allWindows() {
    // Built on the first call only; C++ makes this one-time initialisation thread-safe.
    static const QHash<QString, QList<CaptionEntry>> map = {
        {QStringLiteral("frmBirthDays"), birthDays()},
        {QStringLiteral("frmDatabasePassword"), databasePassword()},
        {QStringLiteral("frmEDIT_Groups"), editGroups()},
        {QStringLiteral("frmEDIT_Mails"), editMails()},
        {QStringLiteral("frmEDIT_EmailPrograms"), editEmailPrograms()},
        {QStringLiteral("frmEDIT_Sites"), editSites()},
        {QStringLiteral("frmEDIT_Topics"), editTopics()},
        {QStringLiteral("frmEDIT_WebBrowser"), editWebBrowser()},
        {QStringLiteral("frmExport_Sites"), exportSites()},
        {QStringLiteral("frmFind_Mails"), findMails()},
        {QStringLiteral("frmFind_Sites"), findSites()},
        {QStringLiteral("frmEmailPrograms"), emailPrograms()},
        {QStringLiteral("frmWebBrowser"), webBrowser()},
        {QStringLiteral("frmOptions"), options()},
        {QStringLiteral("frmMain"), mainWindow()},
    };
    return map;
}

} // namespace

// frmInfo sets its object name but has no entry here, so it gets null like any unknown name.
const QList<CaptionEntry>* CaptionMap::forWindow(const QString& windowName) {
    const auto& map = allWindows();
    const auto it = map.constFind(windowName);
    return it == map.constEnd() ? nullptr : &*it;
}

QStringList CaptionMap::windows() {
    // QHash gives its keys in no defined order; a caller needing a fixed order must sort them.
    return allWindows().keys();
}

} // namespace mw
