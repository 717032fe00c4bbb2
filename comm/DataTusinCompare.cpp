// The data sets on the communication form's side: the comparison before a received backup
// replaces a data set or a send overwrites a relay folder's data, where the operator
// decides, and the form's copy of the operator group's data list (read and written by the
// data list's own class).

#include "comm/AnswerableDialog.h"
#include "comm/CommError.h"
#include "comm/CommNotAvailable.h"
#include "comm/DataTusinForm.h"
#include "comm/HikakuMess2.h"
#include "common/AccInf.h"
#include "common/ConstantTables.h"
#include "common/DateTexts.h"
#include "common/FbErrorReport.h"
#include "common/ProcessValues.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataComparison.h"
#include "data/DataModule.h"
#include "platform/MessageSink.h"
#include "platform/firebird/Error.h"
#include "ui/MessageBoxDialog.h"
#include "ui/kit/WindowHelpers.h"

#include <QLabel>
#include <QPushButton>

#include <stdexcept>

namespace {

// A stored date text as the operator reads it: in era form ("yy/mm/dd" with the era's
// sign) when dates are shown in era form, otherwise as stored.
QString shownDate(const QString& AText)
{
    // Only a NengoSwitch of 1 changes the text; with any other value the stored text is returned
    // unchanged.
    if (SystemDef.NengoSwitch != 1)
        return AText;
    // Only the first ten characters are parsed, so a stored "2023/04/01 09:30" is read as the date
    // 2023/04/01 and its time part is not shown.
    const QDate d = QDate::fromString(AText.left(10), QStringLiteral("yyyy/MM/dd"));
    // An empty or differently formatted text fails to parse and is shown as stored rather than
    // blank.
    if (!d.isValid())
        return AText;
    return fnDateToStrSlash(QStringLiteral("yy/mm/dd"), 2, d);
}

// The same era form as shownDate's, for dates already held as QDate values, such as the current
// data's period in ConfirmOverwriteDifferences.
QString eraSlash(const QDate& ADate) { return fnDateToStrSlash(QStringLiteral("yy/mm/dd"), 2, ADate); }

// Adds a separator only when the folder does not already end in one of either kind: "C:\dat\" and
// "x" give "C:\dat\x", "/srv/dat" and "x" give "/srv/dat/x", and an empty folder gives "/x".
QString joinPath(const QString& AFolder, const QString& AFile)
{
    if (AFolder.endsWith(QLatin1Char('/')) || AFolder.endsWith(QLatin1Char('\\')))
        return AFolder + AFile;
    return AFolder + QLatin1Char('/') + AFile;
}

} // namespace

// Returns true when the target may be replaced: at once when the two summaries show no
// differences, or when the operator agrees in the comparison box. A summary fault ends the
// comparison with false and offers no choice.
bool TfmDataTusin::CompareDataInfo(const QString& AProcName, const TDataInfomationRec& ASource,
                                   const TDataInfomationRec& ATarget)
{
    // A non-empty fault text means the summaries cannot be compared; it is shown as a warning
    // instead of the difference box.
    const QString fault = fnDataSummaryFaultText(AProcName, ASource, ATarget);
    if (!fault.isEmpty()) {
        platform::showMessage(platform::MessageKind::Warning, fault + QLatin1Char('\r'));
        return false;
    }
    TDataComparisonRule rule;
    rule.ProcName = AProcName;
    // Dates in the difference lines go through shownDate, so they follow the era setting.
    rule.DateText = shownDate;
    // FMessageList keeps the difference lines after the call, and the box below shows this same
    // list as its message.
    FMessageList = fnCompareDataSummaries(ASource, ATarget, rule).Lines;
    // No difference lines means the data sets agree, so the replacement goes ahead without asking.
    if (FMessageList.isEmpty())
        return true;
    FMessageBox->ProcType = 2;
    FMessageBox->WindowTitle = kDataComparisonTitle;
    FMessageBox->MainCaption = kDataComparisonCaption;
    FMessageBox->MainCaptionColor = 255;
    FMessageBox->MessageCaption = FMessageList;
    FMessageBox->AgreeCaption = fnDataComparisonAgreeText(AProcName);
    FMessageBox->SetPrepare(true);
    // Area screens (FProcType 20 and up) centre the box on the screen; relay screens keep the
    // box's own position.
    if (FProcType >= 20)
        FMessageBox->Position = poScreenCenter;
    // Only an answer of 1 counts as agreement; every other way of closing the box returns false.
    return ExecAnswerable(*FMessageBox) == 1;
}

