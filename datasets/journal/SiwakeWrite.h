#pragma once

#include "common/RowRecords.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace fb {
class Transaction;
}

// Who an entry comes from: typed by an operator, or taken over from elsewhere (an import);
// it selects the wording of the refusals.
enum TWriteType { wtInput = 0, wtKousin = 1 };

// Which checks TestSiwake runs. Hizuke is not consulted: the date check always runs.
struct TSiwakeTestItem {
    bool Hizuke = true, Kamoku = true, TaxKbn = true, Kingaku = true, Tekiyo = true, KobetuGenka = true, Syounin = true;
};

// The items an account needs besides itself.
enum TNeedItem { niNone = 0, niHojo = 1, niBumon = 2, niHojoBumon = 3 };

// One row of the work table of selected entries (WK_SIWAKE_CHUSHUTU).
struct TSiwakeChushutuWorkRec {
    int RecType = 0, OPCODE = 0, SwkRec = 0;
    QString Memo;
};
using PSiwakeChushutuWorkRec = TSiwakeChushutuWorkRec*;

// The journal writer of the open data set: checks one entry against the year's periods,
// the audit lock, the approval state, the branch, account, sub-account and department
// masters, the individual cost codes and the consumption-tax rules, and writes it through
// the data database's journal procedures; draws the next group and denpyou numbers; keeps
// one branch's master rows in memory for the look-ups of an import; and works on stored
// entries (read, delete, restore, sticky notes, memos, the work table of selected entries).
//
// Transactions: with TransStart set before an operation, that operation starts the
// transaction when it is not active and ends it itself (commit, or roll back where a
// failure says so), and TransStart is false afterwards; with TransStart off it works inside
// the caller's transaction. The next-number operations always start the transaction when
// it is not active.
class TSiwakeWrite {
public:
    TSiwakeWrite();
    ~TSiwakeWrite();
    TSiwakeWrite(const TSiwakeWrite&) = delete;
    TSiwakeWrite& operator=(const TSiwakeWrite&) = delete;

    // ---- Validation and writing
    void InitSiwakeRec(TSWKREC& ARec, int AKessan, const QDate& AHizuke);
    // Checks and completes an entry; false with the refusal's number and message.
    bool TestSiwake(TSWKREC& ARec, int& AErrNo, QString& AErrMsg);
    // New entry: the new REC (> 0). Stored entry: 0, or -1 / -2 as the update answers.
    int PutSiwake(TSWKREC& ARec);
    int GetNextGroupNumber();
    int GetNextDenpyouNumber(int ALinkKbn);
    // For a run that writes many entries and changes no master (an import): on, the checks'
    // master look-ups (the account row of a side, the counts of its balance rows) ask the
    // database once per distinct question and answer again from memory; off (the default,
    // and again when switched off) forgets the answers and asks every time.
    void setMemoizeLookUps(bool AOn);
    // Whether the entry keeps its individual cost code; when not, SNUM becomes 0.
    bool IsYuukoKobetuGenkaSiwake(TSWKREC& ARec);

    // ---- Master look-ups
    void ExecuteKamokuList(const QString& ASCODE);
    bool GetKamokuArray(const QString& ASCODE);
    TKamokuRec GetKamokuRecArr(int AIndex) const;
    QString KCodeToUserCode(const QString& AKCODE) const;
    bool GetFindKCODE(const QString& AUserCode);
    bool GetFindHCODE(const QString& AUserCode, const QString& AHCODE);
    bool GetFindBCODE(const QString& AUserCode, const QString& ABCODE);
    bool GetFindKamoku(const QString& AUserCode, const QString& AHCODE, const QString& ABCODE);
    TNeedItem GetNeedItem(const QString& AUserCode) const;
    bool GetKamokuRec(const QString& ASCODE, const QString& ABCODE, const QString& AUserCode, const QString& AHCODE);
    TNeedItem GetStatusHojoOrBumon(const QString& ASCODE, const QString& AUserCode);
    bool IsHojo(const QString& ASCODE, const QString& AUserCode, const QString& AHCODE, const QString& AExtraWhere);
    bool IsBumon(const QString& ASCODE, const QString& AUserCode, const QString& ABCODE);
    void ExecuteKobetuGenkaList();
    bool GetKobetuGenkaList();
    bool IsKobetuGenkaCode(const QString& ACode);
    TComListRec_s GetKobetuGenkaRec(int AIndex) const;
    // The side's rate kind and rate from the masters. ASide: 1 debit, 2 credit (TSWKREC);
    // 2 the second element, anything else the first (TInSWKREC). ASearchKind "KAMOKU"
    // searches the account's own row.
    void SetMasterZeirituKbn(TSWKREC& ARec, const QDate& ADate, int ASide, const QString& ASearchKind);
    void SetMasterZeirituKbn(TInSWKREC& ARec, const QDate& ADate, int ASide, const QString& ASearchKind);

    // ---- Stored entries
    void GetSiwake(TSWKREC& ARec, int ARec_, int AReadSiwakeView);
    int DeleteSiwake(int ASwkRec);
    int RestoreSiwake(int ASwkRec);
    int GetSiwakeLinkKubun(int ARec);
    int IsYuukouSiwake(int ARec);
    int PutSiwakeFusenInfo(int ASwkRec, int ALinkKbn, int ALinkRec, const QString& ALinkKey, int AKbn, int AFusen);
    int PutSiwakeMemoInfo(int ASwkRec, int ALinkKbn, int ALinkRec, const QString& ALinkKey, int AKbn,
                          const QString& AMemo);
    QString GetLinkKeyOfKeyName(const QString& ALinkKey, const QString& AKeyName) const;
    QString GetLinkKeyOfValue(const QString& ALinkKey, const QString& AKeyName) const;
    int AddSiwakeChushutuWork(const TSiwakeChushutuWorkRec& AWKRec);
    int DeleteSiwakeChushutuWork(const TSiwakeChushutuWorkRec& AWKRec);

