// The base form's sizing: the pixel adjustment, the size table, the scaling to the
// operator's font, and the size and place kept per operator in FORMRSIZE.
#include "ui/BaseForm.h"

#include "common/AccInf.h"
#include "common/FbErrorReport.h"
#include "common/QueryFactory.h"
#include "common/RtlErrors.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "ui/MainForm.h"
#include "ui/PlButton.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

namespace {

// Controls that hold other controls placed by the screen: their children are components
// of the form too. Any other control is one component, whatever it is made of.
bool isContainer(const QWidget* w)
{
    // QWidget and QFrame match by exact type, so their subclasses (a QLabel is a QFrame) count as
    // single components. Group boxes, stacks, tabs and splitters match together with their
    // subclasses.
    const QMetaObject* mo = w->metaObject();
    return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QSplitter*>(w);
}

// Lists the form's components depth-first in child order, each parent before its children, leaving
// out top-level windows and children named qt_. A scroll area's content and each tab page are
// added explicitly. Each control's index in this list is its key in the size table, so recording
// and scaling must see the same list.
void collect(const QWidget* AParent, QList<QWidget*>& AOut)
{
    for (QObject* o : AParent->children()) {
        if (!o->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        AOut << w;
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->widget()) {
                AOut << area->widget();
                collect(area->widget(), AOut);
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                AOut << tabs->widget(i);
                collect(tabs->widget(i), AOut);
            }
        } else if (isContainer(w)) {
            collect(w, AOut);
        }
    }
}

// Whether the layout of the control's parent places it (then the layout scales it).
bool laidOut(const QWidget* w)
{
    // A control without a parent, or whose parent has no layout, counts as not laid out and is
    // moved by hand.
    const QWidget* p = w->parentWidget();
    return p && p->layout() && p->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

// a x b / c rounded, halves away from zero (the platform's scaling of coordinates).
int mulDiv(int a, int b, int c)
{
    // Example: mulDiv(5, 3, 2) gives 15 / 2 = 7 remainder 1; since 2 x 1 >= 2 the result is 8.
    // mulDiv(-5, 3, 2) gives -7 remainder -1, which rounds away from zero to -8. The 64-bit
    // product cannot overflow before the division; a result outside int raises.
    const long long n = static_cast<long long>(a) * b;
    long long q = n / c;
    if (2 * std::llabs(n % c) >= std::llabs(c))
        q += (n < 0) != (c < 0) ? -1 : 1;
    return rtl::checkedNarrow<int>(q, "scaled coordinate");
}

// The pixel adjustment's panels: "Align" "alLeft" and "Anchors" naming all four sides
// are the properties a screen gives such a panel.
bool alignedLeft(const QWidget* w)
{
    return qobject_cast<const QFrame*>(w) && w->property("Align").toString() == QLatin1String("alLeft");
}

bool anchoredAllSides(const QWidget* w)
{
    // Anchors is a comma-separated list; extra names are allowed and all four sides are required.
    // A missing property gives an empty list and false.
    const QStringList anchors = w->property("Anchors").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const char* side : {"akLeft", "akTop", "akRight", "akBottom"})
        if (!anchors.contains(QLatin1String(side)))
            return false;
    return true;
}

// True when a frame ancestor, up to but not including the form, has one of these names.
bool insideExemptPanel(const QWidget* w, const QWidget* AForm)
{
    static const QStringList exempt{QStringLiteral("pnlSwkInA"), QStringLiteral("pnlChoseiNasi"),
                                    QStringLiteral("pnlSubMenu")};
    for (const QWidget* p = w->parentWidget(); p && p != AForm; p = p->parentWidget())
        if (qobject_cast<const QFrame*>(p) && exempt.contains(p->objectName()))
            return true;
    return false;
}

int pointSizeOf(const QFont* AFont, const QFont& AFallback)
{
    // A font set in pixels has pointSize -1, so its point size is taken from what QFontInfo
    // resolves.
    const QFont& f = AFont ? *AFont : AFallback;
    if (f.pointSize() > 0)
        return f.pointSize();
    return QFontInfo(f).pointSize();
}

