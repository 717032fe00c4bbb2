/* System database: stored procedures. */

SET TERM ^ ;

/* The operator log-on. Checks the operator code and password of a group and records the
   log-on in LOGONUSERLIST. One row:
     NUM        0  accepted, first log-on of this operator
                1  accepted; this computer already has a log-on row of the operator (a
                   row that a run on this computer left behind when it ended without
                   closing: only one copy of the program runs on a computer)
               -1  unknown operator code or wrong password
               -3  the operator is logged on from another computer
     LOGINCODE  the operator code within the group
     JOBLEVEL   the operator's job level (0 when refused)
   APPVERSION (the wizard passes 2) is accepted and not stored. */
CREATE PROCEDURE LOGONUSERTEST (
    PCNAME      VARCHAR(60),
    GROUPID     INTEGER,
    OPCODE      INTEGER,
    APPVERSION  INTEGER,
    PASWORD     VARCHAR(16))
RETURNS (
    NUM        INTEGER,
    LOGINCODE  INTEGER,
    JOBLEVEL   INTEGER)
AS
DECLARE VARIABLE STORED_PASWORD VARCHAR(16);
DECLARE VARIABLE STORED_LEVEL INTEGER;
DECLARE VARIABLE FOUND INTEGER = 0;
DECLARE VARIABLE FULLCODE BIGINT;
BEGIN
    LOGINCODE = OPCODE;
    JOBLEVEL = 0;
    NUM = -1;
    FOR SELECT O.PASWORD, O.JOBLEVEL FROM OPERATOR O
        WHERE O.GROUPID = :GROUPID AND O.OPCODE = :OPCODE
        INTO :STORED_PASWORD, :STORED_LEVEL
    DO
        FOUND = 1;
    IF (FOUND = 0 OR COALESCE(STORED_PASWORD, '') <> COALESCE(PASWORD, '')) THEN
    BEGIN
        SUSPEND;
        EXIT;
    END
    FULLCODE = CAST(GROUPID AS BIGINT) * 10000 + OPCODE;
    IF (EXISTS (SELECT 1 FROM LOGONUSERLIST L
                WHERE L.OPCODE = :FULLCODE AND L.PCNAME IS DISTINCT FROM :PCNAME)) THEN
    BEGIN
        NUM = -3;
        SUSPEND;
        EXIT;
    END
    IF (EXISTS (SELECT 1 FROM LOGONUSERLIST L WHERE L.OPCODE = :FULLCODE)) THEN
        NUM = 1;
    ELSE
        NUM = 0;
    IF (NOT EXISTS (SELECT 1 FROM LOGONUSERLIST L
                    WHERE L.OPCODE = :FULLCODE AND L.PCNAME IS NOT DISTINCT FROM :PCNAME)) THEN
        INSERT INTO LOGONUSERLIST (GROUPID, OPERATORCODE, OPCODE, PCNAME)
        VALUES (:GROUPID, :OPCODE, :FULLCODE, :PCNAME);
    JOBLEVEL = COALESCE(STORED_LEVEL, 0);
    SUSPEND;
END^

/* The event procedure: posts the database event "EVENT" followed by the event number
   (EVENT1, EVENT2, ...) to the clients that listen for it. The operator and the text
   travel with the call only; no table records them. */
CREATE PROCEDURE SP_SETEVENT (
    EVENTNO  INTEGER,
    OPCODE   INTEGER,
    TXT      VARCHAR(1024))
AS
BEGIN
    POST_EVENT 'EVENT' || COALESCE(EVENTNO, 0);
END^

/* Creates the data areas of a data place in DATALIST_EX: areas 1 to AMAXCNT of every
   operator group (the groups that have operators or data-list rows; group 10000, the
   default, when there is none), each in the folder "%.4d" of its number under the place's
   folder. Areas that exist already are kept. One row per area created, with its REC. */
CREATE PROCEDURE SP_DATALIST_INSERT (
    APLACEREC  INTEGER,
    APATH      VARCHAR(1024),
    AMAXCNT    INTEGER)
RETURNS (
    REC  INTEGER)
