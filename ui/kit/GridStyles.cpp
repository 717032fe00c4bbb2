// The grids' shared styles and the system colours.
#include "ui/kit/GridStyles.h"

#include "print/JapaneseFonts.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStyleOptionViewItem>

QColor fnColorFromTColor(int AColor)
{
    // A value without all of clSystemColor's bits is read as $BBGGRR. For example, 0xFBDDB9 gives
    // red 0xB9, green 0xDD and blue 0xFB; the masks drop any high byte.
    if ((AColor & tcolor::clSystemColor) != tcolor::clSystemColor) {
        const unsigned c = static_cast<unsigned>(AColor);
        return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>((c >> 16) & 0xFF));
    }
    // Without a QGuiApplication, a default-constructed palette is used, so system colours still
    // resolve.
    const QPalette pal = qGuiApp ? QGuiApplication::palette() : QPalette();
    switch (AColor) {
    case tcolor::clWindowFrame: return pal.color(QPalette::Shadow);
    case tcolor::clWindowText: return pal.color(QPalette::Active, QPalette::Text);
    case tcolor::clHighlight: return pal.color(QPalette::Active, QPalette::Highlight);
    case tcolor::clHighlightText: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case tcolor::clBtnFace: return pal.color(QPalette::Button);
    case tcolor::clGrayText: return pal.color(QPalette::Disabled, QPalette::Text);
    case tcolor::cl3DLight: return pal.color(QPalette::Midlight);
    case tcolor::clInfoBk: return pal.color(QPalette::ToolTipBase);
    case tcolor::clGradientInactiveCaption: return QColor(215, 228, 242); // no palette role carries it
    // Any system index not listed above takes the palette's window colour.
    default: return pal.color(QPalette::Window);
    }
}

// An unset Color gives an invalid QColor, which data() and applyTo() treat as "not assigned".
QColor TcxStyle::backColor() const { return Color ? fnColorFromTColor(*Color) : QColor(); }

// TextColor takes precedence. FontColor counts only while a font is assigned, so a style without
// either has no text colour.
QColor TcxStyle::textColor() const
{
    if (TextColor)
        return fnColorFromTColor(*TextColor);
    if (Font)
        return fnColorFromTColor(FontColor);
    return {};
}

QVariant TcxStyle::data(int ARole) const
{
    switch (ARole) {
    // The view gets a background only when Color is set; otherwise it gets an empty variant and
    // draws its own.
    case Qt::BackgroundRole: return Color ? QVariant(backColor()) : QVariant();
    case Qt::ForegroundRole: {
        const QColor c = textColor();
        // An invalid colour becomes an empty variant, leaving the foreground to the view.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole: return Font ? QVariant(*Font) : QVariant();
    default: return {};
    }
}

void TcxStyle::applyTo(QStyleOptionViewItem& AOption) const
{
    // The background colour converts to a solid brush for the cell.
    if (Color)
        AOption.backgroundBrush = backColor();
    const QColor text = textColor();
    if (text.isValid()) {
        // HighlightedText is set too, so a selected cell keeps the style's text colour instead of
        // the palette's selection text.
        AOption.palette.setColor(QPalette::Text, text);
        AOption.palette.setColor(QPalette::HighlightedText, text);
    }
    if (Font)
        AOption.font = *Font;
}

// The size is set in pixels, not points; SetStylesFont later switches to a point size when it is
// given a positive size.
QFont TGridStyleRepository::defaultFont()
{
    QFont f;
    f.setFamilies(jpfont::familiesFor(QStringLiteral("Segoe UI")));
    f.setPixelSize(12);
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

namespace {

// Builds one style: the name is Latin-1, and a true font flag attaches defaultFont(). FontColor
// defaults to window text and matters only when a font is assigned.
TcxStyle style(const char* name, std::optional<int> color, std::optional<int> textColor, bool font,
               int fontColor = tcolor::clWindowText)
{
    TcxStyle s;
    s.Name = QString::fromLatin1(name);
    s.Color = color;
    s.TextColor = textColor;
    if (font)
        s.Font = TGridStyleRepository::defaultFont();
    s.FontColor = fontColor;
    return s;
}

} // namespace

// Hex literals here are $BBGGRR: cxStyleSelect's 0x0080FF has red 0xFF, green 0x80 and blue 0x00.
// Only the four title and detail styles get a font; cxStyleTitleEnd has no TextColor, so its text
// takes clHighlightText through FontColor.
TGridStyleRepository::TGridStyleRepository()
    : cxStyleTitle(style("cxStyleTitle", 0xFBDDB9, tcolor::clWindowText, true)),
      cxStyleTitleTop(style("cxStyleTitleTop", tcolor::clWhite, tcolor::clWindowText, true)),
      cxStyleTitleEnd(style("cxStyleTitleEnd", tcolor::cl3DLight, std::nullopt, true, tcolor::clHighlightText)),
      cxStyleMeisai(style("cxStyleMeisai", tcolor::clWhite, std::nullopt, true)),
      cxStyleMeisaiOdd(style("cxStyleMeisaiOdd", tcolor::clWhite, tcolor::clBlack, false)),
      cxStyleMeisaiEven(style("cxStyleMeisaiEven", tcolor::clInfoBk, tcolor::clBlack, false)),
      cxStyleGokei(style("cxStyleGokei", 0xD1ECFE, tcolor::clBlack, false)),
      cxStyleSelect(style("cxStyleSelect", 0x0080FF, tcolor::clWhite, false)),
      cxStyleLine(style("cxStyleLine", tcolor::clWindowFrame, tcolor::clWindowFrame, false)),
      cxStyleHason(style("cxStyleHason", tcolor::clRed, tcolor::clBlack, false)),
      cxStyleKinsi(style("cxStyleKinsi", std::nullopt, tcolor::clGrayText, false)),
      cxStyleKinsiCell(style("cxStyleKinsiCell", tcolor::cl3DLight, std::nullopt, false)),
      cxStyleInactive(style("cxStyleInactive", tcolor::clGradientInactiveCaption, std::nullopt, false)),
      cxStyleTouka(style("cxStyleTouka", tcolor::clGreen, std::nullopt, false)),
      cxStyleTitleRow(style("cxStyleTitleRow", 0xFFFBF7, std::nullopt, false)),
      cxStyleKinsiFrame(style("cxStyleKinsiFrame", tcolor::clGrayText, std::nullopt, false))
{
}

std::array<TcxStyle*, 16> TGridStyleRepository::styles()
{
    // The order and the array size of 16 must track the members; SetStylesFont and SetStyleColor
    // reach the styles only through this list.
    return {&cxStyleTitle,     &cxStyleTitleTop,   &cxStyleTitleEnd, &cxStyleMeisai,
            &cxStyleMeisaiOdd, &cxStyleMeisaiEven, &cxStyleGokei,    &cxStyleSelect,
            &cxStyleLine,      &cxStyleHason,      &cxStyleKinsi,    &cxStyleKinsiCell,
            &cxStyleInactive,  &cxStyleTouka,      &cxStyleTitleRow, &cxStyleKinsiFrame};
}
