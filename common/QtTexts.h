#pragma once

// Qt's own texts in Japanese from the Qt installation's translations.

class QObject;
class QTranslator;

// Qt's own texts (the file dialog, the edit controls' context menus, the standard
// buttons) in Japanese, as every other text of the program is: the translations of the
// Qt installation. Null when they are not installed; Qt then keeps its English texts.
// The program installs the translator once at start.
QTranslator* loadJapaneseQtTexts(QObject* AParent);
