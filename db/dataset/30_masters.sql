/* Data-set database: masters. Codes are text compared ordinally; a single blank (" ") is
   the code of "none" (no branch, no sub-account, no department) and compares equal to the
   empty text. Codes are at most 6 characters where the journal writer checks them; 10 leaves room. */

/* Branches (medical data: facilities). SCODE '' is the company as a whole. */
CREATE TABLE SISETUMST (
    SCODE        VARCHAR(10) NOT NULL,
    SNAME        VARCHAR(100),
    BUMEX        INTEGER DEFAULT 0,         /* 1 = the branch keeps departments */
    XSTR         VARCHAR(4000),             /* name=value lines: COLOR, RENDOCODE, KIKANCODE */
    SIWAKECOUNT  INTEGER DEFAULT 0,         /* number of valid journal entries */
    MB_JIGYOU    INTEGER DEFAULT 0,         /* medical business kind 1/2/4/8, 16 head office */
    DH_JIGYOU    INTEGER DEFAULT 0,         /* the same business division, as the engine reads it */
    CONSTRAINT PK_SISETUMST PRIMARY KEY (SCODE)
);

CREATE TABLE SISETUGROUP (
    GCODE  VARCHAR(10) NOT NULL,
    GNAME  VARCHAR(100),
    CONSTRAINT PK_SISETUGROUP PRIMARY KEY (GCODE)
);

CREATE TABLE SISETUGROUPLIST (
    GCODE  VARCHAR(10) NOT NULL,
    SCODE  VARCHAR(10) NOT NULL,
    CONSTRAINT PK_SISETUGROUPLIST PRIMARY KEY (GCODE, SCODE)
);

/* Departments; "00" is the common department, "80" to "99" cost departments. */
CREATE TABLE BUMONMST (
    BCODE  VARCHAR(10) NOT NULL,
    BNAME  VARCHAR(100),
    XSTR   VARCHAR(4000),
    CONSTRAINT PK_BUMONMST PRIMARY KEY (BCODE)
);

/* Department groups; a code beginning with "^" hides the group. */
CREATE TABLE GROUPMST (
    GCODE  VARCHAR(10) NOT NULL,
    GNAME  VARCHAR(100),
    CONSTRAINT PK_GROUPMST PRIMARY KEY (GCODE)
);

CREATE TABLE GROUPLIST (
    GCODE  VARCHAR(10) NOT NULL,
    BCODE  VARCHAR(10) NOT NULL,
    CONSTRAINT PK_GROUPLIST PRIMARY KEY (GCODE, BCODE)
);

/* Departments a branch has. */
CREATE TABLE SISETUBUM (
    SCODE  VARCHAR(10) NOT NULL,
    BCODE  VARCHAR(10) NOT NULL,
    CONSTRAINT PK_SISETUBUM PRIMARY KEY (SCODE, BCODE)
);

/* Lines of the printed statement layouts A3, A4 and the financial statements. */
CREATE TABLE EXTERA3 (
    REC     INTEGER NOT NULL,
    KGROUP  VARCHAR(10),
    SUBREC  INTEGER DEFAULT 0,
    KNAME1  VARCHAR(100),                  /* the line's own caption, empty = the account's name */
    CONSTRAINT PK_EXTERA3 PRIMARY KEY (REC)
);

CREATE TABLE EXTERA4 (
    REC     INTEGER NOT NULL,
    KGROUP  VARCHAR(10),
    SUBREC  INTEGER DEFAULT 0,
    KNAME1  VARCHAR(100),
    CONSTRAINT PK_EXTERA4 PRIMARY KEY (REC)
);

CREATE TABLE EXTERKS (
    REC     INTEGER NOT NULL,
    KGROUP  VARCHAR(10),
    SUBREC  INTEGER DEFAULT 0,
    KNAME1  VARCHAR(100),
    CONSTRAINT PK_EXTERKS PRIMARY KEY (REC)
);

/* Accounts. KCODE is the internal code, USERCODE the code the operator sees (one to one).
   GROUPM0 is the classification ("4000" up to "8000" profit and loss), GROUPM1 and GROUPM2
   the statement groups; GROUPR1, GROUPR2 and GROUPM3 the medical statement groups. No other
   master joined with it carries GROUPM1 or GROUPM2: statements name them unqualified. */
