/*
 * Paints and drives the custom push button. The caption and image helpers hold per-part settings
 * and ask their owning button to repaint when a value changes. paintEvent runs DrawButton, which
 * fills the background with a gradient or a plain colour, draws the picture, places the two
 * caption lines with ComputeCaptionTops, and then draws the frame and the focus mark over that
 * content. Each click goes through ClickHandler, connected in the constructor. It consults the
 * optional click check before writing the button's modal result to its window. The static layout
 * helpers are pure arithmetic and can be tested on their own.
 */
#include "ui/PlButton.h"

#include "ui/FormModalResult.h"

#include <QApplication>
#include <QEnterEvent>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QShortcut>
#include <QStyle>

namespace {

// The desktop colours the button draws with (the classic three-dimensional set).
const QColor kBtnFace(0xF0, 0xF0, 0xF0);
const QColor kBtnHighlight(0xFF, 0xFF, 0xFF);
const QColor k3DLight(0xE3, 0xE3, 0xE3);
const QColor kBtnShadow(0xA0, 0xA0, 0xA0);
const QColor k3DDkShadow(0x69, 0x69, 0x69);
const QColor kGrayText(0x6D, 0x6D, 0x6D);

// Integer division that truncates toward zero, as the drawing arithmetic expects.
int divT(int a, int b) { return a / b; }

// One-pixel lines of a rectangle's edge: left and top in one colour, right and bottom
// in another; an invalid colour leaves that side out.
void drawEdgeRing(QPainter& p, const QRect& r, const QColor& lt, const QColor& rb)
{
    // An empty or inverted rectangle draws nothing. QRect's right() and bottom() are the last
    // pixels inside the rectangle, so each line stays within it.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    if (lt.isValid()) {
        p.setPen(lt);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    }
    if (rb.isValid()) {
        p.setPen(rb);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
}

enum EdgeKind { EdgeRaised, EdgeEtched, EdgeBump, EdgeBumpFlat };

// The two-pixel edges of the desktop: an outer and an inner ring.
void drawEdge(QPainter& p, const QRect& rect, EdgeKind kind)
{
    const QRect outer = rect;
    // The inner ring sits one pixel inside the outer one on every side, so together the two rings
    // form a two-pixel edge and never overlap.
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    switch (kind) {
    case EdgeRaised:
        drawEdgeRing(p, outer, k3DLight, k3DDkShadow);
        drawEdgeRing(p, inner, kBtnHighlight, kBtnShadow);
        break;
    case EdgeEtched:
        drawEdgeRing(p, outer, kBtnShadow, kBtnHighlight);
        drawEdgeRing(p, inner, kBtnHighlight, kBtnShadow);
        break;
    case EdgeBump:
        drawEdgeRing(p, outer, k3DLight, k3DDkShadow);
        drawEdgeRing(p, inner, k3DDkShadow, k3DLight);
        break;
    case EdgeBumpFlat:
        drawEdgeRing(p, outer, kBtnShadow, kBtnShadow);
        drawEdgeRing(p, inner, kBtnFace, kBtnFace);
        break;
    }
}

QPixmap transparentCopy(const QPixmap& source)
{
    // The transparent colour of a bitmap is its bottom-left pixel.
    QImage img = source.toImage();
    // A picture that cannot be turned into an image is returned unchanged, so no pixel is read
    // from it.
    if (img.isNull())
        return source;
    const QRgb key = img.pixel(0, img.height() - 1);
    QPixmap out = source;
    out.setMask(QBitmap::fromImage(img.createMaskFromColor(key, Qt::MaskInColor)));
    return out;
}

} // namespace

// ---------------------------------------------------------------- TxPlBtnCaption

void TxPlBtnCaption::Refresh()
{
    // A helper with no owning button only stores its value. update() schedules a repaint rather
    // than painting at once.
    if (FplBtn)
        FplBtn->update();
}

void TxPlBtnCaption::SetCaption(const QString& AValue)
{
    // Setting the same value returns early, so nothing is repainted.
    if (FCaption == AValue)
        return;
    FCaption = AValue;
    Refresh();
}

