/* Data-set database: journals. An entry is stored as two lines that share SWKREC: the debit
   line (TAISHAKU 1: KCODE the debit account, R_KCODE the credit account) and the credit line
   (TAISHAKU 2: the sides swapped), so that a line is found under either account. Counting
   lines with TAISHAKU 1 counts entries. A correction marks the entry's lines 2 and writes new
   lines; a deletion marks them 1. The link and approval data of each line live in SIWAKE2;
   SIWAKE_VIEW shows both. The journal procedures and triggers keep KAMOKU_MS, KAMOKU_TAX
   and SISETUMST.SIWAKECOUNT in step with the valid lines. */

CREATE TABLE SIWAKE (
    REC            INTEGER NOT NULL,                         /* record number of the line */
    SWKREC         INTEGER NOT NULL,                         /* entry number, shared by the entry's lines */
    SWKNO          INTEGER,                                  /* entry number kept through corrections */
    DELFLG         INTEGER DEFAULT 0,                        /* 0 valid, 1 deleted, 2 replaced by a correction */
    TAISHAKU       INTEGER NOT NULL,                         /* 1 the debit line, 2 the credit line */
    HIZUKE         DATE,
    MNUM           INTEGER,                                  /* period 1 to 16; 17 to 19 outside the year */
    KESSAN         INTEGER DEFAULT 0,                        /* 1 = closing entry */
    DNUM           INTEGER DEFAULT 0,                        /* group number */
    SNUM           INTEGER DEFAULT 0,                        /* voucher number, or individual-cost code */
    SDAYNUM        INTEGER DEFAULT 0,                        /* order within the date */
    MDAYNUM        INTEGER DEFAULT 0,
    SCODE          VARCHAR(10) NOT NULL,                     /* branch */
    SITREC         INTEGER DEFAULT 0,                        /* record number within the branch */
    KGROUP         VARCHAR(10),                              /* classification code of the side's account */
    KCODE          VARCHAR(10),                              /* internal account code */
    HCODE          VARCHAR(10),                              /* sub-account, " " for none */
    BCODE          VARCHAR(10),                              /* department, " " for none */
    KNAME          VARCHAR(100),                             /* names as recorded in the entry */
    HNAME          VARCHAR(100),
    BNAME          VARCHAR(100),
    TAXCODE        INTEGER,
    TAXUH          INTEGER,                                  /* 1 received tax, 2 paid tax */
    TAXDC          INTEGER,
    NUK            NUMERIC(18,4) DEFAULT 0,                  /* net amount */
    ZEI            NUMERIC(18,4) DEFAULT 0,                  /* tax */
    RIT            NUMERIC(18,4) DEFAULT 0,                  /* tax rate, percent */
    SIKIN          INTEGER DEFAULT 0,                        /* fund code */
    R_KGROUP       VARCHAR(10),                              /* the counter side */
    R_KCODE        VARCHAR(10),
    R_HCODE        VARCHAR(10),
    R_BCODE        VARCHAR(10),
    R_KNAME        VARCHAR(100),
    R_HNAME        VARCHAR(100),
    R_BNAME        VARCHAR(100),
    R_TAXCODE      INTEGER,
    R_TAXUH        INTEGER,
    R_TAXDC        INTEGER,
    R_NUK          NUMERIC(18,4) DEFAULT 0,
    R_ZEI          NUMERIC(18,4) DEFAULT 0,
    R_RIT          NUMERIC(18,4) DEFAULT 0,
    R_SIKIN        INTEGER DEFAULT 0,
    KINGAKU        NUMERIC(18,4) DEFAULT 0,                  /* amount, at most 9,999,999,999 */
    ZEIGAKU        NUMERIC(18,4) DEFAULT 0,
    ZEIRITUNO      INTEGER DEFAULT 0,
    AUTCALCU       INTEGER DEFAULT 0,
    TAXCALCU       INTEGER DEFAULT 0,                        /* 0 tax included, 1 tax added, 2 no tax */
    OLDRATE        INTEGER DEFAULT 0,                        /* tax-rate kind */
    TEKCODE        INTEGER DEFAULT 0,
    TEKTEXT        VARCHAR(50),                              /* description */
    TORCODE        INTEGER DEFAULT 0,
    TORTEXT        VARCHAR(40),                              /* business partner */
    FUSEN1         INTEGER DEFAULT 0,
    FUSEN2         INTEGER DEFAULT 0,
    FUSEN3         INTEGER DEFAULT 0,
    FUSEN4         INTEGER DEFAULT 0,
    FUSEN5         INTEGER DEFAULT 0,
    CTIME          TIMESTAMP,                                /* audit check time */
    COMMENT        VARCHAR(100),
    AO_COMMENT     VARCHAR(100),
    LINKKEY        VARCHAR(1000),                            /* name=value items separated by "," */
    LINKKUB        INTEGER DEFAULT 0,                        /* origin: 7 daily report, 9 year-end tax exclusion, 12-14 transfers */
    LINKREC        INTEGER DEFAULT 0,
    LOCALFLG       INTEGER DEFAULT 0,
    RESERVE1       INTEGER DEFAULT 0,
    RESERVE2       INTEGER DEFAULT 0,
    RTIME          TIMESTAMP,                                /* time the line was written */
    OPCODE         INTEGER,                                  /* operator who wrote it */
    CONSTRAINT PK_SIWAKE PRIMARY KEY (REC)
);

