// A failure met deep in a reading reaches the operator's screen with the frames it gathered
// on the way up, in his words, whatever its kind: the screen's Japanese headline, then the
// frames and the failure's own text.
#include "app/XmlWriter.h"
#include "common/FbErrorReport.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "platform/Error.h"
#include "platform/firebird/Error.h"

#include "testkit/ScriptedMessages.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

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
    }
    resetSystemDef();
}

} // namespace
