/*
 * Builds each ledger test on the data-set fixture. After the base setup it resets the layout
 * tables, sizes the balance rows and sort keys to fnBalanceRecMax, initialises both, and opens a
 * query on ACCDAT. Teardown undoes this. reading() hands these same arrays and query to a
 * TReadingGeneral, so whatever a test reads lands in rows and keys.
 */
#pragma once

#include "data/tests/DataSetFixture.h"

#include "common/QueryFactory.h"
#include "ledger/general/ReadingGeneral.h"
#include "ledger/shared/BalanceRows.h"
#include "ledger/shared/LayoutTables.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <memory>

// A connected general data set with the engine's row arrays sized as the loader sizes them
// and a reading's query on the snapshot transaction.
class LedgerFixture : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        // A fatal failure in the base setup leaves nothing to build on, so the rest is skipped.
        if (HasFatalFailure())
            return;
        resetLayoutTables();
        rows.setLength(fnBalanceRecMax());
        keys.setLength(fnBalanceRecMax());
        pcInitBalanceRecs(rows, keys);
        query = fnNewQuery(QStringLiteral("ACCDAT"), true);
        ASSERT_TRUE(query);
    }
    void TearDown() override
    {
        query.reset();
        if (DM && DM->IBTransactionDATSS.inTransaction())
            DM->IBTransactionDATSS.rollback();
        resetLayoutTables();
        DataSetFixture::TearDown();
    }

    TReadingGeneral reading(int layout, int balanceType, int yousiki)
    {
        return TReadingGeneral{rows, keys, *query, layout, balanceType, yousiki};
    }

    rtl::DynArray<TBALANCE> rows;
    rtl::DynArray<TQSORT> keys;
    std::unique_ptr<fb::Query> query;
};
