// The data module's typed registries: SYSREG (system database, per operator) and
// SISETREG (data set's database, per branch).
#include "data/DataModule.h"

#include "common/FbErrorReport.h"
#include "common/RtlStrings.h"
#include "common/SystemDef.h"
#include "common/TypedSettings.h"
#include "platform/Error.h"
#include "platform/firebird/ReadOnlyStarts.h"

#include <optional>

namespace {

// Reports a failure of a registry operation: database errors to the reporter, any other
// error in the error dialog with its own message.
template <class F>
bool reported(const QString& tag, const QString& text, F&& body)
{
    // Returns true only when the body finished without an exception; fb::Error goes to the
    // database error reporter, any other std::exception to the error dialog, and an exception of
    // another type is not caught here.
    try {
        body();
        return true;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, tag, text, true);
    } catch (const std::exception& e) {
        pcShowErrorDetail(text, platform::detailText(e));
    }
    return false;
}

// An empty optional makes the parameter NULL, which differs from an empty string.
void setText(fb::Param& p, const std::optional<QString>& text)
{
    if (text)
        p.setString(*text);
    else
        p.clear();
}

} // namespace

// A key that is there is read in a read-only transaction, which writes no page of the system
// database; a missing one is stored with its default, in the caller's open transaction when
// that can write, else in a writing one of its own.
QVariant TDM::funcGetSysReg(const QString& _Field, const QString& _TYPE, const QString& _Val, int AOPCODE)
{
    // Stays an invalid QVariant when the read or the insert fails.
    QVariant result;
    reported(QStringLiteral("TDM.funcGetSysReg"), QStringLiteral(u"システム共通変数の取得に失敗しました。"), [&] {
        std::optional<QString> stored;
        {
            // The inner block commits the read and ends the read-only start before any insert is
            // tried.
            const fb::ReadOnlyStarts reading(IBTransactionDEF);
            fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::Commit);
            FSysRegLookUp.close();
            FSysRegLookUp.paramByName(QStringLiteral("OPCODE")).setInteger(AOPCODE);
            FSysRegLookUp.paramByName(QStringLiteral("SCODE")).setString(_Field);
            FSysRegLookUp.open();
            // No row leaves stored empty, so a missing key is told apart from a key stored with
            // empty text.
            if (!FSysRegLookUp.eof())
                stored = FSysRegLookUp.fieldByName(QStringLiteral("STEXT")).asString();
            FSysRegLookUp.close();
            guard.commit();
        }
        if (!stored) {
            // The last argument is built from the operator and the key, e.g. operator 5 and key
            // "X" give "SYSREG|5|X".
            fb::writeMissing(
                IBTransactionDEF, &IBDatabaseDEF,
                [&](fb::Transaction& writer) {
                    fb::Query add(&IBDatabaseDEF, &writer);
                    add.setSql(QStringLiteral(
                        "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )"));
                    add.paramByName(QStringLiteral("OPCODE")).setInteger(AOPCODE);
                    add.paramByName(QStringLiteral("SCODE")).setString(_Field);
                    add.paramByName(QStringLiteral("STYPE")).setString(_TYPE);
                    add.paramByName(QStringLiteral("STEXT")).setString(_Val);
                    add.execSQL();
                },
                QStringLiteral("SYSREG|%1|").arg(AOPCODE) + _Field);
        }
        // A missing key yields the default _Val; empty text becomes a single space before
        // conversion, e.g. a stored "" is converted as " ".
        QString text = stored.value_or(_Val);
        if (text.isEmpty())
            text = QStringLiteral(" ");
        result = fnTypedSettingValue(TTypedStore::SysReg, _TYPE, text);
    });
    // Closed again after the body so that a failure partway still leaves the shared look-up query
    // closed.
    FSysRegLookUp.close();
    return result;
}

QVariant TDM::funcGetSysReg(const QString& _Field, const QString& _TYPE, const QString& _Val)
{
    return funcGetSysReg(_Field, _TYPE, _Val, SystemDef.OPCODE);
}

