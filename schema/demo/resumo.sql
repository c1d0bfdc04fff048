-- The summary printed at the end: the head store's catalogue and a product of each class worth
-- loading, found as the engine classifies them (words of "Nome Fabricante", case-sensitive).
SET HEADING OFF;
SET TERM ^ ;
EXECUTE BLOCK RETURNS (line VARCHAR(250)) AS
  DECLARE what VARCHAR(40);
  DECLARE code INTEGER;
  DECLARE name VARCHAR(170);
  DECLARE k INTEGER;
BEGIN
  SELECT COUNT(*) FROM Produtos WHERE Codigo < 5000000 INTO :code;
  SELECT COUNT(*) FROM Produtos WHERE Codigo >= 5000000 INTO :k;
  line = 'Each store: ' || code || ' products and ' || k || ' promotional versions.';
  SUSPEND;
  line = 'Users: GERENTE (every right), CONSULTA (no right: may only look).';
  SUSPEND;
  line = 'Codes worth loading:';
  SUSPEND;
  FOR SELECT s.what, s.code, p.Nome || ' ' || p.Fabricante FROM (
    SELECT 1 AS pos, 'part' AS what, MIN(Codigo) AS code FROM Produtos
    WHERE Codigo < 5000000 AND Tipo = 'PECA' AND Origem_Produto = 0 AND Classe_id <> 1016
      AND NOT (Nome STARTING WITH 'PNEU' OR Nome STARTING WITH 'CAMARA')
      AND POSITION('GRAXA' IN Nome || ' ' || Fabricante) = 0
      AND POSITION('OLEO' IN Nome || ' ' || Fabricante) = 0
      AND POSITION('BICICLETA' IN Nome || ' ' || Fabricante) = 0
      AND POSITION('KIT MONT' IN Nome || ' ' || Fabricante) = 0
      AND POSITION('TINTA' IN Nome || ' ' || Fabricante) = 0
    UNION ALL SELECT 2, 'tyre', MIN(Codigo) FROM Produtos
    WHERE Codigo < 5000000 AND Nome STARTING WITH 'PNEU' AND Origem_Produto = 0
    UNION ALL SELECT 3, 'tube', MIN(Codigo) FROM Produtos
    WHERE Codigo < 5000000 AND Nome STARTING WITH 'CAMARA'
    UNION ALL SELECT 4, 'grease or oil', MIN(Codigo) FROM Produtos
    WHERE Codigo < 5000000 AND Nome STARTING WITH 'GRAXA'
    UNION ALL SELECT 5, 'paint', MIN(Codigo) FROM Produtos
    WHERE Codigo < 5000000 AND Nome STARTING WITH 'TINTA'
    UNION ALL SELECT 6, 'bicycle', MIN(Codigo) FROM Produtos
    WHERE Codigo < 5000000 AND Nome STARTING WITH 'BICICLETA' AND Classe_id <> 1016
      AND POSITION('ELETRICA' IN Nome || ' ' || Fabricante) = 0
      AND (SELECT COUNT(*) FROM Produtos v WHERE v.Codigo_Referencia = Produtos.Codigo) < 6
    UNION ALL SELECT 7, 'electric bicycle', MIN(Codigo) FROM Produtos
    WHERE Codigo < 5000000 AND Nome STARTING WITH 'BICICLETA ELETRICA' AND Classe_id <> 1016
    UNION ALL SELECT 8, 'assembly kit', MIN(Codigo) FROM Produtos
    WHERE Codigo < 5000000 AND Nome STARTING WITH 'KIT MONT'
    UNION ALL SELECT 9, 'used bicycle', MIN(Codigo) FROM Produtos
    WHERE Codigo < 5000000 AND Classe_id = 1016
    UNION ALL SELECT 10, 'imported', MIN(Codigo) FROM Produtos
    WHERE Codigo < 5000000 AND Origem_Produto = 1
    UNION ALL SELECT 11, 'all five tables', MIN(Codigo_Referencia) FROM Produtos
    WHERE Nome STARTING WITH 'BICICLETA' AND Codigo_Referencia IN (
      SELECT Codigo_Referencia FROM Produtos GROUP BY Codigo_Referencia HAVING COUNT(*) = 6)
    UNION ALL SELECT 12, 'all five tables', MIN(Codigo_Referencia) FROM Produtos
    WHERE Filo = 'M' AND Codigo_Referencia IN (
      SELECT Codigo_Referencia FROM Produtos GROUP BY Codigo_Referencia HAVING COUNT(*) = 6)
    UNION ALL SELECT 13, 'locked promotion 15/20', MIN(produto) FROM n_promocao
    WHERE flag2 IN (15, 20)
    UNION ALL SELECT 14, 'minimum prices', MIN(produto) FROM produtos_preco_minimo
  ) s
  JOIN Produtos p ON p.Codigo = s.code
  ORDER BY s.pos
  INTO :what, :code, :name DO
  BEGIN
    line = '  ' || code || '  ' || RPAD(what, 24) || name;
    SUSPEND;
  END
END^
SET TERM ; ^
