// The fixed-asset register of the sample set and the benchmark's data sets.
#include "tools/sampleset/AssetRegister.h"

#include "app/core/DepreciationRates.h"
#include "platform/Currency.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <algorithm>

namespace sampleset {

// --- Writing -----------------------------------------------------------------------------

struct AssetWriter::Impl {
    // The writer's one transaction covers this database only; each add call starts it and commits
    // it through a guard.
    explicit Impl(fb::Database& d) : db(d) { tr.addDatabase(&db); }
    fb::Database& db;
    fb::Transaction tr;
};

AssetWriter::AssetWriter(fb::Database& db) : m(std::make_unique<Impl>(db)) {}

AssetWriter::~AssetWriter() = default;

void AssetWriter::addAccounts(const QList<Account>& accounts)
{
    // Every row of the call goes into one transaction, and the commit comes only after the last
    // row.
    fb::TransactionGuard guard(m->tr);
    fb::Sql s(&m->db, &m->tr);
    // :K fills both KCODE and USERCODE, so each account's user code equals its internal code.
    s.setSql(QStringLiteral("INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME) VALUES (:K, :K, :N)"));
    for (const Account& a : accounts) {
        s.paramByName(QStringLiteral("K")).setString(a.first);
        s.paramByName(QStringLiteral("N")).setString(a.second);
        s.execute();
    }
    guard.commit();
}

void AssetWriter::addAssets(const std::vector<AssetRow>& assets)
{
    fb::TransactionGuard guard(m->tr);
    fb::Sql s(&m->db, &m->tr);
    s.setSql(QStringLiteral(
        "INSERT INTO KS_SISAN (REC, KCODE, KANRI, GSHOUHOU, MEISYOU, SYUTODATE, SYOUKIKANSTR, SYOUKIKANEND, "
        "TAIYOUYY, SYUTOKIN, MATUMISYOUKIN, SYOUKINKEI, KISOKIN, SYOURITU, FUTUSYOUKIN, WARISYOUKIN, TEIRITU250, "
        "TEIRITU200, SYUTOKUKAGAKUCHOSEI, KAITEISYUTOKUKAGAKU, ISINPKAITEISYUTOKUKAGAKU, "
        "KAITEISYUTOKUKAGAKU_INPUT, ZANKAHOSYOUGAKU) VALUES (:REC, :KCODE, :KANRI, :M, :NAME, :D, :S, :E, :L, "
        ":A1, :A2, :A3, :A4, :R, :A5, :A6, :T250, :T200, :A7, :A8, :ISINP, :A9, :A10)"));
    // Prepared before the parameters are looked up, so the references below stay bound across the
    // loop.
    s.prepare();
    // The parameters looked up once: the statement is run once per asset.
    auto p = [&](const char* n) -> fb::Param& { return s.paramByName(QLatin1String(n)); };
    fb::Param &rec = p("REC"), &kcode = p("KCODE"), &kanri = p("KANRI"), &method = p("M"), &name = p("NAME"),
              &date = p("D"), &first = p("S"), &last = p("E"), &life = p("L"), &rate = p("R"), &t250 = p("T250"),
              &t200 = p("T200"), &isinp = p("ISINP");
    // Indexed in the same order as values below: A1 cost, A2 year-end book, A3 depreciation total,
    // A4 base, A5 ordinary, A6 extra, A7 adjustment, A8 revised cost, A9 revised input, A10
    // residual guarantee.
    fb::Param* amounts[] = {&p("A1"), &p("A2"), &p("A3"), &p("A4"), &p("A5"),
                            &p("A6"), &p("A7"), &p("A8"), &p("A9"), &p("A10")};
    for (const AssetRow& a : assets) {
        rec.setInteger(a.rec);
        kcode.setString(a.kcode);
        kanri.setInteger(a.kanri);
        method.setInteger(a.method);
        name.setString(a.name);
        // An invalid date is written as NULL.
        if (a.date.isValid())
            date.setDate(a.date);
        else
            date.clear();
        first.setInteger(a.first);
        last.setInteger(a.last);
        life.setInteger(a.life);
        const qint64 values[] = {a.syutokin, a.matumi, a.syoukinkei, a.kisokin,     a.futu,
                                 a.wari,     a.chosei, a.kaitei,     a.kaiteiInput, a.zanka};
        // Each amount is whole yen, turned into the currency type by fromUnits.
        for (std::size_t i = 0; i < std::size(values); ++i)
            amounts[i]->setCurrency(Currency::fromUnits(values[i]));
        rate.setDouble(a.rate);
        t250.setInteger(a.t250);
        t200.setInteger(a.t200);
        isinp.setInteger(a.isinp);
        s.execute();
    }
    guard.commit();
}

// --- The sample corporation's register --------------------------------------------------

namespace {

// The fiscal year of the register: April 2024 to March 2025. Months of a fiscal year are
// numbered 1 (April) to 12 (March).
constexpr int kYear = 2024;

// January to March belong to the previous fiscal year: 2025-03-03 gives 2024, and 2024-04-10 gives
// 2024.
int fiscalYear(const QDate& d) { return d.month() >= 4 ? d.year() : d.year() - 1; }
// Shifts April to 1 and March to 12: April gives (4+8)%12+1 = 1, January gives (1+8)%12+1 = 10,
// and March gives 12.
int fiscalMonth(const QDate& d) { return (d.month() + 8) % 12 + 1; }
// Months of use in fiscal year fy of an asset acquired on d.
int monthsIn(int fy, const QDate& d) { return fy == fiscalYear(d) ? 13 - fiscalMonth(d) : 12; }
// Only assets acquired in the register's year start in their own month. 2024-08-01 gives 5, and
// any earlier year gives 1.
int firstMonth(const QDate& d) { return fiscalYear(d) == kYear ? fiscalMonth(d) : 1; }

// One asset of the tables below: account code, name, acquisition date, cost in yen, and life in
// years (0 where the method uses none).
struct Spec {
    const char* kcode;
    const char16_t* name;
    QDate date;
    qint64 cost;
    int life;
};

// Straight-line from April 2007: the yearly amount is cost x rate, prorated by the months
// of the first year; one yen stays as the memorandum value.
AssetRow straightLine(const Spec& s)
{
    AssetRow a;
    a.method = 1;
    a.kcode = QLatin1String(s.kcode);
    a.name = QString::fromUtf16(s.name);
    a.date = s.date;
    a.life = s.life;
    a.syutokin = a.kisokin = s.cost;
    // The straight-line rate for the life, in thousandths; a holds it as a fraction.
    const int rate = fnTeirituRate(true, s.life).Teigaku;
    a.rate = rate / double(kRateThousandths);
    const qint64 yearly = s.cost * rate / kRateThousandths;
    qint64 book = s.cost;
    // Walks every fiscal year from acquisition to the register's year. The first year counts only
    // its months of use, so 2019-07-20 gives fiscal 2019, month 4 and 9 months.
    for (int fy = fiscalYear(s.date); fy <= kYear; ++fy) {
        // Never takes the book below one yen, so an asset past its life stays at 1 and later years
        // add nothing.
        const qint64 dep = std::min(yearly * monthsIn(fy, s.date) / 12, book - 1);
        if (fy == kYear) {
            // Only the register's year is stored: ordinary and total depreciation are that year's
            // amount, and matumi is the book left after it.
            a.futu = a.syoukinkei = dep;
            a.matumi = book - dep;
        }
        book -= dep;
    }
    a.first = firstMonth(s.date);
    return a;
}

// Declining-balance: 250 % for assets acquired from April 2007 to March 2012, 200 % after;
// once the year's amount falls below the guarantee, the revised rate on the book value of
// that year (the revised cost).
AssetRow decliningBalance(const Spec& s)
{
    AssetRow a;
    a.method = 2;
    a.kcode = QLatin1String(s.kcode);
    a.name = QString::fromUtf16(s.name);
    a.date = s.date;
    a.life = s.life;
    a.syutokin = s.cost;
    // Assets from April 2012 on take the 200 % table and keep t250 at 0. An asset dated 2010-09-15
    // takes the 250 % table with t250 = 1.
    const bool rate200 = s.date >= QDate(2012, 4, 1);
    a.t250 = rate200 ? 0 : 1;
    const TTeirituRateRec& r = fnTeirituRate(rate200, s.life);
    a.rate = r.Teiritu / double(kRateThousandths);
    // The guarantee amount is cost times the table's guarantee ratio, scaled down by
    // kGuaranteeScale.
    const qint64 guarantee = s.cost * r.Hosyou / kGuaranteeScale;
    qint64 book = s.cost, revised = 0;
    for (int fy = fiscalYear(s.date); fy <= kYear; ++fy) {
        const qint64 start = book;
        qint64 yearly = book * r.Teiritu / kRateThousandths;
        // The switch happens once: the first year whose rate amount falls below the guarantee
        // fixes the revised cost at that year's opening book. Every later year then depreciates
        // that same revised cost at the revised rate.
        if (revised == 0 && yearly < guarantee)
            revised = book;
        if (revised != 0)
            yearly = revised * r.Kaitei / kRateThousandths;
        // Prorated by months of use and capped so one yen stays on the book.
        const qint64 dep = std::min(yearly * monthsIn(fy, s.date) / 12, book - 1);
        book -= dep;
        if (fy == kYear) {
            // For the register's year, the base is the book at the start of the year, and kaitei
            // stays 0 unless the switch has happened.
            a.kisokin = start;
            a.futu = a.syoukinkei = dep;
            a.matumi = book;
            a.kaitei = revised;
        }
    }
    a.first = firstMonth(s.date);
    return a;
}

// Deferred charges, amortised evenly over their years by the month.
AssetRow equalAmortisation(const Spec& s)
{
    AssetRow a;
    a.method = 3;
    a.kcode = QLatin1String(s.kcode);
    a.name = QString::fromUtf16(s.name);
    a.date = s.date;
    a.life = s.life;
    a.kisokin = s.cost;
    qint64 left = s.cost;
    for (int fy = fiscalYear(s.date); fy <= kYear; ++fy) {
        // Cost times months over 12 times life, capped at what is left. For the development cost
        // of 2023-11-01 (2,400,000 yen, 5 years): 200,000 in fiscal 2023 for 5 months, then
        // 480,000 in fiscal 2024, which is stored.
        const qint64 dep = std::min(s.cost * monthsIn(fy, s.date) / (12 * s.life), left);
        left -= dep;
        if (fy == kYear)
            a.syoukinkei = dep;
    }
    a.first = firstMonth(s.date);
    return a;
}

// Lump-sum assets: a third of the base in each of three years, whatever the month.
AssetRow lumpSum(const Spec& s)
{
    AssetRow a;
    a.method = 4;
    a.kcode = QLatin1String(s.kcode);
    a.name = QString::fromUtf16(s.name);
    a.date = s.date;
    a.kisokin = s.cost;
    // Truncated to whole yen: 129,800 gives 43,266. First month and life keep their defaults.
    a.syoukinkei = s.cost / 3;
    return a;
}

// Small-amount assets carry only their cost, with no yearly amount, life or first month.
AssetRow smallAmount(const Spec& s)
{
    AssetRow a;
    a.method = 5;
    a.kcode = QLatin1String(s.kcode);
    a.name = QString::fromUtf16(s.name);
    a.date = s.date;
    a.syutokin = s.cost;
    return a;
}

// Finance leases without transfer of ownership: the lease total over the lease term by the
// month, no residual-value guarantee.
AssetRow lease(const Spec& s)
{
    AssetRow a;
    a.method = 6;
    a.kcode = QLatin1String(s.kcode);
    a.name = QString::fromUtf16(s.name);
    a.date = s.date;
    a.life = s.life;
    a.syutokin = s.cost;
    a.first = firstMonth(s.date);
    // Lease total times the months of use in the register's year, over the lease term in months.
    // The forklift lease of 2024-05-01 (2,880,000 yen, 6 years) has first = 2 and gives 2,880,000
    // × 11 / 72 = 440,000. Older leases count 12 months.
    a.futu = s.cost * (13 - a.first) / (12 * s.life);
    return a;
}

} // namespace

// The codes match the kcode of every asset in sampleRegister().
QList<Account> sampleAccounts()
{
    return {
        {QStringLiteral("K110"), QStringLiteral("建物")},
        {QStringLiteral("K120"), QStringLiteral("建物附属設備")},
        {QStringLiteral("K130"), QStringLiteral("構築物")},
        {QStringLiteral("K140"), QStringLiteral("機械装置")},
        {QStringLiteral("K150"), QStringLiteral("車両運搬具")},
        {QStringLiteral("K160"), QStringLiteral("工具器具備品")},
        {QStringLiteral("K180"), QStringLiteral("ソフトウェア")},
        {QStringLiteral("K190"), QStringLiteral("商標権")},
        {QStringLiteral("K210"), QStringLiteral("繰延資産")},
        {QStringLiteral("K220"), QStringLiteral("一括償却資産")},
        {QStringLiteral("K230"), QStringLiteral("少額減価償却資産")},
        {QStringLiteral("K240"), QStringLiteral("リース資産")},
    };
}

std::vector<AssetRow> sampleRegister()
{
    std::vector<AssetRow> r;
    const Spec straight[] = {
        {"K110", u"本社事務所", QDate(2008, 6, 10), 48000000, 38},
        {"K110", u"第二倉庫", QDate(2016, 11, 1), 18500000, 31},
        {"K120", u"本社空調設備", QDate(2019, 7, 20), 3850000, 15},
        {"K120", u"電気設備工事", QDate(2021, 3, 15), 2200000, 15},
        {"K120", u"給排水設備", QDate(2018, 5, 11), 960000, 15},
        {"K120", u"ＬＥＤ照明設備", QDate(2023, 9, 1), 1280000, 15},
        {"K120", u"防犯カメラ設備", QDate(2024, 5, 10), 780000, 6},
        {"K130", u"駐車場舗装", QDate(2017, 8, 25), 4300000, 10},
        {"K130", u"屋外広告塔", QDate(2020, 2, 14), 680000, 20},
        {"K130", u"敷地フェンス工事", QDate(2022, 11, 18), 1150000, 10},
        {"K180", u"販売管理システム", QDate(2022, 4, 1), 2400000, 5},
        {"K180", u"会計ソフト導入", QDate(2023, 10, 1), 360000, 5},
        {"K180", u"生産管理システム改修", QDate(2024, 8, 1), 1650000, 5},
        {"K190", u"商標権「さくら精機」", QDate(2019, 12, 1), 450000, 10},
    };
    const Spec declining[] = {
        {"K140", u"ＣＮＣ旋盤", QDate(2018, 4, 20), 12800000, 10},
        {"K140", u"マシニングセンタ", QDate(2021, 6, 1), 24500000, 10},
        {"K140", u"油圧プレス機", QDate(2010, 9, 15), 8600000, 10},
        {"K140", u"溶接ロボット", QDate(2023, 2, 10), 9800000, 10},
        {"K140", u"エアコンプレッサー", QDate(2015, 3, 5), 1850000, 10},
        {"K150", u"営業車（ハイブリッド）", QDate(2022, 7, 1), 2980000, 6},
        {"K150", u"２トントラック", QDate(2019, 10, 15), 4650000, 5},
        {"K150", u"フォークリフト", QDate(2020, 1, 20), 2350000, 4},
        {"K160", u"応接セット", QDate(2021, 12, 1), 420000, 8},
        {"K160", u"複合機", QDate(2020, 5, 15), 980000, 5},
        {"K160", u"ファイルサーバー", QDate(2024, 6, 3), 1280000, 5},
        {"K160", u"三次元測定器", QDate(2017, 9, 12), 650000, 5},
    };
    const Spec deferred[] = {
        {"K210", u"開業費", QDate(2022, 4, 1), 1500000, 5},
        {"K210", u"創立費", QDate(2022, 4, 1), 800000, 5},
        {"K210", u"開発費", QDate(2023, 11, 1), 2400000, 5},
        {"K210", u"株式交付費", QDate(2024, 10, 1), 300000, 3},
    };
    const Spec lumps[] = {
        {"K220", u"ノートパソコン", QDate(2022, 5, 10), 168000, 0},
        {"K220", u"タブレット端末３台", QDate(2022, 9, 1), 147000, 0},
        {"K220", u"事務机", QDate(2023, 4, 15), 185000, 0},
        {"K220", u"会議用モニター", QDate(2023, 8, 20), 158000, 0},
        {"K220", u"業務用冷蔵庫", QDate(2023, 12, 5), 198000, 0},
        {"K220", u"デスクトップパソコン", QDate(2024, 4, 22), 176000, 0},
        {"K220", u"レーザープリンタ", QDate(2024, 7, 30), 129800, 0},
        {"K220", u"電動工具一式", QDate(2025, 1, 15), 192500, 0},
    };
    const Spec smalls[] = {
        {"K230", u"スチール書庫", QDate(2024, 4, 10), 268000, 0},
        {"K230", u"業務用掃除機", QDate(2024, 6, 18), 235000, 0},
        {"K230", u"ノートパソコン", QDate(2024, 9, 2), 279800, 0},
        {"K230", u"空気清浄機", QDate(2024, 11, 11), 238000, 0},
        {"K230", u"屋外防犯カメラ", QDate(2025, 1, 8), 259000, 0},
        {"K230", u"会議テーブル", QDate(2025, 3, 3), 286000, 0},
    };
    const Spec leases[] = {
        {"K240", u"複合機リース", QDate(2021, 10, 1), 1980000, 5},
        {"K240", u"社用車リース", QDate(2022, 4, 1), 3240000, 5},
        {"K240", u"基幹サーバーリース", QDate(2023, 7, 1), 2700000, 5},
        {"K240", u"電話設備リース", QDate(2020, 12, 1), 1200000, 6},
        {"K240", u"フォークリフトリース", QDate(2024, 5, 1), 2880000, 6},
        {"K240", u"業務用空調リース", QDate(2024, 10, 1), 4200000, 7},
    };
    for (const Spec& s : straight)
        r.push_back(straightLine(s));
    for (const Spec& s : declining)
        r.push_back(decliningBalance(s));
    for (const Spec& s : deferred)
        r.push_back(equalAmortisation(s));
    for (const Spec& s : lumps)
        r.push_back(lumpSum(s));
    for (const Spec& s : smalls)
        r.push_back(smallAmount(s));
    for (const Spec& s : leases)
        r.push_back(lease(s));
    // rec and kanri both take the row's position from 1, so the fifty assets are numbered 1 to 50.
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i].rec = r[i].kanri = static_cast<int>(i) + 1;
    return r;
}

// A count of zero or less gives an empty register.
std::vector<AssetRow> generatedRegister(int count)
{
    const std::vector<AssetRow> base = sampleRegister();
    std::vector<AssetRow> r;
    r.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Cycles through the 50 base rows. Index 50 takes row 0 again with rec 51 and the suffix "
        // 2号", since 50 / 50 + 1 = 2.
        AssetRow a = base[static_cast<std::size_t>(i) % base.size()];
        a.rec = a.kanri = i + 1;
        a.name += QStringLiteral(" %1号").arg(i / static_cast<int>(base.size()) + 1);
        r.push_back(a);
    }
    return r;
}

} // namespace sampleset
