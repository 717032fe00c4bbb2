// The reading of the fixed-asset register into the export's rows, with each failure turned into
// the export's error for its asset.
#include "app/core/FixedAssetReader.h"

#include "app/core/DataExportError.h"
#include "app/core/ExportFormats.h"
#include "app/core/FixedAssetRegisterScan.h"
#include "app/core/XmlStreamWriter.h"

#include "common/AccInf.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "platform/Currency.h"

#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDateTime>

#include <array>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// A schedule kind outside the six the export writes.
[[noreturn]] void kindOutside(int kind)
{
    throw rtl::RangeError(QStringLiteral(u"固定資産の明細の種類%1は扱えません。種類は1から6です。").arg(kind));
}

// The current row of a register query. A column is looked up by name the first time a
// row asks for it and read by position after that; the names are the literals of the
// readers below, so the look-up compares their addresses. The readers ask for the same
// columns in the same order on every row, so the next column asked for is tried first.
class Row {
public:
    explicit Row(fb::Sql& q) : m_q(q) {}

    // A new row: the readers start again from their first column.
    void start() { m_next = 0; }
    // A column the register lacks raises the database error naming it.
    fb::Field& fieldByName(const char* name)
    {
        fb::Field* f = find(name, true);
        return *f;
    }
    // nullptr when the register lacks the column.
    fb::Field* findField(const char* name) { return find(name, false); }

private:
    fb::Field* find(const char* name, bool required)
    {
        if (m_next < m_columns.size()) {
            const auto& [n, f] = m_columns[m_next];
            if (n == name && (f || !required)) {
                ++m_next;
                return f;
            }
        }
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const auto& [n, f] = m_columns[i];
            if (n == name && (f || !required)) {
                m_next = i + 1;
                return f;
            }
        }
        fb::Field* f = required ? &m_q.fieldByName(QLatin1String(name)) : m_q.findField(QLatin1String(name));
        m_columns.emplace_back(name, f);
        m_next = m_columns.size();
        return f;
    }

    fb::Sql& m_q;
    std::vector<std::pair<const char*, fb::Field*>> m_columns;
    std::size_t m_next = 0;
};

// The columns of the current row that a schedule uses; a column the register lacks is an
// error, except the two declining-balance flags, which count as 0.

// The asset as the operator knows it, read for every schedule so that its errors name it.
void readIdentity(Row& q, TKsSisanRec& r)
{
    r.KANRI = q.fieldByName("KANRI").asInteger();
    r.MEISYOU = q.fieldByName("MEISYOU").asString();
}

void readNames(Row& q, TKsSisanRec& r)
{
    r.KNAME = q.fieldByName("KNAME").asString();
    r.SYUTODATE = q.fieldByName("SYUTODATE").asDate();
}

// "管理番号:12 資産名:机": which asset an error of the register is about.
QString assetText(const TKsSisanRec& r) { return QStringLiteral("管理番号:%1 資産名:%2").arg(r.KANRI).arg(r.MEISYOU); }

// Runs `make` on one asset; an error of the asset's own values becomes the export error
// in the operator's words, naming the asset (the reading shows the message of an export
// error, not its context).
EDataExportError amountOverflow(const TKsSisanRec& r)
{
    return EDataExportError(kMsgAmountOverflow + QStringLiteral("\r") + assetText(r),
                            QStringLiteral("資産名:") + r.MEISYOU, EDataExportError::AmountOverflow);
}

template <class F>
void assetRow(const TKsSisanRec& r, F make)
{
    try {
        make();
    } catch (const EDataExportError& e) {
        throw EDataExportError(e.text() + QStringLiteral("\r") + assetText(r), e);
    } catch (const rtl::RangeError&) {
        // The one range of an asset's values: its useful life in the rate tables.
        throw EDataExportError(kMsgLifeOutsideRates.arg(r.TAIYOUYY) + QStringLiteral("\r") + assetText(r),
                               QStringLiteral("資産名:") + r.MEISYOU, EDataExportError::LifeOutsideRates);
    } catch (const rtl::OverflowError&) {
        throw amountOverflow(r);
    } catch (const CurrencyOverflow&) {
        throw amountOverflow(r);
    }
}

