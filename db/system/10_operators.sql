/* Types: the program treats each value as an integer, a text or a date, and fixes a few
   lengths (list names 40, data codes 8, record ids 40, passwords 16). Otherwise codes and
   short words are VARCHAR of the size their values need, names VARCHAR(100), folders and
   paths VARCHAR(1024), free texts VARCHAR(1024) or VARCHAR(4000). */

/* System database: operators, their job levels and menu rights, and the operators who
   are logged on. The full operator number used by the other tables is
   GROUPID * 10000 + OPCODE. */

CREATE TABLE OPERATOR (
    GROUPID       INTEGER NOT NULL,
    OPCODE        INTEGER NOT NULL,          /* code within the group; lists show codes from 10 */
    OPNAME        VARCHAR(100),
    JOBLEVEL      INTEGER DEFAULT 0,         /* 9 is the highest level */
    PASWORD       VARCHAR(16),               /* log-on password as typed (at most 16 characters) */
    DATAPAS       VARCHAR(16),               /* the operator-record backup writes it as text */
    JIMUSHO       INTEGER DEFAULT 0,         /* 1 = operator of the accounting office */
    OKINIIRI      INTEGER DEFAULT 0,         /* 1 = uses the favourites menu */
    KANSA         INTEGER DEFAULT 0,
    MYNUMBER_ADM  INTEGER DEFAULT 0 NOT NULL, /* 1 = administrator of personal numbers */
    SHONIN        INTEGER DEFAULT 0 NOT NULL, /* 1 = approver */
    CONSTRAINT PK_OPERATOR PRIMARY KEY (GROUPID, OPCODE)
);

CREATE TABLE LEVELNAME (
    LEVELNO  INTEGER NOT NULL,
    NAME     VARCHAR(40),
    CONSTRAINT PK_LEVELNAME PRIMARY KEY (LEVELNO)
);

/* Menu rights per level; LEVELNO of JOBCONTROL2 is the engine variant * 1000 + job level. */
CREATE TABLE JOBCONTROL (
    LEVELNO  INTEGER NOT NULL,
    PAGENO   INTEGER DEFAULT 0,
    MENUNO   INTEGER NOT NULL
);

CREATE TABLE JOBCONTROL2 (
    LEVELNO      INTEGER NOT NULL,
    PROC_ID      VARCHAR(60) NOT NULL,       /* registered screen name */
    PROC_OPTION  VARCHAR(1024)               /* option lines matched with LIKE */
);

/* One row per logged-on operator and computer; an operator logged on from two
   computers has two rows, and duplicate rows may occur, so the table has no key. */
CREATE TABLE LOGONUSERLIST (
    GROUPID       INTEGER NOT NULL,
    OPERATORCODE  INTEGER NOT NULL,          /* code within the group */
    OPCODE        INTEGER NOT NULL,          /* full operator number */
    PCNAME        VARCHAR(60)
);
