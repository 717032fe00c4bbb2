/* Data-set database: the triggers of every data kind. The migration switches each of them
   off and on by name, so every name must exist. Triggers whose rule nothing in this system
   needs have an empty body (marked "No rule of its own"). */

SET TERM ^ ;

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER ACCDEF1_AFTER_UPDATE FOR ACCDEF1 ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER ACCVERSION_AFTER_UPDATE FOR ACCVERSION ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER BUMONMST_AFTER_INSET2 FOR BUMONMST ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER BUMONMST_BEFORE_DELETE FOR BUMONMST ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER CASHFMKU_BEFORE_INSERT FOR CASHFMKU ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
END^

/* A new cash-flow line without a number gets the next one. */
CREATE TRIGGER CASHFMST_BEFORE_INSERT FOR CASHFMST ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CM_REC IS NULL) THEN
        NEW.CM_REC = (SELECT COALESCE(MAX(X.CM_REC), 0) + 1 FROM CASHFMST X);
END^

/* A new sub-account gets the next record number and the time of the change when the
   writer gives none. */
CREATE TRIGGER HOJOMST_BEFORE_INSERT FOR HOJOMST ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.REC IS NULL) THEN
        NEW.REC = (SELECT COALESCE(MAX(X.REC), 0) + 1 FROM HOJOMST X);
    IF (NEW.RTIME IS NULL) THEN
        NEW.RTIME = CURRENT_TIMESTAMP;
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER HOJOMST_AFTER_UPDATE FOR HOJOMST ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER HOJOMST_BEFORE_DELETE FOR HOJOMST ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
END^

/* An update that sets TRIGGER_SWITCH to 1 refreshes the past-balance figure of the
   balance row: KAMOKU_SZ.KAKOZAN is the sum of the current year's movements (with tax) of
   the periods before entries start, the year-0 rows of KAKOZAN. Callers that clear KAKOZAN
   in bulk switch this trigger off and clear KAMOKU_SZ.KAKOZAN themselves. */
CREATE TRIGGER KAKOZAN_AFTER_UPDATE FOR KAKOZAN ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
    IF (NEW.TRIGGER_SWITCH = 1) THEN
        UPDATE KAMOKU_SZ SZ SET SZ.KAKOZAN = (
            SELECT COALESCE(SUM(K.KOMIZAN_1 + K.KOMIZAN_2 + K.KOMIZAN_3 + K.KOMIZAN_4 + K.KOMIZAN_5
                                + K.KOMIZAN_6 + K.KOMIZAN_7 + K.KOMIZAN_8 + K.KOMIZAN_9 + K.KOMIZAN_10
                                + K.KOMIZAN_11 + K.KOMIZAN_12 + K.KOMIZAN_13 + K.KOMIZAN_14
                                + K.KOMIZAN_15 + K.KOMIZAN_16), 0)
            FROM KAKOZAN K
            WHERE K.NENDO = 0 AND K.SCODE = NEW.SCODE AND K.KCODE = NEW.KCODE
              AND K.HCODE = NEW.HCODE AND K.BCODE = NEW.BCODE)
        WHERE SZ.SCODE = NEW.SCODE AND SZ.KCODE = NEW.KCODE AND SZ.HCODE = NEW.HCODE AND SZ.BCODE = NEW.BCODE;
END^

/* A new account gets the next record number and the time of the change when the writer
   gives none. */
CREATE TRIGGER KAMOKUMST_BEFORE_INSERT FOR KAMOKUMST ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.REC IS NULL) THEN
        NEW.REC = (SELECT COALESCE(MAX(X.REC), 0) + 1 FROM KAMOKUMST X);
    IF (NEW.RTIME IS NULL) THEN
        NEW.RTIME = CURRENT_TIMESTAMP;
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER KAMOKUMST_AFTER_INSERT FOR KAMOKUMST ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER KAMOKUMST_AFTER_UPDATE FOR KAMOKUMST ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER KAMOKUMST_AFTER_UPDATE2 FOR KAMOKUMST ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER KAMOKUMST_BEFORE_DELETE FOR KAMOKUMST ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
END^

/* A new balance row gets its sixteen monthly rows (MNUM 1 to 16) and its three past-balance
   rows (NENDO 0 to 2), so that readers and the consolidation find every period and year. */