void TxPlBtnCaption::SetAlignment(TxPlBtnAlignment AValue)
{
    if (FAlignment == AValue)
        return;
    FAlignment = AValue;
    Refresh();
}

void TxPlBtnCaption::SetLeft(int AValue)
{
    if (FLeft == AValue)
        return;
    FLeft = AValue;
    Refresh();
}

void TxPlBtnCaption::SetRight(int AValue)
{
    if (FRight == AValue)
        return;
    FRight = AValue;
    Refresh();
}

void TxPlBtnCaption::Assign(const TxPlBtnCaption& ASource)
{
    // Assign copies all four fields and repaints once, even when nothing changed.
    FAlignment = ASource.FAlignment;
    FCaption = ASource.FCaption;
    FLeft = ASource.FLeft;
    FRight = ASource.FRight;
    Refresh();
}

// ---------------------------------------------------------------- TxPlBtnImage

TxPlBtnGraphic TxPlBtnGraphic::fromFile(const QString& AFileName)
{
    QImageReader reader(AFileName);
    const QByteArray format = reader.format().toLower();
    // The format is read before the image is decoded. A failed read gives an empty graphic
    // (Kind::None). A PNG file, for example, gives Kind::Other, which SetPicture then drops.
    QPixmap pix = QPixmap::fromImage(reader.read());
    if (pix.isNull())
        return {};
    if (format == "bmp")
        return bitmap(pix);
    if (format == "ico")
        return icon(pix);
    return {Kind::Other, pix};
}

void TxPlBtnImage::Refresh()
{
    if (FplBtn)
        FplBtn->update();
}

void TxPlBtnImage::SetPicture(const TxPlBtnGraphic& AValue)
{
    // Only bitmaps and icons are stored. Other and None clear the picture without a repaint, so
    // the old picture stays on screen until the next paint.
    if (AValue.kind == TxPlBtnGraphic::Kind::Bitmap || AValue.kind == TxPlBtnGraphic::Kind::Icon) {
        FPicture = AValue;
        Refresh();
    } else {
        FPicture = {};
    }
}

void TxPlBtnImage::SetLeft(int AValue)
{
    // An explicit position turns centring off. Otherwise DrawImage would overwrite FLeft on the
    // next paint.
    FLeft = AValue;
    FHorzCenter = false;
    Refresh();
}

void TxPlBtnImage::SetTop(int AValue)
{
    FTop = AValue;
    FVertCenter = false;
    Refresh();
}

void TxPlBtnImage::SetTransParent(bool AValue)
{
    FTransParent = AValue;
    Refresh();
}

void TxPlBtnImage::SetVertCenter(bool AValue)
{
    // Turning centring off does not repaint. The last centred position stays in FTop or FLeft,
    // because DrawImage writes it there.
    FVertCenter = AValue;
    if (AValue)
        Refresh();
}

void TxPlBtnImage::SetHorzCenter(bool AValue)
{
    FHorzCenter = AValue;
    if (AValue)
        Refresh();
}

void TxPlBtnImage::Assign(const TxPlBtnImage& ASource)
{
    FPicture = ASource.FPicture;
    FLeft = ASource.FLeft;
    FTop = ASource.FTop;
    FTransParent = ASource.FTransParent;
    FVertCenter = ASource.FVertCenter;
    FHorzCenter = ASource.FHorzCenter;
    FVisible = ASource.FVisible;
    Refresh();
}

// ---------------------------------------------------------------- TxPlButton

TxPlButton::TxPlButton(QWidget* AParent)
    : QAbstractButton(AParent), FCaptionA(std::make_unique<TxPlBtnCaption>(this)),
      FCaptionB(std::make_unique<TxPlBtnCaption>(this)), FImage(std::make_unique<TxPlBtnImage>(this)), FColor(kBtnFace)
{
    resize(75, 26);
    setFocusPolicy(Qt::StrongFocus);
    // Hover tracking makes the button repaint as the mouse moves over it and away again.
    setAttribute(Qt::WA_Hover);
    // The first connection: the form's modal result is set before any click handler runs.
    connect(this, &QAbstractButton::clicked, this, &TxPlButton::ClickHandler);
    // A button built with a parent takes its object name as caption A at once. One built without a
    // parent does this on its first ParentChange (see event), and fgParent keeps it to a single
    // time.
    if (AParent) {
        fgParent = true;
        FCaptionA->SetCaption(objectName());
    }
}

