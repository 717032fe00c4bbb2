#pragma once

// The XML file written element by element in the file's order.

#include "app/core/XmlWriter.h"

#include "platform/ReplacedFile.h"
#include "platform/WriteBehind.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class QSaveFile;
class TScheduleRow;

// Writes an XML file element by element, in the order of the file, without holding the
// document: what a record needs is converted, escaped and encoded as it is written, and
// the bytes go to the file in chunks. The bytes are exactly those TXmlSaveDoc saves for
// the same calls: the writer's entity conversion (fnXmlConvKinsokuWord) and then the
// document's escaping, characters that code page 932 cannot hold exactly as numeric
// character references, no layout whitespace, an element without content as "<X/>", and a
// line feed after the declaration and after the document element. Only the encoding
// "Shift_JIS" (code page 932) is written.
//
// The file is safe to replace: the bytes go to a temporary file in the target's folder
// that commit() renames over the target when the document is complete. A writer destroyed
// without commit() (an error on the way) removes its temporary file and leaves an earlier
// file untouched. The temporary file is created only when the first chunk is full, so a
// small document touches the folder only at commit(). The chunks written are handed to the
// disk as they add up, so that the sync of commit() waits for the last of them only.
class TXmlStreamWriter {
public:
    // An element name converted, checked and encoded once, for the names a document
    // writes on every record.
    struct Name {
        QByteArray start; // "<X"
        QByteArray open;  // "<X>"
        QByteArray close; // "</X>"
        QByteArray empty; // "<X/>"
    };

    // Writes the declaration (version, encoding, standalone only when not empty) into the
    // first chunk. An encoding other than "Shift_JIS" raises EXmlWriterError.
    TXmlStreamWriter(const QString& FileName, const QString& Ver, const QString& Encoding, const QString& Standalone);
    ~TXmlStreamWriter();
    TXmlStreamWriter(const TXmlStreamWriter&) = delete;
    TXmlStreamWriter& operator=(const TXmlStreamWriter&) = delete;

    const QString& fileName() const { return m_fileName; }

    Name name(const QString& NodeText);

    // The leaves of a record element, named once (converted, checked, encoded) and laid
    // out so that each tag is copied with one move of a fixed size.
    class LeafNames {
    public:
        int size() const { return static_cast<int>(m_names.size()); }

    private:
        friend class TXmlStreamWriter;
        static constexpr std::size_t kSlot = 48;
        struct Tags {
            char open[kSlot];
            char close[kSlot];
            char empty[kSlot];
            std::uint8_t openSize, closeSize, emptySize;
        };
        std::vector<Name> m_names;
        std::vector<Tags> m_tags; // empty when a tag is longer than a slot
    };
    LeafNames leafNames(const QStringList& NodeTexts);

    // A new element as the last child of the open element (the document element when
    // none is open). Its start tag stays open for attributes until content follows.
    void startElement(const QString& NodeText);
    void startElement(const Name& NodeName);
    // An attribute of the element just started (before any content); nothing is written
    // when the converted Attr is empty.
    void attribute(const QString& Attr, const QString& Value);
    // Closes the innermost open element.
    void endElement();
    // A leaf element with the text Value (fnXmlNewChildBottomNode without attribute).
    void leaf(const QString& NodeText, const QString& Value);
    void leaf(const Name& NodeName, const QString& Value);
    // A leaf per value of the row, named in order by Names: the bytes of leaf() for each
    // value's text, written straight from the row.
    void leaves(const LeafNames& Names, const TScheduleRow& Row);
    // An attribute whose value is an integer (its plain decimal text).
    void attribute(const QString& Attr, std::int64_t Value);

    // Writes an element of a TXmlSaveDoc with everything under it.
    void writeNode(TXmlNode node);
    // Writes an element of a TXmlSaveDoc with what it holds so far and leaves it open for
    // more children (closed by endElement()).
    void startNode(TXmlNode node);

    // Ends the document (every element must be closed) and renames the temporary file
    // over the target. A file that cannot be created or written raises EXmlWriterError.
    void commit();

private:
    void closeStartTag();
    void beginChild();
    void appendStartTag(TXmlNode node);
    void appendNode(TXmlNode node);
    static void appendStartTagTo(QByteArray& out, TXmlNode node);
    static void appendNodeTo(QByteArray& out, TXmlNode node);
    // The bytes not yet in the file. Room asked for is written into straight and counts
    // only when used() says how far it was written.
    class Bytes {
    public:
        void reserve(std::size_t capacity);
        std::size_t size() const { return m_size; }
        const char* data() const { return m_data.get(); }
        void clear() { m_size = 0; }
        char* room(std::size_t bytes)
        {
            if (m_capacity - m_size < bytes)
                reserve(m_size + bytes + m_size / 2);
            return m_data.get() + m_size;
        }
        void used(char* end) { m_size = static_cast<std::size_t>(end - m_data.get()); }
        void append(const char* bytes, std::size_t size)
        {
            char* o = room(size);
            std::memcpy(o, bytes, size);
            m_size += size;
        }
        Bytes& operator+=(char c)
        {
            *room(1) = c;
            ++m_size;
            return *this;
        }
        Bytes& operator+=(const char* text)
        {
            append(text, std::strlen(text));
            return *this;
        }

    private:
        std::unique_ptr<char[]> m_data;
        std::size_t m_size = 0;
        std::size_t m_capacity = 0;
    };

    const QByteArray& attributeName(const QString& Attr);
    void put(const QByteArray& bytes) { m_buf.append(bytes.constData(), static_cast<std::size_t>(bytes.size())); }
    void flushIfFull();
    void flush();

    QString m_fileName;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<platform::ReplacedFile> m_replaced; // the file the commit replaces
    Bytes m_buf;                                        // the bytes not yet in the file
    platform::WriteBehind m_writeBehind;
    std::vector<QByteArray> m_open; // the end tags of the open elements, innermost last
    bool m_startTagOpen = false;
    bool m_rootWritten = false;
    QHash<QString, Name> m_names;
    QHash<QString, QByteArray> m_attrNames; // as given: converted, checked, encoded; empty when none
};
