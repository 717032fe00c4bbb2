#pragma once

#include <QColor>
#include <QStringList>

#include <array>

class QWidget;

// The platform's colour dialog as the screens use it: a starting colour, and the sixteen
// custom colours in the platform's text form, lines "ColorA=" to "ColorP=" with the
// colour's six hexadecimal digits ($BBGGRR, blue first, as the settings keep colours).
class TColorDialog {
public:
    int Color = 0; // $BBGGRR
    QStringList CustomColors;

    // Shows the dialog modally over AOwner. On OK Color is the chosen colour (true); the
    // custom colours are read back either way.
    bool Execute(QWidget* AOwner);

    static QColor fnColorOf(int ATColor);
    static int fnTColorOf(const QColor& AColor);
    // The sixteen colours of the text form; a line that is missing or no colour is white.
    static std::array<QColor, 16> fnCustomColors(const QStringList& ALines);
    static QStringList fnCustomColorsText(const std::array<QColor, 16>& AColors);
};