TxPlButton::~TxPlButton() = default;

void TxPlButton::SetButtonStyle(TxPlButtonStyle AValue)
{
    if (FButtonStyle == AValue)
        return;
    FButtonStyle = AValue;
    UpdateRegion();
    update();
}

void TxPlButton::SetCancel(bool AValue)
{
    FCancel = AValue;
    // The shortcut is created once. Window context lets Escape fire while any widget of the
    // button's window has the focus. The lambda clicks only when FHasFocus is set, so a Cancel
    // button with HasFocus off ignores Escape.
    if (AValue && !FCancelShortcut) {
        // Escape anywhere in the window clicks the cancel button.
        FCancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        FCancelShortcut->setContext(Qt::WindowShortcut);
        connect(FCancelShortcut, &QShortcut::activated, this, [this] {
            if (FHasFocus)
                click();
        });
    } else if (!AValue && FCancelShortcut) {
        // Clearing Cancel deletes the shortcut, which also ends its connection.
        delete FCancelShortcut;
        FCancelShortcut = nullptr;
    }
}

void TxPlButton::SetGradation(bool AValue)
{
    FGradation = AValue;
    // Gradation turns ParentColor off, and turning Gradation off again does not restore it.
    if (AValue)
        FParentColor = false;
    update();
}

void TxPlButton::SetGradBeginColor(const QColor& AValue)
{
    if (FGradBeginColor == AValue)
        return;
    FGradBeginColor = AValue;
    update();
}

void TxPlButton::SetGradEndColor(const QColor& AValue)
{
    if (FGradEndColor == AValue)
        return;
    FGradEndColor = AValue;
    update();
}

void TxPlButton::SetHasFocus(bool AValue)
{
    // FHasFocus also gates the focus mark, the full Enter click, Escape, the one-pixel press
    // offset and the disabled emboss.
    if (FHasFocus == AValue)
        return;
    FHasFocus = AValue;
    // Without it the button is still reached by Tab but never takes the focus by a click.
    setFocusPolicy(AValue ? Qt::StrongFocus : Qt::TabFocus);
    update();
}

void TxPlButton::SetCaptionLineSpace(int AValue)
{
    if (FCaptionLineSpace == AValue)
        return;
    FCaptionLineSpace = AValue;
    update();
}

void TxPlButton::SetCaptionTop(int AValue)
{
    FCaptionTop = AValue;
    FCaptionVertCenter = false;
    update();
}

void TxPlButton::SetCaptionVertCenter(bool AValue)
{
    // While vertical centring is on, DrawButton writes the computed top into FCaptionTop. Turning
    // centring off therefore keeps the last centred top and does not repaint.
    FCaptionVertCenter = AValue;
    if (AValue)
        update();
}

void TxPlButton::SetFlatFrameType(TxPlBtnFrameType AValue)
{
    if (FFlatFrameType == AValue)
        return;
    FFlatFrameType = AValue;
    update();
}

void TxPlButton::SetRoundDiameter(int AValue)
{
    // There is no early return, so the mask is rebuilt even for an equal value.
    FRoundDiameter = AValue;
    UpdateRegion();
    update();
}

QColor TxPlButton::Color() const
{
    // The parent's background colour is read on every call, so the fill follows palette changes
    // (changeEvent repaints on PaletteChange only in this mode). Without a parent, FColor is used.
    if (FParentColor && parentWidget())
        return parentWidget()->palette().color(parentWidget()->backgroundRole());
    return FColor;
}

void TxPlButton::SetColor(const QColor& AValue)
{
    FColor = AValue;
    // An explicit colour stops the fill from following the parent.
    FParentColor = false;
    update();
}

