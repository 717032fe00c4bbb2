// The operators list's backup and restore of the operator tables to a text file: one
// record per line, comma-separated, texts in double quotes (a quote inside written as two),
// the first field the line type: 1 level name, 2 menu right, 20 process right, 3 operator,
// 4 SYSDEF row.
#include "data/UserList.h"

#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "common/TransactionOrReport.h"
#include "data/DataModule.h"
#include "data/MasterListFill.h"
#include "data/OperatorFile.h"
#include "platform/DriveTable.h"
#include "platform/OsError.h"

#include <QFile>
#include <QSaveFile>

#include <array>
#include <functional>
#include <variant>
#include <vector>

namespace {

// The SYSDEF columns of a type-4 line after OPCODE, in their order; FONTNAME and SSTR are
// texts, the others integers.
const std::array<const char*, 38> kSysdefColumns = {"FontName",
                                                    "FontSize",
                                                    "FontStyle",
                                                    "FontCharSet",
                                                    "ColHeaderColor",
                                                    "ColHeaderGradColor1",
                                                    "ColHeaderGradColor2",
                                                    "ClientColor",
                                                    "ClientColor1",
                                                    "ClientColor2",
                                                    "TotalColor",
                                                    "ActiveColor",
                                                    "NetColor1",
                                                    "NetColor2",
                                                    "PLineColor1",
                                                    "PLineColor2",
                                                    "ShowHint",
                                                    "DicSwitch",
                                                    "DicTekAuto",
                                                    "DicTorAuto",
                                                    "DicUsednt",
                                                    "DicType",
                                                    "DicNum1",
                                                    "DicSortType",
                                                    "ShowDataSentaku",
                                                    "SwkLine",
                                                    "KingakuPlus",
                                                    "ZeroPrint",
                                                    "SankakuPlus",
                                                    "TEK_AUTOUP",
                                                    "TOR_AUTOUP",
                                                    "Reserve1",
                                                    "Reserve2",
                                                    "Reserve3",
                                                    "Reserve4",
                                                    "Reserve5",
                                                    "SSTR",
                                                    "RowHeaderColor"};

// The SYSDEF rows whose full operator number lies in OPCODE1..OPCODE2, both ends included, in
// ascending order; the backup binds the group's codes 10 and 9999, so for group 2 that is
// 20010..29999. Columns are read by name, so their order here need not follow kSysdefColumns.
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

// Every parameter but OPCODE carries a name from kSysdefColumns, which is how the restore binds
// them in a loop; a new SYSDEF column has to go into the list, the select and this text together.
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

// The restoring operator's own settings change the running ones only.
void copyOwnSettings(const operatorfile::Settings& ARow)
{
    // Values[k] holds the column kSysdefColumns[k - 2], the same index rule the backup and restore
    // loops use: values[3] is FontSize and values[37] is Reserve5. FontName, SSTR and
    // RowHeaderColor come from their own members, and indexes below 3 are not read here.
    const auto& values = ARow.Values;
    SystemDef.FontName = ARow.FontName;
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
    // The columns PLineColor1 and PLineColor2 (values[16] and values[17]) feed the running
    // LineColor1 and LineColor2.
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
    // From here the running fields have other names than their columns: values[31] and values[32]
    // are TEK_AUTOUP and TOR_AUTOUP, and values[33] to values[35] are Reserve1 to Reserve3.
    SystemDef.DicTekAutoAdd = values[31];
    SystemDef.DicTorAutoAdd = values[32];
    SystemDef.ZeigakuSanko = values[33];
    SystemDef.FusainoBuKaiPage = values[34];
    SystemDef.SwkTorokuKakunin = values[35];
    SystemDef.Reserve4 = values[36];
    SystemDef.Reserve5 = values[37];
    SystemDef.SSTR = ARow.SSTR;
    SystemDef.RowHeaderColor = ARow.RowHeaderColor;
}

// The operator file's bytes. A file that cannot be read raises platform::OsError.
QByteArray loadOperatorFile(const QString& AFile)
{
    // The error text names AFile as the caller gave it, not the path that is opened.
    QFile file(platform::requireLocalPath(AFile));
    if (!file.open(QIODevice::ReadOnly))
        throw platform::OsError(QStringLiteral("%1: %2").arg(AFile, file.errorString()));
    // readAll hands back whatever it could read without raising, so the device error is checked
    // afterwards; without that check a partly read file would be parsed as if complete.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::OsError(QStringLiteral("%1: %2").arg(AFile, file.errorString()));
    return bytes;
}

} // namespace