AS
DECLARE VARIABLE FOLDER VARCHAR(1024);
DECLARE VARIABLE SEP VARCHAR(1);
DECLARE VARIABLE GID INTEGER;
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE AREA VARCHAR(20);
DECLARE VARIABLE GROUPS INTEGER = 0;
BEGIN
    IF (APLACEREC IS NULL OR AMAXCNT IS NULL OR AMAXCNT < 1) THEN
        EXIT;
    FOLDER = TRIM(COALESCE(APATH, ''));
    /* Paths keep the form they are given in: a folder written with "/" only gets "/". */
    IF (POSITION('\' IN FOLDER) = 0 AND POSITION('/' IN FOLDER) > 0) THEN
        SEP = '/';
    ELSE
        SEP = '\';
    WHILE (CHAR_LENGTH(FOLDER) > 1 AND RIGHT(FOLDER, 1) IN ('\', '/')) DO
        FOLDER = LEFT(FOLDER, CHAR_LENGTH(FOLDER) - 1);
    FOR SELECT T.G FROM (SELECT O.GROUPID FROM OPERATOR O
                         UNION SELECT D.GROUPID FROM DATALIST D
                         UNION SELECT X.GROUPID FROM DATALIST_EX X) T (G)
        ORDER BY 1
        INTO :GID
    DO
    BEGIN
        GROUPS = GROUPS + 1;
        N = 1;
        WHILE (N <= AMAXCNT) DO
        BEGIN
            IF (NOT EXISTS (SELECT 1 FROM DATALIST_EX X
                            WHERE X.DATAPLACEREC = :APLACEREC AND X.REC = :N AND X.GROUPID = :GID)) THEN
            BEGIN
                AREA = IIF(N < 10000, LPAD(CAST(N AS VARCHAR(20)), 4, '0'), CAST(N AS VARCHAR(20)));
                INSERT INTO DATALIST_EX (DATAPLACEREC, REC, GROUPID, PASNAME)
                VALUES (:APLACEREC, :N, :GID, :FOLDER || :SEP || :AREA);
                REC = N;
                SUSPEND;
            END
            N = N + 1;
        END
    END
    IF (GROUPS = 0) THEN
    BEGIN
        GID = 10000;
        N = 1;
        WHILE (N <= AMAXCNT) DO
        BEGIN
            AREA = IIF(N < 10000, LPAD(CAST(N AS VARCHAR(20)), 4, '0'), CAST(N AS VARCHAR(20)));
            INSERT INTO DATALIST_EX (DATAPLACEREC, REC, GROUPID, PASNAME)
            VALUES (:APLACEREC, :N, :GID, :FOLDER || :SEP || :AREA);
            REC = N;
            SUSPEND;
            N = N + 1;
        END
    END
END^

SET TERM ; ^

/* Server file procedures. They act on the database server's file system and answer one
   row: FILEOPERATION with MODE "FEXIST" (FILEPATH1 is a file), "FCOPY" (copy FILEPATH1 to
   FILEPATH2) or "FDEL" (delete FILEPATH1); DIRECTORYTEST with MODE "DEXIST" (FILEPATH1 is
   a folder), "MKDIR" (create it with its parents) or "RMDIR" (remove it); WBOOL = 1 for
   success or existence, 0 otherwise (refused paths and unknown modes included).
   LONGTOSHORTFILENAME answers the short form of a server path: Linux file systems have
   none, so the path itself. PSQL cannot reach files: the bodies are in the engine plugin
   velmar_udr (udr/), which the server and the embedded engine load from their plugin
   folders; creating the procedures needs it. */
CREATE PROCEDURE FILEOPERATION (
    MODE       VARCHAR(10),
    FILEPATH1  VARCHAR(1024),
    FILEPATH2  VARCHAR(1024))
RETURNS (
    WBOOL  INTEGER)
EXTERNAL NAME 'velmar_udr!file_operation'
ENGINE UDR;

CREATE PROCEDURE DIRECTORYTEST (
    MODE       VARCHAR(10),
    FILEPATH1  VARCHAR(1024))
RETURNS (
    WBOOL  INTEGER)
EXTERNAL NAME 'velmar_udr!directory_test'
ENGINE UDR;

CREATE PROCEDURE LONGTOSHORTFILENAME (
    LONGNAME  VARCHAR(1024))
RETURNS (
    SHORTNAME  VARCHAR(1024))
EXTERNAL NAME 'velmar_udr!long_to_short_file_name'
ENGINE UDR;
