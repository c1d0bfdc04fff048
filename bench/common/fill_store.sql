-- Fills an empty store database with {products} normal products, their versions in the
-- promotional tables and a year of the store's life around them: sales and transfers, arrivals,
-- calculations and who made them, table rows, promotion flags and minimum prices.
-- Codes: normal products 1000001 up; a version of table t (5 to 9) has t000000 + the same rest.
-- About ten sale lines per product, so the lines per product stay alike at any size.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE products INTEGER = {products};
  DECLARE orders INTEGER;
  DECLARE i INTEGER;
  DECLARE k INTEGER;
  DECLARE t INTEGER;
  DECLARE lines INTEGER;
  DECLARE code INTEGER;
  DECLARE sold INTEGER;
  DECLARE name VARCHAR(100);
  DECLARE filo VARCHAR(5);
  DECLARE origin INTEGER;
  DECLARE price DOUBLE PRECISION;
  DECLARE cost DOUBLE PRECISION;
  DECLARE quantity DOUBLE PRECISION;
  DECLARE stock DOUBLE PRECISION;
  DECLARE arrival DATE;
  DECLARE last_arrival DATE;
  DECLARE last_quantity DOUBLE PRECISION;
  DECLARE stock_before DOUBLE PRECISION;
  DECLARE v5 INTEGER;
  DECLARE v6 INTEGER;
  DECLARE v7 INTEGER;
  DECLARE v8 INTEGER;
  DECLARE v9 INTEGER;
