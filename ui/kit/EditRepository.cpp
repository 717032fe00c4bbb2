// The grids' shared editors.
#include "ui/kit/EditRepository.h"

#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"
#include "common/VariantHelpers.h"
#include "ui/kit/PictureLists.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace {

// The three parts of a mask: the mask itself, whether literals are saved, the blank.
struct MaskParts {
    // The text before the first ";"; the second field never leaves splitMask.
    QString Mask;
    // Stays "_" when the mask has fewer than three fields or an empty third one, so "!99/00;1;_"
    // and "!99/00" give the same blank.
    QChar Blank = QLatin1Char('_');
};

MaskParts splitMask(const QString& AEditMask)
{
    // The last two ";"-separated fields are the switches; a mask without them has only
    // the mask. A blank given as the last field may itself be a space.
    MaskParts parts;
    const QStringList fields = AEditMask.split(QLatin1Char(';'));
    parts.Mask = fields.value(0);
    // Only the first character of the third field counts: "!00;1; " yields a space as the blank.
    if (fields.size() >= 3 && !fields[2].isEmpty())
        parts.Blank = fields[2].at(0);
    return parts;
}

// A mask place: required or optional, or a literal; directives take no place.
enum class Place { Directive, Required, Optional, Literal };

// Characters that have a meaning in QLineEdit's input-mask syntax; a source literal that is one of
// them gets a backslash so Qt shows it as typed. The source mask's own codes are handled before
// this check is reached.
const QString kQtMeta = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");

// Returns null for any other widget, so the callers below use it as their line-edit test.
QLineEdit* lineEditOf(QWidget* w) { return qobject_cast<QLineEdit*>(w); }

// A line editor that can keep its text unselected when it opens (the date masks).
class TRepoLineEdit : public QLineEdit {
public:
    // autoSelect comes from TEditProperties::AutoSelect; it is false for the Hizuke6 and Hizuke4
    // items.
    TRepoLineEdit(QWidget* parent, bool autoSelect) : QLineEdit(parent), FAutoSelect(autoSelect) {}

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        // The base handler runs first because it may select the whole text when focus arrives;
        // deselecting afterwards undoes that and puts the caret at the first place.
        QLineEdit::focusInEvent(e);
        if (!FAutoSelect) {
            deselect();
            setCursorPosition(0);
        }
    }

private:
    bool FAutoSelect;
};

// Only imClose and imHira change the widget; imDontCare and any other mode leave the input method
// as the widget already has it.
void applyIme(QWidget* w, TImeMode mode)
{
    switch (mode) {
    case TImeMode::imClose:
        w->setAttribute(Qt::WA_InputMethodEnabled, false);
        w->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
        break;
    case TImeMode::imHira:
        w->setAttribute(Qt::WA_InputMethodEnabled, true);
        w->setInputMethodHints(Qt::ImhNone);
        break;
    default: break;
    }
}

// Compares a cell value a with an image item's value b. When b is a bool both sides are compared
// as bools; otherwise a must convert to int (a string "1" does, "x" does not) and equal b as an
// int, so a null or non-numeric cell matches no item.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    bool ok = false;
    const int n = a.toInt(&ok);
    return ok && n == b.toInt();
}

} // namespace

// Each source code maps to the Qt code that permits, but does not require, the same kind of
// character: 0 and 9 to 0, L and l to a, A and a to n, C and c to x, and "!" is dropped. Traced:
// "!99/99/00;1; " gives "00/00/00", then ";" and the blank, "00/00/00; ".
QString fnEditMaskToInputMask(const QString& AEditMask)
{
    const MaskParts parts = splitMask(AEditMask);
    QString out;
    for (int i = 0; i < parts.Mask.size(); ++i) {
        const QChar c = parts.Mask.at(i);
        switch (c.unicode()) {
        case '!': break; // leading blanks are always allowed here
        case '>':
        case '<': out += c; break;
        case '\\':
            // A backslash copies the next character as an escaped literal; a backslash at the very
            // end of the mask is dropped.
            if (i + 1 < parts.Mask.size()) {
                out += QLatin1Char('\\');
                out += parts.Mask.at(++i);
            }
            break;
        case '0':
        case '9': out += QLatin1Char('0'); break;
        case '#': out += QLatin1Char('#'); break;
        case 'L':
        case 'l': out += QLatin1Char('a'); break;
        case 'A':
        case 'a': out += QLatin1Char('n'); break;
        case 'C':
        case 'c': out += QLatin1Char('x'); break;
        default:
            if (kQtMeta.contains(c))
                out += QLatin1Char('\\');
            out += c;
            break;
        }
    }
    // The blank becomes Qt's blank character, so empty places show the same character that
    // fnEditValue later turns into spaces.
    return out + QLatin1Char(';') + parts.Blank;
}