// The zoom of the operator's font against the default font; without both fonts the form's
// own font stands for them (no zoom).
TFormZoom currentZoom(const QWidget* AForm, int APixelsPerInch)
{
    // With NowFont but no DefaultFont, NowFont is compared with itself; with no NowFont, both
    // sides use the form's font.
    const QFont* now = SystemDef.NowFont;
    const QFont* def = now && SystemDef.DefaultFont ? SystemDef.DefaultFont : now;
    return fnFormZoom(pointSizeOf(now, AForm->font()), pointSizeOf(def, AForm->font()), APixelsPerInch);
}

QString formName(const QWidget* AForm)
{
    // An unnamed form is keyed by its class name in FORMRSIZE.
    return AForm->objectName().isEmpty() ? QString::fromLatin1(AForm->metaObject()->className()) : AForm->objectName();
}

} // namespace

QList<QWidget*> TBSDI::FormComponents() const
{
    QList<QWidget*> out;
    collect(this, out);
    return out;
}

// Uses the form's screen, or the primary screen when the form has none, and 96 dpi when there is
// no screen.
int TBSDI::ScreenPixelsPerInch() const
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}

// The main form's size; without a main form, the screen's available area, or 1024 x 768 when there
// is no screen.
QSize TBSDI::MainClientSize() const
{
    if (QWidget* main = ApplicationMainForm())
        return main->size();
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().size() : QSize(1024, 768);
}

// --- The pixel adjustment ------------------------------------------------------------------------

void TBSDI::InitFormControlSizeChosei()
{
    // Moves each control ChoseiPixcel pixels left, clamped at 0; dialog-style forms and a setting
    // of 0 or less are left alone. Left-aligned frames change width instead: one at x 0 narrows by
    // c, and one anchored on all sides widens by c. Example with c = 4: x 10 becomes 6, x 2
    // becomes 0.
    const int c = SystemDef.ChoseiPixcel;
    if (IsDialogStyle() || c <= 0)
        return;
    for (QWidget* w : FormComponents()) {
        if (alignedLeft(w)) {
            if (w->x() == 0)
                w->resize(rtl::checkedSub(w->width(), c), w->height());
            else if (anchoredAllSides(w))
                w->resize(rtl::checkedAdd(w->width(), c), w->height());
            continue;
        }
        // Children of a group box or of an exempt panel keep their x.
        if (qobject_cast<const QGroupBox*>(w->parentWidget()) || insideExemptPanel(w, this))
            continue;
        const int left = rtl::checkedSub(w->x(), c);
        w->move(left < 0 ? 0 : left, w->y());
    }
}

// --- The size table -----------------------------------------------------------------------------

void TBSDI::RecordGrid(QWidget* AControl, TCompSize& AEntry)
{
    // Records a grid's row height, header heights and column widths, creating the grid record on
    // first use. A banded view is tried first through its sizing interface, then a table view (no
    // header heights), then a tree view (widths only). Any other control leaves the entry
    // unchanged.
    if (auto* banded = dynamic_cast<IBandedGridViewSizing*>(AControl)) {
        if (!AEntry.Grid)
            AEntry.Grid = std::make_unique<TGridSizeRec>();
        AEntry.Grid->DefaultRowHeight = banded->DataRowHeight();
        AEntry.Grid->SetBandHeaderHeight(banded->BandHeaderHeight());
        AEntry.Grid->SetHeaderHeight(banded->HeaderHeight());
        for (int i = 0; i < banded->ColumnCount(); ++i)
            AEntry.Grid->SetWidth(i, banded->ColumnWidth(i));
    } else if (auto* table = qobject_cast<QTableView*>(AControl)) {
        if (!AEntry.Grid)
            AEntry.Grid = std::make_unique<TGridSizeRec>();
        AEntry.Grid->DefaultRowHeight = table->verticalHeader()->defaultSectionSize();
        for (int i = 0; i < table->horizontalHeader()->count(); ++i)
            AEntry.Grid->SetWidth(i, table->horizontalHeader()->sectionSize(i));
    } else if (auto* tree = qobject_cast<QTreeView*>(AControl)) {
        if (!AEntry.Grid)
            AEntry.Grid = std::make_unique<TGridSizeRec>();
        for (int i = 0; i < tree->header()->count(); ++i)
            AEntry.Grid->SetWidth(i, tree->header()->sectionSize(i));
    }
}