// Hands an asset's row to the sink; a value the file cannot carry is said to be the
// asset's.
template <class Sink>
void toSink(const Sink& sink, const TScheduleRow& row, const TKsSisanRec& r)
{
    try {
        sink(row);
    } catch (const EXmlValueError& e) {
        EXmlValueError named(e);
        named.setSubject(assetText(r));
        throw named;
    }
}

// The running sum of the lump-sum assets' bases; an overflow names the asset whose base
// did not fit.
void addKisokin(Currency& sum, const TKsSisanRec& r)
{
    assetRow(r, [&] { sum += r.KISOKIN; });
}

void readPeriod(Row& q, TKsSisanRec& r)
{
    r.SYOUKIKANSTR = q.fieldByName("SYOUKIKANSTR").asInteger();
    r.SYOUKIKANEND = q.fieldByName("SYOUKIKANEND").asInteger();
}

Currency amount(Row& q, const char* name) { return q.fieldByName(name).asCurrency(); }

// Straight-line and declining-balance columns.
void readDepreciation(Row& q, TKsSisanRec& r)
{
    readIdentity(q, r);
    readNames(q, r);
    readPeriod(q, r);
    r.TAIYOUYY = q.fieldByName("TAIYOUYY").asInteger();
    r.SYUTOKIN = amount(q, "SYUTOKIN");
    r.MATUMISYOUKIN = amount(q, "MATUMISYOUKIN");
    r.SYOUKINKEI = amount(q, "SYOUKINKEI");
    r.KISOKIN = amount(q, "KISOKIN");
    r.SYOURITU = q.fieldByName("SYOURITU").asDouble();
    r.FUTUSYOUKIN = amount(q, "FUTUSYOUKIN");
    r.WARISYOUKIN = amount(q, "WARISYOUKIN");
}

// Reads the asset of the current row as a row of schedule kind 1 to 6 into `values` and
// hands it to sink; a lump-sum asset's base is added to kisokinSum after it.
template <class Sink>
void readAsset(int kind, Row& row, TScheduleRow& values, const Sink& sink, Currency& kisokinSum)
{
    TKsSisanRec r;
    switch (kind) {
    case 1:
        readDepreciation(row, r);
        assetRow(r, [&] { fnTeigakuhouRow(r, AccInf, values); });
        toSink(sink, values, r);
        return;
    case 2:
        readDepreciation(row, r);
        if (fb::Field* f = row.findField("TEIRITU250")) {
            r.HasTEIRITU250 = true;
            r.TEIRITU250 = f->asInteger();
        }
        if (fb::Field* f = row.findField("TEIRITU200"))
            r.TEIRITU200 = f->asInteger();
        r.SYUTOKUKAGAKUCHOSEI = amount(row, "SYUTOKUKAGAKUCHOSEI");
        r.KAITEISYUTOKUKAGAKU = amount(row, "KAITEISYUTOKUKAGAKU");
        r.ISINPKAITEISYUTOKUKAGAKU = row.fieldByName("ISINPKAITEISYUTOKUKAGAKU").asInteger();
        r.KAITEISYUTOKUKAGAKU_INPUT = amount(row, "KAITEISYUTOKUKAGAKU_INPUT");
        assetRow(r, [&] { fnTeirituhouRow(r, AccInf, values); });
        toSink(sink, values, r);
        return;
    case 3:
        readIdentity(row, r);
        readNames(row, r);
        readPeriod(row, r);
        r.SYUTOKIN = amount(row, "SYUTOKIN");
        r.ZANKAHOSYOUGAKU = amount(row, "ZANKAHOSYOUGAKU");
        r.TAIYOUYY = row.fieldByName("TAIYOUYY").asInteger();
        r.FUTUSYOUKIN = amount(row, "FUTUSYOUKIN");
        assetRow(r, [&] { fnLeaseRow(r, values); });
        toSink(sink, values, r);
        return;
    case 4:
        readIdentity(row, r);
        readNames(row, r);
        readPeriod(row, r);
        r.KISOKIN = amount(row, "KISOKIN");
        r.TAIYOUYY = row.fieldByName("TAIYOUYY").asInteger();
        r.SYOUKINKEI = amount(row, "SYOUKINKEI");
        assetRow(r, [&] { fnKintouSyokyakuRow(r, values); });
        toSink(sink, values, r);
        return;
    case 5:
        readIdentity(row, r);
        readNames(row, r);
        r.SYUTOKIN = amount(row, "SYUTOKIN");
        assetRow(r, [&] { fnSyogakuSyokyakuRow(r, values); });
        toSink(sink, values, r);
        return;
    case 6:
        readIdentity(row, r);
        readPeriod(row, r);
        r.KISOKIN = amount(row, "KISOKIN");
        r.SYOUKINKEI = amount(row, "SYOUKINKEI");
        assetRow(r, [&] { fnIkkatuSyokyakuRow(r, values); });
        toSink(sink, values, r);
        addKisokin(kisokinSum, r);
        return;
    default: kindOutside(kind);
    }
}

