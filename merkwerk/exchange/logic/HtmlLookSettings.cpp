/*
 * Fills an HtmlLook from the settings: fonts 1 and 2 with their size and styles, and colours 1 to
 * 4.
 */
#include "HtmlLookSettings.h"

#include "settings/CIni.h"

namespace mw {

HtmlLook HtmlLookFromSettings(const CIni& ini) {
    HtmlLook look;
    // The arrays are indexed by setting number, so slot 0 is never written here.
    for (int i = 1; i <= 2; ++i) {
        look.font[size_t(i)] = ini.Font(i);
        look.fontSize[size_t(i)] = ini.FontSize(i);
        look.bold[size_t(i)] = ini.FontBold(i);
        look.italic[size_t(i)] = ini.FontItalic(i);
        look.strikethrough[size_t(i)] = ini.FontStrikethrough(i);
        look.underlined[size_t(i)] = ini.FontUnderlined(i);
    }
    for (int i = 1; i <= 4; ++i)
        look.color[size_t(i)] = ini.Color(i);
    return look;
}

} // namespace mw
