// The XML file written element by element in the file's order.
#include "app/core/XmlStreamWriter.h"

#include "app/core/ExportFormats.h"
#include "app/core/ScheduleRow.h"
#include "app/core/XmlText.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <libxml/tree.h>

#include <stdexcept>

namespace {

// Bytes collected before they go to the file.
constexpr qsizetype kChunk = 256 * 1024;

// libxml2 holds its strings as UTF-8, hence fromUtf8.
QString fromXml(const xmlChar* s) { return QString::fromUtf8(reinterpret_cast<const char*>(s)); }

// A declaration value in quotes, as libxml2 writes it: double quotes, single quotes when
// the value holds a double quote, and "&quot;" when it holds both.
QByteArray quoted(const QString& value)
{
    QByteArray out;
    // E.g. 1.0 gives "1.0", a value holding only double quotes is put in single quotes, and one
    // holding both kinds gets its double quotes as &quot;.
    if (!value.contains(QLatin1Char('"'))) {
        out += '"';
        xmltext::appendCp932(out, value);
        out += '"';
    } else if (!value.contains(QLatin1Char('\''))) {
        out += '\'';
        xmltext::appendCp932(out, value);
        out += '\'';
    } else {
        out += '"';
        QString v = value;
        v.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        xmltext::appendCp932(out, v);
        out += '"';
    }
    return out;
}

// A value that goes to the file as it is: printable ASCII without the characters that
// the conversion or the escaping changes.
bool isVerbatim(const QString& value)
{
    for (const QChar ch : value) {
        const char16_t c = ch.unicode();
        // Unlike the row's test, backslash and tilde pass here; anything else outside printable
        // ASCII or among the escaped characters goes through the conversion.
        if (c < 0x20 || c > 0x7E || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'')
            return false;
    }
    return true;
}

QByteArray qualifiedName(const xmlNode* node)
{
    QByteArray out;
    // A namespaced node is written "prefix:name"; a namespace without a prefix gives the bare
    // name.
    if (node->ns && node->ns->prefix) {
        xmltext::appendCp932(out, fromXml(node->ns->prefix));
        out += ':';
    }
    xmltext::appendCp932(out, fromXml(node->name));
    return out;
}

} // namespace

TXmlStreamWriter::TXmlStreamWriter(const QString& FileName, const QString& Ver, const QString& Encoding,
                                   const QString& Standalone)
    : m_fileName(FileName)
{
    // Only Shift_JIS, in any letter case, is accepted, since every text is encoded with
    // appendCp932; another name raises EXmlWriterError before anything is buffered.
    if (Encoding.compare(QLatin1String("Shift_JIS"), Qt::CaseInsensitive) != 0)
        throw EXmlWriterError(QStringLiteral("the document could not be written in the encoding \"%1\"").arg(Encoding));
    // The extra 64 KiB leaves room for writes that carry the buffer past kChunk before flushIfFull
    // runs; nothing reaches the disk until the first flush creates the file.
    m_buf.reserve(kChunk + 64 * 1024);
    m_buf += "<?xml version=";
    put(quoted(Ver));
    m_buf += " encoding=";
    put(quoted(Encoding));
    // An empty Standalone omits the attribute; any value other than "yes" is written as "no".
    if (!Standalone.isEmpty())
        m_buf += Standalone.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ? " standalone=\"yes\""
                                                                                    : " standalone=\"no\"";
    m_buf += "?>\n";
}

TXmlStreamWriter::~TXmlStreamWriter() = default; // an uncommitted QSaveFile removes its temporary file

TXmlStreamWriter::Name TXmlStreamWriter::name(const QString& NodeText)
{
    // Names are cached by their raw text, so conversion, the name check and the encoding happen
    // once per distinct name.
    const auto it = m_names.constFind(NodeText);
    if (it != m_names.constEnd())
        return *it;
    const QString converted = TXmlSaveDoc::fnXmlConvKinsokuWord(NodeText);
    xmltext::checkName(converted, true, "element");
    QByteArray encoded;
    xmltext::appendCp932(encoded, converted);
    // The four forms are the start without '>' (attributes may follow), the open tag, the close
    // tag and the empty element: for "A", "<A", "<A>", "</A>" and "<A/>".
    Name n{"<" + encoded, "<" + encoded + ">", "</" + encoded + ">", "<" + encoded + "/>"};
    m_names.insert(NodeText, n);
    return n;
}

