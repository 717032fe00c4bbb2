/*
 * Holds the records of a grid that has no data set behind it as a table of QVariant values, with
 * one value type per item, and offers them to Qt views as a table model. Every write through
 * SetValue or setData passes through fnConvertValue, which picks a conversion by the item's value
 * type name and uses the helpers in the anonymous namespace. SetValue lets rtl::ConvertError reach
 * the caller, while setData catches it and returns false. Inserting and deleting records shift
 * FEditingRecord so it keeps naming the same record. Each change of shape is wrapped in the
 * model's begin/end notifications so that attached views stay in step.
 */
#include "ui/GridRecords.h"

#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "common/RtlStrings.h"
#include "platform/Currency.h"

#include <cmath>
#include <limits>

namespace {

// Only a variant that holds the Currency type itself matches; a number or a text that merely looks
// like money does not.
bool isCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }

// Only the built-in integer and floating types count here: Bool, Currency and texts are not
// numbers, so callers test those cases separately.
bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// The message carries the value's text and the type name. Being [[noreturn]], it can stand where a
// branch would otherwise need a return value.
[[noreturn]] void cannotConvert(const QVariant& AValue, const QString& AValueType)
{
    throw rtl::ConvertError(QStringLiteral("the value \"%1\" is no %2 value").arg(rtl::varToStr(AValue), AValueType));
}

// The integer of a value: whole numbers as they are, fractions rounded half to even, texts
// read as integers; within [AMin, AMax].
qint64 toInteger(const QVariant& AValue, const QString& AValueType, qint64 AMin, qint64 AMax)
{
    qint64 n = 0;
    if (isCurrency(AValue)) {
        const Currency c = AValue.value<Currency>();
        // std::nearbyint under the default rounding mode rounds half to even: a Currency of 2.5
        // gives 2 and one of 3.5 gives 4.
        const double d = std::nearbyint(c.toDouble());
        n = static_cast<qint64>(d);
    } else if (AValue.typeId() == QMetaType::Bool) {
        // true becomes -1 and false 0, so a Boolean written into an integer item reads back as -1
        // or 0.
        n = AValue.toBool() ? -1 : 0; // the platform's True
    } else if (AValue.typeId() == QMetaType::Double || AValue.typeId() == QMetaType::Float) {
        const double d = std::nearbyint(AValue.toDouble());
        // The range is checked before the cast because converting a NaN, an infinity or a double
        // beyond qint64 to an integer is undefined. A value of 1e30 therefore raises ConvertError
        // instead.
        if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<qint64>::min()) ||
            d > static_cast<double>(std::numeric_limits<qint64>::max()))
            cannotConvert(AValue, AValueType);
        n = static_cast<qint64>(d);
    } else if (isNumber(AValue)) {
        bool ok = false;
        // An unsigned 64-bit value above the qint64 maximum fails the ok flag and is refused.
        n = AValue.toLongLong(&ok);
        if (!ok)
            cannotConvert(AValue, AValueType);
    } else if (!rtl::tryStrToInt64(rtl::varToStr(AValue).trimmed(), n)) {
        // Any other value is taken as text with its surrounding spaces trimmed, so " 42 " reads as
        // 42; a text the helper cannot read as a 64-bit integer is refused.
        cannotConvert(AValue, AValueType);
    }
    // The item's range is checked after every branch. A "Smallint" given "40000" reads as 40000
    // and is then refused because it exceeds 32767.
    if (n < AMin || n > AMax)
        cannotConvert(AValue, AValueType);
    return n;
}

// A Boolean gives -1.0 or 0.0, matching toInteger. Any value that is not a number, a Currency or a
// Boolean is read from its text into a long double and narrowed to double.
double toFloat(const QVariant& AValue, const QString& AValueType)
{
    if (isCurrency(AValue))
        return AValue.value<Currency>().toDouble();
    if (AValue.typeId() == QMetaType::Bool)
        return AValue.toBool() ? -1.0 : 0.0;
    if (isNumber(AValue))
        return AValue.toDouble();
    long double d = 0;
    if (!rtl::tryStrToFloat(rtl::varToStr(AValue), d))
        cannotConvert(AValue, AValueType);
    return static_cast<double>(d);
}

QDateTime toDateTime(const QVariant& AValue, const QString& AValueType)
{
    // A date-time is kept as it is, and a plain date becomes that day at midnight.
    if (AValue.typeId() == QMetaType::QDateTime)
        return AValue.toDateTime();
    if (AValue.typeId() == QMetaType::QDate)
        return rtl::atMidnight(AValue.toDate());
    if (isNumber(AValue) || isCurrency(AValue)) {
        // The platform's date-time number: days since the zero date, the fraction the time.
        const double d = toFloat(AValue, AValueType);
        // NaN, infinity and magnitudes above three million days are refused before any date
        // arithmetic is done.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e6)
            cannotConvert(AValue, AValueType);
        const double days = std::floor(d);
        // floor, unlike truncation, keeps the fraction in [0, 1) for negative numbers too. 1.25
        // gives day 1 plus 21600000 ms (06:00); -1.25 gives day -2 plus 0.75 of a day (18:00).
        const qint64 ms = std::llround((d - days) * 86400000.0);
        return rtl::atMidnight(rtl::zeroDate().addDays(static_cast<qint64>(days))).addMSecs(ms);
    }
    QDateTime dt;
    if (!rtl::tryStrToDateTime(rtl::varToStr(AValue), dt))
        cannotConvert(AValue, AValueType);
    return dt;
}

} // namespace