struct Kind {
    const char* section;
    const char* record0;
    const char* record1; // nullptr: the kind has no variant 1
};

// Schedule kinds in the order they are written.
const Kind kKinds[] = {
    {"HJK160119", "TEIGAKU_MEISAI_19", "TEIGAKU_OTHER_19"},
    {"HJK160219", "TEIRITU_MEISAI_19", "TEIRITU_OTHER_19"},
    {"HJK160419", "LEASE_MEISAI", "LEASE_OTHER"},
    {"HJK160619", "KINTOUSHOUKYAKU_MEISAI", "ICHIJISHOUKYAKU_MEISAI"},
    {"HJK160719", "SHOUGAKU_MEISAI", nullptr},
    {"HJK160819", "IKKATU_MEISAI", "IKKATU_TOUKI"},
};

} // namespace

THojinZeiGenka19DataMake::THojinZeiGenka19DataMake(fb::Database& dataDatabase, fb::Transaction& dataTransaction)
    : TZaimuDataLoad(NoSetup{}), m_db(dataDatabase), m_tr(dataTransaction)
{
}

THojinZeiGenka19DataMake::~THojinZeiGenka19DataMake() = default;

QString THojinZeiGenka19DataMake::GetSectionNodeName(int kind)
{
    if (kind < 1 || kind > 6)
        kindOutside(kind);
    return QString::fromLatin1(kKinds[kind - 1].section);
}

QString THojinZeiGenka19DataMake::GetRecordNodeName(int kind, int variant)
{
    if (kind < 1 || kind > 6)
        return QString();
    const Kind& k = kKinds[kind - 1];
    if (variant == 0)
        return QString::fromLatin1(k.record0);
    if (variant == 1 && k.record1)
        return QString::fromLatin1(k.record1);
    throw rtl::RangeError(QStringLiteral(u"固定資産の明細の種類%2に様式%1はありません。").arg(variant).arg(kind));
}

std::array<int, 7> THojinZeiGenka19DataMake::readRegister(const TScheduleKindOrder& order, const KindSink& sink,
                                                          Currency& kisokinSum)
{
    std::array<int, 7> counts{};
    // Each kind's values and column look-ups: a kind's rows ask for their own columns.
    std::array<TScheduleRow, 6> values;
    std::array<std::optional<Row>, 6> rows;
    scanFixedAssetRegister(m_db, m_tr, order, AccInf.KISHU, AccInf.KIMATU, [&](int kind, fb::Sql& q) {
        if (kind < 1 || kind > 6)
            kindOutside(kind);
        std::optional<Row>& row = rows[kind - 1];
        if (!row)
            row.emplace(q);
        row->start();
        try {
            readAsset(
                kind, *row, values[kind - 1], [&](const TScheduleRow& r) { sink(kind, r); }, kisokinSum);
        } catch (platform::Error& e) {
            // A failure names the register's row it met (counted from 1 over every kind); the
            // text is made only then, not for every row read.
            const int rowNumber = std::accumulate(counts.begin(), counts.end(), 1);
            e.addContext(QStringLiteral(u"固定資産台帳の%1行目の読込中").arg(rowNumber));
            throw;
        }
        ++counts[kind];
    });
    return counts;
}

