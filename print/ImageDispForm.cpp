// The preview window: set-up, layout, zoom, painting, paging, dragging, printing and leaving.

#include "print/ImageDispForm.h"

#include "common/EncodingDetection.h"
#include "common/TextFile.h"
#include "platform/MessageSink.h"
#include "print/FormFields.h"
#include "print/ImageOut.h"
#include "print/PageServices.h"
#include "print/PrintCanvas.h"
#include "print/PrintDataFile.h"
#include "print/PrintDevice.h"
#include "print/PrintDialogs.h"
#include "print/PrintEngine.h"
#include "print/PrintError.h"
#include "print/PrintErrorLog.h"
#include "print/PrintJob.h"
#include "print/PrinterObject.h"
#include "print/TextRoutines.h"
#include "print/Yohaku.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

#include <cmath>
#include <utility>

namespace {

// The preview window constructed last. Current() returns it, and the destructor clears it only
// while it still points at the window being destroyed.
TImageDispForm* g_form = nullptr;

// Writes one log line of the form "Tag:error text".
void logError(const QString& Tag, const std::exception& E)
{
    WritePrintErrorLog(QStringLiteral("%1:%2").arg(Tag, PrintErrorText(E)));
}

// Runs a handler; an error becomes its log line and the window stays.
template <class F>
void guarded(const QString& Tag, F&& Body)
{
    try {
        Body();
    } catch (const std::exception& e) {
        logError(Tag, e);
    } catch (...) {
        // An exception that is not a std::exception carries no text, so only the tag and "unknown
        // error" are logged.
        WritePrintErrorLog(Tag + QStringLiteral(":unknown error"));
    }
}

// Sends an error message with a single OK button to the platform message sink, tagged so the
// message can be traced to its caller.
void errorBox(const QString& Text, const QString& Tag)
{
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Error;
    r.text = Text;
    r.buttons = {platform::MbOk};
    r.tag = Tag;
    platform::messageSink().show(r);
}

// The tool-bar pictures, drawn here so that the window needs no picture files.
enum class Glyph {
    Close,
    Print,
    Setup,
    Margin,
    Fit,
    Full,
    ZoomIn,
    ZoomOut,
    First,
    Prev,
    Next,
    Last,
    PrintPage,
    Save,
    Open,
    Back
};

// Every picture is drawn with a 1.6 px dark pen on a transparent 20 by 20 pixmap, the same size
// speedButton gives its icons. The helper lambdas change pen and brush, and those settings stay in
// effect for the rest of the drawing.
QIcon glyphIcon(Glyph G)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(40, 40, 40), 1.6);
    p.setPen(pen);
    // Fills a triangle 7 px wide that spans y 4 to 16, with X as its left edge. Right points it
    // rightwards. For example, Next calls triangle(true, 7), which covers x 7 to 14.
    const auto triangle = [&p](bool Right, double X) {
        QPainterPath path;
        if (Right) {
            path.moveTo(X, 4);
            path.lineTo(X + 7, 10);
            path.lineTo(X, 16);
        } else {
            path.moveTo(X + 7, 4);
            path.lineTo(X, 10);
            path.lineTo(X + 7, 16);
        }
        path.closeSubpath();
        p.fillPath(path, QColor(30, 60, 140));
    };
    // A white sheet going in, a grey printer body, and a white sheet coming out at the bottom.
    // PrintPage and Setup draw their marks over this picture.
    const auto printer = [&p] {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 2, 10, 6));
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(2, 8, 16, 7));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 13, 10, 5));
    };
    // The lens circle spans 2 to 13 and has a thick handle towards the lower right. Every glass
    // gets the horizontal bar; Plus adds the vertical bar to make a plus sign.
    const auto glass = [&p](bool Plus) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2, 2, 11, 11));
        p.setPen(QPen(QColor(40, 40, 40), 2.4));
        p.drawLine(QPointF(11.5, 11.5), QPointF(17.5, 17.5));
        p.setPen(QPen(QColor(40, 40, 40), 1.4));
        p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
        if (Plus)
            p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
    };
    // Each Glyph value has its own case. First and Last mirror each other: First puts a bar at x 4
    // to 6 before a left triangle, and Last puts a right triangle at 6 to 13 before a bar at 14 to
    // 16.
    switch (G) {
    case Glyph::Close:
        p.setPen(QPen(QColor(170, 20, 20), 2.6));
        p.drawLine(QPointF(4, 4), QPointF(16, 16));
        p.drawLine(QPointF(16, 4), QPointF(4, 16));
        break;
    case Glyph::Print: printer(); break;
    case Glyph::PrintPage:
        printer();
        p.setPen(QColor(170, 20, 20));
        p.setFont(QFont(QStringLiteral("Sans"), 6, QFont::Bold));
        p.drawText(QRectF(5, 12, 10, 7), Qt::AlignCenter, QStringLiteral("1"));
        break;
    case Glyph::Setup:
        printer();
        p.setBrush(QColor(230, 180, 40));
        p.drawEllipse(QRectF(11, 10, 8, 8));
        break;
    case Glyph::Margin:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 2, 14, 16));
        p.setPen(QPen(QColor(30, 60, 140), 1, Qt::DashLine));
        p.drawRect(QRectF(6, 5, 8, 10));
        break;
    case Glyph::Fit:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 3, 10, 14));
        p.setPen(QPen(QColor(30, 60, 140), 1.4));
        p.drawLine(QPointF(1, 10), QPointF(4, 10));
        p.drawLine(QPointF(16, 10), QPointF(19, 10));
        break;
    case Glyph::Full:
        p.setFont(QFont(QStringLiteral("Sans"), 6, QFont::Bold));
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral(u"等倍"));
        break;
    case Glyph::ZoomIn: glass(true); break;
    case Glyph::ZoomOut: glass(false); break;
    case Glyph::First:
        p.fillRect(QRectF(4, 4, 2, 12), QColor(30, 60, 140));
        triangle(false, 7);
        break;
    case Glyph::Prev: triangle(false, 6); break;
    case Glyph::Next: triangle(true, 7); break;
    case Glyph::Last:
        triangle(true, 6);
        p.fillRect(QRectF(14, 4, 2, 12), QColor(30, 60, 140));
        break;
    case Glyph::Save:
        p.setBrush(QColor(30, 60, 140));
        p.drawRect(QRectF(3, 3, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 8, 5));
        break;
    case Glyph::Open:
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(QRectF(2, 6, 16, 11));
        break;
    case Glyph::Back: triangle(false, 4); break;
    }
    return QIcon(pm);
}

