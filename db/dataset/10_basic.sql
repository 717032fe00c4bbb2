/* Types: the program treats each value as an integer, a text, a date, a date-time, an
   amount or a floating-point value, and fixes a few lengths (list name 40, communication
   password 6 and ID 12, description 50, business partner 40, memos 100, log host 60).
   Otherwise amounts are NUMERIC(18,4) (the program's currency, exact in sums), codes
   VARCHAR(10) (the journal writer refuses codes over 6 characters), names and kana
   VARCHAR(100), free texts VARCHAR(1024), name=value texts (XSTR) VARCHAR(4000), switches
   and counts INTEGER. */

/* Data-set database (the previous-year database has the same schema): the data set's basic
   information, its version, the system accounts, the statement-line names, the tax master,
   the communication identities, and the operators' open screens and menus. */

/* The data set's master row, REC = 1. Read with SELECT * and column by column. */
CREATE TABLE ACCDEF1 (
    REC              INTEGER NOT NULL,
    GROUPID          INTEGER DEFAULT 0,
    TANTOU           INTEGER DEFAULT 0,
    GYOUSHU          INTEGER DEFAULT 0,
    DATATYPE         INTEGER DEFAULT 0,     /* 1 corporation, 2 individual, 3 medical corporation */
    CODETYPE         INTEGER DEFAULT 0,
    NENDO            INTEGER DEFAULT 0,
    SIME             INTEGER DEFAULT 0,     /* closing day */
    KAISINO          INTEGER DEFAULT 1,     /* month of the year in which entries start, 1 to 12 */
    GENGOU_FLG       INTEGER DEFAULT 0,
    GENGOU_HOSEI     INTEGER DEFAULT 0,
    CALCU            INTEGER DEFAULT 0,
    TAXU_HASUU       INTEGER DEFAULT 0,
    TAXH_HASUU       INTEGER DEFAULT 0,
    TAXDEFUH         INTEGER DEFAULT 0,
    TAXKANNI         INTEGER DEFAULT 0,
    TAXJIGYOU        INTEGER DEFAULT 0,
    GENKAPRINT       INTEGER DEFAULT 0,
    KANSA_LOCK       INTEGER DEFAULT 0,
    TEGATADICSW      INTEGER DEFAULT 0,
    SDAI_HASUU1      INTEGER DEFAULT 0,
    SDAI_HASUU2      INTEGER DEFAULT 0,
    SDAI_HASUU3      INTEGER DEFAULT 0,
    CONVERT          INTEGER DEFAULT 0,
    SHOUHYOU         INTEGER DEFAULT 0,
    DATALOCK         INTEGER DEFAULT 0,     /* the update lock */
    CASHFLOWSW       INTEGER DEFAULT 0,
    SITEN            INTEGER DEFAULT 0,     /* branch (facility) management */
    BUMON            INTEGER DEFAULT 0,     /* department management: 0 none, 1 P/L accounts, 2 all */
    GENKA_USE        INTEGER DEFAULT 0,
    KESSAN_KIKAN     INTEGER DEFAULT 0,
    CASHFLOW_KIKAN1  INTEGER DEFAULT 0,
    CASHFLOW_KIKAN2  INTEGER DEFAULT 0,
    CLOUD_LINE       INTEGER DEFAULT 0,     /* cloud-share area 1 to 10, 0 = none */
    CLOUD_TIME       TIMESTAMP,             /* time of the last cloud transfer */
    READ_ONLY        INTEGER DEFAULT 0,
    KURIKOSI1        INTEGER DEFAULT 0,     /* carry-forward tax kind */
    KURIKOSI2        INTEGER DEFAULT 0,
    ENTTEXT          VARCHAR(40),           /* list name */
    SERIAL           VARCHAR(40),
    SCODE1           VARCHAR(20),           /* the data set's code */
    SCODE2           VARCHAR(20),
    SKANA            VARCHAR(100),
    SHOUGOU          VARCHAR(100),          /* company name */
    POST             VARCHAR(20),
    ADD1             VARCHAR(100),
    ADD2             VARCHAR(100),
    TEL              VARCHAR(40),
    AO_ADD1          VARCHAR(100),
    AO_ADD2          VARCHAR(100),
    AO_KANA          VARCHAR(100),
    AO_SIMEI         VARCHAR(100),
    AO_GYOUSHU       VARCHAR(100),
    AO_YAGO          VARCHAR(100),
    AO_KANYU         VARCHAR(100),
    AO_TEL           VARCHAR(40),
    AO_SHOKUGYO1     VARCHAR(100),
    AO_SHOKUGYO2     VARCHAR(100),
    MAIL             VARCHAR(256),
    GENGOU_NAME      VARCHAR(10),
    FUMEI_KCODE      VARCHAR(10),           /* internal account code */
    PASWORD          VARCHAR(6),            /* communication password, at most 6 letters or digits */
    WEB_HOLDER       VARCHAR(12),           /* communication ID, 12 letters or digits without dashes */
    YAKUMEI1         VARCHAR(40),
    YAKUMEI2         VARCHAR(40),
    YAKUMEI3         VARCHAR(40),
    GENKA_HWORD1     VARCHAR(40),
    GENKA_HWORD2     VARCHAR(40),
    GENKA_HWORD3     VARCHAR(40),
    GENKA_HWORD4     VARCHAR(40),
    GENKA_HWORD5     VARCHAR(40),
    GENKA_HWORD6     VARCHAR(40),
    XSTR             VARCHAR(4000),         /* extra values: name=value lines */
    ZZKISHU          DATE,                  /* start of the year before the previous one */
    ZKISHU           DATE,                  /* start of the previous year */
    KISHU            DATE,
    KIMATU           DATE,
    KAISI            DATE,                  /* date from which entries start */
    KANSA_FIXDATE    DATE,
    KANSA_DATE       DATE,
    CHG_DAYS1        DATE,
    CHG_DAYS2        DATE,
    CHG_DAYS3        DATE,
    CHG_DAYS4        DATE,
    CHG_DAYS5        DATE,
    OLD_TAX_RATE1    NUMERIC(18,4) DEFAULT 0,
    OLD_TAX_RATE2    NUMERIC(18,4) DEFAULT 0,
    OLD_TAX_RATE3    NUMERIC(18,4) DEFAULT 0,
    OLD_TAX_RATE4    NUMERIC(18,4) DEFAULT 0,
    OLD_TAX_RATE5    NUMERIC(18,4) DEFAULT 0,
    NEW_TAX_RATE1    NUMERIC(18,4) DEFAULT 0,
    NEW_TAX_RATE2    NUMERIC(18,4) DEFAULT 0,
    NEW_TAX_RATE3    NUMERIC(18,4) DEFAULT 0,
    NEW_TAX_RATE4    NUMERIC(18,4) DEFAULT 0,
    NEW_TAX_RATE5    NUMERIC(18,4) DEFAULT 0,
    CONSTRAINT PK_ACCDEF1 PRIMARY KEY (REC)
);

