/* Data-set database: functions used in statements. */

SET TERM ^ ;

/* Absolute value of an amount. The balance tests sum it over NUMERIC(18,4) columns; keeping
   the type exact lets a sum be read back as currency. */
CREATE FUNCTION F_DOUBLEABS (AVALUE NUMERIC(18,4))
RETURNS NUMERIC(18,4)
DETERMINISTIC
AS
BEGIN
    RETURN ABS(AVALUE);
END^

/* A text trimmed of blanks at both ends (the clean-up of converted data). */
CREATE FUNCTION F_LRTRIM (AVALUE VARCHAR(8191))
RETURNS VARCHAR(8191)
DETERMINISTIC
AS
BEGIN
    RETURN TRIM(BOTH FROM AVALUE);
END^

SET TERM ; ^
