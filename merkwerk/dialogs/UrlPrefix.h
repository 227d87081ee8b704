#pragma once

#include <QString>

namespace mw {

struct PrefixedUrl {
    QString text;
    int caret = 0; // right behind the prefix
};

// The scheme prefix keys of the site address: F2 gives "http://www.", F3 "ftp://ftp.";
// with Ctrl the address becomes the bare prefix. An address that already begins with
// the wanted prefix stays; one that begins with the other prefix gets it exchanged;
// anything else gets the prefix put in front.
PrefixedUrl SwitchUrlPrefix(const QString& text, bool ftp, bool bare);

} // namespace mw
