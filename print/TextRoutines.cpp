// The print library's text routines.

#include "print/TextRoutines.h"

#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "common/TextColumns.h"
#include "platform/MessageSink.h"
#include "platform/SystemInfo.h"

#include <algorithm>

// Measures Japanese text in display columns and cuts or pads it to a width. It also splits command
// lines into trimmed fields and turns texts into numbers, amounts and folder paths. Column
// counting starts at CharCellWidth and walkWidth, which FitLeftCount and FitRightCount add up unit
// by unit. PadFitLeft and PadFitRight pad with SpaceString before fitting, so the walk has enough
// columns to stop on. GetField relies on SplitFields filling a 101-entry list and then trims the
// chosen entry. CharCellWidth itself folds any width other than 1 from fnCharWidth into 2.
int CharCellWidth(QChar Ch) { return fnCharWidth(Ch) == 1 ? 1 : 2; }

namespace {

// The columns a unit adds in a walk: a high surrogate 2, a low one 0.
int walkWidth(QChar c)
{
    // A pair adds its 2 columns at the high unit, so a walk that reaches the limit there can still
    // take the low unit with it.
    if (c.isHighSurrogate())
        return 2;
    if (c.isLowSurrogate())
        return 0;
    return CharCellWidth(c);
}

} // namespace

int TextColumns(const QString& Text) { return fnTextWidth(Text); }

int FitLeftCount(const QString& Text, int Columns)
{
    int total = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        total += walkWidth(Text.at(i));
        // Example: "ab漢" with Columns 3 totals 1, 2, then 4 at the third unit, so 3 units come
        // back; with Columns 2 the walk stops at "b" and returns 2.
        if (total >= Columns) {
            // A character of two units is never cut in half.
            if (Text.at(i).isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
                ++i;
            return static_cast<int>(i + 1);
        }
    }
    return static_cast<int>(Text.size());
}

int FitRightCount(const QString& Text, int Columns)
{
    int total = 0;
    for (qsizetype i = Text.size() - 1; i >= 0; --i) {
        total += walkWidth(Text.at(i));
        if (total >= Columns) {
            if (Text.at(i).isLowSurrogate() && i > 0 && Text.at(i - 1).isHighSurrogate())
                --i;
            // Counts the units from i to the end, e.g. a size of 5 stopping at i = 3 gives 2.
            return static_cast<int>(Text.size() - i);
        }
    }
    return static_cast<int>(Text.size());
}

QString SpaceString(int N) { return fnSpaces(N); }

QString PadFitLeft(const QString& Text, int Columns)
{
    // Appending Columns spaces lets the walk reach the limit, so "ab" with 5 gives "ab" and three
    // spaces; a text already wider is only cut.
    const QString s = Text + SpaceString(Columns);
    return s.left(FitLeftCount(s, Columns));
}

QString PadFitRight(const QString& Text, int Columns)
{
    const QString s = SpaceString(Columns) + Text;
    return s.right(FitRightCount(s, Columns));
}

int SplitFields(const QString& Text, const QString& Delim, QList<QString>& Parts, int MaxIndex)
{
    QString rest = Text;
    // Any "//", even one inside a field, ends the line's data.
    const qsizetype comment = rest.indexOf(QStringLiteral("//"));
    if (comment >= 0)
        rest.truncate(comment);
    if (rest.isEmpty())
        return 0;
    // The list only grows; a longer list keeps its extra entries.
    if (Parts.size() < MaxIndex + 1)
        Parts.resize(std::max(MaxIndex + 1, 0));
    const auto put = [&](int i, const QString& field) {
        if (i < 0 || i > MaxIndex)
            throw rtl::RangeError(QStringLiteral("SplitFields: field %1 beyond %2").arg(i).arg(MaxIndex));
        Parts[i] = field;
    };
    int i = 0;
    if (!Delim.isEmpty()) {
        // Each pass cuts the leading field and its delimiter from rest, so "PRINT,a,b" with ","
        // fills Parts 0..2 with "PRINT", "a" and "b" and returns 2.
        for (qsizetype p = rest.indexOf(Delim); p >= 0; p = rest.indexOf(Delim)) {
            put(i, rest.left(p));
            rest.remove(0, p + Delim.size());
            ++i;
        }
    }
    // With an empty Delim the whole rest becomes field 0.
    put(i, rest);
    return i;
}