void THojinZeiGenka19DataMake::readAll()
{
    // The schedules in the order the readers fill them, so that of two assets in error the
    // one named is the one the first of them meets.
    static constexpr TScheduleKindOrder kReaderOrder{1, 2, 4, 5, 6, 3};
    const std::pair<QStringList*, std::vector<QStringList>*> tables[] = {
        {&Teigakuhou_TAG, &Teigakuhou_VALUE},
        {&Teirituhou_TAG, &Teirituhou_VALUE},
        {&Lease_TAG, &Lease_VALUE},
        {&KintouSyokyaku_TAG, &KintouSyokyaku_VALUE},
        {&SyogakuSyokyaku_TAG, &SyogakuSyokyaku_VALUE},
        {&IkkatuSyokyaku_TAG, &IkkatuSyokyaku_VALUE},
    };
    for (int kind = 1; kind <= 6; ++kind) {
        *tables[kind - 1].first = kindTags(kind);
        tables[kind - 1].second->clear();
    }
    IkkatuTouki_TAG = kIkkatuToukiTags;
    IkkatuTouki_VALUE.clear();
    Currency kisokinSum;
    const std::array<int, 7> counts = readRegister(
        kReaderOrder,
        [&](int kind, const TScheduleRow& row) { tables[kind - 1].second->push_back(row.toStringList()); }, kisokinSum);
    for (int kind = 1; kind <= 6; ++kind)
        if (counts[kind] > 0)
            prErrCode = TScheduleResult::AssetsRead;
    if (counts[6] > 0)
        IkkatuTouki_VALUE = fnIkkatuToukiRow(kisokinSum, AccInf.SDAI_HASUU1);
}

bool THojinZeiGenka19DataMake::readInTransaction(const std::function<void()>& reading)
{
    // The reading writes nothing to the database: a transaction started here is committed,
    // also when the reading failed.
    fb::TransactionGuard guard(m_tr, fb::EndRule::Commit);
    try {
        reading();
        guard.commit();
    } catch (const EXmlWriterError&) {
        // The output failed, not the reading: the caller reports it.
        throw;
    } catch (const std::exception& e) {
        // A failure keeps the frame it gathered (the register's row it met); the export's own
        // error names the asset in its message already.
        QString text;
        if (dynamic_cast<const fb::Error*>(&e))
            text = QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ\r") + platform::detailText(e);
        else if (const auto* ex = dynamic_cast<const EDataExportError*>(&e))
            text = QStringLiteral("例外エラー\r") + ex->text();
        else
            text = QStringLiteral("例外エラー\r") + platform::detailText(e);
        platform::MessageRequest request;
        request.kind = platform::MessageKind::Error;
        request.text = text + QStringLiteral("\r\r");
        request.buttons = {platform::MbOk};
        request.tag = QStringLiteral("THojinZeiGenka19DataMake.fnHojinGenkaXmlDataNodeSakusei");
        platform::messageSink().show(request);
        prErrCode = TScheduleResult::ReadFailed;
        return false;
    }
    return true;
}

TScheduleResult THojinZeiGenka19DataMake::fnHojinGenkaXmlDataNodeSakusei(TXmlSaveDoc& XmlSaveDoc)
{
    prErrCode = TScheduleResult::NoAsset;
    if (!readInTransaction([this] { readAll(); }))
        return prErrCode;
    writeDataNode(XmlSaveDoc);
    return prErrCode;
}

TScheduleResult THojinZeiGenka19DataMake::fnHojinGenkaXmlDataNodeWrite(TXmlStreamWriter& Writer)
{
    prErrCode = TScheduleResult::NoAsset;
    readInTransaction([&] { streamDataNode(Writer); });
    return prErrCode;
}

