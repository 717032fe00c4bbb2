// Journal counts by state, deletion of the entries marked deleted or replaced, the number
// of balance rows of the operator's branch, a branch's department switch, and the warm-up
// of the balance tables.
#include "common/AccInf.h"
#include "common/AccReg.h"
#include "common/FbErrorReport.h"
#include "common/SystemDef.h"
#include "common/TransactionOrReport.h"
#include "data/DataModule.h"
#include "data/SqlTextParts.h"
#include "platform/firebird/Error.h"

int TDM::fnGetSiwakeCount(int Mode, const QString& Scode, const QString& KCODE, const QString& HCODE)
{
    int result = -1;
    try {
        // An active data transaction is committed and one of this count's own started.
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::RollBack, fb::Begin::Fresh);
        const bool branch = !Scode.trimmed().isEmpty();
        QString sql;
        switch (Mode) {
        case 1:
        case 2:
        case 3: {
            const int delflg = Mode == 1 ? 1 : Mode == 2 ? 2 : 0;
            sql = branch ? QStringLiteral(
                               "SELECT COUNT(*) FROM SIWAKE WHERE (SCODE=:SCODE) AND (DELFLG=%1) AND (TAISHAKU=1) ")
                         : QStringLiteral("SELECT COUNT(*) FROM SIWAKE WHERE (DELFLG=%1) AND (TAISHAKU=1) ");
            sql = sql.arg(delflg);
            break;
        }
        case 5:
            sql = branch ? QStringLiteral("SELECT COUNT(*) FROM SIWAKE WHERE (SCODE=:SCODE) AND (KCODE=:KCODE) AND "
                                          "(HCODE=:HCODE) AND (DELFLG=0) ")
                         : QStringLiteral(
                               "SELECT COUNT(*) FROM SIWAKE WHERE (KCODE=:KCODE) AND (HCODE=:HCODE) AND (DELFLG=0) ");
            break;
        default:
            if (Mode == 4 && !branch)
                sql = QStringLiteral("SELECT COUNT(*) FROM SIWAKE WHERE (DELFLG=0) AND ( MNUM>16 ) ");
            else
                sql = branch ? QStringLiteral("SELECT MAX(SWKREC) FROM SIWAKE WHERE (SCODE=:SCODE)")
                             : QStringLiteral("SELECT MAX(SWKREC) FROM SIWAKE ");
            break;
        }
        IBQACC1.close();
        IBQACC1.setSql(sql);
        if (branch)
            IBQACC1.paramByName(QStringLiteral("SCODE")).setString(Scode);
        if (Mode == 5) {
            IBQACC1.paramByName(QStringLiteral("KCODE")).setString(KCODE);
            IBQACC1.paramByName(QStringLiteral("HCODE")).setString(HCODE);
        }
        IBQACC1.open();
        // The maximum of no rows is null, read as 0.
        result = IBQACC1.eof() ? 0 : IBQACC1.field(0).asInteger();
        IBQACC1.close();
        guard.commit();
    } catch (const std::exception& e) {
        IBQACC1.close();
        pcReportFailure(e, QStringLiteral("TDM.GetSiwakeCount"),
                        QStringLiteral(u"仕訳の現在件数の取得に失敗しました。"));
        result = -1;
    }
    return result;
}

