/*
 * Checks the data module's names for data kinds and code kinds, and its choice of engine variant,
 * which also prepares a balance engine installed through seams. Invalid values throw EDataError,
 * whose text is a fixed sentence followed by the offending value; errorOf turns each throw into
 * that text. The fixture resets process values, AccInf and the module around each test.
 */
#include "common/AccInf.h"
#include "common/ProcessValues.h"
#include "data/AccInfoReader.h"
#include "data/BalanceEngineSeams.h"
#include "data/DataModule.h"

#include <gtest/gtest.h>

namespace {

class AccInfoNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessValues();
        resetAccInf();
        resetDataModule();
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        resetAccInf();
    }
};

const QString kDataType = QStringLiteral(u"このプログラムでは、該当のデータタイプを処理することが出来ません。");
const QString kCodeType = QStringLiteral(u"このプログラムでは、該当のコードタイプを処理することが出来ません。");

QString errorOf(const std::function<QString()>& f)
{
    try {
        f();
    } catch (const EDataError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), e.text());
        return e.text();
    }
    return QStringLiteral("(no error)");
}

TEST_F(AccInfoNamesTest, DataKindNames)
{
    EXPECT_EQ(DM->fnGetDataTypeName(1), QStringLiteral(u"法人"));
    EXPECT_EQ(DM->fnGetDataTypeName(2), QStringLiteral(u"個人"));
    EXPECT_EQ(DM->fnGetDataTypeName(3), QStringLiteral(u"医療法人"));
    // 0, 4 and -1 lie outside the valid kinds 1 to 3.
    for (int kind : {0, 4, -1})
        EXPECT_EQ(errorOf([&] { return DM->fnGetDataTypeName(kind); }),
                  kDataType + QStringLiteral("(DataType=%1)").arg(kind));
}

TEST_F(AccInfoNamesTest, CodeKindNames)
{
    const struct {
        int data, code;
        const char16_t* plain;
        const char16_t* merged;
    } cases[] = {
        {1, 1, u"", u"法人"},
        {3, 1, u"", u"医療法人"},
        {2, 1, u"一般", u"個人／一般"},
        {2, 2, u"不動産", u"個人／不動産"},
        {2, 3, u"クリニック", u"個人／クリニック"},
        {2, 4, u"農業", u"個人／農業"},
    };
    for (const auto& c : cases) {
        // The plain name is empty for kinds 1 and 3; the merged name joins kind and code with a
        // full-width slash.
        EXPECT_EQ(DM->fnGetCodeTypeName(c.data, c.code, false), QString::fromUtf16(c.plain)) << c.data << "/" << c.code;
        EXPECT_EQ(DM->fnGetCodeTypeName(c.data, c.code, true), QString::fromUtf16(c.merged)) << c.data << "/" << c.code;
    }

    const struct {
        int data, code;
        QString text;
    } errors[] = {
        {1, 2, kDataType + QStringLiteral("(CodeType=2)")}, {3, 2, kCodeType + QStringLiteral("(CodeType=2)")},
        {2, 5, kCodeType + QStringLiteral("(CodeType=5)")}, {2, 0, kCodeType + QStringLiteral("(CodeType=0)")},
        {4, 1, kDataType + QStringLiteral("(DataType=4)")},
    };
    // Each error is the same with and without merge.
    for (const auto& c : errors)
        for (bool merge : {false, true})
            EXPECT_EQ(errorOf([&] { return DM->fnGetCodeTypeName(c.data, c.code, merge); }), c.text)
                << c.data << "/" << c.code << " merge " << merge;
}

// The engine's set-up, recorded.
struct Engine : IBalanceEngineSeams {
    QStringList calls;
    // Each call is recorded with its flag as 0 or 1, so the test can check the order and
    // arguments.
    void pcSetLayoutTables(bool AMedical) override { calls << QStringLiteral("layout %1").arg(AMedical); }
    void SetSikinguriRecord(bool AMedical) override { calls << QStringLiteral("funds %1").arg(AMedical); }
};

TEST_F(AccInfoNamesTest, EngineVariantPreparesTheEngine)
{
    Engine engine;
    installBalanceEngineSeams(&engine);
    const struct {
        int data, code;
        TBrZaimuDataType variant;
    } cases[] = {{3, 1, brztDunholt}, {3, 2, brztBasic}, {1, 1, brztBasic}, {2, 3, brztBasic}};
    for (const auto& c : cases) {
        engine.calls.clear();
        EXPECT_EQ(DM->GetZaimuDataType(c.data, c.code), c.variant) << c.data << "/" << c.code;
        // Only brztDunholt passes 1 to both calls, always layout before funds.
        const int medical = c.variant == brztDunholt ? 1 : 0;
        EXPECT_EQ(engine.calls,
                  (QStringList{QStringLiteral("layout %1").arg(medical), QStringLiteral("funds %1").arg(medical)}));
    }
    // The form without arguments takes the kinds from AccInf, here 3 and 1.
    AccInf.DATATYPE = 3;
    AccInf.CODETYPE = 1;
    EXPECT_EQ(DM->GetZaimuDataType(), brztDunholt);
    installBalanceEngineSeams(nullptr);
    // With no engine installed the call throws ENotAvailable.
    EXPECT_THROW(DM->GetZaimuDataType(), ENotAvailable);
}

} // namespace