// Builds the size table with one entry per component, in FormComponents order. The table is
// rebuilt empty only when it is absent or the component count differs; otherwise entries are
// overwritten in place and keep their grid records. The call also sets the minimum and maximum
// sizes, the font height and ShowHint, and may rename labels.
void TBSDI::SetFormControlSizeToFSizePar()
{
    const QList<QWidget*> components = FormComponents();
    FSizePar.ResizeFlg = 1;
    if (!FSizePar.HasTable || components.size() != FSizePar.ComponentCount) {
        FreeControlSize();
        FSizePar.ResizePmem.resize(static_cast<std::size_t>(components.size()));
        FSizePar.HasTable = true;
        FSizePar.ComponentCount = static_cast<int>(components.size());
    }
    if (FSizePar.BaseWidth == 0)
        FSizePar.BaseWidth = width();
    if (FSizePar.BaseHeight == 0)
        FSizePar.BaseHeight = height();
    // The maximum sizes are always 0 here, so the maximum is unbounded unless the low-dpi branch
    // below caps it.
    FSizePar.MinWidth = FSizePar.MinHeight = FSizePar.MaxWidth = FSizePar.MaxHeight = 0;
    if (FormSize && !IsDialogStyle()) {
        FSizePar.MinWidth = fnMinFormExtent(width());
        FSizePar.MinHeight = fnMinFormExtent(height());
    }
    setMinimumSize(FSizePar.MinWidth, FSizePar.MinHeight);
    QSize maxSize(FSizePar.MaxWidth > 0 ? FSizePar.MaxWidth : QWIDGETSIZE_MAX,
                  FSizePar.MaxHeight > 0 ? FSizePar.MaxHeight : QWIDGETSIZE_MAX);
    // Below 97 dpi, 96 included, the maximum is the screen's size.
    if (PixelsPerInch < 97) {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s)
            maxSize = s->geometry().size();
    }
    setMaximumSize(maxSize);
    FSizePar.FontHeight = std::abs(QFontInfo(font()).pixelSize());

    ShowHint = SystemDef.ShowHint != 0;
    // For the brztDunholt data type labels say 施設. The longer word is replaced first, so 本・支店
    // becomes 施設 and not 本・施設.
    const bool medical = AccInf.ZaimuDataType == brztDunholt;
    for (int i = 0; i < components.size(); ++i) {
        QWidget* w = components.at(i);
        TCompSize& entry = FSizePar.ResizePmem[static_cast<std::size_t>(i)];
        entry.Left = w->x();
        entry.Top = w->y();
        entry.Width = w->width();
        entry.Height = w->height();
        entry.Tag = w->property("Tag").toInt();
        // The item height is the first list row's height, or the font's line height for an empty
        // combo.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            entry.ItemHeiht =
                combo->count() > 0 && combo->view() ? combo->view()->sizeHintForRow(0) : combo->fontMetrics().height();
        if (auto* label = qobject_cast<QLabel*>(w); label && medical) {
            QString text = label->text();
            text.replace(QStringLiteral(u"本・支店"), QStringLiteral(u"施設"));
            text.replace(QStringLiteral(u"支店"), QStringLiteral(u"施設"));
            label->setText(text);
        }
        RecordGrid(w, entry);
    }
}

// With HasTable false, the next SetFormControlSizeToFSizePar rebuilds the table; ComponentCount is
// left as it is.
void TBSDI::FreeControlSize()
{
    FSizePar.ResizePmem.clear();
    FSizePar.HasTable = false;
}

// --- Scaling -----------------------------------------------------------------------------------------

