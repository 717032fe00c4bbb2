// Faces of print data files and the interpreter's font-name lists.

#include "print/PrintFonts.h"

#include "common/ConstantTables.h"
#include "print/JapaneseFonts.h"

namespace {

// The OCR-B families, in the order they are preferred: the two names Windows knows the face
// by, and the name Debian installs it under.
const QString kOcrFamilies[] = {QStringLiteral("OCR-B"), QStringLiteral("OCRB"), QStringLiteral("OCR B")};

} // namespace

QString InstalledOcrFace(const QStringList& Families)
{
    for (const QString& name : kOcrFamilies)
        if (Families.contains(name, Qt::CaseInsensitive))
            return name == QLatin1String("OCRB") ? name : QStringLiteral("OCR-B");
    return {};
}

QStringList PrintFontFamilies(const QString& FaceName)
{
    const QString face = FaceName.trimmed();
    if (face.isEmpty())
        return jpfont::familiesFor(FontMincho);
    if (face == QStringLiteral("OCR-B") || face == QStringLiteral("OCRB")) {
        // The face is installed under either name on Windows and as "OCR B" here.
        for (const QString& name : kOcrFamilies)
            if (QFontDatabase::hasFamily(name))
                return QStringList{name} + jpfont::familiesFor(FontGothic);
        return jpfont::familiesFor(FontGothic);
    }
    return jpfont::familiesFor(face);
}

QFont PrintFont(const QString& FaceName, int PointSize)
{
    QFont f;
    f.setFamilies(PrintFontFamilies(FaceName));
    f.setPointSize(PointSize > 0 ? PointSize : 10);
    return f;
}

TPrintFontLists LoadFontLists(const FontFamilySource& Source)
{
    const FontFamilySource source =
        Source ? Source : [](QFontDatabase::WritingSystem ws) { return QFontDatabase::families(ws); };
    const auto fill = [&](QStringList& list, QFontDatabase::WritingSystem ws) {
        for (const QString& family : source(ws)) {
            const QString name = family.left(32);
            if (!list.isEmpty() && list.last().compare(name, Qt::CaseInsensitive) == 0)
                continue;
            list << name;
        }
    };
    TPrintFontLists lists;
    fill(lists.ShiftJisFonts, QFontDatabase::Japanese);
    fill(lists.SymbolFonts, QFontDatabase::Symbol);
    fill(lists.EastEuropeFonts, QFontDatabase::Latin);
    fill(lists.AllFonts, QFontDatabase::Any);
    return lists;
}
