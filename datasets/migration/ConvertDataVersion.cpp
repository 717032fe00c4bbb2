/*
 * Strips from a freshly loaded database the settings and rows that must not survive the migration,
 * then records its data version. writeDataVersion runs a fixed list of statements through
 * execSqlLines, then relayFudousan for any data kind but 3, then inserts the version row whose
 * memo comes from convertVersionMemo. relayFudousan reads AO_FUDOUSAN through ConvertRun.Sql2 and
 * writes each row back through ConvertRun.Sql1, so both statements must exist before
 * writeDataVersion is called. relayOrKeep wraps relayConvertColumn so that one value it cannot
 * re-lay is kept unchanged.
 */
#include "datasets/migration/ConvertDataVersion.h"

#include "common/AccReg.h"
#include "common/ProcessValues.h"
#include "common/RtlStrings.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "datasets/migration/ConvertRunState.h"
#include "platform/firebird/Statement.h"

#include <stdexcept>

namespace {

constexpr int kAddressWidth = 22;
constexpr int kTenantWidth = 24;
constexpr int kMemoLength = 100;

// The column re-laid, or the value as read when the computation fails.
QString relayOrKeep(const QString& AValue, int AWidth)
{
    try {
        return relayConvertColumn(AValue, AWidth);
    } catch (const std::exception&) {
        // Any std::exception from the re-layout leaves this one value as it was read, so a single
        // odd value does not end the whole step.
        return AValue;
    }
}

// The addresses and tenants of the real-estate rows laid out at their split columns.
void relayFudousan()
{
    // Two statements are needed: the SELECT cursor on Sql2 stays open while Sql1 executes one
    // UPDATE for each row it returns.
    fb::Sql& update = *ConvertRun.Sql1;
    fb::Sql& rows = *ConvertRun.Sql2;
    update.close();
    update.setSql(QStringLiteral("UPDATE AO_FUDOUSAN\nSET SHOZAITI=:SHOZAITI,TINSYAKU=:TINSYAKU\nWHERE REC=:REC"));
    rows.close();
    rows.setSql(QStringLiteral("SELECT REC,SHOZAITI,TINSYAKU\nFROM AO_FUDOUSAN\nORDER BY REC"));
    rows.execQuery();
    while (!rows.eof()) {
        // Each row is written back by its REC, with both columns re-laid in the same UPDATE.
        update.paramByName(QStringLiteral("REC")).setInteger(rows.fieldByName(QStringLiteral("REC")).asInt64());
        update.paramByName(QStringLiteral("SHOZAITI"))
            .setString(relayOrKeep(rows.fieldByName(QStringLiteral("SHOZAITI")).asString(), kAddressWidth));
        update.paramByName(QStringLiteral("TINSYAKU"))
            .setString(relayOrKeep(rows.fieldByName(QStringLiteral("TINSYAKU")).asString(), kTenantWidth));
        update.execute();
        update.close();
        rows.next();
    }
    rows.close();
}

} // namespace

QString relayConvertColumn(const QString& AValue, int AWidth)
{
    // Without this check an empty value would come back padded with blanks to AWidth.
    if (AValue.isEmpty())
        return AValue;
    // For a value 30 display columns wide and AWidth 22, first holds the leading 22 columns
    // aligned left, and rest is asked for the last 30 − 22 = 8 columns.
    const QString first = fnAlignStr(fnPadRightColumns(AValue, AWidth, true), AWidth, QStringLiteral("L"));
    const QString rest = fnRightColumns(AValue, fnTextWidth(AValue) - AWidth, true);
    return first + rest;
}

QString convertVersionMemo(const QDateTime& ANow)
{
    // The operator code is written as a decimal number, and the fields are joined by commas with
    // no spaces between them.
    const QString memo = ANow.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) + QLatin1Char(',') +
                         QString::number(SystemDef.OPCODE2) + QLatin1Char(',') + SystemDef.OPNAME + QLatin1Char(',') +
                         SystemDef.PCNAME + QStringLiteral(u",コンバート");
    // The memo is cut to 100 and then trimmed, so a short memo keeps no trailing blanks.
    return rtl::trim(fnPadRightWidth(memo, kMemoLength, false));
}

