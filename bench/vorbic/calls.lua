local function mix(a, b, c, d)
  return a * 3 + b - c + d % 5
end
local s = 0
for i = 1, 2000000 do
  s = mix(s % 1000, i % 100, i % 3, 7)
end
print(s)
