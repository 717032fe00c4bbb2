/*
 * Checks the saved document byte for byte against hand-worked code page 932 output, and then reads
 * it back with libxml2 to see what a conforming reader gets. Each test builds a TXmlSaveDoc, saves
 * it through the fixture into a temporary folder and compares the file's bytes. The cases cover
 * double escaping of text and attributes, characters written as numeric references, the
 * declaration, parentless children, attribute arrays, value changes, and refused values and names.
 * Save failures are checked as well: the earlier file must be kept and no temporary file left
 * behind.
 */
#include "app/core/XmlWriter.h"

#include "testkit/ReadOnlyFolder.h"
#include "testkit/TempDir.h"

#include <QDir>
#include <QFile>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every save with no standalone value starts with exactly this line, newline included, so expected
// bytes are built as kDecl plus the body.
const QByteArray kDecl = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";

// Lets ParsedDoc free the libxml2 tree with xmlFreeDoc when it goes out of scope, including when
// an ASSERT returns early.
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using ParsedDoc = std::unique_ptr<xmlDoc, DocFree>;

// Parses saved bytes the way a reader of the file does: the declaration names the encoding.
ParsedDoc parse(const QByteArray& bytes)
{
    // Called before every read, so whatever it sets up is in place before the parser meets the
    // Shift_JIS declaration.
    pcXmlInitShiftJis();
    // XML_PARSE_NONET keeps the parser off the network. A null result means the bytes did not
    // parse, and callers ASSERT on that.
    return ParsedDoc(
        xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NONET));
}

QString textOf(xmlNode* n)
{
    // xmlNodeGetContent allocates the concatenated UTF-8 text, which is copied into the QString
    // and then released with xmlFree.
    xmlChar* c = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return s;
}

QString attrOf(xmlNode* n, const char* name)
{
    xmlChar* c = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    const QString s = c ? QString::fromUtf8(reinterpret_cast<const char*>(c)) : QStringLiteral("<none>");
    xmlFree(c);
    return s;
}