CREATE TABLE KAMOKUMST (
    KCODE       VARCHAR(10) NOT NULL,
    USERCODE    VARCHAR(10),
    REC         INTEGER,
    GROUPM0     VARCHAR(10),
    GROUPM1     VARCHAR(10),
    GROUPM2     VARCHAR(10),
    GROUPM3     VARCHAR(10),
    GROUPR1     VARCHAR(10),
    GROUPR2     VARCHAR(10),
    KNAME       VARCHAR(100),
    KKANA       VARCHAR(100),
    USE         INTEGER DEFAULT 0,          /* > 0 in use; medical data: business-kind bits */
    HOJOSW      VARCHAR(2),                 /* "○" = sub-accounts in use */
    DAC         INTEGER DEFAULT 1,          /* balance kind 1 to 4 */
    BLDAC       INTEGER DEFAULT 1,
    DELFLG      INTEGER DEFAULT 0,
    TAX_LCODE   INTEGER,                    /* tax code of the debit side */
    TAX_RCODE   INTEGER,                    /* tax code of the credit side */
    FUN_LCODE   INTEGER DEFAULT 0,          /* fund code of the debit side */
    FUN_RCODE   INTEGER DEFAULT 0,
    BPFLG       VARCHAR(1),                 /* 'B' balance sheet, 'P' profit and loss */
    KEIHKUBU    VARCHAR(10),
    EXT1_A4     INTEGER,                    /* REC of the account's EXTERA4 line */
    EXT1_A3     INTEGER,                    /* REC of the account's EXTERA3 line */
    EXT1_KS     INTEGER,                    /* REC of the account's EXTERKS line */
    ZEIRITUKBN  INTEGER DEFAULT 0,          /* tax-rate kind (data version 11.1.0 and later) */
    OPCODE      INTEGER,
    RTIME       TIMESTAMP,                  /* time of the last change */
    XSTR        VARCHAR(4000),
    CONSTRAINT PK_KAMOKUMST PRIMARY KEY (KCODE)
);

/* Sub-accounts; every account has the row of its own part with HCODE " ". The partner
   details (closing day, payment site, limit, ratios, bank and loan data) have no type the program
   fixes: day counts and switches are integers, amounts and ratios NUMERIC(18,4), the rest text. */
CREATE TABLE HOJOMST (
    KCODE       VARCHAR(10) NOT NULL,
    HCODE       VARCHAR(10) NOT NULL,
    HNAME       VARCHAR(100),
    HKANA       VARCHAR(100),
    REC         INTEGER,
    TAX_LCODE   INTEGER,
    TAX_RCODE   INTEGER,
    TAX_NUM     INTEGER,
    BPFLG       VARCHAR(1),
    XSTR        VARCHAR(4000),
    RTIME       TIMESTAMP,
    OPCODE      INTEGER,
    SIME        INTEGER,
    SAITO       INTEGER,
    CODATE      INTEGER,
    GENDO       NUMERIC(18,4),
    WARIAISW    INTEGER,
    WARI1       NUMERIC(18,4),
    WARI2       NUMERIC(18,4),
    WARI3       NUMERIC(18,4),
    TEGATA      INTEGER,
    YOKKMK      VARCHAR(10),
    YOKHOJ      VARCHAR(10),
    ADDRESS     VARCHAR(200),
    KOUZA       VARCHAR(40),
    BANK        VARCHAR(100),
    SITEN       VARCHAR(100),
    KANKEI      VARCHAR(100),
    TORIHIK     VARCHAR(100),
    RIRITU      NUMERIC(18,4),
    RIYUU       VARCHAR(200),
    TANPO       VARCHAR(200),
    YOUTO       VARCHAR(200),
    FURIKOMI    VARCHAR(100),
    KARINAME    VARCHAR(100),
    KARIDADD    VARCHAR(200),
    ZEIRITUKBN  INTEGER DEFAULT 0,
    CONSTRAINT PK_HOJOMST PRIMARY KEY (KCODE, HCODE)
);

/* Branch permissions of operators (full operator number): the default branch (an operator
   may have several rows; the last one counts) and one row per permitted branch. */
CREATE TABLE OPDEFSISETU (
    OPCODE  INTEGER NOT NULL,
    SCODE   VARCHAR(10)
);

CREATE TABLE OPLICENSE (
    OPCODE  INTEGER NOT NULL,
    SCODE   VARCHAR(10) NOT NULL,
    CONSTRAINT PK_OPLICENSE PRIMARY KEY (OPCODE, SCODE)
);

/* Individual-cost codes: the number, its zero-padded text and name, and their opening balances
   per account. */
CREATE TABLE KOBETU (
    KOBETUCODE     INTEGER NOT NULL,
    KOBETUCODESTR  VARCHAR(10),
    KOBETUNAME     VARCHAR(100),
    KURIKOSIKUBUN  INTEGER DEFAULT 0,
    CONSTRAINT PK_KOBETU PRIMARY KEY (KOBETUCODE)
);

CREATE TABLE KOBETU_KAMOKU (
    KOBETUCODE  INTEGER NOT NULL,
    KCODE       VARCHAR(10) NOT NULL,
    KAISIZAN    NUMERIC(18,4) DEFAULT 0,
    CONSTRAINT PK_KOBETU_KAMOKU PRIMARY KEY (KOBETUCODE, KCODE)
);

CREATE TABLE KOBETU_GROUP (
    GROUPCODE  VARCHAR(10) NOT NULL,
    CONSTRAINT PK_KOBETU_GROUP PRIMARY KEY (GROUPCODE)
);

CREATE TABLE KOBETU_GROUPLIST (
    GROUPCODE   VARCHAR(10),
    KOBETUCODE  INTEGER
);
