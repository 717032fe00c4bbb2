// The journal writer: emptying, checking and writing an entry, the next group and denpyou
// numbers, and the rule that keeps or drops an entry's individual cost code.

#include "datasets/journal/SiwakeWrite.h"

#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/ConsumptionTax.h"
#include "common/FbErrorReport.h"
#include "common/Periods.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Transaction.h"

namespace {

// Firebird's lock conflict on a no-wait transaction. Raised inside the journal procedures,
// the same conflict (a row that another active transaction has changed) reaches the client
// as a deadlock with an update conflict; both are the row being held by someone else.
constexpr std::intptr_t kLockConflict = 335544345;
constexpr std::intptr_t kDeadlock = 335544336;
constexpr std::intptr_t kUpdateConflict = 335544451;

// A lock conflict alone is enough; a deadlock code counts only when the update-conflict code comes
// with it. A plain deadlock therefore is not a lock conflict: PutSiwake reports it and rolls back
// without asking to retry.
bool isLockConflict(const fb::Error& e)
{
    return e.hasGdsCode(kLockConflict) || (e.hasGdsCode(kDeadlock) && e.hasGdsCode(kUpdateConflict));
}

const QString kLockRetry = QStringLiteral(u"他の処理が同じデータを更新中のため、仕訳を書き込めませんでした。\r"
                                          u"再試行しますか？");

// Retry or cancel after a lock conflict; an unanswered question cancels.
bool askRetryAfterLockConflict()
{
    // Cancel is both the default button and the Escape result, so Enter or Escape cancels. The
    // function returns true only when the sink answers MbRetry.
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Confirmation;
    r.text = kLockRetry;
    r.buttons = {platform::MbRetry, platform::MbCancel};
    r.defaultButton = platform::MbCancel;
    r.escapeResult = platform::MbCancel;
    r.tag = QStringLiteral("TSiwakeWrite.PutSiwake");
    return platform::messageSink().show(r) == platform::MbRetry;
}

// The inputs shared by the insert and update procedures, in the order the procedures take them.
// PutSiwake sets every name listed here, so a name added here needs its own paramByName there. The
// update variant puts :REC,:SWKREC,:SWKNO,:DELFLG in front.
const QString kParams = QStringLiteral(
    ":HIZUKE,:MNUM,:KESSAN,:SDAYNUM,:MDAYNUM,:DNUM,:SNUM,:SCODE,:L_KGROUP,:L_KCODE,:L_HCODE,:L_BCODE,:L_KNAME,"
    ":L_HNAME,:L_BNAME,:L_TAXCODE,:L_TAXUH,:L_TAXDC,:L_NUK,:L_ZEI,:L_RIT,:L_SIKIN,:R_KGROUP,:R_KCODE,:R_HCODE,"
    ":R_BCODE,:R_KNAME,:R_HNAME,:R_BNAME,:R_TAXCODE,:R_TAXUH,:R_TAXDC,:R_NUK,:R_ZEI,:R_RIT,:R_SIKIN,:KINGAKU,"
    ":ZEIGAKU,:ZEIRITUNO,:AUTCALCU,:TAXCALCU,:OLDRATE,:TEKCODE,:TEKTEXT,:TORCODE,:TORTEXT, :FUSEN1,:FUSEN2,:FUSEN3,"
    ":FUSEN4,:FUSEN5,:CTIME,:COMMENT,:AO_COMMENT,:LINKKEY,:LINKKUB,:LINKREC,:LOCALFLG,:Reserve1,:Reserve2,:OPNCODE ");

// The largest amount an entry takes: ten digits of whole units.
const Currency kMaxKingaku = Currency::fromUnits(9999999999LL);

// Whitespace-only text counts as blank, so the " " that checkSide puts in place of an empty sub
// code is still blank to its checks.
bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// An invalid value, or one at or before the zero date, counts as unset. InitSiwakeRec gives CTIME
// midnight of the zero date and SYOUNIN_HIZUKE the zero date, so a fresh record passes the audit
// and approval checks in TestSiwake.
bool isAfterZero(const QDateTime& t) { return t.isValid() && t > rtl::atMidnight(rtl::zeroDate()); }
bool isAfterZero(const QDate& d) { return d.isValid() && d > rtl::zeroDate(); }

// p is "L_" or "R_", giving names such as "L_KGROUP". The fourteen names per side match the
// fourteen per side in kParams.
void setSide(fb::Sql& q, const QString& p, const TSwkBalance& s)
{
    q.paramByName(p + QStringLiteral("KGROUP")).setString(s.KGROUP);
    q.paramByName(p + QStringLiteral("KCODE")).setString(s.KCODE);
    q.paramByName(p + QStringLiteral("HCODE")).setString(s.HCODE);
    q.paramByName(p + QStringLiteral("BCODE")).setString(s.BCODE);
    q.paramByName(p + QStringLiteral("KNAME")).setString(s.KNAME);
    q.paramByName(p + QStringLiteral("HNAME")).setString(s.HNAME);
    q.paramByName(p + QStringLiteral("BNAME")).setString(s.BNAME);
    q.paramByName(p + QStringLiteral("TAXCODE")).setInteger(s.TAXCODE);
    q.paramByName(p + QStringLiteral("TAXUH")).setInteger(s.TAXUH);
    q.paramByName(p + QStringLiteral("TAXDC")).setInteger(s.TAXDC);
    q.paramByName(p + QStringLiteral("NUK")).setCurrency(s.NUK);
    q.paramByName(p + QStringLiteral("ZEI")).setCurrency(s.ZEI);
    q.paramByName(p + QStringLiteral("RIT")).setCurrency(s.RIT);
    q.paramByName(p + QStringLiteral("SIKIN")).setInteger(s.SIKIN);
}

} // namespace

