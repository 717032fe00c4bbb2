// The consumption-tax rules: rounding, code normalisation and checks with their messages,
// the rate table, deductible ratios and the tax amounts of journal records.

#include "common/ConsumptionTax.h"
#include "common/AccInf.h"
#include "common/RtlErrors.h"
#include "testkit/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds a Currency of whole units. The tests compare every result against it, while raw amounts
// in 1/10,000 go through Currency::fromRaw instead.
Currency u(std::int64_t n) { return Currency::fromUnits(n); }

// A small tax master as a data set has it.
TTaxKbnList sampleMaster()
{
    // Each row holds a tax code, its group and display names, its received-or-paid kind (1 for the
    // received group, 2 for the paid group, 0 otherwise, as the look-up tests read it) and the
    // value stored as TaishakuKbn. The rows cover the codes that the later tests look up or post.
    const struct {
        int code;
        const char16_t* group;
        const char16_t* name;
        int uh;
        int dac;
    } rows[] = {
        {0, u"", u"対象外", 0, 0},
        {110, u"課税売上", u"課税売上", 1, 2},
        {511, u"課税仕入", u"課税仕入", 2, 1},
        {514, u"課税仕入", u"課税仕入80%", 2, 1},
        {517, u"課税仕入", u"課税仕入50%", 2, 1},
        {551, u"特定課税仕入", u"特定課税仕入", 2, 1},
        {610, u"仮受", u"仮受消費税", 1, 2},
        {620, u"仮受", u"仮受消費税返還", 0, 2},
        {711, u"仮払", u"仮払消費税", 2, 1},
        {720, u"仮払", u"仮払消費税返還", 0, 1},
        {810, u"対象外", u"対象外", 0, 0},
        {910, u"不課税", u"不課税", 0, 0},
    };
    // Every record gets SinkokuKbn 1 and a class from fnTaxClassKbn. So the class that the
    // look-ups return (610 gives 1, 514 gives 2, 810 gives 0) comes from that function, not from
    // this table.
    TTaxKbnList list;
    for (const auto& r : rows) {
        TTaxKbnRec rec;
        rec.TCODE = r.code;
        rec.GNAME = QString::fromUtf16(r.group);
        rec.TNAME = QString::fromUtf16(r.name);
        rec.SinkokuKbn = 1;
        rec.KariukeKaribaraiKbn = r.uh;
        rec.TaishakuKbn = r.dac;
        rec.ClassKbn = fnTaxClassKbn(r.code);
        list.append(rec);
    }
    return list;
}

// Fixture for the tests that touch the global AccInf settings and the tax tables. SetUp and
// TearDown both reset them, so values one test sets never reach the next.
class ConsumptionTaxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAccInf();
        resetConsumptionTax();
        // Data version 17 selects the current five-rate table. The rate tests lower it where they
        // need an older table.
        AccInf.DataVerMajor = 17;
        // These account codes make "1520", "2190" and "9990" in the cases the paid-tax,
        // received-tax and sundry accounts that the check functions compare against.
        AccInf.UC_KARIHARAIZ = QStringLiteral("1520");
        AccInf.UC_KARIUKEZ = QStringLiteral("2190");
        AccInf.UC_SHOKUTI = QStringLiteral("9990");
        // Every rate kind from 1 to 5 starts as in use. The rate-table tests switch single kinds
        // off to see the use list follow.
        for (int i = 1; i <= 5; ++i)
            AccInf.UseZeiritu[i] = true;
        // Installs the sample master as the table the look-ups read, so no data module is needed
        // to load one.
        TaxKbnList = sampleMaster();
    }
    void TearDown() override
    {
        // Cleared again after each test, so a table built on demand or a changed setting cannot
        // leak into tests that do not use this fixture.
        resetConsumptionTax();
        resetAccInf();
    }
};

// ---- Rounding

struct RoundCase {
    // Rounding mode as the settings store it. 0 truncates, 2 rounds away from zero, and 1 rounds
    // half away from zero; in these cases the unlisted modes 5 and -1 act like 1.
    int mode;
    std::int64_t raw; // amount in 1/10,000
    // The whole units that fnRoundTax must answer for the raw amount.
    std::int64_t expected;
};

// Prints the mode and the raw amount as a decimal, so a failing case reads, for example, "mode 1,
// 2.4999".
void PrintTo(const RoundCase& c, std::ostream* os) { *os << "mode " << c.mode << ", " << c.raw / 10000.0; }

// A plain parameterised test with no fixture, since the mode is passed straight to fnRoundTax.
class RoundTaxTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTaxTest, RoundsToWholeUnitsByTheStoredMode)
{
    const RoundCase& c = GetParam();
    // For 2.4999 in mode 1 the expected result is 2, and for 2.5 it is 3. This shows that the half
    // test is exact to the last raw digit.
    EXPECT_EQ(fnRoundTax(c.mode, Currency::fromRaw(c.raw)), u(c.expected));
}

// Mode 0 takes -2.9 to -2 and 2.9999 to 2. Mode 2 takes -2.3 to -3, leaves 2 as 2, and lifts even
// 0.0001 to 1. Mode 1 takes -2.5 to -3. Mode -1 takes -2.4999 to -2, as half away does.
INSTANTIATE_TEST_SUITE_P(Modes, RoundTaxTest,
                         ::testing::Values(RoundCase{0, -29000, -2}, RoundCase{0, 29999, 2}, // truncate
                                           RoundCase{2, -23000, -3}, RoundCase{2, 20000, 2},
                                           RoundCase{2, 1, 1}, // away from zero
                                           RoundCase{1, -25000, -3}, RoundCase{1, 24999, 2}, RoundCase{1, 25000, 3},
                                           RoundCase{5, 25000, 3}, RoundCase{-1, -24999, -2})); // others: half away

// ---- Codes

