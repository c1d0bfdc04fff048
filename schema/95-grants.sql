-- The clerks work under their own database users: each of them reads and writes every table
-- and runs every procedure of the host.
-- A transaction begun before the tables were made would not see them.
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE name VARCHAR(63);
BEGIN
  FOR SELECT TRIM(rdb$relation_name) FROM rdb$relations
      WHERE COALESCE(rdb$system_flag, 0) = 0 INTO :name DO
    EXECUTE STATEMENT 'GRANT ALL ON "' || name || '" TO PUBLIC';
  FOR SELECT TRIM(rdb$procedure_name) FROM rdb$procedures
      WHERE COALESCE(rdb$system_flag, 0) = 0 INTO :name DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || name || '" TO PUBLIC';
END^
SET TERM ; ^