// The count, the choice of UPDATE or INSERT and the write run in one transaction; STYPE is only
// written on INSERT, so an existing row keeps its stored type.
void TDM::funcPutSysReg(const QString& _Field, const QString& _Type, const QVariant& _Val, int AOPCODE)
{
    reported(QStringLiteral("TDM.funcPutSysReg"), QStringLiteral(u"システム共通変数の保存に失敗しました。"), [&] {
        fb::TransactionGuard guard(IBTransactionDEF);
        QueryDef.close();
        QueryDef.setSql(
            QStringLiteral("SELECT COUNT(OPCODE) AS RECCNT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE"));
        QueryDef.paramByName(QStringLiteral("OPCODE")).setInteger(AOPCODE);
        QueryDef.paramByName(QStringLiteral("SCODE")).setString(_Field);
        QueryDef.open();
        // COUNT without GROUP BY returns one row, so the field is read without an eof test.
        const qint64 count = QueryDef.fieldByName(QStringLiteral("RECCNT")).asInt64();
        QueryDef.close();
        if (count > 0) {
            QueryDef.setSql(QStringLiteral("UPDATE SYSREG SET STEXT=:STEXT WHERE OPCODE=:OPCODE AND SCODE=:SCODE "));
        } else {
            QueryDef.setSql(
                QStringLiteral("INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )"));
            QueryDef.paramByName(QStringLiteral("STYPE")).setString(_Type);
        }
        // These parameters are set after the branch because both statements use them.
        QueryDef.paramByName(QStringLiteral("OPCODE")).setInteger(AOPCODE);
        QueryDef.paramByName(QStringLiteral("SCODE")).setString(_Field);
        // fnTypedSettingText's empty result stores NULL rather than text.
        setText(QueryDef.paramByName(QStringLiteral("STEXT")), fnTypedSettingText(TTypedStore::SysReg, _Type, _Val));
        QueryDef.execSQL();
        guard.commit();
    });
    QueryDef.close();
}

void TDM::funcPutSysReg(const QString& _Field, const QString& _Type, const QVariant& _Val)
{
    funcPutSysReg(_Field, _Type, _Val, SystemDef.OPCODE);
}

// A row keyed by SCODE, RGROUP and RCODE is read; when there is none, the default is stored as
// text and that same text is converted, so the first call returns what later calls will read.
QVariant TDM::fnGetSisetuItem(const QString& _SCODE, const QString& _GROUP, const QString& _Field, const QString& _Type,
                              const QVariant& _Val)
{
    QVariant result;
    reported(QStringLiteral("TDM.fnGetSisetuItem"), QStringLiteral(u"施設別保存項目の参照に失敗しました。"), [&] {
        fb::TransactionGuard guard(IBTransactionDAT);
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("SELECT RTEXT FROM SISETREG\n"
                                      "WHERE SCODE=:SCODE AND RGROUP=:RGROUP AND RCODE=:RCODE"));
        IBQACC1.paramByName(QStringLiteral("SCODE")).setString(_SCODE);
        IBQACC1.paramByName(QStringLiteral("RGROUP")).setString(_GROUP);
        IBQACC1.paramByName(QStringLiteral("RCODE")).setString(_Field);
        IBQACC1.open();
        QString text;
        if (!IBQACC1.eof()) {
            text = IBQACC1.fieldByName(QStringLiteral("RTEXT")).asString();
        } else {
            IBQACC1.close();
            // The default goes through varToStr so that it reaches fnTypedSettingValue in the same
            // text form as a stored value.
            text = rtl::varToStr(_Val);
            IBQACC1.setSql(QStringLiteral("INSERT INTO SISETREG(SCODE,RGROUP,RCODE,RTYPE,RTEXT)\n"
                                          "VALUES(:SCODE,:RGROUP,:RCODE,:RTYPE,:RTEXT)"));
            IBQACC1.paramByName(QStringLiteral("SCODE")).setString(_SCODE);
            IBQACC1.paramByName(QStringLiteral("RGROUP")).setString(_GROUP);
            IBQACC1.paramByName(QStringLiteral("RCODE")).setString(_Field);
            IBQACC1.paramByName(QStringLiteral("RTYPE")).setString(_Type);
            IBQACC1.paramByName(QStringLiteral("RTEXT")).setString(text);
            IBQACC1.execSQL();
        }
        IBQACC1.close();
        guard.commit();
        result = fnTypedSettingValue(TTypedStore::SisetReg, _Type, text);
    });
    IBQACC1.close();
    return result;
}

// Only an UPDATE is run, so a key that has no SISETREG row yet matches nothing and is not stored;
// fnGetSisetuItem is what creates rows.
void TDM::pcPutSisetuItem(const QString& _SCODE, const QString& _GROUP, const QString& _Field, const QString& _Type,
                          const QVariant& _Val)
{
    reported(QStringLiteral("TDM.pcPutSisetuItem"), QStringLiteral(u"施設別保存項目の登録に失敗しました。"), [&] {
        fb::TransactionGuard guard(IBTransactionDAT);
        IBQACC1.close();
        IBQACC1.setSql(QStringLiteral("UPDATE SISETREG SET RTEXT=:RTEXT \n"
                                      "WHERE SCODE=:SCODE AND RGROUP=:RGROUP AND RCODE=:RCODE"));
        IBQACC1.paramByName(QStringLiteral("SCODE")).setString(_SCODE);
        IBQACC1.paramByName(QStringLiteral("RGROUP")).setString(_GROUP);
        IBQACC1.paramByName(QStringLiteral("RCODE")).setString(_Field);
        setText(IBQACC1.paramByName(QStringLiteral("RTEXT")), fnTypedSettingText(TTypedStore::SisetReg, _Type, _Val));
        IBQACC1.execSQL();
        IBQACC1.close();
        guard.commit();
    });
    // Closes the shared query again in case the body failed before its own close.
    IBQACC1.close();
}