struct ConvCase {
    // Simplified-taxation flag, business kind, the code handed in, and the code expected both as
    // the result and in the variable afterwards.
    int kanni, jigyou, code, expected;
};

void PrintTo(const ConvCase& c, std::ostream* os)
{
    *os << "kanni " << c.kanni << " jigyou " << c.jigyou << " code " << c.code;
}

// Combines the global-state fixture with a parameter, because fnConvTaxCode reads TAXKANNI and
// TAXJIGYOU from AccInf, not from its arguments.
class ConvTaxCodeTest : public ConsumptionTaxTest, public ::testing::WithParamInterface<ConvCase> {};

TEST_P(ConvTaxCodeTest, NormalisesSalesCodesByTheTaxationMethod)
{
    const ConvCase& c = GetParam();
    AccInf.TAXKANNI = c.kanni;
    AccInf.TAXJIGYOU = c.jigyou;
    int code = c.code;
    // fnConvTaxCode answers the code and also writes it back through its reference argument, so
    // both must agree with the expected value.
    EXPECT_EQ(fnConvTaxCode(code), c.expected);
    EXPECT_EQ(code, c.expected); // changed in place
}

// With TAXKANNI 1, the business kind is added to these codes ending in 0: 610 with kind 3 becomes
// 613 and 630 with kind 5 becomes 635, while 611 and 620 stay. With TAXKANNI 0, and also with 2,
// the last digit of 613, 116, 311 and 636 is cleared back to 0, but 617 is left as it is.
INSTANTIATE_TEST_SUITE_P(Codes, ConvTaxCodeTest,
                         ::testing::Values(ConvCase{1, 3, 610, 613}, ConvCase{1, 3, 110, 113}, ConvCase{1, 5, 630, 635},
                                           ConvCase{1, 2, 310, 312}, ConvCase{1, 3, 611, 611}, ConvCase{1, 3, 620, 620},
                                           ConvCase{0, 3, 613, 610}, ConvCase{0, 3, 617, 617}, ConvCase{0, 0, 116, 110},
                                           ConvCase{0, 0, 311, 310}, ConvCase{0, 0, 636, 630}, ConvCase{0, 0, 110, 110},
                                           ConvCase{2, 3, 613, 610}, ConvCase{2, 3, 610, 610}));

// With TAXJIGYOU at the int maximum, adding it to 610 cannot fit. The call must throw
// rtl::OverflowError rather than answer a wrapped negative code.
TEST_F(ConsumptionTaxTest, ConvTaxCodeOverflowIsAnErrorNotAWrap)
{
    AccInf.TAXKANNI = 1;
    AccInf.TAXJIGYOU = std::numeric_limits<int>::max();
    int code = 610;
    EXPECT_THROW(fnConvTaxCode(code), rtl::OverflowError);
}

// Messages the check functions write. The cases compare the text exactly, so a change of wording
// in the functions must be matched here.
const char16_t* const kMsgKaribarai = u"仮払消費税の税コードは[700番台,810,910]を使用してください。";
const char16_t* const kMsg700 = u"税コードが[700番台]は、科目に仮払消費税を使用してください。";
const char16_t* const kMsg600 = u"税コードが[600番台]は、科目に仮受消費税を使用してください。";
const char16_t* const kMsgKariuke = u"仮受消費税の税コードは[600番台,810,910]を使用してください。";
// The two notices are written on a received-tax code that still passes. They tell the user which
// taxation method is set.
const char16_t* const kMsgGensoku = u"注意：原則課税が選択されています。";
const char16_t* const kMsgKanni = u"注意：簡易課税が選択されています。";
// Put into the message before each call. Finding it unchanged afterwards shows that the function
// left the message alone.
const char16_t* const kKept = u"前の注意";

struct CheckCase {
    int kanni;
    const char* account;
    int code;
    bool ok;
    // The message expected after the call. An empty string means the function cleared the message
    // although the check passed.
    const char16_t* msg; // the message afterwards ("前の注意" when it is kept)
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << "kanni " << c.kanni << " account " << c.account << " code " << c.code;
}

class CheckTaxCodeTest : public ConsumptionTaxTest, public ::testing::WithParamInterface<CheckCase> {};

// The message starts as kKept. On the tax accounts the function always overwrites it, with an
// empty string on success, while on an ordinary account it writes only on failure.
TEST_P(CheckTaxCodeTest, ChecksTheCodeAgainstTheAccount)
{
    const CheckCase& c = GetParam();
    AccInf.TAXKANNI = c.kanni;
    QString msg = QString::fromUtf16(kKept);
    // fnCheckTaxCode compares the account with the paid-tax and received-tax accounts from SetUp,
    // and reads TAXKANNI set just above.
    EXPECT_EQ(fnCheckTaxCode(msg, QString::fromLatin1(c.account), c.code), c.ok);
    EXPECT_EQ(msg, QString::fromUtf16(c.msg));
}

