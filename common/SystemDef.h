#pragma once

// The process-wide settings record.

#include "common/CheckedArray.h"
#include "common/Enumerations.h"

#include <QString>

class QFont;
class QObject;
class QWidget;

// The process-wide settings: folders, the database connection, the computer and the
// operator, the operator's display, print and input options, the program version. The
// start-up fills the folders, the computer and the connection; the log-on the operator;
// the system settings after log-on the operator's options. Fields in declared order.
struct TSystemDef {
    int GROUPID = 0; // group number of the installation (10000, or 0 for a group installation)
    QString APPINI;  // path of the local connection ini
    QString SYSUSER; // the user's name (stands in for the computer in server-based mode)
    QString SYSTEM, USER, APPDATA;
    QString ROOT, EXEPATH; // folder of the executable; its path
    QString FORM, IMAGE, HELP, SQL, CONF;
    QString INI, LOG, APPTEMP, TEMP, TEMP_IMAGE;
    QString PROGRAMFILES, EVIEW_DATA;
    QString IBPATHDEF, IBPATHDAT; // folder of the system database; of the open data set's database
    QString SERVERNAME;           // host name of the database server
    bool GOGLOBAL = false, GROUP = false, ANONYMOUS = false, PLURALDB = false;
    QString IBUSER, PASWORD, ROLE;
    QString SERIAL;
    QString PCNAME;
    int OPCODE = 0, OPCODE2 = 0; // full operator number (group x 10000 + code); the code alone
    QString OPNAME;
    int OPLevel = 0;
    bool OPAccount = false;
    QString OPSCODE;
    bool OPMyNumberAdm = false, OPSyouninsya = false;
    int ACCCLAS = 0;
    QString DEFOPSCODE;
    int ACCTIME = 0;
    bool GENKAOPTION = false;
    QString USERNAME, POST, ADD1, ADD2, TEL, MAIL;
    bool FormSizeInit = false;
    QString FontName;
    int FontSize = 0, FontStyle = 0, FontCharSet = 0, FontHeight = 0, GridResize = 0, ShowHint = 0, GridMaxRow = 0,
        GridRsiz = 0;
    int PanelColor = 0, PanelBackColor = 0, MenuPrintSw = 0, ColHeaderColor = 0, FixedTopColor = 0, RowHeaderColor = 0,
        FixedLeftColor = 0, ActiveColor = 0, ClientColor = 0, ClientColor1 = 0, ClientColor2 = 0, ClientColor3 = 0,
        TotalColor = 0, ColHeaderGradColor1 = 0, ColHeaderGradColor2 = 0, ForeColor = 0, BorderColor = 0,
        ThruBorderColor = 0;
    QString PrinterName;
    int PreviewZOOM = 0, PrintFontType = 0, NetColor1 = 0, NetColor2 = 0, LineColor1 = 0, LineColor2 = 0;
    int HojWait = 0, DicSwitch = 0, DicTekAuto = 0, DicTorAuto = 0, DicUsednt = 0, DicType = 0, DicNum1 = 0,
        DicNum2 = 0, DicSortType = 0, DicTekAutoAdd = 0, DicTorAutoAdd = 0, UserPrint = 0, SwkTotal = 0, SwkLine = 0,
        SwkTorokuKakunin = 0, ZeigakuSanko = 0, KingakuPlus = 0, ZeroPrint = 0, SankakuPlus = 0, FusainoBuKaiPage = 0,
        KessansyoSotowaku = 0, Reserve1 = 0, Reserve2 = 0, Reserve3 = 0, Reserve4 = 0, Reserve5 = 0;
    QString SSTR;
    QString AppName, AppPsName, AppNameA, AppVersion;
    int AppVerMajor = 0, AppVerMinor = 0, AppVerRev = 0, AppVerBuild = 0, AppVersionUp = 0, AppTop = 0, AppLeft = 0,
        AppWidth = 0, AppHeight = 0;
    QString DataVersion;
    int OSVersion = 0;
    QFont* DefaultFont = nullptr; // created and freed by the start-up, not owned here
    QFont* NowFont = nullptr;
    int MenuBarHeight = 0, ControlBarHeight = 0, FlameHeight = 0, TittleHeight = 0, ChoseiPixcel = 0,
        ShowDataSentaku = 0;
    QString ZenkaiDrive;
    int LastMenu = 0;
    QString OneTimeDataPath;
    TWindowState ZenkaiMenuWinState = wsNormal;
    bool DataUpFlg = false;
    QString Jimusho, JimushoAddr, JimushoTel;
    int JimushoPrint = 0, JimushoPrintItem = 0, JimushoPrintItem02 = 0, KyoyuDataAutoCopy = 0, KyoyuListKousin = 0,
        SyohyoKirikae = 0, SotaiSiwakeNoHyoji = 0, BunsekiOutputGyoChosei = 0, MotochoSaisyuGyoZanOut = 0,
        SiwakeDefHizukeHyoji = 0, DataSeigenNasi = 0, MotochoInputModeZanHyoji = 0;
    int NengoSwitch = 0; // 1: dates are shown in Japanese era form
    int BunsekiNendoOrder = 0, NextItemKeyPlus = 0;
    TBrKamokuCodeLen KCodeLenMode = brkcLen4, HCodeLenMode = brkcLen4, BCodeLenMode = brkcLen4;
    TBrSwkHizukeFocus SwkHizukeFocus = brsfYY;
    int DataHasonFlg = 0, DataHasonCheck = 0;
    int SisanhyoSyukei_OutputKbn = 0, MotochoTitle_OutputKbn = 0, SisanhyoBS_KaipageKbn = 0,
        SisanhyoTitle_OutputKbn = 0;
    QString SisanhyoTitle;
    // Element 1 the all-accounts layout, 2 the fixed A4 layout, 3 the fixed A3 layout.
    rtl::Array<QString, 1, 3> SisanhyoSubTitle_BS, SisanhyoSubTitle_Sisan, SisanhyoSubTitle_Fusai, SisanhyoSubTitle_PL,
        SisanhyoSubTitle_Hanbai;
    int DataPlaceRec = 0, TekiyoEditMode = 0, Motocho1Gyo = 0, MotochoFusenMark = 0, RensoJisyoFilterKbn = 0,
        SisanhyoJigyoNendo_OutputKbn = 0;
    QString IBPATHDAT_Kyoyu;
    int DicTekiyoNasi = 0, DicTorihikiNasi = 0, SiwakechoUramenKeisen = 0, SiwakechoTCodeOut = 0,
        KessansyoTegataSosai = 0, KessansyoHanbaihiKumikomi = 0, SisanhyoOutputGyoChosei = 0, OPSitenColor = 0,
        RensoDicInputKbn = 0, RensoDicSortType = 0;
    QString SERVER_TEMP;
    int SystemDBVerMajor = 0, SystemDBVerMinor = 0, SystemDBVerRev = 0, SisanhyoKikan_OutputKbn = 0;
    QString Sisanhyo2KiTitle;
    int SiwakeGroupTeisei = 0;
    // Input-method control settings of the description dictionaries, two numbers each.
    rtl::Array<int, 1, 2> ImpCtrl_Jisyo, ImpCtrl_JisyoRenso, ImpCtrl_JisyoAuto, ImpCtrl_JisyoNasi;
    // The progress dialog in use, owned by whoever shows it; reached through its properties
    // and slots ("visible", hide()), so that what is below the screens needs no widget.
    QObject* AnimeDialog = nullptr;
    int SeizoGenkaGokei_OutputKbn = 0, Sisanhyo_ClipboardFormType = 0;
};

extern TSystemDef SystemDef;

// Tests: SystemDef back to all zero and empty.
void resetSystemDef();
