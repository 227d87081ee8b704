#pragma once
#include "PackageInfo.h"

enum ReadResult { ReadOk, ReadNoPackage, ReadMalformed };

// Reads the magic and the fixed header at HeaderOffset.
int ReadFixedHeader(int fd, PackageInfo& p);
// Reads the five texts after the header; refuses lengths that reach past fileSize.
int ReadTexts(int fd, long long fileSize, PackageInfo& p);
// The offset of the cabinet; texts of length 0 or less take no room.
long long CabinetOffset(const PackageInfo& p);

void UnscrambleText(char* text, int length);
// dst must hold 3 * length + 1 bytes.
void AnsiToUtf8(const char* src, int length, char* dst);
bool ReadExactly(int fd, long long offset, void* buffer, long count);
