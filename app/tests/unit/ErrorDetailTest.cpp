// A failure met deep in a reading reaches the operator's screen with the frames it gathered
// on the way up, in his words, whatever its kind and wherever it arose (the balance engine,
// the export, the exchange): the screen's Japanese headline, then the frames and the
// failure's own text.
#include "app/core/DataExportError.h"
#include "app/core/FixedAssetSchedules.h"
#include "app/core/XmlWriter.h"
#include "comm/ServiceRequests.h"
#include "common/FbErrorReport.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "ledger/shared/LedgerError.h"
#include "ledger/shared/PastYearSlots.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"

#include "ScheduleCases.h"
#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace {

const QString kFrames = QStringLiteral(u"子データ「C」（C:\\data\\0003）の合算中: 固定資産台帳の12行目の読込中: ");

// Raises the failure under the frames the program's readers add.
void raiseInFrames(const std::function<void()>& raise)
{
    platform::withContext(QStringLiteral(u"子データ「C」（C:\\data\\0003）の合算中"), [&] {
        platform::withContext(QStringLiteral(u"固定資産台帳の%1行目の読込中").arg(12), raise);
    });
}

TEST(ErrorDetailTest, EveryKindOfFailureKeepsItsFramesOnTheScreen)
{
    testkit::TempDir dir;
    resetSystemDef();
    SystemDef.LOG = dir.path();
    const QString headline = QStringLiteral(u"減価償却資産の取得に失敗しました。");
    const struct {
        const char* kind;
        std::function<void()> raise;
        QString own; // the failure's own text as it stands in the detail
    } cases[] = {
        {"database error",
         [] { throw fb::Error(QStringLiteral("lock conflict on no wait transaction"), {335544345}, -913); },
         QStringLiteral("lock conflict on no wait transaction")},
        {"conversion error", [] { throw rtl::ConvertError(QStringLiteral(u"「20２0/13/01」は日付ではありません。")); },
         QStringLiteral(u"「20２0/13/01」は日付ではありません。")},
        {"output error", [] { throw EXmlWriterError(QStringLiteral(u"中間ファイルを書き込めませんでした。"), 28); },
         QStringLiteral(u"中間ファイルを書き込めませんでした。")},
        // The engine's own failures: a value outside its range, in a frame of its own.
        {"engine's range error", [] { fnPastYearSlots(3); },
         QStringLiteral(u"過年度残高の読込中: 年度3が0～2の範囲外です。")},
        {"engine's tax kind", [] { throw ELedgerError(QStringLiteral(u"残高の読込中"), ledgerTaxKindText(2)); },
         QStringLiteral(u"残高の読込中: 税区分2は0（税込）でも1（税抜）でもありません。")},
        // The export's error about one asset keeps the asset as its frame.
        {"export error",
         [] { fnKintouSyokyakuRow(cases::asset(QStringLiteral(u"備品"), QStringLiteral(u"机"), QDate())); },
         QStringLiteral(u"資産名:机: 取得年月が設定されていません。")},
        // The exchange's request and reply.
        {"exchange reply", [] { DecodeReplyValue(QStringLiteral(u"値")); },
         QStringLiteral(u"応答の値にBase64以外の文字があります。")},
        {"exchange request", [] { TServiceRequest().Block(QStringLiteral("host\r\nX"), QStringLiteral("1")); },
         QStringLiteral(u"接続先のサーバー名を要求に書けません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        testkit::ScriptedMessages messages;
        try {
            raiseInFrames(c.raise);
            ADD_FAILURE() << "nothing was raised";
        } catch (const fb::Error& e) {
            pcFbErrorReport(e, QStringLiteral("TEST"), headline, false);
        } catch (const std::exception& e) {
            pcShowErrorDetail(headline, platform::detailText(e));
        }
        ASSERT_EQ(messages.texts().size(), 1);
        const QString shown = messages.texts().front();
        EXPECT_TRUE(shown.startsWith(headline + QStringLiteral(u"\r\r[詳細情報]\r"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(kFrames + c.own)) << shown.toStdString();
        // What the program adds is the operator's: no statement, no class name, no English
        // sentence. Only the database engine's own message stands as the engine words it.
        const QString added = QString(shown).remove(QStringLiteral("lock conflict on no wait transaction"));
        static const QRegularExpression programWords(
            QStringLiteral(R"(SELECT|FROM|SP_[A-Z]|[A-Z][A-Za-z]*Error\b|::|[a-z]{2,} [a-z]{2,})"));
        EXPECT_FALSE(added.contains(programWords)) << shown.toStdString();
    }
    resetSystemDef();
}

} // namespace
