-- Sets the four sale quantities of one product code.
SET TERM ^ ;

CREATE PROCEDURE produtos_atualiza_quant (
  pcodigo INTEGER,
  pquant1 INTEGER,
  pquant2 INTEGER,
  pquant3 INTEGER,
  pquant4 INTEGER)
AS
BEGIN
  UPDATE Produtos
     SET Quant1 = :pquant1, Quant2 = :pquant2, Quant3 = :pquant3, Quant4 = :pquant4
   WHERE Codigo = :pcodigo;
END^

SET TERM ; ^
