#pragma once
class Host;

// Reads and checks the package of the launcher file selfPath, provides the cabinet library and
// the temporary folder. False: a message was shown (or there is no package at all).
bool PreparePackage(Host& host, const char* selfPath);
// Joins the volumes into tempFolder + "Setzling.pkg"; sets errorFlag on failure.
void JoinVolumes(Host& host);