void TBSDI::ScaleBy(int AMultiplier, int ADivider)
{
    // Scales by AMultiplier / ADivider. Controls not placed by a layout get new geometry, controls
    // with a font size of their own get a scaled font, and the form is resized. Right and bottom
    // edges are scaled and the size is taken as the difference, so touching controls stay
    // touching. Example at 3/2: x 10, width 15 gives x 15 and right edge 38 (37.5 rounded up), so
    // width 23. Equal factors or a zero divider change nothing.
    if (AMultiplier == ADivider || ADivider == 0)
        return;
    for (QWidget* w : FormComponents()) {
        if (!laidOut(w)) {
            const int x = mulDiv(w->x(), AMultiplier, ADivider);
            const int y = mulDiv(w->y(), AMultiplier, ADivider);
            const int width = mulDiv(w->x() + w->width(), AMultiplier, ADivider) - x;
            const int height = mulDiv(w->y() + w->height(), AMultiplier, ADivider) - y;
            w->setGeometry(x, y, width, height);
        }
        // A control with a size of its own keeps it in proportion.
        if (w->testAttribute(Qt::WA_SetFont) && (w->font().resolveMask() & QFont::SizeResolved)) {
            QFont f = w->font();
            // A pixel-sized font has pointSizeF -1, so it is scaled in whole pixels.
            if (f.pointSizeF() > 0)
                f.setPointSizeF(f.pointSizeF() * AMultiplier / ADivider);
            else
                f.setPixelSize(mulDiv(f.pixelSize(), AMultiplier, ADivider));
            w->setFont(f);
        }
    }
    resize(mulDiv(width(), AMultiplier, ADivider), mulDiv(height(), AMultiplier, ADivider));
}

void TBSDI::EnsureZoom()
{
    // A nonzero ZoomRaito means the zoom is known, so it is computed at most once unless
    // SetFormControlSize sets it.
    if (!ZoomRaito.isZero())
        return;
    const TFormZoom z = currentZoom(this, ScreenPixelsPerInch());
    ZoomDpi = z.ZoomDpi;
    ZoomRaito = z.ZoomRaito;
}

// Multiplies a grid's sizes by ZoomRaito, taken from its recorded entry (AFromRecord) or from the
// control itself. From the record, heights and widths are always set. From the control, widths are
// always set and heights only when ADefValueChange is 1. Without a recorded grid, the record path
// does nothing.
void TBSDI::ScaleGrid(QWidget* AControl, const TCompSize* AEntry, int ADefValueChange, bool AFromRecord)
{
    const TGridSizeRec* rec = AEntry ? AEntry->Grid.get() : nullptr;
    if (AFromRecord && !rec)
        return;
    const auto zoom = [&](int v) { return fnZoomValue(v, ZoomRaito); };
    const auto zoomF = [&](double v) { return fnRoundHalfEven(v * ZoomRaito.toDouble()); };
    if (auto* banded = dynamic_cast<IBandedGridViewSizing*>(AControl)) {
        // BeginUpdate is matched by EndUpdate also when a setter throws.
        banded->BeginUpdate();
        try {
            if (AFromRecord || ADefValueChange == 1) {
                banded->SetBandHeaderHeight(zoom(AFromRecord ? rec->BandHeaderHeight : banded->BandHeaderHeight()));
                banded->SetHeaderHeight(zoom(AFromRecord ? rec->HeaderHeight : banded->HeaderHeight()));
                banded->SetDataRowHeight(AFromRecord ? zoomF(rec->DefaultRowHeight) : zoom(banded->DataRowHeight()));
            }
            for (int i = 0; i < banded->ColumnCount(); ++i)
                banded->SetColumnWidth(i, zoom(AFromRecord ? rec->Width(i) : banded->ColumnWidth(i)));
        } catch (...) {
            banded->EndUpdate();
            throw;
        }
        banded->EndUpdate();
    } else if (auto* table = qobject_cast<QTableView*>(AControl)) {
        QHeaderView* rows = table->verticalHeader();
        QHeaderView* cols = table->horizontalHeader();
        if (AFromRecord || ADefValueChange == 1)
            rows->setDefaultSectionSize(AFromRecord ? zoomF(rec->DefaultRowHeight) : zoom(rows->defaultSectionSize()));
        for (int i = 0; i < cols->count(); ++i)
            cols->resizeSection(i, zoom(AFromRecord ? rec->Width(i) : cols->sectionSize(i)));
    } else if (auto* tree = qobject_cast<QTreeView*>(AControl)) {
        QHeaderView* cols = tree->header();
        for (int i = 0; i < cols->count(); ++i)
            cols->resizeSection(i, zoom(AFromRecord ? rec->Width(i) : cols->sectionSize(i)));
    }
}

