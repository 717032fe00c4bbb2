/*
 * Provides the consumption-tax rate table, the tax-code lookups and checks, and the per-side tax
 * split of a journal entry. On first need, pcSetZeirituTable fills the rate lists from one of two
 * constant tables, chosen by the data set's version. ZeirituUseList copies the same rows with each
 * rate's use switch taken from AccInf. Tax-code records are loaded into TaxKbnList by fnGetTaxMst
 * on every lookup. fnCalcSwkTax rounds the amounts, runs fnCalcSwkSideTax on the left and right
 * sides, settles OLDRATE and, for added tax, evens the side totals.
 */
#include "common/ConsumptionTax.h"

#include "common/AccInf.h"
#include "common/DateTexts.h"
#include "common/MessageLines.h"
#include "common/Rounding.h"
#include "common/RtlErrors.h"
#include "common/Versions.h"

#include <exception>
#include <iterator>

// TaxKbnList is refilled on every tax-code lookup. The rate lists stay filled until cleared.
// ZeirituStartIdx and ZeirituEndIdx give the first and last index of the loaded table: 0..4 for
// five rates, 0..2 for three.
TTaxKbnList TaxKbnList;
TZeiRituList ZeirituList;
TZeiRituList ZeirituUseList;
int ZeirituStartIdx = 0;
int ZeirituEndIdx = 4;

namespace {

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool isOneOf(int v, std::initializer_list<int> values)
{
    for (int x : values)
        if (v == x)
            return true;
    return false;
}

// Builds a Currency of n whole units, so units(8) is a rate of 8.
Currency units(std::int64_t n) { return Currency::fromUnits(n); }

// One row of a built-in rate table. RateKbn is the kind that an entry's ZEIRITUKBN and OLDRATE
// name, ZeirituIdx is the rate's slot in the data set's use switches, and StartDate is the rate's
// first day.
struct RateRow {
    const char16_t* Name;
    int Ritu, RateKbn, SinkokuKbn;
    const char16_t* StartDate;
    int VerMajor, VerMinor;
    bool GenkouKbn, HyoujunKbn;
    int ZeirituIdx;
};

// Data version 11.1.0 and later.
const RateRow kFiveRates[] = {
    {u"10%", 10, 0, 4, u"2019/10/01", 11, 1, true, true, 4}, {u"8*%", 8, 4, 3, u"2019/10/01", 11, 1, true, false, 3},
    {u"8%", 8, 3, 2, u"2014/04/01", 6, 1, false, true, 2},   {u"5%", 5, 2, 1, u"1997/04/01", 1, 0, false, true, 1},
    {u"3%", 3, 1, 0, u"1989/04/01", 1, 0, false, true, 0},
};

// Older data.
const RateRow kThreeRates[] = {
    {u"8%", 8, 0, 2, u"2014/04/01", 6, 1, true, true, 2},
    {u"5%", 5, 2, 1, u"1997/04/01", 1, 0, false, true, 1},
    {u"3%", 3, 1, 0, u"1989/04/01", 1, 0, false, true, 0},
};

// Both lists are rebuilt in the table's order. ZeirituList marks every rate usable; ZeirituUseList
// takes each rate's UseKbn from the data set's switches.
template <std::size_t N>
void fillRates(const RateRow (&rows)[N])
{
    ZeirituList.clear();
    ZeirituUseList.clear();
    for (const RateRow& r : rows) {
        TZeiRituRec rec;
        rec.Name = QString::fromUtf16(r.Name);
        rec.Ritu = units(r.Ritu);
        rec.RateKbn = r.RateKbn;
        rec.SinkokuKbn = r.SinkokuKbn;
        rec.StartDate = QString::fromUtf16(r.StartDate);
        rec.VerMajor = r.VerMajor;
        rec.VerMinor = r.VerMinor;
        rec.GenkouKbn = r.GenkouKbn;
        rec.HyoujunKbn = r.HyoujunKbn;
        rec.ZeirituIdx = r.ZeirituIdx;
        rec.UseKbn = true;
        ZeirituList.append(rec);
        // The data set numbers its rate switches from 1: switch n is rate index n - 1.
        rec.UseKbn = AccInf.UseZeiritu[r.ZeirituIdx + 1];
        ZeirituUseList.append(rec);
    }
    // The index range covers the whole table just loaded, for example 0..4 for the five-rate
    // table.
    ZeirituStartIdx = 0;
    ZeirituEndIdx = static_cast<int>(N) - 1;
}

void ensureRates(const QDate& ADate)
{
    // Loading happens only while the list is empty, so the table follows the data version in place
    // at the first call. After a version change the list must be cleared for the other table to
    // load. The date plays no part in the choice.
    if (ZeirituList.empty())
        pcSetZeirituTable(ADate);
}

// Returns the first row of that kind, or null. Kinds are unique within each table, so at most one
// row matches.
const TZeiRituRec* rateOfKind(int ARateKbn)
{
    for (const TZeiRituRec& r : ZeirituList)
        if (r.RateKbn == ARateKbn)
            return &r;
    return nullptr;
}

// The start dates are constant texts of this table in "yyyy/mm/dd".
QDate startOf(const TZeiRituRec& r) { return QDate::fromString(r.StartDate, QStringLiteral("yyyy/MM/dd")); }

// Reloads the master through fnGetTaxMst before each search. The returned pointer points into
// TaxKbnList and stays valid only until the next refill.
const TTaxKbnRec* findTaxKbn(int ATaxCode)
{
    fnGetTaxMst(TaxKbnList);
    for (const TTaxKbnRec& r : TaxKbnList)
        if (r.TCODE == ATaxCode)
            return &r;
    return nullptr;
}

// The record an unknown code yields: GNAME "Error", SinkokuKbn 9 and the code itself, with every
// other field at its default.
TTaxKbnRec notFound(int ATaxCode)
{
    TTaxKbnRec r;
    r.TCODE = ATaxCode;
    r.GNAME = QStringLiteral("Error");
    r.SinkokuKbn = 9;
    return r;
}

} // namespace