CREATE TRIGGER KAMOKUSZ_AFTER_INSET FOR KAMOKU_SZ ACTIVE AFTER INSERT POSITION 0
AS
DECLARE VARIABLE I INTEGER;
BEGIN
    I = 1;
    WHILE (I <= 16) DO
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM KAMOKU_MS M
                        WHERE M.SCODE = NEW.SCODE AND M.KCODE = NEW.KCODE AND M.HCODE = NEW.HCODE
                          AND M.BCODE = NEW.BCODE AND M.MNUM = :I)) THEN
            INSERT INTO KAMOKU_MS (SCODE, KCODE, HCODE, BCODE, MNUM)
            VALUES (NEW.SCODE, NEW.KCODE, NEW.HCODE, NEW.BCODE, :I);
        I = I + 1;
    END
    I = 0;
    WHILE (I <= 2) DO
    BEGIN
        IF (NOT EXISTS (SELECT 1 FROM KAKOZAN K
                        WHERE K.NENDO = :I AND K.SCODE = NEW.SCODE AND K.KCODE = NEW.KCODE
                          AND K.HCODE = NEW.HCODE AND K.BCODE = NEW.BCODE)) THEN
            INSERT INTO KAKOZAN (NENDO, SCODE, KCODE, HCODE, BCODE)
            VALUES (:I, NEW.SCODE, NEW.KCODE, NEW.HCODE, NEW.BCODE);
        I = I + 1;
    END
END^

/* The branch and department of a new balance row get their tax-sum rows (kinds 1 and 2,
   periods 1 to 16). */
CREATE TRIGGER KAMOKUSZ_AFTER_INSET505 FOR KAMOKU_SZ ACTIVE AFTER INSERT POSITION 1
AS
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE I INTEGER;
BEGIN
    IF (EXISTS (SELECT 1 FROM KAMOKU_TAX T WHERE T.SCODE = NEW.SCODE AND T.BCODE = NEW.BCODE)) THEN
        EXIT;
    K = 1;
    WHILE (K <= 2) DO
    BEGIN
        I = 1;
        WHILE (I <= 16) DO
        BEGIN
            INSERT INTO KAMOKU_TAX (SCODE, BCODE, KKUBUN, MNUM) VALUES (NEW.SCODE, NEW.BCODE, :K, :I);
            I = I + 1;
        END
        K = K + 1;
    END
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER KAMOKUSZ_AFTER_UPDATE FOR KAMOKU_SZ ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
END^

/* The tax-sum rows of a branch and department go with its last balance row. */
CREATE TRIGGER KAMOKUSZ_AFTER_DELETE2 FOR KAMOKU_SZ ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM KAMOKU_SZ SZ WHERE SZ.SCODE = OLD.SCODE AND SZ.BCODE = OLD.BCODE)) THEN
        DELETE FROM KAMOKU_TAX T WHERE T.SCODE = OLD.SCODE AND T.BCODE = OLD.BCODE;
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER KSSETSWK_BEFORE_INSERT FOR KS_SETSWK ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER KSSETSWKINIT_BEFORE_INSERT FOR KS_SETSWK_INIT ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
END^

/* A new window-entry pattern without a number gets the next one. */
CREATE TRIGGER MADOBUN_BEFORE_INSERT FOR MADOBUN ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.REC IS NULL) THEN
        NEW.REC = (SELECT COALESCE(MAX(X.REC), 0) + 1 FROM MADOBUN X);
END^

/* A new pattern line without a number gets the next one. */
CREATE TRIGGER MADOTEK_BEFORE_INSERT FOR MADOTEK ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.REC IS NULL) THEN
        NEW.REC = (SELECT COALESCE(MAX(X.REC), 0) + 1 FROM MADOTEK X);
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER OPDEFSISETU_AFTER_DELETE FOR OPDEFSISETU ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER SISETUBUM_AFTER_INSET FOR SISETUBUM ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER SISETUBUM_AFTER_INSET2 FOR SISETUBUM ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER SISETUBUM_AFTER_DELETE FOR SISETUBUM ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER SISETUBUM_AFTER_DELETE2 FOR SISETUBUM ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER SISETUMST_AFTER_INSERT FOR SISETUMST ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER SISETUMST_AFTER_DELETE FOR SISETUMST ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER SISETUMST_AFTER_INSERT2 FOR SISETUMST ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER SISETUMST_AFTER_INSERT3 FOR SISETUMST ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
END^

