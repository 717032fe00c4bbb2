/* Data-set database: statement, report and schedule tables. Nothing in this system reads
   or writes their contents, except the clean-up of converted data (UTIWAKE06, UTIWAKE12,
   UTIWAKE14, UTIWAKE15A, AO_FUDOUSAN, MK_JYUNSHISAN_HENDO); they carry the columns the
   system names: keys and the references of the migration's foreign keys. */

/* Cash-flow statement lines. */
CREATE TABLE CASHFMST (
    CM_REC             INTEGER NOT NULL,
    CONSTRAINT PK_CASHFMST PRIMARY KEY (CM_REC)
);

/* Accounts of a cash-flow line. */
CREATE TABLE CASHFMKU (
    CM_REC             INTEGER,
    CF_KCODE           VARCHAR(10)
);

/* Auxiliary books. */
CREATE TABLE CHOUBO (
    CHOUBO_NO          INTEGER NOT NULL,
    KCODE              VARCHAR(10),
    CONSTRAINT PK_CHOUBO PRIMARY KEY (CHOUBO_NO)
);

/* Sub-accounts of an auxiliary book. */
CREATE TABLE CHOUBO_HOJO (
    CHOUBO_NO          INTEGER,
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

/* Items of the business summary. */
CREATE TABLE GAIKYOSYO_ITEM (
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

/* Account composition groups. */
CREATE TABLE KAMOKU_KOSEI_GROUP (
    FKCODE             VARCHAR(10),
    FHCODE             VARCHAR(10)
);

/* Account groups of the medical report. */
CREATE TABLE MB_KMKGROUP (
    KCODE              VARCHAR(10)
);

/* Medical trial-balance layout. */
CREATE TABLE MK_SISANHYO (
    CODE               VARCHAR(10) NOT NULL,
    CONSTRAINT PK_MK_SISANHYO PRIMARY KEY (CODE)
);

/* Accounts of a medical trial-balance line. */
CREATE TABLE MK_SISANHYO_KLIST (
    CODE               VARCHAR(10)
);

/* Statement of changes in net assets (medical). */
CREATE TABLE MK_JYUNSHISAN_HENDO (
    REC                INTEGER NOT NULL,
    NUM                INTEGER,
    CONSTRAINT PK_MK_JYUNSHISAN_HENDO PRIMARY KEY (REC)
);

/* Business report items per facility (medical). */
CREATE TABLE MSD_HOUKOKU_GYOUMU (
    SCODE              VARCHAR(10)
);

/* Report layout lines (medical). */
CREATE TABLE MSD_HOUKOKU_LO1 (
    CODE               VARCHAR(10) NOT NULL,
    CONSTRAINT PK_MSD_HOUKOKU_LO1 PRIMARY KEY (CODE)
);

/* Accounts of a report layout line (medical). */
CREATE TABLE MSD_HOUKOKU_LO2 (
    CODE               VARCHAR(10),
    KCODE              VARCHAR(10)
);

/* Inventory adjustments per branch and department. */
CREATE TABLE TANAOROSI_HOSEI (
    SCODE              VARCHAR(10),
    BCODE              VARCHAR(10)
);

/* Statement of changes in equity. */
CREATE TABLE KES_HENDOUKEISAN (
    REC                INTEGER NOT NULL,
    CONSTRAINT PK_KES_HENDOUKEISAN PRIMARY KEY (REC)
);

/* Accounts of a line of the statement of changes in equity. */
CREATE TABLE KES_HENDOUKAMOKU (
    REC                INTEGER
);

/* Breakdown schedule 01. */
CREATE TABLE UTIWAKE01 (
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

/* Breakdown schedule 03. */
CREATE TABLE UTIWAKE03 (
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

/* Breakdown schedule 04A. */
CREATE TABLE UTIWAKE04A (
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

/* Breakdown schedule 04B. */
CREATE TABLE UTIWAKE04B (
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

/* Breakdown schedule 09. */
CREATE TABLE UTIWAKE09 (
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

/* Breakdown schedule 10A. */
CREATE TABLE UTIWAKE10A (
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

/* Breakdown schedule 11. */
CREATE TABLE UTIWAKE11 (
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

/* Breakdown schedule 06. */
CREATE TABLE UTIWAKE06 (
    KUBUN              VARCHAR(100)
);

/* Breakdown schedule 12. */
CREATE TABLE UTIWAKE12 (
    KUBUN              VARCHAR(100)
);

/* Breakdown schedule 14. */
CREATE TABLE UTIWAKE14 (
    KINMU              VARCHAR(100)
);

/* Breakdown schedule 15A. */
CREATE TABLE UTIWAKE15A (
    KUBUN              VARCHAR(100)
);

/* Real-estate income of the blue return: address (22 display columns, then the rest) and tenant (24). */
CREATE TABLE AO_FUDOUSAN (
    REC                INTEGER NOT NULL,
    KUBUN              VARCHAR(100),
    YOUTO              VARCHAR(100),
    SHOZAITI           VARCHAR(200),
    TINSYAKU           VARCHAR(200),
    CONSTRAINT PK_AO_FUDOUSAN PRIMARY KEY (REC)
);

/* Schedules of the medical corporation's report, per facility. */
CREATE TABLE MDT_CHUUKI (
    SCODE              VARCHAR(10)
);

CREATE TABLE MDT_CONT (
    SCODE              VARCHAR(10)
);

CREATE TABLE MDT_HIKIATE (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

CREATE TABLE MDT_HOJOKIN (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

CREATE TABLE MDT_HONBU (
    SCODE              VARCHAR(10)
);

CREATE TABLE MDT_JUNSISAN (
    SCODE              VARCHAR(10)
);

CREATE TABLE MDT_KARIIRE (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

CREATE TABLE MDT_KASITUKE (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

CREATE TABLE MDT_KOTEI (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10)
);

CREATE TABLE MDT_KYUYO (
    SCODE              VARCHAR(10)
);

CREATE TABLE MDT_OTGENKA (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

CREATE TABLE MDT_OTHIKI (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

CREATE TABLE MDT_OTMUKOTEI (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10)
);

CREATE TABLE MDT_OTTSUMI (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10)
);

CREATE TABLE MDT_OTYUKOTEI (
    SCODE              VARCHAR(10),
    KCODE              VARCHAR(10)
);

CREATE TABLE MDT_TANPO (
    SCODE              VARCHAR(10)
);