void pcClearTaxKbnList() { TaxKbnList.clear(); }

// ---- Tax rates

void pcSetZeirituTable(const QDate& /*ADate*/)
{
    // The version text joins the three parts with dots. For example, 11.0.5 is older than 11.1.0
    // and loads the three-rate table, while 11.1.0 itself loads five rates.
    const QString version =
        QStringLiteral("%1.%2.%3").arg(AccInf.DataVerMajor).arg(AccInf.DataVerMinor).arg(AccInf.DataVerRev);
    if (fnVersionIsNotOlder(version, QStringLiteral("11.1.0")))
        fillRates(kFiveRates);
    else
        fillRates(kThreeRates);
}

Currency fnGetZeiritu(int ARateKbn, const QDate& ADate)
{
    ensureRates(ADate);
    if (const TZeiRituRec* r = rateOfKind(ARateKbn))
        return r->Ritu;
    // An unknown kind falls back to the first row, which holds the newest rate: 10 in the
    // five-rate table, 8 in the three-rate table.
    return ZeirituList[0].Ritu;
}

int fnGetRateKbnByDate(int ARateKbn, const QDate& ADate)
{
    ensureRates(ADate);
    // A row with HyoujunKbn false, the 8*% row, keeps its own kind whatever the date.
    const TZeiRituRec* own = rateOfKind(ARateKbn);
    if (own && !own->HyoujunKbn)
        return ARateKbn;
    // Both tables run from the newest start date down, so the first row whose start is not after
    // ADate is the rate in force. inForce stays 0 when ADate is before every start.
    int inForce = 0;
    for (const TZeiRituRec& r : ZeirituList) {
        if (startOf(r) <= ADate) {
            inForce = r.RateKbn;
            break;
        }
    }
    // The requested kind is kept when it is the one in force or has already started by ADate;
    // otherwise the rate in force replaces it. With five rates, kind 1 (3%, from 1989) on
    // 2020/01/10 has started and stays 1. Kind 0 (10%, from 2019/10/01) on 2015/05/01 has not
    // started and becomes 3 (8%).
    if (inForce == ARateKbn || (own && startOf(*own) <= ADate))
        return ARateKbn;
    return inForce;
}

QString fnGetZeirituName(int ARateKbn, Currency AValue)
{
    // A zero amount gives an empty name, and the name is returned without its percent sign, so
    // "8*%" gives "8*".
    if (AValue.isZero())
        return {};
    ensureRates(QDate());
    if (const TZeiRituRec* r = rateOfKind(ARateKbn))
        return QString(r->Name).remove(QLatin1Char('%'));
    return {};
}

// ---- Tax codes

