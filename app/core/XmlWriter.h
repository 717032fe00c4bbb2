#pragma once

// The XML writer of the export and its error.

#include "platform/Error.h"
#include <QSet>
#include <QString>

#include <stdexcept>
#include <vector>

// The small XML writer through which the export builds documents (the intermediate file's
// SYSTEM and BASIC nodes; the file itself is written by TXmlStreamWriter, XmlStreamWriter.h,
// with the bytes this document would save). It wraps one libxml2 document; every name and
// text first goes through the writer's own entity conversion (fnXmlConvKinsokuWord), and the document escapes the converted text
// once more when it is saved, so a special character of a value reaches the file escaped
// twice ("&" becomes "&amp;amp;"): the importing tax-filing application reads exactly that.
//
// The parameter names of the interface begin with an underscore followed by a capital
// letter (_NodeText, _Value); C++ reserves such names, so here they lose the underscore.

struct _xmlDoc;
struct _xmlNode;

// An element of the document; nullptr means that there is no node.
using TXmlNode = _xmlNode*;

// Tells libxml2 once per process that "Shift_JIS" means code page 932, so that the
// declaration names "Shift_JIS" while the bytes are those a Windows reader expects (and
// files labelled "Shift_JIS" are read the same way). Safe to call any number of times;
// the program calls it at start, the writer before it saves.
void pcXmlInitShiftJis();

// The writer's own errors: a name the document refuses, a character that XML cannot
// carry, a missing parent node, a file that cannot be written.
class EXmlWriterError : public platform::Error {
public:
    QString kindText() const override { return QStringLiteral(u"データ出力エラー"); }
    // systemError: the system's error number of a failed file operation (0: none known).
    explicit EXmlWriterError(const QString& text, int systemError = 0);
    int systemError() const { return m_systemError; }

private:
    int m_systemError = 0;
};

// A text that an XML file cannot carry: it holds a character XML does not allow (a control
// character). character() names it ("U+0001"); subject() says whose value it is, when the
// caller knows (an asset of the register).
class EXmlValueError : public EXmlWriterError {
public:
    EXmlValueError(const QString& text, const QString& character) : EXmlWriterError(text), m_character(character) {}
    const QString& character() const { return m_character; }
    const QString& subject() const { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }

private:
    QString m_character;
    QString m_subject;
};

struct TXmlNodeAttr {
    QString Attr;
    QString Value;
};
using TXmlNodeAttrs = std::vector<TXmlNodeAttr>;

class TXmlSaveDoc {
public:
    // The declaration's version and encoding; standalone only when not empty ("yes"/"no").
    TXmlSaveDoc(const QString& Ver, const QString& Encoding, const QString& Standalone);
    ~TXmlSaveDoc();
    TXmlSaveDoc(const TXmlSaveDoc&) = delete;
    TXmlSaveDoc& operator=(const TXmlSaveDoc&) = delete;

    // Saves the document to the file, replacing an existing one. The bytes go to a
    // temporary file in the same folder that is renamed over the target only when it is
    // complete: a failed save leaves no partial file and an earlier file untouched.
    void pcXmlSaveToFile(const QString& Text);

    // "&", "<", ">", the double quote and the apostrophe by their entities, in this order.
    static QString fnXmlConvKinsokuWord(const QString& Text);

    // The document element, in the namespace Value (empty: none).
    TXmlNode fnXmlNewRootNode(const QString& NodeText, const QString& Value);
    // A new last child of pNode (of the document element when pNode is null); the
    // attribute is set only when Attr is not empty.
    TXmlNode fnXmlNewChildNode(TXmlNode pNode, const QString& NodeText, const QString& Attr, const QString& Value);
    // A leaf with the text Value under pNode (required); always returns nullptr.
    TXmlNode fnXmlNewChildBottomNode(TXmlNode pNode, const QString& NodeText, const QString& Value, const QString& Attr,
                                     const QString& AttrValue);
    // Changes the first child of pNode named NodeText: its text when Value is not empty,
    // its attribute when Attr is not empty. The child must exist. Always returns nullptr.
    TXmlNode fnXmlNodeValueChange(TXmlNode pNode, const QString& NodeText, const QString& Value, const QString& Attr,
                                  const QString& AttrValue);
    // As fnXmlNewChildNode with several attributes; each entry's texts are converted and
    // stored back into the caller's array; an entry whose converted Attr is empty is skipped.
    TXmlNode fnXmlNewChildNodeA(TXmlNode pNode, const QString& NodeText, TXmlNodeAttrs& XmlNodeAttrs);
    TXmlNode fnXmlNewChildBottomNodeA(TXmlNode pNode, const QString& NodeText, TXmlNodeAttrs& XmlNodeAttrs,
                                      const QString& Value);
    // The first child of pNode (of the document element when null) named NodeText, or nullptr.
    TXmlNode fnXmlGetNode(TXmlNode pNode, const QString& NodeText);
    // The document element, or nullptr before fnXmlNewRootNode.
    TXmlNode rootNode() const;
    const QString& encoding() const { return m_encoding; }

private:
    // The document as it is saved: the declaration and the element tree, in the declared
    // encoding, without layout whitespace.
    QByteArray saveToBytes() const;
    TXmlNode parentOrRoot(TXmlNode pNode, const char* operation) const;
    TXmlNode appendElement(TXmlNode parent, const QString& convertedName);
    void setText(TXmlNode node, const QString& convertedText);
    void setAttribute(TXmlNode node, const QString& convertedName, const QString& convertedValue);

    _xmlDoc* xmlDoc = nullptr;
    QString m_encoding;
    bool m_cp932 = false; // the encoding is "Shift_JIS": characters are checked against code page 932
    // Element and attribute names already found valid: a document repeats a few names on
    // every record, and each check costs two conversions.
    QSet<QString> m_checkedNames;
};