TcxGridDataController::TcxGridDataController(QObject* AParent) : QAbstractTableModel(AParent) {}

void TcxGridDataController::CheckRecord(int ARecordIndex) const
{
    // With no records the message shows the range 0..-1.
    if (ARecordIndex < 0 || ARecordIndex >= RecordCount())
        throw rtl::RangeError(
            QStringLiteral("record index %1 out of bounds (0..%2)").arg(ARecordIndex).arg(RecordCount() - 1));
}

void TcxGridDataController::CheckItem(int AItemIndex) const
{
    if (AItemIndex < 0 || AItemIndex >= ItemCount())
        throw rtl::RangeError(
            QStringLiteral("item index %1 out of bounds (0..%2)").arg(AItemIndex).arg(ItemCount() - 1));
}

// A new item starts out editable. Every existing record gets a null value for it, so each record
// keeps exactly one value per item.
int TcxGridDataController::AddItem(const QString& AValueType)
{
    const int index = ItemCount();
    beginInsertColumns(QModelIndex(), index, index);
    FValueTypes.push_back(AValueType);
    FEditable.push_back(true);
    for (auto& record : FRecords)
        record.emplace_back();
    endInsertColumns();
    return index;
}

QString TcxGridDataController::ValueType(int AItemIndex) const
{
    CheckItem(AItemIndex);
    return FValueTypes[static_cast<std::size_t>(AItemIndex)];
}

// Only the type name changes: values already stored keep their old form and no dataChanged is
// emitted. Only later writes are converted to the new type.
void TcxGridDataController::SetValueType(int AItemIndex, const QString& AValueType)
{
    CheckItem(AItemIndex);
    FValueTypes[static_cast<std::size_t>(AItemIndex)] = AValueType;
}

// This flag is read by flags(); no signal is emitted here.
void TcxGridDataController::SetItemEditable(int AItemIndex, bool AValue)
{
    CheckItem(AItemIndex);
    FEditable[static_cast<std::size_t>(AItemIndex)] = AValue;
}

QVariant TcxGridDataController::Value(int ARecordIndex, int AItemIndex) const
{
    CheckRecord(ARecordIndex);
    CheckItem(AItemIndex);
    return FRecords[static_cast<std::size_t>(ARecordIndex)][static_cast<std::size_t>(AItemIndex)];
}

void TcxGridDataController::SetValue(int ARecordIndex, int AItemIndex, const QVariant& AValue)
{
    CheckRecord(ARecordIndex);
    CheckItem(AItemIndex);
    // The value is converted before it is stored. If the conversion throws, the record keeps its
    // old value and no signal is sent.
    FRecords[static_cast<std::size_t>(ARecordIndex)][static_cast<std::size_t>(AItemIndex)] =
        fnConvertValue(FValueTypes[static_cast<std::size_t>(AItemIndex)], AValue);
    const QModelIndex at = index(ARecordIndex, AItemIndex);
    emit dataChanged(at, at);
}

// InsertRecord accepts RecordCount as an index, which places the record at the end.
int TcxGridDataController::AppendRecord() { return InsertRecord(RecordCount()); }

int TcxGridDataController::InsertRecord(int ARecordIndex)
{
    // Unlike CheckRecord, this test accepts RecordCount itself, so the message's range runs up to
    // RecordCount.
    if (ARecordIndex < 0 || ARecordIndex > RecordCount())
        throw rtl::RangeError(
            QStringLiteral("record index %1 out of bounds (0..%2)").arg(ARecordIndex).arg(RecordCount()));
    beginInsertRows(QModelIndex(), ARecordIndex, ARecordIndex);
    // The new record holds one null value per item.
    FRecords.insert(FRecords.begin() + ARecordIndex, std::vector<QVariant>(FValueTypes.size()));
    endInsertRows();
    // This keeps the edited record the same. If record 2 is being edited, an insert at 1 or at 2
    // moves it to 3. When nothing is edited (-1), the index never changes.
    if (FEditingRecord >= ARecordIndex)
        ++FEditingRecord;
    return ARecordIndex;
}

void TcxGridDataController::DeleteRecord(int ARecordIndex)
{
    CheckRecord(ARecordIndex);
    beginRemoveRows(QModelIndex(), ARecordIndex, ARecordIndex);
    FRecords.erase(FRecords.begin() + ARecordIndex);
    endRemoveRows();
    // Deleting the edited record ends the editing; deleting one before it moves the index down by
    // one.
    if (FEditingRecord == ARecordIndex)
        FEditingRecord = -1;
    else if (FEditingRecord > ARecordIndex)
        --FEditingRecord;
}

