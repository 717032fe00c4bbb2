// The base form's typed settings of the data set (ACCREG, and SISETREG per branch) and its
// account-name look-ups, all on the form's own transaction IBTransactionDAT.
#include "ui/BaseForm.h"

#include "common/FbErrorReport.h"
#include "common/RtlErrors.h"
#include "common/RtlStrings.h"
#include "common/TypedSettings.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"

#include <optional>

namespace {

// These are the type words this file checks by hand. The float word is refused both on reading and
// on writing, and the date-time word is read by the SISETREG rules.
const QString kFloatWord = QStringLiteral(u"実数");
const QString kDateTimeWord = QStringLiteral(u"日時");

// The text a value is stored as. The base form knows the type words of ACCREG except
// "実数"; a value of any other word is refused (nothing is written).
QString storedText(const QString& AType, const QVariant& AValue)
{
    // Stays empty for the float word, so that word ends in the same ConvertError as a word the
    // settings do not know.
    std::optional<QString> text;
    if (AType != kFloatWord)
        text = fnTypedSettingText(TTypedStore::AccReg, AType, AValue);
    if (!text)
        throw rtl::ConvertError(QStringLiteral("the settings do not know the type word \"%1\"").arg(AType));
    return *text;
}

} // namespace

// Turns stored text into a value by the type word. The float word yields DataTypeErrorText instead
// of a value, the date-time word uses SISETREG's conversion, and every other word uses ACCREG's.
QVariant TBSDI::ReadTypedSetting(const QString& AType, const QString& AText) const
{
    // "論理" is true only for "TRUE" in any letter case, "整数" reads as an Integer, "日時"
    // by the process format settings; "実数" is not one of the form's words.
    if (AType == kFloatWord)
        return DataTypeErrorText;
    if (AType == kDateTimeWord)
        return fnTypedSettingValue(TTypedStore::SisetReg, AType, AText);
    return fnTypedSettingValue(TTypedStore::AccReg, AType, AText);
}

// Caches one ACCREG group's codes and texts for fnGetAccReg; the two lists stay index-aligned, so
// text i belongs to code i. Naming the cached group again does nothing, so the cache is not
// re-read. An empty group leaves the cache empty without a query.
void TBSDI::SetRegGroup(const QString& AValue)
{
    if (AValue == FRegGroup)
        return;
    FRegGroup = AValue;
    FRegCodes.clear();
    FRegTexts.clear();
    if (AValue.isEmpty())
        return;
    // Each database method here binds IBTransactionDAT before building the query and the guard on
    // it.
    BindDatTransaction();
    fb::Query q(DM ? &DM->IBDatabaseDAT : nullptr, &IBTransactionDAT);
    fb::TransactionGuard guard(IBTransactionDAT);
    q.setSql(QStringLiteral("SELECT ACODE,ATEXT FROM ACCREG WHERE AGROUP=:AGROUP  "));
    q.paramByName(QStringLiteral("AGROUP")).setString(AValue);
    q.open();
    // Rows are added in result order; if a code came twice, indexOf would later find its first
    // text.
    while (!q.eof()) {
        FRegCodes << q.fieldByName(QStringLiteral("ACODE")).asString();
        FRegTexts << q.fieldByName(QStringLiteral("ATEXT")).asString();
        q.next();
    }
    q.close();
    guard.commit();
}

