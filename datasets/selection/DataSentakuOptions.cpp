/*
 * Reads the dialog's option lines into a TDataSentakuOptions, taking numbers through the plug-in
 * option reader and everything else through two local helpers that match a name followed by '=' or
 * a name standing alone. The conditions (data type, code type, data version, manual-free) are read
 * only when a JyokenSet line is present. SyoriType, FormStyle and the two OnlySA values are read
 * in every case.
 */
#include "datasets/selection/DataSentakuOptions.h"

#include "ui/PlugInFormRegistry.h"

namespace {

// The value of the first line "AName=...", as written.
bool sentakuOptionText(const QStringList& AOptions, const QString& AName, QString& AValue)
{
    // The '=' in the prefix keeps "DataVer" from matching a line "DataVerMajor=..."; the name is
    // compared without regard to case and the value comes back untrimmed.
    const QString prefix = AName + QLatin1Char('=');
    for (const QString& line : AOptions)
        if (line.startsWith(prefix, Qt::CaseInsensitive)) {
            AValue = line.mid(prefix.size());
            return true;
        }
    return false;
}

// A line "AName=..." or a line that is the name alone.
bool sentakuOptionPresent(const QStringList& AOptions, const QString& AName)
{
    const QString prefix = AName + QLatin1Char('=');
    for (const QString& line : AOptions)
        if (line.startsWith(prefix, Qt::CaseInsensitive) || line.compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TDataSentakuOptions ReadDataSentakuOptions(const QStringList& AOptions)
{
    TDataSentakuOptions o;
    o.SyoriType = PlugInOptionInt(AOptions, QStringLiteral("SyoriType"), -1);
    o.FormStyle = PlugInOptionInt(AOptions, QStringLiteral("FormStyle"), 0);

    QString v;
    if (sentakuOptionPresent(AOptions, QStringLiteral("JyokenSet"))) {
        o.JyokenSet = true;
        if (sentakuOptionText(AOptions, QStringLiteral("DataType"), v))
            o.DataType = PlugInOptionInt(AOptions, QStringLiteral("DataType"), 0);
        if (sentakuOptionText(AOptions, QStringLiteral("CodeType"), v))
            o.CodeType = PlugInOptionInt(AOptions, QStringLiteral("CodeType"), 0);
        const char* const versions[] = {"DataVer", "DataVerMajor", "DataVerMore", "DataVerFullMatch"};
        // There is no break, so each name found overwrites the earlier one: with "DataVer=8" and
        // "DataVerFullMatch=9" the version is "9" and its kind is 3.
        for (int kbn = 0; kbn < 4; ++kbn)
            if (sentakuOptionText(AOptions, QLatin1String(versions[kbn]), v)) {
                o.DataVer = v;
                o.DataVerKbn = kbn;
            }
        o.ManualFree =
            sentakuOptionText(AOptions, QStringLiteral("ManualFree"), v) && v.trimmed() == QStringLiteral("1");
    }

    if (sentakuOptionText(AOptions, QStringLiteral("OnlySA_Syori"), v) &&
        v.trimmed().compare(QStringLiteral("Restore"), Qt::CaseInsensitive) == 0)
        o.OnlySA_Syori = 1;
    // When no line matches, the field keeps its default empty string.
    sentakuOptionText(AOptions, QStringLiteral("OnlySA_BackupPath"), o.OnlySA_BackupPath);
    return o;
}