// The paid-tax account accepts 711, 733, 776 and 910 but refuses 734, 610 and 0. On the
// received-tax account, standard taxation accepts 610 and 640 silently and 613 or 636 with its
// notice. Simplified taxation gives its notice for 610 and 630 and stays silent for 613, 620 and
// 910. So a code can pass under both methods with different messages.
INSTANTIATE_TEST_SUITE_P(Accounts, CheckTaxCodeTest,
                         ::testing::Values(
                             // the paid-tax account: purchase tax codes, 810 and 910
                             CheckCase{0, "1520", 711, true, u""}, CheckCase{0, "1520", 733, true, u""},
                             CheckCase{0, "1520", 776, true, u""}, CheckCase{0, "1520", 910, true, u""},
                             CheckCase{0, "1520", 734, false, kMsgKaribarai},
                             CheckCase{0, "1520", 610, false, kMsgKaribarai},
                             CheckCase{0, "1520", 0, false, kMsgKaribarai},
                             // an ordinary account: no 600 or 700 codes; its message is left as it was
                             CheckCase{0, "5110", 711, false, kMsg700}, CheckCase{0, "5110", 610, false, kMsg600},
                             CheckCase{0, "5110", 110, true, kKept}, CheckCase{0, "5110", 810, true, kKept},
                             // the received-tax account under standard taxation
                             CheckCase{0, "2190", 610, true, u""}, CheckCase{0, "2190", 640, true, u""},
                             CheckCase{0, "2190", 613, true, kMsgGensoku}, CheckCase{0, "2190", 636, true, kMsgGensoku},
                             CheckCase{0, "2190", 110, false, kMsgKariuke},
                             CheckCase{0, "2190", 650, false, kMsgKariuke}, CheckCase{0, "2190", 711, false, kMsg700},
                             // ... under simplified taxation
                             CheckCase{1, "2190", 610, true, kMsgKanni}, CheckCase{1, "2190", 630, true, kMsgKanni},
                             CheckCase{1, "2190", 613, true, u""}, CheckCase{1, "2190", 620, true, u""},
                             CheckCase{1, "2190", 910, true, u""}, CheckCase{1, "2190", 617, false, kMsgKariuke},
                             // ... and any other taxation value
                             CheckCase{2, "2190", 110, true, kKept}));

// One case for the counter-side and sundry checks: the account, the code handed in, the expected
// result, and the code after the call, which the function rewrites on failure.
struct CounterCase {
    const char* account;
    int code;
    bool ok;
    int codeAfter;
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.account << " " << c.code; }

// Needs the fixture because the tax accounts it checks against come from AccInf.
class AiteTaxCodeTest : public ConsumptionTaxTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(AiteTaxCodeTest, ConsumptionTaxAccountsTakeOnly810Or910)
{
    const CounterCase& c = GetParam();
    QString msg = QString::fromUtf16(kKept);
    int code = c.code;
    // On failure the code is forced to 810 in place and the message is replaced. On success both
    // are left untouched, which the kept message proves.
    EXPECT_EQ(fnCheckAiteTaxCode(msg, QString::fromLatin1(c.account), code), c.ok);
    EXPECT_EQ(code, c.codeAfter);
    EXPECT_EQ(msg, c.ok ? QString::fromUtf16(kKept)
                        : QStringLiteral("仮受消費税、仮払消費税の相手税コードは[810,910]を使用してください。"));
}

// The tax accounts 1520 and 2190 fail with 711 or 0 and get 810, and pass with 910 or 810. An
// ordinary account such as 5110 passes with its own purchase code, which stays 511.
INSTANTIATE_TEST_SUITE_P(Codes, AiteTaxCodeTest,
                         ::testing::Values(CounterCase{"1520", 711, false, 810}, CounterCase{"2190", 0, false, 810},
                                           CounterCase{"2190", 910, true, 910}, CounterCase{"1520", 810, true, 810},
                                           CounterCase{"5110", 511, true, 511}));

class SyokuchiTaxCodeTest : public ConsumptionTaxTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(SyokuchiTaxCodeTest, TheSundryAccountTakesOnly810Or910)
{
    const CounterCase& c = GetParam();
    QString msg = QString::fromUtf16(kKept);
    int code = c.code;
    // Same contract as fnCheckAiteTaxCode, but against the sundry account 9990 from SetUp. Here
    // 1520 with 711 passes, so the counter-side rule for tax accounts is not applied by this
    // check.
    EXPECT_EQ(fnCheckSyokuchiTaxCode(msg, QString::fromLatin1(c.account), code), c.ok);
    EXPECT_EQ(code, c.codeAfter);
    EXPECT_EQ(msg,
              c.ok ? QString::fromUtf16(kKept) : QStringLiteral("諸口の消費税コードは、[810,910]を使用してください。"));
}

INSTANTIATE_TEST_SUITE_P(Codes, SyokuchiTaxCodeTest,
                         ::testing::Values(CounterCase{"9990", 110, false, 810}, CounterCase{"9990", 910, true, 910},
                                           CounterCase{"9990", 810, true, 810}, CounterCase{"1520", 711, true, 711}));

// Code, rate kind, transaction date, expected result and the message afterwards.
struct TokuteiCase {
    int code, rateKbn;
    QDate date;
    bool ok;
    const char16_t* msg;
};

void PrintTo(const TokuteiCase& c, std::ostream* os)
{
    *os << c.code << " kind " << c.rateKbn << " " << c.date.toString(Qt::ISODate).toStdString();
}

class TokuteiTaxCodeTest : public ConsumptionTaxTest, public ::testing::WithParamInterface<TokuteiCase> {};

TEST_P(TokuteiTaxCodeTest, SpecifiedPurchasesNeedALaterDateAndAStandardRate)
{
    const TokuteiCase& c = GetParam();
    QString msg = QString::fromUtf16(kKept);
    int code = c.code;
    // fnCheckTokuteiTaxCode takes the code by reference, but every case checks that it is
    // unchanged afterwards.
    EXPECT_EQ(fnCheckTokuteiTaxCode(msg, code, c.rateKbn, c.date), c.ok);
    EXPECT_EQ(msg, QString::fromUtf16(c.msg));
    EXPECT_EQ(code, c.code);
}

