/* Data-set database: the entry dictionaries (journal patterns, descriptions and business
   partners, with their index pages) and the window-entry patterns. Nothing in this system
   reads or writes their contents; they carry the key and reference columns through which
   the migration's foreign keys tie them to the masters. */

/* Journal-pattern dictionary pages. */
CREATE TABLE SWKDICTI (
    REC                INTEGER NOT NULL,
    SCODE              VARCHAR(10),
    CONSTRAINT PK_SWKDICTI PRIMARY KEY (REC)
);

/* Journal patterns; PAGENUM is the page's REC. */
CREATE TABLE SWKDIC (
    PAGENUM            INTEGER,
    SCODE              VARCHAR(10),
    L_KCODE            VARCHAR(10),
    L_HCODE            VARCHAR(10),
    L_BCODE            VARCHAR(10),
    L_TAXCODE          INTEGER,
    R_KCODE            VARCHAR(10),
    R_HCODE            VARCHAR(10),
    R_BCODE            VARCHAR(10),
    R_TAXCODE          INTEGER
);

/* Saved journal searches. */
CREATE TABLE SWK_SEARCH (
    REC                INTEGER NOT NULL,
    CONSTRAINT PK_SWK_SEARCH PRIMARY KEY (REC)
);

/* Description dictionary pages. */
CREATE TABLE TEKDICTI (
    CREC               INTEGER NOT NULL,
    SCODE              VARCHAR(10),
    CONSTRAINT PK_TEKDICTI PRIMARY KEY (CREC)
);

/* Descriptions; TEKCODE is the description code of the journals. */
CREATE TABLE TEKDIC (
    TEKCODE            INTEGER NOT NULL,
    CREC               INTEGER,
    SCODE              VARCHAR(10),
    KAR_KCODE          VARCHAR(10),
    KAR_HCODE          VARCHAR(10),
    KAR_BCODE          VARCHAR(10),
    KAS_KCODE          VARCHAR(10),
    KAS_HCODE          VARCHAR(10),
    KAS_BCODE          VARCHAR(10),
    CONSTRAINT PK_TEKDIC PRIMARY KEY (TEKCODE)
);

/* Description dictionary pages (second set). */
CREATE TABLE TEKDICTI_2 (
    CREC               INTEGER NOT NULL,
    SCODE              VARCHAR(10),
    CONSTRAINT PK_TEKDICTI_2 PRIMARY KEY (CREC)
);

/* Descriptions (second set). */
CREATE TABLE TEKDIC_2 (
    CREC               INTEGER,
    SCODE              VARCHAR(10),
    KAR_KCODE          VARCHAR(10),
    KAR_HCODE          VARCHAR(10),
    KAR_BCODE          VARCHAR(10),
    KAS_KCODE          VARCHAR(10),
    KAS_HCODE          VARCHAR(10),
    KAS_BCODE          VARCHAR(10)
);

/* Business-partner dictionary pages. */
CREATE TABLE TORDICTI (
    CREC               INTEGER NOT NULL,
    SCODE              VARCHAR(10),
    CONSTRAINT PK_TORDICTI PRIMARY KEY (CREC)
);

/* Business partners; TEKCODE links a partner to a description. */
CREATE TABLE TORDIC (
    TEKCODE            INTEGER,
    CREC               INTEGER,
    SCODE              VARCHAR(10),
    KAR_KCODE          VARCHAR(10),
    KAR_HCODE          VARCHAR(10),
    KAR_BCODE          VARCHAR(10),
    KAS_KCODE          VARCHAR(10),
    KAS_HCODE          VARCHAR(10),
    KAS_BCODE          VARCHAR(10)
);

/* Business-partner dictionary pages (second set). */
CREATE TABLE TORDICTI_2 (
    CREC               INTEGER NOT NULL,
    SCODE              VARCHAR(10),
    CONSTRAINT PK_TORDICTI_2 PRIMARY KEY (CREC)
);

/* Business partners (second set). */
CREATE TABLE TORDIC_2 (
    CREC               INTEGER,
    SCODE              VARCHAR(10),
    KAR_KCODE          VARCHAR(10),
    KAR_HCODE          VARCHAR(10),
    KAR_BCODE          VARCHAR(10),
    KAS_KCODE          VARCHAR(10),
    KAS_HCODE          VARCHAR(10),
    KAS_BCODE          VARCHAR(10)
);

/* Window-entry patterns. */
CREATE TABLE MADOBUN (
    REC                INTEGER NOT NULL,
    SCODE              VARCHAR(10),
    CONSTRAINT PK_MADOBUN PRIMARY KEY (REC)
);

/* Lines of a window-entry pattern; MBREC is the pattern's REC. */
CREATE TABLE MADOTEK (
    REC                INTEGER NOT NULL,
    MBREC              INTEGER,
    KCODE              VARCHAR(10),
    HCODE              VARCHAR(10),
    P_KCODE            VARCHAR(10),
    P_HCODE            VARCHAR(10),
    CONSTRAINT PK_MADOTEK PRIMARY KEY (REC)
);

/* Pattern lines hidden per department. */
CREATE TABLE MADOTEKIYO_NONDISPLAY (
    FTEKREC            INTEGER,
    FBCODE             VARCHAR(10)
);
