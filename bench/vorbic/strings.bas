wanted$ = ""
for j = 1 to 10
  wanted$ = wanted$ + "key42,"
next j
count = 0
total = 0
for i = 1 to 100000
  key$ = "key" + str$(mod(i, 100))
  line$ = ""
  for j = 1 to 10
    line$ = line$ + key$ + ","
  next j
  if line$ = wanted$ then
    count = count + 1
  endif
  if key$ <> "key7" then
    total = total + 1
  endif
next i
print count, " ", total, " ", line$
