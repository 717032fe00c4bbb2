// The operators list's backup and restore of the operator tables to a text file: one
// record per line, comma-separated, texts in double quotes (a quote inside written as two),
// the first field the line type: 1 level name, 2 menu right, 20 process right, 3 operator,
// 4 SYSDEF row.
#include "data/UserList.h"

#include "common/ProcessValues.h"
#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/FailureReport.h"
#include "data/MasterListFill.h"
#include "data/MojiBunkatu.h"
#include "platform/DriveTable.h"
#include "platform/OsError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>
#include <functional>

namespace {

// The SYSDEF columns of a type-4 line after OPCODE, in their order; FONTNAME and SSTR are
// texts, the others integers.
const std::array<const char*, 38> kSysdefColumns = {
    "FontName",  "FontSize",    "FontStyle",   "FontCharSet",     "ColHeaderColor", "ColHeaderGradColor1",
    "ColHeaderGradColor2",      "ClientColor", "ClientColor1",    "ClientColor2",   "TotalColor",
    "ActiveColor", "NetColor1", "NetColor2",   "PLineColor1",     "PLineColor2",    "ShowHint",
    "DicSwitch", "DicTekAuto",  "DicTorAuto",  "DicUsednt",       "DicType",        "DicNum1",
    "DicSortType", "ShowDataSentaku", "SwkLine", "KingakuPlus",   "ZeroPrint",      "SankakuPlus",
    "TEK_AUTOUP", "TOR_AUTOUP", "Reserve1",    "Reserve2",        "Reserve3",       "Reserve4",
    "Reserve5",  "SSTR",        "RowHeaderColor"};

const QString kSysdefSelect = QStringLiteral(
    "SELECT OPCODE,FontName,FontSize,FontStyle,FontCharSet,\n"
    "ColHeaderColor,ColHeaderGradColor1,ColHeaderGradColor2,ClientColor,ClientColor1,ClientColor2,TotalColor,"
    "ActiveColor,NetColor1,NetColor2,PLineColor1,PLineColor2,\n"
    "ShowHint,DicSwitch,DicTekAuto,DicTorAuto,DicUsednt,DicType,DicNum1,DicSortType,ShowDataSentaku,SwkLine,"
    "KingakuPlus,ZeroPrint,SankakuPlus,TEK_AUTOUP,TOR_AUTOUP,\n"
    "Reserve1,Reserve2,Reserve3,Reserve4,Reserve5,SSTR\n"
    ",RowHeaderColor\n"
    "FROM SYSDEF\n"
    "WHERE OPCODE>=:OPCODE1 AND OPCODE<=:OPCODE2\n"
    "ORDER BY OPCODE");

const QString kSysdefInsert = QStringLiteral(
    "INSERT INTO SYSDEF(OPCODE,FontName,FontSize,FontStyle,FontCharSet,\n"
    "ColHeaderColor,ColHeaderGradColor1,ColHeaderGradColor2,ClientColor,ClientColor1,ClientColor2,TotalColor,"
    "ActiveColor,NetColor1,NetColor2,PLineColor1,PLineColor2,\n"
    "ShowHint,DicSwitch,DicTekAuto,DicTorAuto,DicUsednt,DicType,DicNum1,DicSortType,ShowDataSentaku,SwkLine,"
    "KingakuPlus,ZeroPrint,SankakuPlus,TEK_AUTOUP,TOR_AUTOUP,\n"
    "Reserve1,Reserve2,Reserve3,Reserve4,Reserve5,SSTR\n"
    ",RowHeaderColor)\n"
    "VALUES(:OPCODE,:FontName,:FontSize,:FontStyle,:FontCharSet,\n"
    ":ColHeaderColor,:ColHeaderGradColor1,:ColHeaderGradColor2,:ClientColor,:ClientColor1,:ClientColor2,:TotalColor,"
    ":ActiveColor,:NetColor1,:NetColor2,:PLineColor1,:PLineColor2,\n"
    ":ShowHint,:DicSwitch,:DicTekAuto,:DicTorAuto,:DicUsednt,:DicType,:DicNum1,:DicSortType,:ShowDataSentaku,:SwkLine,"
    ":KingakuPlus,:ZeroPrint,:SankakuPlus,:TEK_AUTOUP,:TOR_AUTOUP,\n"
    ":Reserve1,:Reserve2,:Reserve3,:Reserve4,:Reserve5,:SSTR\n"
    ",:RowHeaderColor)");

// The row-header colour of a settings line written before the column existed.
constexpr int kDefaultRowHeaderColor = 0xDBDBDB;

// A text field: enclosed in double quotes, a quote inside written as two, which the
// splitter reads back as one; a comma inside stays inside the field. Texts without a
// quote are written as they are.
QString quoted(const QString& AText)
{
    QString text = AText;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Field AIndex of a line as an integer; a ConvertError when it is none (a missing field
// is the empty text, which is none either).
int intField(const TMojiBunkatu& ALine, int AIndex)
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

// The records of the file's text. A record is one line, unless a text field of it holds
// a line break: a line of a type with text fields (1, 20, 3, 4) that ends inside quotes
// goes on with the next lines, as long as these do not begin like a record. Other lines,
// and files without such texts, are read line by line as they always were.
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
    QStringList records;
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
        records << record;
    }
    return records;
}

// The records of a text file, its encoding taken from its byte-order mark (UTF-8 without
// one). A file that cannot be read raises platform::OsError.
QStringList loadLines(const QString& AFile)
{
    QFile file(platform::requireLocalPath(AFile));
    if (!file.open(QIODevice::ReadOnly))
        throw platform::OsError(QStringLiteral("%1: %2").arg(AFile, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::OsError(QStringLiteral("%1: %2").arg(AFile, file.errorString()));
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (text.startsWith(BomChar))
        text.remove(0, 1);
    return splitRecords(text);
}

} // namespace

bool TUserList::BackupRecored(const QString& AFile)
{
    fb::Transaction* tr = FIBSQL1.transaction();
    try {
        fb::TransactionGuard guard(*tr, fb::EndRule::Commit);
        QStringList lines;
        auto run = [this](const QString& ASql) {
            FIBSQL1.close();
            FIBSQL1.setSql(ASql);
            FIBSQL1.execQuery();
        };
        auto i = [this](const char* name) { return FIBSQL1.fieldByName(QLatin1String(name)).asInteger(); };
        auto s = [this](const char* name) { return FIBSQL1.fieldByName(QLatin1String(name)).asString(); };

        run(QStringLiteral("SELECT LEVELNO,NAME FROM LEVELNAME\nORDER BY LEVELNO"));
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            lines << QStringLiteral("1,%1,%2").arg(i("LEVELNO")).arg(quoted(s("NAME")));
        run(QStringLiteral("SELECT LEVELNO,PAGENO,MENUNO FROM JOBCONTROL\nORDER BY LEVELNO,PAGENO,MENUNO"));
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            lines << QStringLiteral("2,%1,%2,%3").arg(i("LEVELNO")).arg(i("PAGENO")).arg(i("MENUNO"));
        run(QStringLiteral("SELECT LEVELNO,PROC_ID,PROC_OPTION FROM JOBCONTROL2\nORDER BY LEVELNO,PROC_ID"));
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            lines << QStringLiteral("20,%1,%2,%3").arg(i("LEVELNO")).arg(quoted(s("PROC_ID")), quoted(s("PROC_OPTION")));
        run(QStringLiteral(
            "SELECT GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,DATAPAS,JIMUSHO,OKINIIRI,KANSA FROM OPERATOR\n"
            "WHERE OPCODE>=10\n"
            "ORDER BY OPCODE,GROUPID"));
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            lines << QStringLiteral("3,%1,%2,%3,%4,%5,%6,%7,%8,%9")
                         .arg(i("GROUPID"))
                         .arg(i("OPCODE"))
                         .arg(quoted(s("OPNAME")))
                         .arg(i("JOBLEVEL"))
                         .arg(quoted(s("PASWORD")), quoted(s("DATAPAS")))
                         .arg(i("JIMUSHO"))
                         .arg(i("OKINIIRI"))
                         .arg(i("KANSA"));
        FIBSQL1.close();
        FIBSQL1.setSql(kSysdefSelect);
        FIBSQL1.paramByName(QStringLiteral("OPCODE1")).setInteger(fnOperatorNumber(FGroupID, 10));
        FIBSQL1.paramByName(QStringLiteral("OPCODE2")).setInteger(fnOperatorNumber(FGroupID, 9999));
        FIBSQL1.execQuery();
        for (; !FIBSQL1.eof(); FIBSQL1.next()) {
            QStringList fields{QStringLiteral("4"), QString::number(i("OPCODE"))};
            for (const char* column : kSysdefColumns) {
                const bool text = qstrcmp(column, "FontName") == 0 || qstrcmp(column, "SSTR") == 0;
                fields << (text ? quoted(s(column)) : QString::number(i(column)));
            }
            lines << fields.join(QLatin1Char(','));
        }
        FIBSQL1.close();

        // The file is replaced only once it is complete.
        QSaveFile file(platform::requireLocalPath(AFile));
        if (!file.open(QIODevice::WriteOnly))
            throw platform::OsError(QStringLiteral("%1: %2").arg(AFile, file.errorString()));
        QByteArray bytes("\xEF\xBB\xBF");
        for (const QString& l : lines)
            bytes += l.toUtf8() + "\r\n";
        if (file.write(bytes) != bytes.size() || !file.commit())
            throw platform::OsError(QStringLiteral("%1: %2").arg(AFile, file.errorString()));
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        FIBSQL1.close();
        pcReportFailure(e, QStringLiteral("TUserList.BackupRecored"), QStringLiteral(u"オペレータ情報の保存に失敗しました。"));
    }
    return false;
}

bool TUserList::RestoreRecored(const QString& AFile, int AOpCode)
{
    // Read before anything changes; its error reaches the caller.
    const QStringList lines = loadLines(AFile);

    fb::Transaction* tr = FIBSQL1.transaction();
    try {
        fb::TransactionGuard guard(*tr);
        // All or nothing, in a caller's transaction as well.
        masterlist::runAllOrNothing(FIBSQL1, !guard.startedHere(), QStringLiteral("OPERATORRESTORE"), [&] {
            const int first = fnOperatorNumber(FGroupID, 10);
            const int own = fnOperatorNumber(FGroupID, AOpCode);
            auto exec = [this](const QString& ASql, const std::function<void()>& AParams) {
                FIBSQL1.close();
                FIBSQL1.setSql(ASql);
                if (AParams)
                    AParams();
                FIBSQL1.execute();
            };
            auto param = [this](const char* name) -> fb::Param& { return FIBSQL1.paramByName(QLatin1String(name)); };

            exec(QStringLiteral("DELETE FROM JOBCONTROL"), nullptr);
            exec(QStringLiteral("DELETE FROM JOBCONTROL2"), nullptr);
            exec(QStringLiteral("DELETE FROM OPERATOR\n"
                                "WHERE (GROUPID=:GROUPID) AND ((OPCODE>=10) AND (OPCODE<>:OPCODE))"),
                 [&] {
                     param("GROUPID").setInteger(FGroupID);
                     param("OPCODE").setInteger(AOpCode);
                 });
            // Only the group's own settings rows: those of the later groups are not in the
            // file and stay.
            exec(QStringLiteral("DELETE FROM SYSDEF\n"
                                "WHERE NOT (OPCODE<:OPCODE1 OR OPCODE=:OPCODE2) AND (OPCODE<=:OPCODE3)"),
                 [&] {
                     param("OPCODE1").setInteger(first);
                     param("OPCODE2").setInteger(own);
                     param("OPCODE3").setInteger(fnOperatorNumber(FGroupID, 9999));
                 });

            TMojiBunkatu line;
            line.setDelimiter(QLatin1Char(','));
            for (const QString& text : lines) {
                line.Execute(text);
                if (line.ItemCount() < 1)
                    continue;
                int type = 0;
                if (!rtl::tryStrToInt(line.ItemGetter(0), type))
                    type = 0;
                switch (type) {
                case 1:
                    exec(QStringLiteral("UPDATE LEVELNAME SET NAME=:NAME\n"
                                        "WHERE LEVELNO=:LEVELNO"),
                         [&] {
                             param("NAME").setString(line.ItemGetter(2));
                             param("LEVELNO").setInteger(intField(line, 1));
                         });
                    break;
                case 2:
                    exec(QStringLiteral("INSERT INTO JOBCONTROL(LEVELNO,PAGENO,MENUNO)\n"
                                        "VALUES(:LEVELNO,:PAGENO,:MENUNO)"),
                         [&] {
                             param("LEVELNO").setInteger(intField(line, 1));
                             param("PAGENO").setInteger(intField(line, 2));
                             param("MENUNO").setInteger(intField(line, 3));
                         });
                    break;
                case 3:
                    // The file holds the operators of every group; only the list's own group
                    // is restored, so another group's operators are never copied into it.
                    if (intField(line, 1) != FGroupID || intField(line, 2) == AOpCode)
                        break;
                    exec(QStringLiteral(
                             "INSERT INTO "
                             "OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,DATAPAS,JIMUSHO,OKINIIRI,KANSA)\n"
                             "VALUES(:GROUPID,:OPCODE,:OPNAME,:JOBLEVEL,:PASWORD,:DATAPAS,:JIMUSHO,:OKINIIRI,:KANSA)"),
                         [&] {
                             param("GROUPID").setInteger(FGroupID);
                             param("OPCODE").setInteger(intField(line, 2));
                             param("OPNAME").setString(line.ItemGetter(3));
                             param("JOBLEVEL").setInteger(intField(line, 4));
                             param("PASWORD").setString(line.ItemGetter(5));
                             param("DATAPAS").setString(line.ItemGetter(6));
                             param("JIMUSHO").setInteger(intField(line, 7));
                             param("OKINIIRI").setInteger(intField(line, 8));
                             param("KANSA").setInteger(intField(line, 9));
                         });
                    break;
                case 4: {
                    const int opcode = intField(line, 1);
                    // Group 0 has no numbers of its own to tell the restoring operator's line by.
                    if (FGroupID == 0)
                        throw rtl::InvalidOpError(QStringLiteral("Division by zero"));
                    // Settings of another group's operators are neither written into this
                    // group's rows nor taken for the restoring operator's own.
                    if (opcode < first || opcode > fnOperatorNumber(FGroupID, 9999))
                        break;
                    int values[39] = {};
                    for (int k = 3; k <= 37; ++k)
                        values[k] = intField(line, k);
                    int rowHeader = kDefaultRowHeaderColor;
                    if (!rtl::tryStrToInt(line.ItemGetter(39), rowHeader))
                        rowHeader = kDefaultRowHeaderColor;
                    const QString fontName = line.ItemGetter(2);
                    const QString sstr = line.ItemGetter(38);
                    if (opcode % fnOperatorNumber(FGroupID, 0) == AOpCode) {
                        // The restoring operator's own settings change the running ones only.
                        SystemDef.FontName = fontName;
                        SystemDef.FontSize = values[3];
                        SystemDef.FontStyle = values[4];
                        SystemDef.FontCharSet = values[5];
                        SystemDef.ColHeaderColor = values[6];
                        SystemDef.ColHeaderGradColor1 = values[7];
                        SystemDef.ColHeaderGradColor2 = values[8];
                        SystemDef.ClientColor = values[9];
                        SystemDef.ClientColor1 = values[10];
                        SystemDef.ClientColor2 = values[11];
                        SystemDef.TotalColor = values[12];
                        SystemDef.ActiveColor = values[13];
                        SystemDef.NetColor1 = values[14];
                        SystemDef.NetColor2 = values[15];
                        SystemDef.LineColor1 = values[16];
                        SystemDef.LineColor2 = values[17];
                        SystemDef.ShowHint = values[18];
                        SystemDef.DicSwitch = values[19];
                        SystemDef.DicTekAuto = values[20];
                        SystemDef.DicTorAuto = values[21];
                        SystemDef.DicUsednt = values[22];
                        SystemDef.DicType = values[23];
                        SystemDef.DicNum1 = values[24];
                        SystemDef.DicSortType = values[25];
                        SystemDef.ShowDataSentaku = values[26];
                        SystemDef.SwkLine = values[27];
                        SystemDef.KingakuPlus = values[28];
                        SystemDef.ZeroPrint = values[29];
                        SystemDef.SankakuPlus = values[30];
                        SystemDef.DicTekAutoAdd = values[31];
                        SystemDef.DicTorAutoAdd = values[32];
                        SystemDef.ZeigakuSanko = values[33];
                        SystemDef.FusainoBuKaiPage = values[34];
                        SystemDef.SwkTorokuKakunin = values[35];
                        SystemDef.Reserve4 = values[36];
                        SystemDef.Reserve5 = values[37];
                        SystemDef.SSTR = sstr;
                        SystemDef.RowHeaderColor = rowHeader;
                        break;
                    }
                    exec(kSysdefInsert, [&] {
                        param("OPCODE").setInteger(opcode);
                        param("FontName").setString(fontName);
                        for (int k = 3; k <= 37; ++k)
                            param(kSysdefColumns[static_cast<std::size_t>(k - 2)]).setInteger(values[k]);
                        param("SSTR").setString(sstr);
                        param("RowHeaderColor").setInteger(rowHeader);
                    });
                    break;
                }
                case 20: {
                    QString procId = line.ItemGetter(2);
                    const QString option = line.ItemGetter(3);
                    // Screens that were renamed or retired since the file was written.
                    if (procId == QLatin1String("BrMBHokukuJigyo") || procId == QLatin1String("BrMBHokukuZaisan") ||
                        procId == QLatin1String("BrMBHokukuKansa"))
                        break;
                    if (procId == QLatin1String("BrAoYosanKihonRule") && option == QLatin1String("SyoriType=1"))
                        procId = QStringLiteral("BrHensaiYoteihyo");
                    exec(QStringLiteral("INSERT INTO JOBCONTROL2(LEVELNO,PROC_ID,PROC_OPTION)\n"
                                        "VALUES(:LEVELNO,:PROC_ID,:PROC_OPTION)"),
                         [&] {
                             param("LEVELNO").setInteger(intField(line, 1));
                             param("PROC_ID").setString(procId);
                             param("PROC_OPTION").setString(option);
                         });
                    break;
                }
                default: break;
                }
            }
            FIBSQL1.close();
        });
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        FIBSQL1.close();
        pcReportFailure(e, QStringLiteral("TUserList.RestoreRecored"), QStringLiteral(u"オペレータ情報の復元に失敗しました。"));
    }
    return false;
}
