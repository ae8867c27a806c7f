local wanted = ""
for j = 1, 10 do
  wanted = wanted .. "key42,"
end
local count, total, line = 0, 0, ""
for i = 1, 100000 do
  local key = "key" .. i % 100
  line = ""
  for j = 1, 10 do
    line = line .. key .. ","
  end
  if line == wanted then
    count = count + 1
  end
  if key ~= "key7" then
    total = total + 1
  end
end
print(count .. " " .. total .. " " .. line)