// The second case pairs rate kind 4 with a date before the threshold and still gets the rate
// message, so the rate is checked before the date. For the six listed codes, kinds 4, 1 and 2 are
// refused and kinds 0 and 3 pass. Codes outside that list, such as 110 and 584, pass whatever
// their kind and date.
INSTANTIATE_TEST_SUITE_P(
    Codes, TokuteiTaxCodeTest,
    ::testing::Values(
        TokuteiCase{
            551, 0, QDate(2015, 9, 30), false,
            u"特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では[2015/10/01]より前の取引を登録できません。"},
        TokuteiCase{551, 4, QDate(2014, 5, 1), false,
                    u"特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では税率[軽減8%]は使用できません。"},
        TokuteiCase{583, 1, QDate(2020, 1, 1), false,
                    u"特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では税率[3%]は使用できません。"},
        TokuteiCase{552, 2, QDate(2016, 1, 1), false,
                    u"特定課税仕入れ用の消費税コード[551,552,553,581,582,583]では税率[5%]は使用できません。"},
        TokuteiCase{553, 0, QDate(2015, 10, 1), true, kKept}, TokuteiCase{582, 3, QDate(2019, 1, 1), true, kKept},
        TokuteiCase{110, 4, QDate(2014, 1, 1), true, kKept}, TokuteiCase{584, 1, QDate(2014, 1, 1), true, kKept}));

// ---- Tax master look-ups

TEST_F(ConsumptionTaxTest, LookUpsAnswerTheRowOrDefaultsForUnknownCodes)
{
    QString g, t;
    // Outputs are seeded with -1 so that each check proves the function wrote the value instead of
    // leaving it.
    int sinkoku = -1, uh = -1, dc = -1, cls = -1;
    // For a known code the outputs are the master row's group, name, received-or-paid kind and
    // TaishakuKbn, and the class that fnTaxClassKbn gave the row.
    EXPECT_TRUE(fnGetTaxKbnEx(610, g, t, sinkoku, uh, dc, cls));
    EXPECT_EQ(g, QStringLiteral("仮受"));
    EXPECT_EQ(t, QStringLiteral("仮受消費税"));
    EXPECT_EQ(uh, 1);
    EXPECT_EQ(dc, 2);
    EXPECT_EQ(cls, 1);
    EXPECT_TRUE(fnGetTaxKbnEx(514, g, t, sinkoku, uh, dc, cls));
    EXPECT_EQ(cls, 2);
    EXPECT_TRUE(fnGetTaxKbnEx(810, g, t, sinkoku, uh, dc, cls));
    EXPECT_EQ(cls, 0);

    // An unknown code answers false with fixed defaults: group "Error", an empty name, SinkokuKbn
    // 9 and zero for every other output.
    EXPECT_FALSE(fnGetTaxKbnEx(999, g, t, sinkoku, uh, dc, cls));
    EXPECT_EQ(g, QStringLiteral("Error"));
    EXPECT_EQ(t, QString());
    EXPECT_EQ(sinkoku, 9);
    EXPECT_EQ(uh, 0);
    EXPECT_EQ(dc, 0);
    EXPECT_EQ(cls, 0);

    TTaxKbnRec rec;
    // TNAME starts as "old" to prove that the not-found path resets the record instead of leaving
    // stale fields, while TCODE keeps the code asked for.
    rec.TNAME = QStringLiteral("old");
    EXPECT_FALSE(fnGetTaxKbnRec(998, rec));
    EXPECT_EQ(rec.TCODE, 998);
    EXPECT_EQ(rec.GNAME, QStringLiteral("Error"));
    EXPECT_EQ(rec.TNAME, QString());
}

TEST_F(ConsumptionTaxTest, ReceivedOrPaidKindByMasterOrByGroupName)
{
    // The plain form reads only the master's kind, so 620, which is stored with kind 0, answers 0.
    EXPECT_EQ(fnGetKariukeKaribaraiKbn(110), 1);
    EXPECT_EQ(fnGetKariukeKaribaraiKbn(511), 2);
    EXPECT_EQ(fnGetKariukeKaribaraiKbn(620), 0);
    // With the flag set, the group name decides first: 620 in group 仮受 answers 1 and 720 in group
    // 仮払 answers 2. Other groups fall back to the master's kind, and an unknown code answers 0.
    EXPECT_EQ(fnGetKariukeKaribaraiKbnEx(620, true), 1);
    EXPECT_EQ(fnGetKariukeKaribaraiKbnEx(720, true), 2);
    EXPECT_EQ(fnGetKariukeKaribaraiKbnEx(110, true), 1); // another group name: the master's kind
    EXPECT_EQ(fnGetKariukeKaribaraiKbnEx(999, true), 0);
}

TEST_F(ConsumptionTaxTest, WithoutADataSetALookUpReportsAndAnswersTheDefaults)
{
    // Collects the messages the code shows, so the test can count and read them instead of them
    // reaching the user.
    testkit::ScriptedMessages messages;
    pcClearTaxKbnList(); // and no data module to read the master through
    QString g, t;
    int sinkoku = 0, uh = 5, dc = 5;
    // With no table and nothing to load it from, the look-up answers false with the same defaults
    // as an unknown code and shows exactly one error.
    EXPECT_FALSE(fnGetTaxKbn(110, g, t, sinkoku, uh, dc));
    EXPECT_EQ(g, QStringLiteral("Error"));
    EXPECT_EQ(uh, 0);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("消費税区分マスタの取得に失敗しました。")));
}

// ---- Deductible ratios

TEST(KoujoRituTest, RatioKindsOfPurchaseCodes)
{
    // Each deductible kind is tried in both the 500 and the 700 range: 100 %, 80 % and 50 % answer
    // kinds 0, 1 and 2. The codes 510, 520, 110 and 770 answer -1.
    const struct {
        int code, kind, ratio;
    } cases[] = {{511, 0, 100},  {563, 0, 100},  {713, 0, 100},  {761, 0, 100}, {514, 1, 80}, {566, 1, 80},
                 {716, 1, 80},   {764, 1, 80},   {517, 2, 50},   {569, 2, 50},  {719, 2, 50}, {767, 2, 50},
                 {510, -1, 100}, {520, -1, 100}, {110, -1, 100}, {770, -1, 100}};
    for (const auto& c : cases) {
        // The ratio starts at 7 so that each case proves fnGetKoujoRitu writes it, even for the
        // kind -1 codes, where it becomes 100.
        Currency ratio = u(7);
        EXPECT_EQ(fnGetKoujoRitu(c.code, ratio), c.kind) << c.code;
        EXPECT_EQ(ratio, u(c.ratio)) << c.code;
    }
}