// Applies the operator's zoom to a form whose size table is already recorded. Geometry is scaled
// by ZoomDpi against the screen dpi, then each grid from the entry at its index, then the
// operator's font and the shared style colours. A component beyond the table's end gets a null
// entry, which ScaleGrid skips.
void TBSDI::SetFormControlSize()
{
    // Drawn once, after everything is scaled.
    setUpdatesEnabled(false);
    try {
        const int p = ScreenPixelsPerInch();
        const TFormZoom z = currentZoom(this, p);
        // GetFormSize's default size and the low-dpi check of SetFormControlSizeToFSizePar read
        // this zoomed value.
        PixelsPerInch = z.ZoomDpi;
        ZoomDpi = z.ZoomDpi;
        ZoomRaito = z.ZoomRaito;
        // Example: at 96 screen dpi, a zoom dpi of 120 scales every coordinate by 120 / 96 = 1.25.
        ScaleBy(z.ZoomDpi, p);
        FSizePar.InitScale = z.Scale;
        FSizePar.Scale = z.Scale;

        const QList<QWidget*> components = FormComponents();
        for (int i = 0; i < components.size(); ++i) {
            QWidget* w = components.at(i);
            const TCompSize* entry = i < static_cast<int>(FSizePar.ResizePmem.size())
                                         ? &FSizePar.ResizePmem[static_cast<std::size_t>(i)]
                                         : nullptr;
            ScaleGrid(w, entry, 0, true);
            if (auto* b = qobject_cast<TxPlButton*>(w); b && b->Image()->Picture().isEmpty()) {
                b->SetCaptionVertCenter(true);
                b->Image()->SetVertCenter(true);
            }
        }
        // With right-clicks let through, edits and memos still show no context menu.
        FEditPopupBlocked = MouseRButtonEnable;

        if (SystemDef.NowFont)
            setFont(*SystemDef.NowFont);
        // Every repository style takes the form's font, and these styles are shared by every grid
        // that uses the repository.
        for (TcxStyle* s : cxStyleRepoDef.styles())
            s->Font = font();
        cxStyleRepoDef.cxStyleTitle.Color = SystemDef.ColHeaderColor;
        cxStyleRepoDef.cxStyleTitleTop.Color = SystemDef.ColHeaderGradColor1;
        cxStyleRepoDef.cxStyleTitleEnd.Color = SystemDef.ColHeaderGradColor2;
        cxStyleRepoDef.cxStyleTitleRow.Color = SystemDef.RowHeaderColor;
        cxStyleRepoDef.cxStyleMeisai.Color = SystemDef.ClientColor;
        cxStyleRepoDef.cxStyleMeisaiOdd.Color = SystemDef.ClientColor1;
        cxStyleRepoDef.cxStyleMeisaiEven.Color = SystemDef.ClientColor2;
        cxStyleRepoDef.cxStyleGokei.Color = SystemDef.TotalColor;
        cxStyleRepoDef.cxStyleSelect.Color = SystemDef.ActiveColor;
        cxStyleRepoDef.cxStyleInactive.Color = tcolor::clGradientInactiveCaption;
        cxStyleRepoDef.cxStyleMeisaiZenki.Color = 225 | (240 << 8) | (255 << 16);
        cxStyleRepoDef.cxStyleMeisaiZZenki.Color = 217 | (237 << 8) | (211 << 16);
    } catch (...) {
        setUpdatesEnabled(true);
        throw;
    }
    setUpdatesEnabled(true);
}