void TXmlStreamWriter::closeStartTag()
{
    // A start tag stays open after startElement so attributes can be added; the first child, leaf
    // or node closes it with '>'.
    if (m_startTagOpen) {
        m_buf += '>';
        m_startTagOpen = false;
    }
}

void TXmlStreamWriter::beginChild()
{
    // At depth zero a second element would make a second root, which XML does not allow.
    if (m_open.empty()) {
        if (m_rootWritten)
            throw EXmlWriterError(QStringLiteral("the document already has its root element"));
        m_rootWritten = true;
    }
    closeStartTag();
}

void TXmlStreamWriter::startElement(const QString& NodeText) { startElement(name(NodeText)); }

void TXmlStreamWriter::startElement(const Name& NodeName)
{
    beginChild();
    put(NodeName.start);
    m_startTagOpen = true;
    // m_open is a stack of close tags; endElement pops the innermost.
    m_open.push_back(NodeName.close);
}

const QByteArray& TXmlStreamWriter::attributeName(const QString& Attr)
{
    if (!m_startTagOpen)
        throw std::logic_error("an attribute after the content of its element");
    // The names are few and come again on every record: each is converted and checked once.
    auto it = m_attrNames.constFind(Attr);
    if (it == m_attrNames.constEnd()) {
        const QString attr = TXmlSaveDoc::fnXmlConvKinsokuWord(Attr);
        QByteArray encoded;
        // A name converted to nothing is cached as empty bytes, and both attribute() overloads
        // then drop the attribute.
        if (!attr.isEmpty()) {
            xmltext::checkName(attr, true, "attribute");
            xmltext::appendCp932(encoded, attr);
        }
        it = m_attrNames.insert(Attr, encoded);
    }
    return *it;
}

void TXmlStreamWriter::attribute(const QString& Attr, const QString& Value)
{
    const QByteArray& name = attributeName(Attr);
    if (name.isEmpty())
        return;
    m_buf += ' ';
    put(name);
    m_buf += "=\"";
    // The verbatim path copies each character as one byte, which is also its CP932 byte.
    if (isVerbatim(Value)) {
        // A record's number: neither the conversion nor the escaping changes it.
        for (const QChar ch : Value)
            m_buf += static_cast<char>(ch.unicode());
    } else {
        QByteArray value;
        // Otherwise the value is converted, split into pieces and escaped for a double-quoted
        // attribute.
        xmltext::appendAttrValue(value,
                                 xmltext::pieces(TXmlSaveDoc::fnXmlConvKinsokuWord(Value), true, "attribute value"));
        put(value);
    }
    m_buf += '"';
}

void TXmlStreamWriter::attribute(const QString& Attr, std::int64_t Value)
{
    const QByteArray& name = attributeName(Attr);
    if (name.isEmpty())
        return;
    m_buf += ' ';
    put(name);
    m_buf += "=\"";
    // Room for the longest decimal plus the closing quote; used() cuts the buffer to where the
    // digits and quote end.
    char* o = m_buf.room(kExportDecimalRoom + 1);
    o += fnExportDecimalChars(o, Value);
    *o++ = '"';
    m_buf.used(o);
}

void TXmlStreamWriter::endElement()
{
    if (m_open.empty())
        throw std::logic_error("endElement without an open element");
    // An element with no content since its start is closed as "<x/>"; otherwise its stored close
    // tag is written.
    if (m_startTagOpen) {
        m_buf += "/>";
        m_startTagOpen = false;
    } else {
        put(m_open.back());
    }
    m_open.pop_back();
    // A newline follows the root's end, and the buffer goes to the file once it holds at least
    // kChunk bytes.
    if (m_open.empty())
        m_buf += '\n';
    flushIfFull();
}