void TxPlButton::SetParentColor(bool AValue)
{
    FParentColor = AValue;
    update();
}

void TxPlButton::UpdateRegion()
{
    // The round styles mask the widget to a rounded rectangle one pixel larger than the widget.
    // Corners outside it are neither painted nor reached by the mouse. The default diameter of 10
    // gives a corner radius of 5.
    if (FButtonStyle == TxPlButtonStyle::bsRoundRect || FButtonStyle == TxPlButtonStyle::bsRoundRectNoFrame) {
        QPainterPath path;
        const qreal r = FRoundDiameter / 2.0;
        path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), r, r);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }
}

void TxPlButton::ClickHandler()
{
    // The check may delete the button, for example by closing its window. QPointer detects this,
    // and the handler then returns without touching the destroyed object.
    if (FClickCheck) {
        const QPointer<TxPlButton> self(this);
        const bool accepted = FClickCheck();
        if (!self)
            return;
        // A refused click only repaints and leaves the window's modal result untouched.
        if (!accepted) {
            update();
            return;
        }
    }
    // PlainClick sets FPlainClick only around its own synchronous click(), so the clicked handlers
    // run but no modal result is written.
    if (!FPlainClick)
        SetFormModalResult(window(), FModalResult);
    update();
}

void TxPlButton::PlainClick()
{
    FPlainClick = true;
    click();
    FPlainClick = false;
}

void TxPlButton::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Only Shift, Ctrl and Alt count. The keypad flag of the numeric Enter key is masked out,
        // so both Enter keys behave alike. Shift+Enter, or Enter on a button with HasFocus off,
        // takes the plain path.
        const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::NoModifier && FHasFocus)
            click(); // the focused button's own Enter: a full click
        else
            PlainClick(); // the click handler only, the form's modal result untouched
        e->accept();
        return;
    }
    if (key == Qt::Key_Space || key == Qt::Key_Select) {
        // Space is not one of this button's keys.
        QWidget::keyPressEvent(e);
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void TxPlButton::keyReleaseEvent(QKeyEvent* e)
{
    // The press already clicked, so the release only repaints.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        update();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Select) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    QAbstractButton::keyReleaseEvent(e);
}

void TxPlButton::mousePressEvent(QMouseEvent* e)
{
    QAbstractButton::mousePressEvent(e);
    update();
}

void TxPlButton::focusInEvent(QFocusEvent* e)
{
    QAbstractButton::focusInEvent(e);
    // The focus callbacks and the repaint happen only when HasFocus is on.
    if (!FHasFocus)
        return;
    if (OnEnter)
        OnEnter(this);
    update();
}

void TxPlButton::focusOutEvent(QFocusEvent* e)
{
    QAbstractButton::focusOutEvent(e);
    if (!FHasFocus)
        return;
    if (OnExit)
        OnExit(this);
    update();
}

void TxPlButton::enterEvent(QEnterEvent* e)
{
    QAbstractButton::enterEvent(e);
    // The mouse-enter callback always receives NoModifier, whatever keys are held.
    if (OnMouseEnter)
        OnMouseEnter(this, Qt::NoModifier, e->position().toPoint());
    update();
}

void TxPlButton::leaveEvent(QEvent* e)
{
    QAbstractButton::leaveEvent(e);
    if (OnMouseLeave)
        OnMouseLeave(this);
    update();
}

void TxPlButton::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    // The mask depends on the size, so it is rebuilt on every resize.
    UpdateRegion();
    update();
}

void TxPlButton::changeEvent(QEvent* e)
{
    QAbstractButton::changeEvent(e);
    // A palette change matters only while the fill follows the parent.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange ||
        (e->type() == QEvent::PaletteChange && FParentColor))
        update();
}

bool TxPlButton::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange && !fgParent && parentWidget()) {
        fgParent = true;
        FCaptionA->SetCaption(objectName());
    }
    return QAbstractButton::event(e);
}

// ---------------------------------------------------------------- painting