int fnConvTaxCode(int& ATaxCode)
{
    // With TAXKANNI 1, the four base codes get TAXJIGYOU added, so 610 with TAXJIGYOU 3 becomes
    // 613. Otherwise any code in 111..116, 311..316, 611..616 or 631..636 is folded back to its
    // base code. The code is changed in place and also returned.
    if (AccInf.TAXKANNI == 1) {
        if (isOneOf(ATaxCode, {110, 310, 610, 630}))
            ATaxCode = rtl::checkedAdd(ATaxCode, AccInf.TAXJIGYOU);
    } else if (inRange(ATaxCode, 111, 116)) {
        ATaxCode = 110;
    } else if (inRange(ATaxCode, 311, 316)) {
        ATaxCode = 310;
    } else if (inRange(ATaxCode, 611, 616)) {
        ATaxCode = 610;
    } else if (inRange(ATaxCode, 631, 636)) {
        ATaxCode = 630;
    }
    return ATaxCode;
}

bool fnGetTaxKbnRec(int ATaxCode, TTaxKbnRec& ARec)
{
    // ARec is always written: with the found record, or with the not-found record when false is
    // returned.
    if (const TTaxKbnRec* r = findTaxKbn(ATaxCode)) {
        ARec = *r;
        return true;
    }
    ARec = notFound(ATaxCode);
    return false;
}

bool fnGetTaxKbnEx(int ATaxCode, QString& AGName, QString& ATName, int& ASinkokuKbn, int& AKariukeKaribaraiKbn,
                   int& ATaishakuKbn, int& AClassKbn)
{
    TTaxKbnRec r;
    const bool found = fnGetTaxKbnRec(ATaxCode, r);
    // The out values are set even for an unknown code, from the not-found record.
    AGName = r.GNAME;
    ATName = r.TNAME;
    ASinkokuKbn = r.SinkokuKbn;
    AKariukeKaribaraiKbn = r.KariukeKaribaraiKbn;
    ATaishakuKbn = r.TaishakuKbn;
    AClassKbn = r.ClassKbn;
    return found;
}

bool fnGetTaxKbn(int ATaxCode, QString& AGName, QString& ATName, int& ASinkokuKbn, int& AKariukeKaribaraiKbn,
                 int& ATaishakuKbn)
{
    int classKbn = 0;
    return fnGetTaxKbnEx(ATaxCode, AGName, ATName, ASinkokuKbn, AKariukeKaribaraiKbn, ATaishakuKbn, classKbn);
}

int fnGetKariukeKaribaraiKbn(int ATaxCode) { return fnGetKariukeKaribaraiKbnEx(ATaxCode, false); }

int fnGetKariukeKaribaraiKbnEx(int ATaxCode, bool AByGroupName)
{
    TTaxKbnRec r;
    fnGetTaxKbnRec(ATaxCode, r);
    // With AByGroupName the group name decides before the record's own field: GNAME 仮受 gives 1 and
    // 仮払 gives 2.
    if (AByGroupName) {
        if (r.GNAME == QStringLiteral("仮受"))
            return 1;
        if (r.GNAME == QStringLiteral("仮払"))
            return 2;
    }
    return r.KariukeKaribaraiKbn;
}

bool fnCheckTaxCode(QString& AMsg, const QString& AKCode, int ATaxCode)
{
    const int c = ATaxCode;
    // On the UC_KARIHARAIZ account only the listed 700-range codes, 810 and 910 pass. On any other
    // account every 700-range code fails.
    if (AKCode == AccInf.UC_KARIHARAIZ) {
        if (inRange(c, 711, 716) || inRange(c, 721, 726) || inRange(c, 731, 733) || inRange(c, 761, 766) ||
            inRange(c, 771, 776) || c == 810 || c == 910) {
            AMsg.clear();
        } else {
            AMsg = QStringLiteral("仮払消費税の税コードは[700番台,810,910]を使用してください。");
            return false;
        }
    } else if (inRange(c, 700, 799)) {
        AMsg = QStringLiteral("税コードが[700番台]は、科目に仮払消費税を使用してください。");
        return false;
    }

    // Outside UC_KARIUKEZ a 600-range code fails and anything else passes. AMsg is then left as
    // set above: cleared on UC_KARIHARAIZ, unchanged otherwise.
    if (AKCode != AccInf.UC_KARIUKEZ) {
        if (inRange(c, 600, 699)) {
            AMsg = QStringLiteral("税コードが[600番台]は、科目に仮受消費税を使用してください。");
            return false;
        }
        return true;
    }

    const QString wrongCode = QStringLiteral("仮受消費税の税コードは[600番台,810,910]を使用してください。");
    // On UC_KARIUKEZ the result depends on TAXKANNI. A code that belongs to the other mode passes
    // but puts a warning in AMsg, so callers must read AMsg even when true is returned; in mode 0,
    // for example, 613 passes with a warning. Any TAXKANNI other than 0 or 1 accepts every code.
    switch (AccInf.TAXKANNI) {
    case 0: // standard taxation
        if (isOneOf(c, {610, 620, 630, 640, 810, 910})) {
            AMsg.clear();
            return true;
        }
        if (inRange(c, 611, 616) || inRange(c, 631, 636)) {
            AMsg = QStringLiteral("注意：原則課税が選択されています。");
            return true;
        }
        AMsg = wrongCode;
        return false;
    case 1: // simplified taxation
        if (c == 610 || c == 630) {
            AMsg = QStringLiteral("注意：簡易課税が選択されています。");
            return true;
        }
        if (inRange(c, 611, 616) || c == 620 || inRange(c, 631, 636) || c == 640 || c == 810 || c == 910) {
            AMsg.clear();
            return true;
        }
        AMsg = wrongCode;
        return false;
    default: return true;
    }
}