TEST_F(ConsumptionTaxTest, SameDeductibleRatio)
{
    // 514 matches 810 but not 610, so codes outside the purchase ranges do not all behave alike.
    // 514 against 517 differs as 80 % against 50 %.
    EXPECT_FALSE(fnIsSameKoujoRitu(610, 514)); // received tax counts 100 %
    EXPECT_TRUE(fnIsSameKoujoRitu(0, 514));    // no tax kind matches every code
    EXPECT_TRUE(fnIsSameKoujoRitu(514, 810));
    EXPECT_TRUE(fnIsSameKoujoRitu(511, 110));
    EXPECT_FALSE(fnIsSameKoujoRitu(514, 517));
    EXPECT_TRUE(fnIsSameKoujoRitu(517, 517));
}

// ---- Rate table

TEST_F(ConsumptionTaxTest, CurrentDataHasFiveRatesAndTheUseListFollowsTheDataSet)
{
    // Data version 11.1 already gets the five-rate table. 3 % and 5 % are switched off to see
    // whether the use list follows.
    AccInf.DataVerMajor = 11;
    AccInf.DataVerMinor = 1;
    AccInf.UseZeiritu[1] = false; // 3 %
    AccInf.UseZeiritu[2] = false; // 5 %
    // pcSetZeirituTable fills ZeirituList, ZeirituUseList and the two indexes. The list runs 10,
    // 8*, 8, 5, 3, so a rate kind is not a list position: the 8* row is row 1, while fnGetZeiritu
    // reaches it as kind 4.
    pcSetZeirituTable(QDate(2024, 3, 31));
    ASSERT_EQ(ZeirituList.length(), 5);
    EXPECT_EQ(ZeirituStartIdx, 0);
    EXPECT_EQ(ZeirituEndIdx, 4);
    EXPECT_EQ(ZeirituList[0].Name, QStringLiteral("10%"));
    EXPECT_EQ(ZeirituList[1].Name, QStringLiteral("8*%"));
    EXPECT_FALSE(ZeirituList[1].HyoujunKbn);
    EXPECT_EQ(ZeirituList[4].StartDate, QStringLiteral("1989/04/01"));
    const bool used[] = {true, true, true, false, false}; // 10, 8*, 8, 5, 3
    for (int i = 0; i < 5; ++i) {
        // Every ZeirituList row stays in use. Only ZeirituUseList follows UseZeiritu, where index
        // 1 (3 %) and index 2 (5 %) turn off list rows 4 and 3.
        EXPECT_TRUE(ZeirituList[i].UseKbn) << i;
        EXPECT_EQ(ZeirituUseList[i].UseKbn, used[i]) << i;
        EXPECT_EQ(ZeirituUseList[i].Name, ZeirituList[i].Name) << i;
    }
    // fnGetZeiritu takes a rate kind: 0 answers 10, 4 answers 8 and 1 answers 3. A kind outside
    // the table, such as 9, answers the first row's 10.
    EXPECT_EQ(fnGetZeiritu(0, QDate()), u(10));
    EXPECT_EQ(fnGetZeiritu(4, QDate()), u(8));
    EXPECT_EQ(fnGetZeiritu(1, QDate()), u(3));
    EXPECT_EQ(fnGetZeiritu(9, QDate()), u(10)); // unknown kind: the first row
}

TEST_F(ConsumptionTaxTest, DataOlderThan11_1HasThreeRatesWithEightPercentFirst)
{
    // Version 11.0.9 is below 11.1, so it gets the three-rate table with the 8 % row first.
    AccInf.DataVerMajor = 11;
    AccInf.DataVerMinor = 0;
    AccInf.DataVerRev = 9;
    AccInf.UseZeiritu[3] = false;
    // SetUp reset the table, so this first call is the one that builds it. On this table kind 0
    // answers 8 %.
    EXPECT_EQ(fnGetZeiritu(0, QDate(2020, 1, 1)), u(8)); // fills the table on demand
    ASSERT_EQ(ZeirituList.length(), 3);
    EXPECT_EQ(ZeirituEndIdx, 2);
    EXPECT_EQ(ZeirituList[0].Name, QStringLiteral("8%"));
    // UseZeiritu[3] switched off turns off row 0, the 8 % row, in the use list. So on this table
    // index 3 maps to the first row.
    EXPECT_FALSE(ZeirituUseList[0].UseKbn);
    EXPECT_TRUE(ZeirituUseList[1].UseKbn);
    EXPECT_EQ(fnGetZeiritu(4, QDate()), u(8));
    // On this table the name for kind 0 is "8", with no asterisk.
    EXPECT_EQ(fnGetZeirituName(0, u(8)), QStringLiteral("8"));
}

// The kind asked for, the transaction date, and the kind expected back.
struct RateByDateCase {
    int kind;
    QDate date;
    int expected;
};

void PrintTo(const RateByDateCase& c, std::ostream* os)
{
    *os << "kind " << c.kind << " " << c.date.toString(Qt::ISODate).toStdString();
}

class RateKbnByDateTest : public ConsumptionTaxTest, public ::testing::WithParamInterface<RateByDateCase> {};

