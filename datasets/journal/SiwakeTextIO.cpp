// The journal text files: the export of a data set's entries to a text file and the import
// of such a file into the open data set, each row checked, logged when refused, the file
// marked once its entries have landed.

#include "datasets/journal/SiwakeTextIO.h"

#include "common/AccInf.h"
#include "common/ConsumptionTax.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/RtlNumbers.h"
#include "common/SystemDef.h"
#include "data/SitenList.h"
#include "datasets/journal/SiwakeWrite.h"
#include "platform/DriveTable.h"
#include "platform/Error.h"
#include "platform/MessageSink.h"
#include "platform/OsError.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <optional>

namespace {

const QString kLockMarker = QStringLiteral(".Lock");
// Beside an imported file while its marker is still to be written.
const QString kPendingMarkerSuffix = QStringLiteral(".importing");
const QString kUndecodable = QStringLiteral(u"文字コードを読み取れない文字が含まれています。");
const QString kInUse = QStringLiteral(u" は使用中です。");
const QString kCloseOtherApp =
    QStringLiteral(u"他のアプリケーションでファイルを開いている場合は、該当のアプリケーションを閉じてください。");

QString trimControl(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

} // namespace

// The working state of one import run.
struct TSiwakeTextIO::ImportRun {
    TTextIOFile File;
    bool FileOpen = false;
    TTextIOFile Log;
    bool LogOpen = false;
    std::unique_ptr<TSiwakeWrite> Writer;
    std::unique_ptr<TSitenList> Siten;
    QHash<int, int> DNumMap;                // group number of the file -> drawn number
    QHash<int, QHash<int, int>> DenpyouMap; // link kind -> denpyou number of the file -> drawn
    // The numbers the run hands out next: the first is drawn from the data set, the
    // following ones count on from it (the run's own entries are the only new ones).
    int NextDNum = 0;
    QHash<int, int> NextDenpyou; // link kind -> next denpyou number
    int FirstEntry = 0;          // SWKREC of the run's first entry written
};

TSiwakeTextIO::TSiwakeTextIO() { FWriteBom = true; }

TSiwakeTextIO::~TSiwakeTextIO() = default;

void TSiwakeTextIO::SetImpItemIndex() { FSWKIMPREC = SiwakeLayout0Map(FGassanIO); }

void TSiwakeTextIO::SetExpItemIndex() { FSWKEXPREC = SiwakeLayout0Map(FGassanIO); }

void TSiwakeTextIO::processMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void TSiwakeTextIO::showProgress(int ACount, const QString& AWhat)
{
    processMessages();
    ShowMessageText(QStringLiteral("\"%1\"").arg(ACount) + AWhat);
}

bool TSiwakeTextIO::fnSiwakeOutput(const QString& _Path, const QString& /*_Separator*/, const QStringList& _SQL)
{
    FMessageText.clear();
    FOKCount = 0;
    SetExpItemIndex();
    // The export reads in the writer's transaction and commits it when it closes, also
    // one that had been open before.
    std::optional<fb::TransactionGuard> guard;
    if (FIBTransaction)
        guard.emplace(*FIBTransaction, fb::EndRule::Commit, fb::Begin::Adopt);
    processMessages();
    TTextIOFile F;
    bool opened = false;
    std::unique_ptr<TSitenList> siten;
    // A complete export puts its file in place; one that fails leaves the earlier file.
    auto closing = [&](bool AComplete) {
        if (opened) {
            opened = false;
            if (AComplete)
                CloseTextFile(F, QLatin1Char('W'));
            else
                AbandonTextFile(F);
        }
        siten.reset();
        if (guard)
            guard->commit();
        FIBSQL1.close();
    };
    try {
        opened = OpenTextFile(F, _Path, QLatin1Char('W'));
        if (FFileFormat == 0) {
            WriteTextLine(F, AccInf.SHOUGOU);
        } else {
            siten = std::make_unique<TSitenList>();
            siten->SetTransaction(FIBTransaction);
            siten->setReadType({brslSiten});
            siten->Execute(-1);
            WriteTextLine(F, SiwakeHeaderLine(FFileFormat));
        }
        FIBSQL1.close();
        FIBSQL1.setSql(_SQL.join(QLatin1Char('\n')));
        FIBSQL1.execQuery();
        TSqlSiwakeRow row(FIBSQL1);
        QString lastCode;
        bool first = true;
        QString branchName;
        while (!FIBSQL1.eof()) {
            QString line;
            if (FFileFormat == 0) {
                line = SiwakeLayout0Line(row, FGassanIO);
            } else {
                if (AccInf.SITEN_KANRI == 1) {
                    const QString code = row.text(QStringLiteral("SCODE")).trimmed();
                    if (first || code != lastCode) {
                        const int i = siten->GetListIndex2(code);
                        branchName = i >= 0 ? siten->ItemName(i) : QString();
                        lastCode = code;
                    }
                } else {
                    branchName.clear();
                }
                first = false;
                line = SiwakeLayout12Line(row, FFileFormat, branchName);
            }
            WriteTextLine(F, line);
            FIBSQL1.next();
            ++FOKCount;
            if (FOKCount == 1 || FOKCount % 50 == 0)
                showProgress(FOKCount, QStringLiteral(u"件をｴｸｽﾎﾟｰﾄ中です…"));
        }
        closing(true);
        return true;
    } catch (const platform::OsError& e) {
        try {
            closing(false);
        } catch (...) {
        }
        if (e.code() != kFileInUse)
            throw;
        platform::showMessage(platform::MessageKind::Information,
                              QFileInfo(_Path).fileName() + kInUse + QLatin1Char('\r') + kCloseOtherApp);
        return false;
    } catch (...) {
        try {
            closing(false);
        } catch (...) {
        }
        throw;
    }
}

void TSiwakeTextIO::logRefusal(ImportRun& ARun, const QString& APath, bool AWarning, int ANumber,
                               const QString& AMessage, const QString& ALine, bool AFormatError)
{
    const int n = FOKCount + FErrCount + 1;
    if (FLogFormatType == 1) {
        if (AFormatError)
            FLogList << QStringLiteral(u"(ファイル形式) ") + AMessage;
        else
            FLogList << QStringLiteral(u"(日付:%1 科目:%2/%3 摘要:%4 金額:%5) %6")
                            .arg(rtl::formatDateTime(QStringLiteral("yyyy/mm/dd"), FSWKREC.HIZUKE), FSWKREC.LK.KCODE,
                                 FSWKREC.RK.KCODE, FSWKREC.TEKTEXT, rtl::currToStr(FSWKREC.KINGAKU), AMessage);
    } else if (AFormatError) {
        FLogList << AMessage << QStringLiteral("// ") + ALine;
    } else {
        FLogList << QStringLiteral("// %1").arg(AMessage) << ALine;
    }
    if (FLogTxtWrite && ARun.LogOpen)
        WriteTextLine(
            ARun.Log,
            QStringLiteral(u"%1 %2 %3行目 %4-%5:%6")
                .arg(rtl::formatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), QDateTime::currentDateTime()), APath)
                .arg(n)
                .arg(AWarning ? QStringLiteral("W") : QStringLiteral("E"))
                .arg(ANumber)
                .arg(AMessage));
}

