// The wording of the medical statement's sign-dependent lines from ACCTOTALNAME: by sign,
// by business division (every bit of the selector), the "医業" lines of the whole
// corporation, and the caller's pending work in the data set's default transaction.

#include "MedicalFixture.h"

#include "ledger/medical/TotalLineNameMedical.h"

namespace {

Currency nameMoney(double v) { return Currency::fromDouble(v); }

class TotalLineNameMedicalTest : public MedicalFixture {
protected:
    void line(const char* code, int divisions, int modify, const char* plus, const char* minus)
    {
        exec(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY, KESKUBUN, "
                            "DH_JIGYOU) VALUES (1, '%1', '%2', '%3', %4, 0, %5)")
                 .arg(QLatin1String(code), QString::fromUtf8(plus), QString::fromUtf8(minus))
                 .arg(modify)
                 .arg(divisions));
    }
};

TEST_F(TotalLineNameMedicalTest, TheWordingFollowsSignDivisionAndModify)
{
    line("7300", 3, 1, "医業利益医業", "医業損失");
    line("9600", 255, 1, "医業A医業", "B");
    line("6950", 16, 0, "医業P", "M");
    struct Case {
        const char* code;
        double amount;
        int selector;
        const char* name;
    };
    const Case cases[] = {
        {"7300", 0, 0, "事業利益事業"}, // 0 or above; selector 0 takes every row, and reads 事業
        {"7300", -0.0001, 0, "事業損失"}, {"7300", 1, 1, "医業利益医業"}, // a division's wording stays as read
        {"7300", 1, 2, "医業利益医業"},   {"7300", -1, 3, "医業損失"},    {"7300", 1, 4, "現在"}, // no row has bit 4
        {"9600", 1, 255, "事業A事業"},                            // every "医業" replaced
        {"6950", -5, 0, "医業P"},                                 // MODIFY 0: the plus wording, unreplaced
        {"6950", -5, 16, "医業P"},        {"9280", 1, 0, "現在"}, // no row for the code
        {"1000", -1, 0, "現在"},                                  // not a sign-dependent line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.amount << " " << c.selector);
        EXPECT_EQ(
            fnTotalLineNameMedical(QLatin1String(c.code), QStringLiteral(u"現在"), nameMoney(c.amount), c.selector),
            QString::fromUtf8(c.name));
    }
    EXPECT_FALSE(DM->IBTransactionDAT.inTransaction()) << "what the look-up started it ended";
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(TotalLineNameMedicalTest, ACallersUncommittedWorkInTheTransactionSurvives)
{
    DM->IBTransactionDAT.startTransaction();
    {
        auto sql = fnNewSql(QStringLiteral("ACCDAT"));
        sql->setSql(QStringLiteral("INSERT INTO ACCTOTALNAME (ARRAYNUM, KGROUP, PLUSNAME, MINUSNAME, MODIFY, "
                                   "KESKUBUN, DH_JIGYOU) VALUES (1, '8300', 'p', 'm', 1, 0, 16)"));
        sql->execute();
    }
    EXPECT_EQ(fnTotalLineNameMedical(QStringLiteral("8300"), QStringLiteral("x"), nameMoney(-1), 16),
              QStringLiteral("m"))
        << "the look-up sees the caller's pending row";
    ASSERT_TRUE(DM->IBTransactionDAT.inTransaction()) << "neither committed nor rolled back";
    EXPECT_EQ(testkit::queryRows(other, QStringLiteral("SELECT COUNT(*) FROM ACCTOTALNAME WHERE KGROUP = '8300'")),
              QStringList{QStringLiteral("0")})
        << "still uncommitted";
    DM->IBTransactionDAT.commit();
    EXPECT_EQ(testkit::queryRows(other, QStringLiteral("SELECT COUNT(*) FROM ACCTOTALNAME WHERE KGROUP = '8300'")),
              QStringList{QStringLiteral("1")})
        << "the caller's commit keeps it";
}

} // namespace