TEST_P(RateKbnByDateTest, AStandardRateNotYetInForceGivesTheRateThenInForce)
{
    const RateByDateCase& c = GetParam();
    // Kind 0 asked for the day before it comes into force answers 3, and 0 from that day on. Kind
    // 3 answers 2 on the earlier date tried and 3 on the later one. Kinds 4 and 2 come back
    // unchanged on every date tried. Kind 1 on the day before the table's first start date answers
    // 0.
    EXPECT_EQ(fnGetRateKbnByDate(c.kind, c.date), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, RateKbnByDateTest,
    ::testing::Values(RateByDateCase{0, QDate(2019, 9, 30), 3}, RateByDateCase{0, QDate(2019, 10, 1), 0},
                      RateByDateCase{4, QDate(1990, 1, 1), 4}, RateByDateCase{4, QDate(2030, 1, 1), 4},
                      RateByDateCase{2, QDate(2020, 1, 1), 2}, RateByDateCase{3, QDate(2000, 1, 1), 2},
                      RateByDateCase{3, QDate(2014, 4, 1), 3}, RateByDateCase{1, QDate(1989, 3, 31), 0}));

TEST_F(ConsumptionTaxTest, RateNamesWithoutThePercentSign)
{
    // Names drop the percent sign, and kind 4 keeps its asterisk. A zero rate or an unknown kind
    // such as 7 answers an empty string.
    EXPECT_EQ(fnGetZeirituName(0, u(10)), QStringLiteral("10"));
    EXPECT_EQ(fnGetZeirituName(4, u(8)), QStringLiteral("8*"));
    EXPECT_EQ(fnGetZeirituName(0, Currency()), QString());
    EXPECT_EQ(fnGetZeirituName(7, u(8)), QString());
}

// ---- Tax amounts of journal records

struct SideIn {
    // The input of one side: account code, tax code and rate kind.
    const char* kcode;
    int taxCode;
    int zeirituKbn;
};
struct SideOut {
    // The output of one side in whole units: net amount, tax, and rate in percent.
    std::int64_t nuk, zei, rit;
};
// taxCalcu is 0 for tax included, 1 for tax added and 2 for no tax, as the cases use it. autCalcu
// 1 computes the tax, while 0 takes ZEIGAKU as entered. oldRate is the record's rate kind before
// and after. uHasuu and hHasuu are the rounding modes for received and paid tax.
struct SwkCase {
    const char* name;
    int taxCalcu, autCalcu;
    std::int64_t kingakuRaw, zeigakuRaw; // 1/10,000
    int oldRate;
    SideIn lk, rk;
    int uHasuu, hHasuu;
    SideOut lkOut, rkOut;
    std::int64_t zeigaku;
    int oldRateAfter, taxCalcuAfter;
};

// The name also becomes the gtest test name through the lambda at the end of the instantiation, so
// names must be unique identifiers.
void PrintTo(const SwkCase& c, std::ostream* os) { *os << c.name; }

// So 1100 * R is 1100 units, and 5 * R + 5000 is 5.5.
constexpr std::int64_t R = 10000; // one unit in raw amount

class SwkTaxTest : public ConsumptionTaxTest, public ::testing::WithParamInterface<SwkCase> {};

TEST_P(SwkTaxTest, ComputesNetAndTaxOfBothSides)
{
    const SwkCase& c = GetParam();
    // The two rounding modes apply per side. A purchase with paid mode 2 rounds its 91.36 up to 92
    // even while the received mode is 0.
    AccInf.TAXU_HASUU = c.uHasuu;
    AccInf.TAXH_HASUU = c.hHasuu;
    TSWKREC rec;
    // A date on which rate kind 0 stays kind 0, so kind 0 means 10 % in every case.
    rec.HIZUKE = QDate(2020, 1, 10);
    rec.TAXCALCU = c.taxCalcu;
    rec.AUTCALCU = c.autCalcu;
    rec.KINGAKU = Currency::fromRaw(c.kingakuRaw);
    rec.ZEIGAKU = Currency::fromRaw(c.zeigakuRaw);
    rec.OLDRATE = c.oldRate;
    rec.LK.KCODE = QString::fromLatin1(c.lk.kcode);
    rec.LK.TAXCODE = c.lk.taxCode;
    rec.LK.ZEIRITUKBN = c.lk.zeirituKbn;
    rec.RK.KCODE = QString::fromLatin1(c.rk.kcode);
    rec.RK.TAXCODE = c.rk.taxCode;
    rec.RK.ZEIRITUKBN = c.rk.zeirituKbn;

    testkit::ScriptedMessages messages;
    // Every case must succeed without showing a message. Then both sides, ZEIGAKU, OLDRATE and
    // TAXCALCU are compared.
    ASSERT_TRUE(fnCalcSwkTax(rec));
    EXPECT_TRUE(messages.messages().empty());
    // Tax included at 10 %: 1100 holds 100, net 1000. 1000 holds 90.909, so mode 0 gives 90 (net
    // 910) and mode 1 gives 91 (net 909). 1005 holds 91.36, which is 91 in mode 1 and 92 in mode
    // 2. The side without tax keeps the gross amount and still shows rate 10.
    EXPECT_EQ(rec.LK.NUK, u(c.lkOut.nuk));
    EXPECT_EQ(rec.LK.ZEI, u(c.lkOut.zei));
    EXPECT_EQ(rec.LK.RIT, u(c.lkOut.rit));
    // Deductible ratios: 1100 at 80 % takes its 100 tax to 80, net 1020. For 1005 in mode 0 the
    // tax is 91. Its 80 % is 72.8, rounded half up to 73 (net 932), and its 50 % is 45.5, which
    // becomes 46. In paid mode 2 the tax is 92, and 80 % of it is 73.6, giving 74.
    EXPECT_EQ(rec.RK.NUK, u(c.rkOut.nuk));
    EXPECT_EQ(rec.RK.ZEI, u(c.rkOut.zei));
    EXPECT_EQ(rec.RK.RIT, u(c.rkOut.rit));
    // Tax added: 15 at 10 % is 1.5, which is 1 in mode 0 and 2 in mode 1, and the cash side is
    // evened up to 16 or 17. 14 gives 1.4, which is 1 in mode 1 and 2 in mode 2. A purchase of
    // 1000 at 80 % answers 78: the cash side of 1078 holds 98 tax, and 80 % of that is 78.4. At 50
    // %, 1048 holds 95, and 47.5 rounds to 48.
    EXPECT_EQ(rec.ZEIGAKU, u(c.zeigaku));
    // Tax by hand (autCalcu 0) is taken as entered. With tax included, 99 leaves the sales side at
    // 1001. With tax added, the cash side rises to 1199. Under TAXCALCU 2 the tax drops to 0. In
    // fractions_cut, 1100.75 is first cut to 1100, giving tax 100.
    EXPECT_EQ(rec.OLDRATE, c.oldRateAfter);
    // TAXCALCU and OLDRATE can be rewritten. Specified purchase 551 is forced to TAXCALCU 2 with
    // no tax. When only one side has a rate, the record takes that side's kind: 4 from the credit
    // side or 3 from the debit side. Two sides of different kinds keep OLDRATE 0 and show their
    // own rates, 10 and 8. Tax accounts and the codes 810 and 910 show rate 0.
    EXPECT_EQ(rec.TAXCALCU, c.taxCalcuAfter);
}

// Accounts: 1110 cash, 4110 sales, 5110 purchases, 1520 paid tax; codes as in sampleMaster.
INSTANTIATE_TEST_SUITE_P(Records, SwkTaxTest,
                         ::testing::Values(
                             // tax included, received tax, each rounding mode
                             SwkCase{"included_1100_at_10_mode0",
                                     0,
                                     1,
                                     1100 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     0,
                                     0,
                                     {1100, 0, 10},
                                     {1000, 100, 10},
                                     100,
                                     0,
                                     0},
                             SwkCase{"included_1000_mode0",
                                     0,
                                     1,
                                     1000 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     0,
                                     0,
                                     {1000, 0, 10},
                                     {910, 90, 10},
                                     90,
                                     0,
                                     0},
                             SwkCase{"included_1000_mode1",
                                     0,
                                     1,
                                     1000 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     1,
                                     0,
                                     {1000, 0, 10},
                                     {909, 91, 10},
                                     91,
                                     0,
                                     0},
                             SwkCase{"included_1005_mode1",
                                     0,
                                     1,
                                     1005 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     1,
                                     0,
                                     {1005, 0, 10},
                                     {914, 91, 10},
                                     91,
                                     0,
                                     0},
                             SwkCase{"included_1005_mode2",
                                     0,
                                     1,
                                     1005 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     2,
                                     0,
                                     {1005, 0, 10},
                                     {913, 92, 10},
                                     92,
                                     0,
                                     0},
                             // the paid-tax side takes the paid-tax rounding mode
                             SwkCase{"included_purchase_paid_mode",
                                     0,
                                     1,
                                     1005 * R,
                                     0,
                                     0,
                                     {"5110", 511, 0},
                                     {"1110", 0, 0},
                                     0,
                                     2,
                                     {913, 92, 10},
                                     {1005, 0, 10},
                                     92,
                                     0,
                                     0},
                             // deductible ratios: the tax, then its 80 % or 50 % rounded half up
                             SwkCase{"included_purchase_80",
                                     0,
                                     1,
                                     1100 * R,
                                     0,
                                     0,
                                     {"5110", 514, 0},
                                     {"1110", 0, 0},
                                     0,
                                     0,
                                     {1020, 80, 10},
                                     {1100, 0, 10},
                                     80,
                                     0,
                                     0},
                             SwkCase{"included_purchase_80_half_up",
                                     0,
                                     1,
                                     1005 * R,
                                     0,
                                     0,
                                     {"5110", 514, 0},
                                     {"1110", 0, 0},
                                     0,
                                     0,
                                     {932, 73, 10},
                                     {1005, 0, 10},
                                     73,
                                     0,
                                     0},
                             SwkCase{"included_purchase_80_mode2",
                                     0,
                                     1,
                                     1005 * R,
                                     0,
                                     0,
                                     {"5110", 514, 0},
                                     {"1110", 0, 0},
                                     0,
                                     2,
                                     {931, 74, 10},
                                     {1005, 0, 10},
                                     74,
                                     0,
                                     0},
                             SwkCase{"included_purchase_50",
                                     0,
                                     1,
                                     1005 * R,
                                     0,
                                     0,
                                     {"5110", 517, 0},
                                     {"1110", 0, 0},
                                     0,
                                     0,
                                     {959, 46, 10},
                                     {1005, 0, 10},
                                     46,
                                     0,
                                     0},
                             // tax added: the deductible base, its tax, then the ratio; the other side is evened up
                             SwkCase{"added_purchase_80",
                                     1,
                                     1,
                                     1000 * R,
                                     0,
                                     0,
                                     {"5110", 514, 0},
                                     {"1110", 0, 0},
                                     0,
                                     0,
                                     {1000, 78, 10},
                                     {1078, 0, 10},
                                     78,
                                     0,
                                     1},
                             SwkCase{"added_purchase_50",
                                     1,
                                     1,
                                     1000 * R,
                                     0,
                                     0,
                                     {"5110", 517, 0},
                                     {"1110", 0, 0},
                                     0,
                                     0,
                                     {1000, 48, 10},
                                     {1048, 0, 10},
                                     48,
                                     0,
                                     1},
                             SwkCase{"added_purchase_100",
                                     1,
                                     1,
                                     1000 * R,
                                     0,
                                     0,
                                     {"5110", 511, 0},
                                     {"1110", 0, 0},
                                     0,
                                     0,
                                     {1000, 100, 10},
                                     {1100, 0, 10},
                                     100,
                                     0,
                                     1},
                             SwkCase{"added_15_mode0",
                                     1,
                                     1,
                                     15 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     0,
                                     0,
                                     {16, 0, 10},
                                     {15, 1, 10},
                                     1,
                                     0,
                                     1},
                             SwkCase{"added_15_mode1",
                                     1,
                                     1,
                                     15 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     1,
                                     0,
                                     {17, 0, 10},
                                     {15, 2, 10},
                                     2,
                                     0,
                                     1},
                             SwkCase{"added_14_mode1",
                                     1,
                                     1,
                                     14 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     1,
                                     0,
                                     {15, 0, 10},
                                     {14, 1, 10},
                                     1,
                                     0,
                                     1},
                             SwkCase{"added_14_mode2",
                                     1,
                                     1,
                                     14 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     2,
                                     0,
                                     {16, 0, 10},
                                     {14, 2, 10},
                                     2,
                                     0,
                                     1},
                             // tax entered by hand
                             SwkCase{"hand_included",
                                     0,
                                     0,
                                     1100 * R,
                                     99 * R,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     0,
                                     0,
                                     {1100, 0, 10},
                                     {1001, 99, 10},
                                     99,
                                     0,
                                     0},
                             SwkCase{"hand_added",
                                     1,
                                     0,
                                     1100 * R,
                                     99 * R,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     0,
                                     0,
                                     {1199, 0, 10},
                                     {1100, 99, 10},
                                     99,
                                     0,
                                     1},
                             SwkCase{"hand_no_tax",
                                     2,
                                     0,
                                     1100 * R,
                                     99 * R,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     0,
                                     0,
                                     {1100, 0, 10},
                                     {1100, 0, 10},
                                     0,
                                     0,
                                     2},
                             // amounts are cut to whole units first
                             SwkCase{"fractions_cut",
                                     0,
                                     1,
                                     1100 * R + 7500,
                                     5 * R + 5000,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 0},
                                     0,
                                     0,
                                     {1100, 0, 10},
                                     {1000, 100, 10},
                                     100,
                                     0,
                                     0},
                             // consumption-tax accounts and the codes 810 and 910 carry no tax and no rate
                             SwkCase{"tax_account",
                                     0,
                                     1,
                                     100 * R,
                                     0,
                                     0,
                                     {"1520", 711, 0},
                                     {"1110", 810, 0},
                                     0,
                                     0,
                                     {100, 0, 0},
                                     {100, 0, 0},
                                     0,
                                     0,
                                     0},
                             // specified purchases never compute tax
                             SwkCase{"specified_purchase",
                                     0,
                                     1,
                                     1100 * R,
                                     0,
                                     0,
                                     {"5110", 551, 0},
                                     {"1110", 0, 0},
                                     0,
                                     0,
                                     {1100, 0, 10},
                                     {1100, 0, 10},
                                     0,
                                     0,
                                     2},
                             // rate kinds: the reduced rate, a side of its own kind, one side with a rate
                             SwkCase{"reduced_8",
                                     0,
                                     1,
                                     1080 * R,
                                     0,
                                     4,
                                     {"1110", 0, 4},
                                     {"4110", 110, 4},
                                     0,
                                     0,
                                     {1080, 0, 8},
                                     {1000, 80, 8},
                                     80,
                                     4,
                                     0},
                             SwkCase{"sides_of_two_kinds",
                                     0,
                                     1,
                                     1080 * R,
                                     0,
                                     0,
                                     {"1110", 0, 0},
                                     {"4110", 110, 4},
                                     0,
                                     0,
                                     {1080, 0, 10},
                                     {1000, 80, 8},
                                     80,
                                     0,
                                     0},
                             SwkCase{"only_credit_has_rate",
                                     0,
                                     1,
                                     1080 * R,
                                     0,
                                     0,
                                     {"1110", 810, 0},
                                     {"4110", 110, 4},
                                     0,
                                     0,
                                     {1080, 0, 0},
                                     {1000, 80, 8},
                                     80,
                                     4,
                                     0},
                             SwkCase{"only_debit_has_rate",
                                     0,
                                     1,
                                     1080 * R,
                                     0,
                                     0,
                                     {"5110", 511, 3},
                                     {"1110", 910, 0},
                                     0,
                                     0,
                                     {1000, 80, 8},
                                     {1080, 0, 0},
                                     80,
                                     3,
                                     0}),
                         [](const ::testing::TestParamInfo<SwkCase>& p) { return std::string(p.param.name); });

