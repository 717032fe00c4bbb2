/*
 * Edits a date, a time or both as separate number fields for year, month, day, hour, minute and
 * second, each followed by a caption label, with optional lists for the era and for
 * morning/afternoon. Values reach the fields through ShowValue. They come back through CheckInput,
 * which hands a snapshot of the fields (Input) to fnCheckDateEditInput together with the listed
 * eras and today's date, then rewrites the fields from the accepted value. DateTime and every part
 * getter run that check first, so any of them can show a message, put the focus on the faulty
 * field and throw SilentAbort. Focus changes across the whole application are watched to tell when
 * the focus enters or leaves the edit as a whole; this drives OnEnter/OnExit, the optional exit
 * check and the fields' tab-stop policy, while keys, focus and clicks of the fields arrive through
 * the edit's event filter.
 */
#include "ui/VostelExDateEdit.h"

#include "common/RtlDateTime.h"
#include "platform/MessageSink.h"
#include "ui/KeyStyles.h"
#include "ui/SilentAbort.h"
#include "ui/Today.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

#include <algorithm>
#include <utility>

namespace {

// True when `w` is `AOwner` or lies inside it, also through popup windows such as the
// drop-down list of a child combo box.
bool isInside(const QWidget* AOwner, const QWidget* w)
{
    // Walks the parent chain up to the top-level widget; a null `w` gives false.
    for (; w; w = w->parentWidget())
        if (w == AOwner)
            return true;
    return false;
}

// Only one ASCII digit counts; full-width digits or a longer text do not.
bool isDigitText(const QString& t)
{
    return t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
}

// The first character counts as typed when it is printable or a carriage return; control
// characters below 0x20 such as Tab, Backspace and Escape do not.
bool isTypedText(const QString& t)
{
    return !t.isEmpty() && (t.at(0).unicode() >= 0x20 || t.at(0) == QLatin1Char('\r'));
}

// The eras the platform offers when the edit has no table of its own: the process's era
// table, or the built-in eras while it is empty.
TGengoArray platformEras()
{
    if (GengoTable.length() > 0)
        return GengoTable;
    // pcLoadGengoTable fills the global GengoTable, so the empty table is set aside first and put
    // back afterwards: the global stays empty and only the returned copy holds the built-in eras.
    TGengoArray saved = std::exchange(GengoTable, TGengoArray());
    pcLoadGengoTable();
    TGengoArray builtIn = std::exchange(GengoTable, std::move(saved));
    return builtIn;
}

// The list items of the era and morning/afternoon lists: 2 pixels from the left,
// centred vertically; the chosen item takes the focus colour only when the edit does not
// select on entry and that colour is not white.
class DateListDelegate : public QStyledItemDelegate {
public:
    // The edit is the delegate's parent, so each list's delegate lives as long as the edit.
    explicit DateListDelegate(TVostelExDateEdit* AEdit) : QStyledItemDelegate(AEdit), m_edit(AEdit) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // Unselected rows use the edit's background colour with the list's text colour.
        QColor back = m_edit->Color();
        QColor fore = option.palette.color(QPalette::Text);
        if (selected) {
            // A white focus colour, or auto-selection, falls back to the style's highlight colours
            // so the chosen item still stands out.
            if (!m_edit->AutoSelect() && m_edit->FocusedColor() != QColor(Qt::white)) {
                back = m_edit->FocusedColor();
            } else {
                back = option.palette.color(QPalette::Highlight);
                fore = option.palette.color(QPalette::HighlightedText);
            }
        }
        p->fillRect(option.rect, back);
        p->setPen(fore);
        p->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Rows are 6 pixels lower than a field: a 16-pixel font gives LineHeight 24, so each row
        // is 18; never under 1.
        s.setHeight(std::max(1, m_edit->LineHeight() - 6));
        return s;
    }

private:
    TVostelExDateEdit* m_edit;
};

} // namespace

// The label never takes the focus, so Tab and clicks pass over it; FplDate is initialised from the
// owner.
TVostelExDateEditLabel::TVostelExDateEditLabel(TVostelExDateEdit* AOwner) : QWidget(AOwner), FplDate(AOwner)
{
    setFocusPolicy(Qt::NoFocus);
}

void TVostelExDateEditLabel::SetColor(const QColor& AValue)
{
    FColor = AValue;
    update();
}

void TVostelExDateEditLabel::SetText(const QString& AValue)
{
    FText = AValue;
    update();
}

void TVostelExDateEditLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), FColor);
    // The raised 1-pixel panel edge is drawn only while FplDate tests true.
    if (FplDate)
        qDrawShadePanel(&p, rect(), palette(), false, 1);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
}

