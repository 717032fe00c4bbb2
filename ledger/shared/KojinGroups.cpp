/*
 * Moves one group code between sections according to its layout line, using the rule table that
 * AccInf.CODETYPE selects. The argument is a copy, so only the returned string carries the change.
 */
#include "ledger/shared/KojinGroups.h"

#include "common/AccInf.h"

#include <iterator>

QString fnKojinGroupOfLine(QString AGroup, int ALine, bool AKind3AsKind1)
{
    struct Rule {
        const char16_t *from, *to;
        bool above; // true: line > bound, false: line < bound
        int bound;
    };
    static const Rule kind1[] = {{u"4100", u"7100", true, 97},
                                 {u"6100", u"7200", true, 97},
                                 {u"7100", u"4100", false, 98},
                                 {u"7200", u"6100", false, 98}};
    static const Rule kind2[] = {{u"6100", u"7200", true, 63}, {u"7200", u"6100", false, 64}};
    static const Rule kind4[] = {{u"4100", u"7100", true, 78},
                                 {u"6100", u"7200", true, 78},
                                 {u"7100", u"4100", false, 79},
                                 {u"7200", u"6100", false, 79}};
    const Rule* begin = nullptr;
    const Rule* end = nullptr;
    // Kind 3 uses the kind-1 rules only when AKind3AsKind1 is set. Otherwise it reaches the
    // default and comes back unchanged.
    const int kind = AccInf.CODETYPE == 3 && AKind3AsKind1 ? 1 : AccInf.CODETYPE;
    switch (kind) {
    case 1:
        begin = std::begin(kind1);
        end = std::end(kind1);
        break;
    case 2:
        begin = std::begin(kind2);
        end = std::end(kind2);
        break;
    case 4:
        begin = std::begin(kind4);
        end = std::end(kind4);
        break;
    default: return AGroup;
    }
    for (const Rule* r = begin; r != end; ++r)
        if (AGroup == QString::fromUtf16(r->from) && (r->above ? ALine > r->bound : ALine < r->bound))
            AGroup = QString::fromUtf16(r->to);
    return AGroup;
}
