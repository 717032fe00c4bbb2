/* File-transfer database ("vsfileman.fdb"): moves backup files between a client and the
   database server's file system through a table row. */

/* One row per transfer; CONTENT_ID is "VSZ_" followed by the operator code. */
CREATE TABLE FILETRANS (
    CONTENT_ID  VARCHAR(40) NOT NULL,
    CONTENT     BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_FILETRANS PRIMARY KEY (CONTENT_ID)
);

/* SP_FILETOBLOB(path): the content of a file of the server, as a new BLOB.
   SP_BLOBTOFILE(path, content): writes the content into a file of the server, replacing a
   file of that name only once complete, and answers the content. Both raise an error that
   says why when the file cannot be read or written, or the path is refused. PSQL cannot
   reach files: the bodies are in the engine plugin velmar_udr (udr/), which the server and
   the embedded engine load from their plugin folders; creating the functions needs it. */
CREATE FUNCTION SP_FILETOBLOB (FILEPATH VARCHAR(1024))
RETURNS BLOB SUB_TYPE BINARY
EXTERNAL NAME 'velmar_udr!file_to_blob'
ENGINE UDR;

CREATE FUNCTION SP_BLOBTOFILE (FILEPATH VARCHAR(1024), CONTENT BLOB SUB_TYPE BINARY)
RETURNS BLOB SUB_TYPE BINARY
EXTERNAL NAME 'velmar_udr!blob_to_file'
ENGINE UDR;