// The paint box: the printable area the interpreter draws the page on.
class TPaintBox : public QWidget {
public:
    TPaintBox(QWidget* Parent, TImageDispForm* Form) : QWidget(Parent), m_form(Form)
    {
        // With this attribute off, Qt fills in the background before each paint event, so any part
        // of the box the page drawing leaves untouched shows the background.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setToolTip(QStringLiteral("印刷可能範囲"));
    }
    // While this is false, paint events draw nothing at all.
    bool attached = true;

protected:
    // Painting is delegated to the form, which runs the interpreter on this widget's painter.
    void paintEvent(QPaintEvent*) override
    {
        if (!attached)
            return;
        QPainter p(this);
        m_form->ImagePaintBoxPaint(p);
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        // LeftOnly is true only when the left button is the sole button held. Pressing another
        // button together with it starts no drag.
        m_form->ImagePaintBoxMouseDown(E->position().toPoint().x(), E->position().toPoint().y(),
                                       E->buttons() == Qt::LeftButton);
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        m_form->ImagePaintBoxMouseMove(E->position().toPoint().x(), E->position().toPoint().y(),
                                       E->buttons() == Qt::LeftButton);
    }
    // Any button release ends a drag.
    void mouseReleaseEvent(QMouseEvent*) override { m_form->ImagePaintBoxMouseUp(); }

private:
    TImageDispForm* m_form;
};

// A flat, auto-raised button 26 px square, placed at x Left and y 2 inside the 30 px tool bar.
QToolButton* speedButton(QWidget* Bar, int Left, const QString& Hint, Glyph G)
{
    auto* b = new QToolButton(Bar);
    b->setGeometry(Left, 2, 26, 26);
    b->setAutoRaise(true);
    b->setToolTip(Hint);
    b->setIcon(glyphIcon(G));
    b->setIconSize(QSize(20, 20));
    return b;
}

// A sunken white label 24 px high. Auto-fill is needed for the white Window palette colour to
// actually be painted behind the text.
QLabel* whitePanel(QWidget* Bar, int Left, int Width, const QString& Text)
{
    auto* l = new QLabel(Text, Bar);
    l->setGeometry(Left, 3, Width, 24);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    l->setPalette(pal);
    return l;
}

// The paper's width and length in millimetres as it lies in the printer.
std::pair<int, int> paperMM()
{
    int w = 0;
    int l = 0;
    // When there is no VdbPrint, paper code 9 is passed to PaperSizeMM instead.
    PaperSizeMM(PrintEngine.VdbPrint ? PrintEngine.VdbPrint->GetPaperSize() : 9, w, l);
    return {w, l};
}

// The printable area in millimetres, as reported by NewPrintDevice().
QSizeF printableMM() { return NewPrintDevice()->PrintableSizeMM(); }

} // namespace

// QToolTip::setFont is application-wide, so this changes the font family of every tool tip. Only
// the family changes; the size stays as it was.
void InstallBigHintWindow()
{
    QFont f = QToolTip::font();
    f.setFamily(QStringLiteral("System"));
    QToolTip::setFont(f);
}

