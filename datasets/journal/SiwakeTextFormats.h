#pragma once

#include "common/RowRecords.h"
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TSiwakeWrite;
namespace fb {
class Sql;
}

// The column map of a journal text row: the 0-based position of each column, and last
// ITEMCOUNT, the number of columns a row must have. A field no layout uses stays 0.
struct TSWKIMPREC {
    int HIZUKE = 0, KESSAN = 0, DNUM = 0, SNUM = 0, SCODE = 0;
    int L_KGROUP = 0, L_KCODE = 0, L_USERCODE = 0, L_HCODE = 0, L_BCODE = 0, L_TAXCODE = 0, L_TAXUH = 0, L_TAXDC = 0;
    int R_KGROUP = 0, R_KCODE = 0, R_USERCODE = 0, R_HCODE = 0, R_BCODE = 0, R_TAXCODE = 0, R_TAXUH = 0, R_TAXDC = 0;
    int KINGAKU = 0, ZEIGAKU = 0, ZEIRITUNO = 0, AUTCALCU = 0, TAXCALCU = 0, OLDRATE = 0;
    int TEKTEXT = 0, TORTEXT = 0, FUSEN1 = 0, FUSEN2 = 0, COMMENT = 0, AO_COMMENT = 0, DENPYOU_NO = 0;
    int KANSADATE = 0, EDITDATE = 0;
    int L_KNAME = 0, L_HNAME = 0, L_BNAME = 0, L_SIKIN = 0, R_KNAME = 0, R_HNAME = 0, R_BNAME = 0, R_SIKIN = 0;
    int SYOUNIN_OPCODE = 0, SYOUNIN_OPNAME = 0, SYOUNIN_HIZUKE = 0;
    int ITEMCOUNT = 0;
};

// The layout-0 map: 30 columns, or 41 with the consolidation columns.
TSWKIMPREC SiwakeLayout0Map(bool AGassanIO);

// Header line of layouts 1 and 2 (quoted names separated by ","); empty for layout 0.
QString SiwakeHeaderLine(int AFileFormat);

// Cleaning of a text column: on export tabs and line breaks go and a double quote becomes
// a single quote (layout 2: U+201D); on import tabs and line breaks go and a single quote
// becomes a double quote.
QString ConvOutText(const QString& AText, int AFileFormat);
QString ConvInText(const QString& AText);

// "振:12", "入:3", "出:7" for link kinds 12, 13, 14 with a number above 0; "0" otherwise.
QString FormatDenpyouNo(int ALinkKbn, int ALinkRec);
// The link kind and number of a denpyou text; false (both 0) when it is none.
bool ParseDenpyouNo(const QString& AText, int& ALinkKbn, int& ANumber);

// Layout 2 of a medical data set writes the classification codes of the medical table.
QString ConvMedicalKGroup(const QString& AKGroup);

// Rate column of layouts 1 and 2.
QString SiwakeRateText(Currency ARit, Currency ARRit, int AOldRate);
// Approver column of layout 1: the operator's number within the group; empty when not
// approved.
QString SiwakeApproverCode(int AShoninOpCode, int AGroupId);

// One row of the export query, read by column name.
class ISiwakeRowSource {
public:
    virtual ~ISiwakeRowSource() = default;
    virtual bool isNull(const QString& AName) const = 0;
    // The column's text as the database layer gives it (dates "yyyy/MM/dd").
    virtual QString text(const QString& AName) const = 0;
    virtual int integer(const QString& AName) const = 0;
    virtual Currency currency(const QString& AName) const = 0;
    virtual QDateTime dateTime(const QString& AName) const = 0;
};

// The current row of an open statement.
class TSqlSiwakeRow : public ISiwakeRowSource {
public:
    explicit TSqlSiwakeRow(fb::Sql& ASql) : m_sql(ASql) {}
    bool isNull(const QString& AName) const override;
    QString text(const QString& AName) const override;
    int integer(const QString& AName) const override;
    Currency currency(const QString& AName) const override;
    QDateTime dateTime(const QString& AName) const override;

private:
    fb::Sql& m_sql;
};

// Whether the entry of a row is approved (SHONIN_HIZUKE after the zero date).
bool SiwakeRowApproved(const ISiwakeRowSource& ARow);
// One exported line of layout 0 (tab-separated), or of layout 1 or 2 (quoted, comma-separated);
// ABranchName fills the branch-name column of layouts 1 and 2.
QString SiwakeLayout0Line(const ISiwakeRowSource& ARow, bool AGassanIO);
QString SiwakeLayout12Line(const ISiwakeRowSource& ARow, int AFileFormat, const QString& ABranchName);

// What an imported row carries besides the entry itself.
struct TSiwakeImportExtras {
    int FileDNUM = 0;       // the file's group number (renumbered by the run)
    int DenpyouKbn = 0;     // a parsed denpyou kind 12..14, else 0
    int DenpyouNo = 0;      // the file's denpyou number
    QDateTime EditTime;     // consolidation: the entry's time from column 29
    QDateTime ApprovalTime; // consolidation: the approval's date and time from column 40
};

// How an imported row becomes an entry.
struct TSiwakeImportContext {
    TSiwakeWrite* Writer = nullptr; // its loaded branch serves the tax-code-0 defaults
    int FileFormat = 0;
    bool GassanIO = false;
    int BumonKanri = 0; // the branch's department-management kind (layout 2)
};

// Builds an entry from the fields of one row (split, with ITEMCOUNT fields). A denpyou
// number is set as the file has it (LINKKUB, LINKREC); the run maps it. The writer loads
// the row's branch first when another branch is loaded.
void SiwakeImportEntry(const QStringList& AFields, const TSWKIMPREC& AMap, const TSiwakeImportContext& AContext,
                       TSWKREC& ARec, TSiwakeImportExtras& AExtras);
