-- The demo chain's support database: the rights of its two users and the standard prices.
-- GERENTE holds every right (and is the only one who may change the prices of promotions 15
-- and 20); CONSULTA holds none and may only look. JULIANA and ROBERTO, who made some of the
-- stores' earlier calculations, may calculate.
INSERT INTO Propriedade (ID, NOME, VALOR) VALUES (1, 'PERMISSAO_CALCULO_50000', 'GERENTE');
INSERT INTO Propriedade (ID, NOME, VALOR)
VALUES (2, 'PERMISSAO_CALCULO', 'GERENTE; JULIANA; ROBERTO');
INSERT INTO Propriedade (ID, NOME, VALOR)
VALUES (3, 'PERMISSAO_CALCULO_PROMOCOES', 'NUMEROS: (15;20), USUARIOS: GERENTE');
INSERT INTO Propriedade (ID, NOME, VALOR) VALUES (4, 'PERMISSAO_CALCULO_NEGATIVO', 'GERENTE');

-- The standard prices, in cents: 0,50, then the endings ,X9 up to 9,99; ,90 and ,99 up to
-- 99,99; 4,90 and 9,90 up to 999,90; 9,90 up to 9.999,90; 99,00 up to 49.999,00; and 50.000,00.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE first_cents INTEGER;
  DECLARE last_cents INTEGER;
  DECLARE step INTEGER;
  DECLARE twin INTEGER;
  DECLARE c INTEGER;
BEGIN
  INSERT INTO VALORES_PADRAO (VALOR) VALUES (0.5);
  -- Each range: its first and last price, the step, and the cents of a twin ending (,90 ,99).
  FOR SELECT f, l, s, t FROM (
        SELECT 59 AS f, 999 AS l, 10 AS s, 0 AS t FROM RDB$DATABASE
        UNION ALL SELECT 1090, 9990, 100, 9 FROM RDB$DATABASE
        UNION ALL SELECT 10490, 99990, 500, 0 FROM RDB$DATABASE
        UNION ALL SELECT 100990, 999990, 1000, 0 FROM RDB$DATABASE
        UNION ALL SELECT 1009900, 4999900, 10000, 0 FROM RDB$DATABASE)
      INTO first_cents, last_cents, step, twin DO
  BEGIN
    c = first_cents;
    WHILE (c <= last_cents) DO
    BEGIN
      INSERT INTO VALORES_PADRAO (VALOR) VALUES (CAST(:c AS DOUBLE PRECISION) / 100);
      IF (twin > 0) THEN
        INSERT INTO VALORES_PADRAO (VALOR) VALUES (CAST(:c + :twin AS DOUBLE PRECISION) / 100);
      c = c + step;
    END
  END
  INSERT INTO VALORES_PADRAO (VALOR) VALUES (50000);
END^
SET TERM ; ^

-- Kept by hand over the years, the list names some of the stores' favourite prices twice.
INSERT INTO VALORES_PADRAO (VALOR) VALUES (99.9);
INSERT INTO VALORES_PADRAO (VALOR) VALUES (9.99);
INSERT INTO VALORES_PADRAO (VALOR) VALUES (1999.9);
INSERT INTO VALORES_PADRAO (VALOR) VALUES (49.9);
INSERT INTO VALORES_PADRAO (VALOR) VALUES (199.9);
INSERT INTO VALORES_PADRAO (VALOR) VALUES (19.9);
COMMIT;
