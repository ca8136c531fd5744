#!/usr/bin/env bash
# The task as the exam prints it, pasted into the real window: with the program editor emptied
# and the exam's text of the start-up program on the display's clipboard, Ctrl+Shift+V in the
# editor opens the dialog "Программа из условия задачи" with that text, Ctrl+Enter puts the
# translation into the editor, and F9 marks the 21 cells of the start-up task.
# Usage: window_exam_paste.sh <ege-robot> <clipboard tool> [folder for the screenshots]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
clipboard=$2
e2e_start "${3:-$(mktemp -d)}"
owner_pid=""
trap '[ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null; e2e_cleanup' EXIT

printf '%s\n' "НАЧАЛО" "ПОКА слева свободно ИЛИ сверху свободно" "ЕСЛИ слева свободно" \
    "ТО влево" "ИНАЧЕ вверх" "КОНЕЦ ЕСЛИ" "КОНЕЦ ПОКА" "КОНЕЦ" >"$e2e_out/exam.txt"

e2e_launch "$app"
# Into the editor, its whole text cut: the program now comes only from the dialog.
xdotool mousemove --window "$e2e_win" 100 150 click 1
sleep 0.2
xdotool key ctrl+Prior ctrl+shift+Next ctrl+x
# clipboard_holds <file>: waits until the display's clipboard holds the text of the file.
clipboard_holds() {
    local want got _
    want=$(cat "$1")
    for _ in $(seq 50); do
        got=$(QT_QPA_PLATFORM=xcb timeout 10 "$clipboard" 2>>"$e2e_out/clipboard.log")
        [ "$got" = "$want" ] && return 0
        sleep 0.1
    done
    return 1
}
# The cut is on the clipboard (the keys are handled by now) before the exam's text replaces it.
printf '%s\r\n' "ПОКА слева свободно ИЛИ сверху свободно" "  ЕСЛИ слева свободно ТО" \
    "        влево" "  ИНАЧЕ вверх" "  КОНЕЦ" >"$e2e_out/cut.txt"
printf 'КОНЕЦ' >>"$e2e_out/cut.txt"
clipboard_holds "$e2e_out/cut.txt" || { echo "the editor's text was not cut"; exit 1; }

QT_QPA_PLATFORM=xcb "$clipboard" --set "$e2e_out/exam.txt" >"$e2e_out/owner.log" 2>&1 &
owner_pid=$!
clipboard_holds "$e2e_out/exam.txt" || { echo "the clipboard was not set"; cat "$e2e_out/owner.log"; exit 1; }

xdotool key ctrl+shift+v
e2e_answer_dialog 'Программа из условия задачи' ctrl+Return
e2e_solve_expect 21