// Reads in whatever transaction the system statement holds, which SetTransaction may have set to a
// caller's.
bool TUserList::BackupRecored(const QString& AFile)
{
    fb::Transaction* tr = FIBSQL1.transaction();
    try {
        // The guard is given the commit rule, and the transaction is committed explicitly below
        // only once the file is written, so an exception leaves the ending to the guard.
        fb::TransactionGuard guard(*tr, fb::EndRule::Commit);
        QStringList lines;
        // Each query closes the previous cursor before the new text is set, since all five reads
        // share the one statement.
        auto run = [this](const QString& ASql) {
            FIBSQL1.close();
            FIBSQL1.setSql(ASql);
            FIBSQL1.execQuery();
        };
        // i and s read a column of the current row by name.
        auto i = [this](const char* name) { return FIBSQL1.fieldByName(QLatin1String(name)).asInteger(); };
        auto s = [this](const char* name) { return FIBSQL1.fieldByName(QLatin1String(name)).asString(); };

        // Lines go out in table order (level names, menu rights, process rights, operators,
        // settings), each query sorted so that the same tables always give the same file.
        run(QStringLiteral("SELECT LEVELNO,NAME FROM LEVELNAME\nORDER BY LEVELNO"));
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            lines << operatorfile::line(operatorfile::LevelName{i("LEVELNO"), s("NAME")});
        run(QStringLiteral("SELECT LEVELNO,PAGENO,MENUNO FROM JOBCONTROL\nORDER BY LEVELNO,PAGENO,MENUNO"));
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            lines << operatorfile::line(operatorfile::MenuRight{i("LEVELNO"), i("PAGENO"), i("MENUNO")});
        run(QStringLiteral("SELECT LEVELNO,PROC_ID,PROC_OPTION FROM JOBCONTROL2\nORDER BY LEVELNO,PROC_ID"));
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            lines << operatorfile::line(operatorfile::ProcessRight{i("LEVELNO"), s("PROC_ID"), s("PROC_OPTION")});
        // Unlike the settings below, operators of every group are written, each line with its
        // GROUPID; codes below 10 are left out.
        run(QStringLiteral(
            "SELECT GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,DATAPAS,JIMUSHO,OKINIIRI,KANSA FROM OPERATOR\n"
            "WHERE OPCODE>=10\n"
            "ORDER BY OPCODE,GROUPID"));
        for (; !FIBSQL1.eof(); FIBSQL1.next())
            lines << operatorfile::line(i("GROUPID"),
                                        operatorfile::Operator{i("OPCODE"), s("OPNAME"), i("JOBLEVEL"), s("PASWORD"),
                                                               s("DATAPAS"), i("JIMUSHO"), i("OKINIIRI"), i("KANSA")});
        FIBSQL1.close();
        FIBSQL1.setSql(kSysdefSelect);
        // For group 2 the bounds are 20010 and 29999; fnOperatorNumber raises OverflowError for a
        // group too large to fit, which ends in the report below.
        FIBSQL1.paramByName(QStringLiteral("OPCODE1")).setInteger(fnOperatorNumber(FGroupID, 10));
        FIBSQL1.paramByName(QStringLiteral("OPCODE2")).setInteger(fnOperatorNumber(FGroupID, 9999));
        FIBSQL1.execQuery();
        for (; !FIBSQL1.eof(); FIBSQL1.next()) {
            operatorfile::Settings row;
            row.OpCode = i("OPCODE");
            row.FontName = s("FontName");
            // k runs 3..37 and reads column kSysdefColumns[k - 2], FontSize through Reserve5;
            // FontName at index 0 and the last two, SSTR and RowHeaderColor, are set by their own
            // lines.
            for (std::size_t k = 3; k <= 37; ++k)
                row.Values[k] = i(kSysdefColumns[k - 2]);
            row.SSTR = s("SSTR");
            row.RowHeaderColor = i("RowHeaderColor");
            lines << operatorfile::line(row);
        }
        FIBSQL1.close();

        // The file is replaced only once it is complete.
        QSaveFile file(platform::requireLocalPath(AFile));
        // QSaveFile writes to a temporary file and puts it in place only on commit; when the write
        // or the commit fails, the old file stays and the temporary one is dropped.
        if (!file.open(QIODevice::WriteOnly))
            throw platform::OsError(QStringLiteral("%1: %2").arg(AFile, file.errorString()));
        const QByteArray bytes = operatorfile::bytes(lines);
        // A short write counts as a failure, just as a failed commit does.
        if (file.write(bytes) != bytes.size() || !file.commit())
            throw platform::OsError(QStringLiteral("%1: %2").arg(AFile, file.errorString()));
        // The read transaction is committed only after the file is in place.
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        // Closing leaves no open cursor when the guard ends the transaction; failures are reported
        // here and answered with false, and none reaches the caller.
        FIBSQL1.close();
        pcReportFailure(e, QStringLiteral("TUserList.BackupRecored"),
                        QStringLiteral(u"オペレータ情報の保存に失敗しました。"));
    }
    return false;
}

