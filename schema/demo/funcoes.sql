  -- A number from 0 up to 1 fixed by its arguments (a product code, a draw number and a store
  -- number, 0 for what every store shares): the same on every run and every machine.
  DECLARE FUNCTION draw(code INTEGER, n INTEGER, store INTEGER) RETURNS DOUBLE PRECISION AS
    DECLARE x BIGINT;
  BEGIN
    x = MOD(CAST(code AS BIGINT) * 977 + CAST(n AS BIGINT) * 7368787
            + CAST(store AS BIGINT) * 104395301, 3000000000);
    x = MOD(x * 2654435761, 4294967296);
    x = BIN_XOR(x, BIN_SHR(x, 16));
    x = MOD(x * 73244475, 4294967296);
    x = BIN_XOR(x, BIN_SHR(x, 16));
    x = MOD(x * 73244475, 4294967296);
    x = BIN_XOR(x, BIN_SHR(x, 16));
    RETURN CAST(x AS DOUBLE PRECISION) / 4294967296;
  END

  -- The lowest of the chain's standard prices not below x (the list suporte.sql writes).
  DECLARE FUNCTION price(x DOUBLE PRECISION) RETURNS DOUBLE PRECISION AS
    DECLARE c BIGINT;
  BEGIN
    c = CEILING(x * 100 - 0.0001);
    IF (c <= 50) THEN c = 50;
    ELSE IF (c <= 999) THEN c = (c / 10) * 10 + 9;
    ELSE IF (c <= 9990) THEN c = ((c + 9) / 100) * 100 + 90;
    ELSE IF (c <= 99990) THEN c = ((c + 9) / 500) * 500 + 490;
    ELSE IF (c <= 999990) THEN c = ((c + 9) / 1000) * 1000 + 990;
    ELSE IF (c <= 4999900) THEN c = ((c + 99) / 10000) * 10000 + 9900;
    ELSE IF (c <= 5000000) THEN c = 5000000;
    RETURN CAST(c AS DOUBLE PRECISION) / 100;
  END
