// Qt's own texts in Japanese from the Qt installation's translations.
#include "common/QtTexts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* loadJapaneseQtTexts(QObject* AParent)
{
    auto* translator = new QTranslator(AParent);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return translator;
    delete translator;
    return nullptr;
}
