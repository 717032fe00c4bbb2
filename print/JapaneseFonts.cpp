// The system's Japanese typefaces and the families that stand in for them.
#include "print/JapaneseFonts.h"

#include "common/ConstantTables.h"

namespace jpfont {

namespace {

// Each list is built on the first call as a function-local static and returned by reference. The
// order is the preference order that fontFor hands to QFont::setFamilies.
const QStringList& fixedGothic()
{
    static const QStringList f{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                               QStringLiteral("Noto Sans CJK JP")};
    return f;
}

const QStringList& proportionalGothic()
{
    static const QStringList f{QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                               QStringLiteral("IPAGothic")};
    return f;
}

// The serif families come first and the gothic families follow, so the gothic ones are tried when
// no serif family is installed.
const QStringList& fixedMincho()
{
    static const QStringList f{QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP"),
                               QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
    return f;
}

const QStringList& proportionalMincho()
{
    static const QStringList f{QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP"),
                               QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    return f;
}

} // namespace

QStringList familiesFor(const QString& AFaceName)
{
    // Trimming first lets a name with leading or trailing spaces still match. The comparisons
    // below are exact and case-sensitive.
    const QString n = AFaceName.trimmed();
    if (n == FontGothic || n == QStringLiteral("MS Gothic"))
        return fixedGothic();
    if (n == QStringLiteral("ＭＳ Ｐゴシック") || n == QStringLiteral("MS PGothic") ||
        n == QStringLiteral("MS UI Gothic") || n == QStringLiteral("メイリオ") || n == QStringLiteral("Meiryo") ||
        n == QStringLiteral("Meiryo UI") || n == QStringLiteral("Yu Gothic UI") || n == QStringLiteral("游ゴシック"))
        return proportionalGothic();
    if (n == FontMincho || n == QStringLiteral("MS Mincho"))
        return fixedMincho();
    if (n == QStringLiteral("ＭＳ Ｐ明朝") || n == QStringLiteral("MS PMincho"))
        return proportionalMincho();
    // A name matched by none of the checks is tried first, followed by the proportional gothic
    // list. For example, "Foo" yields Foo followed by the three gothic families. An empty or
    // all-blank name yields the gothic list alone.
    QStringList out;
    if (!n.isEmpty())
        out << n;
    out << proportionalGothic();
    return out;
}

QFont fontFor(const QString& AFaceName, int APointSize)
{
    QFont f;
    // Qt takes the families in list order, so the face's own preferred family wins when it is
    // installed.
    f.setFamilies(familiesFor(AFaceName));
    f.setPointSize(APointSize);
    return f;
}

QFont messageFont() { return fontFor(QStringLiteral("Meiryo UI"), 9); }

} // namespace jpfont