void TXmlStreamWriter::leaf(const QString& NodeText, const QString& Value) { leaf(name(NodeText), Value); }

void TXmlStreamWriter::leaf(const Name& NodeName, const QString& Value)
{
    if (m_open.empty())
        throw EXmlWriterError(QStringLiteral("a leaf needs a parent element"));
    closeStartTag();
    // An empty value gives the empty-element form, e.g. "<A/>", with no text between tags.
    if (Value.isEmpty()) {
        put(NodeName.empty);
        return;
    }
    // The tags and the value in one piece of room, cut to what was written.
    const auto openSize = static_cast<std::size_t>(NodeName.open.size());
    const auto closeSize = static_cast<std::size_t>(NodeName.close.size());
    // The room is sized for the largest conversion of Value, so the tags and the text are written
    // by pointer with no further checks.
    char* o = m_buf.room(openSize + xmltext::convertedCharDataRoom(Value) + closeSize);
    std::memcpy(o, NodeName.open.constData(), openSize);
    o = xmltext::writeConvertedCharData(o + openSize, Value);
    std::memcpy(o, NodeName.close.constData(), closeSize);
    m_buf.used(o + closeSize);
}

TXmlStreamWriter::LeafNames TXmlStreamWriter::leafNames(const QStringList& NodeTexts)
{
    LeafNames out;
    out.m_names.reserve(static_cast<std::size_t>(NodeTexts.size()));
    bool fits = true;
    for (const QString& text : NodeTexts) {
        out.m_names.push_back(name(text));
        const Name& n = out.m_names.back();
        // The slot path needs all three tag forms of every name to fit in kSlot bytes; one name
        // that does not leaves m_tags empty for the whole set.
        fits = fits && n.open.size() <= qsizetype{LeafNames::kSlot} && n.close.size() <= qsizetype{LeafNames::kSlot} &&
               n.empty.size() <= qsizetype{LeafNames::kSlot};
    }
    if (!fits)
        return out;
    out.m_tags.resize(out.m_names.size());
    for (std::size_t i = 0; i < out.m_names.size(); ++i) {
        const Name& n = out.m_names[i];
        LeafNames::Tags& t = out.m_tags[i];
        // Zeroed so the bytes after each tag are defined when the whole slot is copied.
        std::memset(&t, 0, sizeof t);
        std::memcpy(t.open, n.open.constData(), static_cast<std::size_t>(n.open.size()));
        std::memcpy(t.close, n.close.constData(), static_cast<std::size_t>(n.close.size()));
        std::memcpy(t.empty, n.empty.constData(), static_cast<std::size_t>(n.empty.size()));
        t.openSize = static_cast<std::uint8_t>(n.open.size());
        t.closeSize = static_cast<std::uint8_t>(n.close.size());
        t.emptySize = static_cast<std::uint8_t>(n.empty.size());
    }
    return out;
}

