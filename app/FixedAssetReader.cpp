/*
 * Reads the fixed-asset register through the data database, one query per depreciation method, and
 * turns each row into a text row of a schedule through the row functions.
 * fnHojinGenkaXmlDataNodeSakusei is the entry point: it runs all six readings inside a
 * transaction. On any failure it shows a message and returns 16; otherwise it writes the DATA
 * node, with one section per schedule that has rows. prErrCode is set to 3 before reading, becomes
 * 1 once any schedule has a row, and stays 3 when every schedule is empty.
 */
#include "app/FixedAssetReader.h"

#include "app/DataExportError.h"

#include "common/AccInf.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"

#include "platform/MessageSink.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDateTime>

#include <stdexcept>

namespace {

// The method number selects the KS.GSHOUHOU value; the Make methods pass 1, 2, 3, 4 and 6. The
// KANRI, REC order fixes the order of rows and so the line numbers written later.
QString sqlOf(int method)
{
    return QStringLiteral("SELECT KS.*,K.KNAME FROM KS_SISAN KS\n"
                          "INNER JOIN KAMOKUMST K ON (KS.KCODE=K.KCODE)\n"
                          "WHERE KS.GSHOUHOU=%1\n"
                          "ORDER BY KS.KANRI,KS.REC")
        .arg(method);
}

// The columns of the current row that a schedule uses; a column the register lacks is an
// error, except the two declining-balance flags, which count as 0.
void readNames(fb::Query& q, TKsSisanRec& r)
{
    r.KNAME = q.fieldByName(QStringLiteral("KNAME")).asString();
    r.MEISYOU = q.fieldByName(QStringLiteral("MEISYOU")).asString();
    r.SYUTODATE = q.fieldByName(QStringLiteral("SYUTODATE")).asDate();
}

void readPeriod(fb::Query& q, TKsSisanRec& r)
{
    r.SYOUKIKANSTR = q.fieldByName(QStringLiteral("SYOUKIKANSTR")).asInteger();
    r.SYOUKIKANEND = q.fieldByName(QStringLiteral("SYOUKIKANEND")).asInteger();
}

// Reads a Currency column by its ASCII name.
Currency amount(fb::Query& q, const char* name) { return q.fieldByName(QLatin1String(name)).asCurrency(); }

// Straight-line and declining-balance columns.
void readDepreciation(fb::Query& q, TKsSisanRec& r)
{
    readNames(q, r);
    readPeriod(q, r);
    r.TAIYOUYY = q.fieldByName(QStringLiteral("TAIYOUYY")).asInteger();
    r.SYUTOKIN = amount(q, "SYUTOKIN");
    r.MATUMISYOUKIN = amount(q, "MATUMISYOUKIN");
    r.SYOUKINKEI = amount(q, "SYOUKINKEI");
    r.KISOKIN = amount(q, "KISOKIN");
    r.SYOURITU = q.fieldByName(QStringLiteral("SYOURITU")).asDouble();
    r.FUTUSYOUKIN = amount(q, "FUTUSYOUKIN");
    r.WARISYOUKIN = amount(q, "WARISYOUKIN");
}

// Runs the query and hands each row to `row`, in the query's order.
template <class F>
int forEachRow(fb::Query& q, F row)
{
    // The count returned here is what each Make method tests to decide whether prErrCode becomes
    // 1. An exception from row() leaves the loop at once.
    int count = 0;
    q.open();
    while (!q.eof()) {
        row();
        ++count;
        q.next();
    }
    q.close();
    return count;
}

// kKinds is indexed by kind minus 1. Kind 5 has record1 nullptr, so asking for its variant 1
// throws.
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

// An out-of-range kind throws here. GetRecordNodeName instead returns an empty name for an
// out-of-range kind, and throws only for a variant the kind lacks, as with (5,1).
QString THojinZeiGenka19DataMake::GetSectionNodeName(int kind)
{
    if (kind < 1 || kind > 6)
        throw rtl::RangeError(QStringLiteral("schedule kind %1 outside 1..6").arg(kind));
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
    throw rtl::RangeError(QStringLiteral("record variant %1 outside the variants of schedule kind %2").arg(variant).arg(kind));
}

void THojinZeiGenka19DataMake::MakeTeigakuhouData()
{
    // The tags are reset and the rows cleared on each call, so a second run replaces the earlier
    // rows rather than adding to them.
    Teigakuhou_TAG = kTeigakuhouTags;
    Teigakuhou_VALUE.clear();
    fb::Query q(&m_db, &m_tr);
    q.setSql(sqlOf(1));
    const int rows = forEachRow(q, [&] {
        TKsSisanRec r;
        readDepreciation(q, r);
        Teigakuhou_VALUE.push_back(fnTeigakuhouRow(r, AccInf));
    });
    // prErrCode is only ever raised to 1, never lowered, so a single schedule with rows makes the
    // whole result 1.
    if (rows > 0)
        prErrCode = 1;
}

void THojinZeiGenka19DataMake::MakeTeirituhouData()
{
    Teirituhou_TAG = kTeirituhouTags;
    Teirituhou_VALUE.clear();
    fb::Query q(&m_db, &m_tr);
    q.setSql(sqlOf(2));
    const int rows = forEachRow(q, [&] {
        TKsSisanRec r;
        readDepreciation(q, r);
        // The two declining-balance flags are optional columns. HasTEIRITU250 records that the
        // column exists, and a missing TEIRITU200 keeps the record's default.
        if (fb::Field* f = q.findField(QStringLiteral("TEIRITU250"))) {
            r.HasTEIRITU250 = true;
            r.TEIRITU250 = f->asInteger();
        }
        if (fb::Field* f = q.findField(QStringLiteral("TEIRITU200")))
            r.TEIRITU200 = f->asInteger();
        r.SYUTOKUKAGAKUCHOSEI = amount(q, "SYUTOKUKAGAKUCHOSEI");
        r.KAITEISYUTOKUKAGAKU = amount(q, "KAITEISYUTOKUKAGAKU");
        r.ISINPKAITEISYUTOKUKAGAKU = q.fieldByName(QStringLiteral("ISINPKAITEISYUTOKUKAGAKU")).asInteger();
        r.KAITEISYUTOKUKAGAKU_INPUT = amount(q, "KAITEISYUTOKUKAGAKU_INPUT");
        Teirituhou_VALUE.push_back(fnTeirituhouRow(r, AccInf));
    });
    if (rows > 0)
        prErrCode = 1;
}

void THojinZeiGenka19DataMake::MakeKintouSyokyakuData()
{
    KintouSyokyaku_TAG = kKintouSyokyakuTags;
    KintouSyokyaku_VALUE.clear();
    fb::Query q(&m_db, &m_tr);
    q.setSql(sqlOf(3));
    const int rows = forEachRow(q, [&] {
        TKsSisanRec r;
        readNames(q, r);
        readPeriod(q, r);
        r.KISOKIN = amount(q, "KISOKIN");
        r.TAIYOUYY = q.fieldByName(QStringLiteral("TAIYOUYY")).asInteger();
        r.SYOUKINKEI = amount(q, "SYOUKINKEI");
        KintouSyokyaku_VALUE.push_back(fnKintouSyokyakuRow(r));
    });
    if (rows > 0)
        prErrCode = 1;
}

void THojinZeiGenka19DataMake::MakeIkkatuSyokyakuData()
{
    IkkatuSyokyaku_TAG = kIkkatuSyokyakuTags;
    IkkatuTouki_TAG = kIkkatuToukiTags;
    IkkatuSyokyaku_VALUE.clear();
    IkkatuTouki_VALUE.clear();
    fb::Query q(&m_db, &m_tr);
    q.setSql(sqlOf(4));
    // The KISOKIN sum over all rows feeds the single totals row, rounded by the data set's
    // SDAI_HASUU1 mode.
    Currency kisokinSum;
    const int rows = forEachRow(q, [&] {
        TKsSisanRec r;
        readPeriod(q, r);
        r.KISOKIN = amount(q, "KISOKIN");
        r.SYOUKINKEI = amount(q, "SYOUKINKEI");
        IkkatuSyokyaku_VALUE.push_back(fnIkkatuSyokyakuRow(r));
        kisokinSum += r.KISOKIN;
    });
    // With no rows the totals stay cleared, and writeDataNode writes no section for this schedule.
    if (rows > 0) {
        IkkatuTouki_VALUE = fnIkkatuToukiRow(kisokinSum, AccInf.SDAI_HASUU1);
        prErrCode = 1;
    }
}

void THojinZeiGenka19DataMake::MakeSyogakuSyokyakuData()
{
    SyogakuSyokyaku_TAG = kSyogakuSyokyakuTags;
    SyogakuSyokyaku_VALUE.clear();
    fb::Query q(&m_db, &m_tr);
    q.setSql(QStringLiteral("SELECT KS.*,K.KNAME FROM KS_SISAN KS\n"
                            "INNER JOIN KAMOKUMST K ON (KS.KCODE=K.KCODE)\n"
                            "WHERE (KS.GSHOUHOU=5)\n"
                            "AND (KS.SYUTODATE>=:KIKAN1 AND KS.SYUTODATE<=:KIKAN2)\n"
                            "ORDER BY KS.KANRI,KS.REC"));
    // Only acquisitions between KISHU and KIMATU are included, both bounds inclusive and both set
    // to midnight of their day.
    q.paramByName(QStringLiteral("KIKAN1")).setDateTime(rtl::atMidnight(AccInf.KISHU));
    q.paramByName(QStringLiteral("KIKAN2")).setDateTime(rtl::atMidnight(AccInf.KIMATU));
    const int rows = forEachRow(q, [&] {
        TKsSisanRec r;
        readNames(q, r);
        r.SYUTOKIN = amount(q, "SYUTOKIN");
        SyogakuSyokyaku_VALUE.push_back(fnSyogakuSyokyakuRow(r));
    });
    if (rows > 0)
        prErrCode = 1;
}

void THojinZeiGenka19DataMake::MakeLeaseData()
{
    Lease_TAG = kLeaseTags;
    Lease_VALUE.clear();
    fb::Query q(&m_db, &m_tr);
    q.setSql(sqlOf(6));
    const int rows = forEachRow(q, [&] {
        TKsSisanRec r;
        readNames(q, r);
        readPeriod(q, r);
        r.SYUTOKIN = amount(q, "SYUTOKIN");
        r.ZANKAHOSYOUGAKU = amount(q, "ZANKAHOSYOUGAKU");
        r.TAIYOUYY = q.fieldByName(QStringLiteral("TAIYOUYY")).asInteger();
        r.FUTUSYOUKIN = amount(q, "FUTUSYOUKIN");
        Lease_VALUE.push_back(fnLeaseRow(r));
    });
    if (rows > 0)
        prErrCode = 1;
}

// The order of reading does not decide the output: writeDataNode writes the schedules in the order
// of kKinds.
void THojinZeiGenka19DataMake::readAll()
{
    MakeTeigakuhouData();
    MakeTeirituhouData();
    MakeKintouSyokyakuData();
    MakeSyogakuSyokyakuData();
    MakeIkkatuSyokyakuData();
    MakeLeaseData();
}

int THojinZeiGenka19DataMake::fnHojinGenkaXmlDataNodeSakusei(TXmlSaveDoc& XmlSaveDoc)
{
    prErrCode = 3;
    // A transaction is started only when none is open. A caller's transaction is left open and is
    // not committed here.
    const bool startedHere = !m_tr.inTransaction();
    if (startedHere)
        m_tr.startTransaction();
    try {
        readAll();
        if (startedHere)
            m_tr.commit();
    } catch (const std::exception& e) {
        // The reading wrote nothing: the transaction started here is committed, also now.
        if (startedHere && m_tr.inTransaction()) {
            // Commit comes first; rollback is tried only when the commit throws, and its own error
            // is swallowed so the message below is still shown.
            try {
                m_tr.commit();
            } catch (const std::exception&) {
                try {
                    m_tr.rollback();
                } catch (const std::exception&) {
                }
            }
        }
        QString text;
        // A database error's text comes first, then the export error's message, and otherwise
        // what().
        if (const auto* db = dynamic_cast<const fb::Error*>(&e))
            text = QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ ｴﾗｰ\r") + db->text();
        else if (const auto* ex = dynamic_cast<const EDataExportError*>(&e))
            text = QStringLiteral("例外エラー\r") + ex->Message();
        else
            text = QStringLiteral("例外エラー\r") + QString::fromUtf8(e.what());
        platform::MessageRequest request;
        request.kind = platform::MessageKind::Error;
        request.text = text + QStringLiteral("\r\r");
        request.buttons = {platform::MbOk};
        request.tag = QStringLiteral("THojinZeiGenka19DataMake.fnHojinGenkaXmlDataNodeSakusei");
        platform::messageSink().show(request);
        // Every failure returns 16, and no DATA node is written.
        prErrCode = 16;
        return prErrCode;
    }
    writeDataNode(XmlSaveDoc);
    return prErrCode;
}

void THojinZeiGenka19DataMake::writeDataNode(TXmlSaveDoc& XmlSaveDoc)
{
    // A nullptr parent puts DATA directly under the document.
    TXmlNode data = XmlSaveDoc.fnXmlNewChildNode(nullptr, QStringLiteral("DATA"), QString(), QString());
    // Each entry's index plus 1 is the kind passed to GetSectionNodeName, so this order must match
    // kKinds.
    const std::pair<const QStringList*, const std::vector<QStringList>*> tables[] = {
        {&Teigakuhou_TAG, &Teigakuhou_VALUE},         {&Teirituhou_TAG, &Teirituhou_VALUE},
        {&Lease_TAG, &Lease_VALUE},                   {&KintouSyokyaku_TAG, &KintouSyokyaku_VALUE},
        {&SyogakuSyokyaku_TAG, &SyogakuSyokyaku_VALUE}, {&IkkatuSyokyaku_TAG, &IkkatuSyokyaku_VALUE},
    };
    for (int kind = 1; kind <= 6; ++kind) {
        const QStringList& tags = *tables[kind - 1].first;
        const std::vector<QStringList>& rows = *tables[kind - 1].second;
        TXmlNode section = nullptr;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The section is created at the first row, so an empty schedule writes no section at
            // all.
            if (i == 0)
                section = XmlSaveDoc.fnXmlNewChildNode(data, GetSectionNodeName(kind), QString(), QString());
            // Each record carries a line attribute counted from 1, so the third row gets line="3".
            TXmlNode record = XmlSaveDoc.fnXmlNewChildNode(section, GetRecordNodeName(kind, 0), QStringLiteral("line"),
                                                           QString::number(i + 1));
            const QStringList& row = rows[i];
            // A row whose length differs from its tags throws logic_error. This is outside the try
            // block, so it reaches the caller.
            if (row.size() != tags.size())
                throw std::logic_error("a schedule row does not match its tag table");
            for (qsizetype c = 0; c < tags.size(); ++c)
                XmlSaveDoc.fnXmlNewChildBottomNode(record, tags[c], row[c], QString(), QString());
        }
        if (!section)
            continue;
        // The lease section ends with a variant-1 record holding two empty notes. The lump-sum
        // section ends with the totals record.
        if (kind == 3) {
            TXmlNode other = XmlSaveDoc.fnXmlNewChildNode(section, GetRecordNodeName(3, 1), QString(), QString());
            XmlSaveDoc.fnXmlNewChildBottomNode(other, QStringLiteral("LEASE_BIKOU_UP"), QString(), QString(), QString());
            XmlSaveDoc.fnXmlNewChildBottomNode(other, QStringLiteral("LEASE_BIKOU_DW"), QString(), QString(), QString());
        } else if (kind == 6) {
            TXmlNode totals = XmlSaveDoc.fnXmlNewChildNode(section, GetRecordNodeName(6, 1), QString(), QString());
            // QStringList::value gives an empty text for a missing index, so a short totals row
            // writes empty values for its last tags.
            for (qsizetype c = 0; c < IkkatuTouki_TAG.size(); ++c)
                XmlSaveDoc.fnXmlNewChildBottomNode(totals, IkkatuTouki_TAG[c], IkkatuTouki_VALUE.value(c), QString(),
                                                   QString());
        }
    }
}
