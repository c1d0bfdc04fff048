-- Promotion flags of a normal product: flag1 is its commission promotion, flag2 its
-- numeric promotion; flag_abc a letter A to Z or empty.
CREATE TABLE n_promocao (
  produto  INTEGER NOT NULL,
  flag1    INTEGER,
  flag2    INTEGER,
  flag3    INTEGER,
  flag4    INTEGER,
  flag5    INTEGER,
  flag6    INTEGER,
  flag_abc VARCHAR(1),
  CONSTRAINT pk_n_promocao PRIMARY KEY (produto)
);

-- Purchase flags and the purchase note of a product.
CREATE TABLE n_compras (
  produto    INTEGER NOT NULL,
  flag1      VARCHAR(3),
  flag2      VARCHAR(3),
  flag3      VARCHAR(3),
  observacao VARCHAR(150),
  CONSTRAINT pk_n_compras PRIMARY KEY (produto)
);
