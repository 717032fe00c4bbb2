/*
 * Checks conversions both ways between Gregorian dates and era dates (TWarekiRec), and the era
 * lists built from the global GengoTable. The fixture loads the table with pcLoadGengoTable before
 * each test and empties it with resetGengoTable afterwards. One test swaps in a larger table to
 * show that every conversion follows whichever table is current.
 */
#include "common/Eras.h"
#include "common/RtlErrors.h"

#include <gtest/gtest.h>

namespace {

class ErasTest : public ::testing::Test {
protected:
    void SetUp() override { pcLoadGengoTable(); }
    void TearDown() override { resetGengoTable(); }
};

// An empty era name and sign mean the date has no era, and ee then holds the Gregorian year.
struct EraCase {
    QDate date;
    const char16_t* gengo; // empty: no era
    const char* sign;
    int ee;
};

// Printing only the date makes failing parameter cases easy to identify.
void PrintTo(const EraCase& c, std::ostream* os) { *os << c.date.toString(Qt::ISODate).toStdString(); }

class EraBoundaryTest : public ErasTest, public ::testing::WithParamInterface<EraCase> {};

TEST_P(EraBoundaryTest, DateToEraAndBack)
{
    const EraCase& c = GetParam();
    TWarekiRec w;
    // Month and day must pass through unchanged, and converting back must give the same date.
    pcDateToWareki(w, c.date);
    EXPECT_EQ(w.Gengo, QString::fromUtf16(c.gengo));
    EXPECT_EQ(w.GengoSign, QString::fromLatin1(c.sign));
    EXPECT_EQ(w.ee, c.ee);
    EXPECT_EQ(w.mm, c.date.month());
    EXPECT_EQ(w.dd, c.date.day());
    EXPECT_EQ(fnWarekiToDate(w), c.date);
}

// The cases sit on both sides of each era start. An era's first day is year 1 and the day before
// is the previous era's last year: 30 April 2019 is H 31 and 1 May 2019 is R 1. Dates before 8
// September 1868 still map to M, with years counted from 1868, so 1867 is M 0. 1866 and earlier
// have no era.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, EraBoundaryTest,
    ::testing::Values(EraCase{QDate(2024, 5, 7), u"令和", "R", 6}, EraCase{QDate(2019, 5, 1), u"令和", "R", 1},
                      EraCase{QDate(2019, 4, 30), u"平成", "H", 31}, EraCase{QDate(1989, 1, 8), u"平成", "H", 1},
                      EraCase{QDate(1989, 1, 7), u"昭和", "S", 64}, EraCase{QDate(1926, 12, 25), u"昭和", "S", 1},
                      EraCase{QDate(1926, 12, 24), u"大正", "T", 15}, EraCase{QDate(1912, 7, 30), u"大正", "T", 1},
                      EraCase{QDate(1912, 7, 29), u"明治", "M", 45},
                      EraCase{QDate(1899, 12, 29), u"明治", "M", 32}, // the day before the zero date keeps its era
                      EraCase{QDate(1868, 9, 8), u"明治", "M", 1},
                      EraCase{QDate(1868, 1, 1), u"明治", "M", 1}, // before the first day, in the first era's year
                      EraCase{QDate(1867, 6, 1), u"明治", "M", 0}, // the year before it
                      EraCase{QDate(1866, 12, 31), u"", "", 1866}, // earlier: no era
                      EraCase{QDate(1850, 1, 1), u"", "", 1850}));

TEST_F(ErasTest, TheZeroDateHasNoEra)
{
    // A null date and 30 December 1899 both count as the zero date. Any earlier era is cleared,
    // and the fields become 1899, 12, 30.
    for (const QDate& zero : {QDate(), QDate(1899, 12, 30)}) {
        TWarekiRec w;
        w.Gengo = QStringLiteral("x");
        pcDateToWareki(w, zero);
        EXPECT_TRUE(w.Gengo.isEmpty());
        EXPECT_TRUE(w.GengoSign.isEmpty());
        EXPECT_EQ(w.ee, 1899);
        EXPECT_EQ(w.mm, 12);
        EXPECT_EQ(w.dd, 30);
    }
}

