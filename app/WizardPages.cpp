// The wizard's pages: their checks, what leaving them copies into the export object, the
// summary and the finish (methods of TForm1).
#include "app/WizardForm.h"

#include "app/WizardSteps.h"
#include "app/core/ExportOutputPath.h"
#include "app/core/ExportSession.h"
#include "app/core/IntermediateFile.h"
#include "common/AccInf.h"
#include "common/DateTexts.h"
#include "common/FbErrorReport.h"
#include "common/SystemDef.h"
#include "data/DataModule.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "print/FileDialogForms.h"
#include "ui/AnimeProgressDialog.h"
#include "ui/WizardNotebook.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cerrno>

#include <unistd.h>

namespace {

void warning(const QString& text) { platform::showMessage(platform::MessageKind::Warning, text); }

// The folder part of a path with its trailing "/", empty when the path has none.
QString folderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString kanjiDate(const QDate& d) { return fnDateToStrKanji(QStringLiteral("yyyy年m月d日"), 3, d); }

const QString kChooseAnother = QStringLiteral("別のﾌｧｲﾙを指定してから[次へ]をｸﾘｯｸしてください。");

} // namespace

void TForm1::Wizard1PageChanged(QObject*)
{
    if (currentPageName() == QStringLiteral("page2") && listDataInfo->rowCount() == 0)
        btnDataSentaku->setFocus();
    // The output page is there to name the file: the operator can type at once, and what he
    // types replaces the proposed path instead of being added to its end.
    if (currentPageName() == QStringLiteral("page4")) {
        Edit4a->setFocus(Qt::OtherFocusReason);
        Edit4a->selectAll();
    }
}

void TForm1::Wizard1NextClicking(QObject*, bool, bool& AllowChange)
{
    const QString name = currentPageName();
    if (name == QStringLiteral("page1") || name == QStringLiteral("page5"))
        return;
    AllowChange = false;
    if (name == QStringLiteral("page2")) {
        if (takeSelectedDataInfo()) {
            if (PHandle != 0)
                buildSummaryPage();
            AllowChange = true;
        }
        return;
    }
    if (name == QStringLiteral("page4")) {
        const QString path = Edit4a->text();
        // After every message the file field has the focus with its text selected, so that
        // what the operator types next replaces the name.
        const auto staysHere = [this] {
            Button2->setText(QStringLiteral("次へ(&N) >"));
            Edit4a->setFocus(Qt::OtherFocusReason);
            Edit4a->selectAll();
        };
        const auto refuse = [&](const QString& AText) {
            warning(AText);
            staysHere();
        };
        if (path.isEmpty() || QFileInfo(path).fileName().isEmpty()) {
            refuse(QStringLiteral("中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r"));
            return;
        }
        // The root of the system's file tree takes no output file (exact comparison).
        const QString root =
            FWindowsDrive.endsWith(QLatin1Char('/')) ? FWindowsDrive : FWindowsDrive + QLatin1Char('/');
        if (!folderPart(path).isEmpty() && folderPart(path) == root) {
            refuse(
                QStringLiteral("ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(%1)直下にﾌｧｲﾙは指定できません。").arg(FWindowsDrive) + QStringLiteral("\r") +
                QStringLiteral("別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。") + QStringLiteral("\r"));
            return;
        }
        // A name that cannot be held, a database or a file of the data set is refused
        // before anything is read; an existing file is replaced only when the operator agrees.
        const QString target = outputPath(path);
        if (const QString why = TExportSession::outputRefusal(target); !why.isEmpty()) {
            refuse(why + QStringLiteral("\r") + target + QStringLiteral("\r") + kChooseAnother);
            return;
        }
        // A folder that is not there or cannot be written is told here, not after 完了.
        int unwritable = fnOutputFolderError(target);
        if (unwritable == 0 && QFileInfo::exists(target) && ::access(QFile::encodeName(target).constData(), W_OK) != 0)
            unwritable = errno;
        if (unwritable != 0) {
            refuse(fnWriteFailureReason(target, unwritable) + QStringLiteral("\r") + target + QStringLiteral("\r") +
                   kChooseAnother);
            return;
        }
        if (QFileInfo::exists(target) && target != FConfirmedPath) {
            const int answer = platform::showMessage(
                platform::MessageKind::Confirmation,
                QStringLiteral("指定された中間ﾌｧｲﾙは既に存在します。\r上書きしてもよろしいですか？\r") + target,
                {platform::MbYes, platform::MbNo}, platform::MbNo);
            if (answer != platform::MbYes) {
                staysHere();
                return;
            }
            FConfirmedPath = target;
        }
        buildSummaryPage();
        AllowChange = true;
    }
}

bool TForm1::takeSelectedDataInfo()
{
    if (SystemDef.IBPATHDAT.isEmpty() || listDataInfo->rowCount() == 0) {
        warning(
            QStringLiteral("会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。"));
        btnDataSentaku->setFocus();
        return false;
    }
    DataExpInfo->TakeOpenDataSet(SystemDef.IBPATHDAT);
    return true;
}

