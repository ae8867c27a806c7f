sub mix(a, b, c, d)
  return a * 3 + b - c + mod(d, 5)
end sub
s = 0
for i = 1 to 2000000
  s = mix(mod(s, 1000), mod(i, 100), mod(i, 3), 7)
next i
print s
