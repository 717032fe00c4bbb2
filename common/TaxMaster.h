#pragma once

#include "common/CheckedArray.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace fb {
class Query;
}

// One row of the open data set's tax-code master TAXMST.
struct TTaxKbnRec {
    int TCODE = 0;     // tax code
    QString TNAME;     // tax name
    QString GNAME;     // group name ("仮受", "仮払", ...)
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

// The tax master belongs to the data module (TDM.fnGetTaxMst: fnReadTaxMst on IBQACC1 in
// IBTransactionDAT, reporting a failure itself with the tag "TDM.fnGetTaxMst" and the
// text "消費税区分マスタの取得に失敗しました。" and answering false). The data module
// installs it here; the tax look-ups of the common library call it whenever the
// process-wide list is empty. Tests install a double.
using TTaxMstReader = std::function<bool(TTaxKbnList& ATaxKbnList)>;
void setTaxMstReader(TTaxMstReader AReader); // an empty function removes it

// Raised by a look-up that needs the tax master while no reader is installed.
class ETaxMstReaderNotInstalled : public std::logic_error {
public:
    ETaxMstReaderNotInstalled();
};

// Fills ATaxKbnList through the installed reader when it is empty; the reader's answer
// (true for a list that was already filled). ETaxMstReaderNotInstalled without a reader.
bool fnGetTaxMst(TTaxKbnList& ATaxKbnList);
