# The benchmark programs: every NAME.fb in this folder that has its NAME.lua
# and NAME.bas beside it, or those that $PROGRAMS names (separated by spaces).
# Sourced by the scripts here, with `here` set to this folder.
programs=${PROGRAMS:-$(cd "$here" && for f in *.fb; do [[ -f ${f%.fb}.lua && -f ${f%.fb}.bas ]] && echo "${f%.fb}"; done)}
