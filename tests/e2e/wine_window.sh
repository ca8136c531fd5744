#!/usr/bin/env bash
# The Windows window under wine on a virtual screen, from its deployed folder (what the zip
# holds): it opens, F9 marks the 21 cells of the start-up task, a click on the line between a1
# and b1 adds that wall and F9 then marks as many cells as robot-solve.exe --what-if says, and
# a task file named on the command line opens and solves as robot-solve.exe solves it. The
# cells are read from screenshots, as the Linux window's tests read them.
# Usage: wine_window.sh <wine64> <folder with ege-robot.exe> <robot-solve.exe> <folder for logs>
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing.
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
wine=$1 app=$2/ege-robot.exe solve=$3
e2e_start "$4"
winpath() { echo "Z:${1//\//\\}"; }
solve() { "$wine" "$solve" "$@" | tr -d '\r'; }

e2e_launch "$wine" "$app"
e2e_solve_expect 21

# The line between a1 and b1: 40 pixels right of the grid's left edge, in the bottom row.
expected=$(solve --what-if | sed -n 's/^a1b1 +: //p')
[ -n "$expected" ] && [ "$expected" -ne 21 ] || { echo "robot-solve.exe --what-if gave no count for a1b1"; exit 1; }
echo "robot-solve.exe with the wall a1b1: $expected"
xdotool mousemove --window "$e2e_win" $((647 - 304 + 16 + 5 + 40)) $((93 + 5 + 5 * 40 + 20)) click 1
sleep 0.3
e2e_solve_expect "$expected"
kill "$e2e_app_pid" 2>/dev/null
wait "$e2e_app_pid" 2>/dev/null

task="$e2e_out/задача.robot.json"
cat >"$task" <<'TASK'
{"format": "ege-robot-task", "version": 1, "size": "6x6",
 "walls": ["c2c1", "b2c2", "e5e6", "a4b4"], "target": "a1",
 "program2013": ["ПОКА снизу свободно ИЛИ слева свободно", "  ЕСЛИ снизу свободно ТО вниз",
                 "  ИНАЧЕ влево", "  КОНЕЦ", "КОНЕЦ"]}
TASK
expected=$(solve --task "$(winpath "$task")" | sed -n 's/^Подходит клеток: //p')
[ -n "$expected" ] && [ "$expected" -ne 21 ] || { echo "robot-solve.exe gave no usable count for the task file"; exit 1; }
echo "robot-solve.exe with the task file: $expected"
e2e_launch "$wine" "$app" "$(winpath "$task")"
e2e_solve_expect "$expected"
echo "the window under wine: opens, solves, takes a wall, opens a task file"
