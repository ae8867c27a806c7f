local across
local function down(n)
  if n == 0 then return 0 end
  return n + across(n - 1)
end
across = function(n)
  if n == 0 then return 0 end
  return n * 2 + down(n - 1)
end
local t = 0
for i = 1, 5000 do
  t = t + down(900) % 1000
end
print(t)