// Walks mask places and text characters in step: directives take no character, every other place
// takes one, and a text shorter than the mask reads as spaces past its end. Traced for "!99/00"
// and " 1/2": 9 reads " ", 9 reads "1", "/" reads "/", 0 reads "2", and the last 0 reads a space
// past the end, so the result is false.
bool fnEditMaskComplete(const QString& AEditMask, const QString& AText)
{
    const MaskParts parts = splitMask(AEditMask);
    int pos = 0;
    for (int i = 0; i < parts.Mask.size(); ++i) {
        const QChar c = parts.Mask.at(i);
        Place place;
        switch (c.unicode()) {
        case '!':
        case '>':
        case '<': place = Place::Directive; break;
        case '\\':
            // Skips the escaped character so that it counts as one literal place, not as a code.
            ++i;
            place = Place::Literal;
            break;
        case '0':
        case 'L':
        case 'A':
        case 'C': place = Place::Required; break;
        case '9':
        case '#':
        case 'l':
        case 'a':
        case 'c': place = Place::Optional; break;
        default: place = Place::Literal; break;
        }
        if (place == Place::Directive)
            continue;
        const QChar t = pos < AText.size() ? AText.at(pos) : QLatin1Char(' ');
        ++pos;
        // Optional places and literals accept anything; only a required place holding a space or
        // the mask's blank fails.
        if (place == Place::Required && (t == QLatin1Char(' ') || t == parts.Blank))
            return false;
    }
    return true;
}

// Runs after fnValidate has flagged "-" as unparsable. Clearing the flag lets it post, and
// fnEditValue then turns the unparsable "-" into 0 because the amount items are not nullable.
void cxEditRepo_Curr_Kingaku11PropertiesValidate(QVariant& ADisplayValue, QString& AErrorText, bool& AError)
{
    if (rtl::varToStr(ADisplayValue) == QStringLiteral("-")) {
        AError = false;
        AErrorText.clear();
    }
}

void cxEditRepo_Curr_WariaiP1_PlusPropertiesValidate(QVariant& ADisplayValue, QString& AErrorText, bool& AError)
{
    // fnVarToFloatDef with default 0 makes a non-numeric text 0, which neither branch touches, so
    // such a text keeps the flag the built-in check set. With the 0 to 100 bounds of ratio(1,
    // true), "150" is flagged out of range, replaced here by "100" and posted as 100.
    const long double v = fnVarToFloatDef(ADisplayValue, 0);
    if (v > 100) {
        ADisplayValue = QStringLiteral("100");
        AError = false;
        AErrorText.clear();
    } else if (v < 0) {
        ADisplayValue = QStringLiteral("0");
        AError = false;
        AErrorText.clear();
    }
}

// Pads each "/"-separated part to two characters and keeps its last two, then cuts the joined
// result back to the original length to drop the final "/". Traced " 1/ 2/ 3": the parts become
// "01", "02" and "03", joined as "01/02/03/" and cut to eight as "01/02/03". An all-blank "  /  /
// " becomes "00/00/00".
void cxEditRepo_Text_Hizuke6PropertiesValidate(QVariant& ADisplayValue, QString& AErrorText, bool& AError)
{
    const QString text = rtl::varToStr(ADisplayValue);
    if (text.isEmpty())
        return;
    QString result;
    for (const QString& part : text.split(QLatin1Char('/')))
        result += (QStringLiteral("00") + rtl::trim(part)).right(2) + QLatin1Char('/');
    result = result.left(text.size());
    // Only a changed text clears the flag, so a text already in two-digit form keeps the result of
    // the mask completeness check.
    if (result != text) {
        AError = false;
        AErrorText.clear();
        ADisplayValue = result;
    }
}

// ---- TEditRepositoryItem

TEditRepositoryItem::TEditRepositoryItem(QString AName, TEditProperties AProperties)
    : Name(std::move(AName)), Properties(std::move(AProperties))
{
}

