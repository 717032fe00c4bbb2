// The rules of the data-selection dialog's copy and paste: the copy's name, whether a
// paste target lies inside the source folder, and the consolidation kind and count
// written into a pasted data set.
#include "datasets/operations/DataSentakuCopyRules.h"

#include <gtest/gtest.h>

namespace {

TEST(DataSentakuCopyRules, CopyNameIsCutAtFortyCharactersAndTrimmed)
{
    const QString forty = QString(40, QChar(u'あ'));
    const QString surrogates = QString::fromUtf16(u"𠀋").repeated(38); // 38 characters, 76 code units
    struct Case {
        QString name, expected;
    };
    // The surrogate case shows the cut counts characters, not UTF-16 units: 38 characters plus
    // "～コ" make 40. An empty name yields only the suffix.
    const Case cases[] = {
        {QStringLiteral(u"株式会社青葉商事"), QStringLiteral(u"株式会社青葉商事～コピー")},
        {forty, forty},
        {forty + QStringLiteral("X"), forty},
        {QString(38, QChar(u'う')) + QStringLiteral(u" 　Z"), QString(38, QChar(u'う'))},
        {QString(36, QChar(u'い')) + QStringLiteral(u"　 "), QString(36, QChar(u'い')) + QStringLiteral(u"　 ～コ")},
        {QStringLiteral(u"　青葉 "), QStringLiteral(u"青葉 ～コピー")},
        {surrogates, surrogates + QStringLiteral(u"～コ")},
        {QString(), QStringLiteral(u"～コピー")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnCopyDataListName(c.name), c.expected) << c.name.toStdString();
}

// Paths are compared after normalising: letter case, slash direction, a trailing separator and
// ".." segments do not matter. A path equal to the folder counts as inside. A longer name such as
// "0001x" or "0001.bak" does not, because the match must end at a separator. An empty path is
// never inside.
TEST(DataSentakuCopyRules, FolderInsideIsAPrefixTestOnNormalisedPaths)
{
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"C:\\DATA\\0001\\0002", "C:\\DATA\\0001", true},
        {"c:\\data\\0001\\0002\\", "C:\\DATA\\0001\\", true},
        {"C:\\DATA\\0001", "C:\\DATA\\0001", true},
        {"C:/DATA/0001/sub", "C:\\DATA\\0001", true},
        {"C:\\DATA\\0001\\..\\0001\\x", "C:\\DATA\\0001", true},
        {"C:\\DATA\\0001x", "C:\\DATA\\0001", false},
        {"C:\\DATA\\00012\\0001", "C:\\DATA\\0001", false},
        {"C:\\DATA\\0002", "C:\\DATA\\0001", false},
        {"C:\\DATA", "C:\\DATA\\0001", false},
        {"/srv/velmar/DATA/0001/0003", "/srv/velmar/DATA/0001", true},
        {"/srv/velmar/DATA/0001.bak", "/srv/velmar/DATA/0001", false},
        {"", "C:\\DATA\\0001", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnFolderInside(QString::fromLatin1(c.path), QString::fromLatin1(c.folder)), c.inside)
            << c.path << " in " << c.folder;
}

// The fifth and sixth fields are the Kbn and Count expected when Write is true. Connection kinds
// other than stand-alone always write 0 and 0. In stand-alone, a target of 1 from 1 or 2 gives
// kind 1 with the child count 3. A target of 2 from 1 gives kind 2 with 3. A target of 10 from 0
// or 2 gives 10 with 0. Pairs such as 0 to 0, 10 to 10 and kinds 3 or 7 write nothing.
TEST(DataSentakuCopyRules, GassanKbnFixTable)
{
    struct Case {
        TBrAppType app;
        int source, target;
        bool write;
        int kbn, count;
    };
    // The target entry has 3 children wherever that matters.
    const Case cases[] = {
        {bratCS, 1, 1, true, 0, 0},    {bratSBC, 0, 10, true, 0, 0}, {bratCS, 10, 0, true, 0, 0},
        {bratSA, 1, 1, true, 1, 3},    {bratSA, 2, 1, true, 1, 3},   {bratSA, 1, 2, true, 2, 3},
        {bratSA, 2, 10, true, 10, 0},  {bratSA, 1, 0, false, 0, 0},  {bratSA, 2, 0, false, 0, 0},
        {bratSA, 10, 0, true, 0, 0},   {bratSA, 10, 1, true, 0, 0},  {bratSA, 10, 2, true, 0, 0},
        {bratSA, 10, 10, false, 0, 0}, {bratSA, 0, 10, true, 10, 0}, {bratSA, 0, 0, false, 0, 0},
        {bratSA, 0, 1, false, 0, 0},   {bratSA, 0, 2, false, 0, 0},  {bratSA, 3, 1, false, 0, 0},
        {bratSA, 7, 10, false, 0, 0},
    };
    for (const Case& c : cases) {
        // 3 is the target's child count, which appears as Count only where the expected count is
        // 3.
        const TGassanKbnFix fix = fnGassanKbnFix(c.app, c.source, c.target, 3);
        const std::string what =
            std::to_string(c.app) + "/" + std::to_string(c.source) + "/" + std::to_string(c.target);
        EXPECT_EQ(fix.Write, c.write) << what;
        // Kbn and Count are checked only when something is written.
        if (c.write) {
            EXPECT_EQ(fix.Kbn, c.kbn) << what;
            EXPECT_EQ(fix.Count, c.count) << what;
        }
    }
}

} // namespace