// AAnswer tells the caller what to return when no target record comes back: false when the path is
// empty, true when the folder or its data file does not exist yet, since nothing is there to
// compare.
std::optional<TDataInfomationRec> TfmDataTusin::ReadComparisonTarget(const QString& AProcName,
                                                                     const QString& ATargetFolder, bool& AAnswer)
{
    AAnswer = false;
    if (ATargetFolder.isEmpty()) {
        platform::showMessage(platform::MessageKind::Warning,
                              QStringLiteral(u"%1処理先のデータパスが不正です。").arg(AProcName) + QLatin1Char('\r'));
        return std::nullopt;
    }
    // A missing data module is thrown as an error rather than answered, because none of the folder
    // checks below can run without it.
    if (!DM)
        throw ECommNotAvailable::NoDataModule();
    AAnswer = true;
    if (!DM->AccDirectoryExists(ATargetFolder, AppConType)) {
        // A missing target folder is created and no comparison is made; AAnswer is already true,
        // so the caller proceeds.
        DM->AccMakeDirectory(ATargetFolder, AppConType);
        return std::nullopt;
    }
    // A folder without the data file holds no data set, so there is nothing to compare and the
    // caller proceeds as well.
    if (!DM->AccFileExists(joinPath(ATargetFolder, PrdDataFile), AppConType))
        return std::nullopt;
    // Both ini files of the target folder are prepared before the record is read from it.
    FDataInfomation->InitIniFile(ATargetFolder, QStringLiteral("DATASTS"));
    FDataInfomation->InitIniFile(ATargetFolder, QStringLiteral("DATAINFO"));
    TDataInfomationRec target;
    TDataInfomation::InitRecord(target);
    FDataInfomation->ReadIniFile(SystemDef.SERVERNAME, ATargetFolder, target);
    // A data database connection still open after the read is closed before the record is
    // returned.
    if (DM->IBDatabaseDAT.connected())
        DM->fnAccDatDisConnected(QString(), false, false, false);
    return target;
}

bool TfmDataTusin::CompareDataWithFolder(const QString& AProcName, const TDataInfomationRec& ASource,
                                         const QString& ATargetFolder)
{
    // Cleared first so that, when no comparison runs, no difference lines from an earlier
    // comparison remain in FMessageList.
    FMessageList.clear();
    bool answer = false;
    const std::optional<TDataInfomationRec> target = ReadComparisonTarget(AProcName, ATargetFolder, answer);
    // No target record: the answer ReadComparisonTarget chose (false for a bad path, true for a
    // new or empty folder) becomes the result.
    if (!target)
        return answer;
    return CompareDataInfo(AProcName, ASource, *target);
}