// Builds the tool bar with its buttons at fixed x positions, then the scroll area. The scroll area
// holds a content widget, which carries the white paper panel, which carries the paint box. Sizes
// are left to resizeEvent, showEvent and FormResize.
TImageDispForm::TImageDispForm(QWidget* Parent) : QDialog(Parent)
{
    g_form = this;
    setObjectName(QStringLiteral("ImageDispForm"));
    // A placeholder title; StartPreview replaces it with the document title.
    setWindowTitle(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("ＭＳ 明朝")));

    SpeedBar = new QWidget(this);
    SpeedBar->setFixedHeight(30);
    CloseButton = speedButton(SpeedBar, 6, QStringLiteral("プレビューを中止する。"), Glyph::Close);
    PrintButton = speedButton(SpeedBar, 34, QStringLiteral("印刷"), Glyph::Print);
    PrintSetupButton = speedButton(SpeedBar, 60, QStringLiteral("ﾌﾟﾘﾝﾀ設定"), Glyph::Setup);
    SB_MARGIN = speedButton(SpeedBar, 96, QStringLiteral("上余白・左余白を設定します"), Glyph::Margin);
    ZoomJustButton = speedButton(SpeedBar, 123, QStringLiteral("全体を表示する"), Glyph::Fit);
    SpeedButton3 = speedButton(SpeedBar, 150, QStringLiteral("１００％表示"), Glyph::Full);
    ZoomInButton = speedButton(SpeedBar, 176, QStringLiteral("拡大"), Glyph::ZoomIn);
    ZoomOutButton = speedButton(SpeedBar, 203, QStringLiteral("縮小"), Glyph::ZoomOut);
    DispZoom = whitePanel(SpeedBar, 230, 47, QStringLiteral("100%"));
    // Created with a glyph only to reuse speedButton's geometry. The icon is then cleared so that
    // the button shows the red text "Jmp".
    PgJump = speedButton(SpeedBar, 293, QStringLiteral("ﾍﾟｰｼﾞ指定"), Glyph::Full);
    PgJump->setIcon(QIcon());
    PgJump->setText(QStringLiteral("Jmp"));
    PgJump->setStyleSheet(QStringLiteral("QToolButton { color: red; }"));
    TopPage = speedButton(SpeedBar, 320, QStringLiteral("先頭ﾍﾟｰｼﾞ"), Glyph::First);
    PrevPage = speedButton(SpeedBar, 347, QStringLiteral("前ﾍﾟｰｼﾞ"), Glyph::Prev);
    NextPage = speedButton(SpeedBar, 374, QStringLiteral("次ﾍﾟｰｼﾞ"), Glyph::Next);
    LastPage = speedButton(SpeedBar, 401, QStringLiteral("最終ﾍﾟｰｼﾞ"), Glyph::Last);
    CurrentPage = speedButton(SpeedBar, 429, QStringLiteral("現在のページを印刷"), Glyph::PrintPage);
    WherePage = whitePanel(SpeedBar, 457, 90, QStringLiteral("1/1"));
    // The x positions here are provisional. StartPreview moves both paper buttons to sit just
    // right of WherePage.
    PrevPaper = speedButton(SpeedBar, 559, QString(), Glyph::Prev);
    PrevPaper->setIcon(QIcon());
    PrevPaper->setText(QStringLiteral("前の帳票"));
    PrevPaper->setFixedWidth(80);
    NextPaper = speedButton(SpeedBar, 642, QString(), Glyph::Next);
    NextPaper->setIcon(QIcon());
    NextPaper->setText(QStringLiteral("次の帳票"));
    NextPaper->setFixedWidth(80);
    ImageOut = speedButton(SpeedBar, 764, QString(), Glyph::Save);
    ImageOpen = speedButton(SpeedBar, 790, QString(), Glyph::Open);
    ImageOpenCancel = speedButton(SpeedBar, 816, QString(), Glyph::Back);
    // The image save, open and back buttons are hidden and disabled, although their click handlers
    // are still connected below.
    for (QToolButton* b : {ImageOut, ImageOpen, ImageOpenCancel}) {
        b->setVisible(false);
        b->setEnabled(false);
    }

    // Because the content widget is not resizable, it keeps the size FormResize gives it. Scroll
    // bars appear whenever the page is larger than the view.
    ImagePaintScrollBox = new QScrollArea(this);
    ImagePaintScrollBox->setWidgetResizable(false);
    ImagePaintScrollBox->setFrameStyle(QFrame::NoFrame);
    auto* content = new QWidget;
    ImagePaintScrollBox->setWidget(content);
    ImagePaintScrollBox->setBackgroundRole(QPalette::Dark);
    // The white sheet starts at 15, 5. FormResize keeps its y of 5 and only recentres its x and
    // size.
    PaperPanel = new QFrame(content);
    PaperPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    PaperPanel->setLineWidth(2);
    PaperPanel->setAutoFillBackground(true);
    QPalette pal = PaperPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    PaperPanel->setPalette(pal);
    PaperPanel->move(15, 5);
    ImagePaintBox = new TPaintBox(PaperPanel, this);

    connect(CloseButton, &QToolButton::clicked, this, [this] { CloseButtonClick(); });
    connect(PrintButton, &QToolButton::clicked, this, [this] { PrintButtonClick(); });
    connect(PrintSetupButton, &QToolButton::clicked, this, [this] { PrintSetupButtonClick(); });
    connect(SB_MARGIN, &QToolButton::clicked, this, [this] { SB_MARGINClick(); });
    connect(ZoomJustButton, &QToolButton::clicked, this, [this] { ZoomJustButtonClick(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(ZoomInButton, &QToolButton::clicked, this, [this] { ZoomInButtonClick(); });
    connect(ZoomOutButton, &QToolButton::clicked, this, [this] { ZoomOutButtonClick(); });
    connect(PgJump, &QToolButton::clicked, this, [this] { PgJumpClick(); });
    connect(TopPage, &QToolButton::clicked, this, [this] { Top_PageClick(); });
    connect(PrevPage, &QToolButton::clicked, this, [this] { DispPrev(); });
    connect(NextPage, &QToolButton::clicked, this, [this] { DispNext(); });
    connect(LastPage, &QToolButton::clicked, this, [this] { Bottom_PageClick(); });
    connect(CurrentPage, &QToolButton::clicked, this, [this] { CurrentPageClick(); });
    connect(PrevPaper, &QToolButton::clicked, this, [this] { PrevPaperClick(); });
    connect(NextPaper, &QToolButton::clicked, this, [this] { NextPaperClick(); });
    connect(ImageOut, &QToolButton::clicked, this, [this] { ImageSave_Click(); });
    connect(ImageOpen, &QToolButton::clicked, this, [this] { ImageOpen_Click(); });
    connect(ImageOpenCancel, &QToolButton::clicked, this, [this] { ImageOpenCancel_Click(); });
}

TImageDispForm::~TImageDispForm()
{
    if (g_form == this)
        g_form = nullptr;
}

TImageDispForm* TImageDispForm::Current() { return g_form; }

// The horizontal logical DPI is the one figure used for both axes throughout the window.
int TImageDispForm::PixelsPerInch() const { return logicalDpiX(); }

// The tool bar takes the top 30 px and the scroll area fills the rest. The page is laid out again
// only once FormCreate has run.
void TImageDispForm::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    SpeedBar->setGeometry(0, 0, width(), 30);
    ImagePaintScrollBox->setGeometry(0, 30, width(), height() - 30);
    if (m_setUp)
        FormResize();
}

// The set-up runs on the first show only, because FormCreate sets m_setUp. Geometry is set before
// it because fittingZoom measures the scroll area. FormShow reads the form's fields before
// FormCreate lays out the page.
void TImageDispForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (m_setUp)
        return;
    SpeedBar->setGeometry(0, 0, width(), 30);
    ImagePaintScrollBox->setGeometry(0, 30, width(), height() - 30);
    FormShow();
    FormCreate();
}

