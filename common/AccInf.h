#pragma once

#include "common/CheckedArray.h"
#include "common/Enumerations.h"
#include "platform/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

// The data set that is open: company, fiscal year and periods, tax settings, special
// accounts, code-length modes, data version and switches. The data module fills it when a
// data set is connected; disconnecting does not clear it. Dates use the zero date of
// common/RtlDateTime.h for "not set". Arrays are checked and indexed as declared: the
// officer titles, tax rates and dates, year arrays, rate switches and quarter dates from
// 1, the relay-number slots PASWORD2 and WEB_HOLDER2 from 0 (element 1 copies PASWORD and
// WEB_HOLDER). Year arrays: element 1 this year, 2 the previous year, 3 the year before.
struct TACCINF {
    int GROUPID = 0;
    QString ENTTEXT, SERIAL;
    int TANTOU = 0, GYOUSHU = 0;
    int DATATYPE = 0; // 1 corporation, 2 individual, 3 medical corporation
    QString DATATYPENAME;
    int CODETYPE = 0;
    QString CODETYPENAME;
    int SISETCNT = 0, BUMCNT = 0;
    QString SCODE1, SCODE2, SKANA, SHOUGOU, POST, ADD1, ADD2, TEL;
    QString AO_ADD1, AO_ADD2, AO_KANA, AO_SIMEI, AO_GYOUSHU, AO_YAGO, AO_KANYU, AO_TEL, AO_SHOKUGYO1, AO_SHOKUGYO2,
        MAIL;
    QDate zzKISHU, zKISHU;
    int NENDO = 0;
    QDate KISHU, KIMATU, KAISI;
    int SIME = 0, KAISINO = 0; // closing day of the month; starting month number
    int StartMNum = 0, EndMNum = 0, StartMNum12 = 0, EndMNum12 = 0;
    int GENGOU_FLG = 0, GENGOU_HOSEI = 0;
    QString GENGOU_NAME;
    rtl::Array<QString, 1, 3> YAKUMEI;
    rtl::Array<Currency, 1, 5> OLD_TAX_RATE, NEW_TAX_RATE;
    rtl::Array<QDate, 1, 5> CHG_DAYS;
    QDate KANSA_FIXDATE;
    bool KANSA_FIXKessanSiwake = false;
    QDate KANSA_DATE;
    int CALCU = 0, TAXU_HASUU = 0, TAXH_HASUU = 0, TAXDEFUH = 0, TAXKANNI = 0, TAXJIGYOU = 0;
    int GENKAPRINT = 0, KANSA_LOCK = 0, TEGATADICSW = 0, KESSAN_KIKAN = 0, CASHFLOW_KIKAN1 = 0, CASHFLOW_KIKAN2 = 0,
        CASHFLOW_SYUKEI = 0, SDAI_HASUU1 = 0, SDAI_HASUU2 = 0, SDAI_HASUU3 = 0, CONVERT = 0, SHOUHYOU = 0,
        ShouhyouEcho = 0, SITEN_KANRI = 0, BUMON_KANRI = 0, DATALOCK = 0, SEIZOGENKA_USE = 0;
    QString SEIZOGENKA_TITLE, SEIZOGENKA_TOUKISEIZOGENKA, SEIZOGENKA_ZAIRYOHI, SEIZOGENKA_ROUMUHI,
        SEIZOGENKA_SEIZOKEIHI, SEIZOGENKA_TOUKISEIZOGENKA_SUM, SEIZOGENKA_ZAIRYOHI_SUM, SEIZOGENKA_ROUMUHI_SUM,
        SEIZOGENKA_SEIZOKEIHI_SUM, SEIZOGENKA_TOUKISEIZOHIYOU_SUM;
    QString PASWORD, WEB_HOLDER;
    rtl::Array<QString, 0, 5> PASWORD2, WEB_HOLDER2;
    QString GENKIN, KARIHARAIZ, KARIUKEZ, SHOKUTI, ZENKIKURIKOSI, JIGYOKASI, JIGYOKARI, MOTOIREKIN, KYUYO, SYOYO,
        SYOYO_HIKIATE, TAISYOKU_KYUFU;
    QString UC_GENKIN, UC_KARIHARAIZ, UC_KARIUKEZ, UC_SHOKUTI, UC_ZENKIKURIKOSI, UC_JIGYOKASI, UC_JIGYOKARI,
        UC_MOTOIREKIN, UC_KYUYO, UC_SYOYO, UC_SYOYO_HIKIATE, UC_TAISYOKU_KYUFU;
    QString FUMEI_KCODE, UC_FUMEI_KCODE;
    int SWKNO_KIRIKAE = 0;
    TBrZaimuDataType ZaimuDataType = brztBasic;
    int SITEN_HonbuUse = 0;
    rtl::Array<QDate, 1, 3> KISHU_A, KIMATU_A, KAISI_A;
    rtl::Array<int, 1, 3> KikanTsukisu;
    int KakoMeisaiUse = 0;
    std::uint8_t GassanDataKbn = 0; // 0 none, 1 and 2 consolidated, 10 a child data set
    int GassanChildCnt = 0;
    TBrKamokuCodeLen KCodeLenMode = brkcLen4, HCodeLenMode = brkcLen4, BCodeLenMode = brkcLen4;
    bool CashOn_ToukiZan = false, CashOn_KakoZan = false;
    int KimatuZeinukiKbn = 0, KimatuZeinukiSeiseiZumi = 0;
    QString DataPassword;
    int PrintKikanUse = 0;
    QDate PrintKISHU, PrintKIMATU;
    QString UKETORI_TEGATA, WARIBIKI_TEGATA, URAGAKI_TEGATA, UC_UKETORI_TEGATA, UC_WARIBIKI_TEGATA, UC_URAGAKI_TEGATA;
    rtl::Array<int, 1, 3> TAXDEFUH_A;
    QString SEIZOGENKA_GAICHUHI, SEIZOGENKA_GAICHUHI_SUM;
    int DataVerMajor = 0, DataVerMinor = 0, DataVerRev = 0;
    int KobetuGenka_Use = 0;
    QString KobetuGenkaAlias;
    TBrKobetuGenkaCodeLen KobetuGenkaLenMode = brkbLen3;
    int UseMyNumberKbn = 0;
    QString MyNumberPassWord, MyNumber;
    int UseTolvarenCloudKbn = 0;
    int OutputSwkRecKbn = 0;
    int CLOUD_LINE = 0;
    QDateTime CLOUD_TIME;
    rtl::Array<bool, 1, 5> UseZeiritu; // 3 %, 5 %, 8 % and the two later rates
    int Read_Only = 0;
    rtl::Array<QDate, 1, 4> KessanHizuke; // closing dates of the four quarters
    bool UseVostelClub_RendoCD = false;
};

extern TACCINF AccInf;

// Tests: AccInf back to all zero and empty.
void resetAccInf();