QString TEditRepositoryItem::fnDisplayText(const QVariant& AValue) const
{
    switch (Properties.Kind) {
    case TEditItemKind::Currency: {
        // A blank value shows NullText ("0" for Kingaku11, 9 and 8, empty for Kingaku10 and
        // KingakuNonZero); anything else goes through formatCurr with DisplayFormat, falling back
        // to a default-constructed Currency when it does not convert.
        if (fnVarIsBlank(AValue))
            return Properties.NullText;
        const Currency c = fnVarToCurrDef(AValue, Currency());
        return rtl::formatCurr(Properties.DisplayFormat, c);
    }
    case TEditItemKind::CheckBox:
    // Check boxes and pictures return no text, so the painted glyph or picture is the cell's only
    // content.
    case TEditItemKind::ImageComboBox: return {};
    default: return rtl::varToStr(AValue);
    }
}

bool TEditRepositoryItem::fnValidate(QVariant& ADisplayValue, QString& AErrorText) const
{
    bool error = false;
    if (Properties.Kind == TEditItemKind::Currency) {
        QString text = rtl::trim(rtl::varToStr(ADisplayValue));
        // Commas are removed before parsing so that grouped input such as "1,234" parses; an empty
        // text is no error here, and fnEditValue decides what it posts.
        text.remove(QLatin1Char(','));
        if (!text.isEmpty()) {
            Currency v;
            if (!rtl::tryStrToCurr(text, v))
                error = true;
            else if ((Properties.MinValue && v < *Properties.MinValue) ||
                     (Properties.MaxValue && v > *Properties.MaxValue))
                error = true;
        }
    } else if (Properties.Kind == TEditItemKind::Mask) {
        error = !fnEditMaskComplete(Properties.EditMask, rtl::varToStr(ADisplayValue));
    }
    // The handler sees the flag the built-in checks set and may override it; the built-in checks
    // never write AErrorText.
    if (Properties.OnValidate)
        Properties.OnValidate(ADisplayValue, AErrorText, error);
    return !error;
}

QVariant TEditRepositoryItem::fnEditValue(const QVariant& ADisplayValue) const
{
    switch (Properties.Kind) {
    case TEditItemKind::Currency: {
        QString text = rtl::trim(rtl::varToStr(ADisplayValue));
        text.remove(QLatin1Char(','));
        Currency v;
        if (text.isEmpty() || !rtl::tryStrToCurr(text, v)) // empty, or a lone "-"
            return Properties.Nullable ? QVariant() : QVariant(0.0);
        return v.toDouble();
    }
    case TEditItemKind::Mask: {
        QString text = rtl::varToStr(ADisplayValue);
        // The blank becomes a space, so with MMDD's "_" blank a half-typed "1_/05" posts "1 /05";
        // literals such as "/" stay in the posted text.
        text.replace(splitMask(Properties.EditMask).Blank, QLatin1Char(' '));
        return text;
    }
    case TEditItemKind::Text: {
        const QString text = rtl::varToStr(ADisplayValue);
        // With UseNullString (TCODE, Tekiyo, Torihikisaki) an empty text posts an invalid QVariant
        // instead of "".
        if (text.isEmpty() && Properties.UseNullString)
            return {};
        return text;
    }
    // Combo boxes post their chosen text, and image combos post the item value, as
    // editorDisplayValue handed them over.
    default: return ADisplayValue;
    }
}

int TEditRepositoryItem::fnImageIndex(const QVariant& AValue) const
{
    if (fnVarIsBlank(AValue))
        return -1;
    // The first item that sameValue matches wins, so with duplicate values the later items are
    // never used.
    for (const TImageComboItem& item : Properties.ImageItems)
        if (sameValue(AValue, item.Value))
            return item.ImageIndex;
    return -1;
}

QString TEditRepositoryItem::displayText(const QVariant& value, const QLocale&) const { return fnDisplayText(value); }

void TEditRepositoryItem::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The view's style comes in the option; a cell's own background wins over it.
    const QBrush styleBackground = option->backgroundBrush;
    // The base call overwrites backgroundBrush from the cell's BackgroundRole, which gives an
    // empty brush when the cell has none; the brush saved beforehand keeps the view's row style in
    // that case.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(Qt::BackgroundRole).isValid())
        option->backgroundBrush = styleBackground;
    // Properties.Alignment replaces any alignment the model supplies.
    option->displayAlignment = Properties.Alignment;
    option->textElideMode = Properties.EndEllipsis ? Qt::ElideRight : Qt::ElideNone;
}

