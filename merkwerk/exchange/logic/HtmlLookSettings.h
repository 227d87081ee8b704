#pragma once

#include "EntryExport.h" // HtmlLook

namespace mw {

class CIni;

// The look of the HTML page as the settings keep it: fonts 1 (folders) and 2 (sites),
// colours 1 to 4. The export window and the command line write the same page.
HtmlLook HtmlLookFromSettings(const CIni& ini);

} // namespace mw
