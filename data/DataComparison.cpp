// The comparison of two data sets' summaries and the lines that name their differences.
#include "data/DataComparison.h"

#include "common/DateTexts.h"
#include "common/ProcessValues.h"
#include "common/RtlDateTime.h"
#include "common/StringHelpers.h"

namespace {

// A summary is usable when any one of the three values is present; only all three empty fails.
bool hasIdentity(const TDataInfomationRec& ARec)
{
    return !ARec.Shougou.isEmpty() || !ARec.Kishu.isEmpty() || !ARec.Kimatu.isEmpty();
}

} // namespace

const QString kDataComparisonTitle = QStringLiteral(u"データ照合チェックの結果");
const QString kDataComparisonCaption = QStringLiteral(u"以下の項目に違いが検出されました。");

QString fnDataComparisonAgreeText(const QString& AProcName)
{
    return QStringLiteral(u"データ%1処理の続行に同意します。").arg(AProcName);
}

// The source is checked first, so when both summaries are unusable only the source text is
// returned.
QString fnDataSummaryFaultText(const QString& AProcName, const TDataInfomationRec& ASource,
                               const TDataInfomationRec& ATarget)
{
    if (!hasIdentity(ASource))
        return QStringLiteral(u"%1処理元のデータ情報が不正です。").arg(AProcName);
    if (!hasIdentity(ATarget))
        return QStringLiteral(u"%1処理先のデータ情報が不正です。").arg(AProcName);
    return {};
}

TDataComparison fnCompareDataSummaries(const TDataInfomationRec& ASource, const TDataInfomationRec& ATarget,
                                       const TDataComparisonRule& ARule)
{
    TDataComparison result;
    const QString& proc = ARule.ProcName;
    auto date = [&](const QString& AText) { return ARule.DateText ? ARule.DateText(AText) : AText; };
    auto block = [&](TDataDifferenceKind AKind, const QString& AHeading, const QString& AFrom, const QString& ATo,
                     const QString& AUnit) {
        result.Differences.push_back({AKind, AFrom, ATo});
        result.Lines << AHeading << QStringLiteral(u"　【%1元】：%2").arg(proc, AFrom) + AUnit
                     << QStringLiteral(u"　【%1先】：%2").arg(proc, ATo) + AUnit << QString();
    };
    if (ASource.Shougou != ATarget.Shougou) {
        block(TDataDifferenceKind::Company, QStringLiteral(u"会社名に違いがありました。"), ASource.Shougou,
              ATarget.Shougou, QString());
        // The note is added only when the company names differ, NoteChildRemoval is set, and the
        // target's GassanDataKbn is 1 or 2.
        if (ARule.NoteChildRemoval && (ATarget.GassanDataKbn == 1 || ATarget.GassanDataKbn == 2)) {
            result.ChildRemovalNote = true;
            result.Lines << QStringLiteral(u"　注）") + proc +
                                QStringLiteral(u"を続行した場合は配下の分散データは削除されます。")
                         << QString();
        }
    }
    if (ASource.Kishu != ATarget.Kishu)
        block(TDataDifferenceKind::FiscalStart, QStringLiteral(u"期首に違いがありました。"), date(ASource.Kishu),
              date(ATarget.Kishu), QString());
    if (ASource.Kimatu != ATarget.Kimatu)
        block(TDataDifferenceKind::FiscalEnd, QStringLiteral(u"期末に違いがありました。"), date(ASource.Kimatu),
              date(ATarget.Kimatu), QString());
    // A block is added only when the source has strictly fewer journals. For example, 90 against a
    // target of 100 adds one, while 100 against 100 adds none.
    if (ASource.TotalSiwake < ATarget.TotalSiwake)
        block(TDataDifferenceKind::FewerJournals, QStringLiteral(u"仕訳件数(修正・削除仕訳含む)が減っています。"),
              fnIntToCommaStr(ASource.TotalSiwake), fnIntToCommaStr(ATarget.TotalSiwake), QStringLiteral(u" 件"));
    return result;
}

// The text is parsed with FixedFormatSettings. A text that does not parse is returned unchanged.
QString fnIniDateSlashText(const QString& AText)
{
    QDate d;
    if (!rtl::tryStrToDate(AText, d, FixedFormatSettings))
        return AText;
    return fnDateToStrSlash(QStringLiteral("yyyy/mm/dd"), 2, d);
}