void TXmlStreamWriter::leaves(const LeafNames& Names, const TScheduleRow& Row)
{
    if (Row.size() != Names.size())
        throw std::logic_error("a row does not match its leaf names");
    // Without slots each value goes through text() and leaf(), which build a QString per value.
    if (Names.m_tags.empty()) {
        // Names beyond a slot: one leaf at a time.
        for (int c = 0; c < Row.size(); ++c)
            leaf(Names.m_names[static_cast<std::size_t>(c)], Row.text(c));
        return;
    }
    if (m_open.empty())
        throw EXmlWriterError(QStringLiteral("a leaf needs a parent element"));
    closeStartTag();
    constexpr std::size_t kSlot = LeafNames::kSlot;
    constexpr std::size_t kInline = TScheduleRow::kInline;
    // Every tag and every value held in the row is copied whole, slot and all, and the
    // next write starts where its bytes end; a text takes ten bytes a unit at most.
    const auto columns = static_cast<std::size_t>(Row.size());
    // Per column an open and a close slot plus kInline for a held value, ten bytes per text unit
    // and one slot more: 3 columns with one 5-unit text need 3 * (2 * kSlot + 24) + 50 + kSlot
    // bytes.
    char* o = m_buf.room(columns * (2 * kSlot + kInline) + Row.textUnitsTotal() * 10 + kSlot);
    for (int c = 0; c < Row.size(); ++c) {
        const LeafNames::Tags& t = Names.m_tags[static_cast<std::size_t>(c)];
        switch (Row.kind(c)) {
        case TScheduleRow::Kind::Empty:
            // The whole slot is copied, but the pointer moves only by the tag's length, and
            // continue skips the close tag.
            std::memcpy(o, t.empty, kSlot);
            o += t.emptySize;
            continue;
        case TScheduleRow::Kind::Ascii:
            std::memcpy(o, t.open, kSlot);
            o += t.openSize;
            // kInline bytes are read, as the row allows, but the pointer advances only by the
            // value's size.
            std::memcpy(o, Row.asciiBytes(c), kInline);
            o += Row.asciiSize(c);
            break;
        case TScheduleRow::Kind::Text:
            std::memcpy(o, t.open, kSlot);
            o += t.openSize;
            // Only textUnits of the stored text are converted, followed by textSpaces spaces, as
            // setPadded left them.
            o = xmltext::writeConvertedCharData(o, Row.textOf(c), Row.textUnits(c), Row.textSpaces(c));
            break;
        }
        std::memcpy(o, t.close, kSlot);
        o += t.closeSize;
    }
    // used() sets the buffer's end at the last real byte, so the surplus of the slot and inline
    // copies is not kept.
    m_buf.used(o);
}

void TXmlStreamWriter::appendStartTag(TXmlNode node)
{
    QByteArray out;
    appendStartTagTo(out, node);
    put(out);
}

void TXmlStreamWriter::appendStartTagTo(QByteArray& out, TXmlNode node)
{
    out += '<';
    out += qualifiedName(node);
    for (const xmlNs* ns = node->nsDef; ns; ns = ns->next) {
        if (ns->type != XML_NAMESPACE_DECL || !ns->href)
            continue;
        // The xml prefix is bound without a declaration in XML namespaces, so none is written for
        // it.
        if (ns->prefix && xmlStrEqual(ns->prefix, reinterpret_cast<const xmlChar*>("xml")))
            continue;
        out += " xmlns";
        if (ns->prefix) {
            out += ':';
            xmltext::appendCp932(out, fromXml(ns->prefix));
        }
        out += '=';
        out += quoted(fromXml(ns->href));
    }
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        out += ' ';
        if (a->ns && a->ns->prefix) {
            xmltext::appendCp932(out, fromXml(a->ns->prefix));
            out += ':';
        }
        xmltext::appendCp932(out, fromXml(a->name));
        out += "=\"";
        // An attribute's value is the list of its children: text is escaped for the attribute, an
        // entity reference is written back as &name;, and other kinds add nothing.
        for (const xmlNode* c = a->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE) {
                xmltext::appendAttrValue(out, fromXml(c->content));
            } else if (c->type == XML_ENTITY_REF_NODE) {
                out += '&';
                xmltext::appendCp932(out, fromXml(c->name));
                out += ';';
            }
        }
        out += '"';
    }
}

void TXmlStreamWriter::appendNode(TXmlNode node)
{
    QByteArray out;
    appendNodeTo(out, node);
    put(out);
    flushIfFull();
}

void TXmlStreamWriter::appendNodeTo(QByteArray& out, TXmlNode node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
        appendStartTagTo(out, node);
        // An element without children becomes "<x/>"; otherwise its children are written
        // recursively between the tags.
        if (!node->children) {
            out += "/>";
        } else {
            out += '>';
            for (xmlNode* c = node->children; c; c = c->next)
                appendNodeTo(out, c);
            out += "</" + qualifiedName(node) + '>';
        }
        break;
    case XML_TEXT_NODE:
        if (node->content)
            xmltext::appendCharData(out, fromXml(node->content));
        break;
    case XML_ENTITY_REF_NODE:
        out += '&';
        xmltext::appendCp932(out, fromXml(node->name));
        out += ';';
        break;
    // Comments, processing instructions and every other kind raise std::logic_error.
    default: throw std::logic_error("a node kind the document writer does not make");
    }
}

