-- Fills one store's database after produtos.sql: the store's prices, costs and stock, its
-- versions' prices and quantities, the table rows of the active versions, the earlier
-- calculations with their log lines, promotion flags, purchase notes and minimum prices, and a
-- year of sales, transfers and arrivals counted back from today.
-- The script replaces the names in braces: functions by funcoes.sql; seed by the store's
-- number; moto and bike by how well the store sells motorcycle and bicycle goods (1: as well as
-- the head store sells its motorcycle goods); volume by its size; prices by its price level
-- against the head store's; recent by how much its sales grew over the year (1: evenly
-- spread); calculated by the share of products calculated there; active by the share of
-- versions active in their tables; bikes by 1 at the stores that price like bicycle shops.
SET TERM ^ ;
EXECUTE BLOCK AS
{functions}
  DECLARE orders INTEGER;
  DECLARE i INTEGER;
  DECLARE k INTEGER;
  DECLARE n INTEGER;
  DECLARE t INTEGER;
  DECLARE code INTEGER;
  DECLARE vcode INTEGER;
  DECLARE sold INTEGER;
  DECLARE nome VARCHAR(100);
  DECLARE label VARCHAR(170);
  DECLARE fabricante VARCHAR(60);
  DECLARE tipo VARCHAR(60);
  DECLARE classe VARCHAR(60);
  DECLARE classe_id INTEGER;
  DECLARE filo VARCHAR(5);
  DECLARE origem INTEGER;
  DECLARE base DOUBLE PRECISION;
  DECLARE dolar DOUBLE PRECISION;
  DECLARE despesa DOUBLE PRECISION;
  DECLARE vdespesa DOUBLE PRECISION;
  DECLARE weight DOUBLE PRECISION;
  DECLARE used SMALLINT;
  DECLARE special SMALLINT;
  DECLARE showcase SMALLINT;
  DECLARE v1 DOUBLE PRECISION;
  DECLARE v2 DOUBLE PRECISION;
  DECLARE v3 DOUBLE PRECISION;
  DECLARE v4 DOUBLE PRECISION;
  DECLARE b5 DOUBLE PRECISION;
  DECLARE b6 DOUBLE PRECISION;
  DECLARE p1 DOUBLE PRECISION;
  DECLARE p2 DOUBLE PRECISION;
  DECLARE p3 DOUBLE PRECISION;
  DECLARE p4 DOUBLE PRECISION;
  DECLARE p5 DOUBLE PRECISION;
  DECLARE p6 DOUBLE PRECISION;
  DECLARE q1 INTEGER;
  DECLARE q2 INTEGER;
  DECLARE q3 INTEGER;
  DECLARE q4 INTEGER;
  DECLARE qmax INTEGER;
  DECLARE nf DOUBLE PRECISION;
  DECLARE ipi DOUBLE PRECISION;
  DECLARE sub DOUBLE PRECISION;
  DECLARE pis DOUBLE PRECISION;
  DECLARE cofins DOUBLE PRECISION;
  DECLARE frete DOUBLE PRECISION;
  DECLARE icms_in DOUBLE PRECISION;
  DECLARE icms_out DOUBLE PRECISION;
  DECLARE vipi DOUBLE PRECISION;
  DECLARE vsub DOUBLE PRECISION;
  DECLARE vpis DOUBLE PRECISION;
  DECLARE vcofins DOUBLE PRECISION;
  DECLARE vfrete DOUBLE PRECISION;
  DECLARE vicms_in DOUBLE PRECISION;
  DECLARE factory DOUBLE PRECISION;
  DECLARE taxes DOUBLE PRECISION;
  DECLARE cost DOUBLE PRECISION;
  DECLARE vcost DOUBLE PRECISION;
  DECLARE stock INTEGER;
  DECLARE calculated SMALLINT;
  DECLARE calc_day DATE;
  DECLARE calc_time TIME;
  DECLARE calc_secs INTEGER;
  DECLARE entry_day DATE;
  DECLARE usuario VARCHAR(60);
  DECLARE lote VARCHAR(1);
  DECLARE arquivo VARCHAR(1000);
  DECLARE quote_days INTEGER;
  DECLARE on_day DATE;
  DECLARE last_on_day DATE;
  DECLARE quantity INTEGER;
  DECLARE last_quantity INTEGER;
  DECLARE supplier VARCHAR(100);
  DECLARE supplier_id INTEGER;
  DECLARE c5 INTEGER;
  DECLARE c6 INTEGER;
  DECLARE c7 INTEGER;
  DECLARE c8 INTEGER;
  DECLARE c9 INTEGER;
  DECLARE r5 DOUBLE PRECISION;
  DECLARE r6 DOUBLE PRECISION;
  DECLARE r7 DOUBLE PRECISION;
  DECLARE r8 DOUBLE PRECISION;
  DECLARE r9 DOUBLE PRECISION;
  DECLARE k5 DOUBLE PRECISION;
  DECLARE k6 DOUBLE PRECISION;
  DECLARE k7 DOUBLE PRECISION;
  DECLARE k8 DOUBLE PRECISION;
  DECLARE k9 DOUBLE PRECISION;
  DECLARE sold_price DOUBLE PRECISION;
  DECLARE sold_cost DOUBLE PRECISION;
