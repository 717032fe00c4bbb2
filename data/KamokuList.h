#pragma once

#include "platform/firebird/Statement.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fb {
class Transaction;
}

// The condition lines of the account list's statements after their first line: with a
// branch "WHERE (SCODE=:SCODE)" and "AND (…)" for each condition, without one "WHERE (…)"
// for the first condition and "AND (…)" for the later ones; the conditions in the order
// balance-sheet kind ("B" or "P", anything else none), account groups (joined by " OR"),
// excluded internal codes (joined by " AND"). Codes are written with their quotes doubled.
QStringList fnKamokuListConditions(const QString& ASCODE, const QString& ASelectBP, const QStringList& ASelectGroups,
                                   const QStringList& AKinsiKamoku);

// One account row of the account list.
struct TKamokuListRec {
    QString GCODE;    // account group (GROUPM0)
    QString CODE;     // internal account code
    QString USERCODE; // the code the operator sees and types
    QString NAME;
    QString BPFLG; // "B" balance sheet, "P" profit and loss
    int Work1 = 0; // not filled
    QString KANA;
    QString ExField;    // XSTR of KAMOKUMST when asked for
    QString KensakuKey; // not filled
    int LTCODE = 0;     // tax kind of the debit side
    int RTCODE = 0;     // tax kind of the credit side
    int ZeirituKbn = 0; // tax-rate kind
};

// One sub-account row of the sub-account list.
struct THojoListRec {
    QString CODE;
    QString NAME;
    QString KANA;
    QString ExField;    // XSTR of HOJOMST when asked for
    QString KensakuKey; // not filled
    int LTCODE = 0;
    int RTCODE = 0;
    int ZeirituKbn = 0;
};

// The accounts of the open data set (KAMOKU_VIEW2), for one branch or every branch,
// optionally only balance-sheet or profit-and-loss accounts, only some account groups,
// and without excluded accounts. Reads through DM's data database; the data module must
// exist while the list does. User-interface thread only.
class TKamokuList {
public:
    TKamokuList();
    virtual ~TKamokuList() = default;
    TKamokuList(const TKamokuList&) = delete;
    TKamokuList& operator=(const TKamokuList&) = delete;

    void SetTransaction(fb::Transaction* AIBTransaction);
    void Clear();
    // Fills the list; an empty ASCODE reads every branch. Errors are reported when the
    // fill started the transaction, and raised again in every case.
    virtual void Execute(const QString& ASCODE);
    int GetListIndex(const QString& AUSERCODE) const;
    int GetListIndex2(const QString& AKCODE) const;
    QString KCODEtoUC_KCODE(const QString& AKCODE) const;
    QString UC_KCODEtoKCODE(const QString& AUC_KCODE) const;
    // Errors reach the caller without a report.
    void UpdateExField(const QString& AUKCODE, const QString& AExField);
    // Bit value 1: the account has sub-accounts; 2: it has departments (in the branch of
    // the last fill, or in any branch). 0 on any error.
    int IsHojoBumon(const QString& AUC_KCODE);

    // Properties.
    QString TopItem() const { return FTopItem; }
    void setTopItem(const QString& v) { FTopItem = v; }
    QString SCODE() const { return FSCODE; }
    void setSelectBP(const QString& v) { FSelectBP = v; }
    void setSelectGroups(const QStringList& v) { FSelectGroups = v; }
    void setKinsiKamoku(const QStringList& v) { FKinsiKamoku = v; }
    void setUseFilterCombo(bool v) { FUseFilterCombo = v; }
    bool ExFieldSansyoFlg() const { return FExFieldSansyoFlg; }
    void setExFieldSansyoFlg(bool v) { FExFieldSansyoFlg = v; }

    int ItemCount() const { return FItemCount; }
    QString ItemStrings() const;
    // Row AIndex; outside 0..ItemCount-1 the empty text, 910 for the tax kinds and 0 for
    // the tax-rate kind.
    QString Item(int AIndex) const;
    QString ItemGCODE(int AIndex) const;
    QString ItemCode(int AIndex) const;
    // ItemCode under the name of its getter, as the consolidation reads it.
    QString ItemGetterCode(int AIndex) const { return ItemCode(AIndex); }
    QString ItemUserCode(int AIndex) const;
    QString ItemName(int AIndex) const;
    QString ItemBPFlg(int AIndex) const;
    QString ItemExField(int AIndex) const;
    QString ItemKensakuKey(int AIndex) const;
    int ItemLTCODE(int AIndex) const;
    int ItemRTCODE(int AIndex) const;
    int ItemZeirituKbn(int AIndex) const;

private:
    bool inRange(int AIndex) const { return AIndex >= 0 && AIndex < FItemCount; }
    QStringList conditionLines();
    void fill(const QString& ASCODE);
    void readExFields();

    fb::Sql FIBSQL1;
    fb::Sql FIBSQL2;
    std::vector<TKamokuListRec> FKamokuListRec;
    QStringList FItemString;
    int FItemCount = 0;
    QString FTopItem;
    QString FSCODE;
    QString FSelectBP;
    QStringList FSelectGroups;
    QStringList FKinsiKamoku;
    bool FUseFilterCombo = false;
    bool FExFieldSansyoFlg = false;
};

// The sub-accounts of one account (KAMOKU_VIEW2), of one branch or of any branch.
class THojoList {
public:
    THojoList();
    virtual ~THojoList() = default;
    THojoList(const THojoList&) = delete;
    THojoList& operator=(const THojoList&) = delete;

    void SetTransaction(fb::Transaction* AIBTransaction);
    void Clear();
    // Fills the sub-accounts of account AUSERCODE (user code); an empty ASCODE reads
    // every branch. Errors as for the account list.
    virtual void Execute(const QString& ASCODE, const QString& AUSERCODE);
    int GetListIndex(const QString& AHCODE) const;
    // AKCODE is the internal account code. Errors reach the caller without a report.
    void UpdateExField(const QString& AKCODE, const QString& AHCODE, const QString& AExField);

    // Properties.
    QString TopItem() const { return FTopItem; }
    void setTopItem(const QString& v) { FTopItem = v; }
    QString SCODE() const { return FSCODE; }
    QString USERCODE() const { return FUSERCODE; }
    void setUseFilterCombo(bool v) { FUseFilterCombo = v; }
    bool ExFieldSansyoFlg() const { return FExFieldSansyoFlg; }
    void setExFieldSansyoFlg(bool v) { FExFieldSansyoFlg = v; }

    int ItemCount() const { return FItemCount; }
    QString ItemStrings() const;
    QString Item(int AIndex) const;
    QString ItemCode(int AIndex) const;
    QString ItemName(int AIndex) const;
    QString ItemExField(int AIndex) const;
    QString ItemKensakuKey(int AIndex) const;
    int ItemLTCODE(int AIndex) const;
    int ItemRTCODE(int AIndex) const;
    int ItemZeirituKbn(int AIndex) const;

private:
    bool inRange(int AIndex) const { return AIndex >= 0 && AIndex < FItemCount; }
    void fill(const QString& ASCODE, const QString& AUSERCODE);

    fb::Sql FIBSQL1;
    fb::Sql FIBSQL2;
    std::vector<THojoListRec> FHojoListRec;
    QStringList FItemString;
    int FItemCount = 0;
    QString FTopItem;
    QString FSCODE;
    QString FUSERCODE;
    bool FUseFilterCombo = false;
    bool FExFieldSansyoFlg = false;
};