/* A new journal line: its SIWAKE2 row (link data, not approved), its posting to the monthly
   sums (KAMOKU_MS: the line's own side, debit for TAISHAKU 1, credit otherwise; the tax of
   a received or paid tax code also to KAMOKU_TAX), and, for the debit line of a valid entry,
   one more on its branch's SIWAKECOUNT. Only valid lines (DELFLG 0) of periods 1 to 16 are
   posted. Deleting lines does not unpost them: callers that delete journals clear the
   sums themselves. */
CREATE TRIGGER SIWAKE_AFTER_INSERT FOR SIWAKE ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM SIWAKE2 L WHERE L.REC = NEW.REC)) THEN
        INSERT INTO SIWAKE2 (REC, SWKREC, LINKKUB, LINKREC, LINKKEY, SHONIN_OPCODE, SHONIN_NAME, SHONIN_HIZUKE)
        VALUES (NEW.REC, NEW.SWKREC, NEW.LINKKUB, NEW.LINKREC, NEW.LINKKEY, 0, '', NULL);
    IF (NEW.DELFLG = 0 AND NEW.MNUM BETWEEN 1 AND 16) THEN
    BEGIN
        IF (NEW.TAISHAKU = 1) THEN
            UPDATE KAMOKU_MS M SET M.KAR_NUK = M.KAR_NUK + COALESCE(NEW.NUK, 0), M.KAR_TAX = M.KAR_TAX + COALESCE(NEW.ZEI, 0)
            WHERE M.SCODE = NEW.SCODE AND M.KCODE = NEW.KCODE AND M.HCODE = NEW.HCODE AND M.BCODE = NEW.BCODE AND M.MNUM = NEW.MNUM;
        ELSE
            UPDATE KAMOKU_MS M SET M.KAS_NUK = M.KAS_NUK + COALESCE(NEW.NUK, 0), M.KAS_TAX = M.KAS_TAX + COALESCE(NEW.ZEI, 0)
            WHERE M.SCODE = NEW.SCODE AND M.KCODE = NEW.KCODE AND M.HCODE = NEW.HCODE AND M.BCODE = NEW.BCODE AND M.MNUM = NEW.MNUM;
        IF (ROW_COUNT = 0) THEN
            INSERT INTO KAMOKU_MS (SCODE, KCODE, HCODE, BCODE, MNUM, KAR_NUK, KAR_TAX, KAS_NUK, KAS_TAX)
            VALUES (NEW.SCODE, NEW.KCODE, NEW.HCODE, NEW.BCODE, NEW.MNUM,
                    IIF(NEW.TAISHAKU = 1, COALESCE(NEW.NUK, 0), 0), IIF(NEW.TAISHAKU = 1, COALESCE(NEW.ZEI, 0), 0),
                    IIF(NEW.TAISHAKU = 1, 0, COALESCE(NEW.NUK, 0)), IIF(NEW.TAISHAKU = 1, 0, COALESCE(NEW.ZEI, 0)));
        IF (NEW.TAXUH IN (1, 2) AND COALESCE(NEW.ZEI, 0) <> 0) THEN
        BEGIN
            UPDATE KAMOKU_TAX T SET T.KAR = T.KAR + IIF(NEW.TAISHAKU = 1, NEW.ZEI, 0),
                                    T.KAS = T.KAS + IIF(NEW.TAISHAKU = 1, 0, NEW.ZEI)
            WHERE T.SCODE = NEW.SCODE AND T.BCODE = NEW.BCODE AND T.KKUBUN = NEW.TAXUH AND T.MNUM = NEW.MNUM;
            IF (ROW_COUNT = 0) THEN
                INSERT INTO KAMOKU_TAX (SCODE, BCODE, KKUBUN, MNUM, KAR, KAS)
                VALUES (NEW.SCODE, NEW.BCODE, NEW.TAXUH, NEW.MNUM,
                        IIF(NEW.TAISHAKU = 1, NEW.ZEI, 0), IIF(NEW.TAISHAKU = 1, 0, NEW.ZEI));
        END
    END
    IF (NEW.TAISHAKU = 1 AND NEW.DELFLG = 0) THEN
        UPDATE SISETUMST S SET S.SIWAKECOUNT = COALESCE(S.SIWAKECOUNT, 0) + 1 WHERE S.SCODE = NEW.SCODE;
END^