// Maps a check code, and for 11, 21 and 31 a kind, to its message. wtInput gets the first wording
// and every other write type the second. Codes 41 and 42 have one text, and an unknown code gives
// an empty string. The tax codes above the base (13–16, 23–26) never come here: checkSideTax takes
// their text from the tax checks.
QString SiwakeTestMessage(int ACode, int AKind, TWriteType AWriteType)
{
    const bool input = AWriteType == wtInput;
    auto pick = [input](const char16_t* a, const char16_t* b) { return QString::fromUtf16(input ? a : b); };
    switch (ACode) {
    case 1:
        return pick(u"日付が会計期間外または、決算区分の指定が不正です。",
                    u"日付が会計期間外または、決算区分の設定が不正です。");
    case 2: return pick(u"監査済みの仕訳は訂正できません。", u"監査済みの仕訳が設定されました。");
    case 3: return pick(u"監査済みの日付は入力できません。", u"日付に監査済みの日付が設定されました。");
    case 40: return pick(u"承認済みの仕訳は訂正できません。", u"承認済みの仕訳が設定されました。");
    case 4: return pick(u"個別原価コードが見つかりません。", u"個別原価コードの設定が不正です。");
    case 5: return pick(u"本・支店コードが不正です。データを選択し直してください。", u"本・支店コードが不正です。");
    case 11:
        if (AKind == 1)
            return pick(u"借方の補助コードを入力してください。", u"借方の補助コードの設定が不正です。");
        if (AKind == 2)
            return pick(u"借方の部門コードが見つかりません。", u"借方の部門コードの設定が不正です。");
        return pick(u"借方の科目コードが見つかりません。", u"借方の科目コードの設定が不正です。");
    case 12: return pick(u"借方の消費税コードを確認してください。", u"借方の消費税コードの設定が不正です。");
    case 21:
        if (AKind == 1)
            return pick(u"貸方の補助コードを入力してください。", u"貸方の補助コードの設定が不正です。");
        if (AKind == 2)
            return pick(u"貸方の部門コードが見つかりません。", u"貸方の部門コードの設定が不正です。");
        return pick(u"貸方の科目コードが見つかりません。", u"貸方の科目コードの設定が不正です。");
    case 22: return pick(u"貸方の消費税コードを確認してください。", u"貸方の消費税コードの設定が不正です。");
    case 31:
        if (AKind == 1)
            return pick(u"マイナス金額は入力できません。", u"金額にマイナス値が設定されました。");
        if (AKind == 2)
            return pick(u"金額桁数がオーバーしています。", u"金額の設定が不正です。（桁数オーバー）");
        return pick(u"金額を入力してください。", u"金額の設定が不正です。（０円 または null）");
    case 41: return QStringLiteral(u"借方と貸方の消費税率が違います。");
    case 42: return QStringLiteral(u"借方・貸方消費税コードで仕入税額控除の割合が違います。");
    default: return QString();
    }
}

TSiwakeWrite::TSiwakeWrite() = default;

TSiwakeWrite::~TSiwakeWrite() = default;

void TSiwakeWrite::setIBTransaction(fb::Transaction* AValue)
{
    // The hand-over guard of the previous transaction is dropped before the switch. Both memo
    // tables are emptied, so counts and account look-ups read through the old transaction are not
    // reused.
    FHandOver.reset();
    FIBTransaction = AValue;
    for (fb::Sql* s : {&FIBSQL1, &FPutSql}) {
        s->setTransaction(AValue);
        s->setDatabase(AValue ? AValue->defaultDatabase() : nullptr);
    }
    FKamokuRecMemo.clear();
    FCountMemo.clear();
}

// The tables are cleared whether memoizing is turned on or off, so a memo always starts empty.
void TSiwakeWrite::setMemoizeLookUps(bool AOn)
{
    FMemoize = AOn;
    FKamokuRecMemo.clear();
    FCountMemo.clear();
}

bool TSiwakeWrite::TransactionActive() const { return FIBTransaction && FIBTransaction->inTransaction(); }

// Acts only while this operation owns the transaction (FTransStart). A guard is held whose end
// rule is rollback, so an exception that escapes before endHandOver undoes the operation's work. A
// stale guard, whose transaction is no longer active, is replaced.
void TSiwakeWrite::takeHandOver()
{
    if (!FTransStart || !FIBTransaction)
        return;
    if (!FHandOver || !FIBTransaction->inTransaction())
        FHandOver.emplace(*FIBTransaction, fb::EndRule::RollBack, fb::Begin::Adopt);
}

