// The data module's small services: the era table and the system database's version,
// the damage check, the data password, the cloud-share test and the two timers.
#include "data/DataModule.h"

#include "common/Eras.h"
#include "common/FbErrorReport.h"
#include "common/ProcessValues.h"
#include "common/ProgramSeams.h"
#include "common/SystemDef.h"
#include "common/TextColumns.h"
#include "data/DataVersion.h"
#include "data/InputDlgSeams.h"

#include <QMetaObject>

#include <vector>

namespace {

const QString kValidationNotAvailable = QStringLiteral(u"データの検証は、このバージョンではまだ利用できません。");
const QString kLauncherNotAvailable = QStringLiteral(u"処理画面の起動は、このバージョンではまだ利用できません。");

} // namespace

// Rows are read newest first (YEAROFFSET descending) into a local vector and copied into
// GengoTable only after the whole read; an empty table or a failed read loads the built-in eras
// instead.
void TDM::SetGengoRecord()
{
    GengoTable.setLength(0);
    try {
        // A look-up: what was started here is committed, also after a failure.
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::Commit);
        IBSQLDEF.close();
        IBSQLDEF.setSql(QStringLiteral("SELECT GNAME,GSIGN,STARTDATE,YEAROFFSET FROM GENGO\n"
                                       "ORDER BY YEAROFFSET DESC"));
        IBSQLDEF.execQuery();
        std::vector<TGengoRec> eras;
        while (!IBSQLDEF.eof()) {
            TGengoRec& rec = eras.emplace_back();
            rec.Name = IBSQLDEF.fieldByName(QStringLiteral("GNAME")).asString();
            rec.Sign = IBSQLDEF.fieldByName(QStringLiteral("GSIGN")).asString();
            rec.StartDate = IBSQLDEF.fieldByName(QStringLiteral("STARTDATE")).asDate();
            rec.YearOffSet = IBSQLDEF.fieldByName(QStringLiteral("YEAROFFSET")).asInteger();
            IBSQLDEF.next();
        }
        GengoTable.setLength(static_cast<int>(eras.size()));
        for (std::size_t i = 0; i < eras.size(); ++i)
            GengoTable[static_cast<int>(i)] = std::move(eras[i]);
        IBSQLDEF.close();
    } catch (const std::exception&) {
        IBSQLDEF.close();
        // A table read in part is no era table: the built-in eras take its place.
        GengoTable.setLength(0);
    }
    if (GengoTable.empty())
        pcLoadGengoTable();
    // The list is split on carriage returns with empty pieces dropped, e.g. "A\rB\r" gives A and
    // B.
    GengoChoiceItems = pcGetGengoList(1).split(QLatin1Char('\r'), Qt::SkipEmptyParts);
}

// SystemDef's version fields change only when a version is found; otherwise, and on any error,
// they keep their previous values and nothing is shown.
void TDM::SetSystemDBVersion()
{
    try {
        fb::TransactionGuard guard(IBTransactionDEF, fb::EndRule::Commit);
        IBSQLDEF.close();
        if (const TDataVersion v = fnReadSystemDbVersion(IBDatabaseDEF, IBTransactionDEF); v.Found) {
            SystemDef.SystemDBVerMajor = v.Major;
            SystemDef.SystemDBVerMinor = v.Minor;
            SystemDef.SystemDBVerRev = v.Revision;
        }
    } catch (const std::exception&) {
        IBSQLDEF.close();
    }
}

int TDM::ValidateFbDataBase(const QString& AHostName, const QString& ADataName, int ASilent, int AKyoseiCheck)
{
    // Without a forced check and with the damage-check setting off, the data set is taken as
    // sound.
    if (AKyoseiCheck != 1 && SystemDef.DataHasonCheck != 1)
        return 1;
    const auto& validate = programSeams().ValidateData;
    if (!validate) {
        // Without the validation the data set cannot be judged: the operator is told, and
        // the data set is not marked damaged on a guess.
        pcShowErrorDetail(kValidationNotAvailable, QString());
        return 1;
    }
    return validate(AHostName, ADataName, ASilent).toInt();
}