// Empties the per-page orientation list, so that a later FormCreate builds it afresh.
void TImageDispForm::closeEvent(QCloseEvent* Event)
{
    OrientationList.clear();
    QDialog::closeEvent(Event);
}

// Converts to pixels per tenth of a millimetre, since one inch is 254 tenths. For example, at 96
// dpi this gives about 0.378. The fields are read with no offset, and any error is only logged.
void TImageDispForm::FormShow()
{
    FXPixel = FYPixel = PixelsPerInch() / 254.0;
    guarded(QStringLiteral("PREVIEW.FormShow"), [&] { HensuuYomikomi(PrintEngine.FormFileName, 0, 0); });
}

void TImageDispForm::FormCreate()
{
    // This is set before the guarded body, so a failing set-up still lets later resizes lay out
    // the page.
    m_setUp = true;
    guarded(QStringLiteral("PREVIEW.FormCreate"), [&] {
        // This is the close code used when the window's own close box is used. With the paper
        // buttons hidden it is kPreviewNextForm; otherwise it is kPreviewStay.
        FCloseBool = PrevPaper->isHidden() ? kPreviewNextForm : kPreviewStay;
        // The zoom is in tenths, so 10 means 100%.
        PrintEngine.PreviewZoom = PrintDef.Zoom;
        DispZoom->setText(QStringLiteral("%1%").arg(PrintEngine.PreviewZoom * 10));
        SetTotalPages();
        FormResize();
        updateWherePage();
        // Whenever some zoom from 200% down to 50% fits the window, it replaces the definition's
        // zoom. A result of 0 keeps the definition's zoom.
        if (const int n = fittingZoom()) {
            PrintEngine.PreviewZoom = n;
            DispZoom->setText(QStringLiteral("%1%").arg(n * 10));
            FormResize();
        }
        // The margin dialog is made once and reused by SB_MARGINClick.
        if (!FYOHAKU)
            FYOHAKU = new Tfmyohaku(this);
        OrientationList.clear();
        // One orientation entry per data page is read from the data file, and the entry for the
        // current page is applied at once.
        GetOrientationList(PrintEngine.DataFileName, PrintDef.Orientation, OrientationList);
        ApplyPageOrientation();
    });
}

void TImageDispForm::updateWherePage()
{
    // Shows the page count as "current/total".
    WherePage->setText(QStringLiteral("%1/%2").arg(PrintEngine.PreviewPage).arg(PrintEngine.TotalPages));
}

// Returns the largest zoom, from 20 down to 5, at which the whole paper fits the scroll area, or 0
// if none does. The paper in millimetres becomes ppi * mm / 25.4 * n / 10 pixels, plus a 15 px
// side margin and the panel's top offset. For example, A4 at 96 dpi and n 10 needs 794 + 15 by
// 1123 + 5 px.
int TImageDispForm::fittingZoom() const
{
    auto [w, l] = paperMM();
    // Orientation 1 swaps the paper's width and length.
    if (PrinterOrientation() == 1)
        std::swap(w, l);
    const int ppi = PixelsPerInch();
    const QSize box = ImagePaintScrollBox->size();
    for (int n = 20; n >= 5; --n) {
        const int pw = RoundToInt(ppi * w / 25.4 * n * 0.1) + 15;
        const int ph = RoundToInt(ppi * l / 25.4 * n * 0.1) + PaperPanel->y();
        if (box.width() >= pw && box.height() >= ph)
            return n;
    }
    return 0;
}