// Called by the number-drawing methods. It either takes the hand-over like the other operations
// or, when not the owner, makes sure a caller transaction is open.
void TSiwakeWrite::startAlways()
{
    if (!FIBTransaction)
        return;
    if (FTransStart) {
        takeHandOver();
        return;
    }
    // Without the hand-over the number is drawn in the caller's transaction, opened for
    // the caller when none is active, so that the entries written with it follow in it.
    fb::openForCaller(*FIBTransaction);
}

// FIBSQL1 is always closed, and the rest only happens for the owner. Clearing FTransStart means
// each setTransStart(true) covers a single operation; fnSiwakeInput sets it again before every
// ExecuteKamokuList for that reason. If the transaction has already ended, only the guard is
// dropped.
void TSiwakeWrite::endHandOver(fb::EndRule AEnd)
{
    FIBSQL1.close();
    if (!FTransStart)
        return;
    FTransStart = false;
    if (!FIBTransaction || !FIBTransaction->inTransaction()) {
        FHandOver.reset();
        return;
    }
    // A transaction the owner did not take through takeHandOver, such as one started inside a
    // look-up, is adopted here so that it is still ended.
    if (!FHandOver)
        FHandOver.emplace(*FIBTransaction, fb::EndRule::RollBack, fb::Begin::Adopt);
    try {
        if (AEnd == fb::EndRule::Commit)
            FHandOver->commit();
        else
            FHandOver->rollback();
    } catch (...) {
        FHandOver.reset(); // what could not be committed is rolled back
        throw;
    }
    FHandOver.reset();
}

// Must only be called from inside a catch handler: the bare throw rethrows the exception being
// handled, so that a database error can be reported under ATag. Outside a handler, the language
// would call std::terminate. It does not rethrow afterwards; the caller decides.
void TSiwakeWrite::failHandOver(const QString& ATag, fb::EndRule AOnError)
{
    if (!ATag.isEmpty()) {
        try {
            throw;
        } catch (const fb::Error& e) {
            pcFbErrorReport(e, ATag, e.text(), true);
        } catch (...) {
        }
    }
    endHandOver(AOnError);
}

// Used before a retry. The owner's transaction is rolled back, undoing the failed attempt and
// anything else done in it since it was taken, and then a fresh guard is taken. A caller that is
// not the owner keeps its transaction and retries in it.
void TSiwakeWrite::restartHandOver()
{
    if (!FTransStart || !FIBTransaction)
        return;
    if (!FHandOver && FIBTransaction->inTransaction())
        FHandOver.emplace(*FIBTransaction, fb::EndRule::RollBack, fb::Begin::Adopt);
    if (FHandOver)
        FHandOver->rollback();
    FHandOver.emplace(*FIBTransaction, fb::EndRule::RollBack, fb::Begin::Adopt);
}

// The whole record is reset first, so fields not set below keep their default values. Both sides
// get the same rate kind as OLDRATE, which is derived from the date, so the rate comparison in
// TestSiwake starts out equal.
void TSiwakeWrite::InitSiwakeRec(TSWKREC& ARec, int AKessan, const QDate& AHizuke)
{
    ARec = TSWKREC();
    ARec.PCNAME = SystemDef.PCNAME;
    ARec.TAISHAKU = 1;
    ARec.HIZUKE = AHizuke;
    ARec.KESSAN = AKessan;
    for (TSwkBalance* side : {&ARec.LK, &ARec.RK})
        side->TAXCODE = 910;
    ARec.CTIME = rtl::atMidnight(rtl::zeroDate());
    ARec.RTIME = QDateTime::currentDateTime();
    ARec.OPCODE = SystemDef.OPCODE;
    ARec.SYOUNIN_HIZUKE = rtl::zeroDate();
    ARec.OLDRATE = fnGetRateKbnByDate(0, AHizuke);
    ARec.LK.ZEIRITUKBN = ARec.OLDRATE;
    ARec.RK.ZEIRITUKBN = ARec.OLDRATE;
}

// Left-side columns have no prefix and right-side columns have "R_". When no row matches ARec,
// both outputs keep whatever the caller passed in; TestSiwake passes default-constructed ones.
void TSiwakeWrite::GetOldSiwakeCodes(int ARec, OldCodes& ALeft, OldCodes& ARight)
{
    FIBSQL1.close();
    FIBSQL1.setSql(QStringLiteral("SELECT KCODE,USERCODE,HCODE,BCODE,KNAME,HNAME,BNAME,R_KCODE,R_USERCODE,R_HCODE,"
                                  "R_BCODE,R_KNAME,R_HNAME,R_BNAME FROM SIWAKE_VIEW\nWHERE REC=:REC"));
    FIBSQL1.paramByName(QStringLiteral("REC")).setInteger(ARec);
    FIBSQL1.execQuery();
    if (!FIBSQL1.eof()) {
        for (int side = 0; side < 2; ++side) {
            OldCodes& o = side == 0 ? ALeft : ARight;
            const QString p = side == 0 ? QString() : QStringLiteral("R_");
            auto text = [&](const char* name) { return FIBSQL1.fieldByName(p + QString::fromLatin1(name)).asString(); };
            o.KCODE = text("KCODE");
            o.USERCODE = text("USERCODE");
            o.HCODE = text("HCODE");
            o.BCODE = text("BCODE");
            o.KNAME = text("KNAME");
            o.HNAME = text("HNAME");
            o.BNAME = text("BNAME");
        }
    }
    FIBSQL1.close();
}

