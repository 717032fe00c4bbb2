/* Data-set database: balances. Amounts are NUMERIC(18,4) (the currency of the program);
   allocation ratios are percentages with the same type (100 = 100 %). Periods are the
   sixteen periods of the year (three months and a closing period, four times). */

/* Opening balances and allocation ratios: one row per branch, account, sub-account
   (" " = the account's own part) and department (" " = none). */
CREATE TABLE KAMOKU_SZ (
    SCODE            VARCHAR(10) NOT NULL,
    KCODE            VARCHAR(10) NOT NULL,
    HCODE            VARCHAR(10) NOT NULL,
    BCODE            VARCHAR(10) NOT NULL,
    KAISIZAN         NUMERIC(18,4) DEFAULT 0,
    HAIBUN01         NUMERIC(18,4) DEFAULT 0,
    HAIBUN02         NUMERIC(18,4) DEFAULT 0,
    HAIBUN03         NUMERIC(18,4) DEFAULT 0,
    HAIBUN04         NUMERIC(18,4) DEFAULT 0,
    HAIBUN05         NUMERIC(18,4) DEFAULT 0,
    HAIBUN06         NUMERIC(18,4) DEFAULT 0,
    HAIBUN07         NUMERIC(18,4) DEFAULT 0,
    HAIBUN08         NUMERIC(18,4) DEFAULT 0,
    HAIBUN09         NUMERIC(18,4) DEFAULT 0,
    HAIBUN10         NUMERIC(18,4) DEFAULT 0,
    HAIBUN11         NUMERIC(18,4) DEFAULT 0,
    HAIBUN12         NUMERIC(18,4) DEFAULT 0,
    HAIBUN13         NUMERIC(18,4) DEFAULT 0,
    HAIBUN14         NUMERIC(18,4) DEFAULT 0,
    HAIBUN15         NUMERIC(18,4) DEFAULT 0,
    HAIBUN16         NUMERIC(18,4) DEFAULT 0,
    KAKOZAN          NUMERIC(18,4) DEFAULT 0,
    KISHU_KOMI       NUMERIC(18,4) DEFAULT 0,
    KISHU_NUKI       NUMERIC(18,4) DEFAULT 0,
    CONSTRAINT PK_KAMOKU_SZ PRIMARY KEY (SCODE, KCODE, HCODE, BCODE)
);

CREATE INDEX IDX_KAMOKU_SZ_A01 ON KAMOKU_SZ (KCODE, HCODE);
CREATE INDEX IDX_KAMOKU_SZ_A02 ON KAMOKU_SZ (BCODE, SCODE);

/* Monthly sums and budgets: one row per KAMOKU_SZ row and period MNUM 1 to 16. The sums are
   kept by the journal triggers; IKKATSU is the part subtracted from the sums without tax
   when amounts exclude tax; RW_JISSEKI replaces the actual figure when RW_JISSEKI_KBN is 1. */
CREATE TABLE KAMOKU_MS (
    SCODE            VARCHAR(10) NOT NULL,
    KCODE            VARCHAR(10) NOT NULL,
    HCODE            VARCHAR(10) NOT NULL,
    BCODE            VARCHAR(10) NOT NULL,
    MNUM             INTEGER NOT NULL,
    BYOSAN           NUMERIC(18,4) DEFAULT 0,
    BYOSAN2          NUMERIC(18,4) DEFAULT 0,
    BYOSAN3          NUMERIC(18,4) DEFAULT 0,
    BYOSOKU          NUMERIC(18,4) DEFAULT 0,
    RYOSAN           NUMERIC(18,4) DEFAULT 0,
    KAR_NUK          NUMERIC(18,4) DEFAULT 0,
    KAR_TAX          NUMERIC(18,4) DEFAULT 0,
    KAR_IKKATSU      NUMERIC(18,4) DEFAULT 0,
    KAS_NUK          NUMERIC(18,4) DEFAULT 0,
    KAS_TAX          NUMERIC(18,4) DEFAULT 0,
    KAS_IKKATSU      NUMERIC(18,4) DEFAULT 0,
    RW_JISSEKI       NUMERIC(18,4) DEFAULT 0,
    RW_JISSEKI_KBN   INTEGER DEFAULT 0,
    CONSTRAINT PK_KAMOKU_MS PRIMARY KEY (SCODE, KCODE, HCODE, BCODE, MNUM)
);

CREATE INDEX IDX_KAMOKU_MS_A01 ON KAMOKU_MS (KCODE, MNUM);
CREATE INDEX IDX_KAMOKU_MS_A02 ON KAMOKU_MS (BCODE, SCODE);

/* Consumption-tax sums per branch, department, kind (1 received tax, 2 paid tax) and period;
   they belong to the suspense tax accounts. */
