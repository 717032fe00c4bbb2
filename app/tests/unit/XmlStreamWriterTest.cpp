/*
 * Checks TXmlStreamWriter against TXmlSaveDoc by writing the same content through both and
 * comparing the saved bytes, or the error texts when either writer refuses. The fixture helpers
 * saved and streamed write into a temporary folder and read the bytes back; streamed calls commit,
 * which is the step that puts the file in place. Further tests cover schedule rows written as a
 * run of leaves, the texts TScheduleRow gives for each kind of value, and file handling. An
 * unfinished write must never replace an earlier export, and a missing folder must fail either
 * while writing or at commit.
 */
#include "app/core/XmlStreamWriter.h"
#include "app/core/ScheduleRow.h"
#include "app/core/XmlWriter.h"

#include "common/FormatSettings.h"
#include "common/TextColumns.h"
#include "platform/ReplacedFile.h"

#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The stream writer must give the bytes of the document writer: each case writes the same
// content through both and compares the files.
class XmlStreamWriterTest : public ::testing::Test {
protected:
    // Both helpers write to fixed names in one folder, so each call overwrites the previous file
    // of the same kind; the bytes are read back at once.
    QByteArray saved(TXmlSaveDoc& doc)
    {
        const QString path = dir.file(QStringLiteral("doc.xml"));
        doc.pcXmlSaveToFile(path);
        return testkit::readBytes(path);
    }
    // The writer always gets version 1.0 and Shift_JIS. standalone stays empty unless a test
    // passes one, to match documents built with the same arguments.
    QByteArray streamed(const std::function<void(TXmlStreamWriter&)>& write, const QString& standalone = QString())
    {
        const QString path = dir.file(QStringLiteral("stream.xml"));
        TXmlStreamWriter w(path, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), standalone);
        write(w);
        // commit comes last. The test of a writer left without commit shows the target file
        // appears only at this step.
        w.commit();
        return testkit::readBytes(path);
    }
    // Lists plain files only, so tests can check that no temporary or partial file is left behind.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }

    testkit::TempDir dir;
};

// Values with everything the conversion, the escaping and code page 932 treat specially.
const QString kValues[] = {
    QStringLiteral("plain 123"),
    QStringLiteral("A&B<c>\"d\"'e'"),
    QStringLiteral("&amp;"),
    QString(),
    QStringLiteral("株式会社テスト"),
    QStringLiteral("～①髙 ﾃﾞｰﾀ C:\\a~b"),
    QStringLiteral("1€ and 〜 and ¥1"),
    QStringLiteral("a😀b𠮷野家"),
    QStringLiteral("a\r\nb\tc"),
    QStringLiteral("器具備品            "),
    QStringLiteral("€"),
};

TEST_F(XmlStreamWriterTest, LeavesAndAttributesHaveTheDocumentsBytes)
{
    // Each value goes in as an attribute of REC and as the text of two leaves, one with an ASCII
    // name and one with a Japanese name. The stream must match the document both when written call
    // by call and when the tree is copied with writeNode.
    for (const QString& v : kValues) {
        SCOPED_TRACE(v.toStdString());
        TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        TXmlNode root = doc.fnXmlNewRootNode(QStringLiteral("R"), QString());
        TXmlNode rec = doc.fnXmlNewChildNode(root, QStringLiteral("REC"), QStringLiteral("line"), v);
        doc.fnXmlNewChildBottomNode(rec, QStringLiteral("V"), v, QString(), QString());
        doc.fnXmlNewChildBottomNode(rec, QStringLiteral("資産"), v, QString(), QString());
        // E has no children, so this checks that both writers close an empty element the same way.
        doc.fnXmlNewChildNode(root, QStringLiteral("E"), QString(), QString());
        const QByteArray expected = saved(doc);
        EXPECT_EQ(streamed([&](TXmlStreamWriter& w) {
                      w.startElement(QStringLiteral("R"));
                      w.startElement(QStringLiteral("REC"));
                      w.attribute(QStringLiteral("line"), v);
                      w.leaf(QStringLiteral("V"), v);
                      // leaf accepts either a name prepared by w.name or a plain QString; both
                      // forms must give the same bytes.
                      w.leaf(w.name(QStringLiteral("資産")), v);
                      w.endElement();
                      w.startElement(QStringLiteral("E"));
                      w.endElement();
                      w.endElement();
                  }),
                  expected);
        // The same tree copied from the document.
        EXPECT_EQ(streamed([&](TXmlStreamWriter& w) { w.writeNode(doc.rootNode()); }), expected);
    }
}