/* A changed journal line takes its old posting back before the change ... */
CREATE TRIGGER SIWAKE_BEFORE_UPDATE FOR SIWAKE ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
    IF (NEW.DELFLG IS DISTINCT FROM OLD.DELFLG OR NEW.TAISHAKU IS DISTINCT FROM OLD.TAISHAKU OR
        NEW.SCODE IS DISTINCT FROM OLD.SCODE OR NEW.KCODE IS DISTINCT FROM OLD.KCODE OR
        NEW.HCODE IS DISTINCT FROM OLD.HCODE OR NEW.BCODE IS DISTINCT FROM OLD.BCODE OR
        NEW.MNUM IS DISTINCT FROM OLD.MNUM OR NEW.NUK IS DISTINCT FROM OLD.NUK OR
        NEW.ZEI IS DISTINCT FROM OLD.ZEI OR NEW.TAXUH IS DISTINCT FROM OLD.TAXUH) THEN
    BEGIN
        IF (OLD.DELFLG = 0 AND OLD.MNUM BETWEEN 1 AND 16) THEN
        BEGIN
            IF (OLD.TAISHAKU = 1) THEN
                UPDATE KAMOKU_MS M SET M.KAR_NUK = M.KAR_NUK + -COALESCE(OLD.NUK, 0), M.KAR_TAX = M.KAR_TAX + -COALESCE(OLD.ZEI, 0)
                WHERE M.SCODE = OLD.SCODE AND M.KCODE = OLD.KCODE AND M.HCODE = OLD.HCODE AND M.BCODE = OLD.BCODE AND M.MNUM = OLD.MNUM;
            ELSE
                UPDATE KAMOKU_MS M SET M.KAS_NUK = M.KAS_NUK + -COALESCE(OLD.NUK, 0), M.KAS_TAX = M.KAS_TAX + -COALESCE(OLD.ZEI, 0)
                WHERE M.SCODE = OLD.SCODE AND M.KCODE = OLD.KCODE AND M.HCODE = OLD.HCODE AND M.BCODE = OLD.BCODE AND M.MNUM = OLD.MNUM;
            IF (ROW_COUNT = 0) THEN
                INSERT INTO KAMOKU_MS (SCODE, KCODE, HCODE, BCODE, MNUM, KAR_NUK, KAR_TAX, KAS_NUK, KAS_TAX)
                VALUES (OLD.SCODE, OLD.KCODE, OLD.HCODE, OLD.BCODE, OLD.MNUM,
                        IIF(OLD.TAISHAKU = 1, -COALESCE(OLD.NUK, 0), 0), IIF(OLD.TAISHAKU = 1, -COALESCE(OLD.ZEI, 0), 0),
                        IIF(OLD.TAISHAKU = 1, 0, -COALESCE(OLD.NUK, 0)), IIF(OLD.TAISHAKU = 1, 0, -COALESCE(OLD.ZEI, 0)));
            IF (OLD.TAXUH IN (1, 2) AND COALESCE(OLD.ZEI, 0) <> 0) THEN
            BEGIN
                UPDATE KAMOKU_TAX T SET T.KAR = T.KAR + IIF(OLD.TAISHAKU = 1, -OLD.ZEI, 0),
                                        T.KAS = T.KAS + IIF(OLD.TAISHAKU = 1, 0, -OLD.ZEI)
                WHERE T.SCODE = OLD.SCODE AND T.BCODE = OLD.BCODE AND T.KKUBUN = OLD.TAXUH AND T.MNUM = OLD.MNUM;
                IF (ROW_COUNT = 0) THEN
                    INSERT INTO KAMOKU_TAX (SCODE, BCODE, KKUBUN, MNUM, KAR, KAS)
                    VALUES (OLD.SCODE, OLD.BCODE, OLD.TAXUH, OLD.MNUM,
                            IIF(OLD.TAISHAKU = 1, -OLD.ZEI, 0), IIF(OLD.TAISHAKU = 1, 0, -OLD.ZEI));
            END
        END
    END
END^

/* ... and posts its new state afterwards; a line that stops or starts being a valid debit
   line changes its branch's SIWAKECOUNT; new link data go to its SIWAKE2 row. */