// ASql must bind :SCODE and :USERCODE. An empty result counts as 0. With memoizing on, each
// distinct query and parameter pair hits the database once until the tables are cleared.
int TSiwakeWrite::countRows(const QString& ASql, const QString& ASCODE, const QString& AUserCode)
{
    // The 0x1F separator keeps keys apart that would otherwise join to the same text, such as code
    // "A" with user code "BC" versus "AB" with "C".
    const QString key = FMemoize ? ASql + QChar(0x1F) + ASCODE + QChar(0x1F) + AUserCode : QString();
    if (FMemoize) {
        if (const auto it = FCountMemo.constFind(key); it != FCountMemo.constEnd())
            return *it;
    }
    FIBSQL1.close();
    FIBSQL1.setSql(ASql);
    FIBSQL1.paramByName(QStringLiteral("SCODE")).setString(ASCODE);
    FIBSQL1.paramByName(QStringLiteral("USERCODE")).setString(AUserCode);
    FIBSQL1.execQuery();
    const int n = FIBSQL1.eof() ? 0 : FIBSQL1.field(0).asInteger();
    FIBSQL1.close();
    if (FMemoize)
        FCountMemo.insert(key, n);
    return n;
}

// Fails with 11 (debit) or 21 (credit), in kind 0, when GetKamokuRec finds no account; on success
// FKMKREC holds the master row. It then fills the group and the funds code from the master,
// chooses the names, and runs two count checks that can refuse a blank sub code (kind 1) or a
// blank department (kind 2).
bool TSiwakeWrite::checkSide(TSWKREC& ARec, TSwkBalance& ASide, bool ADebit, const OldCodes& AOld, int& AErrNo,
                             QString& AErrMsg)
{
    const int code = ADebit ? 11 : 21;
    // hcode is taken before the look-up, which still gets the original, possibly empty, HCODE;
    // only the stored side gets " ".
    const QString hcode = ASide.HCODE.isEmpty() ? QStringLiteral(" ") : ASide.HCODE;
    const QString bcode = ASide.BCODE;
    if (!GetKamokuRec(ARec.SCODE, bcode, ASide.KCODE, ASide.HCODE)) {
        AErrNo = code;
        AErrMsg = SiwakeTestMessage(code, 0, FWriteType);
        return false;
    }
    ASide.KGROUP = FKMKREC.KAMOKU.GROUPM1;
    ASide.SIKIN = ADebit ? FKMKREC.KAMOKU.FUN_LCODE : FKMKREC.KAMOKU.FUN_RCODE;
    ASide.HCODE = hcode;
    ASide.BCODE = bcode;
    if (ARec.REC == 0) {
        ASide.KNAME = FKMKREC.KAMOKU.KNAME;
        ASide.HNAME = FKMKREC.HOJO.HNAME;
        ASide.BNAME = FKMKREC.BUMON.BNAME;
    } else {
        // When the record is updated, a name that still equals the stored one is kept, unless its
        // code changed. A name that differs from the stored one is replaced by the master name.
        const bool accountChanged = ASide.KCODE != AOld.USERCODE;
        if (ASide.KNAME != AOld.KNAME || accountChanged)
            ASide.KNAME = FKMKREC.KAMOKU.KNAME;
        if (ASide.HNAME != AOld.HNAME || accountChanged || ASide.HCODE != AOld.HCODE)
            ASide.HNAME = FKMKREC.HOJO.HNAME;
        if (ASide.BNAME != AOld.BNAME || ASide.BCODE != AOld.BCODE)
            ASide.BNAME = FKMKREC.BUMON.BNAME;
    }
    const QString base = QStringLiteral("SELECT COUNT(K.SCODE) FROM KAMOKU_SZ K\n"
                                        "INNER JOIN KAMOKUMST KM ON (K.KCODE=KM.KCODE)\n");
    // Example: two KAMOKU_SZ rows for this account in this branch with department ' ' give a count
    // of 2; with HCODE blank, the entry is refused with kind 1.
    if (countRows(base + QStringLiteral("WHERE (K.SCODE=:SCODE) AND (KM.USERCODE=:USERCODE) AND (K.BCODE=' ')"),
                  ARec.SCODE, ASide.KCODE) > 1 &&
        isBlank(ASide.HCODE)) {
        AErrNo = code;
        AErrMsg = SiwakeTestMessage(code, 1, FWriteType);
        return false;
    }
    // Any row for the account with a blank sub code and a non-blank department makes a blank BCODE
    // fail with kind 2.
    if (countRows(base + QStringLiteral("WHERE (K.SCODE=:SCODE) AND (KM.USERCODE=:USERCODE) AND (K.HCODE=' ') AND "
                                        "(K.BCODE<>' ')"),
                  ARec.SCODE, ASide.KCODE) > 0 &&
        isBlank(ASide.BCODE)) {
        AErrNo = code;
        AErrMsg = SiwakeTestMessage(code, 2, FWriteType);
        return false;
    }
    return true;
}