bool fnCheckAiteTaxCode(QString& AMsg, const QString& AKCode, int& ATaxCode)
{
    // A wrong counter code is replaced with 810 in place while false is returned, so the caller
    // gets a usable code along with the message.
    if ((AKCode == AccInf.UC_KARIHARAIZ || AKCode == AccInf.UC_KARIUKEZ) && ATaxCode != 810 && ATaxCode != 910) {
        AMsg = QStringLiteral("仮受消費税、仮払消費税の相手税コードは[810,910]を使用してください。");
        ATaxCode = 810;
        return false;
    }
    return true;
}

bool fnCheckSyokuchiTaxCode(QString& AMsg, const QString& AKCode, int& ATaxCode)
{
    if (AKCode == AccInf.UC_SHOKUTI && ATaxCode != 810 && ATaxCode != 910) {
        AMsg = QStringLiteral("諸口の消費税コードは、[810,910]を使用してください。");
        ATaxCode = 810;
        return false;
    }
    return true;
}

bool fnIsTokuteiTaxCode(int ATaxCode) { return inRange(ATaxCode, 551, 553) || inRange(ATaxCode, 581, 583); }

bool fnCheckTokuteiTaxCode(QString& AMsg, int& ATaxCode, int ARateKbn, const QDate& ADate)
{
    if (!fnIsTokuteiTaxCode(ATaxCode))
        return true;
    // Both checks run. When a date before 2015/10/01 meets a barred rate, the rate message
    // replaces the date message in AMsg, and the result is false either way.
    bool result = true;
    const QDate firstDay(2015, 10, 1);
    if (ADate < firstDay) {
        AMsg = QStringLiteral("特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では[") +
               fnDateToStrSlash(QStringLiteral("yyyy/mm/dd"), 3, firstDay) +
               QStringLiteral("]より前の取引を登録できません。");
        result = false;
    }
    QString rateName;
    // Kinds 1, 2 and 4 are barred; kinds 0 and 3, and any other value, pass.
    switch (ARateKbn) {
    case 1: rateName = QStringLiteral("3%"); break;
    case 2: rateName = QStringLiteral("5%"); break;
    case 4: rateName = QStringLiteral("軽減8%"); break;
    default: break;
    }
    if (!rateName.isEmpty()) {
        AMsg = QStringLiteral("特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では税率[") + rateName +
               QStringLiteral("]は使用できません。");
        result = false;
    }
    return result;
}

int fnGetKoujoRitu(int ATaxCode, Currency& ARatio)
{
    const int c = ATaxCode;
    // Codes come in triples within four blocks: nn1..nn3 give 100, nn4..nn6 give 80 and nn7..nn9
    // give 50. For example, 715 gives ratio 80 and kind 1. Any other code gets ratio 100 and kind
    // -1.
    if (inRange(c, 511, 513) || inRange(c, 561, 563) || inRange(c, 711, 713) || inRange(c, 761, 763)) {
        ARatio = units(100);
        return 0;
    }
    if (inRange(c, 514, 516) || inRange(c, 564, 566) || inRange(c, 714, 716) || inRange(c, 764, 766)) {
        ARatio = units(80);
        return 1;
    }
    if (inRange(c, 517, 519) || inRange(c, 567, 569) || inRange(c, 717, 719) || inRange(c, 767, 769)) {
        ARatio = units(50);
        return 2;
    }
    ARatio = units(100);
    return -1;
}

