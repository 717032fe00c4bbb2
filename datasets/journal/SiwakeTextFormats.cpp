/*
 * Converts journal entries to and from three text layouts: layout 0 is tab-separated, with a fixed
 * column map that grows when consolidation columns are on, and layouts 1 and 2 are quoted,
 * comma-separated and start with a header line. On export, SiwakeLayout0Line or SiwakeLayout12Line
 * read one row by column name through ISiwakeRowSource. They clean text with ConvOutText and
 * format dates, denpyou links, rates and approver codes. On import, SiwakeImportEntry reads
 * already-split fields at the positions of a TSWKIMPREC and fills a TSWKREC plus
 * TSiwakeImportExtras, asking the context's TSiwakeWrite for master names and tax codes where a
 * side's tax code is 0. Both directions read the global AccInf and SystemDef.
 */
#include "datasets/journal/SiwakeTextFormats.h"

#include "common/AccInf.h"
#include "common/ConsumptionTax.h"
#include "common/RtlDateTime.h"
#include "common/RtlNumbers.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "datasets/journal/SiwakeWrite.h"
#include "platform/firebird/Statement.h"

#include <QHash>

namespace {

// The one quote character: it wraps every quoted column, and it is what ConvOutText removes and
// ConvInText puts back.
const QChar kQuote(u'"');

// Embedded quotes are not escaped; text columns go through ConvOutText first, which replaces each
// double quote, so such a column cannot break the quoting.
QString quoted(const QString& s) { return QString(kQuote) + s + kQuote; }

// Spaces and control characters removed at both ends.
QString trimControl(const QString& s)
{
    // Any code unit up to 0x20 counts as blank, so tabs, CR, LF and NUL are cut too. A full-width
    // space is kept. Example: "\x01 A1\t" gives "A1".
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Text that is empty or does not parse gives 0; " 12 " gives 12.
int toInt(const QString& s) { return rtl::strToIntDef(s.trimmed(), 0); }

// Text that does not parse becomes a zero amount, and every value then passes through fnRoundTax
// with 0 as its first argument.
Currency toWholeCurrency(const QString& s)
{
    Currency c;
    if (!rtl::tryStrToCurr(s.trimmed(), c))
        c = Currency();
    return fnRoundTax(0, c);
}

// A failed parse gives rtl::zeroDate rather than an invalid QDate, so the entry always carries a
// usable date value.
QDate toDate(const QString& s)
{
    QDate d;
    if (!rtl::tryStrToDate(s.trimmed(), d))
        return rtl::zeroDate();
    return d;
}

// A missing or unparsable time becomes the current time, so consolidation imports always get a
// valid time.
QDateTime toDateTimeOrNow(const QString& s)
{
    QDateTime t;
    if (!rtl::tryStrToDateTime(s.trimmed(), t))
        return QDateTime::currentDateTime();
    return t;
}

// The cut and trim of an imported text.
QString importText(const QString& s, int count) { return fnTrimWide(fnPadRightWidth(ConvInText(s), count, false)); }

// The 26 names that layouts 1 and 2 share, in the order SiwakeLayout12Line writes its common
// values. The list is built once, as a function-local static.
const QStringList& layout1Headers()
{
    static const QStringList h = {QStringLiteral(u"日付"),           QStringLiteral(u"決算区分"),
                                  QStringLiteral(u"証憑番号"),       QStringLiteral(u"本支店コード"),
                                  QStringLiteral(u"支店名"),         QStringLiteral(u"借方分類コード"),
                                  QStringLiteral(u"借方科目コード"), QStringLiteral(u"借方補助コード"),
                                  QStringLiteral(u"借方部門コード"), QStringLiteral(u"借方消費税コード"),
                                  QStringLiteral(u"借方科目名"),     QStringLiteral(u"借方補助名"),
                                  QStringLiteral(u"借方部門名"),     QStringLiteral(u"貸方分類コード"),
                                  QStringLiteral(u"貸方科目コード"), QStringLiteral(u"貸方補助コード"),
                                  QStringLiteral(u"貸方部門コード"), QStringLiteral(u"貸方消費税コード"),
                                  QStringLiteral(u"貸方科目名"),     QStringLiteral(u"貸方補助名"),
                                  QStringLiteral(u"貸方部門名"),     QStringLiteral(u"金額"),
                                  QStringLiteral(u"税額"),           QStringLiteral(u"税額自動区分"),
                                  QStringLiteral(u"税入力区分"),     QStringLiteral(u"税率")};
    return h;
}

} // namespace

// KCODE and USERCODE share one column, so import reads the account code from the column where
// export writes USERCODE. Columns 0 to 29 match SiwakeLayout0Line position by position.
TSWKIMPREC SiwakeLayout0Map(bool AGassanIO)
{
    TSWKIMPREC m;
    m.HIZUKE = 0;
    m.KESSAN = 1;
    m.DNUM = 2;
    m.SNUM = 3;
    m.SCODE = 4;
    m.L_KGROUP = 5;
    m.L_KCODE = m.L_USERCODE = 6;
    m.L_HCODE = 7;
    m.L_BCODE = 8;
    m.L_TAXCODE = 9;
    m.R_KGROUP = 10;
    m.R_KCODE = m.R_USERCODE = 11;
    m.R_HCODE = 12;
    m.R_BCODE = 13;
    m.R_TAXCODE = 14;
    m.KINGAKU = 15;
    m.ZEIGAKU = 16;
    m.ZEIRITUNO = 17;
    m.AUTCALCU = 18;
    m.TAXCALCU = 19;
    m.OLDRATE = 20;
    m.TEKTEXT = 21;
    m.TORTEXT = 22;
    m.FUSEN1 = 23;
    m.FUSEN2 = 24;
    m.COMMENT = 25;
    m.AO_COMMENT = 26;
    m.DENPYOU_NO = 27;
    m.KANSADATE = 28;
    m.EDITDATE = 29;
    m.ITEMCOUNT = 30;
    // The consolidation columns start at 30, the value ITEMCOUNT had, and run to 40, so ITEMCOUNT
    // becomes 41.
    if (AGassanIO) {
        m.L_KNAME = 30;
        m.L_HNAME = 31;
        m.L_BNAME = 32;
        m.L_SIKIN = 33;
        m.R_KNAME = 34;
        m.R_HNAME = 35;
        m.R_BNAME = 36;
        m.R_SIKIN = 37;
        m.SYOUNIN_OPCODE = 38;
        m.SYOUNIN_OPNAME = 39;
        m.SYOUNIN_HIZUKE = 40;
        m.ITEMCOUNT = 41;
    }
    return m;
}

QString SiwakeHeaderLine(int AFileFormat)
{
    // Layout 0 and any unknown format give no header.
    if (AFileFormat != 1 && AFileFormat != 2)
        return QString();
    // Layout 1 adds 9 names, for 35 in all; layout 2 adds 5, for 31. Each list matches the values
    // SiwakeLayout12Line appends for that layout.
    QStringList names = layout1Headers();
    if (AFileFormat == 1)
        names << QStringLiteral(u"摘要（上段）") << QStringLiteral(u"取引先（下段）") << QStringLiteral(u"付箋")
              << QStringLiteral(u"メモ") << QStringLiteral(u"事務所メモ") << QStringLiteral(u"作成日")
              << QStringLiteral(u"承認日") << QStringLiteral(u"承認者コード") << QStringLiteral(u"承認者名");
    else
        names << QStringLiteral(u"税率区分") << QStringLiteral(u"摘要（上段）") << QStringLiteral(u"取引先（下段）")
              << QStringLiteral(u"付箋") << QStringLiteral(u"メモ");
    QStringList out;
    for (const QString& n : names)
        out << quoted(n);
    return out.join(QLatin1Char(','));
}

QString ConvOutText(const QString& AText, int AFileFormat)
{
    QString s = fnDeleteTabCrLf(AText);
    // Layout 2 uses U+201D; layouts 0 and 1 use an apostrophe. For layout 0, A"B becomes A'B.
    // ConvInText turns that back into A"B, and it also turns an apostrophe that was there before
    // export into a double quote.
    s.replace(kQuote, AFileFormat == 2 ? QString(QChar(0x201D)) : QStringLiteral("'"));
    return s;
}

QString ConvInText(const QString& AText)
{
    QString s = fnDeleteTabCrLf(AText);
    s.replace(QLatin1Char('\''), kQuote);
    return s;
}

QString FormatDenpyouNo(int ALinkKbn, int ALinkRec)
{
    // A kind other than 12, 13 or 14, or a record of 0 or below, gives "0". ParseDenpyouNo rejects
    // "0" because it has no colon, so import leaves the link fields alone.
    if (ALinkRec > 0) {
        switch (ALinkKbn) {
        case 12: return QStringLiteral(u"振:%1").arg(ALinkRec);
        case 13: return QStringLiteral(u"入:%1").arg(ALinkRec);
        case 14: return QStringLiteral(u"出:%1").arg(ALinkRec);
        default: break;
        }
    }
    return QStringLiteral("0");
}

bool ParseDenpyouNo(const QString& AText, int& ALinkKbn, int& ANumber)
{
    // Both outputs are zeroed first, so every false return leaves them at 0.
    ALinkKbn = 0;
    ANumber = 0;
    const qsizetype colon = AText.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    // Only the part before the first colon is trimmed; " 振 :12" still gives kind 12.
    const QString letter = AText.left(colon).trimmed();
    int kind = 0;
    if (letter == QStringLiteral(u"振"))
        kind = 12;
    else if (letter == QStringLiteral(u"入"))
        kind = 13;
    else if (letter == QStringLiteral(u"出"))
        kind = 14;
    else
        return false;
    int number = 0;
    // A number below 1, such as "出:0", is rejected the same way as text that is not a number.
    if (!rtl::tryStrToInt(AText.mid(colon + 1), number) || number < 1)
        return false;
    ALinkKbn = kind;
    ANumber = number;
    return true;
}

QString ConvMedicalKGroup(const QString& AKGroup)
{
    // The table is built once. It inverts the rows into a map from each source code to its target,
    // so several codes can lead to one target.
    static const QHash<int, int> table = [] {
        QHash<int, int> t;
        const struct {
            int to;
            std::initializer_list<int> from;
        } rows[] = {
            {1110, {1100}},
            {1130, {1110, 1120}},
            {1200, {1200}},
            {1300, {1300}},
            {1310, {1330}},
            {1400, {1410, 1420, 1430, 1440, 1450, 1460, 1470, 1480, 1490, 1500}},
            {1600, {1600}},
            {1700, {1700}},
            {1800, {1800}},
            {2100, {2100}},
            {2200, {2200}},
            {3100, {3110}},
            {3200, {3210, 3310}},
            {3300, {3410}},
            {3500, {3510}},
            {4100, {4110, 4210, 4220, 4230, 4240, 4250, 4310, 4320, 4330, 4340, 4350, 4360, 4365, 4410, 4420, 4430}},
            {4110, {4120, 4260, 4370}},
            {6100, {6110, 6120, 6130, 6210, 6220, 6230, 6240, 6310, 6410, 6510, 6610, 6710, 6810}},
            {7100, {7110}},
            {7200, {7210}},
            {8100, {8110}},
            {8200, {8210}},
            {8300, {9200, 9300, 9400, 9500}},
            {9900, {9900}},
        };
        for (const auto& r : rows)
            for (int f : r.from)
                t.insert(f, r.to);
        return t;
    }();
    int code = 0;
    // Text that is not an integer comes back exactly as given, untrimmed.
    if (!rtl::tryStrToInt(AKGroup.trimmed(), code))
        return AKGroup;
    // Lookup is a single step, with no chaining. "1100" gives "1110" even though 1110 is itself a
    // source for 1130, and a code that is not in the table, such as "1150", comes back unchanged.
    const auto it = table.constFind(code);
    return it == table.constEnd() ? AKGroup : QString::number(*it);
}

QString SiwakeRateText(Currency ARit, Currency ARRit, int AOldRate)
{
    // RIT is preferred. R_RIT is used only when RIT is zero and R_RIT is positive, and when both
    // are zero the column is "0".
    Currency r = ARit;
    if (r == Currency() && ARRit > Currency())
        r = ARRit;
    if (r == Currency())
        return QStringLiteral("0");
    return fnGetZeirituName(AOldRate, r);
}

QString SiwakeApproverCode(int AShoninOpCode, int AGroupId)
{
    // An operator code of 0 or below means no approver, so the column is empty.
    if (AShoninOpCode <= 0)
        return QString();
    // A group of 0 gives no modulus: the code is written as it is.
    const qint64 modulus = qint64(10000) * AGroupId;
    return QString::number(modulus > 0 ? AShoninOpCode % modulus : AShoninOpCode);
}

// ---- Export rows

bool TSqlSiwakeRow::isNull(const QString& AName) const
{
    // A column missing from the query counts as null, so each accessor returns its default (empty,
    // 0, zero amount or invalid time) without calling fieldByName for an absent name.
    const fb::Field* f = m_sql.findField(AName);
    return !f || f->isNull();
}

QString TSqlSiwakeRow::text(const QString& AName) const
{
    return isNull(AName) ? QString() : m_sql.fieldByName(AName).asString();
}

int TSqlSiwakeRow::integer(const QString& AName) const
{
    return isNull(AName) ? 0 : m_sql.fieldByName(AName).asInteger();
}

Currency TSqlSiwakeRow::currency(const QString& AName) const
{
    return isNull(AName) ? Currency() : m_sql.fieldByName(AName).asCurrency();
}

QDateTime TSqlSiwakeRow::dateTime(const QString& AName) const
{
    return isNull(AName) ? QDateTime() : m_sql.fieldByName(AName).asDateTime();
}

bool SiwakeRowApproved(const ISiwakeRowSource& ARow)
{
    const QDateTime t = ARow.dateTime(QStringLiteral("SHONIN_HIZUKE"));
    // A null SHONIN_HIZUKE gives an invalid time and so counts as not approved. The comparison is
    // strict, so a stored zero date at midnight is not approved either.
    return t.isValid() && t > rtl::atMidnight(rtl::zeroDate());
}

QString SiwakeLayout0Line(const ISiwakeRowSource& ARow, bool AGassanIO)
{
    // t passes the database text through raw; q also cleans it for layout 0 and quotes it. Codes
    // and numbers use t, free texts use q.
    auto t = [&ARow](const char* name) { return ARow.text(QString::fromLatin1(name)); };
    auto q = [&ARow](const char* name) { return quoted(ConvOutText(ARow.text(QString::fromLatin1(name)), 0)); };
    QStringList cols;
    const QDateTime hizuke = ARow.dateTime(QStringLiteral("HIZUKE"));
    // The 28 columns from here run up to position 27, the denpyou link text; the trailing empty
    // string fills column 28, the KANSADATE slot, which is always written empty.
    cols << (hizuke.isValid() ? rtl::formatDateTime(QStringLiteral("yyyy/mm/dd"), hizuke.date()) : QString())
         << t("KESSAN") << t("DNUM") << t("SNUM") << trimControl(t("SCODE")) << t("KGROUP") << t("USERCODE")
         << t("HCODE") << t("BCODE") << t("TAXCODE") << t("R_KGROUP") << t("R_USERCODE") << t("R_HCODE") << t("R_BCODE")
         << t("R_TAXCODE") << t("KINGAKU") << t("ZEIGAKU") << t("ZEIRITUNO") << t("AUTCALCU") << t("TAXCALCU")
         << t("OLDRATE") << q("TEKTEXT") << q("TORTEXT") << t("FUSEN1") << t("FUSEN2") << q("COMMENT")
         << q("AO_COMMENT")
         << quoted(ConvOutText(
                FormatDenpyouNo(ARow.integer(QStringLiteral("LINKKUB")), ARow.integer(QStringLiteral("LINKREC"))), 0))
         << QString();
    // Column 29 is the date only, or the date and time in consolidation mode, where import reads
    // it back with toDateTimeOrNow.
    const QDateTime rtime = ARow.dateTime(QStringLiteral("RTIME"));
    cols << (rtime.isValid()
                 ? rtl::formatDateTime(AGassanIO ? QStringLiteral("yyyy/mm/dd hh:nn:ss") : QStringLiteral("yyyy/mm/dd"),
                                       rtime)
                 : QString());
    // Columns 30 to 40 follow SiwakeLayout0Map. The three approval columns are written even when
    // the entry is not approved, but as empty quotes, so each row keeps 41 columns.
    if (AGassanIO) {
        const bool approved = SiwakeRowApproved(ARow);
        cols << q("KNAME") << q("HNAME") << q("BNAME") << t("SIKIN") << q("R_KNAME") << q("R_HNAME") << q("R_BNAME")
             << t("R_SIKIN") << quoted(approved ? t("SHONIN_OPCODE") : QString())
             << quoted(approved ? ConvOutText(t("SHONIN_NAME"), 0) : QString())
             << quoted(approved ? rtl::formatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"),
                                                      ARow.dateTime(QStringLiteral("SHONIN_HIZUKE")))
                                : QString());
    }
    return cols.join(QLatin1Char('\t'));
}

