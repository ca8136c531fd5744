#!/usr/bin/env bash
# A practice series of three variants made by robot-solve --generate: the window shows each
# task with no cell marked, F9 marks nothing before the pupil answers; the answers typed (the
# second one wrong) go into the journal, which robot-solve --check-journal reads back.
# Usage: window_practice.sh <ege-robot> <robot-solve> [folder for the screenshots]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
solve=$2
e2e_start "${3:-$(mktemp -d)}"

set_dir="$e2e_out/набор"
journal="$e2e_out/журнал.jsonl"
rm -rf "$set_dir" "$journal"
"$solve" --generate 3 --seed 5 --out "$set_dir" || { echo "robot-solve --generate failed"; exit 1; }
mapfile -t answers < <(cut -d' ' -f2 "$set_dir/answers.txt")
[ ${#answers[@]} -eq 3 ] || { echo "answers.txt: ${answers[*]}"; exit 1; }
echo "answers: ${answers[*]}"

e2e_launch "$app" --practice "$set_dir" --journal "$journal"
for k in 0 1 2; do
    # No answer before the pupil's: F9 marks nothing.
    xdotool key F9
    sleep 0.5
    e2e_alive
    e2e_shot "task$k"
    lime=$(e2e_lime_cells "task$k" | wc -l)
    [ "$lime" -eq 0 ] || { echo "task $k: $lime cells marked before the answer"; exit 1; }
    given=${answers[$k]}
    [ "$k" -eq 1 ] && given=$((given + 1))
    xdotool type "$given"
    xdotool key Return
    sleep 0.7
    e2e_shot "checked$k"
    lime=$(e2e_lime_cells "checked$k" | wc -l)
    [ "$lime" -eq "${answers[$k]}" ] || { echo "task $k: $lime cells marked, not ${answers[$k]}"; exit 1; }
    xdotool key Return
    sleep 0.3
done
e2e_alive

[ "$(wc -l <"$journal")" -eq 3 ] || { echo "the journal:"; cat "$journal"; exit 1; }
report=$("$solve" --check-journal "$journal")
echo "$report"
expected="variant-01.robot.json: верно 1 из 1
variant-02.robot.json: верно 0 из 1
variant-03.robot.json: верно 1 из 1
Всего: верно 2 из 3"
[ "$report" = "$expected" ] || { echo "expected:"; echo "$expected"; exit 1; }
echo "passed"
