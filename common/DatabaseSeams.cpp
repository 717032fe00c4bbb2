/*
 * Keeps the installed database seams in a file-local pointer; each install replaces it.
 */
#include "common/DatabaseSeams.h"

namespace {
IDatabaseSeams* g_links = nullptr;
}

IDatabaseSeams* databaseSeams() { return g_links; }

void installDatabaseSeams(IDatabaseSeams* links) { g_links = links; }
