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

# lime_until <shot> <count>: screenshots until exactly <count> cells are lime (10 s at most);
# a busy machine may take its time to draw.
lime_until() {
    local i lime
    for i in $(seq 20); do
        e2e_alive
        e2e_shot "$1"
        lime=$(e2e_lime_cells "$1" | wc -l)
        [ "$lime" -eq "$2" ] && return 0
        sleep 0.5
    done
    echo "$1: $lime cells lime, not $2"
    exit 1
}
lines() { [ -f "$journal" ] && wc -l <"$journal" || echo 0; }

e2e_launch "$app" --practice "$set_dir" --journal "$journal"
for k in 0 1 2; do
    # The task is shown without marks, and F9 adds none before the pupil's answer.
    lime_until "task$k" 0
    xdotool key F9
    sleep 0.7
    lime_until "task$k" 0
    given=${answers[$k]}
    [ "$k" -eq 1 ] && given=$((given + 1))
    xdotool type "$given"
    xdotool key Return
    for i in $(seq 20); do [ "$(lines)" -gt "$k" ] && break; sleep 0.5; done
    [ "$(lines)" -eq $((k + 1)) ] || { echo "task $k: the journal has $(lines) lines"; exit 1; }
    # The qualifying cells marked once the answer is checked.
    lime_until "checked$k" "${answers[$k]}"
    xdotool key Return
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
