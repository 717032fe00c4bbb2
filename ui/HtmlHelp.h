#pragma once

#include <QString>

// The manual: HTML pages in the help folder of the installation (SystemDef.HELP), opened
// in the operator's browser by the desktop's default handler.

// The file of a manual page, or empty when nothing is to be opened: empty for an empty
// name and for a product mode (AppModeKbn) above 3. The top pages "olm.html",
// "ecbolm.html", "tlvolm.html" and "csbolm.html" lie in the help folder itself; every
// other page in its sub-folder "olm.files" (modes below 3) or "csbolm.files" (mode 3).
QString fnManualPagePath(const QString& APageName);

// Opens the page (fnManualPagePath) with the desktop's default handler. Whether that
// succeeds is not examined: a page that does not exist is handed over all the same, and
// the handler reports it. Always 0.
int ShowManualPage(const QString& APageName);
