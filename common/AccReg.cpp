// The typed settings stores inside a data set's database: ACCREG, ACCREG_BLOB_BINARY and
// MSD_HOUKOKU, read and written through the typed settings.
#include "common/AccReg.h"

#include "common/QueryFactory.h"
#include "common/RtlDateTime.h"
#include "common/RtlErrors.h"
#include "common/StringHelpers.h"
#include "common/SystemDef.h"
#include "common/TypedSettings.h"
#include "platform/Error.h"
#include "platform/OsError.h"
#include "platform/ShiftJis.h"
#include "platform/firebird/ReadOnlyStarts.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <map>
#include <optional>
#include <stdexcept>

namespace {

// Type words of ACCREG_BLOB_BINARY, compared both with the stored FTYPE and with the caller's
// AType.
const QString kPicture = QStringLiteral(u"画像");
const QString kJpeg = QStringLiteral(u"画Ｊ");
const QString kMemo = QStringLiteral(u"メモ");

// A new query of the data set's database; the stores cannot work without one.
std::unique_ptr<fb::Query> dataQuery()
{
    auto q = fnNewQuery(QStringLiteral("ACCDAT"), false);
    // A null query means the data set's database is not connected; every store fails here before
    // touching any table.
    if (!q)
        throw platform::Error(QStringLiteral(u"設定を読み書きするデータベースの接続がありません。"));
    return q;
}

fb::Transaction& transactionOf(fb::Query& q)
{
    if (!q.transaction())
        throw platform::Error(QStringLiteral(u"設定を読み書きするトランザクションがありません。"));
    return *q.transaction();
}

// The look-up statement of a store on the data set's database. On the user-interface
// thread it is prepared once and kept for every later look-up on the same database and
// transaction (a program reads dozens of settings in a row); a statement whose database or
// transaction went away is made anew. Another thread gets one of its own each time.
fb::Query& lookUpQuery(const QString& select, std::unique_ptr<fb::Query>& own)
{
    // One kept statement per distinct SELECT text, living until the program ends and shared by
    // every later look-up on the user-interface thread.
    static std::map<QString, std::unique_ptr<fb::Query>> kept;
    // A fresh query is made on every call, even when a kept one is reused, because its database
    // and transaction are what the kept statement is compared against.
    auto fresh = dataQuery();
    const QCoreApplication* app = QCoreApplication::instance();
    // With no application object or off the user-interface thread, the statement goes to the
    // caller's own, so a kept statement is never used by two threads.
    if (!app || QThread::currentThread() != app->thread()) {
        own = std::move(fresh);
        own->setSql(select);
        return *own;
    }
    // operator[] inserts an empty pointer on the first use of a SELECT; the check below then fills
    // it.
    std::unique_ptr<fb::Query>& q = kept[select];
    if (!q || q->database() != fresh->database() || q->transaction() != fresh->transaction()) {
        q = std::move(fresh);
        q->setSql(select);
    }
    return *q;
}

// The read of ACCREG and MSD_HOUKOKU: the stored text, or the default inserted as a new
// row; an empty text becomes " ". A look-up of a setting that is there writes no page of
// the database: the read starts its own transaction read-only. A missing one is written in
// the caller's open transaction when that can write, else in a writing one of its own.
QString readOrInsert(const QString& select, const QString& insert, const QStringList& names, const QString& group,
                     const QString& code, const QString& type, const QString& defaultText, const QString& textField)
{
    // Holds the statement when lookUpQuery hands out a per-thread one, and must outlive every use
    // of q below.
    std::unique_ptr<fb::Query> own;
    fb::Query* q = &lookUpQuery(select, own);
    fb::Transaction& transaction = transactionOf(*q);
    std::optional<QString> stored;
    {
        // The braces bound both guards, so the read's transaction has ended before any insert
        // below starts.
        const fb::ReadOnlyStarts reading(transaction);
        fb::TransactionGuard guard(transaction, fb::EndRule::Commit);
        q->paramByName(names[0]).setString(group);
        q->paramByName(names[1]).setString(code);
        q->open();
        // No row leaves stored empty, which keeps a missing setting apart from one stored as an
        // empty text.
        if (!q->eof())
            stored = q->fieldByName(textField).asString();
        q->close();
        guard.commit();
    }
    if (!stored) {
        // The callback gets whichever transaction writeMissing chooses and runs the insert in it,
        // with the type and default as the row's values.
        fb::writeMissing(
            transaction, q->database(),
            [&](fb::Transaction& writer) {
                fb::Query add(q->database(), &writer);
                add.setSql(insert);
                add.paramByName(names[0]).setString(group);
                add.paramByName(names[1]).setString(code);
                add.paramByName(names[2]).setString(type);
                add.paramByName(names[3]).setString(defaultText);
                add.execSQL();
            },
            insert + QLatin1Char('|') + group + QLatin1Char('|') + code);
    }
    // A row stored as "" and a missing row with default "" both come back as " ".
    const QString text = stored.value_or(defaultText);
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Lines as a text file holds them, each followed by CR LF.
QString linesWithCrLf(const QString& text)
{
    QString out;
    // Every line gets CR LF, the last one included: if fnTextLines yields "a" and "b", the result
    // is "a\r\nb\r\n".
    for (const QString& line : fnTextLines(text))
        out += line + QStringLiteral("\r\n");
    return out;
}

// A picture's file in the TEMP folder: the time-stamped name, or the first free one with
// "_n" before the extension.
QString pictureFileName(const QString& ext)
{
    if (SystemDef.TEMP.trimmed().isEmpty())
        throw platform::OsError(QStringLiteral("No temporary folder is set for the picture of the settings store."));
    // The stamp only goes down to seconds, so two pictures read in the same second share a base
    // name; the loop below keeps them apart.
    const QString base = SystemDef.TEMP + QStringLiteral("/accreg-") +
                         rtl::formatDateTime(QStringLiteral("yyyymmddhhnnss"), QDateTime::currentDateTime());
    QString name = base + ext;
    // If base.bmp exists, base_1.bmp is tried, then base_2.bmp, and so on up to the first free
    // name.
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('_') + QString::number(n) + ext;
    return name;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // partial picture at path.
    QSaveFile f(path);
    // A short write counts as a failure just like a failed open or commit.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw platform::OsError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, f.errorString()), path);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::OsError::openFailed(path, f.errorString());
    return f.readAll();
}

QString profileText(const QString& code, const QString& defaultText)
{
    // A missing entry is inserted into ACCREG with this default as text, so the profile key exists
    // afterwards.
    return fnReadAccReg(QStringLiteral(u"法人概要"), code, QStringLiteral(u"文字"), defaultText).toString();
}

} // namespace

QVariant fnReadAccReg(const QString& AGroup, const QString& ACode, const QString& AType, const QString& ADefault)
{
    const QString text = readOrInsert(
        QStringLiteral("SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE "),
        QStringLiteral("INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)"),
        {QStringLiteral("AGROUP"), QStringLiteral("ACODE"), QStringLiteral("ATYPE"), QStringLiteral("ATEXT")}, AGroup,
        ACode, AType, ADefault, QStringLiteral("ATEXT"));
    // The text is converted by the caller's AType, whatever type word the row holds.
    return fnTypedSettingValue(TTypedStore::AccReg, AType, text);
}

void pcWriteAccReg(const QString& AGroup, const QString& ACode, const QString& AType, const QVariant& AValue)
{
    // The text form is worked out before any database work; no text means the ATEXT parameter is
    // cleared rather than set.
    const std::optional<QString> text = fnTypedSettingText(TTypedStore::AccReg, AType, AValue);
    auto q = dataQuery();
    fb::TransactionGuard guard(transactionOf(*q));
    q->setSql(QStringLiteral("SELECT COUNT(AGROUP) AS RECCNT FROM ACCREG\n"
                             "WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)"));
    q->paramByName(QStringLiteral("AGROUP")).setString(AGroup);
    q->paramByName(QStringLiteral("ACODE")).setString(ACode);
    q->open();
    // COUNT always returns one row, so the field can be read without an eof check.
    const bool exists = q->fieldByName(QStringLiteral("RECCNT")).asInt64() != 0;
    q->close();
    if (exists) {
        // The update leaves ATYPE alone, so an existing row keeps its stored type word.
        q->setSql(QStringLiteral("UPDATE ACCREG SET ATEXT=:ATEXT\n"
                                 "WHERE AGROUP=:AGROUP AND ACODE=:ACODE"));
    } else {
        q->setSql(QStringLiteral("INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT)\n"
                                 "VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)"));
        // Only the insert has an :ATYPE parameter.
        q->paramByName(QStringLiteral("ATYPE")).setString(AType);
    }
    q->paramByName(QStringLiteral("AGROUP")).setString(AGroup);
    q->paramByName(QStringLiteral("ACODE")).setString(ACode);
    if (text)
        q->paramByName(QStringLiteral("ATEXT")).setString(*text);
    else
        q->paramByName(QStringLiteral("ATEXT")).clear();
    q->execSQL();
    // Reached only on success; an exception leaves the transaction to the guard.
    guard.commit();
}

void pcDeleteAccReg(const QString& AGroup, const QString& ACode)
{
    auto q = dataQuery();
    fb::TransactionGuard guard(transactionOf(*q));
    q->setSql(QStringLiteral("DELETE FROM ACCREG\n"
                             "WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)"));
    q->paramByName(QStringLiteral("AGROUP")).setString(AGroup);
    q->paramByName(QStringLiteral("ACODE")).setString(ACode);
    // A key that is not there deletes nothing and raises nothing.
    q->execSQL();
    guard.commit();
}

QVariant fnReadAccRegBlob(const QString& AGroup, const QString& AKey, const QString& AType)
{
    Q_UNUSED(AType) // the stored type word decides
    auto q = dataQuery();
    fb::TransactionGuard guard(transactionOf(*q));
    q->setSql(QStringLiteral("SELECT FGROUP,FKEY,FTYPE,FVALUE FROM ACCREG_BLOB_BINARY\n"
                             "WHERE FGROUP=:FGROUP AND FKEY=:FKEY"));
    q->paramByName(QStringLiteral("FGROUP")).setString(AGroup);
    q->paramByName(QStringLiteral("FKEY")).setString(AKey);
    q->open();
    QVariant result;
    // No row leaves result an invalid QVariant.
    if (!q->eof()) {
        QString type = q->fieldByName(QStringLiteral("FTYPE")).asString();
        const QByteArray value = q->fieldByName(QStringLiteral("FVALUE")).asBytes();
        QString ext = QStringLiteral(".txt");
        // A JPEG gets ".jpg" and is then treated as a picture; any other word, including the memo
        // word, is decoded as text.
        if (type == kPicture) {
            ext = QStringLiteral(".bmp");
        } else if (type == kJpeg) {
            ext = QStringLiteral(".jpg");
            type = kPicture;
        }
        if (type == kPicture) {
            const QString path = pictureFileName(ext);
            writeFile(path, value);
            result = path;
        } else {
            // The memo bytes are decoded from code page 932 and every line is ended with CR LF.
            result = linesWithCrLf(platform::fromCp932(value));
        }
    }
    q->close();
    guard.commit();
    return result;
}

void pcWriteAccRegBlob(const QString& AGroup, const QString& AKey, const QString& AType, const QVariant& AValue)
{
    std::optional<QByteArray> value;
    // For a picture, AValue is a file path and its whole content becomes FVALUE.
    if (AType == kPicture || AType == kJpeg) {
        value = readFile(AValue.toString());
    } else if (AType == kMemo) {
        const QString text = linesWithCrLf(AValue.toString());
        value = platform::toCp932Strict(text);
        // Checked before the query is made, so an unconvertible memo writes nothing.
        if (!value)
            throw rtl::ConvertError(QStringLiteral("the memo holds characters that code page 932 cannot store"));
    }
    auto q = dataQuery();
    fb::TransactionGuard guard(transactionOf(*q));
    q->setSql(QStringLiteral("SELECT COUNT(FGROUP) AS RECCNT FROM ACCREG_BLOB_BINARY\n"
                             "WHERE (FGROUP=:FGROUP) AND (FKEY=:FKEY)"));
    q->paramByName(QStringLiteral("FGROUP")).setString(AGroup);
    q->paramByName(QStringLiteral("FKEY")).setString(AKey);
    q->open();
    const bool exists = q->fieldByName(QStringLiteral("RECCNT")).asInt64() != 0;
    q->close();
    // Unlike ACCREG, an update here also replaces the stored type word.
    if (exists)
        q->setSql(QStringLiteral("UPDATE ACCREG_BLOB_BINARY SET FTYPE=:FTYPE,FVALUE=:FVALUE\n"
                                 "WHERE FGROUP=:FGROUP AND FKEY=:FKEY"));
    else
        q->setSql(QStringLiteral("INSERT INTO ACCREG_BLOB_BINARY(FGROUP,FKEY,FTYPE,FVALUE)\n"
                                 "VALUES(:FGROUP,:FKEY,:FTYPE,:FVALUE)"));
    q->paramByName(QStringLiteral("FGROUP")).setString(AGroup);
    q->paramByName(QStringLiteral("FKEY")).setString(AKey);
    q->paramByName(QStringLiteral("FTYPE")).setString(AType);
    if (value)
        q->paramByName(QStringLiteral("FVALUE")).setBytes(*value);
    else
        q->paramByName(QStringLiteral("FVALUE")).clear();
    q->execSQL();
    guard.commit();
}

void pcDeleteAccRegBlob(const QString& AGroup, const QString& AKey, const QString& AWhere)
{
    auto q = dataQuery();
    fb::TransactionGuard guard(transactionOf(*q));
    // A non-empty AWhere replaces the group-and-key condition completely.
    q->setSql(QStringLiteral("DELETE FROM ACCREG_BLOB_BINARY\n") +
              (AWhere.isEmpty() ? QStringLiteral("WHERE (FGROUP=:FGROUP) AND (FKEY=:FKEY)") : AWhere));
    // Both parameters are set every time, so a custom AWhere has to use both of them.
    q->paramByName(QStringLiteral("FGROUP")).setString(AGroup);
    q->paramByName(QStringLiteral("FKEY")).setString(AKey);
    q->execSQL();
    guard.commit();
}

QVariant fnReadMsdHoukoku(const QString& AGroup, const QString& ACode, const QString& AType, const QString& ADefault)
{
    // The system's transaction rule holds here too: a caller's open transaction is
    // neither committed early nor rolled back by a failed read.
    const QString text = readOrInsert(
        QStringLiteral("SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP=:MDGROUP AND MDCODE=:MDCODE "),
        QStringLiteral(
            "INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) VALUES(:MDGROUP,:MDCODE,:MDTYPE,:MDTEXT1)"),
        {QStringLiteral("MDGROUP"), QStringLiteral("MDCODE"), QStringLiteral("MDTYPE"), QStringLiteral("MDTEXT1")},
        AGroup, ACode, AType, ADefault, QStringLiteral("MDTEXT1"));
    return fnTypedSettingValue(TTypedStore::MsdHoukoku, AType, text);
}

bool fnIsZaidanSyakaiTokutei()
{
    // The second profile read is skipped when the first already matches; each read inserts a
    // missing key with an empty default.
    if (profileText(QStringLiteral(u"財団社団"), QString()) == QStringLiteral(u"財団"))
        return true;
    const QString kind = profileText(QStringLiteral(u"医療法人"), QString());
    return kind == QStringLiteral(u"社会") || kind == QStringLiteral(u"特定");
}

// A missing key is stored as 無 and answers false; only 有 answers true.
bool fnIsKikinAri() { return profileText(QStringLiteral(u"基金"), QStringLiteral(u"無")) == QStringLiteral(u"有"); }
