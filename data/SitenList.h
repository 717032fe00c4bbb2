#pragma once

#include "common/Enumerations.h"
#include "platform/firebird/Statement.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fb {
class Transaction;
}

// One row of the branch list.
struct TSitenListRec {
    QString CODE; // branch code, group code, or " " for a whole-company or business-kind row
    QString NAME;
    int BLType = 0;              // 0 whole company, 1 group (medical: business-kind group), 2 branch,
                                 // 3 branch that keeps departments, 5 entry group of the medical reading
    int JigyoType = 0;           // business kind: 1 in the basic reading; the medical reading's kind
    int BumonKanri = 0;          // department keeping
    QString ExField, KensakuKey; // not filled by the reading
    int Color = 0;               // branch colour ("COLOR" of the extra information); 0 on other rows
    QString RendoCode;           // link code ("RENDOCODE")
    QString KikanCode;           // facility code ("KIKANCODE"), medical reading only
};

// The branch list of the open data set: a whole-company row, groups of branches, the
// branches, and the branches that keep departments, each kind asked for by ReadType and
// each filtered by an operator's branch permits (OPLICENSE). Medical-corporation data sets
// (AccInf.ZaimuDataType brztDunholt) have their own reading with business-kind groups, a
// business-kind filter and the head-office switch. Reads through DM's data database; the
// data module must exist while the list does. User-interface thread only.
class TSitenList {
public:
    TSitenList();
    TSitenList(const TSitenList&) = delete;
    TSitenList& operator=(const TSitenList&) = delete;

    void Clear();
    void SetTransaction(fb::Transaction* AIBTransaction);
    // Fills the list for operator AOPCODE (the full operator number), or with every branch
    // when the logged-on operator is unrestricted. Basic data sets always list the entry
    // groups; the second form sets whether a medical data set lists them.
    void Execute(int AOPCODE);
    void Execute(int AOPCODE, bool AUseEntryGroup);

    int GetListIndex(const QString& ASCODE, int ABLType) const;
    int GetListIndex2(const QString& ASCODE) const;
    QString GetSitenName(const QString& ASCODE, int ABLType) const;
    int GetListIndex_Jigyokbn(int AJigyoKbn, int ABLType) const;
    int GetBumonKanri(const QString& ASCODE, int ABLType) const;
    QString GetRendoCode(const QString& ASCODE) const;
    QString GetKikanCode(const QString& ASCODE) const;

    // Properties.
    void setReadType(TBrSitenListSet AReadType) { FReadType = AReadType; }
    int OPCODE() const { return FOPCODE; } // of the last reading; -1 unrestricted
    int SelectJigyoKbn() const { return FSelectJigyoKbn; }
    void setSelectJigyoKbn(int v) { FSelectJigyoKbn = v; }
    bool UseHonbu() const { return FUseHonbu; }
    void setUseHonbu(bool v) { FUseHonbu = v; }
    void setUseFilterCombo(bool v) { FUseFilterCombo = v; }
    bool GroupAdd() const { return FGroupAdd; }
    void setGroupAdd(bool v) { FGroupAdd = v; }
    bool ExFieldSansyoFlg() const { return FExFieldSansyoFlg; }
    void setExFieldSansyoFlg(bool v) { FExFieldSansyoFlg = v; }

    int ItemCount() const { return FItemCount; }
    QString ItemStrings() const;
    // Row AIndex; outside 0..ItemCount-1 the empty text or the field's default.
    QString Item(int AIndex) const;
    QString ItemCode(int AIndex) const;
    QString ItemName(int AIndex) const;
    int ItemBLType(int AIndex) const;     // -1 out of range
    int ItemJigyoType(int AIndex) const;  // -1 out of range
    int ItemBumonKanri(int AIndex) const; // -1 out of range
    int ItemColor(int AIndex) const;      // 0xFFAF80 out of range and for colour 0
    QString ItemRendoCode(int AIndex) const;
    QString ItemKikanCode(int AIndex) const;
    QString ItemExField(int AIndex) const;
    QString ItemKensakuKey(int AIndex) const;

private:
    bool inRange(int AIndex) const { return AIndex >= 0 && AIndex < FItemCount; }
    void read(int AOPCODE, bool AMedical);
    void readSections(bool AMedical);
    void openQuery(const QStringList& ALines, bool ARestricted);
    void addRow(const TSitenListRec& ARec, const QString& ALine);
    void addWholeCompany(const QString& ALabel, bool AMedical, int ABumonKanri, bool AReadExtra);
    void readEntryGroups(bool ARestricted, int ABLType, int AJigyoType);
    void readBranches(bool AMedical, bool ARestricted, bool ABumon);
    int wantedType(int ABLType) const;

    fb::Sql FIBSQL1;
    std::vector<TSitenListRec> FSitenListRec;
    QStringList FItemString;
    int FItemCount = 0;
    TBrSitenListSet FReadType;
    bool FGroupAdd = false;
    int FOPCODE = 0;
    int FSelectJigyoKbn = 0;
    bool FUseEntryGroup = true;
    bool FUseFilterCombo = false;
    bool FUseHonbu = true;
    bool FExFieldSansyoFlg = false;
};
