/* System database: per-operator settings, the typed system registry, the numbered
   information rows, saved window sizes, report colours and saved screen values, the
   user-code table and the data-list search conditions. */

/* One row per operator (full operator number), read with SELECT * in this column order.
   Integer settings default to 0; the default row names only some of them. */
CREATE TABLE SYSDEF (
    OPCODE               INTEGER NOT NULL,
    DATADIR              VARCHAR(1024),      /* the operator's last data folder */
    PRINTERNAME          VARCHAR(256),
    MFLEFT               INTEGER DEFAULT 0,
    MFTOP                INTEGER DEFAULT 0,
    MFWIDTH              INTEGER DEFAULT 0,
    MFHEIGHT             INTEGER DEFAULT 0,
    LASTMENU             INTEGER DEFAULT 0,
    FONTNAME             VARCHAR(100),
    FONTSIZE             INTEGER DEFAULT 0,
    FONTSTYLE            INTEGER DEFAULT 0,
    FONTCHARSET          INTEGER DEFAULT 0,
    FONTHEIGHT           INTEGER DEFAULT 0,
    GRIDRESIZE           INTEGER DEFAULT 0,
    SHOWHINT             INTEGER DEFAULT 0,
    GRIDMAXROW           INTEGER DEFAULT 0,
    GRIDRSIZ             INTEGER DEFAULT 0,
    CLIENTCOLOR          INTEGER DEFAULT 0,
    CLIENTCOLOR1         INTEGER DEFAULT 0,
    CLIENTCOLOR2         INTEGER DEFAULT 0,
    CLIENTCOLOR3         INTEGER DEFAULT 0,
    FORECOLOR            INTEGER DEFAULT 0,
    BORDERCOLOR          INTEGER DEFAULT 0,
    ACTIVECOLOR          INTEGER DEFAULT 0,
    THRUBORDERCOLOR      INTEGER DEFAULT 0,
    COLHEADERCOLOR       INTEGER DEFAULT 0,
    FIXEDTOPCOLOR        INTEGER DEFAULT 0,
    ROWHEADERCOLOR       INTEGER DEFAULT 0,
    FIXEDLEFTCOLOR       INTEGER DEFAULT 0,
    TOTALCOLOR           INTEGER DEFAULT 0,
    NETCOLOR1            INTEGER DEFAULT 0,
    NETCOLOR2            INTEGER DEFAULT 0,
    PLINECOLOR1          INTEGER DEFAULT 0,
    PLINECOLOR2          INTEGER DEFAULT 0,
    PREVIEWZOOM          INTEGER DEFAULT 0,
    PANELCOLOR           INTEGER DEFAULT 0,
    PANELBACKCOLOR       INTEGER DEFAULT 0,
    MENUPRINTSW          INTEGER DEFAULT 0,
    HOJWAIT              INTEGER DEFAULT 0,
    DICSWITCH            INTEGER DEFAULT 0,
    DICTEKAUTO           INTEGER DEFAULT 0,
    DICTORAUTO           INTEGER DEFAULT 0,
    DICUSEDNT            INTEGER DEFAULT 0,
    DICTYPE              INTEGER DEFAULT 0,
    DICNUM1              INTEGER DEFAULT 0,
    DICNUM2              INTEGER DEFAULT 0,
    DICSORTTYPE          INTEGER DEFAULT 0,
    COLHEADERGRADCOLOR1  INTEGER DEFAULT 0,
    COLHEADERGRADCOLOR2  INTEGER DEFAULT 0,
    SHOWDATASENTAKU      INTEGER DEFAULT 0,
    ZENKAIDRIVE          VARCHAR(256),
    USERPRINT            INTEGER DEFAULT 0,
    SWKTOTAL             INTEGER DEFAULT 0,
    SWKLINE              INTEGER DEFAULT 0,
    KINGAKUPLUS          INTEGER DEFAULT 0,
    ZEROPRINT            INTEGER DEFAULT 0,
    SANKAKUPLUS          INTEGER DEFAULT 0,
    TEK_AUTOUP           INTEGER DEFAULT 0,
    TOR_AUTOUP           INTEGER DEFAULT 0,
    RESERVE1             INTEGER DEFAULT 0,
    RESERVE2             INTEGER DEFAULT 0,  /* bit set */
    RESERVE3             INTEGER DEFAULT 0,
    RESERVE4             INTEGER DEFAULT 0,  /* bit set; bit 10 = era form of dates */
    RESERVE5             INTEGER DEFAULT 0,
    SSTR                 VARCHAR(4000),      /* the operator's message text */
    SHOUHYOU             INTEGER,            /* only named by the settings write, which stores null */
    CONSTRAINT PK_SYSDEF PRIMARY KEY (OPCODE)
);