CREATE INDEX IDX_SIWAKE_A01 ON SIWAKE (SWKREC);
CREATE DESCENDING INDEX IDX_SIWAKE_D01 ON SIWAKE (HIZUKE, SDAYNUM);

/* Link and approval data of each journal line (REC of SIWAKE). */
CREATE TABLE SIWAKE2 (
    REC            INTEGER NOT NULL,
    SWKREC         INTEGER NOT NULL,
    LINKKUB        INTEGER DEFAULT 0,
    LINKREC        INTEGER DEFAULT 0,
    LINKKEY        VARCHAR(1000),
    SHONIN_OPCODE  INTEGER DEFAULT 0,        /* approver, 0 = not approved */
    SHONIN_NAME    VARCHAR(100),
    SHONIN_HIZUKE  TIMESTAMP,                /* approval time, null = not approved */
    CONSTRAINT PK_SIWAKE2 PRIMARY KEY (REC)
);

CREATE INDEX IDX_SIWAKE2_A01 ON SIWAKE2 (SWKREC);

/* Journals of the previous year (1) and the year before (2), kept as they were at the end
   of their year, their approval data with them. */
CREATE TABLE KAKOSIWAKE1 (
    REC            INTEGER NOT NULL,                         /* record number of the line */
    SWKREC         INTEGER NOT NULL,                         /* entry number, shared by the entry's lines */
    SWKNO          INTEGER,                                  /* entry number kept through corrections */
    DELFLG         INTEGER DEFAULT 0,                        /* 0 valid, 1 deleted, 2 replaced by a correction */
    TAISHAKU       INTEGER NOT NULL,                         /* 1 the debit line, 2 the credit line */
    HIZUKE         DATE,
    MNUM           INTEGER,                                  /* period 1 to 16; 17 to 19 outside the year */
    KESSAN         INTEGER DEFAULT 0,                        /* 1 = closing entry */
    DNUM           INTEGER DEFAULT 0,                        /* group number */
    SNUM           INTEGER DEFAULT 0,                        /* voucher number, or individual-cost code */
    SDAYNUM        INTEGER DEFAULT 0,                        /* order within the date */
    MDAYNUM        INTEGER DEFAULT 0,
    SCODE          VARCHAR(10) NOT NULL,                     /* branch */
    SITREC         INTEGER DEFAULT 0,                        /* record number within the branch */
    KGROUP         VARCHAR(10),                              /* classification code of the side's account */
    KCODE          VARCHAR(10),                              /* internal account code */
    HCODE          VARCHAR(10),                              /* sub-account, " " for none */
    BCODE          VARCHAR(10),                              /* department, " " for none */
    KNAME          VARCHAR(100),                             /* names as recorded in the entry */
    HNAME          VARCHAR(100),
    BNAME          VARCHAR(100),
    TAXCODE        INTEGER,
    TAXUH          INTEGER,                                  /* 1 received tax, 2 paid tax */
    TAXDC          INTEGER,
    NUK            NUMERIC(18,4) DEFAULT 0,                  /* net amount */
    ZEI            NUMERIC(18,4) DEFAULT 0,                  /* tax */
    RIT            NUMERIC(18,4) DEFAULT 0,                  /* tax rate, percent */
    SIKIN          INTEGER DEFAULT 0,                        /* fund code */
    R_KGROUP       VARCHAR(10),                              /* the counter side */
    R_KCODE        VARCHAR(10),
    R_HCODE        VARCHAR(10),
    R_BCODE        VARCHAR(10),
    R_KNAME        VARCHAR(100),
    R_HNAME        VARCHAR(100),
    R_BNAME        VARCHAR(100),
    R_TAXCODE      INTEGER,
    R_TAXUH        INTEGER,
    R_TAXDC        INTEGER,
    R_NUK          NUMERIC(18,4) DEFAULT 0,
    R_ZEI          NUMERIC(18,4) DEFAULT 0,
    R_RIT          NUMERIC(18,4) DEFAULT 0,
    R_SIKIN        INTEGER DEFAULT 0,
    KINGAKU        NUMERIC(18,4) DEFAULT 0,                  /* amount, at most 9,999,999,999 */
    ZEIGAKU        NUMERIC(18,4) DEFAULT 0,
    ZEIRITUNO      INTEGER DEFAULT 0,
    AUTCALCU       INTEGER DEFAULT 0,
    TAXCALCU       INTEGER DEFAULT 0,                        /* 0 tax included, 1 tax added, 2 no tax */
    OLDRATE        INTEGER DEFAULT 0,                        /* tax-rate kind */
    TEKCODE        INTEGER DEFAULT 0,
    TEKTEXT        VARCHAR(50),                              /* description */
    TORCODE        INTEGER DEFAULT 0,
    TORTEXT        VARCHAR(40),                              /* business partner */
    FUSEN1         INTEGER DEFAULT 0,
    FUSEN2         INTEGER DEFAULT 0,
    FUSEN3         INTEGER DEFAULT 0,
    FUSEN4         INTEGER DEFAULT 0,
    FUSEN5         INTEGER DEFAULT 0,
    CTIME          TIMESTAMP,                                /* audit check time */
    COMMENT        VARCHAR(100),
    AO_COMMENT     VARCHAR(100),
    LINKKEY        VARCHAR(1000),                            /* name=value items separated by "," */
    LINKKUB        INTEGER DEFAULT 0,                        /* origin: 7 daily report, 9 year-end tax exclusion, 12-14 transfers */
    LINKREC        INTEGER DEFAULT 0,
    LOCALFLG       INTEGER DEFAULT 0,
    RESERVE1       INTEGER DEFAULT 0,
    RESERVE2       INTEGER DEFAULT 0,
    RTIME          TIMESTAMP,                                /* time the line was written */
    OPCODE         INTEGER,                                  /* operator who wrote it */
    SHONIN_OPCODE  INTEGER DEFAULT 0,                        /* approver, 0 = not approved */
    SHONIN_NAME    VARCHAR(100),
    SHONIN_HIZUKE  TIMESTAMP,
    CONSTRAINT PK_KAKOSIWAKE1 PRIMARY KEY (REC)
);

