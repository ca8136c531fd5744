#!/usr/bin/env bash
# "Разбор" in the real window: Ctrl+R turns it on, F9 then colours every cell of the field by
# the outcome robot-solve --explain gives for it, the mouse over a cell draws that cell's path,
# and Ctrl+R again gives back the plain picture. For the start-up task, and for the looping
# program ПОКА СЛЕВА СВОБОДНО КОНЕЦ opened as a task file, whose run stops at b1 with a box.
# Usage: window_analysis.sh <ege-robot> <robot-solve> [folder for the screenshots]
# Exit codes: 0 passed, 1 failed, 77 a needed tool is missing (ctest reports a skip).
set -u
here=$(dirname "$0")
# shellcheck source=e2e_session.sh
. "$here/e2e_session.sh"
app=$1
solve=$2
e2e_start "${3:-$(mktemp -d)}"

# The field's paint box in the window's client area (see e2e_lime_cells).
field_x=$((647 - 304 + 16))
field_y=93

# expected_colours <robot-solve arguments...>: the fill of each cell in run order, as RRGGBB.
expected_colours() {
    "$solve" --explain "$@" | while IFS= read -r line; do
        case $line in
        *": приходит"* | *": возвращается"*) echo 00FF00 ;;
        *": останавливается"*) echo FFFFAA ;;
        *": разбивается"*) echo FFC8C8 ;;
        *": зацикливается"* | *": превышает"*) echo FFB450 ;;
        *": ошибка"*) echo C0C0C0 ;;
        esac
    done
}

# pixel <name> <x> <y>: the colour at a point of the field picture, as RRGGBB.
pixel() {
    convert "$e2e_out/$1.png" -depth 8 -format "%[hex:p{$((field_x + $2)),$((field_y + $3))}]" info:
}

same_colours() { # <name> <robot-solve arguments...>
    local name=$1
    shift
    if ! diff <(expected_colours "$@") <(e2e_cell_colours "$name") >"$e2e_out/$name.diff"; then
        echo "$name: the cells' colours differ from robot-solve --explain (expected < > shown)"
        cat "$e2e_out/$name.diff"
        exit 1
    fi
}

# The start-up task.
e2e_launch "$app"
xdotool key ctrl+r F9
sleep 0.7
e2e_alive
e2e_shot startup
same_colours startup
# The mouse over e4 (centre 185, 105): the path goes up to e5 and along row 5.
xdotool mousemove --window "$e2e_win" $((field_x + 185)) $((field_y + 105))
sleep 0.4
e2e_shot startup-hover
for point in "185 95" "100 65" "25 55"; do
    # shellcheck disable=SC2086
    [ "$(pixel startup-hover $point)" = 0000FF ] || { echo "no path at $point"; exit 1; }
done
# Off: the plain picture of the solve run.
xdotool key ctrl+r
sleep 0.4
e2e_shot startup-off
lime=$(e2e_lime_cells startup-off | wc -l)
[ "$lime" -eq 21 ] || { echo "off: $lime lime cells"; exit 1; }
[ "$(pixel startup-off 65 185)" = FFFFFF ] || { echo "off: b2 is not white"; exit 1; }
[ "$(pixel startup-off 185 95)" = 00FF00 ] || { echo "off: a path is left"; exit 1; }

# The looping program as a task file: the run stops at b1 with its box, and every cell shows.
kill "$e2e_app_pid" && wait "$e2e_app_pid" 2>/dev/null
e2e_app_pid=""
printf 'ПОКА СЛЕВА СВОБОДНО КОНЕЦ\n' >"$e2e_out/looping.txt"
printf '{"format": "ege-robot-task", "version": 1, "program2013": ["ПОКА СЛЕВА СВОБОДНО КОНЕЦ"]}\n' \
    >"$e2e_out/looping.robot.json"
e2e_launch "$app" "$e2e_out/looping.robot.json"
xdotool key ctrl+r F9
sleep 0.7
e2e_alive
box=$(timeout 5 xdotool search --sync --onlyvisible --name 'ege-robot|Ошибка|Информация' | grep -v "^$e2e_win\$" | head -n 1)
[ -n "$box" ] || { echo "no box for the looping program"; exit 1; }
xdotool windowfocus --sync "$box" key Return
sleep 0.5
e2e_alive
e2e_shot looping
same_colours looping --program "$e2e_out/looping.txt"
echo "the window's cells agree with robot-solve --explain"
