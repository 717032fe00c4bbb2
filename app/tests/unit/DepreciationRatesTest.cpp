#include "app/core/DepreciationRates.h"
#include "common/RtlErrors.h"

#include "testkit/TempDir.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

struct TellingRow {
    int life;
    int revised250, guarantee250, revised200, guarantee200;
};

// The rows that the export's description of the declining-balance schedule prints.
const TellingRow kTellingRows[] = {
    {2, 0, 0, 0, 0},           {3, 1000, 2789, 1000, 11089}, {4, 1000, 5274, 1000, 12499}, {5, 1000, 6249, 500, 10800},
    {6, 500, 5776, 334, 9911}, {10, 334, 4448, 250, 6552},   {20, 143, 2517, 112, 3486},   {50, 53, 1072, 42, 1440},
    {100, 26, 546, 20, 742},
};

TEST(DepreciationRatesTest, TellingRowsMatch)
{
    for (const TellingRow& r : kTellingRows) {
        SCOPED_TRACE(r.life);
        EXPECT_EQ(fnTeirituRate(false, r.life).Kaitei, r.revised250);
        EXPECT_EQ(fnTeirituRate(false, r.life).Hosyou, r.guarantee250);
        EXPECT_EQ(fnTeirituRate(true, r.life).Kaitei, r.revised200);
        EXPECT_EQ(fnTeirituRate(true, r.life).Hosyou, r.guarantee200);
    }
}

// The published tables as data/depreciation-rates.csv holds them: one row per useful life 0
// to 100, the rates as printed (three decimals, guarantee rates five). A value is read as
// the integer of its digits, so no binary fraction comes between the text and the table.
using PublishedRow = std::map<QString, int>;

std::vector<PublishedRow> publishedRates()
{
    const QByteArray bytes = testkit::readBytes(qEnvironmentVariable("VELMAR_SOURCE_DIR") +
                                                QStringLiteral("/app/tests/unit/data/depreciation-rates.csv"));
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    const QStringList header = lines.takeFirst().trimmed().split(QLatin1Char(','));
    std::vector<PublishedRow> rows;
    for (const QString& line : lines) {
        const QStringList cells = line.trimmed().split(QLatin1Char(','));
        if (cells.size() != header.size())
            return {};
        PublishedRow row;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            QString digits = cells[i];
            const qsizetype point = digits.indexOf(QLatin1Char('.'));
            // 3 decimals for rates, 5 for guarantee rates, none for the useful life.
            const int decimals = header[i].endsWith(QStringLiteral("guarantee")) ? 5
                                 : header[i] == QStringLiteral("useful_life")    ? 0
                                                                                 : 3;
            if ((point < 0 ? 0 : digits.size() - point - 1) != decimals)
                return {};
            digits.remove(QLatin1Char('.'));
            bool ok = false;
            row[header[i]] = digits.toInt(&ok);
            if (!ok)
                return {};
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(DepreciationRatesTest, TablesAreThePublishedFiguresEntryByEntry)
{
    const std::vector<PublishedRow> published = publishedRates();
    ASSERT_EQ(published.size(), 101u) << "data/depreciation-rates.csv: rows 0 to 100, each cell with its decimals";
    for (const bool rate200 : {false, true}) {
        const QString kind = rate200 ? QStringLiteral("db200") : QStringLiteral("db250");
        for (int n = 0; n <= 100; ++n) {
            SCOPED_TRACE(testing::Message() << qPrintable(kind) << " " << n);
            PublishedRow p = published[static_cast<std::size_t>(n)];
            const TTeirituRateRec& e = fnTeirituRate(rate200, n);
            EXPECT_EQ(e.Taiyou, p[QStringLiteral("useful_life")]);
            EXPECT_EQ(e.Teigaku, p[QStringLiteral("sl_rate")]);
            EXPECT_EQ(e.Teiritu, p[kind + QStringLiteral("_rate")]);
            EXPECT_EQ(e.Kaitei, p[kind + QStringLiteral("_revised")]);
            EXPECT_EQ(e.Hosyou, p[kind + QStringLiteral("_guarantee")]);
            EXPECT_EQ(e.OldTeigaku, p[QStringLiteral("old_sl_rate")]);
            EXPECT_EQ(e.OldTeiritu, p[QStringLiteral("old_db_rate")]);
        }
    }
    // The rows the export's description prints are the published ones.
    for (const TellingRow& r : kTellingRows) {
        SCOPED_TRACE(r.life);
        PublishedRow p = published[static_cast<std::size_t>(r.life)];
        EXPECT_EQ(p[QStringLiteral("db250_revised")], r.revised250);
        EXPECT_EQ(p[QStringLiteral("db250_guarantee")], r.guarantee250);
        EXPECT_EQ(p[QStringLiteral("db200_revised")], r.revised200);
        EXPECT_EQ(p[QStringLiteral("db200_guarantee")], r.guarantee200);
    }
}

TEST(DepreciationRatesTest, EveryEntryIsItsOwnLifeAndTheFirstTwoAreZero)
{
    for (bool rate200 : {false, true}) {
        for (int n = 0; n <= 100; ++n) {
            const TTeirituRateRec& e = fnTeirituRate(rate200, n);
            EXPECT_EQ(e.Taiyou, n);
            if (n < 2) {
                EXPECT_EQ(e.Teigaku + e.Teiritu + e.Kaitei + e.Hosyou + e.OldTeigaku + e.OldTeiritu, 0) << n;
            }
        }
    }
}

// Cross-checks of the transcription by the rules the published tables follow: the
// straight-line rate is 1/n rounded up at the third decimal; the declining-balance rate is
// 2.5/n or 2/n rounded half up (at most 1.000); and in the model year k in which r x (1-r)^(k-1)
// first falls below the guarantee rate, the revised rate is the straight-line rate of the
// n - k + 1 years then left.
TEST(DepreciationRatesTest, RatesFollowThePublishedRules)
{
    auto slRate = [](int years) {
        return years == 1 ? 1000 : Teiritu250Rates[static_cast<std::size_t>(years)].Teigaku;
    };
    for (bool rate200 : {false, true}) {
        for (int n = 2; n <= 100; ++n) {
            SCOPED_TRACE(testing::Message() << (rate200 ? "200% " : "250% ") << n);
            const TTeirituRateRec& e = fnTeirituRate(rate200, n);
            EXPECT_EQ(e.Teigaku, (1000 + n - 1) / n);
            const int db = static_cast<int>(std::min<long>(1000, std::lround((rate200 ? 2000.0 : 2500.0) / n)));
            EXPECT_EQ(e.Teiritu, db);
            if (n == 2)
                continue;
            const long double r = e.Teiritu / 1000.0L;
            const long double g = e.Hosyou / 100000.0L;
            int k = 1;
            while (k <= n && r * std::pow(1 - r, k - 1) >= g)
                ++k;
            ASSERT_LE(k, n);
            EXPECT_EQ(e.Kaitei, slRate(n - k + 1));
        }
    }
}

TEST(DepreciationRatesTest, LifeOutsideTheTableIsAnError)
{
    EXPECT_THROW(fnTeirituRate(false, -1), rtl::RangeError);
    EXPECT_THROW(fnTeirituRate(true, 101), rtl::RangeError);
}

} // namespace
