/* System database: the data lists. One row per numbered data area of an operator group;
   the five tables carry the same descriptive columns and differ in their keys. Areas are
   created empty (ENTTEXT ''), so the descriptive columns default to empty values. */

CREATE TABLE DATALIST (
    REC          INTEGER NOT NULL,
    GROUPID      INTEGER NOT NULL,
    ENTTEXT      VARCHAR(40) DEFAULT '',     /* list name; empty for an empty area */
    SHOUGOU      VARCHAR(100) DEFAULT '',
    PASNAME      VARCHAR(1024),              /* the data set's folder */
    NETDRIVE     INTEGER DEFAULT 0,          /* 1 = worked on through a local copy */
    DATATYPE     INTEGER DEFAULT 0,
    CODETYPE     INTEGER DEFAULT 0,
    NENDO        INTEGER DEFAULT 0,
    KISHU        DATE,
    KIMATU       DATE,
    DATALOCK     INTEGER DEFAULT 0,          /* code of the locking operator, 0 = free */
    KYOYULOCK    INTEGER DEFAULT 0,
    TANTOU       INTEGER DEFAULT 0,
    VER_MAJOR    INTEGER DEFAULT 0,
    VER_MINOR1   INTEGER DEFAULT 0,
    VER_MINOR2   INTEGER DEFAULT 0,
    VER_TEXT     VARCHAR(40) DEFAULT '',
    UPDATE_LOCK  INTEGER DEFAULT 0,
    GASSAN       SMALLINT DEFAULT 0,         /* 0 normal, 1 and 2 consolidated, 10 child */
    DATACODE     VARCHAR(8) DEFAULT '',
    DATA_STATUS  INTEGER DEFAULT 0,          /* 0 sound, 1 damaged */
    YOBI1        VARCHAR(100) DEFAULT '',
    YOBI2        VARCHAR(100) DEFAULT '',
    YOBI3        VARCHAR(100) DEFAULT '',
    CLOUD        INTEGER DEFAULT 0,          /* system-database version 11.0.1 and later */
    READ_ONLY    INTEGER DEFAULT 0,          /* system-database version 12.0.0 and later */
    CONSTRAINT PK_DATALIST PRIMARY KEY (REC, GROUPID)
);

/* Data areas of the data places other than place 0. */
CREATE TABLE DATALIST_EX (
    DATAPLACEREC INTEGER NOT NULL,
    REC          INTEGER NOT NULL,
    GROUPID      INTEGER NOT NULL,
    ENTTEXT      VARCHAR(40) DEFAULT '',     /* list name; empty for an empty area */
    SHOUGOU      VARCHAR(100) DEFAULT '',
    PASNAME      VARCHAR(1024),              /* the data set's folder */
    NETDRIVE     INTEGER DEFAULT 0,          /* 1 = worked on through a local copy */
    DATATYPE     INTEGER DEFAULT 0,
    CODETYPE     INTEGER DEFAULT 0,
    NENDO        INTEGER DEFAULT 0,
    KISHU        DATE,
    KIMATU       DATE,
    DATALOCK     INTEGER DEFAULT 0,          /* code of the locking operator, 0 = free */
    KYOYULOCK    INTEGER DEFAULT 0,
    TANTOU       INTEGER DEFAULT 0,
    VER_MAJOR    INTEGER DEFAULT 0,
    VER_MINOR1   INTEGER DEFAULT 0,
    VER_MINOR2   INTEGER DEFAULT 0,
    VER_TEXT     VARCHAR(40) DEFAULT '',
    UPDATE_LOCK  INTEGER DEFAULT 0,
    GASSAN       SMALLINT DEFAULT 0,         /* 0 normal, 1 and 2 consolidated, 10 child */
    DATACODE     VARCHAR(8) DEFAULT '',
    DATA_STATUS  INTEGER DEFAULT 0,          /* 0 sound, 1 damaged */
    YOBI1        VARCHAR(100) DEFAULT '',
    YOBI2        VARCHAR(100) DEFAULT '',
    YOBI3        VARCHAR(100) DEFAULT '',
    CLOUD        INTEGER DEFAULT 0,          /* system-database version 11.0.1 and later */
    READ_ONLY    INTEGER DEFAULT 0,          /* system-database version 12.0.0 and later */
    CONSTRAINT PK_DATALIST_EX PRIMARY KEY (DATAPLACEREC, REC, GROUPID)
);

/* Child data sets of consolidated areas: REC is the parent's, ROWNO counts from 1. */
CREATE TABLE CHILD_DATALIST (
    REC          INTEGER NOT NULL,
    ROWNO        INTEGER NOT NULL,
    GROUPID      INTEGER NOT NULL,
    ENTTEXT      VARCHAR(40) DEFAULT '',     /* list name; empty for an empty area */
    SHOUGOU      VARCHAR(100) DEFAULT '',
    PASNAME      VARCHAR(1024),              /* the data set's folder */
    NETDRIVE     INTEGER DEFAULT 0,          /* 1 = worked on through a local copy */
    DATATYPE     INTEGER DEFAULT 0,
    CODETYPE     INTEGER DEFAULT 0,
    NENDO        INTEGER DEFAULT 0,
    KISHU        DATE,
    KIMATU       DATE,
    DATALOCK     INTEGER DEFAULT 0,          /* code of the locking operator, 0 = free */
    KYOYULOCK    INTEGER DEFAULT 0,
    TANTOU       INTEGER DEFAULT 0,
    VER_MAJOR    INTEGER DEFAULT 0,
    VER_MINOR1   INTEGER DEFAULT 0,
    VER_MINOR2   INTEGER DEFAULT 0,
    VER_TEXT     VARCHAR(40) DEFAULT '',
    UPDATE_LOCK  INTEGER DEFAULT 0,
    GASSAN       SMALLINT DEFAULT 0,         /* 0 normal, 1 and 2 consolidated, 10 child */
    DATACODE     VARCHAR(8) DEFAULT '',
    DATA_STATUS  INTEGER DEFAULT 0,          /* 0 sound, 1 damaged */
    YOBI1        VARCHAR(100) DEFAULT '',
    YOBI2        VARCHAR(100) DEFAULT '',
    YOBI3        VARCHAR(100) DEFAULT '',
    CLOUD        INTEGER DEFAULT 0,          /* system-database version 11.0.1 and later */
    READ_ONLY    INTEGER DEFAULT 0,          /* system-database version 12.0.0 and later */
    CONSTRAINT PK_CHILD_DATALIST PRIMARY KEY (REC, ROWNO, GROUPID)
);