void TForm1::buildSummaryPage()
{
    TComDataExport& e = *DataExpInfo;
    QStringList lines;
    lines << QStringLiteral("【連動元情報】");
    lines << QStringLiteral(" 会社名        : %1").arg(e.KOMONSAKI);
    if (e.KAIKEINENDO < 1)
        lines << QStringLiteral(" 会計年度      : %1 期").arg(QStringLiteral("-"));
    else
        lines << QStringLiteral(" 会計年度      : %1 期").arg(e.KAIKEINENDO);
    lines << QStringLiteral(" 会計期間      : %1 ～ %2").arg(kanjiDate(e.JIGYONENDOFROM), kanjiDate(e.JIGYONENDOTO));
    e.KikanFrom = AccInf.StartMNum;
    e.KikanTo = AccInf.EndMNum;
    e.LastNo = AccInf.EndMNum;
    if (PHandle == 0) {
        const QString path = outputPath(Edit4a->text());
        e.ExpFilePath = path;
        lines << QString() << QStringLiteral("【中間ファイル】") << QStringLiteral(" %1").arg(path);
    }
    Memo5b->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::btnDataSentakuClick()
{
    if (wizardDataSetSteps().selectAndConnectData(*this, 3, true)) {
        listDataInfo->setRowCount(0);
        auto add = [this](const QString& key, const QString& value) {
            const int row = listDataInfo->rowCount();
            listDataInfo->insertRow(row);
            listDataInfo->setItem(row, 0, new QTableWidgetItem(key));
            listDataInfo->setItem(row, 1, new QTableWidgetItem(value));
        };
        add(QStringLiteral("データ区分"), AccInf.CODETYPENAME.isEmpty()
                                              ? AccInf.DATATYPENAME
                                              : QStringLiteral("%1／%2").arg(AccInf.DATATYPENAME, AccInf.CODETYPENAME));
        add(AccInf.DATATYPE == 1 || AccInf.DATATYPE == 3 ? QStringLiteral("会社名") : QStringLiteral("データ名"),
            AccInf.SHOUGOU);
        add(QStringLiteral("会計年度"), QStringLiteral("%1期").arg(AccInf.NENDO));
        add(QStringLiteral("会計期間"), fnDateRangeText(AccInf.KISHU, AccInf.KIMATU));
    }
    if (!(FDatConnected && !SystemDef.IBPATHDAT.isEmpty())) {
        listDataInfo->setRowCount(0);
        if (DM && DM->IBDatabaseDAT.connected())
            DM->fnAccDatDisConnected(QString(), true, false, false);
        FDatConnected = false;
    }
}

void TForm1::BitBtn4aClick()
{
    QFileDialog dialog(this, QStringLiteral("中間ﾌｧｲﾙの指定"));
    useJapaneseFileForms(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("中間ﾌｧｲﾙ (*.xml *.XML)"), QStringLiteral("すべてのﾌｧｲﾙ(*.*) (*)")});
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    const QFileInfo current(Edit4a->text());
    const QString folder = folderPart(outputPath(Edit4a->text()));
    dialog.setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : FMyDoc);
    if (current.exists() && current.isFile())
        dialog.selectFile(current.fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        Edit4a->setText(dialog.selectedFiles().first());
        // The dialog has asked before an existing file is chosen.
        FConfirmedPath = outputPath(Edit4a->text());
    }
}

QString TForm1::outputPath(const QString& AText) const
{
    // A name without folder, and a relative path, go to the Documents folder, wherever the
    // program was started from; the path is absolute, also where it is remembered.
    if (folderPart(AText).isEmpty())
        return FMyDoc + QLatin1Char('/') + AText;
    if (QDir::isRelativePath(AText))
        return QDir::cleanPath(FMyDoc + QLatin1Char('/') + AText);
    return AText;
}

TExportOutcome TForm1::writeIntermediateFile()
{
    TExportSession session(*DataExpInfo, DM ? TExportDataConnection{&DM->IBDatabaseDAT, &DM->IBTransactionDAT}
                                            : TExportDataConnection{});
    return session.write([this] { xAnimeProgressDialog1->SetAnimeActive(false); });
}

void TForm1::Wizard1NextClick(QObject*, bool FinalState)
{
    if (!FinalState || FExporting)
        return;
    FExporting = true;
    // Cleared again after the progress window hides, or by whatever leaves early.
    struct ExportEnds {
        bool& flag;
        ~ExportEnds() { flag = false; }
    } exportEnds{FExporting};
    xAnimeProgressDialog1->ShowWork(this, QStringLiteral("連動データの作成中"),
                                    QStringLiteral("連動データの作成中です…"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TExportOutcome outcome;
    QString unexpected;
    // A failed write the export has reported with its reason.
    bool writeReported = false;
    try {
        outcome = writeIntermediateFile();
        writeReported = outcome.failure == TExportFailure::Write;
    } catch (const std::exception& e) {
        outcome = TExportOutcome::failed(TExportFailure::Write);
        unexpected = platform::detailText(e);
    } catch (...) {
        outcome = TExportOutcome::failed(TExportFailure::Write);
    }
    xAnimeProgressDialog1->Hide();
    FExporting = false;
    QGuiApplication::restoreOverrideCursor();
    EndState = outcome.endState();
    switch (outcome.end) {
    case TExportEnd::Created:
        // Only a file that was written is proposed to the next run.
        DataExpInfo->RememberOutputPath();
        if (PHandle == 0)
            platform::showMessage(platform::MessageKind::Information,
                                  QStringLiteral("中間ファイルが作成されました。\r"));
        closeByProgram();
        break;
    case TExportEnd::NothingToExport:
        // The export has shown its information; the operator may choose another data set.
        break;
    case TExportEnd::Failed:
        // Every failure but a write the export has reported (after the export's own error,
        // or an unexpected one with its details) is reported here.
        if (!writeReported)
            pcShowErrorDetail(QStringLiteral("中間ファイルの作成に失敗しました。\r"), unexpected);
        closeByProgram();
        break;
    }
}
