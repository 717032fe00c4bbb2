// The reader of the operator file (records, fields and their checks), shared by the
// operators list's restore and the tests that feed it any text.
#include "data/OperatorFile.h"

#include "common/ProcessValues.h"
#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "data/MojiBunkatu.h"
#include "data/UserList.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace operatorfile {

namespace {

// Field AIndex of a line as an integer; a ConvertError when it is none (a missing field
// is the empty text, which is none either).
int numberField(const TMojiBunkatu& ALine, int AIndex)
{
    int v = 0;
    const QString text = ALine.ItemGetter(AIndex);
    if (!rtl::tryStrToInt(text, v))
        throw rtl::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

// Whether a record ends inside a quoted field. A quote opens a quoted field only at the
// start of a field, and two quotes inside one stand for one, as the splitter reads them.
bool endsInQuotes(const QString& ARecord)
{
    bool quoted = false;
    bool fieldStart = true;
    for (qsizetype k = 0; k < ARecord.size(); ++k) {
        const QChar c = ARecord[k];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (k + 1 < ARecord.size() && ARecord[k + 1] == QLatin1Char('"'))
                    ++k;
                else
                    quoted = false;
            }
            continue;
        }
        quoted = fieldStart && c == QLatin1Char('"');
        fieldStart = c == QLatin1Char(',');
    }
    return quoted;
}

// The records of the file's text. A line of a type with text fields (1, 20, 3, 4) that
// ends inside quotes goes on with the next lines, as long as these do not begin like a
// record. Other lines, and files without such texts, are read line by line.
QStringList splitRecords(const QString& AText)
{
    static const QRegularExpression textTypes(QStringLiteral("^(1|20|3|4),"));
    static const QRegularExpression recordStart(QStringLiteral("^(1|2|20|3|4),"));
    QStringList lines = AText.split(QLatin1Char('\n'));
    // A line end after the last line adds no empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    auto take = [&](qsizetype k, QString& AEnd) {
        QString line = lines[k];
        AEnd = QStringLiteral("\n");
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
            AEnd = QStringLiteral("\r\n");
        }
        return line;
    };
    QStringList out;
    for (qsizetype k = 0; k < lines.size();) {
        QString end;
        QString record = take(k++, end);
        if (textTypes.match(record).hasMatch()) {
            while (k < lines.size() && endsInQuotes(record) && !recordStart.match(lines[k]).hasMatch()) {
                QString nextEnd;
                record += end + take(k++, nextEnd);
                end = nextEnd;
            }
        }
        out << record;
    }
    return out;
}

} // namespace

