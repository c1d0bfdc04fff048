-- Membership of product codes in the price tables: a promotional version is listed with
-- its table key ('50000' .. '90000'), a normal product marked for promotion with
-- 'INDICAR'; rows marked 'NULO' are purged. A code has at most one row.
CREATE TABLE Tabela (
  codigo   INTEGER NOT NULL,
  promocao VARCHAR(10),
  loja     VARCHAR(20),
  valor1   DOUBLE PRECISION,
  valor2   DOUBLE PRECISION,
  valor3   DOUBLE PRECISION,
  valor4   DOUBLE PRECISION,
  quant1   INTEGER,
  quant2   INTEGER,
  quant3   INTEGER,
  quant4   INTEGER,
  classe   VARCHAR(60),
  nome     VARCHAR(100),
  filo     VARCHAR(5),
  -- The normal product's code.
  codref   INTEGER,
  titulo   VARCHAR(60),
  CONSTRAINT pk_tabela PRIMARY KEY (codigo)
);

CREATE INDEX ix_tabela_codref ON Tabela (codref);
CREATE INDEX ix_tabela_promocao ON Tabela (promocao);