QString SiwakeLayout12Line(const ISiwakeRowSource& ARow, int AFileFormat, const QString& ABranchName)
{
    // Classification codes are converted through ConvMedicalKGroup only for layout 2 when
    // AccInf.DATATYPE is 3. Unlike layout 0, this layout writes no DNUM column.
    const bool medical2 = AFileFormat == 2 && AccInf.DATATYPE == 3;
    auto t = [&ARow](const char* name) { return ARow.text(QString::fromLatin1(name)); };
    auto trimmed = [&](const char* name) { return fnTrimWide(t(name)); };
    // Name columns are trimmed and then cleaned with the quote replacement of the given layout.
    auto cleaned = [&](const char* name) { return ConvOutText(fnTrimWide(t(name)), AFileFormat); };
    auto group = [&](const char* name) {
        const QString g = fnTrimWide(t(name));
        return medical2 ? ConvMedicalKGroup(g) : g;
    };
    const bool approved = SiwakeRowApproved(ARow);
    QStringList v;
    const QDateTime hizuke = ARow.dateTime(QStringLiteral("HIZUKE"));
    v << (hizuke.isValid() ? rtl::formatDateTime(QStringLiteral("yyyy/mm/dd"), hizuke.date()) : QString())
      << t("KESSAN") << t("SNUM") << trimmed("SCODE") << ABranchName << group("KGROUP") << trimmed("USERCODE")
      << trimmed("HCODE") << trimmed("BCODE") << trimmed("TAXCODE") << cleaned("KNAME") << cleaned("HNAME")
      << cleaned("BNAME") << group("R_KGROUP") << trimmed("R_USERCODE") << trimmed("R_HCODE") << trimmed("R_BCODE")
      << trimmed("R_TAXCODE") << cleaned("R_KNAME") << cleaned("R_HNAME") << cleaned("R_BNAME") << t("KINGAKU")
      << t("ZEIGAKU") << t("AUTCALCU") << t("TAXCALCU")
      << SiwakeRateText(ARow.currency(QStringLiteral("RIT")), ARow.currency(QStringLiteral("R_RIT")),
                        ARow.integer(QStringLiteral("OLDRATE")));
    // Layout 1 appends 9 values, matching its header. The time of writing uses RTIME, and the
    // three approval values stay empty unless the row is approved.
    if (AFileFormat == 1) {
        v << ConvOutText(t("TEKTEXT"), 1) << ConvOutText(t("TORTEXT"), 1) << t("FUSEN1") << ConvOutText(t("COMMENT"), 1)
          << ConvOutText(t("AO_COMMENT"), 1)
          << rtl::formatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), ARow.dateTime(QStringLiteral("RTIME")))
          << (approved ? rtl::formatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"),
                                             ARow.dateTime(QStringLiteral("SHONIN_HIZUKE")))
                       : QString())
          << (approved ? SiwakeApproverCode(ARow.integer(QStringLiteral("SHONIN_OPCODE")), SystemDef.GROUPID)
                       : QString())
          << (approved ? ConvOutText(t("SHONIN_NAME"), 1) : QString());
    } else {
        // Layout 2 appends 5 values: the raw OLDRATE number comes before the texts, and there is
        // no time or approval column.
        v << t("OLDRATE") << ConvOutText(t("TEKTEXT"), 2) << ConvOutText(t("TORTEXT"), 2) << t("FUSEN1")
          << ConvOutText(t("COMMENT"), 2);
    }
    // Every value is quoted here, numbers included, so the column count is 35 for layout 1 and 31
    // for layout 2.
    QStringList out;
    for (const QString& s : v)
        out << quoted(s);
    return out.join(QLatin1Char(','));
}