TxPlButton::CaptionTops TxPlButton::ComputeCaptionTops(int AHeight, int AHeightA, int AHeightB, bool AHasA, bool AHasB,
                                                       int ALineSpace, bool AVertCenter, int ACaptionTop)
{
    CaptionTops t{0, 0, ACaptionTop};
    if (AVertCenter) {
        // Take height 26, font height 16 and line space 4. With both lines, a = (26-32-4)/2 = -5
        // and b = -5+16+4 = 15. With line A only, a = (26-16)/2+1 = 6. With line B only, b and
        // storedTop = (26-16)/2 = 5. A negative top is kept, and the caption then starts above the
        // button.
        t.a = AHasB ? divT(AHeight - 2 * AHeightA - ALineSpace, 2) : divT(AHeight - AHeightA, 2) + 1;
        t.storedTop = t.a;
        if (AHasA) {
            t.b = t.a + AHeightA + ALineSpace;
        } else {
            t.b = divT(AHeight - AHeightB, 2);
            t.storedTop = t.b;
        }
    } else {
        t.a = ACaptionTop;
        // Without centring, line B goes one line plus the line space below A, or takes A's place
        // when A is empty.
        t.b = AHasA ? ACaptionTop + AHeightA + ALineSpace : ACaptionTop;
    }
    return t;
}

std::vector<int> TxPlButton::EvenSpread(const std::vector<int>& ACharWidths, int AStartX, int AAvailable)
{
    std::vector<int> xs;
    const int n = static_cast<int>(ACharWidths.size());
    if (n == 0)
        return xs;
    int t = 0;
    for (int w : ACharWidths)
        t += w;
    // For widths {10,10,10} starting at 2 with 40 available: gap (40-30)/2 = 5, rest 0, giving x
    // 2, 17 and 32. With 41 available, rest 1 adds a pixel to the first gap: 2, 18, 33. With 27
    // available, gap -1 and rest -1 (the remainder takes the dividend's sign): 2, 10, 19, so the
    // characters overlap.
    const int gap = n > 1 ? (AAvailable - t) / (n - 1) : 0;
    int rest = n > 1 ? (AAvailable - t) % (n - 1) : 0;
    int x = AStartX;
    for (int i = 0; i < n; ++i) {
        xs.push_back(x);
        x += ACharWidths[static_cast<std::size_t>(i)] + gap;
        if (rest > 0) {
            ++x;
            --rest;
        } else if (rest < 0) {
            --x;
            ++rest;
        }
    }
    return xs;
}

QColor TxPlButton::GradationRowColor(const QColor& ABegin, const QColor& AEnd, int AY, int AHeight)
{
    // A height of 1 or less gives the begin colour and avoids a division by zero.
    if (AHeight <= 1)
        return ABegin;
    // With begin 255, end 192 and height 26, row 0 gives 255 and row 25 gives 192. Row 12 gives
    // 255 + (12*-63)/25 = 255 - 30 = 225.
    auto channel = [&](int b, int e) { return b + divT(AY * (e - b), AHeight - 1); };
    return QColor(channel(ABegin.red(), AEnd.red()), channel(ABegin.green(), AEnd.green()),
                  channel(ABegin.blue(), AEnd.blue()));
}

void TxPlButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawButton(p);
}

void TxPlButton::DrawButton(QPainter& p)
{
    // BtnRect is set again before the frame, which draws around the whole widget.
    BtnRect = rect();
    if (FGradation)
        DrawGradation(p);
    else
        p.fillRect(BtnRect, Color());
    DrawImage(p);

    p.setFont(font());
    const QFontMetrics fm(font());
    const bool hasA = !FCaptionA->Caption().isEmpty();
    const bool hasB = !FCaptionB->Caption().isEmpty();
    const CaptionTops tops = ComputeCaptionTops(height(), fm.height(), fm.height(), hasA, hasB, FCaptionLineSpace,
                                                FCaptionVertCenter, FCaptionTop);
    // The centred top is written back, so CaptionTop reports where the lines were actually drawn.
    if (FCaptionVertCenter)
        FCaptionTop = tops.storedTop;
    DrawCaption(p, *FCaptionA, tops.a);
    DrawCaption(p, *FCaptionB, tops.b);

    BtnRect = rect();
    DrawFrame(p);
    // The focus mark needs both real keyboard focus and HasFocus.
    if (hasFocus() && FHasFocus)
        DrawFocus(p);
}

