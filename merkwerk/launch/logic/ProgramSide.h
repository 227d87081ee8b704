#pragma once

#include "database/TableDefinition.h"

namespace mw {

// The two program lists are one design built twice; this is what differs.
struct ProgramSide {
    TableNo table;
    const char* listWindow;   // "frmWebBrowser"
    const char* listControl;  // "lvWebBrowser"
    const char* editorWindow; // "frmEDIT_WebBrowser"
    const char* commandLabel; // "lblCommand"
    int listCaption;          // 0: the fixed "Web-Browser"
    int editorCaption;
    int duplicateText;
    int duplicateTitle;
    int browseTitle;
    bool browseStartsAtFile; // the file dialog opens at the remembered program
    int templateError;       // "###" is the program's name
    int templateExample;
    int emptyAddress;
    bool mail; // the default handler gets "mailto:" and the address
    const char* launchReport;
};

inline constexpr ProgramSide kWebBrowsers{tblWebBrowser,
                                          "frmWebBrowser",
                                          "lvWebBrowser",
                                          "frmEDIT_WebBrowser",
                                          "lblCommand",
                                          0,
                                          1029,
                                          221,
                                          222,
                                          1100,
                                          false,
                                          16,
                                          17,
                                          15,
                                          false,
                                          "frmMain.Go"};

inline constexpr ProgramSide kEmailPrograms{tblEmailPrograms,
                                            "frmEmailPrograms",
                                            "lvEmailPrograms",
                                            "frmEDIT_EmailPrograms",
                                            "lblCommandLine",
                                            1105,
                                            1010,
                                            201,
                                            202,
                                            1101,
                                            true,
                                            22,
                                            23,
                                            21,
                                            true,
                                            "frmMain.MailTo"};

// Column sizes of both program tables, and the name field of the editor.
inline constexpr int kProgramNameColumn = 50;
inline constexpr int kProgramNameField = 40;
inline constexpr int kCommandColumn = 255;

} // namespace mw
