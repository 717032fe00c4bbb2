/* Data-set database, data kinds 1 and 2: the triggers that only these data kinds have. */

SET TERM ^ ;

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER BUMONMST_AFTER_INSET FOR BUMONMST ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
END^

/* No rule of its own: kept so that the migration finds it; the screens that would give it one are outside this system. */
CREATE TRIGGER KAMOKUMST_AFTER_UPDATE3 FOR KAMOKUMST ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
END^

/* A new individual-cost code gets an opening-balance row for every account, which the
   consolidation then adds to. */
CREATE TRIGGER KOBETU_AFTER_INSET FOR KOBETU ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
    INSERT INTO KOBETU_KAMOKU (KOBETUCODE, KCODE, KAISIZAN)
    SELECT NEW.KOBETUCODE, KM.KCODE, 0 FROM KAMOKUMST KM
    WHERE NOT EXISTS (SELECT 1 FROM KOBETU_KAMOKU KK WHERE KK.KOBETUCODE = NEW.KOBETUCODE AND KK.KCODE = KM.KCODE);
END^

SET TERM ; ^
