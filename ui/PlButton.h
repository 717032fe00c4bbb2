#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QShortcut;
class TxPlButton;

// The push button of the system's screens: it paints itself (a vertical gradient or a
// plain colour, an optional bitmap or icon, up to two caption lines, a raised, flat,
// etched, bumped or rounded frame) and clicks like a standard button, except that
// Enter clicks only the focused button (there is no default button) and Escape clicks
// a button marked `Cancel`.

enum class TxPlButtonStyle { bsNormal, bsFlat, bsFlatNoFrame, bsRoundRect, bsRoundRectNoFrame };
enum class TxPlBtnFrameType { bffFlat, bffEtched, bffBump };
enum class TxPlBtnAlignment { taCenter, taLeft, taRight, taEven };

// One caption line of a button.
class TxPlBtnCaption {
public:
    explicit TxPlBtnCaption(TxPlButton* AButton) : FplBtn(AButton) {}

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    TxPlBtnAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TxPlBtnAlignment AValue);
    int Left() const { return FLeft; }
    void SetLeft(int AValue);
    int Right() const { return FRight; }
    void SetRight(int AValue);
    void Assign(const TxPlBtnCaption& ASource);

private:
    void Refresh();
    TxPlButton* FplBtn;
    QString FCaption;
    TxPlBtnAlignment FAlignment = TxPlBtnAlignment::taCenter;
    int FLeft = 0;
    int FRight = 0;
};

// A picture as the button accepts it: a bitmap or an icon; anything else is dropped.
struct TxPlBtnGraphic {
    enum class Kind { None, Bitmap, Icon, Other };
    Kind kind = Kind::None;
    QPixmap pixmap;

    static TxPlBtnGraphic bitmap(const QPixmap& p) { return {Kind::Bitmap, p}; }
    static TxPlBtnGraphic icon(const QPixmap& p) { return {Kind::Icon, p}; }
    // A picture file: BMP files are bitmaps, ICO files icons, other formats are "other".
    static TxPlBtnGraphic fromFile(const QString& AFileName);
    bool isEmpty() const { return kind == Kind::None || pixmap.isNull(); }
};

// The button's picture and where it goes.
class TxPlBtnImage {
public:
    explicit TxPlBtnImage(TxPlButton* AButton) : FplBtn(AButton) {}

    const TxPlBtnGraphic& Picture() const { return FPicture; }
    // Keeps a bitmap or an icon; any other kind of picture clears the graphic.
    void SetPicture(const TxPlBtnGraphic& AValue);
    int Left() const { return FLeft; }
    void SetLeft(int AValue); // also turns HorzCenter off
    int Top() const { return FTop; }
    void SetTop(int AValue); // also turns VertCenter off
    bool TransParent() const { return FTransParent; }
    void SetTransParent(bool AValue);
    bool VertCenter() const { return FVertCenter; }
    void SetVertCenter(bool AValue);
    bool HorzCenter() const { return FHorzCenter; }
    void SetHorzCenter(bool AValue);
    void Assign(const TxPlBtnImage& ASource);

private:
    friend class TxPlButton;
    void Refresh();
    TxPlButton* FplBtn;
    TxPlBtnGraphic FPicture;
    int FLeft = 10;
    int FTop = 0;
    bool FTransParent = false;
    bool FVertCenter = true;
    bool FHorzCenter = false;
    bool FVisible = true;
};

class TxPlButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TxPlButton(QWidget* AParent = nullptr);
    ~TxPlButton() override;

    TxPlButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TxPlButtonStyle AValue);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool AValue);
    bool Gradation() const { return FGradation; }
    void SetGradation(bool AValue);
    QColor GradBeginColor() const { return FGradBeginColor; }
    void SetGradBeginColor(const QColor& AValue);
    QColor GradEndColor() const { return FGradEndColor; }
    void SetGradEndColor(const QColor& AValue);
    bool HasFocus() const { return FHasFocus; }
    void SetHasFocus(bool AValue);
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int AValue) { FModalResult = AValue; }
    // The handler of a click that can be refused (an OK that checks a consent or a
    // password). It runs on every click before the modal result is applied, and the
    // result is applied only when it returns true, so a refusal never closes the dialog
    // with the button's result, whatever the handler forgets to take back.
    void SetClickCheck(std::function<bool()> AOnClick) { FClickCheck = std::move(AOnClick); }
    bool HasClickCheck() const { return static_cast<bool>(FClickCheck); }
    TxPlBtnImage* Image() { return FImage.get(); }
    TxPlBtnCaption* CaptionA() { return FCaptionA.get(); }
    TxPlBtnCaption* CaptionB() { return FCaptionB.get(); }
    const TxPlBtnCaption* CaptionA() const { return FCaptionA.get(); }
    const TxPlBtnCaption* CaptionB() const { return FCaptionB.get(); }
    void SetCaptionA(const TxPlBtnCaption& AValue) { FCaptionA->Assign(AValue); }
    void SetCaptionB(const TxPlBtnCaption& AValue) { FCaptionB->Assign(AValue); }
    int CaptionLineSpace() const { return FCaptionLineSpace; }
    void SetCaptionLineSpace(int AValue);
    int CaptionTop() const { return FCaptionTop; }
    void SetCaptionTop(int AValue); // also turns CaptionVertCenter off
    bool CaptionVertCenter() const { return FCaptionVertCenter; }
    void SetCaptionVertCenter(bool AValue);
    TxPlBtnFrameType FlatFrameType() const { return FFlatFrameType; }
    void SetFlatFrameType(TxPlBtnFrameType AValue);
    int RoundDiameter() const { return FRoundDiameter; }
    void SetRoundDiameter(int AValue);
    // The plain fill colour (used without Gradation) and whether it follows the parent.
    QColor Color() const;
    void SetColor(const QColor& AValue);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool AValue);

    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, QPoint Pos)> OnMouseEnter;
    std::function<void(QObject* Sender)> OnMouseLeave;
    std::function<void(QObject* Sender)> OnEnter;
    std::function<void(QObject* Sender)> OnExit;

    // The window region of the round styles (empty for the others).
    QRegion ButtonRegion() const { return mask(); }

    // The arithmetic of the painting, exposed for the layout rules.
    struct CaptionTops {
        int a;
        int b;
        int storedTop;
    };
    static CaptionTops ComputeCaptionTops(int AHeight, int AHeightA, int AHeightB, bool AHasA, bool AHasB,
                                          int ALineSpace, bool AVertCenter, int ACaptionTop);
    // The left x of each character of an evenly spread caption.
    static std::vector<int> EvenSpread(const std::vector<int>& ACharWidths, int AStartX, int AAvailable);
    static QColor GradationRowColor(const QColor& ABegin, const QColor& AEnd, int AY, int AHeight);

    QSize sizeHint() const override { return {75, 26}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    bool event(QEvent*) override;

private:
    friend class TxPlBtnCaption;
    friend class TxPlBtnImage;
    void ClickHandler();
    void PlainClick();
    void UpdateRegion();
    bool MousePressed() const { return isDown(); }
    void DrawButton(QPainter& p);
    void DrawGradation(QPainter& p);
    void DrawImage(QPainter& p);
    void DrawCaption(QPainter& p, TxPlBtnCaption& ACaption, int ATop);
    void DrawFrame(QPainter& p);
    void DrawFocus(QPainter& p);

    TxPlButtonStyle FButtonStyle = TxPlButtonStyle::bsNormal;
    bool FCancel = false;
    std::unique_ptr<TxPlBtnCaption> FCaptionA;
    std::unique_ptr<TxPlBtnCaption> FCaptionB;
    int FCaptionLineSpace = 4;
    int FCaptionTop = 0;
    bool FCaptionVertCenter = true;
    TxPlBtnFrameType FFlatFrameType = TxPlBtnFrameType::bffFlat;
    bool FGradation = true;
    QColor FGradBeginColor = QColor(0xFF, 0xFF, 0xFF);
    QColor FGradEndColor = QColor(0xC0, 0xC0, 0xC0);
    bool FHasFocus = true;
    int FModalResult = 0;
    std::function<bool()> FClickCheck;
    std::unique_ptr<TxPlBtnImage> FImage;
    int FRoundDiameter = 10;
    QColor FColor;
    bool FParentColor = false;
    QRect BtnRect;
    bool fgParent = false;
    bool FPlainClick = false;
    QShortcut* FCancelShortcut = nullptr;
};

// Sets the visible caption of a button: line A of a TxPlButton, the text of any other.
void SetButtonCaption(QAbstractButton* AButton, const QString& ACaption);
QString ButtonCaption(const QAbstractButton* AButton);