void TEditRepositoryItem::drawCheck(QPainter& APainter, const QStyleOptionViewItem& AOption, bool AChecked) const
{
    // A 13x13 square placed inside the cell by the item's alignment, which is centred for every
    // check item built here.
    const QRect box = QStyle::alignedRect(Qt::LeftToRight, Properties.Alignment, QSize(13, 13), AOption.rect);
    if (!Properties.Glyph) {
        QStyleOptionViewItem opt = AOption;
        opt.rect = box;
        // Clears both On and Off before setting one, so the incoming state cannot leave both set.
        opt.state =
            (opt.state & ~(QStyle::State_On | QStyle::State_Off)) | (AChecked ? QStyle::State_On : QStyle::State_Off);
        const QStyle* style = AOption.widget ? AOption.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opt, &APainter, AOption.widget);
        return;
    }
    // The repository's own glyph; grey when the item is read-only.
    const bool grey = Properties.ReadOnly;
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, false);
    APainter.setPen(grey ? QColor(160, 160, 160) : QColor(60, 60, 60));
    APainter.setBrush(grey ? QColor(235, 235, 235) : QColor(255, 255, 255));
    // The rectangle is shrunk by one pixel so that its outline stays within the 13x13 box.
    APainter.drawRect(box.adjusted(0, 0, -1, -1));
    if (AChecked) {
        QPen pen(grey ? QColor(140, 140, 140) : QColor(0, 60, 160));
        pen.setWidth(2);
        APainter.setPen(pen);
        // Three points relative to the box's corner, (3,6), (5,9) and (10,3), draw the tick inside
        // the box.
        APainter.drawPolyline(
            QPolygon({box.topLeft() + QPoint(3, 6), box.topLeft() + QPoint(5, 9), box.topLeft() + QPoint(10, 3)}));
    }
    // Restores the pen, brush and render hint, leaving the caller's painter as it was.
    APainter.restore();
}

void TEditRepositoryItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (Properties.Kind != TEditItemKind::CheckBox && Properties.Kind != TEditItemKind::ImageComboBox) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text and the style's own check indicator are cleared so that PE_PanelItemViewItem draws
    // only the background and selection; the glyph or picture goes on top.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    // EditRole carries the raw value, whereas displayText gives these kinds an empty string.
    const QVariant value = index.data(Qt::EditRole);
    if (Properties.Kind == TEditItemKind::CheckBox) {
        drawCheck(*painter, opt, value.toBool());
    } else if (Properties.Images) {
        const int picture = fnImageIndex(value);
        const QRect target =
            QStyle::alignedRect(Qt::LeftToRight, Properties.Alignment, Properties.Images->size(), opt.rect);
        Properties.Images->draw(*painter, target, picture);
    }
}

QWidget* TEditRepositoryItem::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Returning null makes the view open no editor, so KingakuRO, the labels and Check_Gray cannot
    // be edited through it.
    if (Properties.ReadOnly)
        return nullptr;
    switch (Properties.Kind) {
    case TEditItemKind::Currency:
    case TEditItemKind::Text:
    case TEditItemKind::Mask: {
        auto* e = new TRepoLineEdit(parent, Properties.AutoSelect);
        e->setFrame(false);
        e->setAlignment(Properties.Alignment);
        if (Properties.Kind == TEditItemKind::Mask) {
            // Mask editors get no MaxLength because the input mask already fixes the length.
            e->setInputMask(fnEditMaskToInputMask(Properties.EditMask));
        } else {
            if (Properties.MaxLength > 0)
                e->setMaxLength(Properties.MaxLength);
            if (Properties.Kind == TEditItemKind::Currency) {
                // With two decimals the pattern is "-?[0-9,]*(\.[0-9]{0,2})?", which accepts
                // "-1,234.56" but not "1.234"; the bounds are checked later, in fnValidate.
                const QString pattern = Properties.DecimalPlaces > 0
                                            ? QStringLiteral("-?[0-9,]*(\\.[0-9]{0,%1})?").arg(Properties.DecimalPlaces)
                                            : QStringLiteral("-?[0-9,]*");
                e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
            }
        }
        applyIme(e, Properties.ImeMode);
        return e;
    }
    case TEditItemKind::ComboBox: {
        auto* c = new QComboBox(parent);
        c->setEditable(false);
        c->addItems(Properties.Items);
        applyIme(c, Properties.ImeMode);
        return c;
    }
    case TEditItemKind::ImageComboBox: {
        auto* c = new QComboBox(parent);
        c->setEditable(false);
        for (const TImageComboItem& item : Properties.ImageItems) {
            QIcon icon;
            // An icon is made only for an index inside the list; other items get an empty icon but
            // still carry their value as item data.
            if (Properties.Images && item.ImageIndex >= 0 && item.ImageIndex < Properties.Images->count())
                icon = QIcon(QPixmap::fromImage(Properties.Images->image(item.ImageIndex)));
            // Items are added in ImageItems order, so a combo row index equals the ImageItems
            // index that setEditorData searches for.
            c->addItem(icon, QString(), item.Value);
        }
        if (Properties.Images)
            c->setIconSize(Properties.Images->size());
        return c;
    }
    case TEditItemKind::Label:
    case TEditItemKind::CheckBox: return nullptr; // labels only show; check boxes toggle in place
    }
    return nullptr;
}

