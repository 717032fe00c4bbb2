/*
 * Checks that each Japanese system face, whether named in full-width or Latin letters, maps to at
 * least one family, and that the font built from it at size 9 resolves to a family that can write
 * Japanese.
 */
#include "print/JapaneseFonts.h"
#include "common/ConstantTables.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

TEST(JapaneseFonts, SystemTypefacesMapToInstalledJapaneseFamilies)
{
    for (const QString& face :
         {FontGothic, FontMincho, QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Meiryo UI")}) {
        const QStringList families = jpfont::familiesFor(face);
        ASSERT_FALSE(families.isEmpty()) << face.toStdString();
        // The family the font resolves to can write Japanese.
        const QFontInfo info(jpfont::fontFor(face, 9));
        EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese))
            << face.toStdString() << " -> " << info.family().toStdString();
    }
    // A mapped face lists its installed substitute first, while a face with no mapping, such as
    // Arial, comes back as its own first family.
    EXPECT_EQ(jpfont::familiesFor(FontGothic).first(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(jpfont::familiesFor(QStringLiteral("Arial")).first(), QStringLiteral("Arial"));
}

} // namespace