TEST_F(XmlStreamWriterTest, CopiedDocumentKeepsDeclarationNamespaceAndEmptyElements)
{
    TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QStringLiteral("yes"));
    // An ampersand in the namespace and attributes holding < and € check that standalone, the
    // namespace and attribute escaping come out the same from both writers.
    TXmlNode root = doc.fnXmlNewRootNode(QStringLiteral("REPORT"), QStringLiteral("urn:a&b"));
    TXmlNodeAttrs attrs{{QStringLiteral("a"), QStringLiteral("x<y")}, {QStringLiteral("b"), QStringLiteral("€")}};
    doc.fnXmlNewChildNodeA(root, QStringLiteral("SYSTEM"), attrs);
    const QByteArray expected = saved(doc);
    EXPECT_EQ(streamed([&](TXmlStreamWriter& w) { w.writeNode(doc.rootNode()); }, QStringLiteral("yes")), expected);
    // Begun from the document and continued by the stream.
    TXmlSaveDoc more(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    TXmlNode r = more.fnXmlNewRootNode(QStringLiteral("REPORT"), QString());
    more.fnXmlNewChildBottomNode(r, QStringLiteral("A"), QStringLiteral("1"), QString(), QString());
    const QByteArray begun = streamed([&](TXmlStreamWriter& w) {
        // startNode opens the document's root together with its existing child A, and the stream
        // then adds B. The result must equal the document once B is added to it.
        w.startNode(more.rootNode());
        w.leaf(QStringLiteral("B"), QStringLiteral("2"));
        w.endElement();
    });
    // B is added to the document only after streaming, so the stream's copy of the root carried
    // just A.
    more.fnXmlNewChildBottomNode(r, QStringLiteral("B"), QStringLiteral("2"), QString(), QString());
    EXPECT_EQ(begun, saved(more));
    TXmlSaveDoc empty(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    empty.fnXmlNewRootNode(QStringLiteral("REPORT"), QString());
    // A childless root opened by startNode and closed at once must match the document's empty
    // root.
    EXPECT_EQ(streamed([&](TXmlStreamWriter& w) {
                  w.startNode(empty.rootNode());
                  w.endElement();
              }),
              saved(empty));
}

TEST_F(XmlStreamWriterTest, RefusesWhatTheDocumentRefusesWithTheSameText)
{
    // Three refusals: a control character in a value, a name starting with a digit, and a name
    // containing €.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("V"), QStringLiteral("a\x01z")},
        {QStringLiteral("1V"), QStringLiteral("a")},
        {QStringLiteral("V€"), QStringLiteral("a")},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name.toStdString());
        QString expected, actual;
        try {
            TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
            doc.fnXmlNewChildBottomNode(doc.fnXmlNewRootNode(QStringLiteral("R"), QString()), name, value, QString(),
                                        QString());
        } catch (const EXmlWriterError& e) {
            expected = e.text();
        }
        try {
            TXmlStreamWriter w(dir.file(QStringLiteral("x.xml")), QStringLiteral("1.0"), QStringLiteral("Shift_JIS"),
                               QString());
            w.startElement(QStringLiteral("R"));
            w.leaf(name, value);
        } catch (const EXmlWriterError& e) {
            actual = e.text();
        }
        // expected must be non-empty, so a document writer that accepted the input cannot pass by
        // matching an empty text.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(actual, expected);
    }
    // Neither writer may leave a file behind after refusing; the stream writer was never
    // committed.
    EXPECT_TRUE(files().isEmpty());
}

