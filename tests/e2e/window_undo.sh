#!/usr/bin/env bash
# The editor's undo and redo in the real window: a line typed at the start of the program, then
# Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y on that line and Ctrl+Z again; after each, F9 marks exactly the
# cells robot-solve finds for the text the editor should hold.
# Usage: window_undo.sh <ege-robot> <robot-solve> [folder for the screenshots]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
export LC_ALL=C.UTF-8
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
solver=$2
e2e_start "${3:-$(mktemp -d)}"
command -v setxkbmap >/dev/null || { echo "missing tool: setxkbmap"; exit 77; }

# The start-up program, and the same with "вправо" on a line of its own before it.
startup=$("$solver" | grep -E '^[a-i][1-9]' | cut -c1-2)
printf '%s\n' "вправо" "ПОКА слева свободно ИЛИ сверху свободно" \
    "ЕСЛИ слева свободно ТО влево ИНАЧЕ вверх КОНЕЦ" "КОНЕЦ" >"$e2e_out/typed.txt"
typed=$("$solver" --program "$e2e_out/typed.txt" | grep -E '^[a-i][1-9]' | cut -c1-2)
[ "$(wc -l <<<"$startup")" -eq 21 ] || { echo "robot-solve: not 21 cells for the start-up task"; exit 1; }
[ -n "$typed" ] && [ "$typed" != "$startup" ] || { echo "the typed line must change the cells"; exit 1; }

# expect <name> <cells>: F9, then the lime cells of the screenshot <name> are <cells>.
expect() {
    xdotool key F9
    sleep 0.7
    e2e_alive
    e2e_shot "$1"
    local found
    found=$(e2e_lime_cells "$1")
    echo "$1: $(wc -l <<<"$found") lime cells"
    [ "$found" = "$2" ] || { echo "$1: the window marks"; echo "$found"; exit 1; }
}

e2e_launch "$app"
xdotool mousemove --window "$e2e_win" 100 150 click 1
sleep 0.2
expect start-up "$startup"

# "вправо" and Enter at the very start, typed on the Russian layout (see window_typed_program.sh).
xdotool key ctrl+Prior
setxkbmap -layout ru || { echo "no Russian keyboard layout"; exit 77; }
sleep 0.3
xdotool key --delay 20 Cyrillic_ve Cyrillic_pe Cyrillic_er Cyrillic_a Cyrillic_ve Cyrillic_o Return
setxkbmap -layout us
sleep 0.3
expect typed "$typed"

xdotool key ctrl+z # the typing and its Enter are one step
sleep 0.2
expect undone "$startup"

xdotool key ctrl+shift+z
sleep 0.2
expect redone "$typed"

xdotool key ctrl+Prior ctrl+y # the typed line deleted
sleep 0.2
expect deleted "$startup"

xdotool key ctrl+z # and back
sleep 0.2
expect restored "$typed"
