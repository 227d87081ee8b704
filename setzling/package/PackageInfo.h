#pragma once
// The package record of one launcher run.

constexpr long LauncherImageSize = 28672;
constexpr long LibraryImageSize = 40960;
constexpr long HeaderOffset = LauncherImageSize + LibraryImageSize;
constexpr long HeaderSize = 24;
constexpr long TextsOffset = HeaderOffset + HeaderSize;

// Offsets inside the fixed header.
enum HeaderField {
    HdrMagic = 0,
    HdrInteractive = 3,
    HdrTitleLength = 4,
    HdrInfNameLength = 5,
    HdrRequireAdmin = 6,
    HdrInfoTextLength = 7,
    HdrDescriptionLength = 8,
    HdrLicenceLength = 12,
    HdrHideInfo = 16,
    HdrMultiVolume = 17,
    HdrUseAdvpack = 18,
    HdrScrambled = 19,
    HdrTotalSize = 20
};

constexpr int PathSize = 512;
constexpr int MaxListedFiles = 255;
constexpr int CabinetHandleSlots = 5;
constexpr int BuiltinInfoLength = 62;
// A Windows-1252 text grows at most threefold as UTF-8.
constexpr int ShortTextSize = 255 * 3 + 1;

struct PackageInfo {
    unsigned char interactive;
    unsigned char titleLength;
    unsigned char infNameLength;
    unsigned char requireAdmin;
    unsigned char infoTextLength;
    int descriptionLength;
    int licenceLength;
    unsigned char hideInfo;
    unsigned char multiVolume;
    unsigned char useAdvpack;
    unsigned char scrambled;
    int totalSize;

    char title[ShortTextSize];
    char infName[ShortTextSize];
    char infoText[ShortTextSize];
    char* description; // owned; the built-in default is copied in too
    char* licence;     // owned; null without a licence
    char builtinInfo[BuiltinInfoLength * 3 + 1];

    char launcherPath[PathSize];
    char packagePath[PathSize];
    int packageHandle; // -1 while closed
    long long cabinetOffset;
    char systemFolder[PathSize];
    char tempFolder[PathSize]; // ends with '/'
    int tempFolderHandle;      // -1 while closed; its lock keeps a second launcher out
    char savedCurrentFolder[PathSize];

    char extractedFiles[MaxListedFiles][PathSize];
    unsigned char extractedCount;
    unsigned char volumeCounter;
    bool errorFlag;
    bool extractionOk;
    bool cabinetLibraryLoaded;
    bool tempFolderRefused;   // never clean up a folder we did not make safely
    bool unpackTooLarge;      // the cabinet would not fit or wrote more than it declared
    long long writeAllowance; // bytes the extraction may still write
    int cabinetHandles[CabinetHandleSlots];
};

extern PackageInfo Pkg;

// Frees the texts and returns the record to its start state (tests run the flow many times).
void ResetPackageInfo();
