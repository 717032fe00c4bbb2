// The search conditions' filter of the data-selection list: which entries pass them.
#include "datasets/lists/DataListFilter.h"

#include "common/StringHelpers.h"
#include "common/TextColumns.h"
#include "datasets/lists/DataListParts.h"

namespace {

// Text is widened to full width and then upper-cased, so width and letter case do not matter in
// the name search.
QString wideUpper(const QString& AText) { return fnUpperCaseZenkaku(fnLCMapString(LCMAP_FULLWIDTH, AText)); }

// Text that is not a number gives 0; "11" parses as major 11, minor 0.
int numberOr0(const QString& AText)
{
    bool ok = false;
    const int v = AText.trimmed().toInt(&ok);
    return ok ? v : 0;
}

bool kindPasses(const TDataListRec& E, const TDataKensakuRec& C)
{
    // The kind and the code kind are compared together as concatenated decimal text.
    if (C.DataType > 0 && C.CodeType != 0)
        return QStringLiteral("%1%2").arg(C.DataType).arg(C.CodeType) ==
               QStringLiteral("%1%2").arg(E.DataKbn).arg(E.CodeKbn);
    if (C.DataType > 0)
        return E.DataKbn == C.DataType;
    // -13 passes kinds 1 and 3. A DataType of 0 or any other negative value passes every kind.
    if (C.DataType == -13)
        return E.DataKbn == 1 || E.DataKbn == 3;
    return true;
}

bool versionPasses(const TDataListRec& E, const TDataKensakuRec& C, int AMajor, int AMinor)
{
    // Example for a condition of "10.2": kind 1 passes any 10.x; kind 2 passes 10.2 and later,
    // such as 11.0; kind 3 compares the whole "major.minor.revision" text; any other kind passes
    // 10.2 with any revision.
    switch (C.DataVerKbn) {
    case 1: return E.VerMajor == AMajor;
    case 2: return E.VerMajor > AMajor || (E.VerMajor == AMajor && E.VerMinor >= AMinor);
    case 3: return C.DataVer == QStringLiteral("%1.%2.%3").arg(E.VerMajor).arg(E.VerMinor).arg(E.VerRevision);
    default: return C.DataVer == QStringLiteral("%1.%2").arg(E.VerMajor).arg(E.VerMinor);
    }
}

bool codePasses(const TDataListRec& E, const QString& ACode)
{
    const int n = fnCharCount(ACode);
    // Prefix test: fnPadRightWidth sizes the entry's code to the prefix's character count, and the
    // two are compared case-insensitively.
    return fnPadRightWidth(E.DataCode, n, false).toUpper() == ACode.toUpper();
}

} // namespace

bool fnIsEmptySlot(const TDataListRec& AData)
{
    return fnTrimWide(AData.DataListName).isEmpty() || AData.DataListName == dlparts::emptyAreaName() ||
           AData.DataListName == dlparts::newAreaName();
}

// Returns the indexes into AList of the entries that pass every set condition, in list order.
// Conditions left at 0 or empty pass everything, and the version is parsed once before the loop.
std::vector<int> fnDataListFilter(const TDataSentakuRecArray& AList, const TDataKensakuRec& AConditions)
{
    const TDataKensakuRec& C = AConditions;
    int major = 0, minor = 0;
    if (!C.DataVer.isEmpty()) {
        const QStringList parts = C.DataVer.split(QLatin1Char('.'));
        major = numberOr0(parts.value(0));
        minor = parts.size() >= 2 ? numberOr0(parts.value(1)) : 0;
    }
    const QString name = C.DataName.isEmpty() ? QString() : wideUpper(C.DataName);
    const QString code = fnTrimWide(C.DataCode);
    std::vector<int> out;
    for (std::size_t i = 0; i < AList.size(); ++i) {
        const TDataListRec& E = AList[i].Data;
        if (!kindPasses(E, C))
            continue;
        if (!name.isEmpty() && !wideUpper(E.DataListName).contains(name))
            continue;
        if (C.Tanto != 0 && C.Tanto != E.Tanto)
            continue;
        if (!C.DataVer.isEmpty() && !versionPasses(E, C, major, minor))
            continue;
        if (!code.isEmpty() && !codePasses(E, code))
            continue;
        out.push_back(static_cast<int>(i));
    }
    return out;
}

TBrSortField fnSortFieldOfColumn(int ASortCol)
{
    // Maps grid columns to sort fields. Any other column, 0 included, sorts by record order.
    switch (ASortCol) {
    case 12: return brsfDataCode;
    case 14: return brsfName;
    case 15: return brsfNendo;
    case 16: return brsfKikan;
    case 17: return brsfPath;
    case 18: return brsfDataVer;
    default: return brsfRec;
    }
}