// Sizes the paper panel, the paint box and the scroll extent for the current zoom. It also sets
// the engine's unprintable edges and drawing offsets.
void TImageDispForm::FormResize()
{
    guarded(QStringLiteral("PREVIEW.FormResize"), [&] {
        const double ppi = PixelsPerInch();
        const int z = PrintEngine.PreviewZoom;
        // Converts millimetres to screen pixels at the current zoom.
        const auto S = [&](double mm) { return mm / 25.4 * ppi * z * 0.1; };
        // The scroll bars return to the top left, so the new geometry starts from the origin.
        ImagePaintScrollBox->horizontalScrollBar()->setValue(0);
        ImagePaintScrollBox->verticalScrollBar()->setValue(0);
        auto [w, l] = paperMM();
        if (PrintEngine.VdbPrint)
            PrintEngine.VdbPrint->ResetUserPaperSize();
        const QSizeF printable = printableMM();
        const int pw = static_cast<int>(printable.width());
        const int ph = static_cast<int>(printable.height());
        int panelW = 0;
        int panelH = 0;
        // Paper modes 0 and 1 show the whole paper. Higher modes show only the printable area plus
        // 10 mm, and 2 px for the frame.
        if (PrintEngine.PaperMode < 2) {
            if (PrinterOrientation() == 1)
                std::swap(w, l);
            panelW = RoundToInt(S(w));
            panelH = RoundToInt(S(l));
        } else {
            panelW = RoundToInt(S(pw + 10)) + 2;
            panelH = RoundToInt(S(ph + 10)) + 2;
        }
        // Centres the panel in the window width less 15 px, never further left than 15. For
        // example, a width of 1000 and a panel of 794 give (1000 - 15 - 794) / 2 = 95.5, which
        // rounds to 96.
        const double left = (width() - 15 - panelW) / 2.0;
        const int panelLeft = left > 15 ? RoundToInt(left) : 15;
        PaperPanel->setGeometry(panelLeft, PaperPanel->y(), panelW, panelH);
        // The paint box is the printable area plus 2 px, centred inside the panel.
        const int boxW = RoundToInt(S(pw)) + 2;
        const int boxH = RoundToInt(S(ph)) + 2;
        ImagePaintBox->setGeometry(RoundToInt((panelW - boxW) / 2.0), RoundToInt((panelH - boxH) / 2.0), boxW, boxH);
        // The scroll extent covers the panel plus 15 px on the right and 5 px below.
        ImagePaintScrollBox->widget()->resize(PaperPanel->x() + panelW + 15, PaperPanel->y() + panelH + 5);
        // The unprintable edge is half of the paper minus the printable size, in tenths of a
        // millimetre. For example, 210 mm of paper with 200 mm printable gives 5 mm, which is 50.
        PrintEngine.UnprintableX = RoundToInt((w - pw) / 2.0) * 10;
        PrintEngine.UnprintableY = RoundToInt((l - ph) / 2.0) * 10;
        // The offsets are the margins less the unprintable edges.
        PrintEngine.OffsetX = PrintDef.LMARGIN - PrintEngine.UnprintableX;
        PrintEngine.OffsetY = PrintDef.TMARGIN - PrintEngine.UnprintableY;
        PrintEngine.EvenLeftOffset = PrintDef.ELMARGIN;
    });
}

void TImageDispForm::ZoomDisp()
{
    // Refreshes the zoom label, lays the page out again and repaints it.
    DispZoom->setText(QStringLiteral("%1%").arg(PrintEngine.PreviewZoom * 10));
    FormResize();
    repaintBox();
}

void TImageDispForm::ZoomInButtonClick()
{
    // Zoom steps are 10%, kept within 50% to 200% by this check and the one in ZoomOutButtonClick.
    if (PrintEngine.PreviewZoom >= 20)
        return;
    ++PrintEngine.PreviewZoom;
    ZoomDisp();
}

void TImageDispForm::ZoomOutButtonClick()
{
    if (PrintEngine.PreviewZoom <= 5)
        return;
    --PrintEngine.PreviewZoom;
    ZoomDisp();
}

void TImageDispForm::SpeedButton3Click()
{
    // The page is laid out again only when the zoom actually changes.
    const bool change = PrintEngine.PreviewZoom != 10;
    PrintEngine.PreviewZoom = 10;
    if (change)
        ZoomDisp();
}

void TImageDispForm::ZoomJustButtonClick()
{
    // When nothing fits, the zoom stays as it is.
    if (const int n = fittingZoom()) {
        PrintEngine.PreviewZoom = n;
        ZoomDisp();
    }
}

// This only schedules a repaint; the paint itself happens in ImagePaintBoxPaint.
void TImageDispForm::repaintBox() { ImagePaintBox->update(); }

void TImageDispForm::ImagePaintBoxPaint(QPainter& Painter)
{
    TPrintEngineState& E = PrintEngine;
    // PreviewBusy blocks re-entry. A paint that arrives while another is running, for example
    // while an error box is shown, returns at once.
    if (E.PreviewBusy || !m_paintAttached)
        return;
    E.PreviewBusy = true;
    TextFile formFile;
    TextFile dataFile;
    bool formOpen = false;
    try {
        // A form file is optional; the data file is required, and an error box reports when it is
        // missing.
        if (!E.FormFileName.isEmpty())
            formOpen = OpenPrintFile(formFile, E.FormFileName);
        if (E.DataFileName.isEmpty()) {
            errorBox(QStringLiteral("印刷ファイルの指定がありません。"), QStringLiteral("PREVIEW.ImageBoxPaint"));
        } else if (!PrintFileExists(E.DataFileName)) {
            errorBox(QStringLiteral("\"") + E.DataFileName + QStringLiteral("\"が見つかりません。"),
                     QStringLiteral("PREVIEW.ImageBoxPaint"));
        } else {
            OpenPrintFile(dataFile, E.DataFileName);
            TQPainterCanvas canvas(Painter, false);
            // A white background with a red dotted frame marks the printable area. The pen is then
            // set to solid black for the pages.
            canvas.SetBrush(0xFFFFFF, bsSolid);
            canvas.SetPen(TPrintPenSpec{0xFF0000, 0, psDot, false});
            // The frame runs to width - 1 and height - 1 so that its right and bottom edges stay
            // inside the widget.
            canvas.Rectangle(0, 0, ImagePaintBox->width() - 1, ImagePaintBox->height() - 1);
            canvas.SetPen(TPrintPenSpec{0, 1, psSolid, false});
            const int ppi = PixelsPerInch();
            const bool even = E.PreviewPage % 2 == 0;
            // The form page is drawn first and the data page over it. The data page takes its
            // field bank from its page number.
            if (formOpen && SkipToPage(formFile, E.PreviewPage, true))
                DrawPrintPage(QStringLiteral("FOM"), formFile, canvas, ppi, FXPixel, FYPixel, E.PreviewZoom, even, 0, 0,
                              0);
            dataFile.Reset();
            if (SkipToPage(dataFile, E.PreviewPage, false))
                DrawPrintPage(QStringLiteral("DAT"), dataFile, canvas, ppi, FXPixel, FYPixel, E.PreviewZoom, even,
                              FormBankOfPage(E.PreviewPage), 0, 0);
            dataFile.Close();
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("PREVIEW.ImageBoxPaint"), e);
    } catch (...) {
        WritePrintErrorLog(QStringLiteral("PREVIEW.ImageBoxPaint:unknown error"));
    }
    // The form file is closed and the busy flag cleared after the catch, so both happen whether or
    // not drawing failed.
    if (formOpen)
        formFile.Close();
    E.PreviewBusy = false;
}