xmlNode* firstElement(xmlNode* parent)
{
    // Skips text and other non-element children. Returns nullptr when the parent has no element
    // child.
    for (xmlNode* c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return c;
    return nullptr;
}

class XmlWriterTest : public ::testing::Test {
protected:
    // Every call writes the same out.xml in the fixture's folder, so each save replaces the one
    // before it.
    QByteArray save(TXmlSaveDoc& doc)
    {
        const QString path = dir.file(QStringLiteral("out.xml"));
        doc.pcXmlSaveToFile(path);
        return testkit::readBytes(path);
    }
    testkit::TempDir dir;
};

struct LeafCase {
    const char* label;
    QString value;
    QByteArray bytes;   // the leaf as it stands in the file
    QString parsedBack; // what a conforming parser reads from the file
};

// One leaf <V> under the root <R>; the expected bytes are those of code page 932 with the
// writer's conversion and the document's escaping, worked out by hand.
TEST_F(XmlWriterTest, LeafValueReachesTheFileAsTheTableSays)
{
    // The writer's conversion escapes the five special characters once, and the document escapes
    // the result again. So "A&B" is stored as "A&amp;amp;B" and a parser reads back "A&amp;B".
    // Characters outside code page 932, or whose code page mapping would read back as a different
    // character, are written as decimal references such as &#8364;. A carriage return becomes
    // &#13;, so a parser's line-end normalisation cannot turn it into a line feed.
    const LeafCase cases[] = {
        {"ampersand escaped twice", QStringLiteral("A&B"), "<V>A&amp;amp;B</V>", QStringLiteral("A&amp;B")},
        {"less and greater", QStringLiteral("<x>"), "<V>&amp;lt;x&amp;gt;</V>", QStringLiteral("&lt;x&gt;")},
        {"double quote", QStringLiteral("a\"b"), "<V>a&amp;quot;b</V>", QStringLiteral("a&quot;b")},
        {"apostrophe", QStringLiteral("a'b"), "<V>a&amp;apos;b</V>", QStringLiteral("a&apos;b")},
        {"an entity in the value is escaped too", QStringLiteral("&amp;"), "<V>&amp;amp;amp;</V>",
         QStringLiteral("&amp;amp;")},
        {"empty value: no character data", QString(), "<V/>", QString()},
        {"kanji in code page 932", QStringLiteral("株式会社"), "<V>\x8a\x94\x8e\xae\x89\xef\x8e\xd0</V>",
         QStringLiteral("株式会社")},
        {"Windows characters: fullwidth tilde, circled one, IBM kanji", QStringLiteral("～①髙"),
         "<V>\x81\x60\x87\x40\xfb\xfc</V>", QStringLiteral("～①髙")},
        {"half-width katakana and backslash", QStringLiteral("ﾃﾞｰﾀ C:\\a~b"), "<V>\xc3\xde\xb0\xc0 C:\\a~b</V>",
         QStringLiteral("ﾃﾞｰﾀ C:\\a~b")},
        {"euro sign: not in code page 932", QStringLiteral("1€"), "<V>1&#8364;</V>", QStringLiteral("1€")},
        {"emoji (surrogate pair)", QStringLiteral("a😀b"), "<V>a&#128512;b</V>", QStringLiteral("a😀b")},
        {"wave dash would come back as fullwidth tilde", QStringLiteral("〜"), "<V>&#12316;</V>", QStringLiteral("〜")},
        {"yen sign would come back as backslash", QStringLiteral("¥1"), "<V>&#165;1</V>", QStringLiteral("¥1")},
        {"carriage return survives", QStringLiteral("a\r\nb"), "<V>a&#13;\nb</V>", QStringLiteral("a\r\nb")},
        {"spaces are kept", QStringLiteral("ab  "), "<V>ab  </V>", QStringLiteral("ab  ")},
    };
    for (const LeafCase& c : cases) {
        SCOPED_TRACE(c.label);
        TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
        TXmlNode root = doc.fnXmlNewRootNode(QStringLiteral("R"), QString());
        // A leaf returns no node to hang children on, so nullptr is expected here.
        EXPECT_EQ(doc.fnXmlNewChildBottomNode(root, QStringLiteral("V"), c.value, QString(), QString()), nullptr);
        const QByteArray bytes = save(doc);
        // Children follow the root tag with no whitespace, and only one newline ends the file.
        EXPECT_EQ(bytes, kDecl + "<R>" + c.bytes + "</R>\n");
        ParsedDoc parsed = parse(bytes);
        ASSERT_TRUE(parsed);
        // The parsed text is the once-escaped form, because a parser undoes just the document's
        // escaping.
        EXPECT_EQ(textOf(firstElement(xmlDocGetRootElement(parsed.get()))), c.parsedBack);
    }
}

TEST_F(XmlWriterTest, AttributeValuesAreEscapedTwiceAndCheckedLikeText)
{
    TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    TXmlNode root = doc.fnXmlNewRootNode(QStringLiteral("R"), QString());
    // The arguments are parent, element name, attribute name and attribute value. The bottom-node
    // call below takes its text before the attribute pair.
    doc.fnXmlNewChildNode(root, QStringLiteral("A"), QStringLiteral("line"), QStringLiteral("1"));
    doc.fnXmlNewChildNode(root, QStringLiteral("B"), QStringLiteral("q"), QStringLiteral("say \"資産\" €"));
    doc.fnXmlNewChildBottomNode(root, QStringLiteral("C"), QStringLiteral("v"), QStringLiteral("k"),
                                QStringLiteral("x<y"));
    const QByteArray bytes = save(doc);
    // The euro sign becomes &#8364; inside an attribute too, and the kanji keep their two-byte
    // code page 932 form.
    EXPECT_EQ(bytes, kDecl + "<R><A line=\"1\"/>"
                             "<B q=\"say &amp;quot;\x8e\x91\x8e\x59&amp;quot; &#8364;\"/>"
                             "<C k=\"x&amp;lt;y\">v</C></R>\n");
    ParsedDoc parsed = parse(bytes);
    ASSERT_TRUE(parsed);
    xmlNode* a = firstElement(xmlDocGetRootElement(parsed.get()));
    EXPECT_EQ(attrOf(a, "line"), QStringLiteral("1"));
    EXPECT_EQ(attrOf(a->next, "q"), QStringLiteral("say &quot;資産&quot; €"));
    // Siblings are reached by next alone because the writer puts no whitespace text nodes between
    // elements.
    EXPECT_EQ(attrOf(a->next->next, "k"), QStringLiteral("x&lt;y"));
}

// A standalone attribute appears only when the third constructor argument is non-empty. A
// non-empty second argument to the root call becomes the xmlns attribute.
TEST_F(XmlWriterTest, DeclarationCarriesStandaloneOnlyWhenGiven)
{
    TXmlSaveDoc plain(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    plain.fnXmlNewRootNode(QStringLiteral("R"), QString());
    EXPECT_EQ(save(plain), kDecl + "<R/>\n");

    TXmlSaveDoc standalone(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QStringLiteral("yes"));
    standalone.fnXmlNewRootNode(QStringLiteral("R"), QStringLiteral("urn:x"));
    EXPECT_EQ(save(standalone), "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"?>\n"
                                "<R xmlns=\"urn:x\"/>\n");
}

TEST_F(XmlWriterTest, ChildNodesWithoutParentGoUnderTheRootAndEmptyAttrSetsNothing)
{
    TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    TXmlNode root = doc.fnXmlNewRootNode(QStringLiteral("REPORT"), QString());
    // A null parent puts the child under the root. An empty attribute name writes no attribute,
    // even though a value ("ignored") is given.
    TXmlNode a = doc.fnXmlNewChildNode(nullptr, QStringLiteral("A"), QString(), QStringLiteral("ignored"));
    doc.fnXmlNewChildNode(nullptr, QStringLiteral("B"), QString(), QString());
    doc.fnXmlNewChildBottomNode(a, QStringLiteral("X"), QStringLiteral("1"), QString(), QString());
    // A null parent is searched as the root. An unknown name gives nullptr instead of throwing.
    EXPECT_EQ(doc.fnXmlGetNode(nullptr, QStringLiteral("B")), doc.fnXmlGetNode(root, QStringLiteral("B")));
    EXPECT_EQ(doc.fnXmlGetNode(nullptr, QStringLiteral("A")), a);
    EXPECT_EQ(doc.fnXmlGetNode(a, QStringLiteral("NONE")), nullptr);
    // Elements appear in creation order, with X nested in A even though B was added before it.
    EXPECT_EQ(save(doc), kDecl + "<REPORT><A><X>1</X></A><B/></REPORT>\n");
}

TEST_F(XmlWriterTest, AttributeArraysAreConvertedInPlaceAndEmptyNamesSkipped)
{
    TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    TXmlNode root = doc.fnXmlNewRootNode(QStringLiteral("R"), QString());
    // The middle entry has an empty name, and the last entry has an empty value.
    TXmlNodeAttrs attrs{{QStringLiteral("a"), QStringLiteral("1&2")},
                        {QString(), QStringLiteral("<lost>")},
                        {QStringLiteral("b"), QString()}};
    doc.fnXmlNewChildNodeA(root, QStringLiteral("E"), attrs);
    EXPECT_EQ(attrs[0].Value, QStringLiteral("1&amp;2"));
    // The entry with no name is still converted in place, even though it is left out of the file.
    EXPECT_EQ(attrs[1].Value, QStringLiteral("&lt;lost&gt;"));
    TXmlNodeAttrs leafAttrs{{QStringLiteral("c"), QStringLiteral("'")}};
    doc.fnXmlNewChildBottomNodeA(root, QStringLiteral("L"), leafAttrs, QStringLiteral("t"));
    EXPECT_EQ(leafAttrs[0].Value, QStringLiteral("&apos;"));
    // An empty value is still written as b="", and the stored once-escaped values are escaped
    // again in the file.
    EXPECT_EQ(save(doc), kDecl + "<R><E a=\"1&amp;amp;2\" b=\"\"/><L c=\"&amp;apos;\">t</L></R>\n");
}

TEST_F(XmlWriterTest, ValueChangeReplacesTextAndAttributeOfTheNamedChild)
{
    TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    TXmlNode root = doc.fnXmlNewRootNode(QStringLiteral("R"), QString());
    doc.fnXmlNewChildBottomNode(root, QStringLiteral("V"), QStringLiteral("old"), QStringLiteral("k"),
                                QStringLiteral("1"));
    // Replaces V's text and sets k to 2. The second call then shows that an empty value and an
    // empty attribute name change nothing.
    doc.fnXmlNodeValueChange(root, QStringLiteral("V"), QStringLiteral("new&"), QStringLiteral("k"),
                             QStringLiteral("2"));
    // An empty value leaves the text as it is.
    doc.fnXmlNodeValueChange(root, QStringLiteral("V"), QString(), QString(), QString());
    EXPECT_EQ(save(doc), kDecl + "<R><V k=\"2\">new&amp;amp;</V></R>\n");
    // Naming a child that does not exist throws, unlike fnXmlGetNode, which returns nullptr.
    EXPECT_THROW(doc.fnXmlNodeValueChange(root, QStringLiteral("NONE"), QStringLiteral("x"), QString(), QString()),
                 EXmlWriterError);
}

TEST_F(XmlWriterTest, RefusesWhatAnXmlFileCannotCarry)
{
    TXmlSaveDoc doc(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    TXmlNode root = doc.fnXmlNewRootNode(QStringLiteral("R"), QString());
    // A control character, a lone high surrogate and U+FFFF are each refused as values.
    const QString bad[] = {QStringLiteral("a\x01z"), QString(QChar(0xD800)) + QStringLiteral("x"),
                           QString(QChar(0xFFFF))};
    for (const QString& v : bad)
        EXPECT_THROW(doc.fnXmlNewChildBottomNode(root, QStringLiteral("V"), v, QString(), QString()), EXmlWriterError);
    // Names that cannot be XML element names are refused: one starting with a digit, and one
    // containing "&".
    EXPECT_THROW(doc.fnXmlNewChildNode(root, QStringLiteral("1BAD"), QString(), QString()), EXmlWriterError);
    EXPECT_THROW(doc.fnXmlNewChildNode(root, QStringLiteral("A&B"), QString(), QString()), EXmlWriterError);
    // Unlike fnXmlNewChildNode, the leaf call does not fall back to the root when given a null
    // parent.
    EXPECT_THROW(doc.fnXmlNewChildBottomNode(nullptr, QStringLiteral("V"), QString(), QString(), QString()),
                 EXmlWriterError);
    TXmlSaveDoc empty(QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString());
    // With no root node, a null parent has nothing to fall back to, so the call throws.
    EXPECT_THROW(empty.fnXmlNewChildNode(nullptr, QStringLiteral("A"), QString(), QString()), EXmlWriterError);
}

class XmlSaveFailureTest : public XmlWriterTest {
protected:
    // Each failure test starts from a document holding only an empty root R, which saves as kDecl
    // plus "<R/>\n".
    void SetUp() override { doc.fnXmlNewRootNode(QStringLiteral("R"), QString()); }
    TXmlSaveDoc doc{QStringLiteral("1.0"), QStringLiteral("Shift_JIS"), QString()};
};

TEST_F(XmlSaveFailureTest, MissingFolderFailsWithoutCreatingAnything)
{
    const QString path = dir.file(QStringLiteral("missing/out.xml"));
    // The save does not create missing folders. It throws and leaves no file or folder behind.
    EXPECT_THROW(doc.pcXmlSaveToFile(path), EXmlWriterError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("missing"))).exists());
}

TEST_F(XmlSaveFailureTest, ReadOnlyFolderKeepsTheEarlierFileAndLeavesNoTemporaryFile)
{
    const QString sub = dir.file(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString path = sub + QStringLiteral("/out.xml");
    testkit::writeBytes(path, "earlier file");
    {
        testkit::ReadOnlyFolder ro(sub);
        // Some users cannot be stopped by a read-only folder, so the test is skipped when ro
        // reports it is not active.
        if (!ro.active())
            GTEST_SKIP() << "no way to make a folder read-only for this user";
        EXPECT_THROW(doc.pcXmlSaveToFile(path), EXmlWriterError);
    }
    // The earlier file keeps its contents, and it is the only file in the folder, so no temporary
    // file survived the failed save.
    EXPECT_EQ(testkit::readBytes(path), QByteArray("earlier file"));
    EXPECT_EQ(QDir(sub).entryList(QDir::Files), QStringList{QStringLiteral("out.xml")});
}

TEST_F(XmlSaveFailureTest, SavingReplacesAnEarlierFileAndAPlainNameGoesToTheCurrentFolder)
{
    const QString path = dir.file(QStringLiteral("out.xml"));
    // The old file is longer than the new output, so any leftover tail of the old bytes would show
    // in the comparison.
    testkit::writeBytes(path, QByteArray(5000, 'x'));
    doc.pcXmlSaveToFile(path);
    EXPECT_EQ(testkit::readBytes(path), kDecl + "<R/>\n");

    const QString old = QDir::currentPath();
    // A plain file name is resolved against the current folder. The old current folder is restored
    // before the check so later tests are unaffected.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    doc.pcXmlSaveToFile(QStringLiteral("plain.xml"));
    QDir::setCurrent(old);
    EXPECT_EQ(testkit::readBytes(dir.file(QStringLiteral("plain.xml"))), kDecl + "<R/>\n");
}

} // namespace
