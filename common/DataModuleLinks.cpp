/*
 * Keeps the installed data-module links in a file-local pointer, initially nullptr.
 */
#include "common/DataModuleLinks.h"

namespace {
IDataModuleLinks* g_links = nullptr;
}

IDataModuleLinks* dataModuleLinks() { return g_links; }

void setDataModuleLinks(IDataModuleLinks* links) { g_links = links; }