BEGIN
  -- Sales and transfers of the last 400 days: the footer shows the last 366.
  orders = CAST(1600 * {volume} AS INTEGER);
  i = 1;
  WHILE (i <= orders) DO
  BEGIN
    INSERT INTO pedidos_mestre (pedido, data, tipo_pedido)
    VALUES (:i, CURRENT_DATE - CAST(FLOOR(400 * POWER(draw(:i, 1, {seed}), {recent})) AS INTEGER),
            TRIM(IIF(draw(:i, 2, {seed}) < 0.07, 'TRANSFERENCIA', 'VENDA')));
    i = i + 1;
  END

  FOR SELECT Codigo, Nome, Fabricante, Tipo, Classe, Classe_id, Filo, Origem_Produto, Mirave1,
        Dolar_Entrada, Despesa
      FROM Produtos WHERE Codigo < 5000000 ORDER BY Codigo
      INTO :code, :nome, :fabricante, :tipo, :classe, :classe_id, :filo, :origem, :base, :dolar,
        :despesa DO
  BEGIN
    label = nome || ' ' || fabricante;
    weight = IIF(filo = 'M', {moto}, {bike});
    used = IIF(classe_id = 1016, 1, 0);
    special = IIF(nome STARTING WITH 'PNEU' OR nome STARTING WITH 'CAMARA'
                  OR POSITION('GRAXA' IN label) > 0 OR POSITION('OLEO' IN label) > 0
                  OR POSITION('BICICLETA' IN label) > 0 OR POSITION('KIT MONT' IN label) > 0, 1, 0);
    showcase = IIF((SELECT COUNT(*) FROM Produtos WHERE Codigo_Referencia = :code) = 6, 1, 0);

    -- The store's current prices, from its last calculation.
    v1 = price(base * {prices} * (0.98 + 0.04 * draw(code, 1, {seed})));
    v2 = price(MAXVALUE(v1 / 0.97, v1 + 0.01));
    v3 = price(MAXVALUE(v2 / IIF(special = 1, 0.975, 0.95), v2 + 0.01));
    v4 = price(MAXVALUE(v2 / 0.95, v3 + 0.01));
    b5 = price(v4 * 1.03);
    b6 = price(MAXVALUE(v4 * 1.08, b5 + 0.01));
    qmax = IIF(v1 >= 1000, 1, IIF(v1 >= 200, 2, IIF(v1 >= 50, 6, 12)));

    -- Its purchase: the invoice, IPI, substitution on motorcycle goods, PIS and Cofins,
    -- freight and the ICMS paid on entry, and what the sale costs at the current price.
    nf = ROUND(v1 * (IIF(used = 1, 0.5, IIF(tipo = 'BICICLETA', 0.37, IIF(filo = 'M', 0.42, 0.34)))
                     + 0.06 * (draw(code, 2, {seed}) - 0.5)), 2);
    ipi = IIF(used = 1 OR POSITION('GRAXA' IN label) > 0 OR POSITION('OLEO' IN label) > 0, 0,
              IIF(tipo = 'BICICLETA', 10, DECODE(CAST(FLOOR(draw(code, 3, 0) * 3) AS INTEGER), 0, 0, 1, 5, 10)));
    sub = IIF(filo = 'M', 12 + FLOOR(draw(code, 4, {seed}) * 10), 0);
    pis = IIF(used = 1, 0, 1.65);
    cofins = IIF(used = 1, 0, 7.6);
    frete = IIF(used = 1, 0, 1 + FLOOR(draw(code, 5, {seed}) * 4));
    icms_in = IIF(used = 1 OR sub <> 0, 0, IIF(origem = 1, 4, IIF(draw(code, 6, {seed}) < 0.5, 7, 12)));
    icms_out = IIF(used = 1 OR filo = 'M', 0, 18);
    vipi = ROUND(ipi / 100 * nf, 4);
    vsub = ROUND(sub / 100 * nf, 4);
    vpis = ROUND(pis / 100 * (nf + vipi + vsub), 4);
    vcofins = ROUND(cofins / 100 * (nf + vipi + vsub), 4);
    vfrete = ROUND(frete / 100 * (nf + vsub + vipi), 4);
    vicms_in = ROUND(icms_in / 100 * (nf + vipi), 4);
    factory = ROUND(nf + vipi + vicms_in + IIF(origem = 1, vpis + vcofins, 0) + vsub + vfrete, 3);
    -- Exit ICMS, PIS, Cofins, IRPJ and CSLL as shares of the price.
    taxes = IIF(used = 1, 0, (icms_out + 1.65 + 7.6 + 1.2 + 1.08) / 100);
    cost = ROUND(factory + (despesa / 100 + taxes) * v1, 2);

    stock = IIF(draw(code, 8, {seed}) < 0.07, 0,
                CAST(FLOOR(draw(code, 7, {seed}) * IIF(v1 >= 1000, 6, IIF(v1 >= 200, 18, 70))
                           * MINVALUE(1, weight + 0.15)) AS INTEGER) + IIF(used = 1, 1, 2 * showcase));
    IF (used = 1) THEN stock = MINVALUE(stock, 1);
    UPDATE Produtos SET
      Mirave1 = :v1, Mirave2 = :v2, Mirave3 = :v3, Mirave4 = :v4, Mirave5 = :b5, Mirave6 = :b6,
      MiraveAnt1 = price(:v1 * 0.93), MiraveAnt2 = price(:v2 * 0.93),
      MiraveAnt3 = price(:v3 * 0.93), MiraveAnt4 = price(:v4 * 0.93),
      Quintela1 = price(:v1 * 1.05), Quintela2 = price(:v2 * 1.05),
      Quintela3 = price(:v3 * 1.05), Quintela4 = price(:v4 * 1.05),
      Quant1 = :qmax, Quant2 = :qmax, Quant3 = :qmax, Quant4 = :qmax,
      Custo_Saida = :cost, Custo_Filial = ROUND(:cost * 0.92, 2), Preco_Fabrica = ROUND(:factory, 2),
      Estoque_Atual = :stock, Estoque_Maximo = MAXVALUE(:stock * 2, :qmax * 4)
    WHERE Codigo = :code;

    -- The earlier calculation, if the store made one: its day, hour, clerk and batch file.
    calculated = IIF(showcase = 1 OR draw(code, 9, {seed}) < {calculated}, 1, 0);
    calc_day = CURRENT_DATE - CAST(FLOOR(POWER(draw(code, 10, {seed}), 1.5) * 330) AS INTEGER);
    calc_secs = 28800 + CAST(FLOOR(draw(code, 11, {seed}) * 36000) AS INTEGER);
    calc_time = TIME '00:00:00' + calc_secs;
    usuario = TRIM(DECODE(CAST(FLOOR(draw(code, 12, {seed}) * 5) AS INTEGER),
                          0, 'GERENTE', 1, 'JULIANA', 2, 'ROBERTO', 3, 'MARCIA', 'FELIPE'));
    lote = TRIM(IIF(draw(code, 13, {seed}) < 0.2, 'S', ''));
    arquivo = IIF(lote = 'S', 'C:\LISTACALCULO\REAJUSTE_' || LPAD(CAST(EXTRACT(MONTH FROM calc_day) AS VARCHAR(2)), 2, '0')
                              || '_' || EXTRACT(YEAR FROM calc_day) || '.xlsx', '');
    entry_day = calc_day - CAST(FLOOR(draw(code, 14, {seed}) * 12) AS INTEGER);
    quote_days = CAST(FLOOR(draw(code, 27, {seed}) * 20) AS INTEGER);
    IF (calculated = 1) THEN
    BEGIN
      INSERT INTO Calculo (Codigo, Loja, Data, Hora, Usuario, Dt_Entrada, Nota_Fiscal, Pedido, IPI,
        Vlr_IPI, Substituicao, Vlr_Financeiro, Pis, Vlr_PIS, Cofins, Vlr_Cofins, Frete, Vlr_Frete,
        ICM_Entrada, Vlr_ICME, Valor_Fabrica, Vlr_Filial, CAT, ICM_Saida, Vlr_ICMS, IPI_Saida,
        Vlr_IPI_Saida, Pis_Saida, Cofins_Saida, Despesa, Custo_Saida, Lucro, Vlr_AVista, Vlr_30dd,
        Vlr_3060dd, Vlr_306090dd, Vlr_BALCAO1, Vlr_BALCAO2, dola_negociado, dola_calculado,
        dola_pago, dola_recalculado, dola_dt_negociado, dola_dt_calculado, dola_dt_pago,
        dola_dt_recalculado, Lancado, novo_calculo, calculo_lote, arquivo)
      VALUES (:code, 'PALMIRO', :calc_day, :calc_time, :usuario, :entry_day, :nf, :nf, :ipi, :vipi,
        :sub, :vsub, :pis, :vpis, :cofins, :vcofins, :frete, :vfrete, :icms_in, :vicms_in, :factory,
        ROUND(:factory + :taxes * :v1 / 2, 2), 100, :icms_out, ROUND(:icms_out / 100 * :v1, 4), 0, 0,
        ROUND(:pis / 100 * :v1, 4), ROUND(:cofins / 100 * :v1, 4), :despesa, :cost,
        ROUND(100 - :cost * 100 / :v1, 2), :v1, :v2, :v3, :v4, :b5, :b6,
        IIF(:origem = 1, ROUND(:dolar - 0.11, 4), 0), IIF(:origem = 1, :dolar, 0),
        IIF(:origem = 1, ROUND(:dolar + 0.04, 4), 0), IIF(:origem = 1, ROUND(:dolar * 1.04, 4), 0),
        IIF(:origem = 1, :entry_day - 90 - :quote_days, DATE '1900-01-01'),
        IIF(:origem = 1, :entry_day - 60 - :quote_days, DATE '1900-01-01'),
        IIF(:origem = 1, :entry_day - 20, DATE '1900-01-01'),
        IIF(:origem = 1, :calc_day, DATE '1900-01-01'), 'SIM', 'S', :lote, :arquivo);
      -- Who calculated the product, the last time and before.
      k = 1 + CAST(FLOOR(draw(code, 15, {seed}) * 4) AS INTEGER);
      on_day = calc_day;
      i = 0;
      WHILE (i < k) DO
      BEGIN
        INSERT INTO log_calculo (codigo, usuario, data_hora)
        VALUES (:code, IIF(:i = 0, :usuario, TRIM(DECODE(CAST(FLOOR(draw(:code, 200 + :i, {seed}) * 4) AS INTEGER),
                  0, 'GERENTE', 1, 'JULIANA', 2, 'ROBERTO', 'MARCIA'))),
                DATEADD(IIF(:i = 0, :calc_secs, 34200) SECOND TO CAST(:on_day AS TIMESTAMP)));
        i = i + 1;
        on_day = on_day - 30 - CAST(FLOOR(draw(code, 210 + i, {seed}) * 90) AS INTEGER);
      END
    END
    IF (draw(code, 26, {seed}) < 0.03) THEN
      INSERT INTO Tabela (codigo, promocao, loja, codref, titulo)
      VALUES (:code, 'INDICAR', 'PALMIRO', :code, 'CALCULO EM LOTE');

    -- The versions: prices as the last save derived them, quantities, table rows, records.
    c5 = NULL; c6 = NULL; c7 = NULL; c8 = NULL; c9 = NULL;
    FOR SELECT Codigo, Despesa FROM Produtos
        WHERE Codigo_Referencia = :code AND Codigo <> :code ORDER BY Codigo
        INTO :vcode, :vdespesa DO
    BEGIN
      t = vcode / 1000000;
      q1 = 1 + CAST(FLOOR(draw(vcode, 2, {seed}) * 3) AS INTEGER);
      IF (t = 5) THEN
      BEGIN
        p1 = price((v1 - v1 * 0.07) * 0.97);
        p2 = price(MAXVALUE(p1 / IIF(special = 1, 0.99, 0.97), p1 + 0.01));
        p3 = price(MAXVALUE(p2 / IIF(special = 1, 0.985, 0.975), p2 + 0.01));
        p4 = price(MAXVALUE(p2 / IIF(special = 1, 0.98, 0.95), p3 + 0.01));
        p5 = price(p4 * 1.03);
        p6 = price(MAXVALUE(p4 * IIF({bikes} = 1, 1.13, 1.08), p5 + 0.01));
        q2 = 2 * q1; q3 = 3 * q1; q4 = q3;
      END
      ELSE IF (t = 6) THEN
      BEGIN
        p1 = price((v1 - v1 * 0.07) * 0.99);
        p2 = p1; p3 = p1; p4 = p1; p5 = p1; p6 = p1;
        q1 = q1 + 2; q2 = q1; q3 = q1; q4 = q1;
      END
      ELSE IF (t = 7) THEN
      BEGIN
        p1 = price(v1 - v1 * 0.07);
        p2 = price(MAXVALUE(p1 * 1.01, p1 + 0.01));
        p3 = price(MAXVALUE(p2 * 1.01, p2 + 0.01));
        p4 = price(MAXVALUE(p3 * 1.01, p3 + 0.01));
        p5 = price(p4 * 1.03);
        p6 = price(MAXVALUE(p4 * IIF({bikes} = 1, 1.13, 1.08), p5 + 0.01));
        q2 = 2 * q1; q3 = 3 * q1; q4 = 4 * q1;
      END
      ELSE IF (t = 8) THEN
      BEGIN
        -- The 80.000 prices are not moved to the standard prices.
        p1 = ROUND((v1 - v1 * 0.07) * 0.97, 2);
        p2 = ROUND(p1 * 1.01, 2);
        p3 = ROUND(p2 * 1.01, 2);
        p4 = ROUND(p3 * 1.01, 2);
        p5 = p4;
        p6 = ROUND(p4 * 1.1, 2);
        q1 = q1 + 1; q2 = q1; q3 = q1; q4 = q1;
      END
      ELSE
      BEGIN
        p1 = v1; p2 = v2; p3 = v3; p4 = v4; p5 = b5; p6 = b6;
        q1 = 1; q2 = 1; q3 = 1; q4 = 1;
      END
      vcost = ROUND(factory + (vdespesa / 100 + taxes) * IIF(t = 8, p2, p1), 2);
      UPDATE Produtos SET
        Mirave1 = :p1, Mirave2 = :p2, Mirave3 = :p3, Mirave4 = :p4, Mirave5 = :p5, Mirave6 = :p6,
        Quintela1 = price(:p1 * 1.05), Quintela2 = price(:p2 * 1.05),
        Quintela3 = price(:p3 * 1.05), Quintela4 = price(:p4 * 1.05),
        Quant1 = :q1, Quant2 = :q2, Quant3 = :q3, Quant4 = :q4,
        Custo_Saida = :vcost, Custo_Filial = ROUND(:vcost * 0.92, 2),
        Preco_Fabrica = ROUND(:factory, 2), Estoque_Atual = 0
      WHERE Codigo = :vcode;
      IF (t = 5) THEN BEGIN c5 = vcode; r5 = p1; k5 = vcost; END
      IF (t = 6) THEN BEGIN c6 = vcode; r6 = p1; k6 = vcost; END
      IF (t = 7) THEN BEGIN c7 = vcode; r7 = p1; k7 = vcost; END
      IF (t = 8) THEN BEGIN c8 = vcode; r8 = p1; k8 = vcost; END
      IF (t = 9) THEN BEGIN c9 = vcode; r9 = p1; k9 = vcost; END

      IF (showcase = 1 OR draw(vcode, 1, {seed}) < {active}) THEN
        INSERT INTO Tabela (codigo, promocao, loja, valor1, valor2, valor3, valor4, quant1, quant2,
          quant3, quant4, classe, nome, filo, codref, titulo)
        VALUES (:vcode, :t || '0000', 'PALMIRO', :p1, :p2, :p3, :p4, :q1, :q2, :q3, :q4, :classe,
          :nome, :filo, :code, IIF(:lote = 'S', 'CALCULO EM LOTE', NULL));
      IF (calculated = 1) THEN
      BEGIN
        INSERT INTO Calculo (Codigo, Loja, Data, Hora, Usuario, Dt_Entrada, Nota_Fiscal, Pedido,
          IPI, Vlr_IPI, Substituicao, Vlr_Financeiro, Pis, Vlr_PIS, Cofins, Vlr_Cofins, Frete,
          Vlr_Frete, ICM_Entrada, Vlr_ICME, Valor_Fabrica, Vlr_Filial, CAT, ICM_Saida, Vlr_ICMS,
          IPI_Saida, Vlr_IPI_Saida, Pis_Saida, Cofins_Saida, Despesa, Custo_Saida, Lucro,
          Vlr_AVista, Vlr_30dd, Vlr_3060dd, Vlr_306090dd, Vlr_BALCAO1, Vlr_BALCAO2,
          dola_negociado, dola_calculado, dola_pago, dola_recalculado, dola_dt_negociado,
          dola_dt_calculado, dola_dt_pago, dola_dt_recalculado, Lancado, novo_calculo,
          calculo_lote, arquivo)
        SELECT :vcode, Loja, Data, Hora, Usuario, Dt_Entrada, Nota_Fiscal, Pedido, IPI, Vlr_IPI,
          Substituicao, Vlr_Financeiro, Pis, Vlr_PIS, Cofins, Vlr_Cofins, Frete, Vlr_Frete,
          ICM_Entrada, Vlr_ICME, Valor_Fabrica, Vlr_Filial, CAT, ICM_Saida,
          ROUND(:icms_out / 100 * :p1, 4), IPI_Saida, Vlr_IPI_Saida, ROUND(:pis / 100 * :p1, 4),
          ROUND(:cofins / 100 * :p1, 4), :vdespesa, :vcost, ROUND(100 - :vcost * 100 / :p1, 2),
          :p1, :p2, :p3, :p4, :p5, :p6, dola_negociado, dola_calculado, dola_pago,
          dola_recalculado, dola_dt_negociado, dola_dt_calculado, dola_dt_pago,
          dola_dt_recalculado, Lancado, novo_calculo, calculo_lote, arquivo
        FROM Calculo WHERE Codigo = :code;
        INSERT INTO log_calculo (codigo, usuario, data_hora)
        VALUES (:vcode, :usuario, DATEADD(:calc_secs SECOND TO CAST(:calc_day AS TIMESTAMP)));
      END
    END

    -- Chain-wide promotion flags and purchase notes, and the minimum prices.
    IF (draw(code, 19, 0) < 0.35) THEN
      INSERT INTO n_promocao (produto, flag1, flag2, flag3, flag4, flag5, flag6, flag_abc)
      VALUES (:code, DECODE(CAST(FLOOR(draw(:code, 20, 0) * 3) AS INTEGER), 0, 0, 1, 1, 2),
        DECODE(CAST(FLOOR(draw(:code, 21, 0) * 5) AS INTEGER), 0, 10, 1, 15, 2, 20, 3, 25, 0),
        0, 0, 0, 0, NULL);
    IF (draw(code, 22, 0) < 0.08) THEN
      INSERT INTO n_compras (produto, flag1, flag2, flag3, observacao)
      VALUES (:code, IIF(draw(:code, 23, 0) < 0.5, 'SIM', 'NAO'), 'NAO',
        IIF(draw(:code, 23, 0) < 0.2, 'SIM', 'NAO'),
        TRIM(DECODE(CAST(FLOOR(draw(:code, 24, 0) * 5) AS INTEGER),
          0, 'COMPRAR SOMENTE COM PEDIDO MINIMO DO FORNECEDOR',
          1, 'AGUARDAR NOVA TABELA DE PRECOS DO FORNECEDOR',
          2, 'PRODUTO SAINDO DE LINHA, NAO REPOR',
          3, 'FORNECEDOR COM ATRASO DE ENTREGA',
          'COMPRAR JUNTO COM O PEDIDO MENSAL')));
    IF (draw(code, 25, 0) < 0.22) THEN
      INSERT INTO produtos_preco_minimo (produto, valor, valor2)
      VALUES (:code, price(:v1 * 0.78), price(:v1 * 0.82));

    -- Arrivals in the order of their days: purchases, the assembly of bicycles, inventories.
    -- The last purchase is the product's last arrival.
    k = 1 + CAST(FLOOR(draw(code, 16, {seed}) * IIF(v1 < 100, 6, IIF(v1 < 1000, 4, 3))) AS INTEGER);
    on_day = CURRENT_DATE - 365 + CAST(FLOOR(draw(code, 17, {seed}) * 40) AS INTEGER);
    last_on_day = NULL;
    supplier = TRIM(IIF(origem = 1, 'IMPORTADORA TRANSOCEANICA LTDA', IIF(filo = 'M',
      DECODE(MOD(code, 3), 0, 'MOTOPECAS NORDESTE LTDA', 1, 'DISTRIBUIDORA DUAS RODAS LTDA',
        'RIFFEL DISTRIBUIDORA DE PECAS'),
      DECODE(MOD(code, 3), 0, 'CICLO CENTER DISTRIBUIDORA', 1, 'BIKE PARTS COMERCIO LTDA',
        'ATACADAO DO CICLISMO LTDA'))));
    supplier_id = IIF(origem = 1, 900, IIF(filo = 'M', 100, 200) + MOD(code, 3));
    i = 0;
    WHILE (i < k) DO
    BEGIN
      quantity = CAST(CEILING((IIF(v1 >= 1000, 1 + FLOOR(draw(code, 300 + 5 * i, {seed}) * 3),
                          IIF(v1 >= 200, 2 + FLOOR(draw(code, 300 + 5 * i, {seed}) * 6),
                              6 + FLOOR(draw(code, 300 + 5 * i, {seed}) * 30))))
                         * MINVALUE(1, weight + 0.2)) AS INTEGER);
      IF (used = 1) THEN quantity = 1;
      n = CAST(FLOOR(draw(code, 301 + 5 * i, {seed}) * 100) AS INTEGER);
      IF (tipo = 'BICICLETA' AND n < 25) THEN
        INSERT INTO entradas (codpro, data, quant, obs)
        VALUES (:code, :on_day, :quantity, 'MONTAGEM - ENTRADA');
      ELSE IF (n < 32 AND i > 0) THEN
        INSERT INTO entradas (codpro, data, quant, obs)
        VALUES (:code, :on_day, IIF(:n < 28, -1, 1) * (1 + MOD(:n, 3)), 'BALANÇO');
      ELSE
      BEGIN
        INSERT INTO entradas (codpro, data, quant, obs, fornecedor, cod_fornecedor)
        VALUES (:code, :on_day, :quantity,
          'LANÇAMENTO NF ' || (10000 + CAST(FLOOR(draw(:code, 302 + 5 * :i, {seed}) * 89999) AS INTEGER)),
          :supplier, :supplier_id);
        last_on_day = on_day;
        last_quantity = quantity;
      END
      i = i + 1;
      on_day = on_day + 1 + CAST(FLOOR((CURRENT_DATE - 1 - on_day) / (k - i + 1.0)
                                 * (0.5 + draw(code, 303 + 5 * i, {seed}))) AS INTEGER);
      on_day = MINVALUE(on_day, CURRENT_DATE - 1);
    END
    IF (last_on_day IS NOT NULL) THEN
    BEGIN
      INSERT INTO entradaresumo (id, data, quantidade, estoque_anterior)
      VALUES (:code, :last_on_day, :last_quantity, MAXVALUE(0, :stock - :last_quantity));
      UPDATE Produtos SET ultima_chegada = :last_on_day WHERE Codigo = :code;
    END

    -- Sale lines of the normal code or of a version, in the store's orders.
    -- Bicycles sell less often than parts, but not as rarely as their prices alone would say;
    -- the products shown with versions everywhere sell best.
    n = CAST(FLOOR(draw(code, 18, {seed}) * 2 * (2 + 30 / (1 + v1 / 50)) * IIF(tipo = 'BICICLETA', 3, 1)
                   * (1 + showcase) * weight * {volume}) AS INTEGER);
    IF (used = 1) THEN n = MINVALUE(n, 2);
    i = 0;
    WHILE (i < n) DO
    BEGIN
      t = 5 + CAST(FLOOR(draw(code, 1001 + 4 * i, {seed}) * 5) AS INTEGER);
      sold = IIF(draw(code, 1000 + 4 * i, {seed}) < 0.28, DECODE(t, 5, c5, 6, c6, 7, c7, 8, c8, c9), NULL);
      sold_price = COALESCE(DECODE(t, 5, r5, 6, r6, 7, r7, 8, r8, r9), v1);
      sold_cost = COALESCE(DECODE(t, 5, k5, 6, k6, 7, k7, 8, k8, k9), cost);
      IF (sold IS NULL) THEN
      BEGIN
        sold = code;
        sold_price = v1;
        sold_cost = cost;
      END
      INSERT INTO pedidos_produtos (cod_pedido, codigo, codigo_referencia, quantidade,
        valor_unitario, custo, tipo_pagamento)
      VALUES (1 + CAST(FLOOR(draw(:code, 1002 + 4 * :i, {seed}) * :orders) AS INTEGER), :sold, :code,
        1 + FLOOR(draw(:code, 1003 + 4 * :i, {seed}) * IIF(:v1 >= 500, 1, IIF(:v1 >= 100, 2, 4))),
        ROUND(:sold_price * (0.94 + 0.06 * draw(:code, 1002 + 4 * :i, 0)), 2), :sold_cost,
        IIF(draw(:code, 1003 + 4 * :i, 0) < 0.4, 1, 2 + MOD(:i, 3)));
      i = i + 1;
    END
    UPDATE n_promocao SET flag_abc = IIF(:n >= 20, 'A', IIF(:n >= 8, 'B', 'C')) WHERE produto = :code;
  END
END^
SET TERM ; ^
COMMIT;
