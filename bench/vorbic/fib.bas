sub helper(n)
  return fib(n)
end sub
sub fib(n)
  if n < 2 return n
  return helper(n - 1) + helper(n - 2)
end sub
print fib(30)