// FDisableColor starts as mid grey (128,128,128).
TVostelExDateEdit::TVostelExDateEdit(QWidget* AParent) : QWidget(AParent), FDisableColor(0x80, 0x80, 0x80)
{
    // The edit is no tab stop of its own: its focus goes to its first field (the focus
    // proxy), and in its window's tab order it stands for its fields.
    setFocusPolicy(Qt::TabFocus);
    // The process's date and time formats are the system's; the edit formats its parts
    // with a copy of them.
    rtl::FormatSettings& fs = rtl::formatSettings();
    // fs is a reference to the process-wide settings, so these formats are set there as well
    // before FFormatSettings copies them.
    fs.shortDateFormat = QStringLiteral("yyyy/MM/dd");
    fs.longDateFormat = QStringLiteral(u"yyyy年MM月dd日");
    fs.shortTimeFormat = QStringLiteral("hh:nn");
    fs.longTimeFormat = QStringLiteral("hh:nn:ss");
    fs.dateSeparator = QLatin1Char('/');
    fs.timeSeparator = QLatin1Char(':');
    FFormatSettings = fs;

    // Default captions for year, month, day, hour, minute and second; SetLabelText replaces them
    // by index 0..5.
    const QString labels[6] = {QStringLiteral(u"年"), QStringLiteral(u"月"), QStringLiteral(u"日"),
                               QStringLiteral(u"時"), QStringLiteral(u"分"), QStringLiteral(u"秒")};
    for (int i = 0; i < 6; ++i)
        FLabelText[i] = labels[i];
    Build();
    // The signal reports focus changes in every window of the application; FocusMoved picks out
    // those that concern this edit.
    FFocusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { FocusMoved(o, n); });
}

// Disconnected here so no focus change during the rest of destruction, when the children go away,
// reaches FocusMoved on a partly destroyed edit.
TVostelExDateEdit::~TVostelExDateEdit() { disconnect(FFocusConnection); }

void TVostelExDateEdit::Build()
{
    // Lists get no input method; activated is emitted only for a choice the operator makes, so
    // setting the index in code never reaches OnChange.
    auto makeCombo = [this](const QString& name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setAttribute(Qt::WA_InputMethodEnabled, false);
        c->setItemDelegate(new DateListDelegate(this));
        c->installEventFilter(this);
        connect(c, &QComboBox::activated, this, [this, c](int) {
            if (OnChange)
                OnChange(c);
        });
        return c;
    };
    const QString names[6] = {QStringLiteral("YearEdit"), QStringLiteral("MonthEdit"),  QStringLiteral("DayEdit"),
                              QStringLiteral("HourEdit"), QStringLiteral("MinuteEdit"), QStringLiteral("SecondEdit")};
    const QString labelNames[6] = {QStringLiteral("YearLabel"),   QStringLiteral("MonthLabel"),
                                   QStringLiteral("DayLabel"),    QStringLiteral("HourLabel"),
                                   QStringLiteral("MinuteLabel"), QStringLiteral("SecondLabel")};
    auto makeField = [this, &names, &labelNames](int i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(names[i]);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Two characters for every field; LayOut raises the year field to 4 when four-digit years
        // apply.
        e->setMaxLength(2);
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->installEventFilter(this);
        // textChanged also fires when ShowValue or SetEditEmpty set the text in code, so OnChange
        // sees those changes too, unlike the lists.
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString&) {
            if (OnChange)
                OnChange(e);
        });
        FEdits[i] = e;
        auto* l = new TVostelExDateEditLabel(this);
        l->setObjectName(labelNames[i]);
        l->SetText(FLabelText[i]);
        l->SetColor(FLabelColor);
        FLabels[i] = l;
    };
    // Created in the order they are shown, which is also their tab order.
    FGengoCombo = makeCombo(QStringLiteral("GengoCombo"));
    for (int i = 0; i < 3; ++i)
        makeField(i);
    FAmpmCombo = makeCombo(QStringLiteral("AmpmCombo"));
    // Index 0 is morning, 1 afternoon; ShowValue picks by this order.
    FAmpmCombo->addItem(QStringLiteral(u"午前"));
    FAmpmCombo->addItem(QStringLiteral(u"午後"));
    // -1 leaves no choice until a value is shown.
    FAmpmCombo->setCurrentIndex(-1);
    for (int i = 3; i < 6; ++i)
        makeField(i);
    // The era list, tab policy and colours need every child created; LayOut comes last to size
    // them all.
    RefreshNarrowed();
    SetTabStop(FTabStop);
    ApplyColors();
    LayOut();
}

// Font height plus 8 pixels: a 16-pixel font gives 24-pixel rows for fields, lists and labels.
int TVostelExDateEdit::LineHeight() const { return QFontMetrics(font()).height() + 8; }