bool fnIsSameKoujoRitu(int ATaxCode1, int ATaxCode2)
{
    // Kind 1 counts as 100, kind 2 takes the code's ratio, and any other kind counts as zero.
    // Because a zero ratio matches anything, only two different nonzero ratios make the codes
    // differ.
    const auto ratio = [](int code) {
        switch (fnGetKariukeKaribaraiKbn(code)) {
        case 1: return units(100);
        case 2: {
            Currency r;
            fnGetKoujoRitu(code, r);
            return r;
        }
        default: return Currency();
        }
    };
    const Currency r1 = ratio(ATaxCode1);
    const Currency r2 = ratio(ATaxCode2);
    return r1.isZero() || r2.isZero() || r1 == r2;
}

// ---- Tax amounts

Currency fnRoundTax(int AMode, Currency AValue) { return fnHasuuSyori(AMode, AValue); }

bool fnCalcSwkSideTax(TSWKREC& ARec, TSwkBalance& ASide)
{
    try {
        QString gName, tName;
        int sinkoku = 0, uh = 0, dc = 0;
        // The tax master supplies the side's debit-credit kind and TAXUH. TAXUH 0 gives no tax
        // amount; 1 and 2 choose the rounding mode below. An unknown code gives the not-found
        // record's values.
        fnGetTaxKbn(ASide.TAXCODE, gName, tName, sinkoku, uh, dc);
        ASide.TAXDC = dc;
        ASide.TAXUH = uh;
        ASide.NUK = Currency();
        ASide.ZEI = Currency();
        ASide.RIT = Currency();

        // The rate comes from the entry's OLDRATE, unless the side names a different kind, in
        // which case the side's own kind is used.
        Currency rate = fnGetZeiritu(ARec.OLDRATE, ARec.HIZUKE);
        if (ARec.OLDRATE != ASide.ZEIRITUKBN)
            rate = fnGetZeiritu(ASide.ZEIRITUKBN, ARec.HIZUKE);
        if (ASide.TAXUH != 0)
            ASide.RIT = rate;

        // Sides on the two tax accounts never get a tax split, even with a taxed code.
        const bool taxAccount = ASide.KCODE == AccInf.UC_KARIHARAIZ || ASide.KCODE == AccInf.UC_KARIUKEZ;
        if (ASide.TAXUH != 0 && !taxAccount) {
            // With AUTCALCU 0 the entered ZEIGAKU is used as it stands. TAXCALCU 0 takes it out of
            // KINGAKU, 1 puts it on top of KINGAKU, and any other value drops it.
            if (ARec.AUTCALCU == 0) { // tax entered by hand
                switch (ARec.TAXCALCU) {
                case 0:
                    ASide.NUK = ARec.KINGAKU - ARec.ZEIGAKU;
                    ASide.ZEI = ARec.ZEIGAKU;
                    break;
                case 1:
                    ASide.NUK = ARec.KINGAKU;
                    ASide.ZEI = ARec.ZEIGAKU;
                    break;
                default:
                    ASide.NUK = ARec.KINGAKU;
                    ASide.ZEI = Currency();
                    break;
                }
            } else {
                const int mode = ASide.TAXUH == 1 ? AccInf.TAXU_HASUU : AccInf.TAXH_HASUU;
                Currency ratio;
                const int ratioKind = ASide.TAXUH == 2 ? fnGetKoujoRitu(ASide.TAXCODE, ratio) : -1;
                const bool reduced = ratioKind == 1 || ratioKind == 2;
                const Currency hundred = units(100);
                switch (ARec.TAXCALCU) {
                case 0: // tax included
                    // Tax-included split: tax = amount × rate / (100 + rate) before rounding, so
                    // 1,100 at 10 gives 100 and a net of 1,000. A partial ratio then cuts the tax
                    // to that percentage, so 100 at ratio 80 becomes 80.
                    ASide.ZEI = fnRoundTax(mode, ARec.KINGAKU * rate / (hundred + rate));
                    if (reduced)
                        ASide.ZEI = fnRoundTax(1, ASide.ZEI * ratio / hundred);
                    ASide.NUK = ARec.KINGAKU - ASide.ZEI;
                    break;
                case 1: // tax added
                    ASide.ZEI = fnRoundTax(mode, ARec.KINGAKU * rate / hundred);
                    if (reduced) {
                        if (ratio == units(80) || ratio == units(50)) {
                            // The base is the amount without the part of the tax that is
                            // not deducted.
                            const Currency share = ratio == units(80) ? Currency::fromRaw(Currency::kScale / 5)
                                                                      : Currency::fromRaw(Currency::kScale / 2);
                            const Currency base = fnRoundTax(1, ARec.KINGAKU * hundred / (hundred + rate * share));
                            ASide.ZEI = fnRoundTax(AccInf.TAXH_HASUU, base * rate / hundred);
                        }
                        ASide.ZEI = fnRoundTax(1, ASide.ZEI * ratio / hundred);
                    }
                    ASide.NUK = ARec.KINGAKU;
                    break;
                default:
                    ASide.NUK = ARec.KINGAKU;
                    ASide.ZEI = Currency();
                    break;
                }
            }
        } else {
            // On an untaxed side or a tax account the whole amount is net. The rate is kept except
            // on tax accounts and on codes 810 and 910.
            ASide.NUK = ARec.KINGAKU;
            ASide.ZEI = Currency();
            ASide.RIT = (taxAccount || ASide.TAXCODE == 810 || ASide.TAXCODE == 910) ? Currency() : rate;
        }
    } catch (const std::exception&) {
        // Any std::exception from the lookups or the arithmetic is shown to the user and returned
        // as false. The side's fields may be partly updated by then.
        pcShowMessageLines(QStringLiteral("仕訳の消費税額が計算できません。"), platform::MessageKind::Error);
        return false;
    }
    return true;
}