// Reads the current page's 1-based entry, trimmed, falling back to the definition's orientation
// when the entry is not a number. The printer is changed and the page laid out again only when
// that value differs. Pages beyond the list keep the current orientation.
void TImageDispForm::ApplyPageOrientation()
{
    const int page = PrintEngine.PreviewPage;
    if (page > 0 && OrientationList.size() >= page) {
        const int o = FieldToInt(OrientationList.at(page - 1).trimmed(), PrintDef.Orientation);
        if (o != PrinterOrientation()) {
            SetPrinterOrientation(o);
            FormResize();
        }
    }
}

namespace {

// Keeps the page to print in step with the page shown, then applies its orientation and repaints.
void applyPage(TImageDispForm& F)
{
    PrintEngine.PrintPage = PrintEngine.PreviewPage;
    F.ApplyPageOrientation();
    F.ImagePaintBox->update();
}

} // namespace

void TImageDispForm::DispPrev()
{
    // This does nothing on a single-page document or on page 1, but the label is refreshed either
    // way.
    if (PrintEngine.TotalPages > 1 && PrintEngine.PreviewPage > 1) {
        NextPage->setEnabled(true);
        --PrintEngine.PreviewPage;
        applyPage(*this);
    }
    updateWherePage();
}

void TImageDispForm::DispNext()
{
    // This does nothing on a single-page document or on the last page.
    if (PrintEngine.TotalPages > 1 && PrintEngine.PreviewPage < PrintEngine.TotalPages) {
        PrevPage->setEnabled(true);
        ++PrintEngine.PreviewPage;
        applyPage(*this);
    }
    updateWherePage();
}

void TImageDispForm::Top_PageClick()
{
    PrintEngine.PreviewPage = 1;
    applyPage(*this);
    updateWherePage();
}

void TImageDispForm::Bottom_PageClick()
{
    // Jumps straight to the last page, with no bounds check.
    PrintEngine.PreviewPage = PrintEngine.TotalPages;
    applyPage(*this);
    updateWherePage();
}

void TImageDispForm::PgJumpClick()
{
    guarded(QStringLiteral("ImageDispForm.PgJumpClick"), [&] {
        const std::optional<QString> answer =
            printDialogs().InputText(QStringLiteral("ページ指定"),
                                     QStringLiteral("表示したいページ番号を入力してください"), QStringLiteral("1"));
        // A cancelled box answers its default, page 1; a text that is no number changes nothing.
        bool ok = true;
        // A reply that is not a number leaves ok false, so the page stays as it is.
        const int n = answer ? answer->trimmed().toInt(&ok) : 1;
        if (ok && n >= 1 && n <= PrintEngine.TotalPages) {
            PrintEngine.PreviewPage = n;
            PrintEngine.PrintPage = n;
            updateWherePage();
        }
        // The orientation is applied and the page repainted even when no jump took place.
        ApplyPageOrientation();
        repaintBox();
    });
}

void TImageDispForm::ImagePaintBoxMouseDown(int X, int Y, bool LeftOnly)
{
    // The press point is the drag anchor, in paint-box coordinates.
    FPX = X;
    FPY = Y;
    if (LeftOnly)
        ImagePaintBox->setCursor(Qt::SizeAllCursor);
}

void TImageDispForm::ImagePaintBoxMouseMove(int X, int Y, bool LeftOnly)
{
    if (!LeftOnly)
        return;
    QScrollBar* h = ImagePaintScrollBox->horizontalScrollBar();
    QScrollBar* v = ImagePaintScrollBox->verticalScrollBar();
    // The box moves with the scrolled content, so the anchor keeps working. Dragging 10 px left
    // scrolls 10 px right, which brings the press point back under the cursor. Negative values are
    // cut to 0.
    h->setValue(std::max(0, h->value() + FPX - X));
    v->setValue(std::max(0, v->value() + FPY - Y));
}

void TImageDispForm::ImagePaintBoxMouseUp()
{
    // Any button release clears the anchor and restores the cursor.
    FPX = FPY = 0;
    ImagePaintBox->unsetCursor();
}