void TVostelExDateEdit::LayOut()
{
    const TDateEditParts parts = DateEditParts(FEditStyle);
    const QFontMetrics fm(font());
    const int lh = LineHeight();
    const int listW = fm.horizontalAdvance(QStringLiteral("0000")) + 26;
    // With rsWareki the year field stays two digits whatever FYeardigit says.
    const bool fourDigits = FGengo != rsWareki && FYeardigit == yddigit4;
    const int yearW =
        fm.horizontalAdvance(fourDigits ? QStringLiteral("0000") : QStringLiteral("00")) + (fourDigits ? 20 : 16);
    const int fieldW = fm.horizontalAdvance(QStringLiteral("00")) + 16;
    FEdits[0]->setMaxLength(fourDigits ? 4 : 2);

    int x = 0, y = 0, right = 0;
    // A hidden widget keeps zero width at the current position and does not advance x.
    auto place = [&](QWidget* w, bool shown, int width) {
        w->setVisible(shown);
        w->setGeometry(x, y, shown ? width : 0, lh);
        if (shown)
            x += width;
    };
    const bool shownField[6] = {parts.Year, parts.Month, parts.Day, parts.Hour, parts.Minute, parts.Second};
    auto placeField = [&](int i) {
        const bool shown = shownField[i];
        const int w = i == 0 ? yearW : fieldW;
        FEdits[i]->setVisible(shown);
        FLabels[i]->setVisible(shown);
        if (!shown) {
            FEdits[i]->setGeometry(x, y, 0, lh);
            FLabels[i]->setGeometry(x, y, 0, lh);
            return;
        }
        FEdits[i]->setGeometry(x, y, w, lh);
        const int capW = fm.horizontalAdvance(FLabelText[i]) + 14;
        FLabels[i]->setGeometry(x + w, y, capW, lh);
        right = std::max(right, x + w + capW);
        // The next field starts 3 pixels inside this label, so neighbours overlap slightly; right
        // keeps the true outer edge.
        x = x + w + capW - 3;
    };

    // The date and time groups are judged by the year and hour parts alone.
    const bool datePart = parts.Year;
    const bool timePart = parts.Hour;
    place(FGengoCombo, datePart && FEditGengo, listW);
    for (int i = 0; i < 3; ++i)
        placeField(i);
    int height = lh;
    // With FSpaceWidth -4 and lh 24 the time group starts at y 28 and the edit is 52 high; x
    // restarts at the left.
    if (datePart && timePart) {
        if (FSpaceWidth < 0) {
            x = 0;
            y = lh - FSpaceWidth;
            height = 2 * lh - FSpaceWidth;
        } else {
            // x restarts FSpaceWidth pixels right of the date's last label.
            x = right + FSpaceWidth;
        }
    }
    place(FAmpmCombo, timePart && FEditAmpm, listW);
    for (int i = 3; i < 6; ++i)
        placeField(i);
    // place does not update right, so a row ending in x and the visible lists' right edges are
    // folded in here.
    right = std::max(right, x);
    for (QComboBox* c : {FGengoCombo, FAmpmCombo})
        if (c->isVisibleTo(this))
            right = std::max(right, c->geometry().right() + 1);
    // The size is fixed to the content; a parent layout cannot stretch it.
    setFixedSize(right, height);
    // Visibility may have changed, so the first field may be a different widget.
    UpdateFocusProxy();
}

TGengoArray TVostelExDateEdit::ListedEras() const
{
    // The narrowed table is used only when asked for and not empty; otherwise the platform's eras.
    const TGengoArray source = (FUseWarekiTable && FNarrowed.length() > 0) ? FNarrowed : platformEras();
    TGengoArray out;
    for (const TGengoRec& g : source) {
        // An entry without a name ends the table; later entries are dropped even if named.
        if (g.Name.isEmpty())
            break;
        out.append(g);
    }
    return out;
}

void TVostelExDateEdit::RebuildGengoList()
{
    // The blocker keeps clear and addItem from emitting index-change signals.
    const QSignalBlocker block(FGengoCombo);
    FGengoCombo->clear();
    // Except with rsWareki the first item is 西暦, which moves every era one place down; ShowValue
    // adds 1 for rsBoth to match.
    if (FGengo != rsWareki)
        FGengoCombo->addItem(QStringLiteral(u"西暦"));
    for (const TGengoRec& g : ListedEras())
        FGengoCombo->addItem(g.Name);
    FGengoCombo->setCurrentIndex(-1);
}

void TVostelExDateEdit::RefreshNarrowed()
{
    // FNarrowed is rebuilt from FGengoRec and the current bounds, then the list is refilled.
    FNarrowed = NarrowGengoTable(FGengoRec, FMinDate, FMaxDate);
    RebuildGengoList();
}