void writeDataVersion()
{
    // Settings of the typed store that must not survive: a data set on a server keeps no
    // consolidation settings; a stand-alone child data set without children of its own
    // loses its consolidation kind; the cloud kind always goes.
    const QString kihon = QStringLiteral(u"基本設定");
    if (AppConType != bratSA) {
        pcDeleteAccReg(kihon, QStringLiteral(u"合算データ区分"));
        pcDeleteAccReg(kihon, QStringLiteral(u"合算データ数"));
    } else if (ConvertRun.GassanDataKbn == 10 && ConvertRun.GassanChildCnt == 0) {
        pcDeleteAccReg(kihon, QStringLiteral(u"合算データ区分"));
    }
    pcDeleteAccReg(QStringLiteral(u"通信設定"), QStringLiteral(u"クラウド区分"));

    // Row 1 of TUSIN_ID goes and the cloud fields of ACCDEF1 are cleared, in step with the cloud
    // kind taken out of the typed store above.
    execSqlLines({QStringLiteral("DELETE FROM TUSIN_ID"), QStringLiteral("WHERE REC=1")});
    execSqlLines({QStringLiteral("UPDATE ACCDEF1 SET CLOUD_LINE=0,CLOUD_TIME=NULL"), QStringLiteral("WHERE REC=1")});
    // Menu rows of class BrAoYosanKihonRule are kept and pointed at BrHensaiYoteihyo; the rows in
    // the next two statements are deleted.
    execSqlLines({QStringLiteral("UPDATE OPMENU"), QStringLiteral("SET CLASS='BrHensaiYoteihyo'"),
                  QStringLiteral("WHERE (CLASS='BrAoYosanKihonRule')")});
    execSqlLines({QStringLiteral("DELETE FROM OPMENU"), QStringLiteral("WHERE (CLASS='BrMeetingToolSetting')"),
                  QStringLiteral("OR (CLASS='BrVozidazSender' AND OPTIONS='SyoriType=1')"),
                  QStringLiteral("OR (CLASS='BrVozidazSender' AND OPTIONS='SyoriType=0')"),
                  QStringLiteral("OR (CLASS='BrDataTusin' AND OPTIONS='SyoriType=3')"),
                  QStringLiteral("OR (CLASS='BrDataTusin' AND OPTIONS='SyoriType=4')"),
                  QStringLiteral("OR (CLASS='BrDataTusin' AND OPTIONS='SyoriType=8')"),
                  QStringLiteral("OR (CLASS='BrDataTusin' AND OPTIONS='SyoriType=5')"),
                  QStringLiteral("OR (CLASS='BrTusinSettei' AND OPTIONS='SyoriType=2')"),
                  QStringLiteral("OR (CLASS='BrMBHokukuJigyo')"), QStringLiteral("OR (CLASS='BrMBHokukuZaisan')"),
                  QStringLiteral("OR (CLASS='BrMBHokukuKansa')")});
    execSqlLines({QStringLiteral("DELETE FROM OPMENU"), QStringLiteral("WHERE (CLASS LIKE 'Ssa%')"),
                  QStringLiteral("OR (CLASS LIKE 'DK_%')")});
    // F_LRTrim is a function of the database, applied to every row of each of these four tables.
    execSqlLines({QStringLiteral("UPDATE UTIWAKE06"), QStringLiteral("SET KUBUN=F_LRTrim(KUBUN)")});
    execSqlLines({QStringLiteral("UPDATE UTIWAKE12"), QStringLiteral("SET KUBUN=F_LRTrim(KUBUN)")});
    execSqlLines({QStringLiteral("UPDATE UTIWAKE14"), QStringLiteral("SET KINMU=F_LRTrim(KINMU)")});
    execSqlLines({QStringLiteral("UPDATE UTIWAKE15A"), QStringLiteral("SET KUBUN=F_LRTrim(KUBUN)")});

    // Data kind 3 only renumbers NUM from REC; every other kind has its AO_FUDOUSAN texts trimmed
    // and its address and tenant re-laid.
    if (ConvertRun.DataType == 3) {
        execSqlLines({QStringLiteral("UPDATE MK_JYUNSHISAN_HENDO"), QStringLiteral("SET NUM=REC")});
    } else {
        execSqlLines(
            {QStringLiteral("UPDATE AO_FUDOUSAN"), QStringLiteral("SET KUBUN=F_LRTrim(KUBUN),YOUTO=F_LRTrim(YOUTO)")});
        relayFudousan();
    }

    // relayFudousan left Sql1 closed, but it is closed again here so that this step does not
    // depend on which branch ran before it.
    fb::Sql& sql = *ConvertRun.Sql1;
    sql.close();
    sql.setSql(QStringLiteral("INSERT INTO ACCVERSION(REC,MAJOR,MINOR1,MINOR2,MEMO)\n"
                              "VALUES(:REC,:MAJOR,:MINOR1,:MINOR2,:MEMO)"));
    sql.paramByName(QStringLiteral("REC")).setInteger(1);
    sql.paramByName(QStringLiteral("MAJOR")).setInteger(17);
    sql.paramByName(QStringLiteral("MINOR1")).setInteger(0);
    sql.paramByName(QStringLiteral("MINOR2")).setInteger(0);
    sql.paramByName(QStringLiteral("MEMO")).setString(convertVersionMemo(QDateTime::currentDateTime()));
    sql.execute();
    sql.close();
}