void TxPlButton::DrawGradation(QPainter& p)
{
    for (int y = 0; y < height(); ++y) {
        p.setPen(GradationRowColor(FGradBeginColor, FGradEndColor, y, height()));
        p.drawLine(0, y, width(), y);
    }
}

void TxPlButton::DrawImage(QPainter& p)
{
    TxPlBtnImage& img = *FImage;
    if (img.FPicture.isEmpty() || !img.FVisible)
        return;
    const QPixmap& pix = img.FPicture.pixmap;
    if (img.FVertCenter)
        img.FTop = divT(height() - pix.height(), 2);
    if (img.FHorzCenter)
        img.FLeft = divT(width() - pix.width(), 2);
    // A pressed button shifts its content one pixel right and down, but only with HasFocus on.
    const int d = (MousePressed() && FHasFocus) ? 1 : 0;
    // A transparent bitmap is drawn without the press offset and without the disabled look.
    if (img.FPicture.kind == TxPlBtnGraphic::Kind::Bitmap && img.FTransParent) {
        p.drawPixmap(img.FLeft, img.FTop, transparentCopy(pix));
        return;
    }
    // The generated disabled look is used only with HasFocus on. Otherwise the disabled picture is
    // drawn normally.
    if (!isEnabled() && FHasFocus) {
        const QPixmap disabled = style()->generatedIconPixmap(QIcon::Disabled, pix, nullptr);
        p.drawPixmap(img.FLeft + d, img.FTop + d, disabled);
    } else {
        p.drawPixmap(img.FLeft + d, img.FTop + d, pix);
    }
}

void TxPlButton::DrawCaption(QPainter& p, TxPlBtnCaption& ACaption, int ATop)
{
    const QString text = ACaption.Caption();
    if (text.isEmpty())
        return;
    const QFontMetrics fm(p.font());
    TxPlBtnAlignment align = ACaption.Alignment();
    // A single character cannot be spread, so it is centred instead.
    if (align == TxPlBtnAlignment::taEven && text.size() == 1)
        align = TxPlBtnAlignment::taCenter;

    const int d = (MousePressed() && FHasFocus) ? 1 : 0;
    const int y = ATop + d;
    // Each piece of text with the x of its left edge.
    std::vector<std::pair<int, QString>> pieces;
    switch (align) {
    case TxPlBtnAlignment::taCenter:
        // With width 75 and a text advance of 30, the text starts at 37 - 15 = 22, plus the press
        // offset.
        pieces.emplace_back(divT(width(), 2) - divT(fm.horizontalAdvance(text), 2) + d, text);
        break;
    case TxPlBtnAlignment::taLeft: pieces.emplace_back(ACaption.Left() + 2 + d, text); break;
    case TxPlBtnAlignment::taRight:
        pieces.emplace_back(width() - ACaption.Right() - 2 - fm.horizontalAdvance(text) + d, text);
        break;
    case TxPlBtnAlignment::taEven: {
        std::vector<int> widths;
        QStringList chars;
        for (int i = 0; i < text.size(); ++i) {
            // A surrogate pair stays together as one character, so it is measured and spread as a
            // single glyph.
            const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
            chars << text.mid(i, len);
            widths.push_back(fm.horizontalAdvance(chars.last()));
            i += len - 1;
        }
        // The usable width is the inner width less both margins and two pixels of padding on each
        // side. It matches the start at Left()+2.
        const int available = width() - ACaption.Right() - ACaption.Left() - 4;
        const auto xs = EvenSpread(widths, ACaption.Left() + 2, available);
        for (std::size_t i = 0; i < xs.size(); ++i)
            pieces.emplace_back(xs[i] + d, chars.at(static_cast<int>(i)));
        break;
    }
    }

    const int baseline = y + fm.ascent();
    // A disabled button with HasFocus on is embossed. A disabled button without it gets flat grey
    // text.
    if (!isEnabled() && FHasFocus) {
        // Embossed: a light copy one pixel right and down under a shadow copy.
        p.setPen(kBtnHighlight);
        for (const auto& [x, s] : pieces)
            p.drawText(x + 1, baseline + 1, s);
        p.setPen(kBtnShadow);
        for (const auto& [x, s] : pieces)
            p.drawText(x, baseline, s);
    } else {
        p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : kGrayText);
        for (const auto& [x, s] : pieces)
            p.drawText(x, baseline, s);
    }
}