/* Typed registry, one row per operator and key. Key names are at most 20 characters;
   the value is text in the form of its type word. */
CREATE TABLE SYSREG (
    OPCODE  INTEGER NOT NULL,
    SCODE   VARCHAR(20) NOT NULL,
    STYPE   VARCHAR(10),
    STEXT   VARCHAR(1024),
    CONSTRAINT PK_SYSREG PRIMARY KEY (OPCODE, SCODE)
);

/* Numbered information rows: row 10 holds the office data, row 20 the data-access switch. */
CREATE TABLE SYSTEMINI (
    REC       INTEGER NOT NULL,
    RESERVE1  INTEGER DEFAULT 0,
    RESERVE2  INTEGER DEFAULT 0,
    RESERVE3  INTEGER DEFAULT 0,
    RESERVE4  INTEGER DEFAULT 0,
    RESERVE5  INTEGER DEFAULT 0,
    SSTR      VARCHAR(4000),
    CONSTRAINT PK_SYSTEMINI PRIMARY KEY (REC)
);

/* Saved window sizes. The column order matters: rows are inserted without a column list. */
CREATE TABLE FORMRSIZE (
    OPCODE     INTEGER NOT NULL,
    FMNAME     VARCHAR(100) NOT NULL,
    FMTOP      INTEGER,
    FMLEFT     INTEGER,
    FMHEIGHT   INTEGER,
    FMWIDTH    INTEGER,
    DEFHEIGHT  INTEGER,
    DEFWIDTH   INTEGER,
    CONSTRAINT PK_FORMRSIZE PRIMARY KEY (OPCODE, FMNAME)
);

/* Report colours and print records, and the saved screen values, one row per operator and
   record id (at most 40 characters); colour -1 means the environment colour. */
CREATE TABLE STYLECOLOR (
    OPCODE      INTEGER NOT NULL,
    STYLENAME   VARCHAR(40) NOT NULL,
    LINECOLOR1  INTEGER,
    LINECOLOR2  INTEGER,
    LINECOLOR3  INTEGER,
    LINECOLOR4  INTEGER,
    LINECOLOR5  INTEGER,
    NETCOLOR1   INTEGER,
    NETCOLOR2   INTEGER,
    SSTR        VARCHAR(1024),
    CONSTRAINT PK_STYLECOLOR PRIMARY KEY (OPCODE, STYLENAME)
);

/* Filled with the twenty rows RECNO 1 to 20 at the first log-on when empty. */
CREATE TABLE USERCODE (
    RECNO     INTEGER NOT NULL,
    NAME      VARCHAR(100),
    DATATYPE  INTEGER DEFAULT 0,
    CODETYPE  INTEGER DEFAULT 0,
    CONSTRAINT PK_USERCODE PRIMARY KEY (RECNO)
);

/* Search conditions and sort choice of a data list, one row per operator and list type. */
CREATE TABLE KENSAKUJYOKEN (
    OPCODE      INTEGER NOT NULL,
    LISTTYPE    INTEGER NOT NULL,            /* 0 data-selection list, 1 shared-drive list */
    JYOKENUSE   INTEGER DEFAULT 0,
    DATATYPE    INTEGER DEFAULT 0,
    CODETYPE    INTEGER DEFAULT 0,
    DATACODE    VARCHAR(8),
    DATANAME    VARCHAR(40),
    TANTO       INTEGER DEFAULT 0,
    DATAVER     VARCHAR(20),                 /* product version text */
    SEIHINNAME  VARCHAR(100),
    SORTCOL     INTEGER DEFAULT 0,
    SORTTYPE    INTEGER DEFAULT 0,
    CONSTRAINT PK_KENSAKUJYOKEN PRIMARY KEY (OPCODE, LISTTYPE)
);