void TDM::pcSiwakeDEL(int Mode, const QString& Scode, const QString& KCODE, const QString& HCODE)
{
    const QString kText = QStringLiteral(u"仕訳の削除に失敗しました。");
    try {
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::RollBack, fb::Begin::Fresh);
        IBQACC1.close();
        bool run = true;
        if (KCODE.isEmpty()) {
            // A branch's entries of one state; any other mode deletes nothing.
            if (Mode == 1 || Mode == 2)
                IBQACC1.setSql(QStringLiteral("DELETE FROM SIWAKE WHERE (SCODE=:SCODE) AND (DELFLG=%1) ").arg(Mode));
            else
                run = false;
            if (run)
                IBQACC1.paramByName(QStringLiteral("SCODE")).setString(Scode.trimmed());
        } else if (!HCODE.isEmpty()) {
            IBQACC1.setSql(
                QStringLiteral("DELETE FROM SIWAKE WHERE (DELFLG<>0) AND( ((KCODE=:KCODE) AND (HCODE=:HCODE)) OR "
                               "((R_KCODE=:R_KCODE) AND (R_HCODE=:R_HCODE)) ) "));
            IBQACC1.paramByName(QStringLiteral("KCODE")).setString(KCODE);
            IBQACC1.paramByName(QStringLiteral("HCODE")).setString(HCODE);
            IBQACC1.paramByName(QStringLiteral("R_KCODE")).setString(KCODE);
            IBQACC1.paramByName(QStringLiteral("R_HCODE")).setString(HCODE);
        } else {
            IBQACC1.setSql(
                QStringLiteral("DELETE FROM SIWAKE WHERE (DELFLG<>0) AND ((KCODE=:KCODE) OR (R_KCODE=:R_KCODE)) "));
            IBQACC1.paramByName(QStringLiteral("KCODE")).setString(KCODE);
            IBQACC1.paramByName(QStringLiteral("R_KCODE")).setString(KCODE);
        }
        if (run)
            IBQACC1.execSQL();
        IBQACC1.close();
        guard.commit();
    } catch (const std::exception& e) {
        IBQACC1.close();
        // A database error goes to the log without a text of its own; the dialog follows.
        if (const auto* fe = dynamic_cast<const fb::Error*>(&e)) {
            pcFbErrorReport(*fe, QStringLiteral("TDM.pcSiwakeDEL"), QString(), true);
            pcShowErrorDetail(kText, QString());
        } else {
            pcReportFailure(e, QStringLiteral("TDM.pcSiwakeDEL"), kText);
        }
    }
}

int TDM::fnGetKamokuCount()
{
    int result = -1;
    try {
        // A caller who had a transaction open finds one open again; otherwise the count's
        // own transaction is committed, also after a failure.
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit, fb::Begin::Renew);
        IBQACC1.close();
        IBQACC1.setSql(
            QStringLiteral("SELECT COUNT(*) FROM KAMOKU_SZ WHERE SCODE= '%1' ").arg(sqlLiteralText(SystemDef.OPSCODE)));
        IBQACC1.open();
        result = IBQACC1.field(0).asInteger();
        IBQACC1.close();
        guard.commit();
    } catch (const std::exception& e) {
        IBQACC1.close();
        pcReportFailure(e, QStringLiteral("TDM.fnGetKamokuCount"),
                        QStringLiteral(u"処理施設の使用科目設定状態の取得に失敗しました。"));
        result = -1;
    }
    return result;
}

int TDM::fnGetBumEX(const QString& pSCODE)
{
    // The look-up leaves the data transaction open for the caller, as the system does;
    // one it started is rolled back when the look-up fails.
    return fb::runInTransaction(IBTransactionDAT, fb::EndRule::HandOver, [&] {
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SELECT BUMEX FROM SISETUMST WHERE SCODE='%1' ").arg(sqlLiteralText(pSCODE)));
        IBQACC1.open();
        const int bumex = IBQACC1.eof() ? 1 : IBQACC1.fieldByName(QStringLiteral("BUMEX")).asInteger();
        IBQACC1.close();
        return bumex;
    });
}

void TDM::GetZandakaCash(int AValue)
{
    if (AValue == -1) {
        AccInf.CashOn_ToukiZan = true;
        AccInf.CashOn_KakoZan = true;
        const QString key = QString::number(SystemDef.OPCODE2);
        for (const QString& group :
             {QStringLiteral(u"仕訳帳＿摘要履歴"), QStringLiteral(u"仕訳帳＿取引履歴"),
              QStringLiteral(u"総勘定元帳＿摘要履歴"), QStringLiteral(u"総勘定元帳＿取引履歴"),
              QStringLiteral(u"VelmarⅢ入力＿摘要履歴"), QStringLiteral(u"VelmarⅢ入力＿取引履歴")})
            pcDeleteAccRegBlob(group, key);
        return;
    }
    fb::Transaction& tr = *IBQACC1.transaction();
    // Reading the tables once loads them into the database's cache; the counts are not used.
    auto touch = [this](const QString& ATable) {
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(ATable));
        IBQACC1.open();
        IBQACC1.close();
    };
    try {
        fb::TransactionGuard guard(tr, fb::EndRule::Commit);
        if (!AccInf.CashOn_ToukiZan) {
            touch(QStringLiteral("KAMOKU_MS"));
            touch(QStringLiteral("KAMOKU_SZ"));
            AccInf.CashOn_ToukiZan = true;
        }
        if (AValue == 1 && !AccInf.CashOn_KakoZan) {
            touch(QStringLiteral("KAKOZAN"));
            AccInf.CashOn_KakoZan = true;
        }
    } catch (const std::exception&) {
        IBQACC1.close();
    }
}
