// The XML writer of the export: documents built in memory and written whole.
#include "app/core/XmlWriter.h"

#include "app/core/XmlText.h"

#include <QFileInfo>
#include <QSaveFile>

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <mutex>

namespace {

// Views the bytes of b as libxml2's character type without copying; the pointer lives only as long
// as b, so with a temporary such as name.toUtf8() it may be used only within that one expression.
const xmlChar* xc(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }

QString fromXml(const xmlChar* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); }

using xmltext::checkName;
using xmltext::Piece;
using xmltext::pieces;

// Appends the pieces of a converted value as children of an element or an attribute:
// text nodes hold the text as character data (the document escapes it when it saves),
// character references are written as "&#N;".
void appendPieces(xmlDocPtr doc, xmlNodePtr parent, const std::vector<Piece>& ps)
{
    // Pieces are appended in order, so text and references keep their places in the value; a piece
    // with charRef 65 becomes the node "&#65;", the code point in decimal.
    for (const Piece& p : ps) {
        xmlNodePtr child = nullptr;
        if (p.charRef) {
            const QByteArray ref = "&#" + QByteArray::number(static_cast<uint>(p.charRef)) + ";";
            child = xmlNewCharRef(doc, xc(ref));
        } else {
            const QByteArray utf8 = p.text.toUtf8();
            child = xmlNewDocTextLen(doc, xc(utf8), static_cast<int>(utf8.size()));
        }
        // A node that could not be made or attached is freed here, since no tree holds it, and the
        // failure is reported as memory exhaustion.
        if (!child || !xmlAddChild(parent, child)) {
            xmlFreeNode(child);
            throw std::bad_alloc();
        }
    }
}

} // namespace

// The alias goes in once per process however many threads or documents call this, after the parser
// has been initialised.
void pcXmlInitShiftJis()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlAddEncodingAlias("CP932", "Shift_JIS");
    });
}

EXmlWriterError::EXmlWriterError(const QString& text, int systemError)
    : platform::Error(text), m_systemError(systemError)
{
}