TEST_F(ErasTest, EraFormToDate)
{
    // An era year past the era's end still counts from its start year.
    TWarekiRec w{QStringLiteral(u"平成"), QString(), 31, 5, 1};
    EXPECT_EQ(fnWarekiToDate(w), QDate(2019, 5, 1));
    // An era can be given by its sign alone, and a lower-case sign is accepted.
    TWarekiRec bySign{QString(), QStringLiteral("r"), 6, 5, 7};
    EXPECT_EQ(fnWarekiToDate(bySign), QDate(2024, 5, 7));
    TWarekiRec unknown{QStringLiteral(u"天平"), QString(), 1, 1, 1};
    // An unknown era name and an impossible day both raise rtl::RangeError and do not give a date.
    EXPECT_THROW(fnWarekiToDate(unknown), rtl::RangeError);
    TWarekiRec badDay{QStringLiteral(u"令和"), QString(), 5, 2, 29}; // 2023 has no 29 February
    EXPECT_THROW(fnWarekiToDate(badDay), rtl::RangeError);
    // With neither a name nor a sign, ee is taken as the Gregorian year.
    TWarekiRec gregorian{QString(), QString(), 1850, 1, 1};
    EXPECT_EQ(fnWarekiToDate(gregorian), QDate(1850, 1, 1));
}

TEST_F(ErasTest, ListsOfEras)
{
    // Each entry ends with CR, newest era first. 1 lists signs, 0 lists names, and 2 gives an
    // empty text.
    EXPECT_EQ(pcGetGengoList(1), QStringLiteral("R\rH\rS\rT\rM\r"));
    EXPECT_EQ(pcGetGengoList(0), QStringLiteral(u"令和\r平成\r昭和\r大正\r明治\r"));
    EXPECT_EQ(pcGetGengoList(2), QString());
    // Eras in force on or after the given date are kept: 2000 gives R and H, and a date before the
    // first era gives all five.
    EXPECT_EQ(pcGetGengoListSince(1, QDate(2000, 1, 1)), QStringLiteral("R\rH\r"));
    EXPECT_EQ(pcGetGengoListSince(1, QDate(2019, 5, 1)), QStringLiteral("R\r"));
    EXPECT_EQ(pcGetGengoListSince(1, QDate(1850, 1, 1)), QStringLiteral("R\rH\rS\rT\rM\r"));
}

TEST_F(ErasTest, ConversionsFollowTheTableInUse)
{
    // A table with one more era (as the system database may give) changes every
    // conversion at once; an empty table gives no era.
    TGengoRec next{QStringLiteral(u"新元"), QStringLiteral("N"), QDate(2030, 2, 1), 2030};
    // The new era goes first, matching the newest-first order the lists show for the loaded table.
    TGengoArray table;
    table.append(next);
    for (const TGengoRec& g : GengoTable)
        table.append(g);
    GengoTable = table;
    TWarekiRec w;
    pcDateToWareki(w, QDate(2030, 2, 1));
    EXPECT_EQ(w.Gengo, QStringLiteral(u"新元"));
    EXPECT_EQ(w.ee, 1);
    // The day before the new era's start stays in 令和, as year 12 (2030 - 2019 + 1).
    pcDateToWareki(w, QDate(2030, 1, 31));
    EXPECT_EQ(w.GengoSign, QStringLiteral("R"));
    EXPECT_EQ(w.ee, 12);

    // With the table emptied, dates keep their Gregorian year and the list is empty.
    resetGengoTable();
    pcDateToWareki(w, QDate(2024, 5, 7));
    EXPECT_TRUE(w.Gengo.isEmpty());
    EXPECT_EQ(w.ee, 2024);
    EXPECT_EQ(pcGetGengoList(0), QString());
}

} // namespace