void TEditRepositoryItem::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (QLineEdit* e = lineEditOf(editor)) {
        if (Properties.Kind == TEditItemKind::Currency) {
            // A blank value opens an empty editor; ratio items open with display-format text, such
            // as "12.5" for format "0.0"; the other amounts open with currToStr.
            if (fnVarIsBlank(value))
                e->setText(QString());
            else if (Properties.UseDisplayFormatWhenEditing)
                e->setText(fnDisplayText(value));
            else
                e->setText(rtl::currToStr(fnVarToCurrDef(value, Currency())));
        } else {
            e->setText(rtl::varToStr(value));
        }
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
        if (Properties.Kind == TEditItemKind::ImageComboBox) {
            int at = -1;
            for (int i = 0; i < Properties.ImageItems.size(); ++i)
                if (sameValue(value, Properties.ImageItems[i].Value)) {
                    at = i;
                    break;
                }
            // -1 leaves no row selected when the value matches no item.
            c->setCurrentIndex(at);
        } else {
            // findText gives -1 for a text not in Items, which also leaves no row selected.
            c->setCurrentIndex(c->findText(rtl::varToStr(value)));
        }
    }
}

QVariant TEditRepositoryItem::editorDisplayValue(QWidget* AEditor) const
{
    if (QLineEdit* e = lineEditOf(AEditor))
        return Properties.Kind == TEditItemKind::Mask ? e->displayText() : e->text();
    if (auto* c = qobject_cast<QComboBox*>(AEditor))
        return Properties.Kind == TEditItemKind::ImageComboBox ? c->currentData() : QVariant(c->currentText());
    return {};
}

void TEditRepositoryItem::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QVariant display = editorDisplayValue(editor);
    QString errorText;
    // On failure nothing is written and errorText is dropped; the model keeps its old value.
    if (!fnValidate(display, errorText))
        return; // the cell keeps its value
    model->setData(index, fnEditValue(display), Qt::EditRole);
}

bool TEditRepositoryItem::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    if (Properties.Kind != TEditItemKind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        // The whole cell rectangle counts as a hit, not only the 13x13 box.
        toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
        break;
    }
    // Double clicks are consumed so the base class does not act on them; only releases and keys
    // toggle.
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        break;
    }
    default: return false;
    }
    // A toggle on a read-only or disabled cell still returns true, consuming the event without
    // changing the value.
    if (!toggle || Properties.ReadOnly || !(index.flags() & Qt::ItemIsEnabled))
        return toggle;
    const QVariant value = index.data(Qt::EditRole);
    const bool checked = !value.toBool();
    // Keeps the model's type: integer cells get 1 or 0 and any other value gets a bool, so an Int
    // 0 becomes an Int 1.
    const QVariant next = (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
                              ? QVariant(checked ? 1 : 0)
                              : QVariant(checked);
    return model->setData(index, next, Qt::EditRole);
}

// ---- TEditRepository

