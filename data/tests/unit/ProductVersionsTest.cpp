/*
 * Checks TSeihinVersionList, which lists one edition for each major version from 17 up to
 * SystemDef.AppVerMajor and adds installed versions read from a registry file. Each test starts
 * with AppInfo naming the product key and word and with AppVerMajor 20. writeRegistry places the
 * file in a temporary directory that an environment variable points at. Execute builds the list in
 * the order asked for, an optional top item stays at index 0, and the getters read labels,
 * versions and indexes from what Execute built.
 */
#include "data/ProductVersions.h"
#include "common/AppInfo.h"
#include "common/SystemDef.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The registry of the installed products: several versions of the product (word
// "ACCOUNTS", found in any letter case) and one of another product.
const QByteArray kRegistry = QByteArrayLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\Accounts180]\n"
                                               "Version=18.0.3\n"
                                               "Type=Edition 18\n"
                                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\accounts181]\n"
                                               "Version=18.1.0\n"
                                               "Type=\xE5\xB9\xB4\xE5\xBA\xA6\xE7\x89\x88 18.1\n" // 年度版 18.1
                                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\Accounts16]\n"
                                               "Version=16.5.0\n"
                                               "Type=Old\n"
                                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\AccountsTwo]\n"
                                               "Version=21.2\n"
                                               "Type=Two parts\n"
                                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\AccountsFour]\n"
                                               "Version=21.3.0.1\n"
                                               "Type=Four parts\n"
                                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\AccountsNumber]\n"
                                               "Version=dword:00000015\n"
                                               "Type=Number\n"
                                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\Payroll190]\n"
                                               "Version=19.5.0\n"
                                               "Type=Payroll\n"
                                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\Accounts215]\n"
                                               "Version=21.5.0\n"
                                               "Type=dword:00000002\n"
                                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\Accounts181b]\n"
                                               "Version=18.1.9\n"
                                               "Type=Second 18.1\n");

class ProductVersionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals are reset before the test values are set, so nothing left by another test
        // reaches the list.
        resetSystemDef();
        resetAppInfo();
        AppInfo.ComRegKey = QStringLiteral("SOFTWARE\\Velmar");
        AppInfo.RegKey = QStringLiteral("Accounts");
        SystemDef.AppVerMajor = 20;
    }
    void TearDown() override
    {
        resetSystemDef();
        resetAppInfo();
    }
    // Tests that never call this run with no registry file written.
    void writeRegistry(const QByteArray& text) { testkit::writeBytes(dir.file(QStringLiteral("registry.ini")), text); }

    // Joins version and label with a space, so an item without a version starts with a space.
    static QStringList entries(const TSeihinVersionList& list)
    {
        QStringList out;
        for (int i = 0; i < list.ItemCount(); ++i)
            out << list.ItemGetterVersion(i) + QLatin1Char(' ') + list.ItemGetterSeihin(i);
        return out;
    }

    // dir is declared before root, so the directory exists when root is built from its path, and
    // root is destroyed before dir.
    testkit::TempDir dir;
    testkit::ScopedEnv root{"VELMAR_DATA_ROOT", dir.path()};
};

TEST_F(ProductVersionsTest, EditionsUpToTheProgramsMajorVersionWithoutInstalledProducts)
{
    TSeihinVersionList list;
    list.Execute(brstAsc);
    // In these cases the label number is the major version plus 8: 17.0 gives 25版 and 20.0 gives
    // 28版.
    EXPECT_EQ(entries(list), (QStringList{QStringLiteral(u"17.0 25版"), QStringLiteral(u"18.0 26版"),
                                          QStringLiteral(u"19.0 27版"), QStringLiteral(u"20.0 28版")}));
    // ItemStrings ends every label with CRLF, the last one included.
    EXPECT_EQ(list.ItemStrings(), QStringLiteral(u"25版\r\n26版\r\n27版\r\n28版\r\n"));
    EXPECT_EQ(list.ItemGetter(3), QStringLiteral(u"28版"));

    // With major 16 no edition from 17 up fits, so the list is empty.
    SystemDef.AppVerMajor = 16;
    list.Execute(brstAsc);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_TRUE(list.ItemStrings().isEmpty());
}