// m_cp932 is set for "Shift_JIS" in any case ("shift_jis" too). Standalone "yes" in any case gives
// 1, any other non-empty text 0, and an empty one keeps libxml2's default. A failed xmlNewDoc
// throws before the object exists, so the destructor never sees a null document.
TXmlSaveDoc::TXmlSaveDoc(const QString& Ver, const QString& Encoding, const QString& Standalone)
    : m_encoding(Encoding), m_cp932(Encoding.compare(QLatin1String("Shift_JIS"), Qt::CaseInsensitive) == 0)
{
    pcXmlInitShiftJis();
    xmlDoc = xmlNewDoc(xc(Ver.toUtf8()));
    if (!xmlDoc)
        throw std::bad_alloc();
    if (!Standalone.isEmpty())
        xmlDoc->standalone = Standalone.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

TXmlSaveDoc::~TXmlSaveDoc() { xmlFreeDoc(xmlDoc); }

QString TXmlSaveDoc::fnXmlConvKinsokuWord(const QString& Text)
{
    // Most names and values hold none of the five characters.
    bool plain = true;
    // The scan hands back the caller's string when none of the five is found, sparing the five
    // replace passes.
    for (const QChar ch : Text)
        if (ch == QLatin1Char('&') || ch == QLatin1Char('<') || ch == QLatin1Char('>') || ch == QLatin1Char('"') ||
            ch == QLatin1Char('\'')) {
            plain = false;
            break;
        }
    if (plain)
        return Text;
    // The ampersand goes first so that the "&" of entities added after it is not escaped again:
    // "a<b&c" becomes "a&lt;b&amp;c", whereas with "<" first it would end as "a&amp;lt;b&amp;c".
    QString s = Text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    s.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return s;
}

TXmlNode TXmlSaveDoc::rootNode() const { return xmlDocGetRootElement(xmlDoc); }

// A null pNode stands for the document element; before fnXmlNewRootNode has set one, the call
// fails with the operation's name in the message.
TXmlNode TXmlSaveDoc::parentOrRoot(TXmlNode pNode, const char* operation) const
{
    if (pNode)
        return pNode;
    xmlNodePtr root = xmlDocGetRootElement(xmlDoc);
    if (!root)
        throw EXmlWriterError(QStringLiteral("%1: the document has no root element yet").arg(QLatin1String(operation)));
    return root;
}

// Only element names that passed checkName are remembered, so a refused name is checked, and
// refused, again on each later call; the name must already be converted.
TXmlNode TXmlSaveDoc::appendElement(TXmlNode parent, const QString& convertedName)
{
    if (!m_checkedNames.contains(convertedName)) {
        checkName(convertedName, m_cp932, "element");
        m_checkedNames.insert(convertedName);
    }
    xmlNodePtr node = xmlNewDocNode(xmlDoc, nullptr, xc(convertedName.toUtf8()), nullptr);
    if (!node)
        throw std::bad_alloc();
    if (!xmlAddChild(parent, node)) {
        xmlFreeNode(node);
        throw std::bad_alloc();
    }
    return node;
}

void TXmlSaveDoc::setText(TXmlNode node, const QString& convertedText)
{
    // The pieces are made before anything is removed, so a value that pieces refuses throws while
    // the element still holds its old text.
    const std::vector<Piece> ps = pieces(convertedText, m_cp932, "text");
    // Replace what the element held as text; child elements stay.
    for (xmlNodePtr c = node->children; c;) {
        xmlNodePtr next = c->next;
        // The character references appendPieces makes are entity-reference nodes, so both kinds
        // go; element and other children keep their places.
        if (c->type == XML_TEXT_NODE || c->type == XML_ENTITY_REF_NODE) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
    appendPieces(xmlDoc, node, ps);
}

void TXmlSaveDoc::setAttribute(TXmlNode node, const QString& convertedName, const QString& convertedValue)
{
    // Name and value are checked before the old attribute goes, so a refused one leaves the node
    // as it was; attribute names are checked on every call, outside the cache. A replaced
    // attribute is created anew, after the node's other attributes.
    checkName(convertedName, m_cp932, "attribute");
    const std::vector<Piece> ps = pieces(convertedValue, m_cp932, "attribute value");
    const QByteArray name = convertedName.toUtf8();
    if (xmlAttrPtr old = xmlHasProp(node, xc(name)))
        xmlRemoveProp(old);
    xmlAttrPtr attr = xmlNewProp(node, xc(name), nullptr);
    if (!attr)
        throw std::bad_alloc();
    appendPieces(xmlDoc, reinterpret_cast<xmlNodePtr>(attr), ps);
}

TXmlNode TXmlSaveDoc::fnXmlNewRootNode(const QString& NodeText, const QString& Value)
{
    const QString name = fnXmlConvKinsokuWord(NodeText);
    const QString ns = fnXmlConvKinsokuWord(Value);
    checkName(name, m_cp932, "element");
    xmlNodePtr root = xmlNewDocNode(xmlDoc, nullptr, xc(name.toUtf8()), nullptr);
    if (!root)
        throw std::bad_alloc();
    if (!ns.isEmpty()) {
        // pieces runs here only to check the namespace text and its result is dropped; the URI
        // becomes a default namespace declaration, without a prefix.
        pieces(ns, m_cp932, "namespace");
        xmlNsPtr n = xmlNewNs(root, xc(ns.toUtf8()), nullptr);
        if (!n) {
            xmlFreeNode(root);
            throw std::bad_alloc();
        }
        xmlSetNs(root, n);
    }
    // Setting a root again replaces the earlier one, which is freed with all its children, so
    // nodes taken from it must not be used afterwards.
    if (xmlNodePtr old = xmlDocSetRootElement(xmlDoc, root))
        xmlFreeNode(old);
    return root;
}

TXmlNode TXmlSaveDoc::fnXmlNewChildNode(TXmlNode pNode, const QString& NodeText, const QString& Attr,
                                        const QString& Value)
{
    const QString name = fnXmlConvKinsokuWord(NodeText);
    const QString attr = fnXmlConvKinsokuWord(Attr);
    const QString value = fnXmlConvKinsokuWord(Value);
    xmlNodePtr node = appendElement(parentOrRoot(pNode, "fnXmlNewChildNode"), name);
    if (!attr.isEmpty())
        setAttribute(node, attr, value);
    return node;
}

TXmlNode TXmlSaveDoc::fnXmlNewChildBottomNode(TXmlNode pNode, const QString& NodeText, const QString& Value,
                                              const QString& Attr, const QString& AttrValue)
{
    if (!pNode)
        throw EXmlWriterError(QStringLiteral("fnXmlNewChildBottomNode: no parent node for \"%1\"").arg(NodeText));
    const QString name = fnXmlConvKinsokuWord(NodeText);
    const QString value = fnXmlConvKinsokuWord(Value);
    const QString attr = fnXmlConvKinsokuWord(Attr);
    const QString attrValue = fnXmlConvKinsokuWord(AttrValue);
    xmlNodePtr node = appendElement(pNode, name);
    setText(node, value);
    if (!attr.isEmpty())
        setAttribute(node, attr, attrValue);
    return nullptr;
}

TXmlNode TXmlSaveDoc::fnXmlNodeValueChange(TXmlNode pNode, const QString& NodeText, const QString& Value,
                                           const QString& Attr, const QString& AttrValue)
{
    if (!pNode)
        throw EXmlWriterError(QStringLiteral("fnXmlNodeValueChange: no parent node for \"%1\"").arg(NodeText));
    const QString value = fnXmlConvKinsokuWord(Value);
    const QString attr = fnXmlConvKinsokuWord(Attr);
    const QString attrValue = fnXmlConvKinsokuWord(AttrValue);
    // NodeText goes in unconverted because fnXmlGetNode converts it itself; converting it here too
    // would look for the name escaped twice.
    xmlNodePtr child = fnXmlGetNode(pNode, NodeText);
    if (!child)
        throw EXmlWriterError(
            QStringLiteral("fnXmlNodeValueChange: \"%1\" has no child \"%2\"").arg(fromXml(pNode->name), NodeText));
    if (!value.isEmpty())
        setText(child, value);
    if (!attr.isEmpty())
        setAttribute(child, attr, attrValue);
    return nullptr;
}

TXmlNode TXmlSaveDoc::fnXmlNewChildNodeA(TXmlNode pNode, const QString& NodeText, TXmlNodeAttrs& XmlNodeAttrs)
{
    const QString name = fnXmlConvKinsokuWord(NodeText);
    xmlNodePtr node = appendElement(parentOrRoot(pNode, "fnXmlNewChildNodeA"), name);
    // Each entry is overwritten with its converted texts, so passing the same array to a second
    // call converts it again: "&" becomes "&amp;" the first time and "&amp;amp;" the second.
    for (TXmlNodeAttr& a : XmlNodeAttrs) {
        a.Attr = fnXmlConvKinsokuWord(a.Attr);
        a.Value = fnXmlConvKinsokuWord(a.Value);
        if (!a.Attr.isEmpty())
            setAttribute(node, a.Attr, a.Value);
    }
    return node;
}

TXmlNode TXmlSaveDoc::fnXmlNewChildBottomNodeA(TXmlNode pNode, const QString& NodeText, TXmlNodeAttrs& XmlNodeAttrs,
                                               const QString& Value)
{
    if (!pNode)
        throw EXmlWriterError(QStringLiteral("fnXmlNewChildBottomNodeA: no parent node for \"%1\"").arg(NodeText));
    const QString name = fnXmlConvKinsokuWord(NodeText);
    const QString value = fnXmlConvKinsokuWord(Value);
    xmlNodePtr node = appendElement(pNode, name);
    setText(node, value);
    for (TXmlNodeAttr& a : XmlNodeAttrs) {
        a.Attr = fnXmlConvKinsokuWord(a.Attr);
        a.Value = fnXmlConvKinsokuWord(a.Value);
        if (!a.Attr.isEmpty())
            setAttribute(node, a.Attr, a.Value);
    }
    return nullptr;
}

TXmlNode TXmlSaveDoc::fnXmlGetNode(TXmlNode pNode, const QString& NodeText)
{
    const QByteArray name = fnXmlConvKinsokuWord(NodeText).toUtf8();
    xmlNodePtr parent = parentOrRoot(pNode, "fnXmlGetNode");
    // Only direct element children are searched, the first match wins, and names compare as exact
    // UTF-8 bytes: case counts and namespaces play no part.
    for (xmlNodePtr c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, xc(name)))
            return c;
    return nullptr;
}

QByteArray TXmlSaveDoc::saveToBytes() const
{
    pcXmlInitShiftJis();
    xmlChar* mem = nullptr;
    int size = 0;
    // Format 0 writes no indentation or line breaks; an encoding libxml2 cannot write leaves mem
    // null and is reported with its name.
    xmlDocDumpFormatMemoryEnc(xmlDoc, &mem, &size, m_encoding.toUtf8().constData(), 0);
    if (!mem)
        throw EXmlWriterError(
            QStringLiteral("the document could not be written in the encoding \"%1\"").arg(m_encoding));
    QByteArray bytes(reinterpret_cast<const char*>(mem), size);
    xmlFree(mem);
    return bytes;
}

void TXmlSaveDoc::pcXmlSaveToFile(const QString& Text)
{
    // The document is encoded before the file is opened, so an encoding failure throws without
    // touching the target.
    const QByteArray bytes = saveToBytes();
    QSaveFile file(Text);
    if (!file.open(QIODevice::WriteOnly))
        throw EXmlWriterError(QStringLiteral("\"%1\" cannot be created: %2").arg(Text, file.errorString()));
    // A short write or a failed commit throws; QSaveFile then discards its temporary file on
    // destruction, leaving any earlier file at the path as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EXmlWriterError(QStringLiteral("\"%1\" cannot be written: %2").arg(Text, file.errorString()));
}
