// Extra-field texts: the free-form XSTR columns of master rows hold lines "name=value",
// each ended by CR LF. Names compare without regard to letter case; a line without "="
// has no name. The text is split at CR LF, CR or LF; a final line break ends the last
// line and adds no empty one.
#include "data/DataModule.h"

#include "common/StringHelpers.h"

#include <QStringList>

namespace {

QString joinLines(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

int indexOfName(const QStringList& lines, const QString& key)
{
    for (int i = 0; i < lines.size(); ++i) {
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(lines[i]).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString TDM::GetExField_Value(const QString& AExField, const QString& AKey)
{
    const QStringList lines = fnTextLines(AExField);
    const int i = indexOfName(lines, AKey);
    return i < 0 ? QString() : lines[i].mid(lines[i].indexOf(QLatin1Char('=')) + 1);
}

void TDM::SetExField_Value(QString& AExField, const QString& AKey, const QString& AValue)
{
    QStringList lines = fnTextLines(AExField);
    const int i = indexOfName(lines, AKey);
    if (i >= 0)
        lines.removeAt(i);
    lines << AKey + QLatin1Char('=') + AValue;
    AExField = joinLines(lines);
}

void TDM::DeleteExField_Key(QString& AExField, const QString& AKey)
{
    QStringList lines = fnTextLines(AExField);
    const int i = indexOfName(lines, AKey);
    if (i >= 0)
        lines.removeAt(i);
    AExField = joinLines(lines);
}