BEGIN
  -- Orders: a sale or now and then a transfer, on a day of the last 400.
  orders = products * 10 / 4;
  i = 1;
  WHILE (i <= orders) DO
  BEGIN
    INSERT INTO pedidos_mestre (pedido, data, tipo_pedido)
    VALUES (:i, CURRENT_DATE - CAST(FLOOR(RAND() * 400) AS INTEGER),
            IIF(RAND() < 0.08, 'TRANSFERENCIA', 'VENDA'));
    i = i + 1;
  END

  i = 1;
  WHILE (i <= products) DO
  BEGIN
    code = 1000000 + i;
    name = DECODE(MOD(i, 12),
      0, 'PEDAL ALUMINIO', 1, 'PNEU 90/90-18 TRASEIRO', 2, 'CAMARA DE AR 18',
      3, 'OLEO MOTOR 4T 20W50', 4, 'GRAXA ROLAMENTO', 5, 'BICICLETA ARO 29 21V',
      6, 'BICICLETA ELETRICA 350W', 7, 'KIT MONTAGEM CAMBIO', 8, 'TINTA SPRAY PRETO',
      9, 'CORRENTE 428H', 10, 'RETROVISOR CROMADO', 'MANOPLA GEL') || ' ' || i;
    filo = IIF(MOD(i, 12) IN (1, 2, 3, 9, 10), 'M', 'B');
    origin = IIF(RAND() < 0.1, 1, 0);
    price = ROUND(5 + RAND() * 900, 2);
    cost = ROUND(price * (0.45 + RAND() * 0.3), 2);
    stock = FLOOR(RAND() * 300);
    INSERT INTO Produtos (Codigo, Codigo_Referencia, Tabela, Nome, Tipo, Cor, Cor_id, Classe,
      Classe_id, Fabricante, Fabricante_id, Unidade, Embalagem, EAN, Obs, Novidades, Site,
      Calc_Auto, Filo, Origem_Produto, NCM, Cest, cfop_dentro_uf, cfop_fora_uf, cst_icms, cst_ipi,
      cst_pis, cst_cofins, icms_fuf_cpf, icms_fuf_cnpj, icms_duf_cpf, icms_duf_cnpj, Ipi, Pis,
      Cofins, Cat, Estoque_Atual, Estoque_Maximo, ultima_chegada, Mirave1, Mirave2, Mirave3,
      Mirave4, Mirave5, Mirave6, MiraveAnt1, MiraveAnt2, MiraveAnt3, MiraveAnt4, Quintela1,
      Quintela2, Quintela3, Quintela4, Quant1, Custo_Saida, Custo_Filial, Preco_Fabrica, Despesa,
      Comissao, Desconto, Dolar_Entrada, Dolar_Entrada_Calculado)
    VALUES (:code, :code, 'NR', :name, IIF(:filo = 'M', 'MOTO', 'BICICLETA'),
      DECODE(MOD(:i, 4), 0, 'PRETO', 1, 'BRANCO', 2, 'VERMELHO', 'AZUL'), MOD(:i, 4),
      'CLASSE ' || MOD(:i, 40), IIF(MOD(:i, 97) = 0, 1016, 1000 + MOD(:i, 40)),
      'FABRICANTE ' || MOD(:i, 200), MOD(:i, 200), 'UN', IIF(MOD(:i, 5) = 0, 'PAR', 'UNIDADE'),
      '789' || LPAD(:i, 10, '0'), NULL, NULL, IIF(MOD(:i, 3) = 0, 'S', NULL),
      DECODE(MOD(:i, 10), 0, 'NAO', 1, NULL, 'SIM'), :filo, :origin, '87149990', '0100100',
      '5102', '6102', IIF(:filo = 'M', '60', '00'), '50', '01', '01', 12, 12, 18, 18,
      IIF(:filo = 'M', 0, 5), 1.65, 7.6, IIF(MOD(:i, 3) = 0, 0, 100), :stock, :stock * 2,
      CURRENT_DATE - CAST(FLOOR(RAND() * 200) AS INTEGER), :price, ROUND(:price * 1.03, 2),
      ROUND(:price * 1.06, 2), ROUND(:price * 1.1, 2), ROUND(:price * 0.98, 2),
      ROUND(:price * 0.95, 2), :price, ROUND(:price * 1.03, 2), ROUND(:price * 1.06, 2),
      ROUND(:price * 1.1, 2), ROUND(:price * 1.01, 2), ROUND(:price * 1.04, 2),
      ROUND(:price * 1.07, 2), ROUND(:price * 1.11, 2), 1 + MOD(:i, 24), :cost,
      ROUND(:cost * 0.95, 2), ROUND(:cost * 0.6, 2), 17, 3, 0,
      IIF(:origin = 1, 5.1, 0), IIF(:origin = 1, 5.3, 0));

    -- Versions: 50.000 for about 60 % of the products down to 90.000 for about 10 %.
    v5 = IIF(MOD(:i * 7, 100) < 60, 5000000 + i, NULL);
    v6 = IIF(MOD(:i * 13, 100) < 40, 6000000 + i, NULL);
    v7 = IIF(MOD(:i * 37, 100) < 30, 7000000 + i, NULL);
    v8 = IIF(MOD(:i * 59, 100) < 20, 8000000 + i, NULL);
    v9 = IIF(MOD(:i * 91, 100) < 10, 9000000 + i, NULL);
    t = 5;
    WHILE (t <= 9) DO
    BEGIN
      sold = DECODE(t, 5, v5, 6, v6, 7, v7, 8, v8, v9);
      IF (sold IS NOT NULL) THEN
      BEGIN
        INSERT INTO Produtos (Codigo, Codigo_Referencia, Tabela, Nome, Fabricante, Filo,
          Estoque_Atual, Mirave1, Mirave2, Mirave3, Mirave4, Mirave5, Mirave6, Quant1, Quant2,
          Quant3, Quant4, Custo_Saida, Custo_Filial, Cat, Despesa)
        VALUES (:sold, :code, :t || '0', :name, 'FABRICANTE ' || MOD(:i, 200), :filo, 0,
          ROUND(:price * (1 - :t * 0.02), 2), ROUND(:price * (1.02 - :t * 0.02), 2),
          ROUND(:price * (1.04 - :t * 0.02), 2), ROUND(:price * (1.06 - :t * 0.02), 2),
          ROUND(:price * (0.97 - :t * 0.02), 2), ROUND(:price * (0.94 - :t * 0.02), 2),
          :t - 3, :t - 2, :t - 1, :t, :cost, ROUND(:cost * 0.95, 2), 100, 17);
        IF (RAND() < 0.7) THEN
          INSERT INTO Tabela (codigo, promocao, loja, valor1, valor2, valor3, valor4, quant1,
            quant2, quant3, quant4, classe, nome, filo, codref, titulo)
          VALUES (:sold, :t || '0000', 'MIRAVE', ROUND(:price * (1 - :t * 0.02), 2), NULL, NULL,
            NULL, :t - 3, :t - 2, :t - 1, :t, 'CLASSE ' || MOD(:i, 40), :name, :filo, :code,
            'TABELA ' || :t || '0.000');
        IF (RAND() < 0.5) THEN
        BEGIN
          INSERT INTO Calculo (Codigo, Loja, Data, Usuario, Dt_Entrada, CAT, ICM_Saida, Lucro,
            Custo_Saida, Vlr_AVista, novo_calculo)
          VALUES (:sold, 'MIRAVE', CURRENT_TIMESTAMP - RAND() * 365, 'OP' || MOD(:i, 9),
            CURRENT_DATE - 30, 100, 18, 20, :cost, ROUND(:price * (1 - :t * 0.02), 2), 'S');
          INSERT INTO log_calculo (codigo, usuario, data_hora)
          VALUES (:sold, 'OP' || MOD(:i, 9), CURRENT_TIMESTAMP - RAND() * 365);
        END
      END
      t = t + 1;
    END
    IF (RAND() < 0.1) THEN
      INSERT INTO Tabela (codigo, promocao, loja, valor1, codref, nome, filo)
      VALUES (:code, 'INDICAR', 'MIRAVE', :price, :code, :name, :filo);

    -- The last calculation and the lines of who made the earlier ones.
    IF (RAND() < 0.7) THEN
    BEGIN
      INSERT INTO Calculo (Codigo, Loja, Data, Hora, Usuario, Dt_Entrada, Nota_Fiscal, Pedido, IPI,
        Vlr_IPI, Substituicao, Vlr_Financeiro, Pis, Vlr_PIS, Cofins, Vlr_Cofins, Frete, Vlr_Frete,
        ICM_Entrada, Vlr_ICME, Valor_Fabrica, Vlr_Filial, CAT, ICM_Saida, Vlr_ICMS, IPI_Saida,
        Vlr_IPI_Saida, Pis_Saida, Cofins_Saida, Despesa, Custo_Saida, Lucro, Vlr_AVista, Vlr_30dd,
        Vlr_3060dd, Vlr_306090dd, Vlr_BALCAO1, Vlr_BALCAO2, dola_negociado, dola_calculado,
        dola_pago, dola_recalculado, dola_dt_negociado, dola_dt_calculado, dola_dt_pago,
        dola_dt_recalculado, Lancado, novo_calculo, calculo_lote)
      VALUES (:code, 'MIRAVE', CURRENT_TIMESTAMP - RAND() * 365, CURRENT_TIME, 'OP' || MOD(:i, 9),
        CURRENT_DATE - 30, ROUND(:cost * 0.6, 2), ROUND(:cost * 0.6, 2), 5,
        ROUND(:cost * 0.03, 2), IIF(:filo = 'M', 40, 0), 0, 1.65, ROUND(:cost * 0.01, 2), 7.6,
        ROUND(:cost * 0.046, 2), 2, ROUND(:cost * 0.012, 2), IIF(RAND() < 0.5, 7, 12),
        ROUND(:cost * 0.05, 2), ROUND(:cost * 0.6, 3), IIF(RAND() < 0.5, 0, ROUND(:cost * 0.9, 2)),
        IIF(MOD(:i, 3) = 0, 0, 100), 18, ROUND(:price * 0.18, 2), 0, 0, ROUND(:price * 0.0165, 2),
        ROUND(:price * 0.076, 2), 17, :cost, ROUND(100 - :cost * 100 / :price, 2), :price,
        ROUND(:price * 1.03, 2), ROUND(:price * 1.06, 2), ROUND(:price * 1.1, 2),
        ROUND(:price * 0.98, 2), ROUND(:price * 0.95, 2), IIF(:origin = 1, 5.0, 0),
        IIF(:origin = 1, 5.1, 0), IIF(:origin = 1, 5.2, 0), IIF(:origin = 1, 5.3, 0),
        IIF(:origin = 1, CURRENT_DATE - 60, NULL), IIF(:origin = 1, CURRENT_DATE - 50, NULL),
        IIF(:origin = 1, CURRENT_DATE - 40, NULL), IIF(:origin = 1, CURRENT_DATE - 30, NULL),
        'SIM', 'S', IIF(RAND() < 0.2, 'S', 'N'));
      k = CAST(1 + FLOOR(RAND() * 4) AS INTEGER);
      WHILE (k > 0) DO
      BEGIN
        INSERT INTO log_calculo (codigo, usuario, data_hora)
        VALUES (:code, 'OP' || MOD(:i + :k, 9), CURRENT_TIMESTAMP - RAND() * 365);
        k = k - 1;
      END
    END

    IF (RAND() < 0.5) THEN
      INSERT INTO n_promocao (produto, flag1, flag2, flag3, flag4, flag5, flag6, flag_abc)
      VALUES (:code, MOD(:i, 3), DECODE(MOD(:i, 4), 0, 15, 1, 20, 0), 0, 0, 0, 0,
        ASCII_CHAR(65 + MOD(:i, 26)));
    IF (RAND() < 0.3) THEN
      INSERT INTO produtos_preco_minimo (produto, valor, valor2)
      VALUES (:code, ROUND(:price * 0.9, 2), ROUND(:price * 0.93, 2));

    -- Arrivals in the order of their days, mostly purchases, some assemblies and inventories;
    -- the last purchase is the product's last arrival.
    k = CAST(1 + FLOOR(RAND() * 6) AS INTEGER);
    arrival = CURRENT_DATE - 700 + CAST(FLOOR(RAND() * 100) AS INTEGER);
    last_arrival = NULL;
    stock_before = 0;
    WHILE (k > 0) DO
    BEGIN
      quantity = 1 + FLOOR(RAND() * 48);
      IF (RAND() < 0.8) THEN
      BEGIN
        INSERT INTO entradas (codpro, data, quant, obs, fornecedor, cod_fornecedor)
        VALUES (:code, :arrival, :quantity, 'LANÇAMENTO NF ' || (100000 + :i * 7 + :k),
          'FORNECEDOR ' || MOD(:i + :k, 300), MOD(:i + :k, 300));
        last_arrival = arrival;
        last_quantity = quantity;
        stock_before = FLOOR(RAND() * 100);
      END
      ELSE
        IF (RAND() < 0.5) THEN
          INSERT INTO entradas (codpro, data, quant, obs)
          VALUES (:code, :arrival, :quantity, 'MONTAGEM - ENTRADA');
        ELSE
          INSERT INTO entradas (codpro, data, quant, obs)
          VALUES (:code, :arrival, IIF(RAND() < 0.5, :quantity, -:quantity), 'BALANÇO');
      arrival = arrival + CAST(1 + FLOOR(RAND() * 100) AS INTEGER);
      k = k - 1;
    END
    IF (last_arrival IS NOT NULL) THEN
      INSERT INTO entradaresumo (id, data, quantidade, estoque_anterior)
      VALUES (:code, :last_arrival, :last_quantity, :stock_before);

    -- Sale lines of the normal code or one of its versions, into random orders.
    lines = CAST(FLOOR(RAND() * 21) AS INTEGER);
    WHILE (lines > 0) DO
    BEGIN
      sold = NULL;
      IF (RAND() < 0.3) THEN
      BEGIN
        t = CAST(5 + FLOOR(RAND() * 5) AS INTEGER);
        sold = DECODE(t, 5, v5, 6, v6, 7, v7, 8, v8, v9);
      END
      sold = COALESCE(sold, code);
      INSERT INTO pedidos_produtos (cod_pedido, codigo, codigo_referencia, quantidade,
        valor_unitario, custo, tipo_pagamento)
      VALUES (CAST(1 + FLOOR(RAND() * :orders) AS INTEGER), :sold, :code,
        1 + FLOOR(RAND() * 4), ROUND(:price * (0.9 + RAND() * 0.1), 2), :cost,
        CAST(1 + FLOOR(RAND() * 4) AS INTEGER));
      lines = lines - 1;
    END
    i = i + 1;
  END
END^
SET TERM ; ^
COMMIT;