CREATE TRIGGER SIWAKE_AFTER_UPDATE FOR SIWAKE ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
    IF (NEW.DELFLG IS DISTINCT FROM OLD.DELFLG OR NEW.TAISHAKU IS DISTINCT FROM OLD.TAISHAKU OR
        NEW.SCODE IS DISTINCT FROM OLD.SCODE OR NEW.KCODE IS DISTINCT FROM OLD.KCODE OR
        NEW.HCODE IS DISTINCT FROM OLD.HCODE OR NEW.BCODE IS DISTINCT FROM OLD.BCODE OR
        NEW.MNUM IS DISTINCT FROM OLD.MNUM OR NEW.NUK IS DISTINCT FROM OLD.NUK OR
        NEW.ZEI IS DISTINCT FROM OLD.ZEI OR NEW.TAXUH IS DISTINCT FROM OLD.TAXUH) THEN
    BEGIN
        IF (NEW.DELFLG = 0 AND NEW.MNUM BETWEEN 1 AND 16) THEN
        BEGIN
            IF (NEW.TAISHAKU = 1) THEN
                UPDATE KAMOKU_MS M SET M.KAR_NUK = M.KAR_NUK + COALESCE(NEW.NUK, 0), M.KAR_TAX = M.KAR_TAX + COALESCE(NEW.ZEI, 0)
                WHERE M.SCODE = NEW.SCODE AND M.KCODE = NEW.KCODE AND M.HCODE = NEW.HCODE AND M.BCODE = NEW.BCODE AND M.MNUM = NEW.MNUM;
            ELSE
                UPDATE KAMOKU_MS M SET M.KAS_NUK = M.KAS_NUK + COALESCE(NEW.NUK, 0), M.KAS_TAX = M.KAS_TAX + COALESCE(NEW.ZEI, 0)
                WHERE M.SCODE = NEW.SCODE AND M.KCODE = NEW.KCODE AND M.HCODE = NEW.HCODE AND M.BCODE = NEW.BCODE AND M.MNUM = NEW.MNUM;
            IF (ROW_COUNT = 0) THEN
                INSERT INTO KAMOKU_MS (SCODE, KCODE, HCODE, BCODE, MNUM, KAR_NUK, KAR_TAX, KAS_NUK, KAS_TAX)
                VALUES (NEW.SCODE, NEW.KCODE, NEW.HCODE, NEW.BCODE, NEW.MNUM,
                        IIF(NEW.TAISHAKU = 1, COALESCE(NEW.NUK, 0), 0), IIF(NEW.TAISHAKU = 1, COALESCE(NEW.ZEI, 0), 0),
                        IIF(NEW.TAISHAKU = 1, 0, COALESCE(NEW.NUK, 0)), IIF(NEW.TAISHAKU = 1, 0, COALESCE(NEW.ZEI, 0)));
            IF (NEW.TAXUH IN (1, 2) AND COALESCE(NEW.ZEI, 0) <> 0) THEN
            BEGIN
                UPDATE KAMOKU_TAX T SET T.KAR = T.KAR + IIF(NEW.TAISHAKU = 1, NEW.ZEI, 0),
                                        T.KAS = T.KAS + IIF(NEW.TAISHAKU = 1, 0, NEW.ZEI)
                WHERE T.SCODE = NEW.SCODE AND T.BCODE = NEW.BCODE AND T.KKUBUN = NEW.TAXUH AND T.MNUM = NEW.MNUM;
                IF (ROW_COUNT = 0) THEN
                    INSERT INTO KAMOKU_TAX (SCODE, BCODE, KKUBUN, MNUM, KAR, KAS)
                    VALUES (NEW.SCODE, NEW.BCODE, NEW.TAXUH, NEW.MNUM,
                            IIF(NEW.TAISHAKU = 1, NEW.ZEI, 0), IIF(NEW.TAISHAKU = 1, 0, NEW.ZEI));
            END
        END
    END
    IF (OLD.TAISHAKU = 1 AND OLD.DELFLG = 0) THEN
        UPDATE SISETUMST S SET S.SIWAKECOUNT = COALESCE(S.SIWAKECOUNT, 0) - 1 WHERE S.SCODE = OLD.SCODE;
    IF (NEW.TAISHAKU = 1 AND NEW.DELFLG = 0) THEN
        UPDATE SISETUMST S SET S.SIWAKECOUNT = COALESCE(S.SIWAKECOUNT, 0) + 1 WHERE S.SCODE = NEW.SCODE;
    IF (NEW.SWKREC IS DISTINCT FROM OLD.SWKREC OR NEW.LINKKUB IS DISTINCT FROM OLD.LINKKUB OR
        NEW.LINKREC IS DISTINCT FROM OLD.LINKREC OR NEW.LINKKEY IS DISTINCT FROM OLD.LINKKEY) THEN
        UPDATE SIWAKE2 L SET L.SWKREC = NEW.SWKREC, L.LINKKUB = NEW.LINKKUB, L.LINKREC = NEW.LINKREC,
                             L.LINKKEY = NEW.LINKKEY
        WHERE L.REC = NEW.REC AND (L.SWKREC IS DISTINCT FROM NEW.SWKREC OR L.LINKKUB IS DISTINCT FROM NEW.LINKKUB
                                   OR L.LINKREC IS DISTINCT FROM NEW.LINKREC OR L.LINKKEY IS DISTINCT FROM NEW.LINKKEY);