// The failure codes run from base to base+4: 12–16 for the debit side and 22–26 for the credit
// side. Only the base code uses SiwakeTestMessage; the other four take the message from the check
// that failed.
bool TSiwakeWrite::checkSideTax(TSWKREC& ARec, TSwkBalance& ASide, TSwkBalance& AOther, bool ADebit, int& AErrNo,
                                QString& AErrMsg)
{
    // fnConvTaxCode runs on TAXCODE before the look-up. TAXUH and TAXDC are written even when the
    // code is unknown.
    const int base = ADebit ? 12 : 22;
    fnConvTaxCode(ASide.TAXCODE);
    QString gname, tname;
    int sinkoku = 0, uh = 0, dc = 0;
    const bool known = fnGetTaxKbn(ASide.TAXCODE, gname, tname, sinkoku, uh, dc);
    ASide.TAXUH = uh;
    ASide.TAXDC = dc;
    if (!known) {
        AErrNo = base;
        AErrMsg = SiwakeTestMessage(base, 0, FWriteType);
        return false;
    }
    QString msg;
    if (!fnCheckTaxCode(msg, ASide.KCODE, ASide.TAXCODE)) {
        AErrNo = base + 1;
        AErrMsg = msg;
        return false;
    }
    msg.clear();
    // On the debit pass, AOther is the credit side before its own conversion, which only happens
    // in the later credit pass.
    if (!fnCheckAiteTaxCode(msg, ASide.KCODE, AOther.TAXCODE)) {
        AErrNo = base + 2;
        AErrMsg = msg;
        return false;
    }
    msg.clear();
    if (!fnCheckSyokuchiTaxCode(msg, ASide.KCODE, ASide.TAXCODE)) {
        AErrNo = base + 3;
        AErrMsg = msg;
        return false;
    }
    msg.clear();
    if (!fnCheckTokuteiTaxCode(msg, ASide.TAXCODE, ARec.OLDRATE, ARec.HIZUKE)) {
        AErrNo = base + 4;
        AErrMsg = msg;
        return false;
    }
    return true;
}

// The steps run in order and the first failure decides AErrNo and AErrMsg. They also fill the
// record: MNUM, names, groups, tax kinds, OLDRATE and cleaned texts. Every exit, including
// exceptions, ends an owned hand-over with commit, because the checks only read.
bool TSiwakeWrite::TestSiwake(TSWKREC& ARec, int& AErrNo, QString& AErrMsg)
{
    AErrNo = 0;
    AErrMsg.clear();
    // The look-ups below run with FTransStart cleared, so none of them ends this check's
    // transaction. The owner flag is restored before each endHandOver.
    takeHandOver();
    // The look-ups below run inside this check's transaction: the hand-over is this
    // operation's, not theirs.
    const bool owner = FTransStart;
    FTransStart = false;
    auto refuse = [&](int code, int kind) {
        AErrNo = code;
        AErrMsg = SiwakeTestMessage(code, kind, FWriteType);
        return false;
    };
    bool result = false;
    try {
        result = [&]() -> bool {
            OldCodes oldL, oldR;
            if (ARec.REC != 0)
                GetOldSiwakeCodes(ARec.REC, oldL, oldR);
            // 1. Period.
            if (!ARec.HIZUKE.isValid())
                return refuse(1, 0);
            // With ACCTIME above zero, the period value is shifted by 16 before being stored in
            // MNUM. Otherwise only a KESSAN-1 entry dated KIMATU is set to 16. A date before KAISI
            // or after KIMATU is refused with 1.
            int period = fnKikanOfRange(AccInf.SIME, ARec.KESSAN, AccInf.KISHU, AccInf.KIMATU, ARec.HIZUKE);
            if (SystemDef.ACCTIME > 0)
                period += 16;
            else if (ARec.KESSAN == 1 && ARec.HIZUKE == AccInf.KIMATU)
                period = 16;
            if (period == -1 || (AccInf.KAISI.isValid() && ARec.HIZUKE < AccInf.KAISI) || ARec.HIZUKE > AccInf.KIMATU)
                return refuse(1, 0);
            ARec.MNUM = period;
            // 2. Audit.
            if (AccInf.KANSA_LOCK == 1) {
                // Entries with a CTIME after the zero date are refused unless the operator has
                // OPAccount or OPLevel 9. A date that DM reports as audited is refused with 3.
                if (!SystemDef.OPAccount && SystemDef.OPLevel != 9 && isAfterZero(ARec.CTIME))
                    return refuse(2, 0);
                if (DM && DM->IsKansaZumiHizuke(ARec.HIZUKE, ARec.KESSAN))
                    return refuse(3, 0);
            }
            // 3. Approval.
            if (FSiwakeTestItem.Syounin && isAfterZero(ARec.SYOUNIN_HIZUKE))
                return refuse(40, 0);
            // 4. Individual cost.
            if (AccInf.KobetuGenka_Use == 1 && FSiwakeTestItem.KobetuGenka && ARec.SNUM != 0) {
                // The code is checked at a width of 3 + KobetuGenkaLenMode, for example 4 when the
                // mode is 1. A configured alias replaces the default term in the message.
                const int len = 3 + int(AccInf.KobetuGenkaLenMode);
                if (!IsKobetuGenkaCode(fnZeroPad(QString::number(ARec.SNUM), len))) {
                    refuse(4, 0);
                    if (!AccInf.KobetuGenkaAlias.isEmpty())
                        AErrMsg.replace(QStringLiteral(u"個別原価"), AccInf.KobetuGenkaAlias);
                    return false;
                }
            }
            // 5. Branch.
            if (AccInf.SITEN_KANRI == 1 && isBlank(ARec.SCODE)) {
                refuse(5, 0);
                if (AccInf.DATATYPE == 3)
                    AErrMsg.replace(QStringLiteral(u"本・支店"), QStringLiteral(u"施設"));
                return false;
            }
            // 6, 7. Debit account and tax.
            if (FSiwakeTestItem.Kamoku && !checkSide(ARec, ARec.LK, true, oldL, AErrNo, AErrMsg))
                return false;
            if (FSiwakeTestItem.TaxKbn && !checkSideTax(ARec, ARec.LK, ARec.RK, true, AErrNo, AErrMsg))
                return false;
            // 8, 9. Credit account and tax; the counter-side rule checks the debit code.
            if (FSiwakeTestItem.Kamoku && !checkSide(ARec, ARec.RK, false, oldR, AErrNo, AErrMsg))
                return false;
            if (FSiwakeTestItem.TaxKbn && !checkSideTax(ARec, ARec.RK, ARec.LK, false, AErrNo, AErrMsg))
                return false;
            // 10. Rates.
            const Currency zero;
            // Code 41 applies only when both sides carry a positive rate amount. When both are
            // zero, OLDRATE is derived again from the date, since the entry carries no tax to hold
            // a rate.
            if (ARec.LK.RIT > zero && ARec.RK.RIT > zero && ARec.LK.ZEIRITUKBN != ARec.RK.ZEIRITUKBN)
                return refuse(41, 0);
            if (!fnIsSameKoujoRitu(ARec.LK.TAXCODE, ARec.RK.TAXCODE))
                return refuse(42, 0);
            if (ARec.LK.RIT == zero && ARec.RK.RIT == zero)
                ARec.OLDRATE = fnGetRateKbnByDate(0, ARec.HIZUKE);
            // 11. Amount.
            if (FSiwakeTestItem.Kingaku) {
                // Examples: 0 gives 31 with kind 0; -5 gives kind 1; 10,000,000,000 exceeds
                // kMaxKingaku and gives kind 2.
                if (ARec.KINGAKU < Currency::fromUnits(1))
                    return refuse(31, ARec.KINGAKU < zero ? 1 : 0);
                if (ARec.KINGAKU > kMaxKingaku)
                    return refuse(31, 2);
            }
            // 12. Texts.
            if (FSiwakeTestItem.Tekiyo) {
                ARec.TEKTEXT = fnDeleteTabCrLf(ARec.TEKTEXT);
                ARec.TORTEXT = fnDeleteTabCrLf(ARec.TORTEXT);
            }
            return true;
        }();
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TSiwakeWrite.TestSiwake"), e.text(), true);
        FTransStart = owner;
        endHandOver(fb::EndRule::Commit);
        throw;
    } catch (...) {
        FTransStart = owner;
        endHandOver(fb::EndRule::Commit);
        throw;
    }
    FTransStart = owner;
    endHandOver(fb::EndRule::Commit);
    return result;
}