void TImageDispForm::PrintButtonClick()
{
    // Saves the definition's file names, dialog flag, orientation and page, which the print job
    // borrows. The job prints the preview's files at 100% on the printer now chosen, always
    // showing the print dialog.
    const QString formFile = PrintDef.FormFile;
    const QString dataFile = PrintDef.DataFile;
    const bool showDlg = PrintDef.ShowDLG;
    const int orientation = PrinterOrientation();
    const int page = PrintEngine.PreviewPage;
    guarded(QStringLiteral("PREVIEW.印刷"), [&] {
        PrintDef.FormFile = PrintEngine.FormFileName;
        PrintDef.DataFile = PrintEngine.DataFileName;
        PrintDef.ShowDLG = true;
        PrintDef.Zoom = 10;
        PrintDef.PRINTERNUM = platform::printerObject().printerIndex();
        SetPaperRatios();
        StartPrintJob(&PrintDef);
    });
    // The page, files, dialog flag and orientation are put back whether or not the job failed, and
    // the preview is laid out again.
    PrintEngine.PreviewPage = page;
    PrintEngine.PrintPage = page;
    updateWherePage();
    PrintDef.FormFile = formFile;
    PrintDef.DataFile = dataFile;
    PrintDef.ShowDLG = showDlg;
    guarded(QStringLiteral("PREVIEW.印刷"), [&] { SetPrinterOrientation(orientation); });
    FormResize();
}

void TImageDispForm::CurrentPageClick()
{
    // Prints only the page on screen, in its current orientation, then puts the definition's file
    // names back.
    const QString formFile = PrintDef.FormFile;
    const QString dataFile = PrintDef.DataFile;
    guarded(QStringLiteral("PREVIEW.現在のページ"), [&] {
        PrintDef.FormFile = PrintEngine.FormFileName;
        PrintDef.DataFile = PrintEngine.DataFileName;
        PrintDef.Zoom = 10;
        PrintDef.PRINTERNUM = platform::printerObject().printerIndex();
        SetPaperRatios();
        PrintPageNo(&PrintDef, PrintEngine.PreviewPage, PrinterOrientation());
        PrintEngine.PrintPage = PrintEngine.PreviewPage;
    });
    PrintDef.FormFile = formFile;
    PrintDef.DataFile = dataFile;
    FormResize();
}

void TImageDispForm::PrintSetupButtonClick()
{
    guarded(QStringLiteral("PREVIEW.プリンタ設定"), [&] {
        // After page setup, the paper ratios are recomputed and the page is laid out and repainted
        // for the new paper.
        printDialogs().ExecutePageSetup();
        SetPaperRatios();
        FormResize();
        repaintBox();
    });
}

void TImageDispForm::SB_MARGINClick()
{
    guarded(QStringLiteral("PREVIEW.余白設定"), [&] {
        if (!FYOHAKU)
            FYOHAKU = new Tfmyohaku(this);
        FYOHAKU->SetTOPMargin(PrintDef.TMARGIN);
        FYOHAKU->SetLEFTMargin(PrintDef.LMARGIN);
        const auto samePaper = [] {
            return PrintEngine.VdbPrint && PrintEngine.VdbPrint->GetPaperSize() == PrintDef.PaperSize;
        };
        // The ratio group is shown only when the printer's paper size is the definition's. The
        // check runs again after the dialog, and a ratio of 0 is stored as 1000.
        if (samePaper()) {
            FYOHAKU->GroupBox3->show();
            FYOHAKU->SetClientHeight(320);
            FYOHAKU->SetTATEHOSEI(PrintDef.V_RATIO);
            FYOHAKU->SetYOKOHOSEI(PrintDef.H_RATIO);
        } else {
            FYOHAKU->GroupBox3->hide();
            FYOHAKU->SetClientHeight(220);
        }
        if (FYOHAKU->exec() == QDialog::Accepted) {
            PrintDef.TMARGIN = FYOHAKU->TOPMargin();
            PrintDef.LMARGIN = FYOHAKU->LEFTMargin();
            if (samePaper()) {
                PrintDef.V_RATIO = FYOHAKU->TATEHOSEI() == 0 ? 1000 : FYOHAKU->TATEHOSEI();
                PrintDef.H_RATIO = FYOHAKU->YOKOHOSEI() == 0 ? 1000 : FYOHAKU->YOKOHOSEI();
            }
        }
    });
    // This second guarded block runs even when the dialog part failed, so the ratios and layout
    // always refresh.
    guarded(QStringLiteral("PREVIEW.余白設定"), [&] {
        SetPaperRatios();
        FormResize();
        repaintBox();
    });
}

void TImageDispForm::CloseButtonClick()
{
    // StartPreview returns this close code, which tells the caller whether to stay, go to the
    // previous form or go to the next.
    FCloseBool = kPreviewStay;
    close();
}

void TImageDispForm::PrevPaperClick()
{
    FCloseBool = kPreviewPrevForm;
    close();
}

void TImageDispForm::NextPaperClick()
{
    FCloseBool = kPreviewNextForm;
    close();
}

