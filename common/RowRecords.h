#pragma once

#include "common/CheckedArray.h"
#include "common/Enumerations.h"
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

// The records in which master rows, balances, journal entries, version numbers and small
// reports travel between the subsystems. They carry no behaviour. Fields in declared
// order; every array is checked and indexed as declared.

// ---- Master rows

// A branch or facility.
struct TSISREC {
    QString SCODE, SNAME;
    int BUMEX = 0;
    QString SCLASNAME;
    int ACCCLAS = 0, SUBCLAS = 0;
    QString SADD, SNUMBER;
    bool CLASBOOL = false;
};

// A department; HAIBUNRITU holds its allocation ratios (20 amounts, 160 bytes).
struct TBUMREC {
    QString BCODE, BNAME;
    int ACCCLAS = 0;
    rtl::Array<Currency, 0, 19> HAIBUNRITU;
};

// An account of the account master.
struct TKMKREC {
    QString KCODE, USERCODE;
    int REC = 0;
    QString GROUPM1, GROUPM2, GROUPR1, GROUPR2, KKANA, KNAME;
    int USE = 0, BLDAC = 0, DAC = 0, ACCCLAS = 0, CLASLOCK = 0, DELFLG = 0, TAX_LCODE = 0, TAX_RCODE = 0, TAX_NUM = 0,
        FUN_LCODE = 0, FUN_RCODE = 0;
    QString HOJOSW, BPFLG, KEIHKUBU;
    int CFCODE = 0, EXT1_KS = 0, EXT1_A4 = 0, EXT1_A3 = 0, EXT2_A4 = 0, EXT2_A3 = 0, EXT3_A4 = 0, EXT3_A3 = 0,
        EXT4_A4 = 0, EXT4_A3 = 0, EXTER1 = 0, EXTER2 = 0, EXTER3 = 0, EXTER4 = 0, HOJBAN = 0, USEDEF = 0,
        ZEIRITUKBN = 0;
};

// A sub-account.
struct THOJREC {
    QString KCODE, HCODE, HKANA, HNAME;
    int REC = 0, TAX_LCODE = 0, TAX_RCODE = 0, ZEIRITUKBN = 0;
};

// An account with one sub-account and department.
struct TKamokuRec {
    TKMKREC KAMOKU;
    THOJREC HOJO;
    TBUMREC BUMON;
    bool HojoUmu = false, BumonUmu = false;
};

// ---- Balances

// One sort key: Rec is the index of the row the key belongs to and moves with it.
struct TQSORT {
    QString Key;
    int Rec = 0;
};

// Period slots of a balance: 1..16 the current year's periods, -15..0 the previous
// year's, -31..-16 the year before's, -32 that year's opening; 17..19 are not used.
using TPeriodAmounts = rtl::Array<Currency, -32, 19>;
using TBudgetAmounts = rtl::Array<Currency, 0, 19>;
using TProYosan = rtl::Array<rtl::Array<Currency, 0, 15>, 0, 2>;

// One sub-account line of a balance row.
struct THOJOUTIWAKE {
    QString HCODE, HNAME;
    int WFLG = 0;
    Currency WNUM1, WNUM2, WNUM3, WNUM4, WNUM5;
    Currency KAISIZAN;
    TPeriodAmounts KARSUM, KASSUM, EZANDAKA, TZANDAKA;
    TBudgetAmounts YOSAN;
    TProYosan PROYOSAN;
    rtl::Array<Currency, 0, 15> PROJISSEKI;
    rtl::Array<int, 0, 15> PROJISSEKIKBN;
    Currency ZENKI, ZENKI_KOUSEI, SAGAKU, ZENKIHI, TOUKI_KISHU;
    rtl::Array<Currency, 0, 2> KAISIZAN_A; // openings of this year and the two years before
};

// One balance row for a facility, department, account and sub-account; it owns its
// sub-account lines.
struct TBALANCE {
    TSISREC SISETU;
    TBUMREC BUMON;
    TKMKREC KAMOKU;
    THOJREC HOJO;
    Currency KAISIZAN, KKousei;
    int HOJONUM = 0;
    rtl::DynArray<THOJOUTIWAKE> HOJOUTIWAKE;
    int WMSTREC = 0, WSUBREC = 0, WCNT = 0, WFLG = 0;
    Currency WNUM1, WNUM2, WNUM3, WNUM4, WNUM5;
    Currency ZENKI, ZENKI_KOUSEI, SAGAKU, ZENKIHI;
    TPeriodAmounts KARSUM, KASSUM, EZANDAKA, TZANDAKA, KOUSEI;
    TBudgetAmounts YOSAN, YKOUSEI;
    TProYosan PROYOSAN;
    rtl::Array<Currency, 0, 15> PROJISSEKI;
    rtl::Array<int, 0, 15> PROJISSEKIKBN;
    int REFER = 0;
    Currency TOUKI_KISHU;
    rtl::Array<Currency, 0, 2> KAISIZAN_A;
};