// Re-records one grid's current sizes into its table entry, found by its index in FormComponents.
// It then scales the grid from its own sizes; an ADefValueChange of 1 also scales the heights. A
// sender that is not a widget is ignored.
void TBSDI::ResetGridControlSizeToFSizePar(QObject* ASender, int ADefValueChange)
{
    auto* control = qobject_cast<QWidget*>(ASender);
    if (!control)
        return;
    if (FSizePar.HasTable) {
        const QList<QWidget*> components = FormComponents();
        const qsizetype i = components.indexOf(control);
        if (i >= 0 && i < static_cast<qsizetype>(FSizePar.ResizePmem.size()))
            RecordGrid(control, FSizePar.ResizePmem[static_cast<std::size_t>(i)]);
    }
    EnsureZoom();
    ScaleGrid(control, nullptr, ADefValueChange, false);
}

// --- The saved size and place ------------------------------------------------------------------------

namespace {

// The system database's query of the form-size operations, or the error that no data
// module is there.
std::unique_ptr<fb::Query> formSizeQuery()
{
    // A null query means there is no data module, and this is raised instead of ignored.
    auto q = fnNewQuery(QStringLiteral("ACCDEF"));
    if (!q)
        throw ENotAvailable(QStringLiteral(u"データモジュールがありません。"));
    return q;
}

// Runs the body in the system transaction (started here when not active): committed when
// started here; a database error is reported under the tag and rolled back, not raised;
// any other error is rolled back and raised.
template <class F>
void onSystemDatabase(fb::Query& q, const QString& ATag, F&& ABody)
{
    try {
        fb::TransactionGuard guard(DM->IBTransactionDEF);
        ABody();
        // Also runs after an early return from the body, as when GetFormSize finds its row.
        q.close();
        guard.commit();
    } catch (const fb::Error& e) {
        q.close();
        pcFbErrorReport(e, ATag, QString(), true);
    }
}

} // namespace

// Only when FormSize is set, restores this operator's saved place and size of the form. Without a
// row, the form goes to 0,0 with the default size for PixelsPerInch, and that size is stored as
// both current and default.
void TBSDI::GetFormSize()
{
    if (!FormSize)
        return;
    auto q = formSizeQuery();
    onSystemDatabase(*q, QStringLiteral("TBSDI.GetFormSize"), [&] {
        q->setSql(QStringLiteral("SELECT FMTOP,FMLEFT,FMHEIGHT,FMWIDTH FROM FORMRSIZE\n"
                                 "WHERE FMNAME=:FMNAME AND OPCODE=:OPCODE"));
        q->paramByName(QStringLiteral("FMNAME")).setString(formName(this));
        q->paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        q->open();
        if (!q->eof()) {
            const int top = q->fieldByName(QStringLiteral("FMTOP")).asInteger();
            const int left = q->fieldByName(QStringLiteral("FMLEFT")).asInteger();
            const int height = q->fieldByName(QStringLiteral("FMHEIGHT")).asInteger();
            const int width = q->fieldByName(QStringLiteral("FMWIDTH")).asInteger();
            move(left, top);
            resize(width, height);
            return;
        }
        q->close();
        const QSize size = fnDefaultFormSize(PixelsPerInch);
        move(0, 0);
        resize(size);
        // The INSERT names no columns, so its values match the table's columns by position.
        q->setSql(QStringLiteral("INSERT INTO FORMRSIZE\n"
                                 "VALUES(:OPCODE ,:FNAME,:TOP,:LEFT,:HEIGHT,:WIDTH,:DEFHEIGHT,:DEFWIDTH)"));
        q->paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        q->paramByName(QStringLiteral("FNAME")).setString(formName(this));
        q->paramByName(QStringLiteral("TOP")).setInteger(y());
        q->paramByName(QStringLiteral("LEFT")).setInteger(x());
        q->paramByName(QStringLiteral("HEIGHT")).setInteger(height());
        q->paramByName(QStringLiteral("WIDTH")).setInteger(width());
        q->paramByName(QStringLiteral("DEFHEIGHT")).setInteger(height());
        q->paramByName(QStringLiteral("DEFWIDTH")).setInteger(width());
        q->execSQL();
    });
}

