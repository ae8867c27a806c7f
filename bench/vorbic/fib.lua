local fib
local function helper(n) return fib(n) end
fib = function(n)
  if n < 2 then return n end
  return helper(n - 1) + helper(n - 2)
end
print(fib(30))