void TxPlButton::DrawFrame(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    switch (FButtonStyle) {
    case TxPlButtonStyle::bsNormal:
        // A pressed normal button shows two flat rings, the outer one #A0A0A0 and the inner one
        // #808080, in place of the raised edge.
        if (MousePressed()) {
            drawEdgeRing(p, BtnRect, kBtnShadow, kBtnShadow);
            const QColor grey(0x80, 0x80, 0x80);
            drawEdgeRing(p, BtnRect.adjusted(1, 1, -1, -1), grey, grey);
        } else {
            drawEdge(p, BtnRect, EdgeRaised);
        }
        break;
    case TxPlButtonStyle::bsFlat:
        switch (FFlatFrameType) {
        case TxPlBtnFrameType::bffFlat: drawEdge(p, BtnRect, EdgeBumpFlat); break;
        case TxPlBtnFrameType::bffEtched: drawEdge(p, BtnRect, EdgeEtched); break;
        case TxPlBtnFrameType::bffBump: drawEdge(p, BtnRect, EdgeBump); break;
        }
        break;
    case TxPlButtonStyle::bsRoundRect: {
        p.setPen(QPen(QColor(117, 117, 117), 1));
        const qreal r = FRoundDiameter / 2.0;
        // The half-pixel offset puts the one-pixel pen on pixel centres, so the outline stays
        // sharp.
        p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), r, r);
        break;
    }
    case TxPlButtonStyle::bsFlatNoFrame:
    case TxPlButtonStyle::bsRoundRectNoFrame: break;
    }
}

void TxPlButton::DrawFocus(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // The round styles get a dotted ring 2.5 pixels in, with a radius one less than the frame's. A
    // diameter of 10 gives a radius of 4.
    if (FButtonStyle == TxPlButtonStyle::bsRoundRect || FButtonStyle == TxPlButtonStyle::bsRoundRectNoFrame) {
        QPen pen(QColor(0x20, 0x20, 0x20), 1, Qt::DotLine);
        p.setPen(pen);
        const qreal r = (FRoundDiameter - 2) / 2.0;
        p.drawRoundedRect(QRectF(2.5, 2.5, width() - 5, height() - 5), r, r);
        return;
    }
    // The square mark is inset 3 pixels. It grows by one for the bump frame and shrinks by one for
    // the etched frame. The final -1 keeps the pen's outline inside r.
    QRect r = BtnRect.adjusted(3, 3, -3, -3);
    if (FButtonStyle == TxPlButtonStyle::bsFlat && FFlatFrameType == TxPlBtnFrameType::bffBump)
        r.adjust(0, 0, 1, 1);
    else if (FButtonStyle == TxPlButtonStyle::bsFlat && FFlatFrameType == TxPlBtnFrameType::bffEtched)
        r.adjust(0, 0, -1, -1);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------- captions of any button

void SetButtonCaption(QAbstractButton* AButton, const QString& ACaption)
{
    if (!AButton)
        return;
    // A TxPlButton paints only its caption lines and never reads text(), so its caption goes to
    // line A.
    if (auto* pl = qobject_cast<TxPlButton*>(AButton))
        pl->CaptionA()->SetCaption(ACaption);
    else
        AButton->setText(ACaption);
}

QString ButtonCaption(const QAbstractButton* AButton)
{
    // A null button gives an empty caption.
    if (!AButton)
        return {};
    if (auto* pl = qobject_cast<const TxPlButton*>(AButton))
        return pl->CaptionA()->Caption();
    return AButton->text();
}
