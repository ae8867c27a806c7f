s = 0
for i = 1 to 10000000
  s = s + mod(i, 7)
next i
print s