namespace {

// The preview's settings of the definition it is opened with.
void copyPreviewSettings(const TTarvelloDEF& D, TTarvelloDEF& P)
{
    P.FormFile = D.FormFile;
    P.DataFile = D.DataFile;
    P.Title = D.Title;
    P.DocTitlet = D.DocTitlet;
    P.PRINTERNUM = D.PRINTERNUM;
    P.PaperSize = D.PaperSize;
    P.OutPutPaper = D.OutPutPaper;
    P.PaperName = D.PaperName;
    P.Orientation = D.Orientation;
    P.TMARGIN = D.TMARGIN;
    P.LMARGIN = D.LMARGIN;
    P.ELMARGIN = D.ELMARGIN;
    P.THOSEI = D.THOSEI;
    P.LHOSEI = D.LHOSEI;
    P.FORM_THOSEI = D.FORM_THOSEI;
    P.FORM_LHOSEI = D.FORM_LHOSEI;
    P.NETCOLOR1 = D.NETCOLOR1;
    P.NETCOLOR2 = D.NETCOLOR2;
    P.UserColor1 = D.UserColor1;
    P.UserColor2 = D.UserColor2;
    P.FORMPRINT = D.FORMPRINT;
    P.ShowDLG = D.ShowDLG;
    P.Zoom = D.Zoom;
    P.ModeSw = D.ModeSw;
    P.PaperLength = D.PaperLength;
    P.PaperWidth = D.PaperWidth;
    P.Scale = D.Scale;
    P.Copies = D.Copies;
    P.PrintQuality = D.PrintQuality;
    P.Color = D.Color;
    P.Duplex = D.Duplex;
    P.Collate = D.Collate;
    P.YResolution = D.YResolution;
}

std::unique_ptr<TImageDispForm> createPreviewForm()
{
    // Makes up to six attempts. Failures 1 to 5 are logged with their attempt number, and the
    // sixth is raised again. An error that is not a std::exception is not caught here.
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<TImageDispForm>();
        } catch (const std::exception& e) {
            if (attempt >= 6)
                throw;
            WritePrintErrorLog(
                QStringLiteral("%1:%2(%3)").arg(QStringLiteral("PREVIEW.CreateForm"), PrintErrorText(e)).arg(attempt));
        }
    }
}

} // namespace

// Returns 0 when the engine is not ready, Def is null, there is no VdbPrint, a file is missing, or
// an error occurs. Otherwise it returns the close code the window left in FCloseBool.
int StartPreview(TTarvelloDEF* Def)
{
    TPrintEngineState& E = PrintEngine;
    if (!PrintEngineReadyNow() || !Def || !E.VdbPrint)
        return 0;
    std::unique_ptr<TImageDispForm> form;
    try {
        E.FormFileName = Def->FormFile;
        E.DataFileName = Def->DataFile;
        // When Def is PrintDef itself, no copying is needed.
        if (Def != &PrintDef)
            copyPreviewSettings(*Def, PrintDef);
        E.PrintPage = 1;
        E.RatioV = 0;
        E.RatioH = 0;
        if (!PrintFileExists(E.DataFileName)) {
            errorBox(QStringLiteral("<") + E.DataFileName + QStringLiteral("> が見つかりません。"),
                     QStringLiteral("PREVIEW.開始"));
            return 0;
        }
        // A blank form name means no form; a name that is given must exist.
        if (!E.FormFileName.trimmed().isEmpty() && !PrintFileExists(E.FormFileName)) {
            errorBox(QStringLiteral("<") + E.FormFileName + QStringLiteral("> が見つかりません。"),
                     QStringLiteral("PREVIEW.開始"));
            return 0;
        }
        if (E.FormFileName.trimmed().isEmpty())
            E.FormFileName.clear();
        platform::printerObject().setPrinterIndex(Def->PRINTERNUM);
        // Copies outside 1 to 99 become 1, and a zoom outside 5 to 20 becomes 10.
        if (PrintDef.Copies <= 0 || PrintDef.Copies >= 100)
            PrintDef.Copies = 1;
        if (PrintDef.Zoom < 5 || PrintDef.Zoom > 20)
            PrintDef.Zoom = 10;
        // A definition with paper size 0 is looked up by name, length and width, with code 9
        // passed as the fallback.
        if (PrintDef.PaperSize == 0)
            PrintDef.PaperSize =
                E.VdbPrint->GetPaperNumber(PrintDef.PaperName, PrintDef.PaperLength, PrintDef.PaperWidth, 9);
        InstallBigHintWindow();
        form = createPreviewForm();
        form->setWindowTitle(LeftWhole(PrintDef.Title, 64));
        // If either paper button is allowed, both are shown, and each one is enabled by its own
        // flag.
        if (Def->PrevPaperButton || Def->NextPaperButton) {
            form->PrevPaper->show();
            form->NextPaper->show();
            form->PrevPaper->setEnabled(Def->PrevPaperButton);
            form->NextPaper->setEnabled(Def->NextPaperButton);
        } else {
            form->PrevPaper->hide();
            form->NextPaper->hide();
        }
        form->CurrentPage->setVisible(PrintDef.CurrentPage);
        // The paper buttons go 20 px right of WherePage, with the second 82 px further on, which
        // is its 80 px width plus a 2 px gap.
        const int right = form->WherePage->x() + form->WherePage->width();
        form->PrevPaper->move(right + 20, form->PrevPaper->y());
        form->NextPaper->move(right + 102, form->NextPaper->y());
        // An output paper, when set, is used in place of the definition's paper size.
        E.VdbPrint->SetPaperSize(PrintDef.OutPutPaper != 0 ? PrintDef.OutPutPaper : PrintDef.PaperSize);
        SetPrinterOrientation(PrintDef.Orientation);
        E.VdbPrint->SetDevMode(*Def);
        SetPaperRatios();
        // Maximised; also where no window manager acts on that state, the window takes the
        // screen's work area.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            form->setGeometry(screen->availableGeometry());
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
        // exec is modal. Resetting the window afterwards destroys it, which also clears Current().
        form->exec();
        const int result = form->FCloseBool;
        form.reset();
        return result;
    } catch (const std::exception& e) {
        logError(QStringLiteral("PREVIEW.開始"), e);
    } catch (...) {
        WritePrintErrorLog(QStringLiteral("PREVIEW.開始:unknown error"));
    }
    return 0;
}