// Serves the cache when _GROUP is the cached group and _Field is in it, and reads ACCREG
// otherwise. A missing row is inserted with _TYPE and the default _Val, and that default is
// returned. Example: a first read of an absent code with type "整数" and _Val "0" writes "0" and
// returns 0.
QVariant TBSDI::fnGetAccReg(const QString& _GROUP, const QString& _Field, const QString& _TYPE, const QString& _Val)
{
    // A cached group without rows counts as not cached. A code inserted below is not added to the
    // cache, so later reads of it go to the database again.
    if (_GROUP == FRegGroup && !FRegCodes.isEmpty()) {
        const qsizetype i = FRegCodes.indexOf(_Field);
        if (i >= 0)
            return ReadTypedSetting(_TYPE, FRegTexts.at(i));
    }
    BindDatTransaction();
    fb::Query q(DM ? &DM->IBDatabaseDAT : nullptr, &IBTransactionDAT);
    fb::TransactionGuard guard(IBTransactionDAT);
    // ATYPE is selected, but the caller's _TYPE decides the conversion.
    q.setSql(QStringLiteral("SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE "));
    q.paramByName(QStringLiteral("AGROUP")).setString(_GROUP);
    q.paramByName(QStringLiteral("ACODE")).setString(_Field);
    q.open();
    QString text;
    if (!q.eof()) {
        text = q.fieldByName(QStringLiteral("ATEXT")).asString();
        q.close();
    } else {
        q.close();
        q.setSql(QStringLiteral("INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT )"));
        q.paramByName(QStringLiteral("AGROUP")).setString(_GROUP);
        q.paramByName(QStringLiteral("ACODE")).setString(_Field);
        q.paramByName(QStringLiteral("ATYPE")).setString(_TYPE);
        q.paramByName(QStringLiteral("ATEXT")).setString(_Val);
        q.execSQL();
        text = _Val;
    }
    guard.commit();
    return ReadTypedSetting(_TYPE, text);
}

// Writes by UPDATE only, so a row that is not there is not created; fnGetAccReg creates it.
// storedText runs first, so a refused type word throws before any database work.
void TBSDI::pcPutAccReg(const QString& _GROUP, const QString& _Field, const QString& _Type, const QVariant& _Val)
{
    const QString text = storedText(_Type, _Val);
    BindDatTransaction();
    fb::Query q(DM ? &DM->IBDatabaseDAT : nullptr, &IBTransactionDAT);
    fb::TransactionGuard guard(IBTransactionDAT);
    q.setSql(QStringLiteral("UPDATE ACCREG SET ATEXT=:ATEXT WHERE AGROUP=:AGROUP AND ACODE=:ACODE "));
    q.paramByName(QStringLiteral("ATEXT")).setString(text);
    q.paramByName(QStringLiteral("AGROUP")).setString(_GROUP);
    q.paramByName(QStringLiteral("ACODE")).setString(_Field);
    q.execSQL();
    // The affected-row count tells whether the row exists, and only then is the cached text
    // replaced.
    const bool changed = q.rowsAffected() > 0;
    q.close();
    guard.commit();
    // A cached read of the group returns what was written, not the text loaded before.
    if (changed && _GROUP == FRegGroup) {
        const qsizetype i = FRegCodes.indexOf(_Field);
        if (i >= 0)
            FRegTexts[i] = text;
    }
}

// The per-branch (SCODE) counterpart of fnGetAccReg on SISETREG, without a cache: a missing row is
// inserted with _Val's text. A database error is reported and yields an empty QVariant instead of
// being raised. Any other error still propagates after the query is closed.
QVariant TBSDI::fnGetSisetuItem(const QString& _SCODE, const QString& _GROUP, const QString& _Field,
                                const QString& _Type, const QVariant& _Val)
{
    BindDatTransaction();
    fb::Query q(DM ? &DM->IBDatabaseDAT : nullptr, &IBTransactionDAT);
    QString text;
    try {
        // The read ends the transaction it started with a commit, also after an error.
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::Commit);
        q.setSql(QStringLiteral("SELECT RTEXT FROM SISETREG\n"
                                "WHERE SCODE=:SCODE AND RGROUP=:RGROUP AND RCODE=:RCODE"));
        q.paramByName(QStringLiteral("SCODE")).setString(_SCODE);
        q.paramByName(QStringLiteral("RGROUP")).setString(_GROUP);
        q.paramByName(QStringLiteral("RCODE")).setString(_Field);
        q.open();
        if (!q.eof()) {
            text = q.fieldByName(QStringLiteral("RTEXT")).asString();
            q.close();
        } else {
            q.close();
            // The default is stored as varToStr gives it, without storedText, so any type word is
            // accepted here, the float word included.
            text = rtl::varToStr(_Val);
            q.setSql(QStringLiteral("INSERT INTO SISETREG(SCODE,RGROUP,RCODE,RTYPE,RTEXT)\n"
                                    "VALUES(:SCODE,:RGROUP,:RCODE,:RTYPE,:RTEXT)"));
            q.paramByName(QStringLiteral("SCODE")).setString(_SCODE);
            q.paramByName(QStringLiteral("RGROUP")).setString(_GROUP);
            q.paramByName(QStringLiteral("RCODE")).setString(_Field);
            q.paramByName(QStringLiteral("RTYPE")).setString(_Type);
            q.paramByName(QStringLiteral("RTEXT")).setString(text);
            q.execSQL();
        }
        q.close();
        guard.commit();
    } catch (const fb::Error& e) {
        q.close();
        pcFbErrorReport(e, QStringLiteral("TBSDI.fnGetSisetuItem"), QString(), true);
        return {};
    } catch (...) {
        q.close();
        throw;
    }
    // The conversion runs outside the try, so a conversion error is not reported as a database
    // error.
    return ReadTypedSetting(_Type, text);
}