void THojinZeiGenka19DataMake::streamDataNode(TXmlStreamWriter& w)
{
    w.startElement(QStringLiteral("DATA"));
    const QString line = QStringLiteral("line");
    // The open section: its kind (0 before the first asset), record name, leaf names and
    // the number of its records. The rows come kind by kind, so a section ends when the
    // next kind's first asset comes, or the register ends.
    int kind = 0;
    TXmlStreamWriter::Name record;
    TXmlStreamWriter::LeafNames leaves;
    int lines = 0;
    Currency kisokinSum;
    auto endSection = [&] {
        if (kind == 3) {
            w.startElement(GetRecordNodeName(3, 1));
            w.leaf(QStringLiteral("LEASE_BIKOU_UP"), QString());
            w.leaf(QStringLiteral("LEASE_BIKOU_DW"), QString());
            w.endElement();
        } else if (kind == 6) {
            const QStringList totals = fnIkkatuToukiRow(kisokinSum, AccInf.SDAI_HASUU1);
            w.startElement(GetRecordNodeName(6, 1));
            for (qsizetype c = 0; c < kIkkatuToukiTags.size(); ++c)
                w.leaf(kIkkatuToukiTags[c], totals.value(c));
            w.endElement();
        }
        w.endElement();
    };
    readRegister(
        kFileKindOrder,
        [&](int rowKind, const TScheduleRow& row) {
            if (rowKind != kind) {
                if (kind != 0)
                    endSection();
                kind = rowKind;
                lines = 0;
                w.startElement(GetSectionNodeName(kind));
                record = w.name(GetRecordNodeName(kind, 0));
                leaves = w.leafNames(kindTags(kind));
                prErrCode = TScheduleResult::AssetsRead;
            }
            w.startElement(record);
            w.attribute(line, std::int64_t{++lines});
            w.leaves(leaves, row);
            w.endElement();
        },
        kisokinSum);
    if (kind != 0)
        endSection();
    w.endElement();
}

const QStringList& THojinZeiGenka19DataMake::kindTags(int kind)
{
    switch (kind) {
    case 1: return kTeigakuhouTags;
    case 2: return kTeirituhouTags;
    case 3: return kLeaseTags;
    case 4: return kKintouSyokyakuTags;
    case 5: return kSyogakuSyokyakuTags;
    case 6: return kIkkatuSyokyakuTags;
    default: kindOutside(kind);
    }
}

void THojinZeiGenka19DataMake::writeDataNode(TXmlSaveDoc& XmlSaveDoc)
{
    TXmlNode data = XmlSaveDoc.fnXmlNewChildNode(nullptr, QStringLiteral("DATA"), QString(), QString());
    const std::pair<const QStringList*, const std::vector<QStringList>*> tables[] = {
        {&Teigakuhou_TAG, &Teigakuhou_VALUE},
        {&Teirituhou_TAG, &Teirituhou_VALUE},
        {&Lease_TAG, &Lease_VALUE},
        {&KintouSyokyaku_TAG, &KintouSyokyaku_VALUE},
        {&SyogakuSyokyaku_TAG, &SyogakuSyokyaku_VALUE},
        {&IkkatuSyokyaku_TAG, &IkkatuSyokyaku_VALUE},
    };
    for (int kind = 1; kind <= 6; ++kind) {
        const QStringList& tags = *tables[kind - 1].first;
        const std::vector<QStringList>& rows = *tables[kind - 1].second;
        TXmlNode section = nullptr;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i == 0)
                section = XmlSaveDoc.fnXmlNewChildNode(data, GetSectionNodeName(kind), QString(), QString());
            TXmlNode record = XmlSaveDoc.fnXmlNewChildNode(section, GetRecordNodeName(kind, 0), QStringLiteral("line"),
                                                           QString::number(i + 1));
            const QStringList& row = rows[i];
            if (row.size() != tags.size())
                throw std::logic_error("a schedule row does not match its tag table");
            for (qsizetype c = 0; c < tags.size(); ++c)
                XmlSaveDoc.fnXmlNewChildBottomNode(record, tags[c], row[c], QString(), QString());
        }
        if (!section)
            continue;
        if (kind == 3) {
            TXmlNode other = XmlSaveDoc.fnXmlNewChildNode(section, GetRecordNodeName(3, 1), QString(), QString());
            XmlSaveDoc.fnXmlNewChildBottomNode(other, QStringLiteral("LEASE_BIKOU_UP"), QString(), QString(),
                                               QString());
            XmlSaveDoc.fnXmlNewChildBottomNode(other, QStringLiteral("LEASE_BIKOU_DW"), QString(), QString(),
                                               QString());
        } else if (kind == 6) {
            TXmlNode totals = XmlSaveDoc.fnXmlNewChildNode(section, GetRecordNodeName(6, 1), QString(), QString());
            for (qsizetype c = 0; c < IkkatuTouki_TAG.size(); ++c)
                XmlSaveDoc.fnXmlNewChildBottomNode(totals, IkkatuTouki_TAG[c], IkkatuTouki_VALUE.value(c), QString(),
                                                   QString());
        }
    }
}
