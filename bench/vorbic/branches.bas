a = 0
b = 0
c = 0
d = 0
e = 0
for i = 1 to 5000000
  x = mod(i, 13)
  y = mod(i, 7)
  z = mod(i, 5)
  if x > 6 then
    if y < 3 then
      a = a + 1
    else
      if z = 0 then
        b = b + x
      else
        c = c + y
      endif
    endif
  else
    if x = y and z > 1 then
      d = d + 1
    else
      e = e + z
    endif
  endif
next i
print a, " ", b, " ", c, " ", d, " ", e