void TVostelExDateEdit::SetGengoRec(const TGengoArray& AValue)
{
    // Setting a table also switches to it; the value is shown again because its era and list index
    // may differ.
    FUseWarekiTable = true;
    FGengoRec = AValue;
    RefreshNarrowed();
    if (!FValue.isNull())
        ShowValue(FValue);
}

void TVostelExDateEdit::SetUseWarekiTable(bool AValue)
{
    FUseWarekiTable = AValue;
    RebuildGengoList();
    if (!FValue.isNull())
        ShowValue(FValue);
}

QString TVostelExDateEdit::TwoDigits(int AValue) const
{
    // At least two digits, zero-padded: 7 gives "07", 123 stays "123".
    return QStringLiteral("%1").arg(AValue, 2, 10, QLatin1Char('0'));
}

void TVostelExDateEdit::ClearParts()
{
    FGengoYear = FYear = FMonth = FDay = FHour = FMinute = FSecond = 0;
    FGengoStr.clear();
    FAmpmStr.clear();
}

void TVostelExDateEdit::SetEditEmpty()
{
    for (QLineEdit* e : FEdits)
        e->clear();
    FGengoCombo->setCurrentIndex(-1);
    FAmpmCombo->setCurrentIndex(-1);
    ClearParts();
    // A null FValue is what marks the edit as empty for the string getters.
    FValue = QDateTime();
}

void TVostelExDateEdit::ShowValue(const QDateTime& AValue)
{
    if (AValue.isNull()) {
        SetEditEmpty();
        return;
    }
    const TDateEditParts parts = DateEditParts(FEditStyle);
    const QDate date = AValue.date();
    // Styles without a year and dates before BaseDate() leave the date fields as they are.
    if (parts.Year && date >= BaseDate()) {
        FYear = date.year();
        FMonth = date.month();
        FDay = date.day();
        FGengoStr.clear();
        FGengoYear = FYear;
        // Without the era list the year is always western.
        const TVostelExRekiSet gengo = FEditGengo ? FGengo : rsSeireki;
        if (gengo != rsSeireki) {
            const TDateEditEra era = DateEditEraOf(ListedEras(), date);
            // An era found at Index 2 with era year 6 selects item 3 under rsBoth (item 2 under
            // rsWareki) and shows "06".
            if (era.Index >= 0) {
                FGengoCombo->setCurrentIndex(era.Index + (gengo == rsBoth ? 1 : 0));
                FEdits[0]->setText(TwoDigits(era.Year));
                FGengoStr = era.Name;
                FGengoYear = era.Year;
            } else {
                // No listed era covers the date: rsBoth selects 西暦, rsWareki selects nothing, and
                // the field shows the full western year.
                FGengoCombo->setCurrentIndex(gengo == rsBoth ? 0 : -1);
                FEdits[0]->setText(QString::number(FYear));
            }
        } else {
            FGengoCombo->setCurrentIndex(0);
            // Two-digit setting: 2024 shows "24", 2005 shows "05".
            FEdits[0]->setText(FYeardigit == yddigit2 ? TwoDigits(FYear % 100) : QString::number(FYear));
        }
        FEdits[1]->setText(TwoDigits(FMonth));
        FEdits[2]->setText(TwoDigits(FDay));
    }
    const QTime t = AValue.time();
    // A time of exactly 00:00:00 is not written to the time fields.
    if (parts.Hour && t > QTime(0, 0)) {
        FHour = t.hour();
        FMinute = t.minute();
        FSecond = t.second();
        FAmpmStr = FHour > 11 ? QStringLiteral(u"午後") : QStringLiteral(u"午前");
        if (FEditAmpm) {
            FAmpmCombo->setCurrentIndex(FHour > 11 ? 1 : 0);
            // 12-hour form: 13:05 gives afternoon and "01", 12:30 gives afternoon and "00", 09:00
            // gives morning and "09".
            FEdits[3]->setText(TwoDigits(FHour > 11 ? FHour - 12 : FHour));
        } else {
            FEdits[3]->setText(TwoDigits(FHour));
        }
        FEdits[4]->setText(TwoDigits(FMinute));
        FEdits[5]->setText(TwoDigits(FSecond));
    }
    // FValue takes AValue even when some parts were not written.
    FValue = AValue;
}

TDateEditInput TVostelExDateEdit::Input() const
{
    // A snapshot of the settings and raw field texts for the checker; an index of -1 means no list
    // item is chosen.
    TDateEditInput in;
    in.EditStyle = FEditStyle;
    in.EditGengo = FEditGengo;
    in.EditAmpm = FEditAmpm;
    in.Gengo = FGengo;
    in.Yeardigit = FYeardigit;
    in.YearText = FEdits[0]->text();
    in.MonthText = FEdits[1]->text();
    in.DayText = FEdits[2]->text();
    in.HourText = FEdits[3]->text();
    in.MinuteText = FEdits[4]->text();
    in.SecondText = FEdits[5]->text();
    in.GengoIndex = FGengoCombo->currentIndex();
    in.AmpmIndex = FAmpmCombo->currentIndex();
    in.MinDate = FMinDate;
    in.MaxDate = FMaxDate;
    in.CanEmpty = FCanEmpty;
    return in;
}

