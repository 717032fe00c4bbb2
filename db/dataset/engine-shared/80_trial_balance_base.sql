/* Data-set database, both engine sets: the trial-balance work of the ledger that the
   procedure sets of the general and the medical engine share (standard layout, A4, A3 and
   financial-statement layouts, by branch or facility, branch or facility group, business
   division and department, with the common department "00" shared out by the allocation
   ratios). Each set's public procedures call these with their own signatures; each returns
   what the engine's direct computation from the balance tables gives for the same scope:
   KAMOKU_SZ openings, KAMOKU_MS period sums by tax kind (0 including tax, 1 excluding it),
   the consumption-tax sums of the two suspense tax accounts when amounts exclude tax, and
   allocation weighted exactly (F_HAIBUN_WEIGHT). Filters: FS a branch, FG a branch group
   (no member: nothing) or, written "#" and the division, the facilities of one business
   division (SISETUMST.DH_JIGYOU; none: nothing), FB a department; blank means no
   restriction. */

CREATE OR ALTER EXCEPTION E_SISANHYO 'Trial balance: invalid argument';

/* SISANHYO_BRANCHES: the branches of the branch group a reading names. The group list, the
   carry-forward tax kind and the past balances are read through dynamic statements, so that
   the procedures pin none of their columns (data sets of older releases lack some of them,
   and the data set's own checks drop and restore them).
   Work rows of the standard layout: the sums of the accounts by sub-account (HCODE) and
   period (MNUM 0: the opening; MNUM -1 with HM 1 marks a sub-account of the master); cleared at the start of
   every reading and at the end of the transaction. Created only when missing, so that the
   set can be installed again on a data set that has it. */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SISANHYO_WORK')) THEN
    BEGIN
        EXECUTE STATEMENT 'CREATE GLOBAL TEMPORARY TABLE SISANHYO_WORK (KCODE VARCHAR(10), HCODE VARCHAR(10), '
                       || 'MNUM INTEGER, KAR NUMERIC(18,4), KAS NUMERIC(18,4), HM INTEGER) ON COMMIT DELETE ROWS';
        EXECUTE STATEMENT 'CREATE INDEX IDX_SISANHYO_WORK ON SISANHYO_WORK (KCODE, HCODE)';
    END
    IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SISANHYO_BRANCHES')) THEN
        EXECUTE STATEMENT 'CREATE GLOBAL TEMPORARY TABLE SISANHYO_BRANCHES (SCODE VARCHAR(10)) ON COMMIT DELETE ROWS';
END^
SET TERM ; ^
COMMIT;

SET TERM ^ ;

/* The one weighting of the engine: AMOUNT times RATIO (HAIBUNnn * 0.01, a fraction with six
   decimals) exactly, kept to four decimals half to even, then truncated toward zero to
   whole units. Integer arithmetic throughout, so no intermediate type can overflow for an
   amount below 10^14. */
CREATE OR ALTER FUNCTION F_HAIBUN_WEIGHT (AMOUNT NUMERIC(18,4), RATIO NUMERIC(18,6))
RETURNS NUMERIC(18,4)
DETERMINISTIC
AS
    DECLARE VARIABLE A BIGINT;
    DECLARE VARIABLE R BIGINT;
    DECLARE VARIABLE S INTEGER = 1;
    DECLARE VARIABLE P0 BIGINT;
    DECLARE VARIABLE Q BIGINT;
    DECLARE VARIABLE REMAINDER BIGINT;
BEGIN
    IF (AMOUNT IS NULL OR RATIO IS NULL) THEN
        RETURN 0;
    A = CAST(AMOUNT * 10000 AS BIGINT);
    R = CAST(RATIO * 1000000 AS BIGINT);
    IF (A < 0) THEN
    BEGIN
        S = -S;
        A = -A;
    END
    IF (R < 0) THEN
    BEGIN
        S = -S;
        R = -R;
    END
    /* A * R / 10^6 without forming A * R: A = A1 * 10^6 + A0. */
    P0 = MOD(A, 1000000) * R;
    Q = (A / 1000000) * R + P0 / 1000000;
    REMAINDER = MOD(P0, 1000000);
    IF (REMAINDER * 2 > 1000000 OR (REMAINDER * 2 = 1000000 AND MOD(Q, 2) = 1)) THEN
        Q = Q + 1;
    RETURN S * (Q / 10000);
END^

/* The tax kind of the previous year for the financial statements: ZENTAX 1 keeps TAX,
   any other value takes the data set's carry-forward tax kind. */
CREATE OR ALTER FUNCTION F_SISANHYO_ZENKI_TAX (TAX INTEGER, ZENTAX INTEGER)
RETURNS INTEGER
AS
    DECLARE VARIABLE T INTEGER;
BEGIN
    IF (ZENTAX >= 1) THEN
        T = TAX;
    ELSE
        EXECUTE STATEMENT 'SELECT KURIKOSI1 FROM ACCDEF1 WHERE REC = 1' INTO :T;
    IF (T IS DISTINCT FROM 0 AND T IS DISTINCT FROM 1) THEN
        EXCEPTION E_SISANHYO 'Trial balance: the previous year''s tax kind ' || COALESCE(CAST(T AS VARCHAR(12)), 'NULL') || ' is neither 0 nor 1';
    RETURN T;
END^

/* The amounts of one account (HOJO 0) or one of its sub-accounts (HOJO 1, HCODE) as rows
   to be summed per MNUM: MNUM 0 carries the opening in KAR, 1 to 16 the debit and credit
   sums of the period. HOJO 2: only the account's consumption-tax sums. With allocation the
   ratios are those of the scope's first ratio record: SPX_SISANHYO_SUMS calls this for one
   branch at a time. */
CREATE OR ALTER PROCEDURE SPX_SISANHYO_SUMS_ONE (
    TAX INTEGER, HAIBUN INTEGER, FS VARCHAR(10), FG VARCHAR(10), FB VARCHAR(10),
    KCODE VARCHAR(10), HCODE VARCHAR(10), HOJO INTEGER)
RETURNS (MNUM INTEGER, KAR NUMERIC(18,4), KAS NUMERIC(18,4))
AS
    DECLARE VARIABLE R01 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R02 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R03 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R04 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R05 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R06 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R07 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R08 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R09 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R10 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R11 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R12 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R13 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R14 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R15 NUMERIC(18,6) = 0;
    DECLARE VARIABLE R16 NUMERIC(18,6) = 0;
    DECLARE VARIABLE OWN NUMERIC(18,4) = 0;
    DECLARE VARIABLE BASE NUMERIC(18,4) = 0;
    DECLARE VARIABLE START_MONTH INTEGER;
    DECLARE VARIABLE BUMON_KANRI INTEGER;
    DECLARE VARIABLE RK NUMERIC(18,6) = 0;
    DECLARE VARIABLE TAX_KIND INTEGER = 0;
    DECLARE VARIABLE COMMON INTEGER;
    DECLARE VARIABLE D NUMERIC(18,4);
    DECLARE VARIABLE C NUMERIC(18,4);