namespace {

// Without the blanks and control characters (up to U+0020) at both ends.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // Example: "  ab" followed by a tab trims to "ab".
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

} // namespace

QString GetField(const QString& Text, const QString& Delim, int Index)
{
    constexpr int kMaxIndex = 100;
    if (Index < 0 || Index > kMaxIndex)
        throw rtl::RangeError(QStringLiteral("GetField: index %1 outside 0..%2").arg(Index).arg(kMaxIndex));
    QList<QString> parts(kMaxIndex + 1);
    const int last = SplitFields(Text, Delim, parts, kMaxIndex);
    // An empty line makes SplitFields return 0 and leave parts empty, so Index 0 then yields an
    // empty text.
    if (last < Index)
        return {};
    return trimBlanks(parts.at(Index));
}

double SafeStrToFloat(const QString& Text)
{
    long double v = 0;
    if (!rtl::tryStrToFloat(Text, v))
        return 0;
    return static_cast<double>(v);
}

QString FormatAmount(const QString& Text, int MaxLen, int Decimals, bool ZeroFormat)
{
    try {
        // The decimal path needs both values to be non-zero; otherwise the text is parsed as a
        // whole number.
        if (MaxLen != 0 && Decimals != 0) {
            long double v = 0;
            if (!rtl::tryStrToFloat(Text, v))
                v = 0;
            if (v == 0)
                return QStringLiteral("0");
            // Example: Decimals 2 with ZeroFormat gives the pattern "0,.00", and without it
            // "#,.##"; a negative Decimals gives no places.
            const int places = std::clamp(Decimals, 0, 8);
            const QString pattern = ZeroFormat ? QStringLiteral("0,.") + QString(places, QLatin1Char('0'))
                                               : QStringLiteral("#,.") + QString(places, QLatin1Char('#'));
            return rtl::formatFloat(pattern, v);
        }
        const qint64 n = rtl::strToInt64Def(Text, 0);
        return rtl::formatFloat(ZeroFormat ? QStringLiteral("0,") : QStringLiteral("#,"), static_cast<long double>(n));
    } catch (...) {
        return QStringLiteral("Err");
    }
}

bool GetSpecialFolder(int Csidl, QString& Path)
{
    QString folder;
    switch (Csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: folder = platform::desktopFolder(); break;
    case CSIDL_PERSONAL: folder = platform::documentsFolder(); break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA: folder = platform::userDataFolder(); break;
    case CSIDL_COMMON_APPDATA: folder = platform::dataRoot(); break;
    // This identifier gets a fixed path rather than a platform lookup.
    case CSIDL_PROGRAM_FILES: folder = QStringLiteral("/opt"); break;
    default: break;
    }
    // Unknown identifiers fall through the switch with folder empty and end here too.
    if (folder.isEmpty()) {
        platform::MessageRequest r;
        r.kind = platform::MessageKind::Error;
        r.text = QStringLiteral("特殊フォルダ (%1) を取得できません。").arg(Csidl);
        r.buttons = {platform::MbOk};
        r.tag = QStringLiteral("GetSpecialFolder");
        platform::messageSink().show(r);
        return false;
    }
    Path = folder;
    return true;
}

QString LeftWhole(const QString& Text, int Units)
{
    if (Units <= 0)
        return QString();
    if (Text.size() <= Units)
        return Text;
    // A high surrogate as the last unit kept is dropped: "a" followed by a two-unit character,
    // with Units 2, gives "a".
    return Text.left(Text.at(Units - 1).isHighSurrogate() ? Units - 1 : Units);
}
