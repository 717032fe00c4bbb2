#pragma once

#include <QString>
#include <QVariant>

// The typed settings stores inside a data set's database: ACCREG (settings as text with
// a type word, see common/TypedSettings.h), ACCREG_BLOB_BINARY (pictures and memos) and
// MSD_HOUKOKU (the corporate profile of a medical corporation's report). A value read for
// the first time is stored with the caller's default, so every key a program has asked
// for exists afterwards.
//
// Every store works on a new query of the data set's database (fnNewQuery("ACCDAT")) in
// its default transaction, under the system's transaction rule: the transaction is
// started only when it is not active, and committed (on success) or rolled back (on an
// error) only when this call started it. Errors are raised again to the caller (after
// that rollback), who reports them; a file that cannot be read or written raises
// platform::OsError naming it.

// ACCREG: the value of group and key, converted by the caller's type word AType (not the
// stored one). Without a row the default is the text, and the row is inserted with AType
// and ADefault. An empty text reads as a single space " ".
QVariant fnReadAccReg(const QString& AGroup, const QString& ACode, const QString& AType, const QString& ADefault);
// Stores a value: an existing row keeps its type word and gets the value's text form for
// AType; a new row gets AType. A type word the store does not know leaves the text empty.
void pcWriteAccReg(const QString& AGroup, const QString& ACode, const QString& AType, const QVariant& AValue);
void pcDeleteAccReg(const QString& AGroup, const QString& ACode);

// ACCREG_BLOB_BINARY. Type words "画像" (a bitmap picture), "画Ｊ" (a JPEG picture) and
// "メモ" (a memo: the text's lines in code page 932, each ended by CR LF).
// The read answers, by the stored type word (AType is not consulted): for a picture the
// path of a file written into the TEMP folder, "accreg-" + "yyyymmddhhnnss" + ".bmp" or
// ".jpg" (a name already there gets "_1", "_2", … before the extension, so that a
// picture handed out before is never overwritten); for anything else the memo's lines,
// each followed by CR LF. No row: an empty (invalid) variant.
QVariant fnReadAccRegBlob(const QString& AGroup, const QString& AKey, const QString& AType);
// Stores a picture from the file named by AValue, or a memo from the text AValue. The
// type word is stored as given. A memo character that code page 932 cannot hold raises
// rtl::ConvertError before anything is written.
void pcWriteAccRegBlob(const QString& AGroup, const QString& AKey, const QString& AType, const QVariant& AValue);
// Deletes by group and key, or by the caller's condition AWhere (which must use both
// parameters :FGROUP and :FKEY; they are always set).
void pcDeleteAccRegBlob(const QString& AGroup, const QString& AKey, const QString& AWhere = QString());

// MSD_HOUKOKU: like fnReadAccReg, with the type words 文字, 論理, 日付, 整数 and 金額.
QVariant fnReadMsdHoukoku(const QString& AGroup, const QString& ACode, const QString& AType, const QString& ADefault);

// The corporate profile: a foundation, or a social or specified medical corporation.
bool fnIsZaidanSyakaiTokutei();
// The corporate profile: the corporation has a fund.
bool fnIsKikinAri();