// Returns the new REC for an insert, which fnSiwakeInput treats as written when above zero. For an
// update it returns 0, or -1 / -2 from UPREC. The loop repeats the whole write only after a lock
// conflict that the operator chose to retry.
int TSiwakeWrite::PutSiwake(TSWKREC& ARec)
{
    takeHandOver();
    for (;;) {
        try {
            FPutSql.close();
            const bool update = ARec.REC != 0;
            // REC 0 inserts and any other REC updates. Below data version 6.1 (major under 6, or
            // 6.0), the insert procedure gives no NEWSITREC and a constant 0 stands in its column.
            QString sql;
            if (update)
                sql = QStringLiteral("SELECT NEWREC,NEWSWKREC,NEWSWKNO,UPREC,NEWSDAYNUM FROM SP_SIWAKE_UPD(") +
                      QStringLiteral(":REC,:SWKREC,:SWKNO,:DELFLG,") + kParams + QStringLiteral(")");
            else if (AccInf.DataVerMajor < 6 || (AccInf.DataVerMajor == 6 && AccInf.DataVerMinor == 0))
                sql = QStringLiteral("SELECT NEWREC,NEWSWKREC,NEWSDAYNUM,0 AS NEWSITREC FROM SP_SIWAKE_INS(") +
                      kParams + QStringLiteral(")");
            else
                sql = QStringLiteral("SELECT NEWREC,NEWSWKREC,NEWSDAYNUM,NEWSITREC FROM SP_SIWAKE_INS(") + kParams +
                      QStringLiteral(")");
            // Prepared once for the entries that follow; every parameter is set below.
            if (FPutSql.sql() != sql)
                FPutSql.setSql(sql);
            fb::Sql& q = FPutSql;
            if (update) {
                q.paramByName(QStringLiteral("REC")).setInteger(ARec.REC);
                q.paramByName(QStringLiteral("SWKREC")).setInteger(ARec.SWKREC);
                q.paramByName(QStringLiteral("SWKNO")).setInteger(ARec.SWKNO);
                q.paramByName(QStringLiteral("DELFLG")).setInteger(ARec.DELFLG);
            }
            q.paramByName(QStringLiteral("HIZUKE")).setDate(ARec.HIZUKE);
            q.paramByName(QStringLiteral("MNUM")).setInteger(ARec.MNUM);
            q.paramByName(QStringLiteral("KESSAN")).setInteger(ARec.KESSAN);
            q.paramByName(QStringLiteral("SDAYNUM")).setInteger(ARec.SDAYNUM);
            q.paramByName(QStringLiteral("MDAYNUM")).setInteger(ARec.MDAYNUM);
            q.paramByName(QStringLiteral("DNUM")).setInteger(ARec.DNUM);
            q.paramByName(QStringLiteral("SNUM")).setInteger(ARec.SNUM);
            q.paramByName(QStringLiteral("SCODE")).setString(ARec.SCODE);
            setSide(q, QStringLiteral("L_"), ARec.LK);
            setSide(q, QStringLiteral("R_"), ARec.RK);
            q.paramByName(QStringLiteral("KINGAKU")).setCurrency(ARec.KINGAKU);
            q.paramByName(QStringLiteral("ZEIGAKU")).setCurrency(ARec.ZEIGAKU);
            q.paramByName(QStringLiteral("ZEIRITUNO")).setInteger(ARec.ZEIRITUNO);
            q.paramByName(QStringLiteral("AUTCALCU")).setInteger(ARec.AUTCALCU);
            q.paramByName(QStringLiteral("TAXCALCU")).setInteger(ARec.TAXCALCU);
            q.paramByName(QStringLiteral("OLDRATE")).setInteger(ARec.OLDRATE);
            q.paramByName(QStringLiteral("TEKCODE")).setInteger(ARec.TEKCODE);
            q.paramByName(QStringLiteral("TEKTEXT")).setString(ARec.TEKTEXT);
            q.paramByName(QStringLiteral("TORCODE")).setInteger(ARec.TORCODE);
            q.paramByName(QStringLiteral("TORTEXT")).setString(ARec.TORTEXT);
            q.paramByName(QStringLiteral("FUSEN1")).setInteger(ARec.FUSEN1);
            q.paramByName(QStringLiteral("FUSEN2")).setInteger(ARec.FUSEN2);
            q.paramByName(QStringLiteral("FUSEN3")).setInteger(ARec.FUSEN3);
            q.paramByName(QStringLiteral("FUSEN4")).setInteger(ARec.FUSEN4);
            q.paramByName(QStringLiteral("FUSEN5")).setInteger(ARec.FUSEN5);
            // An invalid CTIME is sent as midnight of the zero date, the same value InitSiwakeRec
            // gives a new record.
            if (ARec.CTIME.isValid())
                q.paramByName(QStringLiteral("CTIME")).setDateTime(ARec.CTIME);
            else
                q.paramByName(QStringLiteral("CTIME")).setDateTime(rtl::atMidnight(rtl::zeroDate()));
            q.paramByName(QStringLiteral("COMMENT")).setString(ARec.COMMENT);
            q.paramByName(QStringLiteral("AO_COMMENT")).setString(ARec.AO_COMMENT);
            q.paramByName(QStringLiteral("LINKKEY")).setString(ARec.LINKKEY);
            q.paramByName(QStringLiteral("LINKKUB")).setInteger(ARec.LINKKUB);
            q.paramByName(QStringLiteral("LINKREC")).setInteger(ARec.LINKREC);
            q.paramByName(QStringLiteral("LOCALFLG")).setInteger(ARec.LOCALFLG);
            q.paramByName(QStringLiteral("Reserve1")).setInteger(ARec.RESERVE1);
            q.paramByName(QStringLiteral("Reserve2")).setInteger(ARec.RESERVE2);
            // The operator code comes from SystemDef, not from ARec.OPCODE.
            q.paramByName(QStringLiteral("OPNCODE")).setInteger(SystemDef.OPCODE);
            if (!q.prepared())
                q.prepare();
            q.execQuery();
            int result = 0;
            // This error is raised inside the try, so it takes the ordinary database-error path
            // below: report, rollback of an owned transaction, rethrow.
            if (q.eof())
                throw fb::Error(QStringLiteral("The journal procedure answered no row"));
            // With UPREC -2, only REC is taken over and the other numbers stay as sent. With -1,
            // the record is left unchanged.
            if (update) {
                const int uprec = q.fieldByName(QStringLiteral("UPREC")).asInteger();
                if (uprec == -2) {
                    ARec.REC = q.fieldByName(QStringLiteral("NEWREC")).asInteger();
                    result = -2;
                } else if (uprec == -1) {
                    result = -1;
                } else {
                    ARec.REC = q.fieldByName(QStringLiteral("NEWREC")).asInteger();
                    ARec.SWKREC = q.fieldByName(QStringLiteral("NEWSWKREC")).asInteger();
                    ARec.SWKNO = q.fieldByName(QStringLiteral("NEWSWKNO")).asInteger();
                    ARec.SDAYNUM = q.fieldByName(QStringLiteral("NEWSDAYNUM")).asInteger();
                    ARec.RTIME = QDateTime::currentDateTime();
                    result = 0;
                }
            } else {
                // A new entry's SWKNO starts equal to its SWKREC, and a NULL NEWSITREC becomes 0.
                ARec.REC = q.fieldByName(QStringLiteral("NEWREC")).asInteger();
                ARec.SWKREC = q.fieldByName(QStringLiteral("NEWSWKREC")).asInteger();
                ARec.SDAYNUM = q.fieldByName(QStringLiteral("NEWSDAYNUM")).asInteger();
                ARec.SWKNO = ARec.SWKREC;
                const fb::Field& sit = q.fieldByName(QStringLiteral("NEWSITREC"));
                ARec.SITREC = sit.isNull() ? 0 : sit.asInteger();
                ARec.RTIME = QDateTime::currentDateTime();
                result = ARec.REC;
            }
            FPutSql.close();
            endHandOver(fb::EndRule::Commit);
            return result;
        } catch (const fb::Error& e) {
            // The conflict is reported first, then the operator is asked. A retry rolls back and
            // renews an owned transaction, and the loop sets every parameter again.
            if (isLockConflict(e)) {
                // The report waits for the operator, who then tries again once the holder
                // has let go, or gives up: a cancel fails the write like any other
                // database error (retrying for ever could never end while the holder
                // stays).
                pcFbErrorReport(e, QStringLiteral("TSiwakeWrite.PutSiwake"), e.text(), true);
                if (askRetryAfterLockConflict()) {
                    restartHandOver();
                    FPutSql.close();
                    continue;
                }
                FPutSql.close();
                endHandOver(fb::EndRule::RollBack);
                throw;
            }
            pcFbErrorReport(e, QStringLiteral("TSiwakeWrite.PutSiwake"), e.text(), true);
            FPutSql.close();
            endHandOver(fb::EndRule::RollBack);
            throw;
        } catch (...) {
            FPutSql.close();
            endHandOver(fb::EndRule::RollBack);
            throw;
        }
    }
}