bool TfmDataTusin::CompareDataFolders(const QString& AProcName, const QString& ASourceHost,
                                      const QString& ASourceFolder, const QString& ATargetFolder)
{
    FMessageList.clear();
    // The source path is checked before the target is read, so an empty source never creates a
    // target folder.
    if (ASourceFolder.isEmpty()) {
        platform::showMessage(platform::MessageKind::Warning,
                              QStringLiteral(u"%1処理元のデータパスが不正です。").arg(AProcName) + QLatin1Char('\r'));
        return false;
    }
    bool answer = false;
    const std::optional<TDataInfomationRec> target = ReadComparisonTarget(AProcName, ATargetFolder, answer);
    if (!target)
        return answer;
    TDataInfomationRec source;
    TDataInfomation::InitRecord(source);
    // A stand-alone source read from its ini: a data set just restored into a work folder
    // has none yet, so its summary is made from the data set first (else every such
    // comparison would find the source invalid).
    if (AppConType == bratSA) {
        // For a stand-alone source only DATAINFO is prepared, and an open data database connection
        // is closed before the ini is read.
        FDataInfomation->InitIniFile(ASourceFolder, QStringLiteral("DATAINFO"));
        if (DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(QString(), false, false, false);
    }
    // The source summary is read for ASourceHost, while the target is always read for
    // SystemDef.SERVERNAME.
    FDataInfomation->ReadIniFile(ASourceHost, ASourceFolder, source);
    return CompareDataInfo(AProcName, source, *target);
}

// Returns 2 when the relay folder's data matches the current data in password, company name and
// period start, 1 when the operator agrees to overwrite despite the differences, and -1 when the
// operator refuses.
int TfmDataTusin::ConfirmOverwriteDifferences(int AIndex)
{
    // A negative index converts to a very large size_t, so at() below throws std::out_of_range
    // instead of reading outside the per-folder arrays.
    const std::size_t i = static_cast<std::size_t>(AIndex);
    const bool password = AccInf.PASWORD2[1] != Pas_Word.at(i);
    const bool company = AccInf.SHOUGOU != Data_Name.at(i);
    // Both dates become ten-character yyyy/MM/dd texts; the folder's period start is cut to its
    // first ten characters too, so a time after the date never counts as a difference.
    const QString kishu = AccInf.KISHU.toString(QStringLiteral("yyyy/MM/dd")).left(10);
    const QString kimatu = AccInf.KIMATU.toString(QStringLiteral("yyyy/MM/dd")).left(10);
    // Only the period start is compared; the period end appears only in the shown text.
    const bool period = kishu != Sta_Kikan.at(i).left(10);
    if (!password && !company && !period)
        return 2;
    // A difference in the password alone is asked with a plain yes/no box; every other combination
    // uses the comparison form below.
    if (password && !company && !period) {
        const int answer = platform::showMessage(
            platform::MessageKind::Confirmation,
            QStringLiteral(u"中継サーバーに下記相違点のあるデータが存在します。このまま送信して上書きしてもいいですか？"
                           u"\r\n\r\nパスワードが違います。"),
            {platform::MbYes, platform::MbNo});
        return answer == platform::MbYes ? 1 : -1;
    }
    // The form is held in fmHikakuMess2 only while it is shown; both the normal and the error path
    // delete it and reset the member to null.
    fmHikakuMess2 = new TfmHikakuMess2(nullptr);
    TfmHikakuMess2& F = *fmHikakuMess2;
    int result = -1;
    try {
        F.Label1->setText(QStringLiteral(u"中継サーバーに下記相違点のあるデータが存在します。"));
        F.Label2->setText(QStringLiteral(u"このまま送信して上書きしてもいいですか？"));
        // Each difference shows its own group of labels: Label3 for the password, Labels 4 to 6
        // for the company name, Labels 7 to 9 for the period.
        F.Label3->setVisible(password);
        for (QLabel* l : {F.Label4, F.Label5, F.Label6})
            l->setVisible(company);
        for (QLabel* l : {F.Label7, F.Label8, F.Label9})
            l->setVisible(period);
        F.Label5->setText(QStringLiteral(u"現在利用中の商号　：　") + AccInf.SHOUGOU);
        F.Label6->setText(QStringLiteral(u"中継サーバーの商号：　") + Data_Name.at(i));
        // In era form the current period goes through eraSlash and the folder's comes from its
        // Sta_Kikan2 and End_Kikan2 texts; otherwise both sides show yyyy/MM/dd texts.
        if (SystemDef.NengoSwitch == 1) {
            F.Label8->setText(QStringLiteral(u"現在利用中の会計期間　：　") + eraSlash(AccInf.KISHU) +
                              QStringLiteral(u" ～ ") + eraSlash(AccInf.KIMATU));
            F.Label9->setText(QStringLiteral(u"中継サーバーの会計期間：　") + Sta_Kikan2.at(i) +
                              QStringLiteral(u" ～ ") + End_Kikan2.at(i));
        } else {
            F.Label8->setText(QStringLiteral(u"現在利用中の会計期間　：　") + kishu + QStringLiteral(u" ～ ") + kimatu);
            F.Label9->setText(QStringLiteral(u"中継サーバーの会計期間：　") + Sta_Kikan.at(i).left(10) +
                              QStringLiteral(u" ～ ") + End_Kikan.at(i).left(10));
        }
        // The tops of the shown labels, the buttons' top and the form's height, at 96 dpi.
        struct TTop {
            QLabel* label;
            int top;
        };
        std::vector<TTop> tops;
        int buttons = 0, height = 0;
        // One layout for each combination that reaches here, three with the password and three
        // without it, the final else being the period alone; each packs the shown labels together
        // and moves the buttons and the form's bottom to match.
        if (password && company && period) {
            tops = {{F.Label3, 63},  {F.Label4, 87},  {F.Label5, 108}, {F.Label6, 124},
                    {F.Label7, 151}, {F.Label8, 172}, {F.Label9, 188}};
            buttons = 226;
            height = 302;
        } else if (password && company) {
            tops = {{F.Label3, 63}, {F.Label4, 89}, {F.Label5, 110}, {F.Label6, 126}};
            buttons = 170;
            height = 250;
        } else if (password && period) {
            tops = {{F.Label3, 63}, {F.Label7, 89}, {F.Label8, 110}, {F.Label9, 126}};
            buttons = 170;
            height = 250;
        } else if (company && period) {
            tops = {{F.Label4, 69}, {F.Label5, 90}, {F.Label6, 106}, {F.Label7, 133}, {F.Label8, 154}, {F.Label9, 170}};
            buttons = 220;
            height = 300;
        } else if (company) {
            tops = {{F.Label4, 69}, {F.Label5, 90}, {F.Label6, 106}};
            buttons = 150;
            height = 230;
        } else {
            tops = {{F.Label7, 69}, {F.Label8, 90}, {F.Label9, 106}};
            buttons = 150;
            height = 230;
        }
        // Every top and height is scaled by fnScaleDpi from its 96-dpi value to the form's
        // PixelsPerInch.
        const int dpi = PixelsPerInch;
        for (const TTop& t : tops)
            t.label->move(t.label->x(), fnScaleDpi(t.top, dpi, 96));
        F.Button1->move(F.Button1->x(), fnScaleDpi(buttons, dpi, 96));
        F.Button2->move(F.Button2->x(), fnScaleDpi(buttons, dpi, 96));
        F.resize(F.width(), fnScaleDpi(height, dpi, 96));
        // The operator's choice is read from HikakuAnswer after the form closes, not from the
        // dialog's return value.
        ExecAnswerable(F);
        result = HikakuAnswer ? 1 : -1;
    } catch (...) {
        delete fmHikakuMess2;
        fmHikakuMess2 = nullptr;
        throw;
    }
    delete fmHikakuMess2;
    fmHikakuMess2 = nullptr;
    return result;
}

// Builds the shown version from the two numbers cut from the stored version. The three pairs with
// minor 1 are checked before the general minor rule, so (15, 1) gives "23消改版" rather than "15.1";
// (3, 5) gives "3.5"; with minor 0, majors 1 and 2 give "09版" and "10版", and any other major adds
// 8, so (5, 0) gives "13版".
QString TfmDataTusin::DataVersionLabel(int AMajor, int AMinor)
{
    if (AMajor == 15 && AMinor == 1)
        return QStringLiteral(u"23消改版");
    if (AMajor == 11 && AMinor == 1)
        return QStringLiteral(u"19消改版");
    if (AMajor == 6 && AMinor == 1)
        return QStringLiteral(u"14消改版");
    if (AMinor != 0)
        return QStringLiteral("%1.%2").arg(AMajor).arg(AMinor);
    if (AMajor == 1)
        return QStringLiteral(u"09版");
    if (AMajor == 2)
        return QStringLiteral(u"10版");
    return QString::number(AMajor + 8) + QStringLiteral(u"版");
}

// --- The form's copy of the operator group's data list -----------------------------------------

int TfmDataTusin::ReadDataList() { return FDataList.Read(FAllSentakuListRec); }

// The entry index is checked against the form's copy of the list before indexing it; the entry's
// data is then written for the folder WorkFolder gives, the system data path below FProcType 20
// and HIBPATHDAT on area screens.
bool TfmDataTusin::UpdateDataListRow(unsigned AIndex)
{
    if (AIndex >= FAllSentakuListRec.size())
        throw std::out_of_range("UpdateDataListRow: entry index outside the data list");
    return FDataList.UpdateRow(FAllSentakuListRec[AIndex].Data, WorkFolder(), gassanKb);
}