    // ---- Properties
    TWriteType WriteType() const { return FWriteType; }
    void setWriteType(TWriteType AValue) { FWriteType = AValue; }
    bool TransStart() const { return FTransStart; }
    void setTransStart(bool AValue) { FTransStart = AValue; }
    // Whether the writer's transaction is active (a hand-over then ends only what it starts
    // when asked for with this false).
    bool TransactionActive() const;
    void setIBTransaction(fb::Transaction* AValue);
    const QString& SCODE() const { return FSCODE; }
    void setSCODE(const QString& AValue) { FSCODE = AValue; }
    const TBALANCE& KMKREC() const { return FKMKREC; }
    int KamokuCount() const { return FKamokuCount; }
    int KamokuIndex() const { return FKamokuIndex; }
    const TSiwakeTestItem& SiwakeTestItem() const { return FSiwakeTestItem; }
    void setSiwakeTestItem(const TSiwakeTestItem& AValue) { FSiwakeTestItem = AValue; }
    void InitSiwakeTestItem() { FSiwakeTestItem = TSiwakeTestItem(); }
    int Nendo() const { return FNendo; }
    void setNendo(int AValue) { FNendo = AValue; }
    int KobetuGenkaCount() const { return FKobetuGenkaCount; }
    int KobetuGenkaIndex() const { return FKobetuGenkaIndex; }

private:
    // The transaction hand-over (TransStart): asked, an operation takes the writer's
    // transaction in hand, started when it is not active, and ends it when it closes, also
    // when it had been active before; the ending uses the request up.
    void takeHandOver();
    void startAlways();
    // Closes the statement and ends the transaction taken in hand by the rule.
    void endHandOver(fb::EndRule AEnd);
    // After a lock conflict: the transaction taken in hand is rolled back and started again.
    void restartHandOver();
    // One operation in the hand-over: taken when asked, ended by a commit when the work
    // returns; after a failure a database error is reported under ATag (none when ATag is
    // empty), the hand-over ended by AOnError and the error raised again.
    template <class Work>
    auto handedOver(const QString& ATag, fb::EndRule AOnError, Work&& AWork) -> decltype(AWork());
    // The failure part of handedOver, called while the error is being handled.
    void failHandOver(const QString& ATag, fb::EndRule AOnError);
    bool dataIsNotOlderThan11_1() const;
    QString rowSelect(bool AForLoad) const;
    // The stored codes and names of an entry being changed.
    struct OldCodes {
        QString KCODE, USERCODE, HCODE, BCODE, KNAME, HNAME, BNAME;
    };
    void GetOldSiwakeCodes(int ARec, OldCodes& ALeft, OldCodes& ARight);
    bool checkSide(TSWKREC& ARec, TSwkBalance& ASide, bool ADebit, const OldCodes& AOld, int& AErrNo, QString& AErrMsg);
    bool checkSideTax(TSWKREC& ARec, TSwkBalance& ASide, TSwkBalance& AOther, bool ADebit, int& AErrNo,
                      QString& AErrMsg);
    int countRows(const QString& ASql, const QString& ASCODE, const QString& AUserCode);
    int accountFirstRow(const QString& AUserCode) const;
    int putFusenOrMemo(const char* ATag, int ASwkRec, int ALinkKbn, int ALinkRec, const QString& ALinkKey, int AKbn,
                       bool AMemo, int AFusen, const QString& AMemo_);

    TWriteType FWriteType = wtInput;
    bool FTransStart = false;
    fb::Transaction* FIBTransaction = nullptr;
    std::optional<fb::TransactionGuard> FHandOver;
    fb::Sql FIBSQL1;
    // The journal procedure's statement, kept prepared from one entry to the next.
    fb::Sql FPutSql;
    // The remembered look-ups (setMemoizeLookUps): whether the account row of a question
    // was found and FKMKREC as it left it, and the counts of balance rows.
    bool FMemoize = false;
    QHash<QString, std::pair<bool, TBALANCE>> FKamokuRecMemo;
    QHash<QString, int> FCountMemo;
    QString FSCODE;
    TBALANCE FKMKREC;
    std::vector<TKamokuRec> FKAMOKUREC;
    QStringList FKamokuIndexList;
    int FKamokuCount = 0;
    int FKamokuIndex = 0;
    TSiwakeTestItem FSiwakeTestItem;
    int FNendo = 0;
    std::vector<TComListRec_s> FKobetuGenkaList;
    int FKobetuGenkaCount = 0;
    int FKobetuGenkaIndex = 0;
};

template <class Work>
auto TSiwakeWrite::handedOver(const QString& ATag, fb::EndRule AOnError, Work&& AWork) -> decltype(AWork())
{
    takeHandOver();
    try {
        if constexpr (std::is_void_v<decltype(AWork())>) {
            AWork();
            endHandOver(fb::EndRule::Commit);
        } else {
            auto result = AWork();
            endHandOver(fb::EndRule::Commit);
            return result;
        }
    } catch (...) {
        failHandOver(ATag, AOnError);
        throw;
    }
}

// The refusal texts of TestSiwake by code and write type; Kind tells the three texts of
// one code apart (account/sub-account/department, or below-1/negative/digits).
QString SiwakeTestMessage(int ACode, int AKind, TWriteType AWriteType);
