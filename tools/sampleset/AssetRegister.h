#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

namespace fb {
class Database;
class Sql;
class Transaction;
} // namespace fb

namespace sampleset {

// One row of the fixed-asset register (KS_SISAN) as the export reads it. Amounts are
// whole yen.
struct AssetRow {
    int rec = 0;
    int kanri = 0;
    QString kcode;
    int method = 0; // GSHOUHOU: 1 straight-line, 2 declining-balance, 3 equal amortisation,
                    // 4 lump-sum, 5 small-amount, 6 lease
    QString name;
    QDate date; // invalid: NULL
    int first = 1, last = 12;
    int life = 0;
    qint64 syutokin = 0, matumi = 0, syoukinkei = 0, kisokin = 0;
    double rate = 0;
    qint64 futu = 0, wari = 0;
    int t250 = 0, t200 = 0;
    qint64 chosei = 0, kaitei = 0;
    int isinp = 0;
    qint64 kaiteiInput = 0, zanka = 0;
};

// An account of the master (KAMOKUMST): internal code and name.
using Account = QPair<QString, QString>;

// Writes accounts and assets into a data set's register: one prepared statement per table,
// every row of a call in one transaction of the writer's own.
class AssetWriter {
public:
    explicit AssetWriter(fb::Database& db);
    ~AssetWriter();
    AssetWriter(const AssetWriter&) = delete;
    AssetWriter& operator=(const AssetWriter&) = delete;

    void addAccounts(const QList<Account>& accounts);
    void addAssets(const std::vector<AssetRow>& assets);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The accounts of the sample corporation's register.
QList<Account> sampleAccounts();

// The sample corporation's register for the fiscal year 2024-04-01 to 2025-03-31: about
// fifty assets of every depreciation method, acquired over several fiscal years, with
// amounts worked out year by year from the acquisition to the end of that fiscal year.
std::vector<AssetRow> sampleRegister();

// A register of `count` assets for measurements: the sample register's assets repeated
// with their own numbers and numbered names, every method in the same proportion.
std::vector<AssetRow> generatedRegister(int count);

} // namespace sampleset