QWidget* TVostelExDateEdit::FieldWidget(TDateEditField AField) const
{
    switch (AField) {
    case TDateEditField::Gengo: return FGengoCombo;
    case TDateEditField::Year: return FEdits[0];
    case TDateEditField::Month: return FEdits[1];
    case TDateEditField::Day: return FEdits[2];
    case TDateEditField::Ampm: return FAmpmCombo;
    case TDateEditField::Hour: return FEdits[3];
    case TDateEditField::Minute: return FEdits[4];
    case TDateEditField::Second: return FEdits[5];
    case TDateEditField::None: break;
    }
    // None gives no field to focus.
    return nullptr;
}

void TVostelExDateEdit::CheckInput()
{
    // FErrorKinds reflects only the latest check.
    FErrorKinds = {};
    const TDateEditCheckResult r = fnCheckDateEditInput(Input(), ListedEras(), uiclock::today());
    FErrorKinds = r.Errors;
    if (!r.Ok) {
        // FChecking stays on while the message window and the refocus move the focus, so
        // FocusMoved neither treats that as leaving nor starts another check.
        FChecking = true;
        if (FDisplayError) {
            platform::MessageRequest m;
            m.kind = platform::MessageKind::Information;
            m.caption = FDialogCaption;
            m.text = r.Message;
            m.parent = this;
            m.tag = QStringLiteral("TVostelExDateEdit");
            platform::messageSink().show(m);
        }
        QWidget* field = FieldWidget(r.Focus);
        // The focus moves only when the edit and the field can take it.
        if (field && isEnabled() && isVisible() && field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
        FChecking = false;
        // The throw ends whatever getter or setter called the check; the fields keep the
        // operator's text.
        throw SilentAbort();
    }
    // An accepted empty input clears the value and every part.
    if (r.Empty) {
        SetEditEmpty();
        return;
    }
    // Showing the accepted value rewrites the fields in normal form, e.g. a month typed as "7"
    // becomes "07".
    ShowValue(r.Value);
}

QDateTime TVostelExDateEdit::DateTime()
{
    // Throws SilentAbort when the fields do not pass the check.
    CheckInput();
    return FValue;
}

void TVostelExDateEdit::SetDateTime(const QDateTime& AValue)
{
    FErrorKinds = {};
    // A null or zero date empties the edit without error.
    if (AValue.isNull() || rtl::isZeroDate(AValue)) {
        SetEditEmpty();
        return;
    }
    if (!AValue.isValid()) {
        FErrorKinds = {derSetDateTimeError};
        if (FDisplayError) {
            platform::MessageRequest m;
            m.kind = platform::MessageKind::Information;
            m.caption = FDialogCaption;
            m.text = dateedit::kMsgSetInvalid;
            m.parent = this;
            m.tag = QStringLiteral("TVostelExDateEdit");
            platform::messageSink().show(m);
        }
        throw SilentAbort();
    }
    const TDateEditParts parts = DateEditParts(FEditStyle);
    QDateTime v;
    // Only the shown parts are kept: a date-only style takes midnight, a time-only style puts the
    // time on the zero date.
    if (parts.Year && parts.Hour)
        v = AValue;
    else if (parts.Year)
        v = QDateTime(AValue.date(), QTime(0, 0));
    else
        v = QDateTime(rtl::zeroDate(), AValue.time());
    // Clamping comes before the emptiness test, so a value outside the bounds shows the nearest
    // bound.
    if (!FMinDate.isNull() && v < FMinDate)
        v = FMinDate;
    if (!FMaxDate.isNull() && v > FMaxDate)
        v = FMaxDate;
    // The edit holds no value before its first day, nor the zero value of a time style.
    if (rtl::isZeroDate(v) || (parts.Year && v.date() < BaseDate())) {
        SetEditEmpty();
        return;
    }
    ShowValue(v);
}

int TVostelExDateEdit::GengoYear()
{
    // 0 for an empty edit; where no listed era applies this is the western year.
    CheckInput();
    return FValue.isNull() ? 0 : FGengoYear;
}
// Like each part getter, runs the check first and may throw SilentAbort; an empty edit gives 0
// since SetEditEmpty clears the parts.
int TVostelExDateEdit::Year()
{
    CheckInput();
    return FYear;
}
int TVostelExDateEdit::Month()
{
    CheckInput();
    return FMonth;
}
int TVostelExDateEdit::Day()
{
    CheckInput();
    return FDay;
}
int TVostelExDateEdit::Hour()
{
    CheckInput();
    return FHour;
}
int TVostelExDateEdit::Minute()
{
    CheckInput();
    return FMinute;
}
int TVostelExDateEdit::Second()
{
    CheckInput();
    return FSecond;
}
QString TVostelExDateEdit::GengoStr()
{
    // Empty when the value lies in no listed era or the year is shown as western.
    CheckInput();
    return FGengoStr;
}

QString TVostelExDateEdit::GengoYearStr()
{
    CheckInput();
    return FValue.isNull() ? QString() : TwoDigits(FGengoYear);
}

QString TVostelExDateEdit::YearStr()
{
    CheckInput();
    // Always the four-digit western year of FValue, whatever era or digit setting the field shows.
    return FValue.isNull() ? QString() : rtl::formatDateTime(QStringLiteral("yyyy"), FValue, FFormatSettings);
}

QString TVostelExDateEdit::MonthStr()
{
    CheckInput();
    return FValue.isNull() ? QString() : TwoDigits(FMonth);
}

QString TVostelExDateEdit::DayStr()
{
    CheckInput();
    return FValue.isNull() ? QString() : TwoDigits(FDay);
}

QString TVostelExDateEdit::AmpmStr()
{
    CheckInput();
    // FAmpmStr is set from the hour whether or not the list is shown, and is empty after
    // SetEditEmpty.
    return FAmpmStr;
}

QString TVostelExDateEdit::HourStr()
{
    CheckInput();
    // Always the 24-hour value, even when the field shows the 12-hour form.
    return FValue.isNull() ? QString() : TwoDigits(FHour);
}

QString TVostelExDateEdit::MinuteStr()
{
    CheckInput();
    return FValue.isNull() ? QString() : TwoDigits(FMinute);
}

QString TVostelExDateEdit::SecondStr()
{
    CheckInput();
    return FValue.isNull() ? QString() : TwoDigits(FSecond);
}

bool TVostelExDateEdit::IsEmpty() const
{
    // Reads only the shown number fields, whitespace-only text counting as empty; list choices are
    // ignored and no check runs.
    const TDateEditParts parts = DateEditParts(FEditStyle);
    const bool shown[6] = {parts.Year, parts.Month, parts.Day, parts.Hour, parts.Minute, parts.Second};
    for (int i = 0; i < 6; ++i)
        if (shown[i] && !FEdits[i]->text().trimmed().isEmpty())
            return false;
    return true;
}

void TVostelExDateEdit::SetMinDate(const QDateTime& AValue)
{
    // A null or zero date removes the bound.
    FMinDate = (AValue.isNull() || rtl::isZeroDate(AValue)) ? QDateTime() : AValue;
    // Only FValue is clamped here; the fields follow through ShowValue below.
    if (!FValue.isNull() && !FMinDate.isNull() && FValue < FMinDate)
        FValue = FMinDate;
    // The era list is rebuilt because it is narrowed by the bounds.
    RefreshNarrowed();
    if (!FValue.isNull())
        ShowValue(FValue);
}

void TVostelExDateEdit::SetMaxDate(const QDateTime& AValue)
{
    FMaxDate = (AValue.isNull() || rtl::isZeroDate(AValue)) ? QDateTime() : AValue;
    if (!FValue.isNull() && !FMaxDate.isNull() && FValue > FMaxDate)
        FValue = FMaxDate;
    RefreshNarrowed();
    if (!FValue.isNull())
        ShowValue(FValue);
}

void TVostelExDateEdit::SetEditStyle(TVostelExDateEditStyle AValue)
{
    FEditStyle = AValue;
    // A style change discards the value: the fields are laid out anew and cleared.
    LayOut();
    SetEditEmpty();
}

void TVostelExDateEdit::SetEditGengo(bool AValue)
{
    FEditGengo = AValue;
    // Without the era list only western years remain.
    if (!AValue)
        FGengo = rsSeireki;
    // Rebuilt before LayOut and ShowValue so list indices and the year field width match the new
    // calendar.
    RebuildGengoList();
    LayOut();
    if (!FValue.isNull())
        ShowValue(FValue);
}

void TVostelExDateEdit::SetEditAmpm(bool AValue)
{
    FEditAmpm = AValue;
    LayOut();
    // Showing again converts the hour field between 12- and 24-hour form.
    if (!FValue.isNull())
        ShowValue(FValue);
}

void TVostelExDateEdit::SetLabelColor(const QColor& AValue)
{
    FLabelColor = AValue;
    for (TVostelExDateEditLabel* l : FLabels)
        l->SetColor(AValue);
}

void TVostelExDateEdit::SetLabelText(int AIndex, const QString& AValue)
{
    // AIndex 0..5 stands for year, month, day, hour, minute, second and indexes both arrays
    // directly; the caption width changes, so the layout is redone.
    FLabelText[AIndex] = AValue;
    FLabels[AIndex]->SetText(AValue);
    LayOut();
}

void TVostelExDateEdit::SetSpaceWidth(int AValue)
{
    // Negative: the time goes on a second row, -AValue pixels below the first; otherwise it stays
    // on the row, AValue pixels after the date.
    FSpaceWidth = AValue;
    LayOut();
}

void TVostelExDateEdit::SetYeardigit(TVostelExYeardigitSet AValue)
{
    // Changes the year field's width and limit, and shows the year again in 2 or 4 digits.
    FYeardigit = AValue;
    LayOut();
    if (!FValue.isNull())
        ShowValue(FValue);
}

void TVostelExDateEdit::SetGengo(TVostelExRekiSet AValue)
{
    // Without the era list the calendar is forced to western; an unchanged calendar does nothing.
    if (!FEditGengo)
        AValue = rsSeireki;
    if (AValue == FGengo)
        return;
    // The typed year belongs to the old calendar: read it before switching.
    if (!IsEmpty())
        CheckInput();
    // Reached only when the fields are empty or passed the check; a failing check throws
    // SilentAbort first and the old calendar stays.
    FGengo = AValue;
    RebuildGengoList();
    LayOut();
    if (!FValue.isNull())
        ShowValue(FValue);
}

void TVostelExDateEdit::SetDisableColor(const QColor& AValue)
{
    FDisableColor = AValue;
    ApplyColors();
}

void TVostelExDateEdit::SetDisableFontColor(const QColor& AValue)
{
    FDisableFontColor = AValue;
    ApplyColors();
}

void TVostelExDateEdit::SetColor(const QColor& AValue)
{
    FColor = AValue;
    ApplyColors();
}

void TVostelExDateEdit::SetTabStop(bool AValue)
{
    // While the focus is inside every field is a tab stop.
    FTabStop = AValue;
    // While the focus is inside, the policy stays as ChildFocusIn set it; FocusMoved calls this
    // again on leaving to apply FTabStop.
    if (FFocused)
        return;
    // StrongFocus lets Tab and clicks reach the fields; ClickFocus keeps them out of the tab chain
    // but still clickable.
    const Qt::FocusPolicy policy = AValue ? Qt::StrongFocus : Qt::ClickFocus;
    FGengoCombo->setFocusPolicy(policy);
    FAmpmCombo->setFocusPolicy(policy);
    for (QLineEdit* e : FEdits)
        e->setFocusPolicy(policy);
}

void TVostelExDateEdit::ApplyColors()
{
    const bool enabled = isEnabled();
    auto paint = [&](QWidget* w) {
        QPalette pal = w->palette();
        // Disabled colours win; otherwise only the widget holding the focus takes FFocusedColor,
        // and text uses the edit's own WindowText colour.
        const QColor back = !enabled ? FDisableColor : (w->hasFocus() ? FFocusedColor : FColor);
        const QColor fore = !enabled ? FDisableFontColor : palette().color(QPalette::WindowText);
        // All three groups get the same colours, so the look does not change with window
        // activation or the disabled state.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, QPalette::Base, back);
            pal.setColor(group, QPalette::Button, back);
            pal.setColor(group, QPalette::Text, fore);
            pal.setColor(group, QPalette::ButtonText, fore);
        }
        w->setPalette(pal);
    };
    paint(FGengoCombo);
    paint(FAmpmCombo);
    for (QLineEdit* e : FEdits)
        paint(e);
}