CREATE TABLE KAMOKU_TAX (
    SCODE            VARCHAR(10) NOT NULL,
    BCODE            VARCHAR(10) NOT NULL,
    KKUBUN           INTEGER NOT NULL,
    MNUM             INTEGER NOT NULL,
    KAR              NUMERIC(18,4) DEFAULT 0,
    KAS              NUMERIC(18,4) DEFAULT 0,
    CONSTRAINT PK_KAMOKU_TAX PRIMARY KEY (SCODE, BCODE, KKUBUN, MNUM)
);

/* Past balances: one row per year back (NENDO 0 the current year's periods before entries
   start, 1 the previous year, 2 the year before), branch, account, sub-account and
   department. KOMIZAN_n and NUKIZAN_n are the net movements of period n with and without
   tax; HAIBUN_n the allocation percentages, read from the sub-account " " row. An update that
   sets TRIGGER_SWITCH to 1 refreshes KAMOKU_SZ.KAKOZAN (trigger KAKOZAN_AFTER_UPDATE). */
CREATE TABLE KAKOZAN (
    NENDO            INTEGER NOT NULL,
    SCODE            VARCHAR(10) NOT NULL,
    KCODE            VARCHAR(10) NOT NULL,
    HCODE            VARCHAR(10) NOT NULL,
    BCODE            VARCHAR(10) NOT NULL,
    KISHU            NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_1        NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_2        NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_3        NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_4        NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_5        NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_6        NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_7        NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_8        NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_9        NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_10       NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_11       NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_12       NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_13       NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_14       NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_15       NUMERIC(18,4) DEFAULT 0,
    KOMIZAN_16       NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_1        NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_2        NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_3        NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_4        NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_5        NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_6        NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_7        NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_8        NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_9        NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_10       NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_11       NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_12       NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_13       NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_14       NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_15       NUMERIC(18,4) DEFAULT 0,
    NUKIZAN_16       NUMERIC(18,4) DEFAULT 0,
    IKKATSU_1        NUMERIC(18,4) DEFAULT 0,
    IKKATSU_2        NUMERIC(18,4) DEFAULT 0,
    IKKATSU_3        NUMERIC(18,4) DEFAULT 0,
    IKKATSU_4        NUMERIC(18,4) DEFAULT 0,
    IKKATSU_5        NUMERIC(18,4) DEFAULT 0,
    IKKATSU_6        NUMERIC(18,4) DEFAULT 0,
    IKKATSU_7        NUMERIC(18,4) DEFAULT 0,
    IKKATSU_8        NUMERIC(18,4) DEFAULT 0,
    IKKATSU_9        NUMERIC(18,4) DEFAULT 0,
    IKKATSU_10       NUMERIC(18,4) DEFAULT 0,
    IKKATSU_11       NUMERIC(18,4) DEFAULT 0,
    IKKATSU_12       NUMERIC(18,4) DEFAULT 0,
    IKKATSU_13       NUMERIC(18,4) DEFAULT 0,
    IKKATSU_14       NUMERIC(18,4) DEFAULT 0,
    IKKATSU_15       NUMERIC(18,4) DEFAULT 0,
    IKKATSU_16       NUMERIC(18,4) DEFAULT 0,
    HAIBUN_1         NUMERIC(18,4) DEFAULT 0,
    HAIBUN_2         NUMERIC(18,4) DEFAULT 0,
    HAIBUN_3         NUMERIC(18,4) DEFAULT 0,
    HAIBUN_4         NUMERIC(18,4) DEFAULT 0,
    HAIBUN_5         NUMERIC(18,4) DEFAULT 0,
    HAIBUN_6         NUMERIC(18,4) DEFAULT 0,
    HAIBUN_7         NUMERIC(18,4) DEFAULT 0,
    HAIBUN_8         NUMERIC(18,4) DEFAULT 0,
    HAIBUN_9         NUMERIC(18,4) DEFAULT 0,
    HAIBUN_10        NUMERIC(18,4) DEFAULT 0,
    HAIBUN_11        NUMERIC(18,4) DEFAULT 0,
    HAIBUN_12        NUMERIC(18,4) DEFAULT 0,
    HAIBUN_13        NUMERIC(18,4) DEFAULT 0,
    HAIBUN_14        NUMERIC(18,4) DEFAULT 0,
    HAIBUN_15        NUMERIC(18,4) DEFAULT 0,
    HAIBUN_16        NUMERIC(18,4) DEFAULT 0,
    TRIGGER_SWITCH   INTEGER DEFAULT 0,
    CONSTRAINT PK_KAKOZAN PRIMARY KEY (NENDO, SCODE, KCODE, HCODE, BCODE)
);

CREATE INDEX IDX_KAKOZAN_A01 ON KAKOZAN (KCODE, HCODE, NENDO);
CREATE INDEX IDX_KAKOZAN_A02 ON KAKOZAN (BCODE, SCODE);