// A row with every kind of value a schedule holds: numbers and marks held in the row,
// texts, names cut and filled, and what falls back to a text (a long rate, special
// characters).
void fillRow(TScheduleRow& row)
{
    // Sizes the row to 30 columns. Columns 21 to 29 take the first nine entries of kValues as
    // plain texts.
    row.reset(30);
    row.setAscii(0, "2");
    row.setAscii(1, "(21)+(22)");
    row.setAscii(2, "A&B");
    // The smallest int64 must come out in full as a decimal.
    row.setDecimal(3, std::numeric_limits<std::int64_t>::min());
    // A default Currency gives an empty text through setAmount, but 0 through setAmountZero in
    // column 6.
    row.setAmount(4, Currency());
    row.setAmount(5, Currency::fromUnits(1234567));
    row.setAmountZero(6, Currency());
    row.setRate(7, 0.167);
    // 1e30 falls back to a text: the exact digits of the double followed by three decimals.
    row.setRate(8, 1e30);
    // An integer and a count of decimals: 6552 with 5 gives 0.06552, and the smallest int64 with
    // 18 gives -9.223372036854775808.
    row.setScaledRate(9, 6552, 5);
    row.setScaledRate(10, std::numeric_limits<std::int64_t>::min(), 18);
    row.setText(11, QStringLiteral("平成"));
    row.setText(12, QString());
    row.setPadded(13, QStringLiteral("器具備品"), 16);
    row.setPadded(14, QStringLiteral("本社事務所の応接セット一式（第二会議室）"), 16);
    row.setPadded(15, QStringLiteral("a😀b"), 16);
    row.setPadded(16, QString(), 16);
    row.setPadded(17, QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y"), 16);
    row.setPadded(18, QStringLiteral("A&B<c>\"d\"'e' 1€"), 16);
    // copy repeats a column's value: 19 takes the padded name from 13, and 20 takes the amount
    // from 5.
    row.copy(19, 13);
    row.copy(20, 5);
    for (int c = 21; c < 30; ++c)
        row.setText(c, kValues[c - 21]);
}

TEST_F(XmlStreamWriterTest, RowOfLeavesHasTheBytesOfOneLeafPerValue)
{
    const QString longName = QStringLiteral("LEAF_WITH_A_NAME_LONGER_THAN_THE_ROOM_OF_ONE_TAG_");
    for (const QChar point : {QLatin1Char('.'), QLatin1Char(',')}) {
        SCOPED_TRACE(QString(point).toStdString());
        rtl::FormatSettings& settings = rtl::formatSettings();
        const QChar before = settings.decimalSeparator;
        // The separator is changed only while the row is filled and restored before any check. The
        // rate text still shows the separator in force when the rate was set.
        settings.decimalSeparator = point;
        TScheduleRow row;
        fillRow(row);
        settings.decimalSeparator = before;
        EXPECT_EQ(row.text(7), QStringLiteral("0") + point + QStringLiteral("167"));
        // The last name is either short or as long as longName, so leaves is checked with names of
        // both sizes.
        for (const QString& last : {QStringLiteral("L29"), longName}) {
            QStringList names;
            for (int c = 0; c < 29; ++c)
                names << QStringLiteral("L%1").arg(c);
            names << last;
            const QByteArray expected = streamed([&](TXmlStreamWriter& w) {
                w.startElement(QStringLiteral("R"));
                for (int c = 0; c < row.size(); ++c)
                    w.leaf(names[c], row.text(c));
                w.endElement();
            });
            EXPECT_EQ(streamed([&](TXmlStreamWriter& w) {
                          w.startElement(QStringLiteral("R"));
                          // leafNames prepares all names once, and leaves writes one leaf per
                          // column. The bytes must equal leaf called per column with row.text.
                          w.leaves(w.leafNames(names), row);
                          w.endElement();
                      }),
                      expected);
        }
    }
}

TEST_F(XmlStreamWriterTest, RowValuesAreTheTextsOfTheirFormats)
{
    TScheduleRow row;
    fillRow(row);
    const QStringList texts = row.toStringList();
    ASSERT_EQ(texts.size(), 30);
    const char* held[] = {"2", "(21)+(22)", "A&B", "-9223372036854775808", "", "1234567", "0", "0.167"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(texts[c], QString::fromLatin1(held[c])) << c;
    EXPECT_EQ(texts[8], QStringLiteral("1000000000000000019884624838656.000"));
    EXPECT_EQ(texts[9], QStringLiteral("0.06552"));
    EXPECT_EQ(texts[10], QStringLiteral("-9.223372036854775808"));
    EXPECT_EQ(texts[11], QStringLiteral("平成"));
    EXPECT_EQ(texts[12], QString());
    // Names as fnPadRightWidth cuts and fills them.
    EXPECT_EQ(texts[13], fnPadRightWidth(QStringLiteral("器具備品"), 16, false));
    EXPECT_EQ(texts[14], fnPadRightWidth(QStringLiteral("本社事務所の応接セット一式（第二会議室）"), 16, false));
    EXPECT_EQ(texts[15], fnPadRightWidth(QStringLiteral("a😀b"), 16, false));
    // An empty name pads to 16 spaces.
    EXPECT_EQ(texts[16], QString(16, QLatin1Char(' ')));
    EXPECT_EQ(texts[17], fnPadRightWidth(QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y"), 16, false));
    EXPECT_EQ(texts[19], texts[13]);
    EXPECT_EQ(texts[20], texts[5]);
}

TEST_F(XmlStreamWriterTest, RowValueTheFileCannotCarryIsRefusedAsItsLeafIs)
{
    // A control character must be refused with the same text whether the value was set as text or
    // as a padded name, and whether it is written by leaf or by leaves.
    for (const bool padded : {false, true}) {
        TScheduleRow row(2);
        row.setAscii(0, "1");
        const QString value = QStringLiteral("机") + QChar(0x01);
        if (padded)
            row.setPadded(1, value, 16);
        else
            row.setText(1, value);
        QString expected, actual;
        try {
            streamed([&](TXmlStreamWriter& w) {
                w.startElement(QStringLiteral("R"));
                w.leaf(QStringLiteral("A"), row.text(0));
                w.leaf(QStringLiteral("B"), row.text(1));
            });
        } catch (const EXmlWriterError& e) {
            expected = e.text();
        }
        try {
            streamed([&](TXmlStreamWriter& w) {
                w.startElement(QStringLiteral("R"));
                w.leaves(w.leafNames({QStringLiteral("A"), QStringLiteral("B")}), row);
            });
        } catch (const EXmlWriterError& e) {
            actual = e.text();
        }
        // A non-empty expected text proves that leaf refused the value, so the comparison is not
        // between two empty texts.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(actual, expected) << padded;
    }
}

// Enough records for several chunks of the stream.
void writeManyRecords(TXmlStreamWriter& w, int records)
{
    // The name is prepared once outside the loop. Each record holds twenty leaves of Japanese
    // text, so 5000 records reach several megabytes.
    const TXmlStreamWriter::Name leaf = w.name(QStringLiteral("LEAF"));
    // R is not closed here. The commit test closes it; the others leave it open.
    w.startElement(QStringLiteral("R"));
    for (int i = 0; i < records; ++i) {
        w.startElement(QStringLiteral("REC"));
        w.attribute(QStringLiteral("line"), QString::number(i + 1));
        for (int c = 0; c < 20; ++c)
            w.leaf(leaf, QStringLiteral("資産%1").arg(i));
        w.endElement();
    }
}

TEST_F(XmlStreamWriterTest, WriterLeftWithoutCommitLeavesNoFileAndKeepsTheEarlierOne)
{
    const QString target = dir.file(QStringLiteral("out.xml"));
    testkit::writeBytes(target, "an earlier export");
    {
        // The writer goes out of scope at the end of this block without commit.
        TXmlStreamWriter w(target, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        writeManyRecords(w, 5000); // several megabytes: chunks have gone to the temporary file
        EXPECT_EQ(testkit::readBytes(target), QByteArray("an earlier export")) << "not replaced while writing";
    }
    EXPECT_EQ(testkit::readBytes(target), QByteArray("an earlier export"));
    // Only out.xml remains with its earlier content, so nothing written in the block is left in
    // the folder.
    EXPECT_EQ(files(), QStringList{QStringLiteral("out.xml")});
}

TEST_F(XmlStreamWriterTest, CommitReplacesTheEarlierFileWithTheWholeDocument)
{
    const QString target = dir.file(QStringLiteral("out.xml"));
    testkit::writeBytes(target, "an earlier export");
    TXmlStreamWriter w(target, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    writeManyRecords(w, 5000);
    w.endElement();
    w.commit();
    const QByteArray bytes = testkit::readBytes(target);
    // The file starts with a declaration that has no standalone attribute, and ends with a newline
    // after the root.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<R><REC line=\"1\"><LEAF>"));
    EXPECT_TRUE(bytes.endsWith("</LEAF></REC></R>\n"));
    EXPECT_EQ(bytes.count("<REC "), 5000);
    EXPECT_EQ(files(), QStringList{QStringLiteral("out.xml")});
    // The earlier file, let go after the rename by a thread of its own, is held no longer.
    platform::waitForReleasedFiles();
    // openFiles lists the files the process still holds; none of them may have a name starting
    // with the target path.
    for (const QString& file : testkit::openFiles())
        EXPECT_FALSE(file.startsWith(target)) << file.toStdString();
}

TEST_F(XmlStreamWriterTest, MissingFolderFailsAtTheFirstChunkOrAtCommit)
{
    const QString target = dir.file(QStringLiteral("nowhere/out.xml"));
    {
        TXmlStreamWriter w(target, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        // 5000 records exceed one chunk, so the missing folder makes the write itself fail. The
        // small document below fails only at commit.
        EXPECT_THROW(writeManyRecords(w, 5000), EXmlWriterError);
    }
    TXmlStreamWriter small(target, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    small.startElement(QStringLiteral("R"));
    small.endElement();
    EXPECT_THROW(small.commit(), EXmlWriterError);
    // Neither failure creates the missing folder.
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("nowhere"))).exists());
}

} // namespace