void TVostelExDateEdit::changeEvent(QEvent* e)
{
    // Enabling changes which widget can be the focus proxy and which colours apply; a font change
    // changes every width.
    if (e->type() == QEvent::EnabledChange) {
        ApplyColors();
        UpdateFocusProxy();
    } else if (e->type() == QEvent::FontChange)
        LayOut();
    QWidget::changeEvent(e);
}

void TVostelExDateEdit::UpdateFocusProxy()
{
    // The edit passes the focus on to its first field: the first visible and enabled one
    // of era list, year field, morning/afternoon list and hour field.
    for (QWidget* w : {static_cast<QWidget*>(FGengoCombo), static_cast<QWidget*>(FEdits[0]),
                       static_cast<QWidget*>(FAmpmCombo), static_cast<QWidget*>(FEdits[3])}) {
        if (w->isVisibleTo(this) && w->isEnabled()) {
            setFocusProxy(w);
            return;
        }
    }
    setFocusProxy(nullptr);
}

void TVostelExDateEdit::ChildFocusIn(QWidget* AChild)
{
    // The focused field shows the edit's tooltip.
    AChild->setToolTip(toolTip());
    // Every field becomes a tab stop while the focus is inside, so Tab walks through them.
    for (QWidget* w : {static_cast<QWidget*>(FGengoCombo), static_cast<QWidget*>(FAmpmCombo)})
        w->setFocusPolicy(Qt::StrongFocus);
    for (QLineEdit* e : FEdits)
        e->setFocusPolicy(Qt::StrongFocus);
    ApplyColors();
    // Only number fields are selected; lists have no text to select.
    if (FAutoSelect)
        if (auto* e = qobject_cast<QLineEdit*>(AChild))
            e->selectAll();
}