QStringList records(const QByteArray& ABytes)
{
    const auto encoding = QStringConverter::encodingForData(ABytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    QString text = decoder.decode(ABytes);
    if (text.startsWith(BomChar))
        text.remove(0, 1);
    return splitRecords(text);
}

std::vector<Row> read(const QByteArray& ABytes, int AGroupID, int AOpCode, std::vector<Row>* ARowsBefore)
{
    std::vector<Row> own;
    std::vector<Row>& rows = ARowsBefore ? *ARowsBefore : own;
    rows.clear();
    const int first = fnOperatorNumber(AGroupID, 10);
    const int last = fnOperatorNumber(AGroupID, 9999);
    TMojiBunkatu line;
    line.setDelimiter(QLatin1Char(','));
    for (const QString& text : records(ABytes)) {
        line.Execute(text);
        if (line.ItemCount() < 1)
            continue;
        int type = 0;
        if (!rtl::tryStrToInt(line.ItemGetter(0), type))
            type = 0;
        switch (type) {
        case 1: rows.emplace_back(LevelName{numberField(line, 1), line.ItemGetter(2)}); break;
        case 2: rows.emplace_back(MenuRight{numberField(line, 1), numberField(line, 2), numberField(line, 3)}); break;
        case 3: {
            // The file holds the operators of every group; only the restoring group's are
            // read, so another group's operators are never copied into it.
            if (numberField(line, 1) != AGroupID || numberField(line, 2) == AOpCode)
                break;
            Operator o;
            o.OpCode = numberField(line, 2);
            o.OpName = line.ItemGetter(3);
            o.JobLevel = numberField(line, 4);
            o.Pasword = line.ItemGetter(5);
            o.DataPas = line.ItemGetter(6);
            o.Jimusho = numberField(line, 7);
            o.Okiniiri = numberField(line, 8);
            o.Kansa = numberField(line, 9);
            rows.emplace_back(o);
            break;
        }
        case 4: {
            Settings s;
            s.OpCode = numberField(line, 1);
            // Group 0 has no numbers of its own to tell the restoring operator's line by.
            if (AGroupID == 0)
                throw rtl::InvalidOpError(QStringLiteral("Division by zero"));
            // Settings of another group's operators are neither written into this group's
            // rows nor taken for the restoring operator's own.
            if (s.OpCode < first || s.OpCode > last)
                break;
            for (int k = 3; k <= 37; ++k)
                s.Values[static_cast<std::size_t>(k)] = numberField(line, k);
            if (!rtl::tryStrToInt(line.ItemGetter(39), s.RowHeaderColor))
                s.RowHeaderColor = kDefaultRowHeaderColor;
            s.FontName = line.ItemGetter(2);
            s.SSTR = line.ItemGetter(38);
            s.Own = s.OpCode % fnOperatorNumber(AGroupID, 0) == AOpCode;
            rows.emplace_back(s);
            break;
        }
        case 20: {
            ProcessRight p;
            p.ProcId = line.ItemGetter(2);
            p.Option = line.ItemGetter(3);
            // Screens that were renamed or retired since the file was written.
            if (p.ProcId == QLatin1String("BrMBHokukuJigyo") || p.ProcId == QLatin1String("BrMBHokukuZaisan") ||
                p.ProcId == QLatin1String("BrMBHokukuKansa"))
                break;
            if (p.ProcId == QLatin1String("BrAoYosanKihonRule") && p.Option == QLatin1String("SyoriType=1"))
                p.ProcId = QStringLiteral("BrHensaiYoteihyo");
            p.LevelNo = numberField(line, 1);
            rows.emplace_back(p);
            break;
        }
        default: break;
        }
    }
    return rows;
}

namespace {

QString quoted(const QString& AText)
{
    QString text = AText;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// The lines are joined field by field, never through chained QString::arg: a name or a
// password holding "%1" would take the place of a later field and the backup would no
// longer read back.
QString line(const LevelName& ARow)
{
    return QStringList{QStringLiteral("1"), QString::number(ARow.LevelNo), quoted(ARow.Name)}.join(QLatin1Char(','));
}

QString line(const MenuRight& ARow)
{
    return QStringList{QStringLiteral("2"), QString::number(ARow.LevelNo), QString::number(ARow.PageNo),
                       QString::number(ARow.MenuNo)}
        .join(QLatin1Char(','));
}

QString line(const ProcessRight& ARow)
{
    return QStringList{QStringLiteral("20"), QString::number(ARow.LevelNo), quoted(ARow.ProcId), quoted(ARow.Option)}
        .join(QLatin1Char(','));
}

QString line(int AGroupID, const Operator& ARow)
{
    return QStringList{QStringLiteral("3"),        QString::number(AGroupID),      QString::number(ARow.OpCode),
                       quoted(ARow.OpName),        QString::number(ARow.JobLevel), quoted(ARow.Pasword),
                       quoted(ARow.DataPas),       QString::number(ARow.Jimusho),  QString::number(ARow.Okiniiri),
                       QString::number(ARow.Kansa)}
        .join(QLatin1Char(','));
}

QString line(const Settings& ARow)
{
    QStringList fields{QStringLiteral("4"), QString::number(ARow.OpCode), quoted(ARow.FontName)};
    for (std::size_t k = 3; k <= 37; ++k)
        fields << QString::number(ARow.Values[k]);
    fields << quoted(ARow.SSTR) << QString::number(ARow.RowHeaderColor);
    return fields.join(QLatin1Char(','));
}

QByteArray bytes(const QStringList& ALines)
{
    QByteArray out("\xEF\xBB\xBF");
    for (const QString& l : ALines)
        out += l.toUtf8() + "\r\n";
    return out;
}

} // namespace operatorfile