TEST_F(ConsumptionTaxTest, OldDataComputesWithItsOwnRateTable)
{
    // With version 10, fnCalcSwkTax uses the older rate table, so the 1080 sale is computed at 8 %
    // and holds 80 tax.
    AccInf.DataVerMajor = 10;
    TSWKREC rec;
    rec.HIZUKE = QDate(2018, 5, 1);
    rec.AUTCALCU = 1;
    rec.KINGAKU = u(1080);
    rec.RK.KCODE = QStringLiteral("4110");
    rec.RK.TAXCODE = 110;
    ASSERT_TRUE(fnCalcSwkTax(rec));
    EXPECT_EQ(rec.RK.ZEI, u(80)); // kind 0 is 8 % there
    EXPECT_EQ(rec.RK.RIT, u(8));
}

TEST_F(ConsumptionTaxTest, AFailedComputationIsShownAndAnsweredFalse)
{
    testkit::ScriptedMessages messages;
    TSWKREC rec;
    rec.AUTCALCU = 1;
    // Half the int64 maximum, cut to whole units, still overflows once it is multiplied by the
    // rate.
    rec.KINGAKU = Currency::fromRaw(std::numeric_limits<std::int64_t>::max() / 2 / R * R);
    rec.RK.KCODE = QStringLiteral("4110");
    rec.RK.TAXCODE = 110; // the amount times the rate does not fit
    // fnCalcSwkTax catches the failure, shows one error message and answers false rather than
    // letting the error escape.
    EXPECT_FALSE(fnCalcSwkTax(rec));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("仕訳の消費税額が計算できません。")));
}

} // namespace