/* Data version rows; REC 1 is the data set's version, MEMO at most 100 characters. */
CREATE TABLE ACCVERSION (
    REC     INTEGER NOT NULL,
    MAJOR   INTEGER NOT NULL,
    MINOR1  INTEGER NOT NULL,
    MINOR2  INTEGER NOT NULL,
    MEMO    VARCHAR(100),
    CONSTRAINT PK_ACCVERSION PRIMARY KEY (REC)
);

/* The current data format, which the data-version gate accepts without an update. */
INSERT INTO ACCVERSION (REC, MAJOR, MINOR1, MINOR2) VALUES (1, 17, 0, 0);

/* System accounts by their Japanese name (現金, 仮払消費税, ...). */
CREATE TABLE ACCDEF2 (
    KCODE  VARCHAR(10),                     /* internal account code */
    KNAME  VARCHAR(100)
);

CREATE TABLE ACCDEF5 (
    SCODE  VARCHAR(10),
    BCODE  VARCHAR(10)
);

/* Statement total lines: where a line stands, its group code and its names. */
CREATE TABLE ACCTOTALNAME (
    ARRAYNUM     INTEGER DEFAULT 0,         /* row of the total line */
    KGROUP       VARCHAR(10),               /* four-digit line code */
    PLUSNAME     VARCHAR(100),
    MINUSNAME    VARCHAR(100),
    MODIFY       INTEGER DEFAULT 0,         /* 1 = the wording follows the sign */
    KESSAN_USE   INTEGER DEFAULT 0,
    KESSAN_TEXT  VARCHAR(100),
    KESKUBUN     INTEGER DEFAULT 0,         /* 0 every statement, 1 FS, 2 TB */
    DH_JIGYOU    INTEGER DEFAULT 0          /* medical business division bits 1/2/4/8, 16 whole */
);

/* Consumption-tax codes. */
CREATE TABLE TAXMST (
    TAX_CODE     INTEGER NOT NULL,
    TAX_REC      INTEGER,
    TAX_GNAM     VARCHAR(40),
    TAX_NAME     VARCHAR(40),
    TAX_HOUSIKI  INTEGER DEFAULT 0,         /* return kind */
    TAX_UH       INTEGER DEFAULT 0,         /* 1 received tax, 2 paid tax, 0 none */
    TAX_DAC      INTEGER DEFAULT 0,         /* debit/credit kind */
    TAX_NAME2    VARCHAR(40),
    CONSTRAINT PK_TAXMST PRIMARY KEY (TAX_CODE)
);

/* Communication identities of the relay folders (REC 1 = the cash book). */
CREATE TABLE TUSIN_ID (
    REC      INTEGER NOT NULL,
    HOLDER   VARCHAR(12),
    PASWORD  VARCHAR(6),
    CONSTRAINT PK_TUSIN_ID PRIMARY KEY (REC)
);

/* Screens that operators have open in the data set (the operation history). */
CREATE TABLE OPINF (
    OPCODE    INTEGER NOT NULL,             /* full operator number */
    JOBNAME   VARCHAR(100),                 /* the screen's caption */
    PCNAME    VARCHAR(60),
    OPENTIME  TIMESTAMP
);

/* Menu rows: a screen class and its option lines. */
CREATE TABLE OPMENU (
    CLASS    VARCHAR(60),
    OPTIONS  VARCHAR(1024)
);