// The settings of one trial-balance computation.
struct TCalcSisanhyoSettingRec {
    QString SCODE;
    int SGROUP = 0;
    QString BCODE;
    int BGROUP = 0, BalanceType = 0, ZeiKbn = 0, BumonHaifu = 0, LayoutKbn = 0, YousikiKbn = 0, ZenkiZeiAtukai = 0,
        JigyoKbn = 0;
};

// ---- Journal entries

// One side of a journal entry.
struct TSwkBalance {
    QString KGROUP, KCODE, HCODE, BCODE, KNAME, HNAME, BNAME;
    int TAXCODE = 0, TAXUH = 0, TAXDC = 0;
    Currency NUK, ZEI, RIT; // net amount, tax, rate
    int SIKIN = 0, ZEIRITUKBN = 0;
};

// One journal record: LK the debit side, RK the credit side.
struct TSWKREC {
    QString PCNAME;
    int REC = 0, SITREC = 0, SWKREC = 0, SWKNO = 0, DELFLG = 0, TAISHAKU = 0;
    QDate HIZUKE;
    int MNUM = 0, KESSAN = 0, SDAYNUM = 0, MDAYNUM = 0, DNUM = 0, SNUM = 0;
    QString SCODE;
    TSwkBalance LK, RK;
    Currency KINGAKU, ZEIGAKU;
    int ZEIRITUNO = 0, AUTCALCU = 0, TAXCALCU = 0, OLDRATE = 0, TEKCODE = 0;
    QString TEKTEXT;
    int TORCODE = 0;
    QString TORTEXT;
    int FUSEN1 = 0, FUSEN2 = 0, FUSEN3 = 0, FUSEN4 = 0, FUSEN5 = 0;
    QDateTime CTIME;
    QString COMMENT, AO_COMMENT, LINKKEY;
    int LINKKUB = 0, LINKREC = 0, LOCALFLG = 0, RESERVE1 = 0, RESERVE2 = 0;
    QDateTime RTIME;
    int OPCODE = 0;
    QDate SYOUNIN_HIZUKE;
    int SYOUNIN_OPCODE = 0;
    QString SYOUNIN_OPNAME;
};

// One journal line as read from a journal text file; the two-element arrays hold the
// debit side in element 1 and the credit side in element 2.
struct TInSWKREC {
    QDate HIZUKE;
    int KESSAN = 0, Shohyo = 0;
    rtl::Array<QString, 1, 2> KCODE, HCODE, BCODE;
    rtl::Array<int, 1, 2> TCODE;
    rtl::Array<Currency, 1, 2> ZEIRITU; // tax rates in percent
    QString TEK, TOR;
    int Fusen1 = 0, Fusen2 = 0;
    QString Memo, Memo2;
    Currency Kingaku, Zeigaku;
    int TaxCalcu = 0, AutoCalcu = 0, OldRate = 0;
    rtl::Array<QString, 1, 2> KNAME;
};

struct TSWKUPREC {
    int Handle = 0, PARAM = 0, Rec = 0, OldRec = 0;
};
using TSWKUPLIST = rtl::DynArray<TSWKUPREC>;

// ---- Counts, settings rows and reports

// A snapshot of a data set's counts.
struct TSavedMasterInfoRec {
    int NowSiwakeCnt = 0, NowYukouSiwakeCnt = 0, NowUpDelSiwakeCnt = 0, NowUseKamokuCnt = 0;
    Currency NowKaisizanSum;
    QDateTime FinalKamokuDate, FinalHojoDate;
};

// One row of the system database's SYSTEMINI.
struct TSystemIniRec {
    int Rec = 0, Info1 = 0, Info2 = 0, Info3 = 0, Info4 = 0, Info5 = 0;
    QString InfoText;
};

// The result of a long operation (ErrResult is true when it failed).
struct TErrInfomation {
    bool ErrResult = false;
    QString ErrProc, ErrNo, ErrMessage1, ErrMessage2;
};

// One processing-log entry, and the log.
struct TBelloraSyoriInfo {
    QString ID;
    TBrStatusType StatusType = brstNone;
    int StatusCode = 0;
    QString Text;
};
using TBelloraSyoriLog = rtl::DynArray<TBelloraSyoriInfo>;

// A parsed version text of four numbers separated by points.
struct TVersionRec {
    std::uint32_t Major = 0, Minor = 0, Revision = 0, Build = 0;
    QString StringVersion;
};

struct TComListRec_s {
    QString Key, Value;
};