/* Data sets found on a shared drive, numbered per group and drive letter. */
CREATE TABLE SERVERDATALIST (
    GROUPID      INTEGER NOT NULL,
    DRIVELETTER  CHAR(1) NOT NULL,
    REC          INTEGER NOT NULL,
    ENTTEXT      VARCHAR(40) DEFAULT '',     /* list name; empty for an empty area */
    SHOUGOU      VARCHAR(100) DEFAULT '',
    PASNAME      VARCHAR(1024),              /* the data set's folder */
    DATATYPE     INTEGER DEFAULT 0,
    CODETYPE     INTEGER DEFAULT 0,
    NENDO        INTEGER DEFAULT 0,
    KISHU        DATE,
    KIMATU       DATE,
    DATALOCK     INTEGER DEFAULT 0,          /* code of the locking operator, 0 = free */
    TANTOU       INTEGER DEFAULT 0,
    VER_MAJOR    INTEGER DEFAULT 0,
    VER_MINOR1   INTEGER DEFAULT 0,
    VER_MINOR2   INTEGER DEFAULT 0,
    VER_TEXT     VARCHAR(40) DEFAULT '',
    UPDATE_LOCK  INTEGER DEFAULT 0,
    GASSAN       SMALLINT DEFAULT 0,         /* 0 normal, 1 and 2 consolidated, 10 child */
    DATACODE     VARCHAR(8) DEFAULT '',
    DATA_STATUS  INTEGER DEFAULT 0,          /* 0 sound, 1 damaged */
    YOBI1        VARCHAR(100) DEFAULT '',
    YOBI2        VARCHAR(100) DEFAULT '',
    YOBI3        VARCHAR(100) DEFAULT '',
    CLOUD        INTEGER DEFAULT 0,          /* system-database version 11.0.1 and later */
    READ_ONLY    INTEGER DEFAULT 0,          /* system-database version 12.0.0 and later */
    CONSTRAINT PK_SERVERDATALIST PRIMARY KEY (GROUPID, DRIVELETTER, REC)
);

CREATE TABLE CHILD_SERVERDATALIST (
    GROUPID      INTEGER NOT NULL,
    DRIVELETTER  CHAR(1) NOT NULL,
    REC          INTEGER NOT NULL,
    ROWNO        INTEGER NOT NULL,
    ENTTEXT      VARCHAR(40) DEFAULT '',     /* list name; empty for an empty area */
    SHOUGOU      VARCHAR(100) DEFAULT '',
    PASNAME      VARCHAR(1024),              /* the data set's folder */
    DATATYPE     INTEGER DEFAULT 0,
    CODETYPE     INTEGER DEFAULT 0,
    NENDO        INTEGER DEFAULT 0,
    KISHU        DATE,
    KIMATU       DATE,
    DATALOCK     INTEGER DEFAULT 0,          /* code of the locking operator, 0 = free */
    TANTOU       INTEGER DEFAULT 0,
    VER_MAJOR    INTEGER DEFAULT 0,
    VER_MINOR1   INTEGER DEFAULT 0,
    VER_MINOR2   INTEGER DEFAULT 0,
    VER_TEXT     VARCHAR(40) DEFAULT '',
    UPDATE_LOCK  INTEGER DEFAULT 0,
    GASSAN       SMALLINT DEFAULT 0,         /* 0 normal, 1 and 2 consolidated, 10 child */
    DATACODE     VARCHAR(8) DEFAULT '',
    DATA_STATUS  INTEGER DEFAULT 0,          /* 0 sound, 1 damaged */
    YOBI1        VARCHAR(100) DEFAULT '',
    YOBI2        VARCHAR(100) DEFAULT '',
    YOBI3        VARCHAR(100) DEFAULT '',
    CLOUD        INTEGER DEFAULT 0,          /* system-database version 11.0.1 and later */
    READ_ONLY    INTEGER DEFAULT 0,          /* system-database version 12.0.0 and later */
    CONSTRAINT PK_CHILD_SERVERDATALIST PRIMARY KEY (GROUPID, DRIVELETTER, REC, ROWNO)
);

/* Data places (data-management folders) 0 to 99; filled with 100 rows on first use. */
CREATE TABLE DATAPLACEMAN (
    REC       INTEGER NOT NULL,
    ORDERKBN  INTEGER DEFAULT 0,
    NAME      VARCHAR(40) DEFAULT '',        /* empty = the place is free */
    PATH      VARCHAR(1024),
    CONSTRAINT PK_DATAPLACEMAN PRIMARY KEY (REC)
);
