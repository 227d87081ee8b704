#pragma once

// The ids of the texts the code names, in the text table's order (texts/data/texts.tsv); the
// comment gives the English text.

namespace mw {

inline constexpr int kTextAskDelete = 7; // Are you sure you want to delete the selected entries ?
inline constexpr int kTextConfirmDelete = 8; // Confirm Delete
inline constexpr int kTextIntoItself =
    9; // Cannot move folder: The destination folder is a subfolder...
inline constexpr int kTextErrorMoving = 10; // Error Moving Entries
inline constexpr int kTextSiteAlreadyThere =
    11; // Cannot move items: The destination folder is the same as ...
inline constexpr int kTextContactAlreadyThere =
    12; // Cannot move items: The destination folder is the same as ...
inline constexpr int kTextMailExportTitle = 13; // Export Email-Addresses
inline constexpr int kTextDatabaseFilter =
    14; // Merkwerk Database (*.MWD)|*.MWD|Internet Explorer-Favouri...
inline constexpr int kTextImportTitle = 18;   // Import
inline constexpr int kTextNotADatabase = 19;  // This file is not an Merkwerk-Database!
inline constexpr int kTextCannotImport = 20;  // Importing not possible
inline constexpr int kTextContentsOf = 24;    //        Contents of '###'
inline constexpr int kTextGotoUrlPrompt = 25; // Please enter the full URL of the homepage.
inline constexpr int kTextDeleteQuestion =
    27; // Are you sure you want to delete the selected entries ?
inline constexpr int kTextNothingToExport = 28; // Export canceled!
inline constexpr int kTextNoEntries = 29;       // No entries
inline constexpr int kTextNoField = 39;         // You have to select at least one field !
inline constexpr int kTextCannotSearch = 40;    // Searching not possible
inline constexpr int kTextNoSuchFolder = 41;    // This folder does not exist!
inline constexpr int kTextSqlPrompt = 42;       // Please enter a SQL-String.
inline constexpr int kTextSqlTitle = 43;        // SQL-Query
inline constexpr int kTextWrongPassword = 51;   // Wrong password
inline constexpr int kTextError = 60;           // Error
inline constexpr int kTextListHeading = 64;     //  - Addresses of Internet-Sites
inline constexpr int kTextHtmlTitle = 65;       // Internet-Addresss from
inline constexpr int kTextNotAvailable =
    66; // You cannot export the Internet-Addresses into that folder...
inline constexpr int kTextNotAShortcut =
    67;                              // The file '###' is not an Internet Explorer-Favourite !
inline constexpr int kTextNew = 110; // &New
inline constexpr int kTextFolderWord = 144;     // &Folder
inline constexpr int kTextSite = 145;           // &Internet-Address
inline constexpr int kTextContact = 146;        // &Email-Address
inline constexpr int kTextOpen = 147;           // &Open
inline constexpr int kTextInfoNewFolder = 463;  // Creates a new, empty folder.
inline constexpr int kTextInfoNewSite = 464;    // Creates a new Site-Object.
inline constexpr int kTextInfoNewContact = 465; // Creates a new Email-Address-Object.
inline constexpr int kTextNotExecuted = 605;    // ### will not be executed!
inline constexpr int kTextMailRoot = 1001;      // Email-Addresses
inline constexpr int kTextExport = 1030;        // Export
inline constexpr int kTextFolder = 1073;        // Folder
inline constexpr int kTextFileFilter = 1099;    // All Files (*.*)|*.*|Executables (*.Exe)|*.Exe
inline constexpr int kTextPasswordQuery = 1103; // Password-Query
inline constexpr int kTextRecycleBin = 1104;    // Recycle Bin
inline constexpr int kTextUnreachableRows =
    2101; // ### entries of the database cannot be reached from any fo...
inline constexpr int kTextFolderRestricted =
    2201; // The data folder was readable by others; access is now lim...
inline constexpr int kTextNoBaseFolder =
    2202; // The data folder cannot be determined: neither HOME nor XD...
inline constexpr int kTextCannotCreate = 2203; // The data folder '###' cannot be created.
inline constexpr int kTextCannotWrite = 2204;  // Merkwerk cannot write to the data folder '###'.
inline constexpr int kTextNoAnswer =
    2205; // Merkwerk is already running with the data folder '###' bu...
inline constexpr int kTextDamagedFile =
    2206; // The file '###' is damaged or is not a Merkwerk database. ...
inline constexpr int kTextUnencryptedFile =
    2207; // The file '###' is an unencrypted SQLite database, not a M...
inline constexpr int kTextMasterPassword = 2208;    // Master password
inline constexpr int kTextAskMasterPassword = 2209; // Enter the master password ... (try ###
inline constexpr int kTextWhereKeysComeFrom = 2210; // The key comes from MERKWERK_DB_PASSWORD...
inline constexpr int kTextBuiltInKeyNotice = 2211;  // This database is locked with the built-in key
inline constexpr int kTextDatabasePassword = 2212;  // Database password
inline constexpr int kTextDatabasePasswordMenu = 2213; // &Database password…
inline constexpr int kTextInfoDatabasePassword = 2214; // Sets an own master password ...
inline constexpr int kTextKeyStateBuiltIn = 2215; // The database is locked with the built-in key...
inline constexpr int kTextKeyStateRemembered = 2216; // ... an own password, which the keyring ...
inline constexpr int kTextKeyStateAsked = 2217;      // ... an own password, asked at every start
inline constexpr int kTextOwnPassword = 2218;        // Own &password
inline constexpr int kTextBuiltInKey = 2219;         // &Built-in key (public)
inline constexpr int kTextCurrentPassword = 2220;    // C&urrent password:
inline constexpr int kTextNewPassword = 2221;        // &New password:
inline constexpr int kTextRepeatPassword = 2222;     // &Repeat new password:
inline constexpr int kTextRememberInKeyring = 2223;  // Re&member in the desktop keyring
inline constexpr int kTextNoKeyring = 2224; // There is no desktop keyring in this session...
inline constexpr int kTextBuiltInKeyWarning =
    2225; // With the built-in key, anyone who has a copy...
inline constexpr int kTextWrongCurrentPassword = 2226; // The current password is wrong. Nothing...
inline constexpr int kTextTypeNewPassword = 2227;      // Please type a new password.
inline constexpr int kTextPasswordsDiffer = 2228;      // The two new passwords differ. Nothing...
inline constexpr int kTextPasswordIsPublic = 2229; // This is the built-in key, which is public...
inline constexpr int kTextRekeyFailed = 2230;      // The database could not be given the new key...
inline constexpr int kTextKeyringRemember = 2231; // The desktop keyring could not remember ...: ###
inline constexpr int kTextKeyringForget = 2232;   // The desktop keyring could not forget ...: ###
inline constexpr int kTextKeyNotice = 2233;     // This database is locked with the built-in key...
inline constexpr int kTextSetPassword = 2234;   // Set password…
inline constexpr int kTextKeyNoticeHelp = 2235; // Help
inline constexpr int kTextHideKeyNotice = 2236; // Hide this notice until the next start
inline constexpr int kTextNotReopened = 2237;   // The database has the new key but could not...
inline constexpr int kTextNoInternetAddress =
    2301; // The address '###' is not an Internet address (http, https...
inline constexpr int kTextCannotStart = 2302; // The program '###' could not be started.
inline constexpr int kTextNoDefaultProgram =
    2303; // No default program is set up for '###', or it could not b...
inline constexpr int kTextPathTooLong =
    2304; // The command line is too long: it may have at most 255 characters.
inline constexpr int kTextAddressIsOption =
    2305; // The address of '###' begins with a hyphen, which the prog...
inline constexpr int kTextNotRun = 2401;  // The condition was not run: ###.
inline constexpr int kTextStopped = 2407; // it was stopped

} // namespace mw
