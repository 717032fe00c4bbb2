// Without the screens' defaults nobody is asked: a folder question and the password prompt
// answer as cancelled and a message is written out, answered as closed; with them the
// program's plain dialogs answer.
#include "ui/kit/ScreenDefaults.h"

#include "data/InputDlgSeams.h"
#include "platform/FolderChooser.h"
#include "platform/MessageSink.h"
#include "ui/kit/DialogFolderChooser.h"
#include "ui/kit/DialogMessageSink.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenDefaultsTest, WithoutTheScreensNobodyIsAsked)
{
    platform::setMessageSink(nullptr);
    platform::setPlainMessageSink(nullptr);
    platform::setPlainFolderChooser(nullptr);
    setPlainInputDlg({});
    installInputDlgSeams({});

    EXPECT_EQ(platform::folderChooser().chooseFolder(QStringLiteral("t"), QString(), QString()), std::nullopt);
    EXPECT_EQ(platform::folderChooser().chooseComputer(QStringLiteral("t"), QStringLiteral("pc")), std::nullopt);
    EXPECT_FALSE(newInputDlgBox()->ShowModal());
    platform::MessageRequest question;
    question.kind = platform::MessageKind::Confirmation;
    question.text = QStringLiteral(u"続けますか？");
    question.buttons = {platform::MbYes, platform::MbNo};
    question.escapeResult = platform::MbNo;
    EXPECT_EQ(platform::messageSink().show(question), platform::MbNo);
    EXPECT_EQ(dynamic_cast<DialogMessageSink*>(&platform::messageSink()), nullptr);

    installScreenDefaults();
    EXPECT_NE(dynamic_cast<DialogMessageSink*>(&platform::messageSink()), nullptr);
    EXPECT_NE(dynamic_cast<DialogFolderChooser*>(&platform::folderChooser()), nullptr);
}

} // namespace
