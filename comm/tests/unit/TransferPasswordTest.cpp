#include "comm/TransferPassword.h"

#include <gtest/gtest.h>

// The package password is the fixed part of two capitals and four digits, then the data
// set's communication password: the sender and the receiver build the same one.
TEST(TransferPasswordTest, FixedPartThenTheCommunicationPassword)
{
    const QString fixed = QString::fromUtf16(kTransferPasswordPrefix);
    ASSERT_EQ(fixed.size(), 6);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(fixed.at(i) >= QLatin1Char('A') && fixed.at(i) <= QLatin1Char('Z'));
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(fixed.at(i).isDigit());
    EXPECT_EQ(TransferZipPassword(QStringLiteral("ab12")), fixed + QStringLiteral("ab12"));
    EXPECT_EQ(TransferZipPassword(QString()), fixed);
}