void TcxGridDataController::ClearRecords()
{
    // A reset, rather than a row removal, makes views drop every index they held.
    beginResetModel();
    FRecords.clear();
    FEditingRecord = -1;
    endResetModel();
}

void TcxGridDataController::Edit(int ARecordIndex)
{
    CheckRecord(ARecordIndex);
    FEditingRecord = ARecordIndex;
}

void TcxGridDataController::Post()
{
    // The state is cleared before the signal, so a slot connected to dataChanged already sees no
    // record being edited. The whole row is reported, and nothing is emitted when no valid record
    // was being edited or there are no items.
    const int record = FEditingRecord;
    FEditingRecord = -1;
    if (record >= 0 && record < RecordCount() && ItemCount() > 0)
        emit dataChanged(index(record, 0), index(record, ItemCount() - 1));
}

QVariant TcxGridDataController::fnConvertValue(const QString& AValueType, const QVariant& AValue)
{
    // An invalid or null value stays null for every type, before the type is even looked at.
    if (!AValue.isValid() || AValue.isNull())
        return {};
    const QString t = AValueType;
    // The string types take the text of any value, so they never raise.
    if (t == QLatin1String("String") || t == QLatin1String("WideString"))
        return rtl::varToStr(AValue);
    // "Integer" and "Smallint" are stored as int after their range check, while "LargeInt" keeps
    // the qint64.
    if (t == QLatin1String("Integer"))
        return static_cast<int>(toInteger(AValue, t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (t == QLatin1String("Smallint"))
        return static_cast<int>(toInteger(AValue, t, -32768, 32767));
    if (t == QLatin1String("LargeInt"))
        return toInteger(AValue, t, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    if (t == QLatin1String("Float"))
        return toFloat(AValue, t);
    if (t == QLatin1String("Currency")) {
        if (isCurrency(AValue))
            return AValue;
        Currency c;
        // Numbers and Booleans go through double. Any std::exception that Currency::fromDouble
        // raises becomes a ConvertError; other values are read as currency text.
        if (isNumber(AValue) || AValue.typeId() == QMetaType::Bool) {
            try {
                c = Currency::fromDouble(toFloat(AValue, t));
            } catch (const std::exception&) {
                cannotConvert(AValue, t);
            }
        } else if (!rtl::tryStrToCurr(rtl::varToStr(AValue), c)) {
            cannotConvert(AValue, t);
        }
        return QVariant::fromValue(c);
    }
    if (t == QLatin1String("Boolean")) {
        if (AValue.typeId() == QMetaType::Bool)
            return AValue;
        // Any non-zero number is true. A text is first matched case-insensitively against True and
        // False after trimming, and is otherwise read as a number, so "0.0" is false and "2" is
        // true.
        if (isNumber(AValue) || isCurrency(AValue))
            return toFloat(AValue, t) != 0.0;
        const QString s = rtl::varToStr(AValue).trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        long double d = 0;
        if (!rtl::tryStrToFloat(s, d))
            cannotConvert(AValue, t);
        return d != 0;
    }
    if (t == QLatin1String("DateTime"))
        return toDateTime(AValue, t);
    // The value is converted as a date-time and only its date part is kept.
    if (t == QLatin1String("Date"))
        return toDateTime(AValue, t).date();
    // Unknown type names fall through here as well, with no conversion.
    return AValue; // "Variant" and the types without a conversion of their own
}

// The model is a flat table: only the invisible root has rows and columns.
int TcxGridDataController::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RecordCount(); }

int TcxGridDataController::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ItemCount(); }

QVariant TcxGridDataController::data(const QModelIndex& index, int role) const
{
    // An index outside the records gives an empty variant instead of the RangeError that Value
    // would raise.
    if (!index.isValid() || index.row() >= RecordCount() || index.column() >= ItemCount())
        return {};
    const QVariant& v = FRecords[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::EditRole: return v;
    // The display text is the value's text; any other role, such as alignment or colour, is left
    // empty.
    case Qt::DisplayRole: return rtl::varToStr(v);
    default: return {};
    }
}

bool TcxGridDataController::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only edits are accepted; a write under any other role is refused without touching the
    // record.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= RecordCount() || index.column() >= ItemCount())
        return false;
    QVariant converted;
    try {
        converted = fnConvertValue(FValueTypes[static_cast<std::size_t>(index.column())], value);
    } catch (const rtl::ConvertError&) {
        return false; // what the operator typed does not fit the item: the cell keeps its value
    }
    FRecords[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())] = converted;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TcxGridDataController::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is enabled and selectable, and it is editable only when its item's flag
    // (SetItemEditable) is set.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() < ItemCount() && FEditable[static_cast<std::size_t>(index.column())])
        f |= Qt::ItemIsEditable;
    return f;
}