BEGIN
    IF (TAX IS DISTINCT FROM 0 AND TAX IS DISTINCT FROM 1) THEN
        EXCEPTION E_SISANHYO 'Trial balance: tax kind ' || COALESCE(CAST(TAX AS VARCHAR(12)), 'NULL') || ' is neither 0 nor 1';
    SELECT KAISINO, BUMON FROM ACCDEF1 WHERE REC = 1 INTO :START_MONTH, :BUMON_KANRI;
    COMMON = IIF(HAIBUN = 1 AND FB = '00', 1, 0);

    /* The account's allocation ratios: its own part's row. */
    IF (HAIBUN = 1) THEN
        SELECT FIRST 1 HAIBUN01 * 0.01, HAIBUN02 * 0.01, HAIBUN03 * 0.01, HAIBUN04 * 0.01, HAIBUN05 * 0.01, HAIBUN06 * 0.01, HAIBUN07 * 0.01, HAIBUN08 * 0.01, HAIBUN09 * 0.01, HAIBUN10 * 0.01, HAIBUN11 * 0.01, HAIBUN12 * 0.01, HAIBUN13 * 0.01, HAIBUN14 * 0.01, HAIBUN15 * 0.01, HAIBUN16 * 0.01
        FROM KAMOKU_SZ
        WHERE KCODE = :KCODE AND HCODE = ' '
          AND (COALESCE(TRIM(:FS), '') = '' OR SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR BCODE = :FB)
        INTO :R01, :R02, :R03, :R04, :R05, :R06, :R07, :R08, :R09, :R10, :R11, :R12, :R13, :R14, :R15, :R16;

    IF (HOJO < 2) THEN
    BEGIN
    /* The opening. */
    IF (HOJO = 0) THEN
        SELECT SUM(IIF(:TAX = 0, KISHU_KOMI, KISHU_NUKI)) FROM KAMOKU_SZ
        WHERE KCODE = :KCODE
          AND (COALESCE(TRIM(:FS), '') = '' OR SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR BCODE = :FB)
        INTO :OWN;
    ELSE
        SELECT SUM(IIF(:TAX = 0, KISHU_KOMI, KISHU_NUKI)) FROM KAMOKU_SZ
        WHERE KCODE = :KCODE AND HCODE = :HCODE
          AND (COALESCE(TRIM(:FS), '') = '' OR SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR BCODE = :FB)
        INTO :OWN;
    OWN = COALESCE(OWN, 0);
    IF (HAIBUN = 1) THEN
    BEGIN
        IF (START_MONTH IS NULL OR START_MONTH < 1 OR START_MONTH > 16) THEN
            EXCEPTION E_SISANHYO 'Trial balance: start month ' || COALESCE(CAST(START_MONTH AS VARCHAR(12)), 'NULL') || ' outside 1..16';
        /* The opening share uses ratio number KAISINO: the start month as the index. */
        RK = DECODE(START_MONTH, 1, R01, 2, R02, 3, R03, 4, R04, 5, R05, 6, R06, 7, R07, 8, R08, 9, R09, 10, R10, 11, R11, 12, R12, 13, R13, 14, R14, 15, R15, 16, R16);
        IF (HOJO = 0) THEN
        BEGIN
            IF (START_MONTH > 1 OR (START_MONTH = 1 AND BUMON_KANRI = 2)) THEN
            BEGIN
                IF (COMMON = 1) THEN
                BEGIN
                    BASE = OWN;
                    OWN = 0;
                END
                ELSE
                    SELECT SUM(IIF(:TAX = 0, KISHU_KOMI, KISHU_NUKI)) FROM KAMOKU_SZ
                    WHERE BCODE = '00' AND KCODE = :KCODE
                      AND (COALESCE(TRIM(:FS), '') = '' OR SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
                    INTO :BASE;
                OWN = F_HAIBUN_WEIGHT(COALESCE(BASE, 0), RK) + OWN;
            END
        END
        ELSE IF (COMMON = 1) THEN
            OWN = F_HAIBUN_WEIGHT(OWN, RK);
        ELSE
        BEGIN
            SELECT SUM(IIF(:TAX = 0, KISHU_KOMI, KISHU_NUKI)) FROM KAMOKU_SZ
            WHERE BCODE = '00' AND KCODE = :KCODE AND HCODE = :HCODE
              AND (COALESCE(TRIM(:FS), '') = '' OR SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
            INTO :BASE;
            OWN = OWN + F_HAIBUN_WEIGHT(COALESCE(BASE, 0), RK);
        END
    END
    MNUM = 0;
    KAR = OWN;
    KAS = 0;
    SUSPEND;

    /* The period sums of the scope (the common department's own sums weighted). */
    FOR SELECT MS.MNUM,
               SUM(IIF(:TAX = 0, MS.KAR_NUK + MS.KAR_TAX, MS.KAR_NUK - MS.KAR_IKKATSU)),
               SUM(IIF(:TAX = 0, MS.KAS_NUK + MS.KAS_TAX, MS.KAS_NUK - MS.KAS_IKKATSU))
        FROM KAMOKU_MS MS
        WHERE MS.KCODE = :KCODE AND (:HOJO = 0 OR MS.HCODE = :HCODE)
          AND (COALESCE(TRIM(:FS), '') = '' OR MS.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR MS.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR MS.BCODE = :FB)
        GROUP BY MS.MNUM
        INTO :MNUM, :D, :C
    DO
    BEGIN
        IF (MNUM < 1 OR MNUM > 16) THEN
            EXCEPTION E_SISANHYO 'Trial balance: period ' || MNUM || ' of account ' || KCODE || ' outside 1..16';
        IF (COMMON = 1) THEN
        BEGIN
            RK = DECODE(MNUM, 1, R01, 2, R02, 3, R03, 4, R04, 5, R05, 6, R06, 7, R07, 8, R08, 9, R09, 10, R10, 11, R11, 12, R12, 13, R13, 14, R14, 15, R15, 16, R16);
            D = F_HAIBUN_WEIGHT(D, RK);
            C = F_HAIBUN_WEIGHT(C, RK);
        END
        KAR = D;
        KAS = C;
        SUSPEND;
    END

    /* The common department's share of another department. */
    IF (HAIBUN = 1 AND COMMON = 0) THEN
        FOR SELECT MS.MNUM,
                   SUM(IIF(:TAX = 0, MS.KAR_NUK + MS.KAR_TAX, MS.KAR_NUK - MS.KAR_IKKATSU)),
                   SUM(IIF(:TAX = 0, MS.KAS_NUK + MS.KAS_TAX, MS.KAS_NUK - MS.KAS_IKKATSU))
            FROM KAMOKU_MS MS
            WHERE MS.BCODE = '00' AND MS.KCODE = :KCODE AND (:HOJO = 0 OR MS.HCODE = :HCODE)
              AND (COALESCE(TRIM(:FS), '') = '' OR MS.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR MS.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
            GROUP BY MS.MNUM
            INTO :MNUM, :D, :C
        DO
        BEGIN
            IF (MNUM < 1 OR MNUM > 16) THEN
                EXCEPTION E_SISANHYO 'Trial balance: period ' || MNUM || ' of account ' || KCODE || ' outside 1..16';
            RK = DECODE(MNUM, 1, R01, 2, R02, 3, R03, 4, R04, 5, R05, 6, R06, 7, R07, 8, R08, 9, R09, 10, R10, 11, R11, 12, R12, 13, R13, 14, R14, 15, R15, 16, R16);
            KAR = F_HAIBUN_WEIGHT(D, RK);
            KAS = F_HAIBUN_WEIGHT(C, RK);
            SUSPEND;
        END
    END

    /* Consumption-tax sums of the suspense tax accounts when amounts exclude tax. */
    IF (HOJO IN (0, 2) AND TAX = 1) THEN
    BEGIN
        IF (EXISTS (SELECT 1 FROM ACCDEF2 A WHERE A.KNAME = '仮受消費税' AND A.KCODE = :KCODE)) THEN
            TAX_KIND = 1;
        ELSE IF (EXISTS (SELECT 1 FROM ACCDEF2 A WHERE A.KNAME = '仮払消費税' AND A.KCODE = :KCODE)) THEN
            TAX_KIND = 2;
    END
    IF (TAX_KIND > 0) THEN
    BEGIN
        IF (HAIBUN = 1) THEN
            FOR SELECT T.MNUM, SUM(T.KAR), SUM(T.KAS) FROM KAMOKU_TAX T
                WHERE T.KKUBUN = :TAX_KIND AND T.BCODE = '00'
                  AND (COALESCE(TRIM(:FS), '') = '' OR T.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR T.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
                GROUP BY T.MNUM
                INTO :MNUM, :D, :C
            DO
            BEGIN
                IF (MNUM < 1 OR MNUM > 16) THEN
                    EXCEPTION E_SISANHYO 'Trial balance: tax period ' || MNUM || ' outside 1..16';
                RK = DECODE(MNUM, 1, R01, 2, R02, 3, R03, 4, R04, 5, R05, 6, R06, 7, R07, 8, R08, 9, R09, 10, R10, 11, R11, 12, R12, 13, R13, 14, R14, 15, R15, 16, R16);
                KAR = F_HAIBUN_WEIGHT(D, RK);
                KAS = F_HAIBUN_WEIGHT(C, RK);
                SUSPEND;
            END
        IF (COMMON = 0) THEN
            FOR SELECT T.MNUM, SUM(T.KAR), SUM(T.KAS) FROM KAMOKU_TAX T
                WHERE T.KKUBUN = :TAX_KIND
                  AND (COALESCE(TRIM(:FS), '') = '' OR T.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR T.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR T.BCODE = :FB)
                GROUP BY T.MNUM
                INTO :MNUM, :D, :C
            DO
            BEGIN
                IF (MNUM < 1 OR MNUM > 16) THEN
                    EXCEPTION E_SISANHYO 'Trial balance: tax period ' || MNUM || ' outside 1..16';
                KAR = F_HAIBUN_WEIGHT(D, 1);
                KAS = F_HAIBUN_WEIGHT(C, 1);
                SUSPEND;
            END
    END
END^

/* SPX_SISANHYO_SUMS_ONE for any scope. With allocation over several branches (FS blank: every
   branch, or those of the group FG) each branch's common department is shared out by that
   branch's own ratio record of the department, so the reading is the sum of the branches'
   readings, as the direct computation sums its passes per branch and department. */
CREATE OR ALTER PROCEDURE SPX_SISANHYO_SUMS (
    TAX INTEGER, HAIBUN INTEGER, FS VARCHAR(10), FG VARCHAR(10), FB VARCHAR(10),
    KCODE VARCHAR(10), HCODE VARCHAR(10), HOJO INTEGER)
RETURNS (MNUM INTEGER, KAR NUMERIC(18,4), KAS NUMERIC(18,4))
AS
    DECLARE VARIABLE SC VARCHAR(10);
BEGIN
    IF (TAX IS DISTINCT FROM 0 AND TAX IS DISTINCT FROM 1) THEN
        EXCEPTION E_SISANHYO 'Trial balance: tax kind ' || COALESCE(CAST(TAX AS VARCHAR(12)), 'NULL') || ' is neither 0 nor 1';
    IF (HAIBUN = 1 AND COALESCE(TRIM(FS), '') = '') THEN
        FOR SELECT DISTINCT Z.SCODE FROM KAMOKU_SZ Z
            WHERE Z.KCODE = :KCODE AND Z.SCODE <> ''
              AND (COALESCE(TRIM(:FG), '') = '' OR Z.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
            INTO :SC
        DO
            FOR SELECT T.MNUM, T.KAR, T.KAS FROM SPX_SISANHYO_SUMS_ONE(:TAX, 1, :SC, '', :FB, :KCODE, :HCODE, :HOJO) T
                INTO :MNUM, :KAR, :KAS
            DO
                SUSPEND;
    ELSE
        FOR SELECT T.MNUM, T.KAR, T.KAS FROM SPX_SISANHYO_SUMS_ONE(:TAX, :HAIBUN, :FS, :FG, :FB, :KCODE, :HCODE, :HOJO) T
            INTO :MNUM, :KAR, :KAS
        DO
            SUSPEND;
END^

/* The standard layout: one record per account that has balance rows of an existing branch,
   department, account and sub-account (under the branch filter), by GROUPM1 and USERCODE,
   group "9900" left out; HOJCNT sub-account records follow it (the account's own part " "
   first, named after the account, only when its figures are not all zero). */
CREATE OR ALTER PROCEDURE SPX_SISANHYO_ROWS (
    TAX INTEGER, HAIBUN INTEGER, FS VARCHAR(10), FG VARCHAR(10), FB VARCHAR(10))
RETURNS (
    GROUPM1 VARCHAR(10),
    GROUPM2 VARCHAR(10),
    USERCODE VARCHAR(10),
    KCODE VARCHAR(10),
    KNAME VARCHAR(100),
    BSPL VARCHAR(1),
    TAISHAKU INTEGER,
    HOJCNT INTEGER,
    HCODE VARCHAR(10),
    HNAME VARCHAR(100),
    KAISIZAN NUMERIC(18,4),
    KAR01 NUMERIC(18,4),
    KAR02 NUMERIC(18,4),
    KAR03 NUMERIC(18,4),
    KAR04 NUMERIC(18,4),
    KAR05 NUMERIC(18,4),
    KAR06 NUMERIC(18,4),
    KAR07 NUMERIC(18,4),
    KAR08 NUMERIC(18,4),
    KAR09 NUMERIC(18,4),
    KAR10 NUMERIC(18,4),
    KAR11 NUMERIC(18,4),
    KAR12 NUMERIC(18,4),
    KAR13 NUMERIC(18,4),
    KAR14 NUMERIC(18,4),
    KAR15 NUMERIC(18,4),
    KAR16 NUMERIC(18,4),
    KAS01 NUMERIC(18,4),
    KAS02 NUMERIC(18,4),
    KAS03 NUMERIC(18,4),
    KAS04 NUMERIC(18,4),
    KAS05 NUMERIC(18,4),
    KAS06 NUMERIC(18,4),
    KAS07 NUMERIC(18,4),
    KAS08 NUMERIC(18,4),
    KAS09 NUMERIC(18,4),
    KAS10 NUMERIC(18,4),
    KAS11 NUMERIC(18,4),
    KAS12 NUMERIC(18,4),
    KAS13 NUMERIC(18,4),
    KAS14 NUMERIC(18,4),
    KAS15 NUMERIC(18,4),
    KAS16 NUMERIC(18,4))
AS
    DECLARE VARIABLE N INTEGER;
    DECLARE VARIABLE CODE VARCHAR(10);
    DECLARE VARIABLE SUBNAME VARCHAR(100);
    DECLARE VARIABLE ACCOUNT_NAME VARCHAR(100);
    DECLARE VARIABLE TAX_RECEIVED VARCHAR(10);
    DECLARE VARIABLE TAX_PAID VARCHAR(10);
    DECLARE VARIABLE WHOLE INTEGER;
    DECLARE VARIABLE BRANCH VARCHAR(10);
BEGIN
    IF (TAX IS DISTINCT FROM 0 AND TAX IS DISTINCT FROM 1) THEN
        EXCEPTION E_SISANHYO 'Trial balance: tax kind ' || COALESCE(CAST(TAX AS VARCHAR(12)), 'NULL') || ' is neither 0 nor 1';
    DELETE FROM SISANHYO_WORK;
    DELETE FROM SISANHYO_BRANCHES;
    IF (FG STARTING WITH '#') THEN
        FOR EXECUTE STATEMENT ('SELECT SCODE FROM SISETUMST WHERE DH_JIGYOU = :J AND SCODE <> ''''')
            (J := CAST(SUBSTRING(FG FROM 2) AS INTEGER))
            INTO :BRANCH
        DO
            INSERT INTO SISANHYO_BRANCHES (SCODE) VALUES (:BRANCH);
    ELSE IF (COALESCE(TRIM(FG), '') <> '') THEN
        FOR EXECUTE STATEMENT ('SELECT SCODE FROM SISETUGROUPLIST WHERE GCODE = :G AND SCODE <> ''''') (G := FG)
            INTO :BRANCH
        DO
            INSERT INTO SISANHYO_BRANCHES (SCODE) VALUES (:BRANCH);
    WHOLE = IIF(COALESCE(TRIM(FS), '') = '' AND COALESCE(TRIM(FG), '') = '' AND COALESCE(TRIM(FB), '') = '', 1, 0);
    SELECT FIRST 1 KCODE FROM ACCDEF2 WHERE KNAME = '仮受消費税' INTO :TAX_RECEIVED;
    SELECT FIRST 1 KCODE FROM ACCDEF2 WHERE KNAME = '仮払消費税' INTO :TAX_PAID;
    FOR SELECT KM.GROUPM1, KM.GROUPM2, KM.KCODE, KM.USERCODE, KM.KNAME, KM.BPFLG, KM.DAC
        FROM KAMOKUMST KM
        WHERE EXISTS (SELECT 1 FROM KAMOKU_SZ MAIN
                      INNER JOIN SISETUMST SM ON (MAIN.SCODE = SM.SCODE)
                      INNER JOIN BUMONMST BM ON (MAIN.BCODE = BM.BCODE)
                      INNER JOIN HOJOMST HM ON (MAIN.KCODE = HM.KCODE AND MAIN.HCODE = HM.HCODE)
                      WHERE MAIN.KCODE = KM.KCODE
                        AND (COALESCE(TRIM(:FS), '') = '' OR MAIN.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR MAIN.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB)))
        ORDER BY KM.GROUPM1, KM.USERCODE
        INTO :GROUPM1, :GROUPM2, :KCODE, :USERCODE, :KNAME, :BSPL, :TAISHAKU
    DO
    BEGIN
        IF (GROUPM1 IS DISTINCT FROM '9900') THEN
        BEGIN
            ACCOUNT_NAME = KNAME;
            HCODE = NULL;
            HNAME = NULL;
            IF (HAIBUN = 1) THEN
                SELECT SUM(IIF(MNUM = 0, KAR, 0)),
                       SUM(IIF(MNUM = 1, KAR, 0)),
                       SUM(IIF(MNUM = 2, KAR, 0)),
                       SUM(IIF(MNUM = 3, KAR, 0)),
                       SUM(IIF(MNUM = 4, KAR, 0)),
                       SUM(IIF(MNUM = 5, KAR, 0)),
                       SUM(IIF(MNUM = 6, KAR, 0)),
                       SUM(IIF(MNUM = 7, KAR, 0)),
                       SUM(IIF(MNUM = 8, KAR, 0)),
                       SUM(IIF(MNUM = 9, KAR, 0)),
                       SUM(IIF(MNUM = 10, KAR, 0)),
                       SUM(IIF(MNUM = 11, KAR, 0)),
                       SUM(IIF(MNUM = 12, KAR, 0)),
                       SUM(IIF(MNUM = 13, KAR, 0)),
                       SUM(IIF(MNUM = 14, KAR, 0)),
                       SUM(IIF(MNUM = 15, KAR, 0)),
                       SUM(IIF(MNUM = 16, KAR, 0)),
                       SUM(IIF(MNUM = 1, KAS, 0)),
                       SUM(IIF(MNUM = 2, KAS, 0)),
                       SUM(IIF(MNUM = 3, KAS, 0)),
                       SUM(IIF(MNUM = 4, KAS, 0)),
                       SUM(IIF(MNUM = 5, KAS, 0)),
                       SUM(IIF(MNUM = 6, KAS, 0)),
                       SUM(IIF(MNUM = 7, KAS, 0)),
                       SUM(IIF(MNUM = 8, KAS, 0)),
                       SUM(IIF(MNUM = 9, KAS, 0)),
                       SUM(IIF(MNUM = 10, KAS, 0)),
                       SUM(IIF(MNUM = 11, KAS, 0)),
                       SUM(IIF(MNUM = 12, KAS, 0)),
                       SUM(IIF(MNUM = 13, KAS, 0)),
                       SUM(IIF(MNUM = 14, KAS, 0)),
                       SUM(IIF(MNUM = 15, KAS, 0)),
                       SUM(IIF(MNUM = 16, KAS, 0))
                FROM SPX_SISANHYO_SUMS(:TAX, :HAIBUN, :FS, :FG, :FB, :KCODE, ' ', 0)
                INTO :KAISIZAN, :KAR01, :KAR02, :KAR03, :KAR04, :KAR05, :KAR06, :KAR07, :KAR08, :KAR09, :KAR10, :KAR11, :KAR12, :KAR13, :KAR14, :KAR15, :KAR16, :KAS01, :KAS02, :KAS03, :KAS04, :KAS05, :KAS06, :KAS07, :KAS08, :KAS09, :KAS10, :KAS11, :KAS12, :KAS13, :KAS14, :KAS15, :KAS16;
            ELSE
            BEGIN
                /* Without allocation the account's rows are read once, grouped by sub-account
                   and period, and the account and its sub-accounts are summed from them. */
                /* One statement per tax kind, and without conditions for the whole company:
                   nothing is evaluated per row that does not change. */
                IF (WHOLE = 1 AND TAX = 0) THEN
                    INSERT INTO SISANHYO_WORK (KCODE, HCODE, MNUM, KAR, KAS, HM)
                    SELECT :KCODE, MS.HCODE, MS.MNUM, SUM(MS.KAR_NUK + MS.KAR_TAX), SUM(MS.KAS_NUK + MS.KAS_TAX), 0
                    FROM KAMOKU_MS MS
                    WHERE MS.KCODE = :KCODE
                    GROUP BY MS.HCODE, MS.MNUM;
                ELSE IF (WHOLE = 1) THEN
                    INSERT INTO SISANHYO_WORK (KCODE, HCODE, MNUM, KAR, KAS, HM)
                    SELECT :KCODE, MS.HCODE, MS.MNUM, SUM(MS.KAR_NUK - MS.KAR_IKKATSU), SUM(MS.KAS_NUK - MS.KAS_IKKATSU), 0
                    FROM KAMOKU_MS MS
                    WHERE MS.KCODE = :KCODE
                    GROUP BY MS.HCODE, MS.MNUM;
                ELSE IF (TAX = 0) THEN
                    INSERT INTO SISANHYO_WORK (KCODE, HCODE, MNUM, KAR, KAS, HM)
                    SELECT :KCODE, MS.HCODE, MS.MNUM, SUM(MS.KAR_NUK + MS.KAR_TAX), SUM(MS.KAS_NUK + MS.KAS_TAX), 0
                    FROM KAMOKU_MS MS
                    WHERE MS.KCODE = :KCODE
                      AND (COALESCE(TRIM(:FS), '') = '' OR MS.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR MS.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR MS.BCODE = :FB)
                    GROUP BY MS.HCODE, MS.MNUM;
                ELSE
                    INSERT INTO SISANHYO_WORK (KCODE, HCODE, MNUM, KAR, KAS, HM)
                    SELECT :KCODE, MS.HCODE, MS.MNUM, SUM(MS.KAR_NUK - MS.KAR_IKKATSU), SUM(MS.KAS_NUK - MS.KAS_IKKATSU), 0
                    FROM KAMOKU_MS MS
                    WHERE MS.KCODE = :KCODE
                      AND (COALESCE(TRIM(:FS), '') = '' OR MS.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR MS.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR MS.BCODE = :FB)
                    GROUP BY MS.HCODE, MS.MNUM;
                IF (EXISTS (SELECT 1 FROM SISANHYO_WORK W WHERE W.KCODE = :KCODE AND (W.MNUM < 1 OR W.MNUM > 16))) THEN
                    EXCEPTION E_SISANHYO 'Trial balance: a period of account ' || KCODE || ' outside 1..16';
                /* The codes read that are sub-accounts of the master get a marker row (MNUM -1). */
                FOR SELECT DISTINCT W.HCODE FROM SISANHYO_WORK W WHERE W.KCODE = :KCODE AND W.MNUM > 0
                    INTO :CODE
                DO
                    IF (EXISTS (SELECT 1 FROM HOJOMST H WHERE H.KCODE = :KCODE AND H.HCODE = :CODE)) THEN
                        INSERT INTO SISANHYO_WORK (KCODE, HCODE, MNUM, KAR, KAS, HM) VALUES (:KCODE, :CODE, -1, 0, 0, 1);
                INSERT INTO SISANHYO_WORK (KCODE, HCODE, MNUM, KAR, KAS, HM)
                SELECT :KCODE, Z.HCODE, 0, SUM(IIF(:TAX = 0, Z.KISHU_KOMI, Z.KISHU_NUKI)), 0, 0
                FROM KAMOKU_SZ Z
                WHERE Z.KCODE = :KCODE
                  AND (COALESCE(TRIM(:FS), '') = '' OR Z.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR Z.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR Z.BCODE = :FB)
                GROUP BY Z.HCODE;
                SELECT SUM(IIF(MNUM = 0, KAR, 0)),
                       SUM(IIF(MNUM = 1, KAR, 0)),
                       SUM(IIF(MNUM = 2, KAR, 0)),
                       SUM(IIF(MNUM = 3, KAR, 0)),
                       SUM(IIF(MNUM = 4, KAR, 0)),
                       SUM(IIF(MNUM = 5, KAR, 0)),
                       SUM(IIF(MNUM = 6, KAR, 0)),
                       SUM(IIF(MNUM = 7, KAR, 0)),
                       SUM(IIF(MNUM = 8, KAR, 0)),
                       SUM(IIF(MNUM = 9, KAR, 0)),
                       SUM(IIF(MNUM = 10, KAR, 0)),
                       SUM(IIF(MNUM = 11, KAR, 0)),
                       SUM(IIF(MNUM = 12, KAR, 0)),
                       SUM(IIF(MNUM = 13, KAR, 0)),
                       SUM(IIF(MNUM = 14, KAR, 0)),
                       SUM(IIF(MNUM = 15, KAR, 0)),
                       SUM(IIF(MNUM = 16, KAR, 0)),
                       SUM(IIF(MNUM = 1, KAS, 0)),
                       SUM(IIF(MNUM = 2, KAS, 0)),
                       SUM(IIF(MNUM = 3, KAS, 0)),
                       SUM(IIF(MNUM = 4, KAS, 0)),
                       SUM(IIF(MNUM = 5, KAS, 0)),
                       SUM(IIF(MNUM = 6, KAS, 0)),
                       SUM(IIF(MNUM = 7, KAS, 0)),
                       SUM(IIF(MNUM = 8, KAS, 0)),
                       SUM(IIF(MNUM = 9, KAS, 0)),
                       SUM(IIF(MNUM = 10, KAS, 0)),
                       SUM(IIF(MNUM = 11, KAS, 0)),
                       SUM(IIF(MNUM = 12, KAS, 0)),
                       SUM(IIF(MNUM = 13, KAS, 0)),
                       SUM(IIF(MNUM = 14, KAS, 0)),
                       SUM(IIF(MNUM = 15, KAS, 0)),
                       SUM(IIF(MNUM = 16, KAS, 0))
                FROM SISANHYO_WORK W
                WHERE W.KCODE = :KCODE
                INTO :KAISIZAN, :KAR01, :KAR02, :KAR03, :KAR04, :KAR05, :KAR06, :KAR07, :KAR08, :KAR09, :KAR10, :KAR11, :KAR12, :KAR13, :KAR14, :KAR15, :KAR16, :KAS01, :KAS02, :KAS03, :KAS04, :KAS05, :KAS06, :KAS07, :KAS08, :KAS09, :KAS10, :KAS11, :KAS12, :KAS13, :KAS14, :KAS15, :KAS16;
                /* The suspense tax accounts also take the consumption-tax sums. */
                IF (TAX = 1 AND (KCODE = TAX_RECEIVED OR KCODE = TAX_PAID)) THEN
                    SELECT SUM(IIF(MNUM = 0, KAR, 0)),
                           SUM(IIF(MNUM = 1, KAR, 0)),
                           SUM(IIF(MNUM = 2, KAR, 0)),
                           SUM(IIF(MNUM = 3, KAR, 0)),
                           SUM(IIF(MNUM = 4, KAR, 0)),
                           SUM(IIF(MNUM = 5, KAR, 0)),
                           SUM(IIF(MNUM = 6, KAR, 0)),
                           SUM(IIF(MNUM = 7, KAR, 0)),
                           SUM(IIF(MNUM = 8, KAR, 0)),
                           SUM(IIF(MNUM = 9, KAR, 0)),
                           SUM(IIF(MNUM = 10, KAR, 0)),
                           SUM(IIF(MNUM = 11, KAR, 0)),
                           SUM(IIF(MNUM = 12, KAR, 0)),
                           SUM(IIF(MNUM = 13, KAR, 0)),
                           SUM(IIF(MNUM = 14, KAR, 0)),
                           SUM(IIF(MNUM = 15, KAR, 0)),
                           SUM(IIF(MNUM = 16, KAR, 0)),
                           SUM(IIF(MNUM = 1, KAS, 0)),
                           SUM(IIF(MNUM = 2, KAS, 0)),
                           SUM(IIF(MNUM = 3, KAS, 0)),
                           SUM(IIF(MNUM = 4, KAS, 0)),
                           SUM(IIF(MNUM = 5, KAS, 0)),
                           SUM(IIF(MNUM = 6, KAS, 0)),
                           SUM(IIF(MNUM = 7, KAS, 0)),
                           SUM(IIF(MNUM = 8, KAS, 0)),
                           SUM(IIF(MNUM = 9, KAS, 0)),
                           SUM(IIF(MNUM = 10, KAS, 0)),
                           SUM(IIF(MNUM = 11, KAS, 0)),
                           SUM(IIF(MNUM = 12, KAS, 0)),
                           SUM(IIF(MNUM = 13, KAS, 0)),
                           SUM(IIF(MNUM = 14, KAS, 0)),
                           SUM(IIF(MNUM = 15, KAS, 0)),
                           SUM(IIF(MNUM = 16, KAS, 0))
                    FROM (SELECT W.MNUM, W.KAR, W.KAS FROM SISANHYO_WORK W WHERE W.KCODE = :KCODE
                          UNION ALL
                          SELECT T.MNUM, T.KAR, T.KAS FROM SPX_SISANHYO_SUMS(:TAX, 0, :FS, :FG, :FB, :KCODE, ' ', 2) T)
                    INTO :KAISIZAN, :KAR01, :KAR02, :KAR03, :KAR04, :KAR05, :KAR06, :KAR07, :KAR08, :KAR09, :KAR10, :KAR11, :KAR12, :KAR13, :KAR14, :KAR15, :KAR16, :KAS01, :KAS02, :KAS03, :KAS04, :KAS05, :KAS06, :KAS07, :KAS08, :KAS09, :KAS10, :KAS11, :KAS12, :KAS13, :KAS14, :KAS15, :KAS16;
            END
            /* Sub-accounts: only when the balance master holds any besides the own part; the
               records are those the period sums hold for sub-accounts of the master. */
            HOJCNT = 0;
            IF (HAIBUN = 1) THEN
                SELECT COUNT(DISTINCT HCODE) FROM KAMOKU_SZ
                WHERE KCODE = :KCODE AND HCODE <> ' '
                  AND (COALESCE(TRIM(:FS), '') = '' OR SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR BCODE = :FB)
                INTO :N;
            ELSE
                SELECT COUNT(*) FROM SISANHYO_WORK W WHERE W.KCODE = :KCODE AND W.MNUM = 0 AND W.HCODE <> ' ' INTO :N;
            IF (N > 0) THEN
            BEGIN
                IF (HAIBUN = 1) THEN
                    SELECT COUNT(DISTINCT MS.HCODE) FROM KAMOKU_MS MS
                    INNER JOIN HOJOMST HM ON (MS.KCODE = HM.KCODE AND MS.HCODE = HM.HCODE)
                    WHERE HM.KCODE = :KCODE AND MS.HCODE <> ' '
                      AND (COALESCE(TRIM(:FS), '') = '' OR MS.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR MS.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR MS.BCODE = :FB)
                    INTO :HOJCNT;
                ELSE
                    SELECT COUNT(*) FROM SISANHYO_WORK W
                    WHERE W.KCODE = :KCODE AND W.MNUM = -1 AND W.HCODE <> ' '
                    INTO :HOJCNT;
            END
            SUSPEND;
            IF (HOJCNT > 0 AND HAIBUN = 1) THEN
                FOR SELECT DISTINCT MS.HCODE, HM.HNAME FROM KAMOKU_MS MS
                    INNER JOIN HOJOMST HM ON (MS.KCODE = HM.KCODE AND MS.HCODE = HM.HCODE)
                    WHERE HM.KCODE = :KCODE
                      AND (COALESCE(TRIM(:FS), '') = '' OR MS.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR MS.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR MS.BCODE = :FB)
                    ORDER BY MS.HCODE
                    INTO :CODE, :SUBNAME
                DO
                BEGIN
                    HCODE = IIF(TRIM(CODE) = '', ' ', CODE);
                    HNAME = SUBNAME;
                    SELECT SUM(IIF(MNUM = 0, KAR, 0)),
                           SUM(IIF(MNUM = 1, KAR, 0)),
                           SUM(IIF(MNUM = 2, KAR, 0)),
                           SUM(IIF(MNUM = 3, KAR, 0)),
                           SUM(IIF(MNUM = 4, KAR, 0)),
                           SUM(IIF(MNUM = 5, KAR, 0)),
                           SUM(IIF(MNUM = 6, KAR, 0)),
                           SUM(IIF(MNUM = 7, KAR, 0)),
                           SUM(IIF(MNUM = 8, KAR, 0)),
                           SUM(IIF(MNUM = 9, KAR, 0)),
                           SUM(IIF(MNUM = 10, KAR, 0)),
                           SUM(IIF(MNUM = 11, KAR, 0)),
                           SUM(IIF(MNUM = 12, KAR, 0)),
                           SUM(IIF(MNUM = 13, KAR, 0)),
                           SUM(IIF(MNUM = 14, KAR, 0)),
                           SUM(IIF(MNUM = 15, KAR, 0)),
                           SUM(IIF(MNUM = 16, KAR, 0)),
                           SUM(IIF(MNUM = 1, KAS, 0)),
                           SUM(IIF(MNUM = 2, KAS, 0)),
                           SUM(IIF(MNUM = 3, KAS, 0)),
                           SUM(IIF(MNUM = 4, KAS, 0)),
                           SUM(IIF(MNUM = 5, KAS, 0)),
                           SUM(IIF(MNUM = 6, KAS, 0)),
                           SUM(IIF(MNUM = 7, KAS, 0)),
                           SUM(IIF(MNUM = 8, KAS, 0)),
                           SUM(IIF(MNUM = 9, KAS, 0)),
                           SUM(IIF(MNUM = 10, KAS, 0)),
                           SUM(IIF(MNUM = 11, KAS, 0)),
                           SUM(IIF(MNUM = 12, KAS, 0)),
                           SUM(IIF(MNUM = 13, KAS, 0)),
                           SUM(IIF(MNUM = 14, KAS, 0)),
                           SUM(IIF(MNUM = 15, KAS, 0)),
                           SUM(IIF(MNUM = 16, KAS, 0))
                    FROM SPX_SISANHYO_SUMS(:TAX, :HAIBUN, :FS, :FG, :FB, :KCODE, :HCODE, 1)
                    INTO :KAISIZAN, :KAR01, :KAR02, :KAR03, :KAR04, :KAR05, :KAR06, :KAR07, :KAR08, :KAR09, :KAR10, :KAR11, :KAR12, :KAR13, :KAR14, :KAR15, :KAR16, :KAS01, :KAS02, :KAS03, :KAS04, :KAS05, :KAS06, :KAS07, :KAS08, :KAS09, :KAS10, :KAS11, :KAS12, :KAS13, :KAS14, :KAS15, :KAS16;
                    IF (HCODE = ' ') THEN
                        HNAME = ACCOUNT_NAME;
                    KNAME = HNAME;
                    IF (HCODE <> ' ' OR KAISIZAN + KAR01 + KAR02 + KAR03 + KAR04 + KAR05 + KAR06 + KAR07 + KAR08 + KAR09 + KAR10 + KAR11 + KAR12 + KAR13 + KAR14 + KAR15 + KAR16 + KAS01 + KAS02 + KAS03 + KAS04 + KAS05 + KAS06 + KAS07 + KAS08 + KAS09 + KAS10 + KAS11 + KAS12 + KAS13 + KAS14 + KAS15 + KAS16 <> 0) THEN
                        SUSPEND;
                END
            IF (HOJCNT > 0 AND HAIBUN IS DISTINCT FROM 1) THEN
                FOR SELECT W.HCODE FROM SISANHYO_WORK W
                    WHERE W.KCODE = :KCODE AND W.MNUM = -1
                    ORDER BY W.HCODE
                    INTO :CODE
                DO
                BEGIN
                    HCODE = IIF(TRIM(CODE) = '', ' ', CODE);
                    SELECT HNAME FROM HOJOMST WHERE KCODE = :KCODE AND HCODE = :CODE INTO :SUBNAME;
                    HNAME = SUBNAME;
                    SELECT SUM(IIF(MNUM = 0, KAR, 0)),
                           SUM(IIF(MNUM = 1, KAR, 0)),
                           SUM(IIF(MNUM = 2, KAR, 0)),
                           SUM(IIF(MNUM = 3, KAR, 0)),
                           SUM(IIF(MNUM = 4, KAR, 0)),
                           SUM(IIF(MNUM = 5, KAR, 0)),
                           SUM(IIF(MNUM = 6, KAR, 0)),
                           SUM(IIF(MNUM = 7, KAR, 0)),
                           SUM(IIF(MNUM = 8, KAR, 0)),
                           SUM(IIF(MNUM = 9, KAR, 0)),
                           SUM(IIF(MNUM = 10, KAR, 0)),
                           SUM(IIF(MNUM = 11, KAR, 0)),
                           SUM(IIF(MNUM = 12, KAR, 0)),
                           SUM(IIF(MNUM = 13, KAR, 0)),
                           SUM(IIF(MNUM = 14, KAR, 0)),
                           SUM(IIF(MNUM = 15, KAR, 0)),
                           SUM(IIF(MNUM = 16, KAR, 0)),
                           SUM(IIF(MNUM = 1, KAS, 0)),
                           SUM(IIF(MNUM = 2, KAS, 0)),
                           SUM(IIF(MNUM = 3, KAS, 0)),
                           SUM(IIF(MNUM = 4, KAS, 0)),
                           SUM(IIF(MNUM = 5, KAS, 0)),
                           SUM(IIF(MNUM = 6, KAS, 0)),
                           SUM(IIF(MNUM = 7, KAS, 0)),
                           SUM(IIF(MNUM = 8, KAS, 0)),
                           SUM(IIF(MNUM = 9, KAS, 0)),
                           SUM(IIF(MNUM = 10, KAS, 0)),
                           SUM(IIF(MNUM = 11, KAS, 0)),
                           SUM(IIF(MNUM = 12, KAS, 0)),
                           SUM(IIF(MNUM = 13, KAS, 0)),
                           SUM(IIF(MNUM = 14, KAS, 0)),
                           SUM(IIF(MNUM = 15, KAS, 0)),
                           SUM(IIF(MNUM = 16, KAS, 0))
                    FROM SISANHYO_WORK W
                    WHERE W.KCODE = :KCODE AND W.HCODE = :CODE
                    INTO :KAISIZAN, :KAR01, :KAR02, :KAR03, :KAR04, :KAR05, :KAR06, :KAR07, :KAR08, :KAR09, :KAR10, :KAR11, :KAR12, :KAR13, :KAR14, :KAR15, :KAR16, :KAS01, :KAS02, :KAS03, :KAS04, :KAS05, :KAS06, :KAS07, :KAS08, :KAS09, :KAS10, :KAS11, :KAS12, :KAS13, :KAS14, :KAS15, :KAS16;
                    IF (HCODE = ' ') THEN
                        HNAME = ACCOUNT_NAME;
                    KNAME = HNAME;
                    IF (HCODE <> ' ' OR KAISIZAN + KAR01 + KAR02 + KAR03 + KAR04 + KAR05 + KAR06 + KAR07 + KAR08 + KAR09 + KAR10 + KAR11 + KAR12 + KAR13 + KAR14 + KAR15 + KAR16 + KAS01 + KAS02 + KAS03 + KAS04 + KAS05 + KAS06 + KAS07 + KAS08 + KAS09 + KAS10 + KAS11 + KAS12 + KAS13 + KAS14 + KAS15 + KAS16 <> 0) THEN
                        SUSPEND;
                END
        END
    END
END^

/* The lines of a statement layout (LAYOUT 1 EXTERA4, 2 EXTERA3, 4 EXTERKS with the accounts
   in use), one record per line (KGROUP, SUBREC) in line order, summing the accounts on the
   line that have balance rows under the filters: the line's caption (KNAME1, or the first
   account's name), the account's codes or "-" for a line of its own caption or of several
   accounts, the last account's class. On EXTERKS an account of credit nature on a line that
   also carries an account in use of debit nature enters with its opening negated and gives
   the line its BLDAC. With PAST the previous year (KAKOZAN year 1: KISHU1, ZANMnn for period
   16 - nn) and the current year before entries start (year 0: KISHU0, ZANPnn) are added, with
   the tax kind of F_SISANHYO_ZENKI_TAX. */
CREATE OR ALTER PROCEDURE SPX_SISANHYO_LINES (
    LAYOUT INTEGER, TAX INTEGER, HAIBUN INTEGER, FS VARCHAR(10), FG VARCHAR(10), FB VARCHAR(10),
    PAST INTEGER, ZENTAX INTEGER)
RETURNS (
    GROUPM1 VARCHAR(10),
    GROUPM2 VARCHAR(10),
    USERCODE VARCHAR(10),
    KCODE VARCHAR(10),
    KNAME VARCHAR(100),
    BSPL VARCHAR(1),
    TAISHAKU INTEGER,
    MSTREC INTEGER,
    SUBREC INTEGER,
    KAISIZAN NUMERIC(18,4),
    KAR01 NUMERIC(18,4),
    KAR02 NUMERIC(18,4),
    KAR03 NUMERIC(18,4),
    KAR04 NUMERIC(18,4),
    KAR05 NUMERIC(18,4),
    KAR06 NUMERIC(18,4),
    KAR07 NUMERIC(18,4),
    KAR08 NUMERIC(18,4),
    KAR09 NUMERIC(18,4),
    KAR10 NUMERIC(18,4),
    KAR11 NUMERIC(18,4),
    KAR12 NUMERIC(18,4),
    KAR13 NUMERIC(18,4),
    KAR14 NUMERIC(18,4),
    KAR15 NUMERIC(18,4),
    KAR16 NUMERIC(18,4),
    KAS01 NUMERIC(18,4),
    KAS02 NUMERIC(18,4),
    KAS03 NUMERIC(18,4),
    KAS04 NUMERIC(18,4),
    KAS05 NUMERIC(18,4),
    KAS06 NUMERIC(18,4),
    KAS07 NUMERIC(18,4),
    KAS08 NUMERIC(18,4),
    KAS09 NUMERIC(18,4),
    KAS10 NUMERIC(18,4),
    KAS11 NUMERIC(18,4),
    KAS12 NUMERIC(18,4),
    KAS13 NUMERIC(18,4),
    KAS14 NUMERIC(18,4),
    KAS15 NUMERIC(18,4),
    KAS16 NUMERIC(18,4),
    KISHU1 NUMERIC(18,4),
    ZANM15 NUMERIC(18,4),
    ZANM14 NUMERIC(18,4),
    ZANM13 NUMERIC(18,4),
    ZANM12 NUMERIC(18,4),
    ZANM11 NUMERIC(18,4),
    ZANM10 NUMERIC(18,4),
    ZANM09 NUMERIC(18,4),
    ZANM08 NUMERIC(18,4),
    ZANM07 NUMERIC(18,4),
    ZANM06 NUMERIC(18,4),
    ZANM05 NUMERIC(18,4),
    ZANM04 NUMERIC(18,4),
    ZANM03 NUMERIC(18,4),
    ZANM02 NUMERIC(18,4),
    ZANM01 NUMERIC(18,4),
    ZANM00 NUMERIC(18,4),
    KISHU0 NUMERIC(18,4),
    ZANP01 NUMERIC(18,4),
    ZANP02 NUMERIC(18,4),
    ZANP03 NUMERIC(18,4),
    ZANP04 NUMERIC(18,4),
    ZANP05 NUMERIC(18,4),
    ZANP06 NUMERIC(18,4),
    ZANP07 NUMERIC(18,4),
    ZANP08 NUMERIC(18,4),
    ZANP09 NUMERIC(18,4),
    ZANP10 NUMERIC(18,4),
    ZANP11 NUMERIC(18,4),
    ZANP12 NUMERIC(18,4),
    ZANP13 NUMERIC(18,4),
    ZANP14 NUMERIC(18,4),
    ZANP15 NUMERIC(18,4),
    ZANP16 NUMERIC(18,4))
AS
    DECLARE VARIABLE L_REC INTEGER;
    DECLARE VARIABLE L_GROUP VARCHAR(10);
    DECLARE VARIABLE L_SUBREC INTEGER;
    DECLARE VARIABLE L_CAPTION VARCHAR(100);
    DECLARE VARIABLE K_GROUPM1 VARCHAR(10);
    DECLARE VARIABLE K_CODE VARCHAR(10);
    DECLARE VARIABLE K_USER VARCHAR(10);
    DECLARE VARIABLE K_NAME VARCHAR(100);
    DECLARE VARIABLE K_BPFLG VARCHAR(1);
    DECLARE VARIABLE K_DAC INTEGER;
    DECLARE VARIABLE K_BLDAC INTEGER;
    DECLARE VARIABLE CUR_GROUP VARCHAR(10);
    DECLARE VARIABLE CUR_SUBREC INTEGER;
    DECLARE VARIABLE PENDING INTEGER = 0;
    DECLARE VARIABLE LINE_COUNT INTEGER = 0;
    DECLARE VARIABLE N INTEGER;
    DECLARE VARIABLE SGN INTEGER;
    DECLARE VARIABLE PT INTEGER = 0;
    DECLARE VARIABLE BRANCH VARCHAR(10);
    DECLARE VARIABLE A_KAISIZAN NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR01 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR02 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR03 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR04 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR05 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR06 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR07 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR08 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR09 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR10 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR11 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR12 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR13 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR14 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR15 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAR16 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS01 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS02 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS03 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS04 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS05 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS06 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS07 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS08 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS09 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS10 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS11 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS12 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS13 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS14 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS15 NUMERIC(18,4) = 0;
    DECLARE VARIABLE A_KAS16 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_KISHU1 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_01 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_02 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_03 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_04 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_05 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_06 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_07 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_08 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_09 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_10 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_11 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_12 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_13 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_14 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_15 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z1_16 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_KISHU0 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_01 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_02 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_03 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_04 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_05 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_06 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_07 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_08 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_09 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_10 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_11 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_12 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_13 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_14 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_15 NUMERIC(18,4) = 0;
    DECLARE VARIABLE P_Z0_16 NUMERIC(18,4) = 0;
BEGIN
    IF (TAX IS DISTINCT FROM 0 AND TAX IS DISTINCT FROM 1) THEN
        EXCEPTION E_SISANHYO 'Trial balance: tax kind ' || COALESCE(CAST(TAX AS VARCHAR(12)), 'NULL') || ' is neither 0 nor 1';
    IF (PAST = 1) THEN
        PT = F_SISANHYO_ZENKI_TAX(TAX, ZENTAX);
    DELETE FROM SISANHYO_BRANCHES;
    IF (FG STARTING WITH '#') THEN
        FOR EXECUTE STATEMENT ('SELECT SCODE FROM SISETUMST WHERE DH_JIGYOU = :J AND SCODE <> ''''')
            (J := CAST(SUBSTRING(FG FROM 2) AS INTEGER))
            INTO :BRANCH
        DO
            INSERT INTO SISANHYO_BRANCHES (SCODE) VALUES (:BRANCH);
    ELSE IF (COALESCE(TRIM(FG), '') <> '') THEN
        FOR EXECUTE STATEMENT ('SELECT SCODE FROM SISETUGROUPLIST WHERE GCODE = :G AND SCODE <> ''''') (G := FG)
            INTO :BRANCH
        DO
            INSERT INTO SISANHYO_BRANCHES (SCODE) VALUES (:BRANCH);

    FOR SELECT L.REC, L.KGROUP, L.SUBREC, L.KNAME1, KM.GROUPM1, KM.KCODE, KM.USERCODE, KM.KNAME, KM.BPFLG, KM.DAC,
               KM.BLDAC
        FROM (SELECT 1 AS LAYOUT, REC, KGROUP, SUBREC, KNAME1 FROM EXTERA4
              UNION ALL SELECT 2, REC, KGROUP, SUBREC, KNAME1 FROM EXTERA3
              UNION ALL SELECT 4, REC, KGROUP, SUBREC, KNAME1 FROM EXTERKS) L
        INNER JOIN KAMOKUMST KM ON (L.REC = DECODE(L.LAYOUT, 1, KM.EXT1_A4, 2, KM.EXT1_A3, KM.EXT1_KS))
        WHERE L.LAYOUT = :LAYOUT AND (:LAYOUT <> 4 OR KM.USE > 0)
        ORDER BY L.KGROUP, L.SUBREC, KM.USERCODE
        INTO :L_REC, :L_GROUP, :L_SUBREC, :L_CAPTION, :K_GROUPM1, :K_CODE, :K_USER, :K_NAME, :K_BPFLG, :K_DAC,
             :K_BLDAC
    DO
    BEGIN
        N = 0;
        IF (K_GROUPM1 IS DISTINCT FROM '9900') THEN
            SELECT COUNT(*) FROM KAMOKU_SZ
            WHERE KCODE = :K_CODE
              AND (COALESCE(TRIM(:FS), '') = '' OR SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '') = '' OR SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '') = '' OR BCODE = :FB)
            INTO :N;
        IF (N > 0) THEN
        BEGIN
            IF (PENDING = 1 AND (L_GROUP IS DISTINCT FROM CUR_GROUP OR L_SUBREC IS DISTINCT FROM CUR_SUBREC)) THEN
            BEGIN
                SUSPEND;
                PENDING = 0;
            END
            IF (PENDING = 0) THEN
            BEGIN
                PENDING = 1;
                LINE_COUNT = 1;
                CUR_GROUP = L_GROUP;
                CUR_SUBREC = L_SUBREC;
                GROUPM1 = L_GROUP;
                GROUPM2 = L_GROUP;
                SUBREC = L_SUBREC;
                USERCODE = K_USER;
                KCODE = K_CODE;
                KNAME = L_CAPTION;
                IF (TRIM(REPLACE(COALESCE(KNAME, ''), '　', ' ')) = '') THEN
                    KNAME = K_NAME;
                KAISIZAN = 0;
                KAR01 = 0;
                KAR02 = 0;
                KAR03 = 0;
                KAR04 = 0;
                KAR05 = 0;
                KAR06 = 0;
                KAR07 = 0;
                KAR08 = 0;
                KAR09 = 0;
                KAR10 = 0;
                KAR11 = 0;
                KAR12 = 0;
                KAR13 = 0;
                KAR14 = 0;
                KAR15 = 0;
                KAR16 = 0;
                KAS01 = 0;
                KAS02 = 0;
                KAS03 = 0;
                KAS04 = 0;
                KAS05 = 0;
                KAS06 = 0;
                KAS07 = 0;
                KAS08 = 0;
                KAS09 = 0;
                KAS10 = 0;
                KAS11 = 0;
                KAS12 = 0;
                KAS13 = 0;
                KAS14 = 0;
                KAS15 = 0;
                KAS16 = 0;
                KISHU1 = 0;
                ZANM15 = 0;
                ZANM14 = 0;
                ZANM13 = 0;
                ZANM12 = 0;
                ZANM11 = 0;
                ZANM10 = 0;
                ZANM09 = 0;
                ZANM08 = 0;
                ZANM07 = 0;
                ZANM06 = 0;
                ZANM05 = 0;
                ZANM04 = 0;
                ZANM03 = 0;
                ZANM02 = 0;
                ZANM01 = 0;
                ZANM00 = 0;
                KISHU0 = 0;
                ZANP01 = 0;
                ZANP02 = 0;
                ZANP03 = 0;
                ZANP04 = 0;
                ZANP05 = 0;
                ZANP06 = 0;
                ZANP07 = 0;
                ZANP08 = 0;
                ZANP09 = 0;
                ZANP10 = 0;
                ZANP11 = 0;
                ZANP12 = 0;
                ZANP13 = 0;
                ZANP14 = 0;
                ZANP15 = 0;
                ZANP16 = 0;
            END
            ELSE
                LINE_COUNT = LINE_COUNT + 1;
            MSTREC = L_REC;
            IF ((COALESCE(L_CAPTION, '') <> '' AND L_CAPTION IS DISTINCT FROM K_NAME) OR LINE_COUNT > 1) THEN
            BEGIN
                USERCODE = '-';
                KCODE = '-';
            END
            BSPL = K_BPFLG;
            TAISHAKU = K_DAC;
            SGN = 1;
            IF (LAYOUT = 4 AND (K_DAC = 2 OR K_DAC = 4)) THEN
                IF (EXISTS (SELECT 1 FROM KAMOKUMST X WHERE X.EXT1_KS = :L_REC AND X.USE > 0
                                                      AND (X.DAC = 1 OR X.DAC = 3))) THEN
                BEGIN
                    TAISHAKU = K_BLDAC;
                    SGN = -1;
                END
            SELECT SUM(IIF(MNUM = 0, KAR, 0)),
                   SUM(IIF(MNUM = 1, KAR, 0)),
                   SUM(IIF(MNUM = 2, KAR, 0)),
                   SUM(IIF(MNUM = 3, KAR, 0)),
                   SUM(IIF(MNUM = 4, KAR, 0)),
                   SUM(IIF(MNUM = 5, KAR, 0)),
                   SUM(IIF(MNUM = 6, KAR, 0)),
                   SUM(IIF(MNUM = 7, KAR, 0)),
                   SUM(IIF(MNUM = 8, KAR, 0)),
                   SUM(IIF(MNUM = 9, KAR, 0)),
                   SUM(IIF(MNUM = 10, KAR, 0)),
                   SUM(IIF(MNUM = 11, KAR, 0)),
                   SUM(IIF(MNUM = 12, KAR, 0)),
                   SUM(IIF(MNUM = 13, KAR, 0)),
                   SUM(IIF(MNUM = 14, KAR, 0)),
                   SUM(IIF(MNUM = 15, KAR, 0)),
                   SUM(IIF(MNUM = 16, KAR, 0)),
                   SUM(IIF(MNUM = 1, KAS, 0)),
                   SUM(IIF(MNUM = 2, KAS, 0)),
                   SUM(IIF(MNUM = 3, KAS, 0)),
                   SUM(IIF(MNUM = 4, KAS, 0)),
                   SUM(IIF(MNUM = 5, KAS, 0)),
                   SUM(IIF(MNUM = 6, KAS, 0)),
                   SUM(IIF(MNUM = 7, KAS, 0)),
                   SUM(IIF(MNUM = 8, KAS, 0)),
                   SUM(IIF(MNUM = 9, KAS, 0)),
                   SUM(IIF(MNUM = 10, KAS, 0)),
                   SUM(IIF(MNUM = 11, KAS, 0)),
                   SUM(IIF(MNUM = 12, KAS, 0)),
                   SUM(IIF(MNUM = 13, KAS, 0)),
                   SUM(IIF(MNUM = 14, KAS, 0)),
                   SUM(IIF(MNUM = 15, KAS, 0)),
                   SUM(IIF(MNUM = 16, KAS, 0))
            FROM SPX_SISANHYO_SUMS(:TAX, :HAIBUN, :FS, :FG, :FB, :K_CODE, ' ', 0)
            INTO :A_KAISIZAN, :A_KAR01, :A_KAR02, :A_KAR03, :A_KAR04, :A_KAR05, :A_KAR06, :A_KAR07, :A_KAR08, :A_KAR09, :A_KAR10, :A_KAR11, :A_KAR12, :A_KAR13, :A_KAR14, :A_KAR15, :A_KAR16, :A_KAS01, :A_KAS02, :A_KAS03, :A_KAS04, :A_KAS05, :A_KAS06, :A_KAS07, :A_KAS08, :A_KAS09, :A_KAS10, :A_KAS11, :A_KAS12, :A_KAS13, :A_KAS14, :A_KAS15, :A_KAS16;
            KAISIZAN = KAISIZAN + SGN * A_KAISIZAN;
            KAR01 = KAR01 + A_KAR01;
            KAR02 = KAR02 + A_KAR02;
            KAR03 = KAR03 + A_KAR03;
            KAR04 = KAR04 + A_KAR04;
            KAR05 = KAR05 + A_KAR05;
            KAR06 = KAR06 + A_KAR06;
            KAR07 = KAR07 + A_KAR07;
            KAR08 = KAR08 + A_KAR08;
            KAR09 = KAR09 + A_KAR09;
            KAR10 = KAR10 + A_KAR10;
            KAR11 = KAR11 + A_KAR11;
            KAR12 = KAR12 + A_KAR12;
            KAR13 = KAR13 + A_KAR13;
            KAR14 = KAR14 + A_KAR14;
            KAR15 = KAR15 + A_KAR15;
            KAR16 = KAR16 + A_KAR16;
            KAS01 = KAS01 + A_KAS01;
            KAS02 = KAS02 + A_KAS02;
            KAS03 = KAS03 + A_KAS03;
            KAS04 = KAS04 + A_KAS04;
            KAS05 = KAS05 + A_KAS05;
            KAS06 = KAS06 + A_KAS06;
            KAS07 = KAS07 + A_KAS07;
            KAS08 = KAS08 + A_KAS08;
            KAS09 = KAS09 + A_KAS09;
            KAS10 = KAS10 + A_KAS10;
            KAS11 = KAS11 + A_KAS11;
            KAS12 = KAS12 + A_KAS12;
            KAS13 = KAS13 + A_KAS13;
            KAS14 = KAS14 + A_KAS14;
            KAS15 = KAS15 + A_KAS15;
            KAS16 = KAS16 + A_KAS16;
            IF (PAST = 1) THEN
            BEGIN
                EXECUTE STATEMENT ('SELECT SUM(IIF(K.NENDO = 1, K.KISHU, 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_1, K.NUKIZAN_1), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_2, K.NUKIZAN_2), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_3, K.NUKIZAN_3), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_4, K.NUKIZAN_4), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_5, K.NUKIZAN_5), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_6, K.NUKIZAN_6), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_7, K.NUKIZAN_7), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_8, K.NUKIZAN_8), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_9, K.NUKIZAN_9), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_10, K.NUKIZAN_10), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_11, K.NUKIZAN_11), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_12, K.NUKIZAN_12), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_13, K.NUKIZAN_13), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_14, K.NUKIZAN_14), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_15, K.NUKIZAN_15), 0)), SUM(IIF(K.NENDO = 1, IIF(:PT = 0, K.KOMIZAN_16, K.NUKIZAN_16), 0)), SUM(IIF(K.NENDO = 0, K.KISHU, 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_1, K.NUKIZAN_1), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_2, K.NUKIZAN_2), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_3, K.NUKIZAN_3), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_4, K.NUKIZAN_4), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_5, K.NUKIZAN_5), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_6, K.NUKIZAN_6), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_7, K.NUKIZAN_7), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_8, K.NUKIZAN_8), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_9, K.NUKIZAN_9), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_10, K.NUKIZAN_10), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_11, K.NUKIZAN_11), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_12, K.NUKIZAN_12), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_13, K.NUKIZAN_13), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_14, K.NUKIZAN_14), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_15, K.NUKIZAN_15), 0)), SUM(IIF(K.NENDO = 0, IIF(:PT = 0, K.KOMIZAN_16, K.NUKIZAN_16), 0))
                FROM KAKOZAN K
                WHERE K.KCODE = :K AND K.NENDO IN (0, 1)
                  AND (COALESCE(TRIM(:FS), '''') = '''' OR K.SCODE = :FS)
              AND (COALESCE(TRIM(:FG), '''') = '''' OR K.SCODE IN (SELECT GB.SCODE FROM SISANHYO_BRANCHES GB))
              AND (COALESCE(TRIM(:FB), '''') = '''' OR K.BCODE = :FB)')
                    (PT := PT, K := K_CODE, FS := FS, FG := FG, FB := FB)
                    INTO :P_KISHU1, :P_Z1_01, :P_Z1_02, :P_Z1_03, :P_Z1_04, :P_Z1_05, :P_Z1_06, :P_Z1_07, :P_Z1_08, :P_Z1_09, :P_Z1_10, :P_Z1_11, :P_Z1_12, :P_Z1_13, :P_Z1_14, :P_Z1_15, :P_Z1_16, :P_KISHU0, :P_Z0_01, :P_Z0_02, :P_Z0_03, :P_Z0_04, :P_Z0_05, :P_Z0_06, :P_Z0_07, :P_Z0_08, :P_Z0_09, :P_Z0_10, :P_Z0_11, :P_Z0_12, :P_Z0_13, :P_Z0_14, :P_Z0_15, :P_Z0_16;
                KISHU1 = KISHU1 + SGN * COALESCE(P_KISHU1, 0);
                ZANM15 = ZANM15 + SGN * COALESCE(P_Z1_01, 0);
                ZANM14 = ZANM14 + SGN * COALESCE(P_Z1_02, 0);
                ZANM13 = ZANM13 + SGN * COALESCE(P_Z1_03, 0);
                ZANM12 = ZANM12 + SGN * COALESCE(P_Z1_04, 0);
                ZANM11 = ZANM11 + SGN * COALESCE(P_Z1_05, 0);
                ZANM10 = ZANM10 + SGN * COALESCE(P_Z1_06, 0);
                ZANM09 = ZANM09 + SGN * COALESCE(P_Z1_07, 0);
                ZANM08 = ZANM08 + SGN * COALESCE(P_Z1_08, 0);
                ZANM07 = ZANM07 + SGN * COALESCE(P_Z1_09, 0);
                ZANM06 = ZANM06 + SGN * COALESCE(P_Z1_10, 0);
                ZANM05 = ZANM05 + SGN * COALESCE(P_Z1_11, 0);
                ZANM04 = ZANM04 + SGN * COALESCE(P_Z1_12, 0);
                ZANM03 = ZANM03 + SGN * COALESCE(P_Z1_13, 0);
                ZANM02 = ZANM02 + SGN * COALESCE(P_Z1_14, 0);
                ZANM01 = ZANM01 + SGN * COALESCE(P_Z1_15, 0);
                ZANM00 = ZANM00 + SGN * COALESCE(P_Z1_16, 0);
                KISHU0 = KISHU0 + SGN * COALESCE(P_KISHU0, 0);
                ZANP01 = ZANP01 + SGN * COALESCE(P_Z0_01, 0);
                ZANP02 = ZANP02 + SGN * COALESCE(P_Z0_02, 0);
                ZANP03 = ZANP03 + SGN * COALESCE(P_Z0_03, 0);
                ZANP04 = ZANP04 + SGN * COALESCE(P_Z0_04, 0);
                ZANP05 = ZANP05 + SGN * COALESCE(P_Z0_05, 0);
                ZANP06 = ZANP06 + SGN * COALESCE(P_Z0_06, 0);
                ZANP07 = ZANP07 + SGN * COALESCE(P_Z0_07, 0);
                ZANP08 = ZANP08 + SGN * COALESCE(P_Z0_08, 0);
                ZANP09 = ZANP09 + SGN * COALESCE(P_Z0_09, 0);
                ZANP10 = ZANP10 + SGN * COALESCE(P_Z0_10, 0);
                ZANP11 = ZANP11 + SGN * COALESCE(P_Z0_11, 0);
                ZANP12 = ZANP12 + SGN * COALESCE(P_Z0_12, 0);
                ZANP13 = ZANP13 + SGN * COALESCE(P_Z0_13, 0);
                ZANP14 = ZANP14 + SGN * COALESCE(P_Z0_14, 0);
                ZANP15 = ZANP15 + SGN * COALESCE(P_Z0_15, 0);
                ZANP16 = ZANP16 + SGN * COALESCE(P_Z0_16, 0);
            END
        END
    END
    IF (PENDING = 1) THEN
        SUSPEND;
END^


SET TERM ; ^
