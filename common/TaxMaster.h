#pragma once

#include "common/CheckedArray.h"

#include <QString>

namespace fb {
class Query;
}

// One row of the open data set's tax-code master TAXMST.
struct TTaxKbnRec {
    int TCODE = 0; // tax code
    QString TNAME; // tax name
    QString GNAME; // group name ("仮受", "仮払", ...)
    int SinkokuKbn = 0;
    int KariukeKaribaraiKbn = 0; // 1 received tax, 2 paid tax, 0 none
    int TaishakuKbn = 0;         // debit/credit kind
    int ClassKbn = 0;            // 1 for codes 100-499 and 600-699, 2 for 500-599 and 700-799, else 0
};
using TTaxKbnList = rtl::DynArray<TTaxKbnRec>;

// The class kind of a tax code.
int fnTaxClassKbn(int ATaxCode);

// Reads TAXMST into ATaxKbnList, ordered by code, when the list is empty (a filled list is
// left as it is). The query's database is the data set's and its transaction the data
// set's ordinary one: the transaction is started when it is not active and committed when
// it was started here, also when the reading fails. A failure raises the error again with
// the list emptied, so that the next look-up reads the master afresh instead of answering
// from a half-filled list.
void fnReadTaxMst(fb::Query& AQuery, TTaxKbnList& ATaxKbnList);

// The data module's reading of the tax master (TDM.fnGetTaxMst): fnReadTaxMst on the data
// set's database in its ordinary transaction, when the list is empty. True when the list
// was filled already or has been read. A database error goes to the database-error
// reporter with the tag "TDM.fnGetTaxMst" and "消費税区分マスタの取得に失敗しました。",
// any other failure (no data module among them) to the error dialog with that text; the
// answer is then false and the list empty.
bool fnGetTaxMst(TTaxKbnList& ATaxKbnList);