// With no data password it returns true without a dialog; otherwise it allows three tries, where a
// cancel returns false at once and a third wrong entry returns false.
bool TDM::IsDataPassword(int AHandle)
{
    Q_UNUSED(AHandle)
    if (AccInf.DataPassword.isEmpty())
        return true;
    std::unique_ptr<IInputDlgBox> dialog = newInputDlgBox();
    dialog->ProcType = 1;
    dialog->WindowTitle = QStringLiteral(u"パスワードの確認");
    dialog->MainCaption = QStringLiteral(u"パスワードを入力して下さい。");
    dialog->InputText.clear();
    dialog->InputMaxLength = 8;
    dialog->InputImeDisabled = true;
    dialog->InputType = 30;
    dialog->InputHint = QStringLiteral(u"パスワード(英数字8文字以内)を入力し、[OK]"
                                       u"ボタンを押して下さい。3回続けて失敗すると「データ選択」画面に戻ります。");
    dialog->Position = dsScreenCenter;
    dialog->Prepare();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // From the second try on, the caption and its colour change and the previous entry is
        // cleared before the dialog is prepared again.
        if (attempt > 1) {
            dialog->MainCaption = QStringLiteral(u"正しいパスワードを入力して下さい。");
            dialog->MainCaptionColor = 0x0000FF;
            dialog->InputText.clear();
            dialog->Prepare();
        }
        if (!dialog->ShowModal())
            return false;
        if (DataPasswordMatches(dialog->InputText))
            return true;
    }
    return false;
}

bool TDM::DataPasswordMatches(const QString& AGiven)
{
    // Only the entered text is trimmed with fnTrimWide; the stored password is compared as it
    // stands.
    return AccInf.DataPassword.isEmpty() || fnTrimWide(AGiven) == AccInf.DataPassword;
}

bool TDM::IsCloudShare(bool ATolvaren_StartControl)
{
    Q_UNUSED(ATolvaren_StartControl)
    return EditionKbn == 0 && AppConType != bratSBC;
}

bool TDM::IsCloudShare(const TACCINF& AACCINF, bool ATolvaren_StartControl)
{
    // Adds the data set's own conditions to the edition and connection-kind test.
    return IsCloudShare(ATolvaren_StartControl) && AACCINF.GassanDataKbn == 0 && AACCINF.CLOUD_LINE != 0;
}

void TDM::SetTimerSyoriKidou(const QString& AID, int AFormStyle, const QString& AOption)
{
    FSyoriID = AID;
    FSyoriFormStyle = AFormStyle;
    FSyoriOption = AOption;
    // An empty ID still overwrites the stored values but starts no timer.
    if (!AID.isEmpty())
        TimerSyoriKidou.start();
}

void TDM::TimerSyoriKidouTimer()
{
    // Stopped first so the launch happens once per start; the stored values are cleared afterwards
    // whether or not a launcher was installed.
    TimerSyoriKidou.stop();
    if (const auto& launch = programSeams().Launcher)
        launch(FSyoriID, FSyoriFormStyle, FSyoriOption);
    else
        pcShowErrorDetail(kLauncherNotAvailable, QString());
    FSyoriID.clear();
    FSyoriFormStyle = 0;
    FSyoriOption.clear();
}

void TDM::TimerFormCloseTimer()
{
    TimerFormClose.stop();
    if (!TimerFormClose.Tag)
        return;
    QObject* form = TimerFormClose.Tag;
    // Cleared before the close is posted, so a later tick finds no form and returns.
    TimerFormClose.Tag = nullptr;
    // Posted: the window closes once the events before it are done; a window that has
    // gone away by then is left alone.
    QMetaObject::invokeMethod(form, "close", Qt::QueuedConnection);
}
