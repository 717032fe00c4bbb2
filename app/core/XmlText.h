#pragma once

// The text rules the two XML writers share.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

// The text rules that the two XML writers (the document TXmlSaveDoc and the sequential
// TXmlStreamWriter) share: which characters a value may hold, which of them code page 932
// carries as they are and which become numeric character references, and the escaping of
// character data and attribute values in the bytes of the file. Both writers go through
// these functions, so that a value reaches the file as the same bytes whichever writes it.
namespace xmltext {

// One piece of a value: plain text, or a character written as a numeric character reference.
struct Piece {
    QString text;
    char32_t charRef = 0;
};

// True when code page 932 holds the text and gives exactly the same text back.
bool cp932HoldsExactly(const QString& text);

// Splits a (converted) value into the runs the document can take as they are and the
// characters written as numeric character references (those that code page 932 cannot hold
// exactly, when cp932). A character that XML cannot carry at all raises EXmlWriterError
// naming `what` ("text", "attribute value", "namespace").
std::vector<Piece> pieces(const QString& text, bool cp932, const char* what);

// Raises EXmlWriterError when the name is not a valid XML name (or, when cp932, code page
// 932 cannot carry it); `what` is "element" or "attribute".
void checkName(const QString& name, bool cp932, const char* what);

// Appends the text in code page 932; a character that it cannot hold is written as a
// numeric character reference "&#N;", as libxml2's output conversion does.
void appendCp932(QByteArray& out, const QString& text);

// Appends a piece list in code page 932 as character data ("&", "<", ">" and carriage
// return escaped) or as an attribute value ("&", "<", ">", the double quote, tab, line
// feed and carriage return escaped); character references as "&#N;".
void appendCharData(QByteArray& out, const std::vector<Piece>& ps);
void appendAttrValue(QByteArray& out, const std::vector<Piece>& ps);

// The same for one run of text.
void appendCharData(QByteArray& out, const QString& run);
void appendAttrValue(QByteArray& out, const QString& run);

// A value as the file holds it in character data, in one pass: the writer's entity
// conversion (fnXmlConvKinsokuWord) and the document's escaping together, so that each of
// the five special characters arrives escaped twice ("&" as "&amp;amp;"), a carriage return
// as "&#13;", the rest in code page 932 and a character it cannot hold exactly as "&#N;".
// The bytes are those of appendCharData(pieces(fnXmlConvKinsokuWord(value), true, "text"));
// a character that XML cannot carry raises the same EXmlValueError.
void appendConvertedCharData(std::string& out, const QString& value);
// The same into room the caller has made: at least convertedCharDataRoom(value) bytes from
// `out` (the longest form of a unit, "&amp;quot;" or "&#1114111;" for a pair, takes ten);
// answers the end of what was written.
inline std::size_t convertedCharDataRoom(const QString& value) { return static_cast<std::size_t>(value.size()) * 10; }
char* writeConvertedCharData(char* out, const QString& value);
// The same for the first `units` units of value followed by `spaces` spaces, the bytes of
// the value cut and filled so (room: 10 bytes a unit and one a space).
char* writeConvertedCharData(char* out, const QString& value, qsizetype units, qsizetype spaces);

} // namespace xmltext
