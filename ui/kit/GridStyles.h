#pragma once

// The grids' shared styles and the system colours.

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

class QStyleOptionViewItem;

// Colours as the settings carry them: $BBGGRR, or a system colour ($FF000000 plus the
// index of the platform's colour, as clWindowText = $FF000008).
namespace tcolor {
inline constexpr int clBlack = 0x000000;
inline constexpr int clWhite = 0xFFFFFF;
inline constexpr int clRed = 0x0000FF;
inline constexpr int clGreen = 0x008000;
inline constexpr int clSystemColor = static_cast<int>(0xFF000000u);
inline constexpr int clWindowFrame = clSystemColor | 6;
inline constexpr int clWindowText = clSystemColor | 8;
inline constexpr int clHighlight = clSystemColor | 13;
inline constexpr int clHighlightText = clSystemColor | 14;
inline constexpr int clBtnFace = clSystemColor | 15;
inline constexpr int clGrayText = clSystemColor | 17;
inline constexpr int cl3DLight = clSystemColor | 22;
inline constexpr int clInfoBk = clSystemColor | 24;
inline constexpr int clGradientInactiveCaption = clSystemColor | 28;
} // namespace tcolor

// The colour of a $BBGGRR value, or of a system colour: the application's palette for
// the colours it has (window text, highlight, 3-D light, info background, grey text, ...),
// the platform's classic value for those it has not (the inactive caption's gradient).
QColor fnColorFromTColor(int AColor);

// One shared grid style: the colours and font that a cell, row or header takes. Each
// value counts only when it is assigned; a view draws unassigned values its own way. The
// text colour is TextColor when assigned, else the font's colour when a font is assigned.
struct TcxStyle {
    QString Name;
    std::optional<int> Color; // background
    std::optional<int> TextColor;
    std::optional<QFont> Font;
    int FontColor = tcolor::clWindowText;

    QColor backColor() const; // invalid when not assigned
    QColor textColor() const; // invalid when neither a text colour nor a font is assigned
    // The style as an item's Qt::BackgroundRole, ForegroundRole and FontRole; an invalid
    // variant for the others and for what is not assigned.
    QVariant data(int ARole) const;
    // Puts what the style assigns into a cell's drawing options.
    void applyTo(QStyleOptionViewItem& AOption) const;
};

// The style repository of the shared grids (cxStyleRepository1): title rows, detail rows,
// totals, selection, disabled cells. The operator's font and colours replace some of these
// after log-on.
class TGridStyleRepository {
public:
    TGridStyleRepository();

    TcxStyle cxStyleTitle;    // column and band headers
    TcxStyle cxStyleTitleTop; // header gradient start
    TcxStyle cxStyleTitleEnd; // header gradient end
    TcxStyle cxStyleMeisai;   // detail rows
    TcxStyle cxStyleMeisaiOdd;
    TcxStyle cxStyleMeisaiEven;
    TcxStyle cxStyleGokei;      // total rows
    TcxStyle cxStyleSelect;     // selection
    TcxStyle cxStyleLine;       // lines
    TcxStyle cxStyleHason;      // damaged data
    TcxStyle cxStyleKinsi;      // forbidden cells
    TcxStyle cxStyleKinsiCell;  // forbidden cell background
    TcxStyle cxStyleInactive;   // inactive selection
    TcxStyle cxStyleTouka;      // transparent marker
    TcxStyle cxStyleTitleRow;   // row headers
    TcxStyle cxStyleKinsiFrame; // frame of forbidden cells

    // Every style, in the order above.
    std::array<TcxStyle*, 16> styles();

    // The font of the styles that assign one: "Segoe UI" (or the family standing in for
    // it), 12 pixels high, no style, in the window-text colour.
    static QFont defaultFont();
};
