-- Fills an empty support database: the chain's standard prices and every right for {user}.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE cents INTEGER = 100;
BEGIN
  WHILE (cents <= 500000) DO
  BEGIN
    INSERT INTO VALORES_PADRAO (VALOR) VALUES (:cents / 100.0);
    cents = cents + 250;
  END
END^
SET TERM ; ^
INSERT INTO Propriedade (ID, NOME, VALOR) VALUES (1, 'PERMISSAO_CALCULO_50000', '{user}');
INSERT INTO Propriedade (ID, NOME, VALOR) VALUES (2, 'PERMISSAO_CALCULO', '{user}');
INSERT INTO Propriedade (ID, NOME, VALOR)
VALUES (3, 'PERMISSAO_CALCULO_PROMOCOES', 'NUMEROS: (15;20), USUARIOS: {user}');
INSERT INTO Propriedade (ID, NOME, VALOR) VALUES (4, 'PERMISSAO_CALCULO_NEGATIVO', '{user}');
COMMIT;