END^

/* Link data written into SIWAKE2 are carried into the journal line itself, so that readers
   of SIWAKE and of SIWAKE_VIEW agree. */
CREATE TRIGGER SIWAKE2_AFTER_INSERT FOR SIWAKE2 ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
    UPDATE SIWAKE S SET S.LINKKUB = NEW.LINKKUB, S.LINKREC = NEW.LINKREC, S.LINKKEY = NEW.LINKKEY
    WHERE S.REC = NEW.REC AND (S.LINKKUB IS DISTINCT FROM NEW.LINKKUB OR S.LINKREC IS DISTINCT FROM NEW.LINKREC
                               OR S.LINKKEY IS DISTINCT FROM NEW.LINKKEY);
END^

CREATE TRIGGER SIWAKE2_AFTER_UPDATE FOR SIWAKE2 ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
    IF (NEW.LINKKUB IS DISTINCT FROM OLD.LINKKUB OR NEW.LINKREC IS DISTINCT FROM OLD.LINKREC OR
        NEW.LINKKEY IS DISTINCT FROM OLD.LINKKEY) THEN
        UPDATE SIWAKE S SET S.LINKKUB = NEW.LINKKUB, S.LINKREC = NEW.LINKREC, S.LINKKEY = NEW.LINKKEY
        WHERE S.REC = NEW.REC AND (S.LINKKUB IS DISTINCT FROM NEW.LINKKUB OR S.LINKREC IS DISTINCT FROM NEW.LINKREC
                                   OR S.LINKKEY IS DISTINCT FROM NEW.LINKKEY);
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER SWKDIC_BEFORE_INSERT FOR SWKDIC ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
END^

/* A new journal-pattern page without a number gets the next one. */
CREATE TRIGGER SWKDICTI_BEFORE_INSERT FOR SWKDICTI ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.REC IS NULL) THEN
        NEW.REC = (SELECT COALESCE(MAX(X.REC), 0) + 1 FROM SWKDICTI X);
END^

/* A new saved search without a number gets the next one. */
CREATE TRIGGER SWKSEARCH_BEFORE_INSERT FOR SWK_SEARCH ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.REC IS NULL) THEN
        NEW.REC = (SELECT COALESCE(MAX(X.REC), 0) + 1 FROM SWK_SEARCH X);
END^

/* A new description without a code gets the next one. */
CREATE TRIGGER TEKDIC_BEFORE_INSERT FOR TEKDIC ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.TEKCODE IS NULL) THEN
        NEW.TEKCODE = (SELECT COALESCE(MAX(X.TEKCODE), 0) + 1 FROM TEKDIC X);
END^

/* A new description page without a number gets the next one. */
CREATE TRIGGER TEKDICTI_BEFORE_INSERT FOR TEKDICTI ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CREC IS NULL) THEN
        NEW.CREC = (SELECT COALESCE(MAX(X.CREC), 0) + 1 FROM TEKDICTI X);
END^

/* A new description page (second set) without a number gets the next one. */
CREATE TRIGGER TEKDICTI_2_BEFORE_INSERT FOR TEKDICTI_2 ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CREC IS NULL) THEN
        NEW.CREC = (SELECT COALESCE(MAX(X.CREC), 0) + 1 FROM TEKDICTI_2 X);
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER TEKDIC_2_BEFORE_INSERT FOR TEKDIC_2 ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER TORDIC_BEFORE_INSERT FOR TORDIC ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
END^

/* A new business-partner page without a number gets the next one. */
CREATE TRIGGER TORDICTI_BEFORE_INSERT FOR TORDICTI ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CREC IS NULL) THEN
        NEW.CREC = (SELECT COALESCE(MAX(X.CREC), 0) + 1 FROM TORDICTI X);
END^

/* A new business-partner page (second set) without a number gets the next one. */
CREATE TRIGGER TORDICTI_2_BEFORE_INSERT FOR TORDICTI_2 ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CREC IS NULL) THEN
        NEW.CREC = (SELECT COALESCE(MAX(X.CREC), 0) + 1 FROM TORDICTI_2 X);
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER TORDIC_2_BEFORE_INSERT FOR TORDIC_2 ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
END^

SET TERM ; ^