void TXmlStreamWriter::writeNode(TXmlNode node)
{
    if (!node)
        throw EXmlWriterError(QStringLiteral("writeNode: no node"));
    // beginChild closes the parent's start tag, or marks the root when nothing is open; a node at
    // top level is followed by a newline.
    beginChild();
    appendNode(node);
    if (m_open.empty())
        m_buf += '\n';
}

void TXmlStreamWriter::startNode(TXmlNode node)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        throw EXmlWriterError(QStringLiteral("startNode: no element"));
    beginChild();
    appendStartTag(node);
    // The element stays open: its children are written now, more content may follow, and
    // endElement writes the close tag pushed here.
    m_open.push_back("</" + qualifiedName(node) + '>');
    // With no children the start tag stays open, so attributes can still be added.
    m_startTagOpen = true;
    for (xmlNode* c = node->children; c; c = c->next) {
        closeStartTag();
        appendNode(c);
    }
}

void TXmlStreamWriter::flushIfFull()
{
    if (m_buf.size() >= static_cast<std::size_t>(kChunk))
        flush();
}

void TXmlStreamWriter::flush()
{
    // The system's error number is taken at once: it says why (a full disk, a read-only or
    // missing folder) where the file's error text may not.
    errno = 0;
    // The QSaveFile is made on the first flush; it writes to a temporary file that commit()
    // renames over m_fileName.
    if (!m_file) {
        auto file = std::make_unique<QSaveFile>(m_fileName);
        // Unbuffered: each chunk goes to the file at once and a short write (a full disk)
        // is seen here. Through the file's own buffer a short write at the end went
        // unnoticed and a cut-off file was renamed over the target as if complete.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const int err = errno;
            throw EXmlWriterError(QStringLiteral("\"%1\" cannot be created: %2").arg(m_fileName, file->errorString()),
                                  err);
        }
        m_file = std::move(file);
        m_replaced = std::make_unique<platform::ReplacedFile>(m_fileName);
        m_replaced->dropCacheInBackground();
    }
    const auto size = static_cast<qint64>(m_buf.size());
    // Any count short of the whole buffer throws, with errno read before any other call can change
    // it.
    if (m_file->write(m_buf.data(), size) != size) {
        const int err = errno;
        throw EXmlWriterError(QStringLiteral("\"%1\" cannot be written: %2").arg(m_fileName, m_file->errorString()),
                              err);
    }
    m_buf.clear(); // keeps its room
    m_writeBehind.written(m_file->handle(), size);
}

void TXmlStreamWriter::Bytes::reserve(std::size_t capacity)
{
    // Only grows; the current bytes are copied over and the rest of the new block is left
    // uninitialised.
    if (capacity <= m_capacity)
        return;
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_size > 0)
        std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_capacity = capacity;
}

void TXmlStreamWriter::commit()
{
    // Every element must be closed first; flush also creates the file when the whole document
    // fitted in the buffer.
    if (!m_open.empty())
        throw std::logic_error("the document still has open elements");
    flush();
    errno = 0;
    // commit() renames the temporary file over the target; on failure the error number and the
    // file's text are reported.
    if (!m_file->commit()) {
        const int err = errno;
        throw EXmlWriterError(QStringLiteral("\"%1\" cannot be written: %2").arg(m_fileName, m_file->errorString()),
                              err);
    }
    // The file this one replaced is let go by a thread of its own: freeing a large file is
    // most of a rename's time.
    m_replaced->releaseInBackground();
    // Reset after commit, so the destructor finds no uncommitted file to remove.
    m_file.reset();
}
