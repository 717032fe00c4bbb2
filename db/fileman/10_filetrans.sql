/* File-transfer database ("vsfileman.fdb"): moves backup files between a client and the
   database server's file system through a table row. */

/* One row per transfer; CONTENT_ID is "VSZ_" followed by the operator code. */
CREATE TABLE FILETRANS (
    CONTENT_ID  VARCHAR(40) NOT NULL,
    CONTENT     BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_FILETRANS PRIMARY KEY (CONTENT_ID)
);

/* Raised by the server file functions until a server-side file layer exists. */
CREATE EXCEPTION E_SERVER_FILE_ACCESS 'File operations on the database server are not available yet';

SET TERM ^ ;

/* SP_FILETOBLOB(path): the content of a file of the server; SP_BLOBTOFILE(path, content):
   writes the content into a file of the server and answers it. The engine's PSQL cannot
   reach files; until a server-side file layer is installed they refuse with
   E_SERVER_FILE_ACCESS. */
CREATE FUNCTION SP_FILETOBLOB (FILEPATH VARCHAR(1024))
RETURNS BLOB SUB_TYPE BINARY
AS
BEGIN
    EXCEPTION E_SERVER_FILE_ACCESS;
    RETURN NULL;
END^

CREATE FUNCTION SP_BLOBTOFILE (FILEPATH VARCHAR(1024), CONTENT BLOB SUB_TYPE BINARY)
RETURNS BLOB SUB_TYPE BINARY
AS
BEGIN
    EXCEPTION E_SERVER_FILE_ACCESS;
    RETURN CONTENT;
END^

SET TERM ; ^
