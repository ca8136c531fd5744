#!/usr/bin/env bash
# Starts the window program with a task file on the command line, releases F9 and counts the
# lime cells of the field in a screenshot: as many as robot-solve finds for the same file.
# Ctrl+S then saves the task back to that file with every key, and it solves the same again.
# Usage: window_task_file.sh <ege-robot> <robot-solve> [folder for the screenshots]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
solve=$2
e2e_start "${3:-$(mktemp -d)}"

# A 6 x 6 task other than the start-up one: two walls trap column c above row 1.
task="$e2e_out/задача.robot.json"
cat >"$task" <<'TASK'
{"format": "ege-robot-task", "version": 1, "size": "6x6",
 "walls": ["c2c1", "b2c2", "e5e6", "a4b4"], "target": "a1",
 "program2013": ["ПОКА снизу свободно ИЛИ слева свободно", "  ЕСЛИ снизу свободно ТО вниз",
                 "  ИНАЧЕ влево", "  КОНЕЦ", "КОНЕЦ"],
 "title": "Ловушка"}
TASK
expected=$("$solve" --task "$task" | sed -n 's/^Подходит клеток: //p')
echo "robot-solve: $expected"
[ -n "$expected" ] && [ "$expected" -ne 21 ] || { echo "robot-solve gave no usable count"; exit 1; }

e2e_launch "$app" "$task"
e2e_solve_expect "$expected"

# Ctrl+S writes the task back to the file it came from, every key included.
xdotool key ctrl+s
sleep 0.5
e2e_alive
grep -q '"program2011"' "$task" || { echo "Ctrl+S did not save the task"; cat "$task"; exit 1; }
grep -q '"title": "Ловушка"' "$task" || { echo "the title was lost"; cat "$task"; exit 1; }
again=$("$solve" --task "$task" | sed -n 's/^Подходит клеток: //p')
[ "$again" = "$expected" ] || { echo "the saved task solves to $again, not $expected"; exit 1; }
