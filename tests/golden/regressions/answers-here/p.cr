(FUN
  f : o -> o
  a : o
  b : o
)
(RULES
  f(a) -> b,
  a -> b
)