// Saves the place and size as fnStoredFormSize adjusts them for the window state and the main
// client size, after dropping the size table. Only UPDATE runs, so an operator without a row stays
// without one.
void TBSDI::PutFormSize()
{
    if (!FormSize)
        return;
    FreeControlSize();
    const TWindowState state = isMaximized() ? wsMaximized : isMinimized() ? wsMinimized : wsNormal;
    // A minimized form is saved by its normal geometry.
    const QRect place = state == wsMinimized ? normalGeometry() : QRect(pos(), size());
    const TStoredFormSize s =
        fnStoredFormSize(state, place, MainClientSize(), SystemDef.ControlBarHeight, SystemDef.FlameHeight);
    auto q = formSizeQuery();
    onSystemDatabase(*q, QStringLiteral("TBSDI.PutFormSize"), [&] {
        q->setSql(
            QStringLiteral("UPDATE FORMRSIZE SET FMTOP=:FMTOP,FMLEFT=:FMLEFT,FMHEIGHT=:FMHEIGHT,FMWIDTH=:FMWIDTH\n"
                           "WHERE OPCODE=:OPCODE AND FMNAME=:FMNAME"));
        q->paramByName(QStringLiteral("FMTOP")).setInteger(s.Top);
        q->paramByName(QStringLiteral("FMLEFT")).setInteger(s.Left);
        q->paramByName(QStringLiteral("FMHEIGHT")).setInteger(s.Height);
        q->paramByName(QStringLiteral("FMWIDTH")).setInteger(s.Width);
        q->paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        q->paramByName(QStringLiteral("FMNAME")).setString(formName(this));
        q->execSQL();
    });
}

// Writes the first row for this form and operator. Without AReSet this happens only when the count
// is 0; with AReSet any row is deleted and a new one inserted. A width or height of 0 means the
// form's current one, and the size is also stored as the default.
void TBSDI::SetInitFormSize(int ATop, int ALeft, int AWidth, int AHeight, bool AReSet)
{
    const int w = AWidth == 0 ? width() : AWidth;
    const int h = AHeight == 0 ? height() : AHeight;
    auto q = formSizeQuery();
    onSystemDatabase(*q, QStringLiteral("TBSDI.InitFormSize"), [&] {
        const QString name = formName(this);
        int count = 0;
        if (!AReSet) {
            q->setSql(QStringLiteral("SELECT COUNT(OPCODE) AS RECCNT FROM FORMRSIZE\n"
                                     "WHERE FMNAME=:FMNAME AND OPCODE=:OPCODE"));
            q->paramByName(QStringLiteral("FMNAME")).setString(name);
            q->paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
            q->open();
            count = q->fieldByName(QStringLiteral("RECCNT")).asInteger();
            q->close();
        }
        // The count stays 0 on the reset path, so a reset always goes on.
        if (count != 0)
            return;
        if (AReSet) {
            // One row per operator and form: a reset replaces the row that is there.
            q->setSql(QStringLiteral("DELETE FROM FORMRSIZE WHERE FMNAME=:FMNAME AND OPCODE=:OPCODE"));
            q->paramByName(QStringLiteral("FMNAME")).setString(name);
            q->paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
            q->execSQL();
        }
        q->setSql(QStringLiteral("INSERT INTO FORMRSIZE\n"
                                 "VALUES(:OPCODE ,:FNAME,:TOP,:LEFT,:HEIGHT,:WIDTH,:DEFHEIGHT,:DEFWIDTH)"));
        q->paramByName(QStringLiteral("OPCODE")).setInteger(SystemDef.OPCODE);
        q->paramByName(QStringLiteral("FNAME")).setString(name);
        q->paramByName(QStringLiteral("TOP")).setInteger(ATop);
        q->paramByName(QStringLiteral("LEFT")).setInteger(ALeft);
        q->paramByName(QStringLiteral("HEIGHT")).setInteger(h);
        q->paramByName(QStringLiteral("WIDTH")).setInteger(w);
        q->paramByName(QStringLiteral("DEFHEIGHT")).setInteger(h);
        q->paramByName(QStringLiteral("DEFWIDTH")).setInteger(w);
        q->execSQL();
    });
}
