-- Copy of a product row's prices, costs and stock taken before a batch changes them,
-- one row per product code; archiving a code again replaces its row.
CREATE TABLE preco_anterior (
  codigo_promocional INTEGER NOT NULL,
  Data               DATE,
  -- The normal product's code and the row's table mark.
  produto            INTEGER,
  tabela             VARCHAR(4),
  promocao_n         INTEGER,
  preco1             DOUBLE PRECISION,
  preco2             DOUBLE PRECISION,
  preco3             DOUBLE PRECISION,
  preco4             DOUBLE PRECISION,
  preco5             DOUBLE PRECISION,
  preco6             DOUBLE PRECISION,
  custo_saida        DOUBLE PRECISION,
  custo_filial       DOUBLE PRECISION,
  preco_fabrica      DOUBLE PRECISION,
  estoque            DOUBLE PRECISION,
  CONSTRAINT pk_preco_anterior PRIMARY KEY (codigo_promocional)
);

CREATE INDEX ix_preco_anterior_produto ON preco_anterior (produto);