// ---- Import rows

void SiwakeImportEntry(const QStringList& AFields, const TSWKIMPREC& AMap, const TSiwakeImportContext& AContext,
                       TSWKREC& ARec, TSiwakeImportExtras& AExtras)
{
    // A position outside the row gives an empty field, so a short row falls back to the defaults
    // below instead of failing.
    auto f = [&AFields](int i) { return i >= 0 && i < AFields.size() ? AFields.at(i) : QString(); };
    // Both outputs are reset, so nothing carries over from the row read before.
    ARec = TSWKREC();
    AExtras = TSiwakeImportExtras();
    ARec.PCNAME = SystemDef.PCNAME;
    ARec.TAISHAKU = 1;
    ARec.CTIME = rtl::atMidnight(rtl::zeroDate());
    ARec.RTIME = QDateTime::currentDateTime();
    ARec.OPCODE = SystemDef.OPCODE;
    // Every imported entry starts unapproved; only consolidation mode, further down, can set an
    // approval.
    ARec.SYOUNIN_HIZUKE = rtl::zeroDate();

    ARec.HIZUKE = toDate(f(AMap.HIZUKE));
    // Only 1 is kept; "2" or text that does not parse gives 0.
    ARec.KESSAN = toInt(f(AMap.KESSAN)) == 1 ? 1 : 0;
    AExtras.FileDNUM = toInt(f(AMap.DNUM));
    ARec.SNUM = toInt(f(AMap.SNUM));
    ARec.SCODE = f(AMap.SCODE);
    ARec.LK.KGROUP = f(AMap.L_KGROUP);
    ARec.LK.KCODE = trimControl(f(AMap.L_KCODE));
    ARec.LK.HCODE = trimControl(f(AMap.L_HCODE));
    // An empty sub-code is stored as a single space. The tax-code lookup below trims it, so it
    // still counts as no sub-account.
    if (ARec.LK.HCODE.isEmpty())
        ARec.LK.HCODE = QStringLiteral(" ");
    ARec.LK.BCODE = trimControl(f(AMap.L_BCODE));
    ARec.LK.TAXCODE = toInt(f(AMap.L_TAXCODE));
    ARec.RK.KGROUP = f(AMap.R_KGROUP);
    ARec.RK.KCODE = trimControl(f(AMap.R_KCODE));
    ARec.RK.HCODE = trimControl(f(AMap.R_HCODE));
    if (ARec.RK.HCODE.isEmpty())
        ARec.RK.HCODE = QStringLiteral(" ");
    ARec.RK.BCODE = trimControl(f(AMap.R_BCODE));
    ARec.RK.TAXCODE = toInt(f(AMap.R_TAXCODE));
    ARec.KINGAKU = toWholeCurrency(f(AMap.KINGAKU));
    ARec.ZEIGAKU = toWholeCurrency(f(AMap.ZEIGAKU));
    ARec.ZEIRITUNO = 0; // read, and always set to 0
    // Any nonzero value gives 1; text that does not parse reads as 0 and stays 0.
    ARec.AUTCALCU = toInt(f(AMap.AUTCALCU)) == 0 ? 0 : 1;
    ARec.TAXCALCU = toInt(f(AMap.TAXCALCU));
    // A value outside 0 to 2 takes the data set's default, AccInf.TAXDEFUH.
    if (ARec.TAXCALCU < 0 || ARec.TAXCALCU > 2)
        ARec.TAXCALCU = AccInf.TAXDEFUH;
    ARec.OLDRATE = toInt(f(AMap.OLDRATE));
    // A rate index outside the known range becomes 0, and both sides then take the entry's rate
    // index.
    if (ARec.OLDRATE < ZeirituStartIdx || ARec.OLDRATE > ZeirituEndIdx)
        ARec.OLDRATE = 0;
    ARec.LK.ZEIRITUKBN = ARec.OLDRATE;
    ARec.RK.ZEIRITUKBN = ARec.OLDRATE;
    ARec.TEKTEXT = importText(f(AMap.TEKTEXT), 50);
    ARec.TORTEXT = importText(f(AMap.TORTEXT), 40);
    ARec.FUSEN1 = toInt(f(AMap.FUSEN1));
    // FUSEN1 outside 0 to 3 becomes 0; FUSEN2 is kept as read.
    if (ARec.FUSEN1 < 0 || ARec.FUSEN1 > 3)
        ARec.FUSEN1 = 0;
    ARec.FUSEN2 = toInt(f(AMap.FUSEN2));
    ARec.COMMENT = importText(f(AMap.COMMENT), 100);
    ARec.AO_COMMENT = importText(f(AMap.AO_COMMENT), 100);
    // The file's denpyou number; the run maps it to a number of this data set.
    if (ParseDenpyouNo(f(AMap.DENPYOU_NO), AExtras.DenpyouKbn, AExtras.DenpyouNo)) {
        ARec.LINKKUB = AExtras.DenpyouKbn;
        ARec.LINKREC = AExtras.DenpyouNo;
    }

    // Tax code 0: the side's names and tax code from the branch's master rows.
    TSiwakeWrite* w = AContext.Writer;
    // The branch's master rows are loaded only when some side needs them and the writer holds
    // another branch, so rows of one branch load it once.
    if (w && (ARec.LK.TAXCODE == 0 || ARec.RK.TAXCODE == 0) && w->SCODE() != ARec.SCODE) {
        // Within an import's open transaction the load must not commit the rows written.
        w->setTransStart(!w->TransactionActive());
        w->ExecuteKamokuList(ARec.SCODE);
    }
    // For each side with tax code 0: when the account is found, the names come from the master
    // row, and the tax code comes from the sub-account when HCODE is not blank, else from the
    // account. The left side uses TAX_LCODE and the right TAX_RCODE. Without a match or a writer,
    // the names are cleared and the code becomes 910.
    for (int side = 1; side <= 2; ++side) {
        TSwkBalance& s = side == 1 ? ARec.LK : ARec.RK;
        if (s.TAXCODE != 0)
            continue;
        if (w && w->GetFindKamoku(s.KCODE, s.HCODE, s.BCODE)) {
            const TKamokuRec row = w->GetKamokuRecArr(w->KamokuIndex());
            s.KNAME = row.KAMOKU.KNAME;
            s.HNAME = row.HOJO.HNAME;
            s.BNAME = row.BUMON.BNAME;
            const bool sub = !s.HCODE.trimmed().isEmpty();
            if (side == 1)
                s.TAXCODE = sub ? row.HOJO.TAX_LCODE : row.KAMOKU.TAX_LCODE;
            else
                s.TAXCODE = sub ? row.HOJO.TAX_RCODE : row.KAMOKU.TAX_RCODE;
        } else {
            s.KNAME.clear();
            s.HNAME.clear();
            s.BNAME.clear();
            s.TAXCODE = 910;
        }
    }
    // When both sides end at 810 or above, TAXCALCU is forced to 2, whatever the file held.
    if (ARec.LK.TAXCODE >= 810 && ARec.RK.TAXCODE >= 810)
        ARec.TAXCALCU = 2;

    // Layout 2 replaces any parsed denpyou link with kind 15 and clears the extras, so the run has
    // no denpyou number to map. An SNUM of " 57 " gives LINKKEY "SNO=57,".
    if (AContext.FileFormat == 2) {
        ARec.FUSEN3 = 1;
        const QString snum = f(AMap.SNUM).trimmed();
        if (!snum.isEmpty())
            ARec.LINKKEY = QStringLiteral("SNO=") + snum + QLatin1Char(',');
        ARec.LINKKUB = 15;
        ARec.LINKREC = 0;
        AExtras.DenpyouKbn = 0;
        AExtras.DenpyouNo = 0;
        for (TSwkBalance* s : {&ARec.LK, &ARec.RK}) {
            // Kind 0 removes department codes; kind 2 fills blank ones with "00". Kind 1 decides
            // by the account's GROUPM1 as a string comparison: "5100" with a blank code gets "00",
            // "8200" with a code loses it, and a value such as "400" falls in neither range. An
            // account the writer does not find is left as it is.
            switch (AContext.BumonKanri) {
            case 0:
                if (!s->BCODE.trimmed().isEmpty())
                    s->BCODE.clear();
                break;
            case 1:
                if (w && w->GetFindKCODE(s->KCODE)) {
                    const QString g = w->GetKamokuRecArr(w->KamokuIndex()).KAMOKU.GROUPM1;
                    const bool blank = s->BCODE.trimmed().isEmpty();
                    if (g >= QStringLiteral("4000") && g < QStringLiteral("8000") && blank)
                        s->BCODE = QStringLiteral("00");
                    else if (g >= QStringLiteral("8000") && g < QStringLiteral("9000") && !blank)
                        s->BCODE.clear();
                }
                break;
            case 2:
                if (s->BCODE.trimmed().isEmpty())
                    s->BCODE = QStringLiteral("00");
                break;
            default: break;
            }
        }
    }

    // In consolidation mode the file's names and SIKIN replace the master names set above.
    if (AContext.GassanIO) {
        ARec.LK.KNAME = ConvInText(f(AMap.L_KNAME));
        ARec.LK.HNAME = ConvInText(f(AMap.L_HNAME));
        ARec.LK.BNAME = ConvInText(f(AMap.L_BNAME));
        ARec.LK.SIKIN = toInt(f(AMap.L_SIKIN));
        ARec.RK.KNAME = ConvInText(f(AMap.R_KNAME));
        ARec.RK.HNAME = ConvInText(f(AMap.R_HNAME));
        ARec.RK.BNAME = ConvInText(f(AMap.R_BNAME));
        ARec.RK.SIKIN = toInt(f(AMap.R_SIKIN));
        AExtras.EditTime = toDateTimeOrNow(f(AMap.EDITDATE));
        // The approval is read only when its column is not empty; an approval time that does not
        // parse becomes the current time.
        if (!f(AMap.SYOUNIN_HIZUKE).isEmpty()) {
            ARec.SYOUNIN_OPCODE = toInt(f(AMap.SYOUNIN_OPCODE));
            ARec.SYOUNIN_OPNAME = ConvInText(f(AMap.SYOUNIN_OPNAME));
            // The entry keeps the day; the time of day travels beside it to the store.
            AExtras.ApprovalTime = toDateTimeOrNow(f(AMap.SYOUNIN_HIZUKE));
            ARec.SYOUNIN_HIZUKE = AExtras.ApprovalTime.date();
        }
        // TEKTEXT has already been trimmed by importText. These two fixed texts set LINKKUB and
        // FUSEN5 to 9, overriding any link set earlier.
        if (ARec.TEKTEXT.startsWith(QStringLiteral(u"一括税抜")) || ARec.TEKTEXT == QStringLiteral(u"消費税振替")) {
            ARec.LINKKUB = 9;
            ARec.FUSEN5 = 9;
        }
    }
}
