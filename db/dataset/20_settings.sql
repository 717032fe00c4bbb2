/* Data-set database: the typed settings stores, the personal-number log and the per-operator
   work table of selected journal entries. */

/* Typed settings: the value as text with its type word (文字, 論理, 日付, 整数, 金額, 実数, 日時). */
CREATE TABLE ACCREG (
    AGROUP  VARCHAR(40) NOT NULL,
    ACODE   VARCHAR(40) NOT NULL,
    ATYPE   VARCHAR(10),
    ATEXT   VARCHAR(1024),
    CONSTRAINT PK_ACCREG PRIMARY KEY (AGROUP, ACODE)
);

/* Pictures and memos (画像, 画Ｊ, メモ) as binary values. */
CREATE TABLE ACCREG_BLOB_BINARY (
    FGROUP  VARCHAR(40) NOT NULL,
    FKEY    VARCHAR(40) NOT NULL,
    FTYPE   VARCHAR(10),
    FVALUE  BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_ACCREG_BLOB_BINARY PRIMARY KEY (FGROUP, FKEY)
);

/* Corporate-profile items of a medical corporation's report (group 法人概要, ...). */
CREATE TABLE MSD_HOUKOKU (
    MDGROUP  VARCHAR(40) NOT NULL,
    MDCODE   VARCHAR(40) NOT NULL,
    MDTYPE   VARCHAR(10),
    MDTEXT1  VARCHAR(1024),
    CONSTRAINT PK_MSD_HOUKOKU PRIMARY KEY (MDGROUP, MDCODE)
);

/* Typed settings per branch, group and item. */
CREATE TABLE SISETREG (
    SCODE   VARCHAR(10) NOT NULL,
    RGROUP  VARCHAR(40) NOT NULL,
    RCODE   VARCHAR(40) NOT NULL,
    RTYPE   VARCHAR(10),
    RTEXT   VARCHAR(1024),
    CONSTRAINT PK_SISETREG PRIMARY KEY (SCODE, RGROUP, RCODE)
);

/* Log of everything done with the personal numbers. The key (time, serial, operator) is what
   the log's deletion matches; a clash makes the writer retry with a fresh time. */
CREATE TABLE MYNUMBER_LOG (
    FHIZUKE    TIMESTAMP NOT NULL,
    FSERIAL    VARCHAR(40) NOT NULL,         /* installation serial */
    FOPCODE    VARCHAR(20) NOT NULL,         /* operator code as decimal text */
    FOPNAME    VARCHAR(100),
    FHOST      VARCHAR(60),
    FSTATE     INTEGER,
    FPROCNAME  VARCHAR(40),
    FCOMMENT   VARCHAR(100),
    CONSTRAINT PK_MYNUMBER_LOG PRIMARY KEY (FHIZUKE, FSERIAL, FOPCODE)
);

/* Journal entries an operator has selected, by record type. */
CREATE TABLE WK_SIWAKE_CHUSHUTU (
    RECTYPE  INTEGER NOT NULL,
    OPCODE   INTEGER NOT NULL,
    SWKREC   INTEGER NOT NULL,
    MEMO     VARCHAR(1024)
);
