#include "app/XmlStreamWriter.h"
#include "app/XmlWriter.h"

#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The stream writer must give the bytes of the document writer: each case writes the same
// content through both and compares the files.
class XmlStreamWriterTest : public ::testing::Test {
protected:
    QByteArray saved(TXmlSaveDoc& doc)
    {
        const QString path = dir.file(QStringLiteral("doc.xml"));
        doc.pcXmlSaveToFile(path);
        return testkit::readBytes(path);
    }
    QByteArray streamed(const std::function<void(TXmlStreamWriter&)>& write, const QString& standalone = QString())
    {
        const QString path = dir.file(QStringLiteral("stream.xml"));
        TXmlStreamWriter w(path, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), standalone);
        write(w);
        w.commit();
        return testkit::readBytes(path);
    }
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
    for (const QString& v : kValues) {
        SCOPED_TRACE(v.toStdString());
        TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        TXmlNode root = doc.fnXmlNewRootNode(QStringLiteral("R"), QString());
        TXmlNode rec = doc.fnXmlNewChildNode(root, QStringLiteral("REC"), QStringLiteral("line"), v);
        doc.fnXmlNewChildBottomNode(rec, QStringLiteral("V"), v, QString(), QString());
        doc.fnXmlNewChildBottomNode(rec, QStringLiteral("資産"), v, QString(), QString());
        doc.fnXmlNewChildNode(root, QStringLiteral("E"), QString(), QString());
        const QByteArray expected = saved(doc);
        EXPECT_EQ(streamed([&](TXmlStreamWriter& w) {
                      w.startElement(QStringLiteral("R"));
                      w.startElement(QStringLiteral("REC"));
                      w.attribute(QStringLiteral("line"), v);
                      w.leaf(QStringLiteral("V"), v);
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
        w.startNode(more.rootNode());
        w.leaf(QStringLiteral("B"), QStringLiteral("2"));
        w.endElement();
    });
    more.fnXmlNewChildBottomNode(r, QStringLiteral("B"), QStringLiteral("2"), QString(), QString());
    EXPECT_EQ(begun, saved(more));
    TXmlSaveDoc empty(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    empty.fnXmlNewRootNode(QStringLiteral("REPORT"), QString());
    EXPECT_EQ(streamed([&](TXmlStreamWriter& w) {
                  w.startNode(empty.rootNode());
                  w.endElement();
              }),
              saved(empty));
}

TEST_F(XmlStreamWriterTest, RefusesWhatTheDocumentRefusesWithTheSameText)
{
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
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(actual, expected);
    }
    EXPECT_TRUE(files().isEmpty());
}

// Enough records for several chunks of the stream.
void writeManyRecords(TXmlStreamWriter& w, int records)
{
    const TXmlStreamWriter::Name leaf = w.name(QStringLiteral("LEAF"));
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
        TXmlStreamWriter w(target, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        writeManyRecords(w, 5000); // several megabytes: chunks have gone to the temporary file
        EXPECT_EQ(testkit::readBytes(target), QByteArray("an earlier export")) << "not replaced while writing";
    }
    EXPECT_EQ(testkit::readBytes(target), QByteArray("an earlier export"));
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
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<R><REC line=\"1\"><LEAF>"));
    EXPECT_TRUE(bytes.endsWith("</LEAF></REC></R>\n"));
    EXPECT_EQ(bytes.count("<REC "), 5000);
    EXPECT_EQ(files(), QStringList{QStringLiteral("out.xml")});
}

TEST_F(XmlStreamWriterTest, MissingFolderFailsAtTheFirstChunkOrAtCommit)
{
    const QString target = dir.file(QStringLiteral("nowhere/out.xml"));
    {
        TXmlStreamWriter w(target, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        EXPECT_THROW(writeManyRecords(w, 5000), EXmlWriterError);
    }
    TXmlStreamWriter small(target, QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    small.startElement(QStringLiteral("R"));
    small.endElement();
    EXPECT_THROW(small.commit(), EXmlWriterError);
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("nowhere"))).exists());
}

} // namespace
