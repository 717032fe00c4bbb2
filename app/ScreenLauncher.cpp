// Opens the other parts' screens by their registered names for the wizard.
#include "app/ScreenLauncher.h"

#include "app/WizardSteps.h"
#include "common/ConstantTables.h"
#include "common/ProcessValues.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "data/DataModuleSeams.h"
#include "platform/MessageSink.h"
#include "ui/PlugInFormRegistry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>

namespace {

const QString kNoInterface = QStringLiteral(
    "処理を起動するためのインターフェースが実装されていません。\rライブラリのロードに失敗した可能性があります。");

const QString kDamaged =
    QStringLiteral("データ検証の結果、このデータは破損している恐れがあります。\r"
                   "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。\r"
                   "ご不明な点がございましたら、お問い合わせ先をご確認の上ご連絡下さい。");

// This is true when the application-wide override cursor is the wait cursor, which
// runRegisteredForm treats as another long operation running.
bool hourGlassShows()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// Restores the cursor however the launch ends.
struct HourGlass {
    HourGlass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

int hostMenuHook(int, const QString&) { return 0; }

QWidget* createRegisteredForm(const QString& AName)
{
    const TPlugInFormRegistry& registry = PlugInFormRegistry();
    const int index = registry.IndexOf(AName);
    if (index < 0)
        return nullptr;
    return registry.ClassAt(index).create(nullptr);
}

int runRegisteredForm(const QString& AName, int AMode, const QString& AOptions)
{
    int result = -1;
    if (AName.isEmpty())
        return result;
    // Only mode 1 is modal; 0, 2 or any other value opens the screen modeless.
    const bool modal = AMode == 1;
    // This returns -1 before the hour-glass is set, so no launch starts while another wait cursor
    // shows.
    if (hourGlassShows())
        return result;
    // The hour-glass is set before the form is created, and its destructor removes it on every
    // return, including after ShowDisplay.
    HourGlass hourGlass;
    QWidget* form = createRegisteredForm(AName);
    IProcShow* procShow = ProcShowOf(form);
    if (procShow) {
        // CR LF, CR or LF each separate lines, and the empty last line left by a trailing break is
        // dropped. So "A=1\rB=2\r" gives A=1 and B=2, and then FormStyle=2 (mode 1) or FormStyle=0
        // is appended.
        QStringList options = AOptions.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        if (!options.isEmpty() && options.last().isEmpty())
            options.removeLast();
        options << QStringLiteral("FormStyle=%1").arg(modal ? 2 : 0);
        procShow->SetOptions(options);
        result = procShow->ShowDisplay(modal ? istShowModal : istShow);
    } else {
        // A form without the screen interface is deleted here, and the result stays -1.
        delete form;
        platform::showMessage(platform::MessageKind::Error, kNoInterface);
    }
    return result;
}

QVariant validateDataHook(const QString& AHostName, const QString& ADataPath, int ASilent)
{
    // The flag is reset first, so afterwards it is 1 only when this validation reported 0.
    SystemDef.DataHasonFlg = 0;
    const QString file = TDM::fnLocalDatabaseName(ADataPath, PrdDataFile);
    IWizardValidationSteps& steps = wizardValidationSteps();
    int report = 0;
    try {
        if (AHostName.isEmpty() || AHostName == QStringLiteral("127.0.0.1"))
            report = steps.ValidateFDB(3, QString(), file);
        else
            report = steps.ValidateFDB(0, AHostName, file);
    } catch (const EStepNotAvailable& e) {
        // Without a validation the data set cannot be judged; it is not marked.
        showStepNotAvailable(e.what_());
        return QVariant(1);
    }
    // A non-zero report returns unchanged, with no message and no marking. Only a report of 0 goes
    // on to set the flag, warn and mark.
    if (report != 0)
        return QVariant(report);

    SystemDef.DataHasonFlg = 1;
    if (ASilent == 0)
        platform::showMessage(platform::MessageKind::Error, kDamaged);
    try {
        if (DM) {
            // A transaction started here is not left open for the next caller to mistake
            // for its own: a failure rolls it back.
            fb::runInTransaction(DM->IBTransactionDEF, fb::EndRule::RollBack, [&] {
                int rec = 0, child = 0;
                steps.LocalPathToDataListRecNo(ADataPath, rec, child);
                fb::Sql sql(&DM->IBDatabaseDEF, &DM->IBTransactionDEF);
                // The rec and child values from LocalPathToDataListRecNo pick the table. Child 0
                // marks DATALIST row REC, a child above 0 marks CHILD_DATALIST row REC/ROWNO, and
                // a rec of 0 or below updates nothing.
                if (rec > 0 && child == 0) {
                    sql.setSql(QStringLiteral("UPDATE DATALIST SET DATA_STATUS=1\nWHERE REC=:REC"));
                    sql.paramByName(QStringLiteral("REC")).setInteger(rec);
                    sql.execute();
                } else if (rec > 0 && child > 0) {
                    sql.setSql(
                        QStringLiteral("UPDATE CHILD_DATALIST SET DATA_STATUS=1\nWHERE REC=:REC AND ROWNO=:ROWNO"));
                    sql.paramByName(QStringLiteral("REC")).setInteger(rec);
                    sql.paramByName(QStringLiteral("ROWNO")).setInteger(child);
                    sql.execute();
                }
            });
        }
        // This runs even when DM is null, so the per-data ini is marked without the data list.
        steps.WriteIniFileDataStatus(AppConType, ADataPath, brdsHason);
    } catch (const EStepNotAvailable& e) {
        showStepNotAvailable(e.what_());
    } catch (const ENotAvailable& e) {
        platform::showMessage(platform::MessageKind::Error, platform::detailText(e));
    } catch (const std::exception&) {
        // A failure while marking leaves the report as it is.
    }
    return QVariant(report);
}

// With the defaults and a version of "17", this gives SyoriType=3, JyokenSet=1, DataType=-13,
// CodeType=0 and DataVerMajor=17, separated by \r, which runRegisteredForm splits into lines.
QString dataSelectionOptions(const QString& AVersionMajor, int ASyoriType)
{
    return QStringLiteral("SyoriType=%1\rJyokenSet=1\rDataType=%2\rCodeType=%3\rDataVerMajor=%4")
        .arg(ASyoriType)
        .arg(-13)
        .arg(0)
        .arg(AVersionMajor);
}