// Rows with Own set go to the running SystemDef only, never to SYSDEF.
bool TUserList::RestoreRecored(const QString& AFile, int AOpCode)
{
    // Read before anything changes; its error reaches the caller.
    const QByteArray bytes = loadOperatorFile(AFile);

    // Like the backup, this works in the system statement's transaction, which may be a caller's.
    fb::Transaction* tr = FIBSQL1.transaction();
    try {
        // The whole file is read before the tables change: a line that cannot be read
        // leaves them as they were.
        std::vector<operatorfile::Row> rows;
        try {
            // After a failure, rows may already hold the lines read before the bad one; the catch
            // below relies on that.
            operatorfile::read(bytes, FGroupID, AOpCode, &rows);
        } catch (const std::exception&) {
            // The own settings of the lines before the one that cannot be read are taken,
            // as a restore has always taken them line by line.
            for (const operatorfile::Row& row : rows)
                if (const auto* st = std::get_if<operatorfile::Settings>(&row); st && st->Own)
                    copyOwnSettings(*st);
            // The rethrow reaches the outer catch, so a bad line is reported and answered with
            // false, unlike a file that cannot be opened, which raises to the caller.
            throw;
        }
        // startedHere tells whether this guard began the transaction; when it did not,
        // runAllOrNothing is told the work lies in a caller's transaction.
        fb::TransactionGuard guard(*tr);
        // All or nothing, in a caller's transaction as well.
        masterlist::runAllOrNothing(FIBSQL1, !guard.startedHere(), QStringLiteral("OPERATORRESTORE"), [&] {
            // For group 2 and AOpCode 15, first is 20010 and own 20015.
            const int first = fnOperatorNumber(FGroupID, 10);
            const int own = fnOperatorNumber(FGroupID, AOpCode);
            // setSql comes before AParams so the parameters are set on the new text; a null
            // AParams means a statement without parameters.
            auto exec = [this](const QString& ASql, const std::function<void()>& AParams) {
                FIBSQL1.close();
                FIBSQL1.setSql(ASql);
                if (AParams)
                    AParams();
                FIBSQL1.execute();
            };
            auto param = [this](const char* name) -> fb::Param& { return FIBSQL1.paramByName(QLatin1String(name)); };

            // Both right tables are emptied for every level; LEVELNAME is not emptied, its names
            // are only updated below.
            exec(QStringLiteral("DELETE FROM JOBCONTROL"), nullptr);
            exec(QStringLiteral("DELETE FROM JOBCONTROL2"), nullptr);
            // OPERATOR is keyed here by GROUPID and the code within the group, not the full
            // number: the group's listed operators go except the restoring one, and codes below 10
            // stay.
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
                     // With the numbers above, SYSDEF rows 20010..29999 go except 20015; rows
                     // below 20010 stay, and the restoring operator keeps his stored row while his
                     // settings from the file reach SystemDef only.
                     param("OPCODE1").setInteger(first);
                     param("OPCODE2").setInteger(own);
                     param("OPCODE3").setInteger(fnOperatorNumber(FGroupID, 9999));
                 });

            // Rows are written in file order; a level name only changes an existing LEVELNAME row,
            // and an UPDATE that matches none adds nothing.
            for (const operatorfile::Row& row : rows) {
                if (const auto* r = std::get_if<operatorfile::LevelName>(&row)) {
                    exec(QStringLiteral("UPDATE LEVELNAME SET NAME=:NAME\n"
                                        "WHERE LEVELNO=:LEVELNO"),
                         [&] {
                             param("NAME").setString(r->Name);
                             param("LEVELNO").setInteger(r->LevelNo);
                         });
                } else if (const auto* m = std::get_if<operatorfile::MenuRight>(&row)) {
                    exec(QStringLiteral("INSERT INTO JOBCONTROL(LEVELNO,PAGENO,MENUNO)\n"
                                        "VALUES(:LEVELNO,:PAGENO,:MENUNO)"),
                         [&] {
                             param("LEVELNO").setInteger(m->LevelNo);
                             param("PAGENO").setInteger(m->PageNo);
                             param("MENUNO").setInteger(m->MenuNo);
                         });
                } else if (const auto* o = std::get_if<operatorfile::Operator>(&row)) {
                    exec(QStringLiteral(
                             "INSERT INTO "
                             "OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL,PASWORD,DATAPAS,JIMUSHO,OKINIIRI,KANSA)\n"
                             "VALUES(:GROUPID,:OPCODE,:OPNAME,:JOBLEVEL,:PASWORD,:DATAPAS,:JIMUSHO,:OKINIIRI,:KANSA)"),
                         [&] {
                             // Every restored operator is written into the restoring group,
                             // whatever GROUPID his line had in the file.
                             param("GROUPID").setInteger(FGroupID);
                             param("OPCODE").setInteger(o->OpCode);
                             param("OPNAME").setString(o->OpName);
                             param("JOBLEVEL").setInteger(o->JobLevel);
                             param("PASWORD").setString(o->Pasword);
                             param("DATAPAS").setString(o->DataPas);
                             param("JIMUSHO").setInteger(o->Jimusho);
                             param("OKINIIRI").setInteger(o->Okiniiri);
                             param("KANSA").setInteger(o->Kansa);
                         });
                } else if (const auto* st = std::get_if<operatorfile::Settings>(&row)) {
                    const auto& values = st->Values;
                    // The own row changes the running settings at once, ahead of the commit, and
                    // is not written to SYSDEF, whose row for it was kept above.
                    if (st->Own) {
                        copyOwnSettings(*st);
                        continue;
                    }
                    exec(kSysdefInsert, [&] {
                        param("OPCODE").setInteger(st->OpCode);
                        param("FontName").setString(st->FontName);
                        // Same index rule as the backup: values[k] goes to the parameter named
                        // kSysdefColumns[k - 2].
                        for (int k = 3; k <= 37; ++k)
                            param(kSysdefColumns[static_cast<std::size_t>(k - 2)])
                                .setInteger(values[static_cast<std::size_t>(k)]);
                        param("SSTR").setString(st->SSTR);
                        param("RowHeaderColor").setInteger(st->RowHeaderColor);
                    });
                } else if (const auto* p = std::get_if<operatorfile::ProcessRight>(&row)) {
                    exec(QStringLiteral("INSERT INTO JOBCONTROL2(LEVELNO,PROC_ID,PROC_OPTION)\n"
                                        "VALUES(:LEVELNO,:PROC_ID,:PROC_OPTION)"),
                         [&] {
                             param("LEVELNO").setInteger(p->LevelNo);
                             param("PROC_ID").setString(p->ProcId);
                             param("PROC_OPTION").setString(p->Option);
                         });
                }
            }
            // The last statement is closed inside the all-or-nothing work, so nothing is left open
            // when it ends.
            FIBSQL1.close();
        });
        // Reached only when the parse and every statement succeeded.
        guard.commit();
        return true;
    } catch (const std::exception& e) {
        // Errors of the parse and of the writes end here and are reported, and the answer is
        // false.
        FIBSQL1.close();
        pcReportFailure(e, QStringLiteral("TUserList.RestoreRecored"),
                        QStringLiteral(u"オペレータ情報の復元に失敗しました。"));
    }
    return false;
}
