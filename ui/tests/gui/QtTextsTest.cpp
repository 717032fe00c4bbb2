#include "common/QtTexts.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

// The file dialog of the output page and the edit menus speak Japanese like the rest of
// the program.
TEST(QtTextsTest, QtsOwnTextsAreJapanese)
{
    QTranslator* translator = loadJapaneseQtTexts(nullptr);
    ASSERT_NE(translator, nullptr) << "Qt's Japanese translations are not installed (qt6-translations-l10n)";
    QCoreApplication::installTranslator(translator);
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    QCoreApplication::removeTranslator(translator);
    delete translator;

    EXPECT_NE(lookIn, QStringLiteral("Look in:"));
    EXPECT_EQ(cancel, QStringLiteral(u"キャンセル"));
    EXPECT_TRUE(paste.contains(QStringLiteral(u"貼り付け"))) << paste.toStdString();
}