namespace {

// Every alignment here also centres vertically; label() adds the same vertical centring to its
// horizontal part.
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Amounts and ratios: right-aligned, also while editing, input method off.
TEditProperties currency(const QString& format)
{
    // Every amount and ratio item starts here; Nullable stays true unless a caller clears it.
    TEditProperties p;
    p.Kind = TEditItemKind::Currency;
    p.Alignment = kRight;
    p.ImeMode = TImeMode::imClose;
    p.DisplayFormat = format;
    return p;
}

// The bounds run from -limit to limit. Nullable false makes an empty entry post 0, while NullText
// decides what a blank value shows.
TEditProperties amount(int maxLength, std::int64_t limit, const QString& nullText,
                       const QString& format = QStringLiteral("#,##0;-#,##0"))
{
    TEditProperties p = currency(format);
    p.MaxLength = maxLength;
    p.MinValue = Currency::fromUnits(-limit);
    p.MaxValue = Currency::fromUnits(limit);
    p.Nullable = false;
    p.NullText = nullText;
    return p;
}

// Decimals 1 and 2 pick their formats, and any other count gets three places. The upper bound is
// always 100; the lower bound of 0 is set only when minimumZero is true, otherwise there is none.
TEditProperties ratio(int decimals, bool minimumZero)
{
    TEditProperties p = currency(decimals == 1   ? QStringLiteral("0.0;-0.0")
                                 : decimals == 2 ? QStringLiteral("0.00;-0.00")
                                                 : QStringLiteral("0.000;-0.000"));
    p.DecimalPlaces = decimals;
    p.UseDisplayFormatWhenEditing = true;
    p.MaxValue = Currency::fromUnits(100);
    if (minimumZero)
        p.MinValue = Currency();
    return p;
}

TEditProperties text(Qt::Alignment alignment, TImeMode ime, int maxLength, bool useNullString = false)
{
    TEditProperties p;
    p.Kind = TEditItemKind::Text;
    p.Alignment = alignment;
    p.ImeMode = ime;
    p.MaxLength = maxLength;
    p.UseNullString = useNullString;
    return p;
}

TEditProperties mask(const QString& editMask, Qt::Alignment alignment, bool imeOff, bool autoSelect = true)
{
    TEditProperties p;
    p.Kind = TEditItemKind::Mask;
    p.EditMask = editMask;
    p.Alignment = alignment;
    // imeOff false leaves imDontCare, which applyIme does not touch.
    p.ImeMode = imeOff ? TImeMode::imClose : TImeMode::imDontCare;
    p.AutoSelect = autoSelect;
    return p;
}

TEditProperties dateMask(const QString& editMask, bool autoSelect)
{
    // Centred, with the input method off, plus the handler that pads each part to two digits.
    TEditProperties p = mask(editMask, kCentre, true, autoSelect);
    p.OnValidate = cxEditRepo_Text_Hizuke6PropertiesValidate;
    return p;
}

TEditProperties combo(Qt::Alignment alignment, QStringList items)
{
    TEditProperties p;
    p.Kind = TEditItemKind::ComboBox;
    p.Alignment = alignment;
    p.ImeMode = TImeMode::imClose;
    p.Items = std::move(items);
    return p;
}

TEditProperties label(Qt::Alignment horizontal)
{
    TEditProperties p;
    p.Kind = TEditItemKind::Label;
    p.Alignment = horizontal | Qt::AlignVCenter;
    p.EndEllipsis = true;
    // ReadOnly makes createEditor return null; EndEllipsis makes long texts elide at the right.
    p.ReadOnly = true;
    return p;
}

// Glyph picks the repository's drawing over the platform's box; readOnly greys the glyph and
// blocks toggling in editorEvent.
TEditProperties check(bool glyph, bool readOnly)
{
    TEditProperties p;
    p.Kind = TEditItemKind::CheckBox;
    p.Alignment = kCentre;
    p.Glyph = glyph;
    p.ReadOnly = readOnly;
    return p;
}

TEditProperties images(const TImageList& list, QList<TImageComboItem> items, Qt::Alignment alignment = kCentre)
{
    TEditProperties p;
    p.Kind = TEditItemKind::ImageComboBox;
    p.Alignment = alignment;
    // Only a pointer is kept, so the TPictureLists passed to the constructor must outlive the
    // repository. Each TImageComboItem pairs a value with a picture index: {1, 4} shows picture 4
    // for the value 1.
    p.Images = &list;
    p.ImageItems = std::move(items);
    return p;
}

TEditProperties withHandler(TEditProperties p, TValidateHandler handler)
{
    // Takes the properties by value and returns the copy with the handler set, so the factories
    // above compose.
    p.OnValidate = std::move(handler);
    return p;
}

} // namespace