QString TSiwakeTextIO::pendingMarkerPath(const QString& APath)
{
    return platform::requireLocalPath(APath) + kPendingMarkerSuffix;
}

QString TSiwakeTextIO::databaseIdentity() const
{
    const fb::Database* db = FIBTransaction ? FIBTransaction->defaultDatabase() : nullptr;
    return db ? db->databaseName() : QString();
}

void TSiwakeTextIO::writePendingMarker(const QString& APath, int AFirstEntry)
{
    QSaveFile note(pendingMarkerPath(APath));
    const QByteArray text = databaseIdentity().toUtf8() + '\n' + QByteArray::number(AFirstEntry) + '\n';
    if (!note.open(QIODevice::WriteOnly) || note.write(text) != text.size() || !note.commit())
        throw platform::OsError(QStringLiteral("Cannot write file \"%1\". %2").arg(note.fileName(), note.errorString()),
                                note.fileName());
}

void TSiwakeTextIO::settlePendingMarker(const QString& APath, const QString& ASeparator)
{
    const QString notePath = pendingMarkerPath(APath);
    QFile note(notePath);
    if (!note.exists() || !note.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = note.readAll().split('\n');
    note.close();
    // A note of an import into another data set cannot be settled here; this run's own
    // note replaces it.
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != databaseIdentity() || !FIBTransaction)
        return;
    bool known = false;
    const int firstEntry = lines[1].trimmed().toInt(&known);
    if (!known)
        return;
    // A run that wrote no entry (every row refused) has nothing to find: its commit changed
    // nothing, and marking the file is what it would have done.
    bool landed = firstEntry == 0;
    if (!landed) {
        fb::runInTransaction(*FIBTransaction, fb::EndRule::Commit, [&] {
            fb::Sql q(FIBTransaction->defaultDatabase(), FIBTransaction);
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM SIWAKE WHERE SWKREC=:SWKREC"));
            q.paramByName(QStringLiteral("SWKREC")).setInteger(firstEntry);
            q.execQuery();
            landed = !q.eof() && q.field(0).asInteger() > 0;
            q.close();
        });
    }
    if (landed && !IsLockFile(APath, ASeparator))
        AppendLockMarker(APath);
    QFile::remove(notePath);
}