CREATE INDEX IDX_KAKOSIWAKE1_A01 ON KAKOSIWAKE1 (SWKREC);
CREATE DESCENDING INDEX IDX_KAKOSIWAKE1_D01 ON KAKOSIWAKE1 (HIZUKE, SDAYNUM);

CREATE TABLE KAKOSIWAKE2 (
    REC            INTEGER NOT NULL,                         /* record number of the line */
    SWKREC         INTEGER NOT NULL,                         /* entry number, shared by the entry's lines */
    SWKNO          INTEGER,                                  /* entry number kept through corrections */
    DELFLG         INTEGER DEFAULT 0,                        /* 0 valid, 1 deleted, 2 replaced by a correction */
    TAISHAKU       INTEGER NOT NULL,                         /* 1 the debit line, 2 the credit line */
    HIZUKE         DATE,
    MNUM           INTEGER,                                  /* period 1 to 16; 17 to 19 outside the year */
    KESSAN         INTEGER DEFAULT 0,                        /* 1 = closing entry */
    DNUM           INTEGER DEFAULT 0,                        /* group number */
    SNUM           INTEGER DEFAULT 0,                        /* voucher number, or individual-cost code */
    SDAYNUM        INTEGER DEFAULT 0,                        /* order within the date */
    MDAYNUM        INTEGER DEFAULT 0,
    SCODE          VARCHAR(10) NOT NULL,                     /* branch */
    SITREC         INTEGER DEFAULT 0,                        /* record number within the branch */
    KGROUP         VARCHAR(10),                              /* classification code of the side's account */
    KCODE          VARCHAR(10),                              /* internal account code */
    HCODE          VARCHAR(10),                              /* sub-account, " " for none */
    BCODE          VARCHAR(10),                              /* department, " " for none */
    KNAME          VARCHAR(100),                             /* names as recorded in the entry */
    HNAME          VARCHAR(100),
    BNAME          VARCHAR(100),
    TAXCODE        INTEGER,
    TAXUH          INTEGER,                                  /* 1 received tax, 2 paid tax */
    TAXDC          INTEGER,
    NUK            NUMERIC(18,4) DEFAULT 0,                  /* net amount */
    ZEI            NUMERIC(18,4) DEFAULT 0,                  /* tax */
    RIT            NUMERIC(18,4) DEFAULT 0,                  /* tax rate, percent */
    SIKIN          INTEGER DEFAULT 0,                        /* fund code */
    R_KGROUP       VARCHAR(10),                              /* the counter side */
    R_KCODE        VARCHAR(10),
    R_HCODE        VARCHAR(10),
    R_BCODE        VARCHAR(10),
    R_KNAME        VARCHAR(100),
    R_HNAME        VARCHAR(100),
    R_BNAME        VARCHAR(100),
    R_TAXCODE      INTEGER,
    R_TAXUH        INTEGER,
    R_TAXDC        INTEGER,
    R_NUK          NUMERIC(18,4) DEFAULT 0,
    R_ZEI          NUMERIC(18,4) DEFAULT 0,
    R_RIT          NUMERIC(18,4) DEFAULT 0,
    R_SIKIN        INTEGER DEFAULT 0,
    KINGAKU        NUMERIC(18,4) DEFAULT 0,                  /* amount, at most 9,999,999,999 */
    ZEIGAKU        NUMERIC(18,4) DEFAULT 0,
    ZEIRITUNO      INTEGER DEFAULT 0,
    AUTCALCU       INTEGER DEFAULT 0,
    TAXCALCU       INTEGER DEFAULT 0,                        /* 0 tax included, 1 tax added, 2 no tax */
    OLDRATE        INTEGER DEFAULT 0,                        /* tax-rate kind */
    TEKCODE        INTEGER DEFAULT 0,
    TEKTEXT        VARCHAR(50),                              /* description */
    TORCODE        INTEGER DEFAULT 0,
    TORTEXT        VARCHAR(40),                              /* business partner */
    FUSEN1         INTEGER DEFAULT 0,
    FUSEN2         INTEGER DEFAULT 0,
    FUSEN3         INTEGER DEFAULT 0,
    FUSEN4         INTEGER DEFAULT 0,
    FUSEN5         INTEGER DEFAULT 0,
    CTIME          TIMESTAMP,                                /* audit check time */
    COMMENT        VARCHAR(100),
    AO_COMMENT     VARCHAR(100),
    LINKKEY        VARCHAR(1000),                            /* name=value items separated by "," */
    LINKKUB        INTEGER DEFAULT 0,                        /* origin: 7 daily report, 9 year-end tax exclusion, 12-14 transfers */
    LINKREC        INTEGER DEFAULT 0,
    LOCALFLG       INTEGER DEFAULT 0,
    RESERVE1       INTEGER DEFAULT 0,
    RESERVE2       INTEGER DEFAULT 0,
    RTIME          TIMESTAMP,                                /* time the line was written */
    OPCODE         INTEGER,                                  /* operator who wrote it */
    SHONIN_OPCODE  INTEGER DEFAULT 0,                        /* approver, 0 = not approved */
    SHONIN_NAME    VARCHAR(100),
    SHONIN_HIZUKE  TIMESTAMP,
    CONSTRAINT PK_KAKOSIWAKE2 PRIMARY KEY (REC)
);