TEST_F(ProductVersionsTest, InstalledVersionsOfThreePartsAboveSixteenThatNoEntryHasYet)
{
    writeRegistry(kRegistry);
    TSeihinVersionList list;
    // With brstAsc the editions come first and the installed versions follow in registry order,
    // not sorted among them. The dword Type of 21.5.0 is read as the label 2.
    list.Execute(brstAsc);
    // 18.0.3 is the 18 edition already; 16.x, two or four parts, a number and another
    // product do not count; the second 18.1 comes after the first.
    EXPECT_EQ(entries(list), (QStringList{QStringLiteral(u"17.0 25版"), QStringLiteral(u"18.0 26版"),
                                          QStringLiteral(u"19.0 27版"), QStringLiteral(u"20.0 28版"),
                                          QStringLiteral(u"18.1 年度版 18.1"), QStringLiteral("21.5 2")}));

    // brstDesc sorts all entries by version, highest first, mixing editions and installed
    // versions.
    list.Execute(brstDesc);
    EXPECT_EQ(entries(list), (QStringList{QStringLiteral("21.5 2"), QStringLiteral(u"20.0 28版"),
                                          QStringLiteral(u"19.0 27版"), QStringLiteral(u"18.1 年度版 18.1"),
                                          QStringLiteral(u"18.0 26版"), QStringLiteral(u"17.0 25版")}));
    EXPECT_EQ(list.ItemGetter(3), QStringLiteral(u"年度版 18.1"));
    // GetListIndex looks a label up in the current, descending order.
    EXPECT_EQ(list.GetListIndex(QStringLiteral(u"27版")), 2);
}

TEST_F(ProductVersionsTest, TopItemStaysFirstWithoutAVersion)
{
    writeRegistry(kRegistry);
    TSeihinVersionList list;
    // The top item is set before Execute and is placed at index 0 with no version, ahead of the
    // sorted entries.
    list.setTopItem(QStringLiteral(u"全て"));
    list.Execute(brstDesc);
    // Seven items: the top item plus the six entries of the previous test.
    ASSERT_EQ(list.ItemCount(), 7);
    EXPECT_EQ(list.ItemGetter(0), QStringLiteral(u"全て"));
    EXPECT_EQ(list.ItemGetterSeihin(0), QStringLiteral(u"全て"));
    EXPECT_TRUE(list.ItemGetterVersion(0).isEmpty());
    EXPECT_EQ(list.ItemGetterVersion(1), QStringLiteral("21.5"));
    EXPECT_EQ(list.GetListIndex(QStringLiteral(u"全て")), 0);
}

TEST_F(ProductVersionsTest, OutsideTheListGettersAreEmptyAndAnUnknownLabelIsMinusOne)
{
    TSeihinVersionList list;
    list.Execute(brstAsc);
    // -1 and ItemCount() lie just outside the list on each side.
    for (int i : {-1, list.ItemCount()}) {
        EXPECT_TRUE(list.ItemGetter(i).isEmpty());
        EXPECT_TRUE(list.ItemGetterVersion(i).isEmpty());
        EXPECT_TRUE(list.ItemGetterSeihin(i).isEmpty());
    }
    EXPECT_EQ(list.GetListIndex(QStringLiteral(u"99版")), -1);
    // Clear empties the list, after which even index 0 is out of range.
    list.Clear();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_TRUE(list.ItemGetter(0).isEmpty());
}

// An installation that names no type is listed by its version, never as an empty line;
// an empty label (a record that chose no product) names no entry.
TEST_F(ProductVersionsTest, AnInstallationWithoutATypeIsKnownByItsVersion)
{
    writeRegistry(QByteArrayLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmar\\Accounts175]\n"
                                    "Version=17.5.0\n"));
    TSeihinVersionList list;
    list.setTopItem(QStringLiteral(u"選択なし"));
    // 17.5.0 has no Type, so its label is its version, 17.5, and it sorts between 18.0 and 17.0.
    list.Execute(brstDesc);
    EXPECT_EQ(entries(list),
              (QStringList{QStringLiteral(u" 選択なし"), QStringLiteral(u"20.0 28版"), QStringLiteral(u"19.0 27版"),
                           QStringLiteral(u"18.0 26版"), QStringLiteral("17.5 17.5"), QStringLiteral(u"17.0 25版")}));
    EXPECT_EQ(list.GetListIndex(QString()), -1);
    EXPECT_EQ(list.GetListIndex(QStringLiteral("17.5")), 4);
}

TEST_F(ProductVersionsTest, NoProductKeyOrWordReadsNoRegistry)
{
    writeRegistry(kRegistry);
    // Each pair leaves one piece out: no key, no word, or a key absent from the file. In each case
    // only the four editions are listed.
    for (const auto& [key, word] :
         {std::pair{QString(), QStringLiteral("Accounts")}, std::pair{QStringLiteral("SOFTWARE\\Velmar"), QString()},
          std::pair{QStringLiteral("SOFTWARE\\Missing"), QStringLiteral("Accounts")}}) {
        AppInfo.ComRegKey = key;
        AppInfo.RegKey = word;
        TSeihinVersionList list;
        list.Execute(brstAsc);
        EXPECT_EQ(list.ItemCount(), 4) << key.toStdString() << " / " << word.toStdString();
    }
}

} // namespace
