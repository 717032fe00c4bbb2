#pragma once

// The reading of the fixed-asset register into the DATA node of the intermediate file.

#include "app/core/AccDataLoader.h"
#include "app/core/ExportOutcome.h"
#include "app/core/FixedAssetRegisterScan.h"
#include "app/core/FixedAssetSchedules.h"
#include "app/core/XmlWriter.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class TXmlStreamWriter;

namespace fb {
class Database;
class Transaction;
} // namespace fb

// Reads the fixed-asset register of the open data set (table KS_SISAN with the account
// names of KAMOKUMST) into the six depreciation schedules and writes them as the DATA node
// of the intermediate file: into a document, or record by record to the file as the rows
// come (the export's own path, whose memory does not grow with the register). The six
// schedules are read in one select of the register, sorted by schedule (one scan of the
// table, where a select per schedule would scan it six times). The reading works on the data set's connection and its main transaction, which the caller hands in
// (the data module's data database and data transaction), and take the fiscal year and the
// lump-sum rounding mode from AccInf. It is a loader but reads on its own: none of the
// loader base's transaction, statements or readings is set up.
class THojinZeiGenka19DataMake : public TZaimuDataLoad {
public:
    THojinZeiGenka19DataMake(fb::Database& dataDatabase, fb::Transaction& dataTransaction);
    ~THojinZeiGenka19DataMake() override;
    THojinZeiGenka19DataMake(const THojinZeiGenka19DataMake&) = delete;
    THojinZeiGenka19DataMake& operator=(const THojinZeiGenka19DataMake&) = delete;

    // The outcome of the reading (typed: it is not one of the export's codes).
    TScheduleResult prErrCode = TScheduleResult::NotRead;

    // Per schedule the leaf names and one row of texts per asset, in the same order.
    QStringList Teigakuhou_TAG;
    std::vector<QStringList> Teigakuhou_VALUE;
    QStringList Teirituhou_TAG;
    std::vector<QStringList> Teirituhou_VALUE;
    QStringList KintouSyokyaku_TAG;
    std::vector<QStringList> KintouSyokyaku_VALUE;
    QStringList IkkatuSyokyaku_TAG;
    std::vector<QStringList> IkkatuSyokyaku_VALUE;
    QStringList IkkatuTouki_TAG;
    QStringList IkkatuTouki_VALUE; // one row, filled only when there are lump-sum assets
    QStringList SyogakuSyokyaku_TAG;
    std::vector<QStringList> SyogakuSyokyaku_VALUE;
    QStringList Lease_TAG;
    std::vector<QStringList> Lease_VALUE;

    // The section element of a schedule kind 1 to 6; any other kind is a range error.
    virtual QString GetSectionNodeName(int kind);
    // The record element of a kind and variant; a kind outside 1 to 6 gives an empty text,
    // a variant the kind does not have is a range error.
    virtual QString GetRecordNodeName(int kind, int variant);
    // Reads the six schedules inside the data transaction (started and committed here only
    // when it was not active) and writes DATA under the document element. AssetsRead when
    // assets were written, NoAsset when there was none (DATA written empty), ReadFailed when
    // the reading failed: the cause has then been shown to the operator (an asset's error
    // naming the asset) and DATA is not written.
    virtual TScheduleResult fnHojinGenkaXmlDataNodeSakusei(TXmlSaveDoc& XmlSaveDoc);
    // The same reading written straight to the file as it goes: DATA with each schedule's
    // section and records, one asset at a time, in the order of the file; no row is kept
    // and the _VALUE tables stay empty. The results of fnHojinGenkaXmlDataNodeSakusei;
    // after ReadFailed the writer holds a partial document, which the caller must not
    // commit. An error of the writer itself (EXmlWriterError) passes to the caller.
    virtual TScheduleResult fnHojinGenkaXmlDataNodeWrite(TXmlStreamWriter& Writer);

private:
    // An asset's row with its schedule kind.
    using KindSink = std::function<void(int kind, const TScheduleRow&)>;

    // The leaf names of a schedule kind 1 to 6 (the order of the file).
    static const QStringList& kindTags(int kind);
    // Reads the register in one select, the schedules' assets in `order`, each kind's in
    // the order of the file, and hands each asset's row to sink with its kind; adds the
    // lump-sum assets' KISOKIN to kisokinSum. Answers the number of assets of each kind
    // (indexed by kind, 1 to 6).
    std::array<int, 7> readRegister(const TScheduleKindOrder& order, const KindSink& sink, Currency& kisokinSum);
    // Runs the reading inside the data transaction; false (prErrCode ReadFailed, the cause
    // shown) when it failed.
    bool readInTransaction(const std::function<void()>& reading);
    void streamDataNode(TXmlStreamWriter& Writer);
    // The six schedules' tag and value tables, filled from one reading of the register.
    void readAll();
    void writeDataNode(TXmlSaveDoc& XmlSaveDoc);

    fb::Database& m_db;
    fb::Transaction& m_tr;
};
