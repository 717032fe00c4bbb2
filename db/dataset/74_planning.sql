/* Data-set database: budgeting, planning, comparison, loan, audit and statement-detail
   tables. Nothing in this system reads or writes their contents; they carry the key and
   reference columns the migration's foreign keys name. */

/* Budgets. */
CREATE TABLE AOPRO_YOSAN_KANRI (
    FYOSAN_ID          INTEGER NOT NULL,
    CONSTRAINT PK_AOPRO_YOSAN_KANRI PRIMARY KEY (FYOSAN_ID)
);

/* Budget amounts per balance row. */
CREATE TABLE AOPRO_KAMOKU_YOSAN (
    FSCODE             VARCHAR(10),
    FKCODE             VARCHAR(10),
    FHCODE             VARCHAR(10),
    FBCODE             VARCHAR(10)
);

/* Business plan, cash flow. */
CREATE TABLE KEIEIKEIKAKU_CF (
    FYOSAN_ID          INTEGER
);

/* Business plan, profit and loss. */
CREATE TABLE KEIEIKEIKAKU_PL (
    FYOSAN_ID          INTEGER
);

/* Audit check items. */
CREATE TABLE AOPRO_KANSA_KOMOKU (
    FGROUP             VARCHAR(10) NOT NULL,
    FNO                INTEGER NOT NULL,
    FBCODE             VARCHAR(10),
    FKCODE             VARCHAR(10),
    FHCODE             VARCHAR(10),
    CONSTRAINT PK_AOPRO_KANSA_KOMOKU PRIMARY KEY (FGROUP, FNO)
);

/* Accounts of an audit check item. */
CREATE TABLE AOPRO_KANSA_KOMOKU_ITEMS (
    FGROUP             VARCHAR(10),
    FNO                INTEGER,
    FBCODE             VARCHAR(10),
    FKCODE             VARCHAR(10),
    FHCODE             VARCHAR(10)
);

/* Department comparison patterns. */
CREATE TABLE HIKAKU_PATTERN (
    PCODE              VARCHAR(10) NOT NULL,
    CONSTRAINT PK_HIKAKU_PATTERN PRIMARY KEY (PCODE)
);

CREATE TABLE HIKAKU_BUMON (
    PCODE              VARCHAR(10),
    BCODE              VARCHAR(10)
);

CREATE TABLE HIKAKU_GROUP (
    PCODE              VARCHAR(10),
    GCODE              VARCHAR(10)
);

/* Branch comparison patterns. */
CREATE TABLE HIKAKU_SISETU_PATTERN (
    PCODE              VARCHAR(10) NOT NULL,
    CONSTRAINT PK_HIKAKU_SISETU_PATTERN PRIMARY KEY (PCODE)
);

CREATE TABLE HIKAKU_SISETU (
    PCODE              VARCHAR(10),
    SCODE              VARCHAR(10)
);

CREATE TABLE HIKAKU_SISETU_GROUP (
    PCODE              VARCHAR(10),
    GCODE              VARCHAR(10)
);

/* Forecast settings per branch and department. */
CREATE TABLE YOSOKUINF (
    SCODE              VARCHAR(10),
    BCODE              VARCHAR(10)
);

/* Loans: repayment, loan and interest accounts. */
CREATE TABLE KARIIRE_MEISAI (
    FID                INTEGER NOT NULL,
    FKCODE_HENSAI      VARCHAR(10),
    FHCODE_HENSAI      VARCHAR(10),
    FBCODE_HENSAI      VARCHAR(10),
    FKCODE_KARIIRE     VARCHAR(10),
    FHCODE_KARIIRE     VARCHAR(10),
    FBCODE_KARIIRE     VARCHAR(10),
    FKCODE_RISOKU      VARCHAR(10),
    FHCODE_RISOKU      VARCHAR(10),
    FBCODE_RISOKU      VARCHAR(10),
    CONSTRAINT PK_KARIIRE_MEISAI PRIMARY KEY (FID)
);

/* Repayment schedule of a loan. */
CREATE TABLE KARIIRE_HENSAI_YOTEIHYO (
    FID                INTEGER
);

/* Audit items; the two searches are SWK_SEARCH records. */
CREATE TABLE KANSA_ITEM (
    SWK_KENSAKU        INTEGER,
    MOT_KENSAKU        INTEGER,
    MOT_KCODE          VARCHAR(10),
    MOT_HCODE          VARCHAR(10),
    MOT_BCODE          VARCHAR(10),
    TOZ_KCODE          VARCHAR(10),
    TOZ_HCODE          VARCHAR(10),
    TOZ_BCODE          VARCHAR(10)
);

/* Statement-detail file patterns. */
CREATE TABLE MEISAI_FILE_PATTERN (
    FID                INTEGER NOT NULL,
    FKCODE             VARCHAR(10),
    FHCODE             VARCHAR(10),
    CONSTRAINT PK_MEISAI_FILE_PATTERN PRIMARY KEY (FID)
);

/* Rules of a statement-detail pattern. */
CREATE TABLE MEISAI_JYOKEN_RULE (
    FID                INTEGER,
    FSCODE             VARCHAR(10),
    FKCODE             VARCHAR(10),
    FHCODE             VARCHAR(10),
    FBCODE             VARCHAR(10),
    FR_KCODE           VARCHAR(10),
    FR_HCODE           VARCHAR(10),
    FR_BCODE           VARCHAR(10)
);

/* Description mapping of a statement-detail pattern. */
CREATE TABLE MEISAI_TEKIYO_MAP (
    FID                INTEGER,
    FSCODE             VARCHAR(10)
);