// Returns MAX(DNUM)+1, so an empty journal or a NULL maximum gives 1. fnSiwakeInput draws it once
// per run and counts on from it.
int TSiwakeWrite::GetNextGroupNumber()
{
    startAlways();
    try {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT MAX(DNUM) AS MAXNUM FROM SIWAKE"));
        FIBSQL1.execQuery();
        const fb::Field& f = FIBSQL1.fieldByName(QStringLiteral("MAXNUM"));
        // The sum goes through rtl::checkedAdd, as does each following number fnSiwakeInput counts
        // on.
        const int next = rtl::checkedAdd(FIBSQL1.eof() || f.isNull() ? 0 : f.asInteger(), 1);
        endHandOver(fb::EndRule::Commit);
        return next;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TSiwakeWrite.GetNextGroupNumber"), e.text(), true);
        endHandOver(fb::EndRule::Commit);
        throw;
    } catch (...) {
        endHandOver(fb::EndRule::Commit);
        throw;
    }
}

// Numbers are drawn separately for each LINKKUB. Example: a largest LINKREC of 57 for that kind
// gives 58.
int TSiwakeWrite::GetNextDenpyouNumber(int ALinkKbn)
{
    startAlways();
    try {
        FIBSQL1.close();
        FIBSQL1.setSql(QStringLiteral("SELECT MAX(LINKREC) AS MAXNUM FROM SIWAKE_VIEW\nWHERE LINKKUB=:LINKKUB"));
        FIBSQL1.paramByName(QStringLiteral("LINKKUB")).setInteger(ALinkKbn);
        FIBSQL1.execQuery();
        const fb::Field& f = FIBSQL1.fieldByName(QStringLiteral("MAXNUM"));
        const int next = rtl::checkedAdd(FIBSQL1.eof() || f.isNull() ? 0 : f.asInteger(), 1);
        endHandOver(fb::EndRule::Commit);
        return next;
    } catch (const fb::Error& e) {
        pcFbErrorReport(e, QStringLiteral("TSiwakeWrite.GetNextFurikaeDenpyouNumber"), e.text(), true);
        endHandOver(fb::EndRule::Commit);
        throw;
    } catch (...) {
        endHandOver(fb::EndRule::Commit);
        throw;
    }
}

// Returns true and changes nothing when the feature is off, or when it is 1 and there is no SNUM.
// Otherwise SNUM is kept only if either side's group falls in the range below; if not, SNUM is set
// to 0 and the result is false. fnSiwakeInput ignores the result and relies only on the clearing.
bool TSiwakeWrite::IsYuukoKobetuGenkaSiwake(TSWKREC& ARec)
{
    if (AccInf.KobetuGenka_Use == 0 || (AccInf.KobetuGenka_Use == 1 && ARec.SNUM == 0))
        return true;
    // Classification codes of the cost lines of the balance engine's layout.
    const QString from = HalvernEditions.contains(EditionKbn) ? QStringLiteral("5510") : QStringLiteral("4100");
    const QString to = QStringLiteral("5880");
    // The comparison is on strings, not numbers. "5600" is in range and "4099" is not, but a
    // shorter code such as "56" also falls inside ["5510", "5880"].
    auto inRange = [&](const QString& g) { return g >= from && g <= to; };
    if (inRange(ARec.LK.KGROUP) || inRange(ARec.RK.KGROUP))
        return true;
    // The entry is still written afterwards; only its cost code is dropped.
    ARec.SNUM = 0;
    return false;
}
