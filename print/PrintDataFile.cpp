// The print data file's header writer and reading rules.

#include "print/PrintDataFile.h"

#include "common/RtlNumbers.h"

const QString kPrintDataOpeningBanner = QStringLiteral("*TARVELLO*") + QChar(0x25A1) + QString(60, QLatin1Char('*'));
const QString kPrintDataClosingBanner = QString(61, QLatin1Char('*')) + QStringLiteral("TARVELLO*");

namespace {

QString boolText(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// CR LF is replaced first so that it gives one space: "A\r\nB" becomes "A B", where replacing the
// CR and LF one by one would give "A  B".
QString breaksToSpaces(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

} // namespace

// The 32-bit value is padded with zeros to six hexadecimal digits, and rightJustified never cuts,
// so longer values keep every digit: 0xFF gives "$0000FF", and 0x1234567 gives "$1234567".
QString PrintDataColorText(TColor Color)
{
    return QLatin1Char('$') +
           QString::number(static_cast<std::uint32_t>(Color), 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

QString PrintDataHeaderValue(const QString& Text) { return breaksToSpaces(Text); }

// Line breaks are turned into spaces before ";" becomes ":", so no field separator can remain.
QString EscapeCommandText(const QString& Text)
{
    QString t = breaksToSpaces(Text);
    t.replace(QLatin1Char(';'), QLatin1Char(':'));
    return t;
}

// The order of the settings lines follows TPrintDataHeader. Text values go through
// PrintDataHeaderValue and numbers through arg(int), so COPIES = 1 is written as "*COPIES=1".
QStringList PrintDataHeaderLines(const TPrintDataHeader& h)
{
    const auto text = [](const char* key, const QString& v) {
        return QStringLiteral("*%1=%2").arg(QLatin1String(key), PrintDataHeaderValue(v));
    };
    const auto num = [](const char* key, int v) { return QStringLiteral("*%1=%2").arg(QLatin1String(key)).arg(v); };
    QStringList out;
    // The opening banner must come first, because readers recognise the file by its first ten
    // characters.
    out << kPrintDataOpeningBanner << kPrintDataSettingLine;
    out << text("PATH", h.Path) << text("VERSION", h.Version)
        << text("DATE", h.Date.toString(QStringLiteral("yyyy/MM/dd"))) << text("TITLE", h.Title)
        << text("FORMFILE", h.FormFile) << num("PAPERSIZE", h.PaperSize) << num("OUTPUTPAPER", h.OutputPaper)
        << num("ORIENTATION", h.Orientation) << num("TOPMARGIN", h.TopMargin) << num("LEFTMARGIN", h.LeftMargin)
        << num("FORMTOPMARGIN", h.FormTopMargin) << num("FORMLEFTMARGIN", h.FormLeftMargin)
        << text("NETC1", PrintDataColorText(h.NetColor1)) << text("NETC2", PrintDataColorText(h.NetColor2))
        << text("USERC1", PrintDataColorText(h.UserColor1)) << text("USERC2", PrintDataColorText(h.UserColor2))
        << text("FORMPRINT", boolText(h.FormPrint)) << num("COPIES", h.Copies)
        << text("PAGENOSWITCH", boolText(h.PageNoSwitch)) << num("PAGENOLEFT", h.PageNoLeft)
        << num("PAGENOTOP", h.PageNoTop) << num("PAGENOALIGNMENT", h.PageNoAlignment)
        << text("PAGENOFORMAT", h.PageNoFormat);
    out << kPrintDataClosingBanner;
    return out;
}

// Each line is converted to UTF-8 on its own, so the U+25A1 of the banner takes several bytes.
QByteArray PrintDataHeaderBytes(const TPrintDataHeader& Header)
{
    QByteArray out;
    for (const QString& line : PrintDataHeaderLines(Header))
        out += (line + kPrintDataLineEnd).toUtf8();
    return out;
}

bool FitsCommandField(const QString& Text)
{
    for (const QChar c : Text)
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    return true;
}

// The ";" test runs before the quotes go, so "\"E\"" becomes "\"E\";" and then "E;".
QString NormalizeCommandLine(const QString& Line)
{
    QString t = Line;
    if (!t.endsWith(QLatin1Char(';')))
        t += QLatin1Char(';');
    t.remove(QLatin1Char('"'));
    return t;
}

QString CommandWord(const QString& Line)
{
    const qsizetype p = Line.indexOf(QLatin1Char(';'));
    return (p < 0 ? Line : Line.left(p)).toUpper();
}

int FieldToInt(const QString& Field, int Default) { return rtl::strToIntDef(Field, Default); }

bool IsPageEndLine(const QString& Line) { return CommandWord(NormalizeCommandLine(Line)) == QLatin1String("E"); }

// Resetting the position and the missing mark lets one cursor read its line again from the start.
// Only this first field is upper-cased.
QString TFieldCursor::FirstField()
{
    m_pos = 0;
    m_missing = false;
    return NextField().toUpper();
}

QString TFieldCursor::NextField()
{
    // At the end of the line an empty text comes back, and MissingDelimiter keeps its value.
    if (m_pos >= m_line.size())
        return {};
    const qsizetype p = m_line.indexOf(QLatin1Char(';'), m_pos);
    QString field;
    // With no ";" left, the rest of the line is the last field. For "T;12", FirstField gives "T"
    // and the next field gives "12" with MissingDelimiter set.
    if (p < 0) {
        field = m_line.mid(m_pos);
        m_pos = m_line.size();
        m_missing = true;
    } else {
        field = m_line.mid(m_pos, p - m_pos);
        // Moving past the ";" means a normalised line ends exactly at its size after its last
        // field. "A;;B;" yields "A", "", "B".
        m_pos = p + 1;
    }
    return field;
}
