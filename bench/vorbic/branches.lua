local a, b, c, d, e = 0, 0, 0, 0, 0
for i = 1, 5000000 do
  local x = i % 13
  local y = i % 7
  local z = i % 5
  if x > 6 then
    if y < 3 then
      a = a + 1
    else
      if z == 0 then
        b = b + x
      else
        c = c + y
      end
    end
  else
    if x == y and z > 1 then
      d = d + 1
    else
      e = e + z
    end
  end
end
print(a .. " " .. b .. " " .. c .. " " .. d .. " " .. e)
