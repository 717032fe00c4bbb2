#pragma once

#include "platform/firebird/Statement.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fb {
class Transaction;
}

// One row of the department list: a department or a department group.
struct TBumonListRec {
    QString CODE; // department code (BCODE) or group code (GCODE)
    QString NAME;
    int BType = 0;      // 1 department (and the top row), 0 department group
    QString ExField;    // XSTR of BUMONMST when asked for
    QString KensakuKey; // not filled
};

// The departments of the open data set: every department of BUMONMST (Execute) or those
// assigned to one branch (Execute2), optionally preceded by the department groups; the
// row-type rules of report lines, and temporary department groups for comparing sets of
// departments. Reads through DM's data database; the data module must exist while the
// list does. User-interface thread only.
class TBumonList {
public:
    TBumonList();
    TBumonList(const TBumonList&) = delete;
    TBumonList& operator=(const TBumonList&) = delete;

    void SetTransaction(fb::Transaction* AIBTransaction);
    void Clear();
    // Every department; the branch only decides whether there are departments (unless
    // Zentai). Errors are reported when the fill started the transaction and raised
    // again in every case.
    void Execute(const QString& ASCODE);
    // The departments assigned to branch ASCODE.
    void Execute2(const QString& ASCODE);
    // First row whose code equals ABCODE trimmed and whose BType equals ABumonType; -1.
    int GetListIndex(const QString& ABCODE, int ABumonType) const;
    // The row type of a report line from a branch-list row type and a department choice.
    int BLTypeChosei(int ABLType, const QString& ASCODE, const QString& ABCODE, int ABumonType) const;
    // 0 stays 0, any other value gives 1.
    static int BumonTypeChosei(int ABumonType);
    // Whether a department list is made for that branch-list row type.
    static bool IsBumonListSakusei(int ABLType);
    // Errors reach the caller without a report.
    void UpdateExField(const QString& ABCODE, const QString& AExField);
    // Work groups: made of the codes in ABumonList (one per line), deleted with their
    // members, and read back as codes each followed by a carriage return. Nothing is
    // reported; failures answer false (or what was read). A work group is made whole or
    // not at all, also inside a caller's transaction.
    bool InsertTempBumonGroup(const QString& AGCODE, const QString& ABumonList);
    bool DeleteTempBumonGroup(const QString& AGCODE);
    QString GetBumonKosei(const QString& AGCODE);

    // Properties.
    QString SCODE() const { return FSCODE; }
    bool Zentai() const { return FZentai; }
    void setZentai(bool v) { FZentai = v; }
    bool GroupAdd() const { return FGroupAdd; }
    void setGroupAdd(bool v) { FGroupAdd = v; }
    QString TopItem() const { return FTopItem; }
    void setTopItem(const QString& v) { FTopItem = v; }
    bool RemoveCommon() const { return FRemoveCommon; }
    void setRemoveCommon(bool v) { FRemoveCommon = v; }
    bool RemoveGenka() const { return FRemoveGenka; }
    // Cost departments exist in medical-corporation data sets only; elsewhere False is kept.
    void setRemoveGenka(bool v);
    void setUseFilterCombo(bool v) { FUseFilterCombo = v; }
    bool ExFieldSansyoFlg() const { return FExFieldSansyoFlg; }
    void setExFieldSansyoFlg(bool v) { FExFieldSansyoFlg = v; }

    int ItemCount() const { return FItemCount; }
    QString ItemStrings() const;
    // Row AIndex; outside 0..ItemCount-1 the empty text, ItemType -1.
    QString Item(int AIndex) const;
    QString ItemCode(int AIndex) const;
    QString ItemName(int AIndex) const;
    int ItemType(int AIndex) const;
    QString ItemExField(int AIndex) const;
    QString ItemKensakuKey(int AIndex) const;

private:
    bool inRange(int AIndex) const { return AIndex >= 0 && AIndex < FItemCount; }
    void read(const QString& ASCODE, bool AAssigned);
    void fill(const QString& ASCODE, bool AAssigned);
    QString excludedCodes() const;

    fb::Sql FIBSQL1;
    fb::Sql FIBSQL2;
    std::vector<TBumonListRec> FBumonListRec;
    QStringList FItemString;
    int FItemCount = 0;
    bool FZentai = false;
    bool FGroupAdd = false;
    QString FTopItem;
    QString FSCODE;
    bool FRemoveCommon = false;
    bool FRemoveGenka = false;
    bool FUseFilterCombo = false;
    bool FExFieldSansyoFlg = false;
};
