#pragma once

// The manual's pages: where they lie and how they are opened.
#include <QString>

// The manual: HTML pages in the help folder of the installation (SystemDef.HELP), opened
// in the operator's browser by the desktop's default handler.

// The file of a manual page, or empty when nothing is to be opened: empty for an empty
// name and for a product mode (AppModeKbn) above 3. The top pages "olm.html",
// "ecbolm.html", "tlvolm.html" and "csbolm.html" lie in the help folder itself; every
// other page in its sub-folder "olm.files" (modes below 3) or "csbolm.files" (mode 3).
QString fnManualPagePath(const QString& APageName);

// Opens the page (fnManualPagePath) with the desktop's default handler. A page that is not
// installed, or a handler that cannot be started, is told to the operator. Always 0.
int ShowManualPage(const QString& APageName);