CREATE INDEX IDX_KAKOSIWAKE2_A01 ON KAKOSIWAKE2 (SWKREC);
CREATE DESCENDING INDEX IDX_KAKOSIWAKE2_D01 ON KAKOSIWAKE2 (HIZUKE, SDAYNUM);

/* Record numbers of journal lines, and per branch (SIWAKE + two-digit branch code + _GEN)
   the record numbers within a branch. */
CREATE GENERATOR SIWAKE_REC_GEN;
CREATE GENERATOR SIWAKE00_GEN;
CREATE GENERATOR SIWAKE01_GEN;
CREATE GENERATOR SIWAKE02_GEN;
CREATE GENERATOR SIWAKE03_GEN;
CREATE GENERATOR SIWAKE04_GEN;
CREATE GENERATOR SIWAKE05_GEN;
CREATE GENERATOR SIWAKE06_GEN;
CREATE GENERATOR SIWAKE07_GEN;
CREATE GENERATOR SIWAKE08_GEN;
CREATE GENERATOR SIWAKE09_GEN;
CREATE GENERATOR SIWAKE10_GEN;
CREATE GENERATOR SIWAKE11_GEN;
CREATE GENERATOR SIWAKE12_GEN;
CREATE GENERATOR SIWAKE13_GEN;
CREATE GENERATOR SIWAKE14_GEN;
CREATE GENERATOR SIWAKE15_GEN;
CREATE GENERATOR SIWAKE16_GEN;
CREATE GENERATOR SIWAKE17_GEN;
CREATE GENERATOR SIWAKE18_GEN;
CREATE GENERATOR SIWAKE19_GEN;
CREATE GENERATOR SIWAKE20_GEN;
CREATE GENERATOR SIWAKE21_GEN;
CREATE GENERATOR SIWAKE22_GEN;
CREATE GENERATOR SIWAKE23_GEN;
CREATE GENERATOR SIWAKE24_GEN;
CREATE GENERATOR SIWAKE25_GEN;
CREATE GENERATOR SIWAKE26_GEN;
CREATE GENERATOR SIWAKE27_GEN;
CREATE GENERATOR SIWAKE28_GEN;
CREATE GENERATOR SIWAKE29_GEN;
CREATE GENERATOR SIWAKE30_GEN;
CREATE GENERATOR SIWAKE31_GEN;
CREATE GENERATOR SIWAKE32_GEN;
CREATE GENERATOR SIWAKE33_GEN;
CREATE GENERATOR SIWAKE34_GEN;
CREATE GENERATOR SIWAKE35_GEN;
CREATE GENERATOR SIWAKE36_GEN;
CREATE GENERATOR SIWAKE37_GEN;
CREATE GENERATOR SIWAKE38_GEN;
CREATE GENERATOR SIWAKE39_GEN;
CREATE GENERATOR SIWAKE40_GEN;
CREATE GENERATOR SIWAKE41_GEN;
CREATE GENERATOR SIWAKE42_GEN;
CREATE GENERATOR SIWAKE43_GEN;
CREATE GENERATOR SIWAKE44_GEN;
CREATE GENERATOR SIWAKE45_GEN;
CREATE GENERATOR SIWAKE46_GEN;
CREATE GENERATOR SIWAKE47_GEN;
CREATE GENERATOR SIWAKE48_GEN;
CREATE GENERATOR SIWAKE49_GEN;
CREATE GENERATOR SIWAKE50_GEN;
CREATE GENERATOR SIWAKE51_GEN;
CREATE GENERATOR SIWAKE52_GEN;
CREATE GENERATOR SIWAKE53_GEN;
CREATE GENERATOR SIWAKE54_GEN;
CREATE GENERATOR SIWAKE55_GEN;
CREATE GENERATOR SIWAKE56_GEN;
CREATE GENERATOR SIWAKE57_GEN;
CREATE GENERATOR SIWAKE58_GEN;
CREATE GENERATOR SIWAKE59_GEN;
CREATE GENERATOR SIWAKE60_GEN;
CREATE GENERATOR SIWAKE61_GEN;
CREATE GENERATOR SIWAKE62_GEN;
CREATE GENERATOR SIWAKE63_GEN;
CREATE GENERATOR SIWAKE64_GEN;
CREATE GENERATOR SIWAKE65_GEN;
CREATE GENERATOR SIWAKE66_GEN;
CREATE GENERATOR SIWAKE67_GEN;
CREATE GENERATOR SIWAKE68_GEN;
CREATE GENERATOR SIWAKE69_GEN;
CREATE GENERATOR SIWAKE70_GEN;
CREATE GENERATOR SIWAKE71_GEN;
CREATE GENERATOR SIWAKE72_GEN;
CREATE GENERATOR SIWAKE73_GEN;
CREATE GENERATOR SIWAKE74_GEN;
CREATE GENERATOR SIWAKE75_GEN;
CREATE GENERATOR SIWAKE76_GEN;
CREATE GENERATOR SIWAKE77_GEN;
CREATE GENERATOR SIWAKE78_GEN;
CREATE GENERATOR SIWAKE79_GEN;
CREATE GENERATOR SIWAKE80_GEN;
CREATE GENERATOR SIWAKE81_GEN;
CREATE GENERATOR SIWAKE82_GEN;
CREATE GENERATOR SIWAKE83_GEN;
CREATE GENERATOR SIWAKE84_GEN;
CREATE GENERATOR SIWAKE85_GEN;
CREATE GENERATOR SIWAKE86_GEN;
CREATE GENERATOR SIWAKE87_GEN;
CREATE GENERATOR SIWAKE88_GEN;
CREATE GENERATOR SIWAKE89_GEN;
CREATE GENERATOR SIWAKE90_GEN;
CREATE GENERATOR SIWAKE91_GEN;
CREATE GENERATOR SIWAKE92_GEN;
CREATE GENERATOR SIWAKE93_GEN;
CREATE GENERATOR SIWAKE94_GEN;
CREATE GENERATOR SIWAKE95_GEN;
CREATE GENERATOR SIWAKE96_GEN;
CREATE GENERATOR SIWAKE97_GEN;
CREATE GENERATOR SIWAKE98_GEN;
CREATE GENERATOR SIWAKE99_GEN;
