#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The typed key-value stores keep every value as text with a type word ("文字" text,
// "論理" Boolean, "日付" date, "整数" integer, "金額" amount, "実数" floating point, "日時"
// date and time). Which words a store knows, and how it reads a Boolean back, differs
// from store to store; the conversions of all of them live here so that the rules stay
// side by side.
enum class TTypedStore {
    AccReg,     // ACCREG of a data set: all seven words; "TRUE" in any letter case is true
    MsdHoukoku, // MSD_HOUKOKU: 文字, 論理, 日付, 整数, 金額; Booleans as ACCREG
    SysReg,     // SYSREG of the system database: 文字, 論理, 日付, 整数, 金額; only exactly "TRUE" is true
    SisetReg,   // SISETREG of a data set: ACCREG's words but 実数; only "FALSE" in any letter case is false
};

// The value read back for a type word that the store does not know.
inline const QString DataTypeErrorText = QStringLiteral("Data Type Error");

// The text a value is stored as: "TRUE"/"FALSE", "yyyy/mm/dd" (empty for the zero date),
// decimal digits, the amount and floating-point texts of the process format settings,
// "yyyy/mm/dd hh:nn:ss". nullopt for a type word the store does not know (the value
// column is then left without a value). A value that is not of the type named (a text
// that is no number for "整数") raises rtl::ConvertError.
std::optional<QString> fnTypedSettingText(TTypedStore AStore, const QString& AType, const QVariant& AValue);

// The value of a stored text as the type word names it: QString, bool, QDate (null for
// a text that is no date), int (ACCREG, MSD_HOUKOKU) or qint64 (SYSREG, SISETREG), Currency,
// double, QDateTime; a number that does not convert is 0. Dates are read with the fixed
// format settings; SISETREG reads a date and time with the process format settings. A
// type word the store does not know gives the text "Data Type Error".
QVariant fnTypedSettingValue(TTypedStore AStore, const QString& AType, const QString& AText);