// Only colours change here; entering and leaving are judged in FocusMoved.
void TVostelExDateEdit::ChildFocusOut(QWidget* /*AChild*/) { ApplyColors(); }

void TVostelExDateEdit::FocusMoved(QWidget* /*AOld*/, QWidget* ANew)
{
    // Focus arriving anywhere inside, list popups included, counts as entering; OnEnter fires only
    // on the first such move.
    if (ANew && isInside(this, ANew)) {
        if (!FFocused) {
            FFocused = true;
            if (OnEnter)
                OnEnter(this);
        }
        return;
    }
    // Another window (a message box, a drop-down list) taking the focus for a while is
    // not leaving the edit; the focus going to another control of its window is.
    if (!FFocused || FChecking || !ANew || ANew->window() != window())
        return;
    // With FExitCheck the input must pass before the focus counts as gone; on failure the edit
    // stays entered and OnExit does not fire.
    if (FExitCheck) {
        try {
            CheckInput();
        } catch (const SilentAbort&) {
            // The field at fault has the focus again and the message was shown.
            return;
        }
    }
    // FFocused is cleared before SetTabStop so the policy takes effect now.
    FFocused = false;
    SetTabStop(FTabStop);
    if (OnExit)
        OnExit(this);
}

bool TVostelExDateEdit::HandleChildKey(QWidget* AChild, QKeyEvent* e)
{
    auto* combo = qobject_cast<QComboBox*>(AChild);
    // OnKeyDown can swallow the key by setting it to 0.
    if (OnKeyDown) {
        int key = e->key();
        OnKeyDown(AChild, key, e->modifiers());
        if (key == 0)
            return true;
    }
    const QString text = e->text();
    // OnKeyPress gets printable characters and carriage return; setting the character to null
    // swallows the key.
    if (OnKeyPress && isTypedText(text)) {
        QChar ch = text.at(0);
        OnKeyPress(AChild, ch);
        if (ch.isNull())
            return true;
    }
    switch (e->key()) {
    case Qt::Key_Down:
        // Down opens a closed list when FDropDownKey is set; an open list handles Down itself.
        if (combo && FDropDownKey && !combo->view()->isVisible()) {
            combo->showPopup();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (combo) {
            // Delete empties the list's choice; OnChange fires only if there was one.
            const bool hadText = combo->currentIndex() >= 0;
            combo->setCurrentIndex(-1);
            if (hadText && OnChange)
                OnChange(combo);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // When DefaultButtonTakesEnter answers true, Enter goes on unhandled.
        if (keystyle::DefaultButtonTakesEnter(AChild))
            return false;
        if (combo && combo->view()->isVisible())
            combo->hidePopup();
        // Enter is consumed either way; with FEnterNext it acts as Tab, and Shift+Enter as
        // Shift+Tab, sent to the field so its normal focus move runs.
        if (FEnterNext) {
            const bool back = e->modifiers() & Qt::ShiftModifier;
            QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                          back ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::sendEvent(AChild, &tab);
        }
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    // These keep their usual handling by the field.
    case Qt::Key_Backtab: return false;
    // Other keys meet the character rule below: without Ctrl or Alt, lists drop every character
    // and number fields drop all but single digits, so "a" in the month is dropped and "5" is
    // typed; shortcuts such as Ctrl+V pass.
    default: break;
    }
    // Characters: digits in the number fields, nothing in the lists.
    if (isTypedText(text) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return combo || !isDigitText(text);
    return false;
}

bool TVostelExDateEdit::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    // Only direct children that installed this filter arrive here: the lists and number fields,
    // not the labels.
    if (w && w->parentWidget() == this) {
        switch (e->type()) {
        case QEvent::KeyPress:
            // True swallows the key; otherwise the field handles it.
            if (HandleChildKey(w, static_cast<QKeyEvent*>(e)))
                return true;
            break;
        case QEvent::FocusIn: ChildFocusIn(w); break;
        case QEvent::FocusOut: ChildFocusOut(w); break;
        // Clicks on any field or list report through OnClick; the release still reaches the child.
        case QEvent::MouseButtonRelease:
            if (OnClick)
                OnClick(w);
            break;
        default: break;
        }
    }
    // Focus and mouse events always go on to the child.
    return QWidget::eventFilter(o, e);
}