// Stringizes the member name, so each item's Name is exactly its member identifier, such as
// "cxEditRepo_Check".
#define ITEM(name, props) name(QStringLiteral(#name), props)

// Members are initialized in their declaration order in the header, which this list follows; the
// image lists of APictures are kept by pointer.
TEditRepository::TEditRepository(const TPictureLists& APictures)
    : ITEM(cxEditRepo_Curr_Kingaku11,
           withHandler(amount(11, 99'999'999'999, QStringLiteral("0")), cxEditRepo_Curr_Kingaku11PropertiesValidate)),
      ITEM(cxEditRepo_Curr_Kingaku10, amount(10, 9'999'999'999, QString())),
      ITEM(cxEditRepo_Curr_Kingaku9, amount(9, 999'999'999, QStringLiteral("0"))),
      ITEM(cxEditRepo_Curr_Kingaku8, amount(8, 99'999'999, QStringLiteral("0"))),
      ITEM(cxEditRepo_Curr_KingakuNonZero, amount(10, 9'999'999'999, QString(), QStringLiteral("#,###;-#,###"))),
      ITEM(cxEditRepo_Curr_KingakuRO,
           [] {
               // A read-only amount with no bounds, no length limit and an empty NullText; it
               // stays nullable.
               TEditProperties p = currency(QStringLiteral("#,##0;-#,##0"));
               p.ReadOnly = true;
               return p;
           }()),
      ITEM(cxEditRepo_Curr_WariaiP1, ratio(1, false)), ITEM(cxEditRepo_Curr_WariaiP2, ratio(2, false)),
      ITEM(cxEditRepo_Curr_WariaiP3, ratio(3, true)),
      ITEM(cxEditRepo_Curr_WariaiP1_Plus, withHandler(ratio(1, true), cxEditRepo_Curr_WariaiP1_PlusPropertiesValidate)),
      ITEM(cxEditRepo_Text_KCODE, text(kCentre, TImeMode::imClose, 4)),
      ITEM(cxEditRepo_Text_HCODE, text(kCentre, TImeMode::imClose, 4)),
      ITEM(cxEditRepo_Text_BCODE, text(kCentre, TImeMode::imClose, 4)),
      ITEM(cxEditRepo_Text_SCODE, text(kCentre, TImeMode::imClose, 2)),
      ITEM(cxEditRepo_Text_TCODE, text(kCentre, TImeMode::imClose, 3, true)),
      ITEM(cxEditRepo_Text_Syohyo, text(kRight, TImeMode::imClose, 6)),
      ITEM(cxEditRepo_Text_Name, text(kLeft, TImeMode::imHira, 28)),
      ITEM(cxEditRepo_Text_Tekiyo, text(kLeft, TImeMode::imHira, 50, true)),
      ITEM(cxEditRepo_Text_Torihikisaki, text(kLeft, TImeMode::imHira, 40, true)),
      ITEM(cxEditRepo_Text_MMDD, mask(QStringLiteral("!99/00;1;_"), kLeft, true)),
      ITEM(cxEditRepo_Text_Hizuke6, dateMask(QStringLiteral("!99/99/00;1; "), false)),
      ITEM(cxEditRepo_Text_Hizuke4, dateMask(QStringLiteral("!99/00;1; "), false)),
      ITEM(cxEditRepo_Text_Hizuke2, dateMask(QStringLiteral("!00;1; "), true)),
      ITEM(cxEditRepo_Text_Seireki, mask(QStringLiteral("!0000;1; "), kRight, false)),
      ITEM(cxEditRepo_Text_Wareki, mask(QStringLiteral("!00;1; "), kRight, false)),
      ITEM(cxEditRepo_Combo_Gengo, combo(kLeft, {})),
      ITEM(cxEditRepo_Combo_KamokuTaisyaku,
           combo(kCentre, {QStringLiteral("（未選択）"), QStringLiteral("借＋"), QStringLiteral("借－"),
                           QStringLiteral("貸＋"), QStringLiteral("貸－")})),
      ITEM(cxEditRepo_Label_Center, label(Qt::AlignHCenter)), ITEM(cxEditRepo_Label_Left, label(Qt::AlignLeft)),
      ITEM(cxEditRepo_Label_Right, label(Qt::AlignRight)), ITEM(cxEditRepo_Check, check(true, false)),
      ITEM(cxEditRepo_Check_Gray, check(true, true)), ITEM(cxEditRepo_Check_noImg, check(false, false)),
      ITEM(cxEditRepo_Image_Kyouyu, images(APictures.ImageList3216, {{0, 1}, {1, 0}})),
      ITEM(cxEditRepo_Image_Lock, images(APictures.ImageList3216, {{0, 0}, {1, 2}})),
      ITEM(cxEditRepo_Image_CloudShare, images(APictures.ImageList3216, {{0, 0}, {1, 3}})),
      ITEM(cxEditRepo_Image_Memo, images(APictures.ImageList1616, {{0, 0}, {1, 4}})),
      ITEM(cxEditRepo_Image_Chosei, images(APictures.ImageList1616, {{0, 0}, {1, 6}})),
      ITEM(cxEditRepo_Image_Fusen, images(APictures.ImageList1616, {{0, 0}, {1, 1}, {2, 2}, {3, 3}})),
      ITEM(cxEditRepo_Image_Syouhyou, images(APictures.ImageList1616, {{0, 0}, {1, 7}})),
      ITEM(cxEditRepo_Image_MemoJimusyo, images(APictures.ImageList1616, {{0, 0}, {1, 5}}, kLeft)),
      ITEM(cxEditRepo_Image_Boolean_noDisplay, images(APictures.ImageList1616, {{false, 0}, {true, 0}})),
      ITEM(cxEditRepo_Image_Hyouka, images(APictures.ImageListHyouka, {{-1, 0}, {0, 1}, {1, 2}})),
      ITEM(cxEditRepo_Image_Hyouka2, images(APictures.ImageListHyouka, {{1, 0}, {0, 1}, {-1, 2}}))
{
}

#undef ITEM

// The pointers point into this object and stay valid while it lives; copying is deleted, so no
// copy can leave them pointing elsewhere.
std::vector<TEditRepositoryItem*> TEditRepository::items()
{
    return {&cxEditRepo_Curr_Kingaku11,
            &cxEditRepo_Curr_Kingaku10,
            &cxEditRepo_Curr_Kingaku9,
            &cxEditRepo_Curr_Kingaku8,
            &cxEditRepo_Curr_KingakuNonZero,
            &cxEditRepo_Curr_KingakuRO,
            &cxEditRepo_Curr_WariaiP1,
            &cxEditRepo_Curr_WariaiP2,
            &cxEditRepo_Curr_WariaiP3,
            &cxEditRepo_Curr_WariaiP1_Plus,
            &cxEditRepo_Text_KCODE,
            &cxEditRepo_Text_HCODE,
            &cxEditRepo_Text_BCODE,
            &cxEditRepo_Text_SCODE,
            &cxEditRepo_Text_TCODE,
            &cxEditRepo_Text_Syohyo,
            &cxEditRepo_Text_Name,
            &cxEditRepo_Text_Tekiyo,
            &cxEditRepo_Text_Torihikisaki,
            &cxEditRepo_Text_MMDD,
            &cxEditRepo_Text_Hizuke6,
            &cxEditRepo_Text_Hizuke4,
            &cxEditRepo_Text_Hizuke2,
            &cxEditRepo_Text_Seireki,
            &cxEditRepo_Text_Wareki,
            &cxEditRepo_Combo_Gengo,
            &cxEditRepo_Combo_KamokuTaisyaku,
            &cxEditRepo_Label_Center,
            &cxEditRepo_Label_Left,
            &cxEditRepo_Label_Right,
            &cxEditRepo_Check,
            &cxEditRepo_Check_Gray,
            &cxEditRepo_Check_noImg,
            &cxEditRepo_Image_Kyouyu,
            &cxEditRepo_Image_Lock,
            &cxEditRepo_Image_CloudShare,
            &cxEditRepo_Image_Memo,
            &cxEditRepo_Image_Chosei,
            &cxEditRepo_Image_Fusen,
            &cxEditRepo_Image_Syouhyou,
            &cxEditRepo_Image_MemoJimusyo,
            &cxEditRepo_Image_Boolean_noDisplay,
            &cxEditRepo_Image_Hyouka,
            &cxEditRepo_Image_Hyouka2};
}
