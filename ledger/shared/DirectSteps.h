#pragma once

#include "ledger/shared/DirectPass.h"

// The steps the direct trial balance runs for every account a pass has placed, as the
// engine computes them from the balance tables:
//
// - amounts: the account's opening balance (KAMOKU_SZ) and its debit and credit sums of
//   the sixteen periods (KAMOKU_MS) under the pass's filters, by the tax kind (0 including
//   tax, 1 excluding it); with department allocation the common department "00" shared
//   out by the account's ratios (its opening by ratio number AccInf.KAISINO, the start
//   month used directly as the index); the consumption-tax sums of the two suspense tax
//   accounts when amounts exclude tax; added to the row, whose balances are recomputed.
// - breakdown (standard layout): one entry per sub-account that the balance tables hold
//   for the account, in code order, the account's own part " " first and named after the
//   account when its figures are not all zero. Sub-accounts are grouped by code and
//   completed when the code changes or the sums end, whatever periods they hold. The
//   build pass makes the entries; an accumulate pass adds into the entries it finds by
//   code and skips a code without one, so no entry is ever lost.
//
// A tax kind other than 0 or 1, a period outside 1 to 16, or a start month outside 1 to 16
// with allocation raises ELedgerError; database errors pass to the caller.
class TDirectSteps : public IDirectPassSteps {
public:
    void pcReadKamokuAmounts(TDirectPass& APass) override;
    void pcReadHojoUtiwake(TDirectPass& APass) override;
};

// The engine's own steps, which a pass runs unless a test installs others.
TDirectSteps& directStepsGeneral();
