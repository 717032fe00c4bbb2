/* Data-set database: the fixed-asset register and the tables that hang on it. Amounts are
   NUMERIC(18,4); the depreciation rate is a floating-point value. */

/* One row per asset. The export reads every column below (KS.* joined with the account's
   name), ordered by KANRI and REC. */
CREATE TABLE KS_SISAN (
    REC                        INTEGER NOT NULL,  /* record number (KSSISAN_GEN) */
    SCODE                      VARCHAR(10),       /* branch */
    KCODE                      VARCHAR(10) NOT NULL, /* account, joins KAMOKUMST.KCODE */
    HCODE                      VARCHAR(10),
    SIHAKCODE                  VARCHAR(10),       /* account and sub-account of the payment */
    SIHAHCODE                  VARCHAR(10),
    SYUNYUKCODE                VARCHAR(10),       /* account and sub-account of the income */
    SYUNYUHCODE                VARCHAR(10),
    KANRI                      INTEGER DEFAULT 0, /* management number, the first sort key; no type
                                                     is given: a number, so that 2 sorts before 10 */
    GSHOUHOU                   INTEGER,           /* 1 straight-line, 2 declining-balance, 3 equal
                                                     amortisation, 4 lump-sum, 5 small-amount, 6 lease */
    MEISYOU                    VARCHAR(100),      /* the asset's name */
    SYUTODATE                  DATE,              /* acquisition date; null = not set */
    SYOUKIKANSTR               INTEGER,           /* first month of depreciation in the year */
    SYOUKIKANEND               INTEGER,           /* last month of depreciation in the year */
    TAIYOUYY                   INTEGER,           /* useful life in years, 0 to 100 */
    SYUTOKIN                   NUMERIC(18,4) DEFAULT 0, /* acquisition cost */
    MATUMISYOUKIN              NUMERIC(18,4) DEFAULT 0, /* book value at the end of the year */
    SYOUKINKEI                 NUMERIC(18,4) DEFAULT 0, /* depreciation of the year */
    KISOKIN                    NUMERIC(18,4) DEFAULT 0, /* depreciation base */
    SYOURITU                   DOUBLE PRECISION DEFAULT 0, /* depreciation rate */
    FUTUSYOUKIN                NUMERIC(18,4) DEFAULT 0, /* ordinary depreciation */
    WARISYOUKIN                NUMERIC(18,4) DEFAULT 0, /* additional depreciation */
    TEIRITU250                 INTEGER DEFAULT 0, /* 1 = the 250 % declining-balance rules */
    TEIRITU200                 INTEGER DEFAULT 0, /* 1 = the 200 % declining-balance rules */
    SYUTOKUKAGAKUCHOSEI        NUMERIC(18,4) DEFAULT 0, /* adjusted acquisition cost */
    KAITEISYUTOKUKAGAKU        NUMERIC(18,4) DEFAULT 0, /* revised acquisition cost */
    ISINPKAITEISYUTOKUKAGAKU   INTEGER DEFAULT 0, /* 1 = the revised cost was entered by hand */
    KAITEISYUTOKUKAGAKU_INPUT  NUMERIC(18,4) DEFAULT 0, /* the revised cost entered by hand */
    ZANKAHOSYOUGAKU            NUMERIC(18,4) DEFAULT 0, /* residual-value guarantee (lease) */
    CONSTRAINT PK_KS_SISAN PRIMARY KEY (REC)
);

CREATE GENERATOR KSSISAN_GEN;

/* Ledger rows of an asset. */
CREATE TABLE KS_DAICHO (
    REC  INTEGER NOT NULL                          /* the asset's REC */
);

/* Department shares of an asset. */
CREATE TABLE KS_BUMONHB (
    KS_REC  INTEGER NOT NULL,                      /* the asset's REC */
    SCODE   VARCHAR(10),
    BCODE   VARCHAR(10)
);

/* Journal settings of the register, per branch and account, and their initial values. */
CREATE TABLE KS_SETSWK (
    SCODE             VARCHAR(10),
    KCODE             VARCHAR(10),
    BAIEKIKCODE       VARCHAR(10),
    BAIEKIHCODE       VARCHAR(10),
    BAISONKCODE       VARCHAR(10),
    BAISONHCODE       VARCHAR(10),
    JIGYOUNUSI_KCODE  VARCHAR(10),
    JIGYOUNUSI_HCODE  VARCHAR(10),
    JYOSONKCODE       VARCHAR(10),
    JYOSONHCODE       VARCHAR(10),
    RUIKEIKCODE       VARCHAR(10),
    RUIKEIHCODE       VARCHAR(10),
    SYOKYAKU1_KCODE   VARCHAR(10),
    SYOKYAKU1_HCODE   VARCHAR(10),
    SYOKYAKU2_KCODE   VARCHAR(10),
    SYOKYAKU2_HCODE   VARCHAR(10)
);

CREATE TABLE KS_SETSWK_INIT (
    KCODE             VARCHAR(10),
    BAIEKIKCODE       VARCHAR(10),
    BAISONKCODE       VARCHAR(10),
    JIGYOUNUSI_KCODE  VARCHAR(10),
    JYOSONKCODE       VARCHAR(10),
    RUIKEIKCODE       VARCHAR(10),
    SYOKYAKU1_KCODE   VARCHAR(10),
    SYOKYAKU2_KCODE   VARCHAR(10)
);

/* Journals transferred from the register, per branch. */
CREATE TABLE KS_TRANSSWK (
    SCODE  VARCHAR(10)
);
