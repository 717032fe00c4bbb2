/*
 * Keeps one process-wide pointer to the installed links; the getter raises ENotAvailable until one
 * is installed.
 */
#include "ui/BaseFormLinks.h"

#include "data/DataModuleSeams.h"

namespace {
IBaseFormDataLinks* g_links = nullptr;
} // namespace

void setBaseFormDataLinks(IBaseFormDataLinks* ALinks) { g_links = ALinks; }

IBaseFormDataLinks& baseFormDataLinks()
{
    if (!g_links)
        throw ENotAvailable(QStringLiteral(
            u"データの基本情報の読込と監査済み日付の確認は、このバージョンではまだ利用できません。"));
    return *g_links;
}
