-- Completes the catalogue's rows with what every store shares: packaging, bar code, colour,
-- fiscal data, rates and flags of the normal products, and their versions in the promotional
-- tables, those the catalogue marks and others by chance, with the rows' descriptive columns.
-- The script puts funcoes.sql in place of the placeholder "functions" in braces.
SET TERM ^ ;
EXECUTE BLOCK AS
{functions}
  DECLARE code INTEGER;
  DECLARE nome VARCHAR(100);
  DECLARE label VARCHAR(170);
  DECLARE fabricante VARCHAR(60);
  DECLARE tipo VARCHAR(60);
  DECLARE classe VARCHAR(60);
  DECLARE classe_id INTEGER;
  DECLARE filo VARCHAR(5);
  DECLARE origem INTEGER;
  DECLARE ncm VARCHAR(10);
  DECLARE cor INTEGER;
  DECLARE ean VARCHAR(13);
  DECLARE k INTEGER;
  DECLARE sum_digits INTEGER;
  DECLARE t INTEGER;
  DECLARE reduced SMALLINT;
  DECLARE special SMALLINT;
  DECLARE tube SMALLINT;
  DECLARE despesa DOUBLE PRECISION;
  DECLARE dolar DOUBLE PRECISION;
BEGIN
  FOR SELECT Codigo, Nome, Fabricante, Tipo, Classe, Classe_id, Filo, Origem_Produto, NCM
      FROM Produtos WHERE Codigo < 5000000 ORDER BY Codigo
      INTO :code, :nome, :fabricante, :tipo, :classe, :classe_id, :filo, :origem, :ncm DO
  BEGIN
    label = nome || ' ' || fabricante;
    -- EAN-13 of the chain's own prefix.
    ean = '789' || LPAD(code - 1000000 + 1000 * MOD(code, 7), 9, '0');
    sum_digits = 0;
    k = 1;
    WHILE (k <= 12) DO
    BEGIN
      sum_digits = sum_digits + CAST(SUBSTRING(ean FROM k FOR 1) AS INTEGER) * IIF(MOD(k, 2) = 0, 3, 1);
      k = k + 1;
    END
    ean = ean || MOD(10 - MOD(sum_digits, 10), 10);
    cor = CAST(FLOOR(draw(code, 1, 0) * 6) AS INTEGER);
    -- The expense class and the commission table follow the engine's reading of the name.
    reduced = IIF(nome STARTING WITH 'PNEU' OR label STARTING WITH 'OLEO'
                  OR label STARTING WITH 'BICICLETA', 1, 0);
    special = IIF(POSITION('PNEU' IN nome) > 0 OR (POSITION('BICICLETA' IN nome) > 0
                  AND (POSITION('BICICLETA' IN classe) > 0 OR POSITION('KIT' IN classe) > 0)), 1, 0);
    tube = IIF(POSITION('CAMARA' IN nome) > 0, 1, 0);
    despesa = IIF(classe_id = 1016, 5, IIF(reduced = 1, 15, 17));
    dolar = IIF(origem = 1, ROUND(5.05 + draw(code, 2, 0) * 0.5, 4), 0);
    UPDATE Produtos SET
      Codigo_Referencia = :code, Tabela = 'NR',
      Cor = TRIM(IIF(:tipo IN ('PNEU', 'CAMARA'), 'PRETO', IIF(:tipo IN ('BICICLETA', 'USADO', 'ACESSORIO'),
        DECODE(:cor, 0, 'PRETO', 1, 'BRANCO', 2, 'VERMELHO', 3, 'AZUL', 4, 'CINZA', 'VERDE'), NULL))),
      Cor_id = IIF(:tipo IN ('BICICLETA', 'USADO', 'ACESSORIO'), :cor + 1, IIF(:tipo IN ('PNEU', 'CAMARA'), 1, 0)),
      Fabricante_id = (SELECT COUNT(DISTINCT f.Fabricante) FROM Produtos f
                       WHERE f.Codigo < 5000000 AND f.Fabricante <= :fabricante),
      Unidade = 'UN',
      Embalagem = TRIM(IIF(:nome LIKE '% PAR', 'PAR', IIF(:nome LIKE '% JOGO', 'JOGO',
        IIF(:tipo IN ('LUBRIFICANTE', 'TINTA'), 'FRASCO', IIF(:tipo IN ('BICICLETA', 'USADO'), 'CAIXA', 'UNIDADE'))))),
      EAN = :ean,
      Obs = TRIM(IIF(:origem = 1, 'IMPORTADO - PRAZO DE REPOSICAO DE 60 DIAS',
        IIF(:classe_id = 1016, 'REVISADA NA OFICINA, GARANTIA DE 90 DIAS',
        IIF(:tipo = 'BICICLETA', 'ENTREGUE MONTADA E REGULADA', NULL)))),
      Novidades = IIF(draw(:code, 3, 0) < 0.06, 'S', NULL),
      Site = IIF(draw(:code, 4, 0) < 0.6, 'S', 'N'),
      Calc_Auto = IIF(draw(:code, 5, 0) < 0.8, 'SIM', IIF(draw(:code, 6, 0) < 0.6, 'NAO', NULL)),
      cfop_dentro_uf = IIF(:filo = 'M', '5405', '5102'),
      cfop_fora_uf = IIF(:filo = 'M', '6404', '6102'),
      cst_icms = IIF(:filo = 'M', '60', IIF(:classe_id = 1016, '90', '00')),
      cst_ipi = '99',
      cst_pis = IIF(:filo = 'M', '04', '01'),
      cst_cofins = IIF(:filo = 'M', '04', '01'),
      icms_fuf_cpf = IIF(:origem = 1, 4, 12), icms_fuf_cnpj = IIF(:origem = 1, 4, 12),
      icms_duf_cpf = 18, icms_duf_cnpj = 18,
      Ipi = IIF(:origem = 1, 10, 0), Pis = 1.65, Cofins = 7.6,
      Cat = IIF(draw(:code, 7, 0) < 0.15, 0, 100),
      Despesa = :despesa,
      Comissao = IIF(:tube = 1, 3, IIF(:special = 1, 3, 5)),
      Desconto = 0,
      Dolar_Entrada = :dolar,
      Dolar_Entrada_Calculado = IIF(:origem = 1, ROUND(:dolar * 1.04, 4), 0)
    WHERE Codigo = :code;

    -- Versions: the catalogue's marked products have all five already.
    IF (NOT EXISTS (SELECT 1 FROM Produtos WHERE Codigo_Referencia = :code AND Codigo <> :code)) THEN
    BEGIN
      t = 5;
      WHILE (t <= 9) DO
      BEGIN
        IF (draw(code, 10 + t, 0) < DECODE(t, 5, 0.45, 6, 0.25, 7, 0.3, 8, 0.15, 0.1)) THEN
          INSERT INTO Produtos (Codigo, Codigo_Referencia, Tabela)
          VALUES (:t * 1000000 + :code - 1000000, :code, :t || '0');
        t = t + 1;
      END
    END
    UPDATE Produtos SET
      Nome = :nome, Fabricante = :fabricante, Tipo = :tipo, Classe = :classe,
      Classe_id = :classe_id, Filo = :filo, Origem_Produto = :origem, NCM = :ncm, Unidade = 'UN',
      Cat = 100,
      Despesa = DECODE(Codigo / 1000000,
        5, IIF(:tube = 1, 10, IIF(:reduced = 1, 10, 13)),
        6, IIF(:tube = 1, 12, IIF(:reduced = 1, 12, 14)),
        7, IIF(:tube = 1, 13, IIF(:reduced = 1, 13, 15)),
        8, IIF(:tube = 1, 13, IIF(:reduced = 1, 13, 15)),
        IIF(:tube = 1, 14, IIF(:reduced = 1, 15, 17))),
      Comissao = DECODE(Codigo / 1000000,
        5, IIF(:tube = 1, 0.5, IIF(:special = 1, 0.5, 1)),
        6, IIF(:tube = 1 OR :special = 1, 1, 3),
        7, IIF(:tube = 1, 2, IIF(:special = 1, 1, 3)),
        IIF(:tube = 1, 2, IIF(:special = 1, 3, 5))),
      Desconto = 0
    WHERE Codigo_Referencia = :code AND Codigo <> :code;
  END
END^
SET TERM ; ^
COMMIT;
