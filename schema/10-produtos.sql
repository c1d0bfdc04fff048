-- Products. A normal product (Tabela 'NR') points to itself through Codigo_Referencia;
-- its versions in the promotional tables are further rows with codes from 5000000 up,
-- the same Codigo_Referencia and the table mark '50' .. '90'.
CREATE TABLE Produtos (
  Codigo                  INTEGER NOT NULL,
  Codigo_Referencia       INTEGER,
  Tabela                  VARCHAR(4),

  -- Description, classification and packaging.
  Nome                    VARCHAR(100),
  Tipo                    VARCHAR(60),
  Cor                     VARCHAR(40),
  Cor_id                  INTEGER,
  Classe                  VARCHAR(60),
  Classe_id               INTEGER,
  Fabricante              VARCHAR(60),
  Fabricante_id           INTEGER,
  Unidade                 VARCHAR(6),
  Embalagem               VARCHAR(30),
  EAN                     VARCHAR(20),
  Obs                     VARCHAR(500),
  Novidades               VARCHAR(10),
  Site                    VARCHAR(1),
  -- 'SIM' keeps the product in the promotional tables; null counts as 'SIM'.
  Calc_Auto               VARCHAR(3),

  -- Fiscal facts: Filo 'M' marks the goods under tax substitution, origin 1 is imported.
  Filo                    VARCHAR(5),
  Origem_Produto          INTEGER,
  NCM                     VARCHAR(10),
  Cest                    VARCHAR(10),
  cfop_dentro_uf          VARCHAR(6),
  cfop_fora_uf            VARCHAR(6),
  cst_icms                VARCHAR(3),
  cst_ipi                 VARCHAR(3),
  cst_pis                 VARCHAR(3),
  cst_cofins              VARCHAR(3),
  icms_fuf_cpf            DOUBLE PRECISION,
  icms_fuf_cnpj           DOUBLE PRECISION,
  icms_duf_cpf            DOUBLE PRECISION,
  icms_duf_cnpj           DOUBLE PRECISION,
  Ipi                     DOUBLE PRECISION,
  Pis                     DOUBLE PRECISION,
  Cofins                  DOUBLE PRECISION,
  -- Percentage of the sale price that enters the calculation (CAT reduction); 0 or null
  -- stands for 100.
  Cat                     DOUBLE PRECISION,

  -- Stock.
  Estoque_Atual           DOUBLE PRECISION,
  Estoque_Maximo          DOUBLE PRECISION,
  ultima_chegada          DATE,

  -- Sale prices in the state: cash, 30, 30/60, 30/60/90 days, then the two counter prices.
  Mirave1                 DOUBLE PRECISION,
  Mirave2                 DOUBLE PRECISION,
  Mirave3                 DOUBLE PRECISION,
  Mirave4                 DOUBLE PRECISION,
  Mirave5                 DOUBLE PRECISION,
  Mirave6                 DOUBLE PRECISION,
  -- The four term prices as they were before the last calculation.
  MiraveAnt1              DOUBLE PRECISION,
  MiraveAnt2              DOUBLE PRECISION,
  MiraveAnt3              DOUBLE PRECISION,
  MiraveAnt4              DOUBLE PRECISION,
  -- The four term prices for customers outside the state.
  Quintela1               DOUBLE PRECISION,
  Quintela2               DOUBLE PRECISION,
  Quintela3               DOUBLE PRECISION,
  Quintela4               DOUBLE PRECISION,
  -- Sale quantities of the four terms (Quant1 is the maximum quantity of a normal row).
  Quant1                  INTEGER,
  Quant2                  INTEGER,
  Quant3                  INTEGER,
  Quant4                  INTEGER,

  -- Costs and rates stored with the prices.
  Custo_Saida             DOUBLE PRECISION,
  Custo_Filial            DOUBLE PRECISION,
  Preco_Fabrica           DOUBLE PRECISION,
  Despesa                 DOUBLE PRECISION,
  Comissao                DOUBLE PRECISION,
  Desconto                DOUBLE PRECISION,
  Dolar_Entrada           DOUBLE PRECISION,
  Dolar_Entrada_Calculado DOUBLE PRECISION,

  CONSTRAINT pk_produtos PRIMARY KEY (Codigo)
);

-- Families are read and written through their normal code.
CREATE INDEX ix_produtos_referencia ON Produtos (Codigo_Referencia);

-- Minimum prices of a normal product: valor for the cash price, valor2 for the others.
CREATE TABLE produtos_preco_minimo (
  produto INTEGER NOT NULL,
  valor   DOUBLE PRECISION,
  valor2  DOUBLE PRECISION,
  CONSTRAINT pk_produtos_preco_minimo PRIMARY KEY (produto)
);
