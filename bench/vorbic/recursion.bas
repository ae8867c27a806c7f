sub down(n)
  if n = 0 return 0
  return n + across(n - 1)
end sub
sub across(n)
  if n = 0 return 0
  return n * 2 + down(n - 1)
end sub
t = 0
for i = 1 to 5000
  t = t + mod(down(900), 1000)
next i
print t
