/* System database: the era table and the version rows. */

/* One row per Japanese era; read newest first (ORDER BY YEAROFFSET DESC). YEAROFFSET is
   the Gregorian year in which the era began. */
CREATE TABLE GENGO (
    GNAME       VARCHAR(10) NOT NULL,        /* era name in kanji */
    GSIGN       VARCHAR(1) NOT NULL,         /* one-letter Latin sign */
    STARTDATE   DATE NOT NULL,               /* first day of the era */
    YEAROFFSET  INTEGER NOT NULL,
    CONSTRAINT PK_GENGO PRIMARY KEY (GNAME)
);

/* The built-in eras of the system, the same five rows. */
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('令和', 'R', DATE '2019-05-01', 2019);
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('平成', 'H', DATE '1989-01-08', 1989);
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('昭和', 'S', DATE '1926-12-25', 1926);
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('大正', 'T', DATE '1912-07-30', 1912);
INSERT INTO GENGO (GNAME, GSIGN, STARTDATE, YEAROFFSET) VALUES ('明治', 'M', DATE '1868-09-08', 1868);

/* Version rows of the system database; the newest row (ORDER BY MAJOR DESC, MINOR1 DESC,
   MINOR2 DESC) is its version. */
CREATE TABLE VERSION (
    MAJOR   INTEGER NOT NULL,
    MINOR1  INTEGER NOT NULL,
    MINOR2  INTEGER NOT NULL,
    CONSTRAINT PK_VERSION PRIMARY KEY (MAJOR, MINOR1, MINOR2)
);

/* The current format: the cloud-share column (from 11.0.1) and the read-only column
   (from 12.0.0) are present, and it is the format of the product release 17.0.0 that the
   link and the data-version gate accept. */
INSERT INTO VERSION (MAJOR, MINOR1, MINOR2) VALUES (17, 0, 0);
