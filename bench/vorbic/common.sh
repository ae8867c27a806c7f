# What the timing scripts here share; sourced with `here` set to this folder.

# The benchmark programs: every NAME.fb in this folder that has its NAME.lua
# and NAME.bas beside it, or those that $PROGRAMS names (separated by spaces).
programs=${PROGRAMS:-$(cd "$here" && for f in *.fb; do [[ -f ${f%.fb}.lua && -f ${f%.fb}.bas ]] && echo "${f%.fb}"; done)}

# The clock: the processor time that perf counts, to the microsecond, where
# perf may count it (Debian: apt-get install linux-perf); else the wall time.
# The kernel's own account of processor time, which `time` prints, comes in
# steps of 10 ms, too coarse for runs of a tenth of a second.
if perf stat -x, -e task-clock true >/dev/null 2>&1; then
  clock="processor time (perf task-clock)"
else
  clock="wall time"
fi
timing=$(mktemp) output=$(mktemp)
trap 'rm -f "$timing" "$output"' EXIT

# seconds COMMAND...: runs the command once and prints its time in seconds;
# what it prints must be $expected.
seconds() {
  local start end
  if [[ $clock == wall* ]]; then
    start=$EPOCHREALTIME
    "$@" >"$output"
    end=$EPOCHREALTIME
    echo "$end - $start" | bc -l
  else
    perf stat -x, -e task-clock -o "$timing" "$@" >"$output"
    awk -F, '$3 == "task-clock" { print $1 / 1000 }' "$timing"
  fi
  if [[ $(<"$output") != "$expected" ]]; then
    echo "$* printed '$(<"$output")', expected '$expected'" >&2
    exit 1
  fi
}