// Works by UPDATE only, like pcPutAccReg, so a missing row stays missing. A database error is
// reported and not raised, so the caller gets no sign that the write failed.
void TBSDI::pcPutSisetuItem(const QString& _SCODE, const QString& _GROUP, const QString& _Field, const QString& _Type,
                            const QVariant& _Val)
{
    const QString text = storedText(_Type, _Val);
    BindDatTransaction();
    fb::Query q(DM ? &DM->IBDatabaseDAT : nullptr, &IBTransactionDAT);
    try {
        fb::TransactionGuard guard(IBTransactionDAT);
        q.setSql(QStringLiteral("UPDATE SISETREG SET RTEXT=:RTEXT \n"
                                "WHERE SCODE=:SCODE AND RGROUP=:RGROUP AND RCODE=:RCODE"));
        q.paramByName(QStringLiteral("RTEXT")).setString(text);
        q.paramByName(QStringLiteral("SCODE")).setString(_SCODE);
        q.paramByName(QStringLiteral("RGROUP")).setString(_GROUP);
        q.paramByName(QStringLiteral("RCODE")).setString(_Field);
        q.execSQL();
        q.close();
        guard.commit();
    } catch (const fb::Error& e) {
        q.close();
        pcFbErrorReport(e, QStringLiteral("TBSDI.pcPutSisetuItem"), QString(), true);
    }
}

// Finds the code of a name in ACCDEF2; an unknown name gives an empty string, and the first row
// wins if the name occurs more than once.
QString TBSDI::fnGetSysKCODE(const QString& Par)
{
    BindDatTransaction();
    fb::Query q(DM ? &DM->IBDatabaseDAT : nullptr, &IBTransactionDAT);
    fb::TransactionGuard guard(IBTransactionDAT);
    q.setSql(QStringLiteral("SELECT KCODE FROM ACCDEF2 WHERE KNAME=:ST"));
    q.paramByName(QStringLiteral("ST")).setString(Par);
    q.open();
    const QString code = q.eof() ? QString() : q.fieldByName(QStringLiteral("KCODE")).asString();
    q.close();
    guard.commit();
    return code;
}

// Looks up the name by its code. Unlike fnGetSysKCODE, it reports a database error and then
// rethrows it.
QString TBSDI::fnGetSysKNAME(const QString& Par)
{
    BindDatTransaction();
    fb::Query q(DM ? &DM->IBDatabaseDAT : nullptr, &IBTransactionDAT);
    try {
        // The look-up ends the form's transaction in any case: committed, or rolled back
        // after a failure.
        fb::TransactionGuard guard(IBTransactionDAT, fb::EndRule::RollBack, fb::Begin::Adopt);
        q.setSql(QStringLiteral("SELECT KNAME FROM ACCDEF2 WHERE KCODE=:ST"));
        q.paramByName(QStringLiteral("ST")).setString(Par);
        q.open();
        const QString name = q.eof() ? QString() : q.fieldByName(QStringLiteral("KNAME")).asString();
        q.close();
        guard.commit();
        return name;
    } catch (const fb::Error& e) {
        q.close();
        pcFbErrorReport(e, QStringLiteral("fnGetSysKname"), QString(), true);
        throw;
    }
}
