#pragma once

// The print data file in one place: the header block the writer puts first, the rules by
// which readers take a command line apart (";" appended, double quotes removed, the command
// word upper-cased, the field cursor, numbers), where pages end, and how texts are made safe
// for a field. Data and form files are UTF-8 with CR LF line ends; readers also take
// Shift_JIS (common/EncodingDetection.h).

#include "print/PrintRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>

// "*TARVELLO*", U+25A1 and 60 asterisks (71 characters).
extern const QString kPrintDataOpeningBanner;
// 61 asterisks and "TARVELLO*" (70 characters).
extern const QString kPrintDataClosingBanner;
inline const QString kPrintDataSettingLine = QStringLiteral("*[SETTING]");
// Readers recognise a print data file by the first 10 characters of its first line.
inline const QString kPrintDataMark = QStringLiteral("*TARVELLO*");
inline const QString kPrintDataLineEnd = QStringLiteral("\r\n");

// The 23 settings of the header, in the order they are written.
struct TPrintDataHeader {
    QString Path; // folder of the data file, without a trailing delimiter
    QString Version = PrintDataVersion;
    QDate Date; // the date of writing
    QString Title;
    QString FormFile;
    int PaperSize = 9;
    int OutputPaper = 9;
    int Orientation = 0;
    int TopMargin = 0;
    int LeftMargin = 0;
    int FormTopMargin = 0;
    int FormLeftMargin = 0;
    TColor NetColor1 = 0;
    TColor NetColor2 = 0;
    TColor UserColor1 = 0;
    TColor UserColor2 = 0;
    bool FormPrint = false;
    int Copies = 1;
    bool PageNoSwitch = false;
    int PageNoLeft = 0;
    int PageNoTop = 0;
    int PageNoAlignment = 0;
    QString PageNoFormat;
};

// The 26 header lines (banners included), without line ends. A CR or LF inside a value is
// written as a space, so that a title or path can never start a line of its own.
QStringList PrintDataHeaderLines(const TPrintDataHeader& Header);
// The same as the file holds them: UTF-8, each line ending with CR LF.
QByteArray PrintDataHeaderBytes(const TPrintDataHeader& Header);

// A colour as the header writes it: "$" and at least six upper-case hexadecimal digits of
// the 32-bit value (eight for a system colour).
QString PrintDataColorText(TColor Color);
// A header value: the text as it stands, CR LF, CR and LF each becoming one space.
QString PrintDataHeaderValue(const QString& Text);
// The text of a single-line command field: every ";" becomes ":" and line breaks become a
// space, as the header value. TAB stays (it separates the rows of a multi-row text).
QString EscapeCommandText(const QString& Text);

// Whether a text (a file name, say) can stand whole in a field of a command line and read
// back the same: it holds no ";" (the field separator), no double quote (readers drop them)
// and no line break. Such a text cannot be written into a field at all, only refused.
bool FitsCommandField(const QString& Text);

// Reading rules. A line that does not end in ";" gets one; then every double quote goes.
QString NormalizeCommandLine(const QString& Line);
// The command word of a (normalised) line: the text before its first ";", upper-cased.
QString CommandWord(const QString& Line);
// A number field as the platform's integer conversion reads it: an optional sign and decimal
// digits, or hexadecimal digits after "$" (or "0x"); anything else, an empty field included,
// gives Default.
int FieldToInt(const QString& Field, int Default = 0);
// Whether a line ends a page, read as the interpreter reads every line: normalised, its command
// word is "E" ("E;", a bare "E", "e;" and "\"E\";" all end a page; "E ;" and "END;" do not).
// Every reader of page ends asks this one question.
bool IsPageEndLine(const QString& Line);

// Walks the ";"-separated fields of one line. FirstField starts over and gives the command
// word upper-cased; NextField gives the text up to the next ";" and moves past it; at the end
// of the line it gives empty texts. A field that no ";" ends (a line that was not normalised)
// is given whole and marks MissingDelimiter, for the reader to report.
class TFieldCursor {
public:
    explicit TFieldCursor(const QString& Line) : m_line(Line) {}

    QString FirstField();
    QString NextField();
    int NextInt(int Default = 0) { return FieldToInt(NextField(), Default); }
    bool AtEnd() const { return m_pos >= m_line.size(); }
    bool MissingDelimiter() const { return m_missing; }

private:
    QString m_line;
    qsizetype m_pos = 0;
    bool m_missing = false;
};