bool TSiwakeTextIO::fnSiwakeInput(const QString& _Path, const QString& _Separator)
{
    FMessageText.clear();
    settlePendingMarker(_Path, _Separator);
    FLocked = IsLockFile(_Path, _Separator);
    if (FWriteLock && FLocked)
        return false;
    FShougouOK = IsShougouFile(_Path, _Separator);
    if (!FShougouOK)
        return false;

    FCurrentDir = QFileInfo(_Path).absolutePath();
    FLogTxtPath =
        QStringLiteral("%1/%2%3.txt")
            .arg(FCurrentDir, QStringLiteral("importlog"), QDate::currentDate().toString(QStringLiteral("yyMMdd")));
    const QChar logMode = QFileInfo::exists(FLogTxtPath) ? QLatin1Char('A') : QLatin1Char('W');
    FOKCount = 0;
    FErrCount = 0;
    SetImpItemIndex();

    ImportRun run;
    auto closing = [&] {
        if (run.FileOpen) {
            run.FileOpen = false;
            CloseTextFile(run.File, QLatin1Char('R'));
        }
        if (run.LogOpen) {
            run.LogOpen = false;
            CloseTextFile(run.Log, logMode);
        }
        run.Writer.reset();
        run.Siten.reset();
    };
    QString line;
    // The import takes the transaction in hand at the first row it writes, started there or
    // the caller's: the file's entries and whatever the caller wrote before them land
    // together at the file's end, or are rolled back together after a failure.
    std::optional<fb::TransactionGuard> entries;
    try {
        run.Writer = std::make_unique<TSiwakeWrite>();
        TSiwakeWrite& w = *run.Writer;
        w.setWriteType(wtKousin);
        w.setIBTransaction(FIBTransaction);
        // The loads end only a transaction they start: one the caller has open (the
        // consolidation run's) holds work that must stand or fall with the import.
        w.setTransStart(!w.TransactionActive());
        w.ExecuteKamokuList(SystemDef.OPSCODE);
        w.setTransStart(!w.TransactionActive());
        w.ExecuteKobetuGenkaList();
        TSiwakeTestItem items;
        if (FGassanIO) {
            items.Kamoku = false;
            items.Syounin = false;
        }
        w.setSiwakeTestItem(items);
        // The run changes no master: each check's look-up is asked of the data set once.
        w.setMemoizeLookUps(true);
        run.Siten = std::make_unique<TSitenList>();
        run.Siten->SetTransaction(FIBTransaction);
        run.Siten->setReadType({brslSiten});
        run.Siten->Execute(SystemDef.OPCODE);
        processMessages();

        run.FileOpen = OpenTextFile(run.File, _Path, QLatin1Char('R'));
        if (FLogTxtWrite) {
            run.LogOpen = OpenTextFile(run.Log, FLogTxtPath, logMode);
            FFilePath = _Path;
        }
        while (!run.File.Eof()) {
            ReadTextLine(run.File, line);
            line = trimControl(line);
            if (line.isEmpty() || line == kLockMarker || line == AccInf.SHOUGOU)
                continue;
            QStringList fields = SplitTextLine(line, FSeparator).split(QLatin1Char('\n'));
            fields.removeLast();
            bool ok = false;
            if (run.File.Reader.HadInvalidBytes() && line.contains(QChar(QChar::ReplacementCharacter))) {
                // Bytes the file's encoding does not know would be stored as replacement
                // characters: the row is refused as the file's fault.
                logRefusal(run, _Path, true, 1, kUndecodable, line, true);
            } else if (fields.size() != FSWKIMPREC.ITEMCOUNT) {
                const QString msg = fields.size() > FSWKIMPREC.ITEMCOUNT
                                        ? QStringLiteral(u"セパレーター(タブ)で区切られた項目(ﾌｨｰﾙﾄﾞ)が多いです。")
                                        : QStringLiteral(u"セパレーター(タブ)で区切られた項目(ﾌｨｰﾙﾄﾞ)が足りません。");
                logRefusal(run, _Path, true, 1, msg, line, true);
            } else {
                QString scode = fields.at(FSWKIMPREC.SCODE);
                if (scode.trimmed().isEmpty())
                    scode = QStringLiteral(" ");
                const bool known = run.Siten->GetListIndex(scode, 2) >= 0;
                TSiwakeImportContext ctx;
                ctx.Writer = &w;
                ctx.FileFormat = FFileFormat;
                ctx.GassanIO = FGassanIO;
                ctx.BumonKanri = run.Siten->GetBumonKanri(scode, 2);
                const bool taken = FHokaSitenGet || scode == FSCODE;
                if (w.SCODE() != fields.at(FSWKIMPREC.SCODE)) {
                    // Inside the run's transaction once rows are written: a load must not
                    // commit them.
                    w.setTransStart(!w.TransactionActive());
                    w.ExecuteKamokuList(fields.at(FSWKIMPREC.SCODE));
                }
                TSiwakeImportExtras extras;
                SiwakeImportEntry(fields, FSWKIMPREC, ctx, FSWKREC, extras);
                const bool denpyou = FSWKREC.LINKKUB >= 12 && FSWKREC.LINKKUB <= 14 && FSWKREC.LINKREC > 0;
                if (taken) {
                    if (extras.FileDNUM != 0) {
                        auto it = run.DNumMap.constFind(extras.FileDNUM);
                        if (it == run.DNumMap.constEnd()) {
                            if (run.NextDNum == 0)
                                run.NextDNum = w.GetNextGroupNumber();
                            it = run.DNumMap.insert(extras.FileDNUM, run.NextDNum);
                            run.NextDNum = rtl::checkedAdd(run.NextDNum, 1);
                        }
                        FSWKREC.DNUM = *it;
                    } else {
                        FSWKREC.DNUM = 0;
                    }
                    if (denpyou) {
                        QHash<int, int>& map = run.DenpyouMap[FSWKREC.LINKKUB];
                        auto it = map.constFind(FSWKREC.LINKREC);
                        if (it == map.constEnd()) {
                            int& next = run.NextDenpyou[FSWKREC.LINKKUB];
                            if (next == 0)
                                next = w.GetNextDenpyouNumber(FSWKREC.LINKKUB);
                            it = map.insert(FSWKREC.LINKREC, next);
                            next = rtl::checkedAdd(next, 1);
                        }
                        FSWKREC.LINKREC = *it;
                    }
                } else {
                    FSWKREC.DNUM = 0;
                    if (denpyou)
                        FSWKREC.LINKREC = 0;
                }
                if (FIBTransaction && !entries)
                    entries.emplace(*FIBTransaction, fb::EndRule::RollBack, fb::Begin::Adopt);
                w.setTransStart(false);
                if (!known) {
                    logRefusal(run, _Path, true, 3,
                               QStringLiteral(
                                   u"本・支店コードが登録されていない または オペレータ権限外の本・支店の仕訳です。"),
                               line, false);
                } else if (!taken) {
                    logRefusal(run, _Path, true, 2, QStringLiteral(u"処理中の本・支店以外の仕訳です。"), line, false);
                } else {
                    int errNo = 0;
                    QString errMsg;
                    if (w.TestSiwake(FSWKREC, errNo, errMsg)) {
                        fnCalcSwkTax(FSWKREC);
                        if (FSWKREC.LK.RIT == Currency() && FSWKREC.RK.RIT == Currency())
                            FSWKREC.TAXCALCU = 2;
                        w.IsYuukoKobetuGenkaSiwake(FSWKREC);
                        ok = w.PutSiwake(FSWKREC) > 0;
                        if (ok && run.FirstEntry == 0)
                            run.FirstEntry = FSWKREC.SWKREC;
                        if (ok && FGassanIO) {
                            FSWKREC.RTIME = extras.EditTime;
                            FIBSQL_Siwake2.close();
                            FIBSQL_Siwake2.setSql(
                                QStringLiteral("UPDATE SIWAKE SET\nRTIME=:RTIME\nWHERE SWKREC=:SWKREC"));
                            FIBSQL_Siwake2.paramByName(QStringLiteral("RTIME")).setDateTime(FSWKREC.RTIME);
                            FIBSQL_Siwake2.paramByName(QStringLiteral("SWKREC")).setInteger(FSWKREC.SWKREC);
                            FIBSQL_Siwake2.execute();
                            FIBSQL_Siwake2.close();
                            FIBSQL_Siwake2.setSql(QStringLiteral(
                                "UPDATE SIWAKE2 SET\nSHONIN_OPCODE=:SHONIN_OPCODE,SHONIN_NAME=:SHONIN_NAME,"
                                "SHONIN_HIZUKE=:SHONIN_HIZUKE\nWHERE SWKREC=:SWKREC"));
                            FIBSQL_Siwake2.paramByName(QStringLiteral("SHONIN_OPCODE"))
                                .setInteger(FSWKREC.SYOUNIN_OPCODE);
                            FIBSQL_Siwake2.paramByName(QStringLiteral("SHONIN_NAME")).setString(FSWKREC.SYOUNIN_OPNAME);
                            fb::Param& approved = FIBSQL_Siwake2.paramByName(QStringLiteral("SHONIN_HIZUKE"));
                            if (FSWKREC.SYOUNIN_HIZUKE.isValid() && FSWKREC.SYOUNIN_HIZUKE > rtl::zeroDate())
                                approved.setDateTime(extras.ApprovalTime);
                            else
                                approved.clear();
                            FIBSQL_Siwake2.paramByName(QStringLiteral("SWKREC")).setInteger(FSWKREC.SWKREC);
                            FIBSQL_Siwake2.execute();
                            FIBSQL_Siwake2.close();
                        }
                    }
                    if (!ok)
                        logRefusal(run, _Path, false, errNo, errMsg, line, false);
                }
            }
            if (ok)
                ++FOKCount;
            else
                ++FErrCount;
            // No commit on the way: the file's entries land together at its end or not at
            // all, so a failure half way cannot leave part of them to be doubled by the
            // next import of the fixed file.
            const int count = FOKCount + FErrCount;
            if (count == 1 || count % 50 == 0)
                showProgress(count, QStringLiteral(u"件をｲﾝﾎﾟｰﾄ中です…"));
        }
        const bool counted = FOKCount + FErrCount > 0;
        if (counted) {
            run.FileOpen = false;
            CloseTextFile(run.File, QLatin1Char('R'));
            // The entries are committed first and the file marked after: a failure or a
            // kill before the commit leaves neither. The note written before the commit
            // covers a kill between the two: it names the run's first entry, and the next
            // import of the file marks it when that entry is in the data set.
            const bool mark = !FLocked;
            if (mark)
                writePendingMarker(_Path, run.FirstEntry);
            const bool wrote = entries.has_value();
            try {
                if (wrote) {
                    entries->commit();
                    entries.reset();
                }
            } catch (...) {
                if (mark)
                    QFile::remove(pendingMarkerPath(_Path));
                throw;
            }
            if (mark) {
                AppendLockMarker(_Path);
                QFile::remove(pendingMarkerPath(_Path));
            }
            // The caller goes on in an open transaction, as after a retaining commit.
            if (wrote)
                fb::openForCaller(*FIBTransaction);
        }
        closing();
        return true;
    } catch (const fb::Error& e) {
        try {
            if (entries)
                entries->rollback();
            logRefusal(run, _Path, false, 0,
                       QStringLiteral(u"[IB例外] ") +
                           QStringLiteral("Code=%1 %2").arg(qint64(e.gdsCode())).arg(e.text()),
                       line, false);
            closing();
        } catch (...) {
        }
        throw;
    } catch (const std::exception& e) {
        try {
            if (entries)
                entries->rollback();
            logRefusal(run, _Path, false, 0, QStringLiteral(u"[例外] ") + platform::detailText(e), line, false);
            closing();
        } catch (...) {
        }
        throw;
    }
}