bool fnCalcSwkTax(TSWKREC& ARec)
{
    // A code from fnIsTokuteiTaxCode's ranges on either side forces TAXCALCU 2. Both sides then
    // get no tax and the whole amount as net.
    if (fnIsTokuteiTaxCode(ARec.LK.TAXCODE) || fnIsTokuteiTaxCode(ARec.RK.TAXCODE))
        ARec.TAXCALCU = 2;
    ARec.KINGAKU = fnRoundTax(0, ARec.KINGAKU);
    ARec.ZEIGAKU = fnRoundTax(0, ARec.ZEIGAKU);
    // The left side runs first; when it fails, the right side is not computed.
    if (!fnCalcSwkSideTax(ARec, ARec.LK) || !fnCalcSwkSideTax(ARec, ARec.RK))
        return false;

    // OLDRATE follows the only side that carries a rate, or both sides when their kinds agree.
    // With no rate on either side, or two different kinds, it stays as it was.
    const bool lkRate = ARec.LK.RIT > Currency();
    const bool rkRate = ARec.RK.RIT > Currency();
    if (lkRate && !rkRate)
        ARec.OLDRATE = ARec.LK.ZEIRITUKBN;
    else if (rkRate && !lkRate)
        ARec.OLDRATE = ARec.RK.ZEIRITUKBN;
    else if (lkRate && rkRate && ARec.LK.ZEIRITUKBN == ARec.RK.ZEIRITUKBN)
        ARec.OLDRATE = ARec.LK.ZEIRITUKBN;

    // With added tax, the side whose net plus tax is smaller takes the larger total as net with no
    // tax, so both sides balance. For example, left 1,000 + 100 against right 1,000 + 0 makes the
    // right side 1,100 net.
    if (ARec.TAXCALCU == 1) {
        const Currency lkTotal = ARec.LK.NUK + ARec.LK.ZEI;
        const Currency rkTotal = ARec.RK.NUK + ARec.RK.ZEI;
        if (lkTotal < rkTotal) {
            ARec.LK.NUK = rkTotal;
            ARec.LK.ZEI = Currency();
        } else if (rkTotal < lkTotal) {
            ARec.RK.NUK = lkTotal;
            ARec.RK.ZEI = Currency();
        }
    }
    // The entry's tax is the larger of the two side taxes.
    ARec.ZEIGAKU = ARec.LK.ZEI > ARec.RK.ZEI ? ARec.LK.ZEI : ARec.RK.ZEI;
    return true;
}

void resetConsumptionTax()
{
    // Clearing the rate list makes the next rate query reload the table for the data version in
    // place at that time.
    TaxKbnList.clear();
    ZeirituList.clear();
    ZeirituUseList.clear();
    ZeirituStartIdx = 0;
    ZeirituEndIdx = 4;
}
